#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace zanvo {

// What an MPEG audio frame header tells.
struct Mp3FrameInfo {
    bool stereo = false;
    int sampleRate = 0;
    int bitRate = 0;     // kilobits per second
    int frameLength = 0; // bytes, header included
};

// 0 when the 11 sync bits are not all set, -1 for a header that is not a valid Layer III one, else the samples of
// the frame (1152 for MPEG-1, 576 for MPEG-2 and 2.5). Free format and the reserved values are refused.
int DecodeMp3FrameHeader(uint32_t header, Mp3FrameInfo& info);

// Decodes a stream of MP3 frames, handed over in batches, to interleaved 16-bit samples with the stream's channels.
class Mp3StreamDecoder {
public:
    Mp3StreamDecoder();
    ~Mp3StreamDecoder();
    Mp3StreamDecoder(const Mp3StreamDecoder&) = delete;
    Mp3StreamDecoder& operator=(const Mp3StreamDecoder&) = delete;

    // False when no decoder could be made; Decode then gives only what it already has.
    bool Open(bool stereo);
    // Bytes to decode next; the decoder keeps its own copy.
    void SetInput(const uint8_t* bytes, int length);
    // Writes up to frames sample frames and answers how many; the rest of a frame stays for the next call.
    int Decode(int frames, int16_t* output);
    int Channels() const { return m_channels; }

private:
    struct Handle;
    bool Refill();

    std::unique_ptr<Handle> m_handle;
    int m_channels = 1;
    QByteArray m_input;
    qsizetype m_inputPosition = 0;
    QByteArray m_decoded;
    qsizetype m_decodedPosition = 0;
};

} // namespace zanvo
