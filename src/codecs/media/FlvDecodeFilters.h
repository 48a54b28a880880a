#pragma once

#include "codecs/H263PictureDecoder.h"
#include "codecs/media/MediaType.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace zanvo {

// Turns the bodies of FLV audio tags, flags byte first, into 16-bit little-endian PCM, one tag at a time.
class CFLVAudioDecoder {
public:
    // Accepts only FLV audio with the 24-byte stored format, whose format tag is 0.
    bool CheckInputType(const CMediaTypeObj& type);
    // PCM of the input's channels, rate and bits; none before an input was accepted.
    std::optional<CMediaTypeObj> GetMediaType() const;
    // The largest output of one tag, as the input's format tells it.
    uint32_t BufferSize() const { return m_connected ? m_input.StoredAudioBufferSize() : 0; }

    // start and stop: when the tag plays, in 100 ns. False when the tag gives no sound: a format that is not
    // uncompressed, ADPCM or MP3, or no whole sample.
    bool Transform(const uint8_t* tag, int length, int64_t start, int64_t stop, QByteArray& output);

private:
    CMediaTypeObj m_input;
    bool m_connected = false;
    int m_channels = 1;
    int m_rate = 0;
    int m_blockAlign = 2;
};

// Turns the bodies of FLV video tags, flags byte first, into 32-bit pictures, top row first. The decoder keeps the
// previous picture, so tags must come in decoding order.
class CFLVVideoDecoder {
public:
    // Accepts only FLV video of the codecs 2 (Sorenson H.263) and 3 (screen video).
    bool CheckInputType(const CMediaTypeObj& type);
    std::optional<CMediaTypeObj> GetMediaType() const;
    uint32_t BufferSize() const { return uint32_t(m_width) * uint32_t(m_height) * 4; }
    // What the output type that the consumer chose says of its rows.
    void SetOutputSize(int rowLength, int height);

    // Writes the output height rows of rowLength pixels each. False for a damaged picture or another codec.
    bool Transform(const uint8_t* tag, int length, QByteArray& output);

private:
    H263PictureDecoder m_decoder;
    bool m_connected = false;
    int m_width = 0;
    int m_height = 0;
    int m_codec = 0;
    int m_rowLength = 0;
    int m_outputHeight = 0;
};

} // namespace zanvo
