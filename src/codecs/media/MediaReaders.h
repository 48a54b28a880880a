#pragma once

#include "codecs/H263PictureDecoder.h"
#include "codecs/media/PacketDecoders.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace zanvo {

class CMediaObj;
class Mp3StreamDecoder;

// A walk over the audio packets of a media object between two times, with the decoders of the walk. The decoding
// itself is CMediaObj's.
class AudioReaderCursor {
public:
    AudioReaderCursor();
    AudioReaderCursor(const CMediaObj& media, double start, double end);
    ~AudioReaderCursor();
    AudioReaderCursor(const AudioReaderCursor&) = delete;
    AudioReaderCursor& operator=(const AudioReaderCursor&) = delete;

    void Open(const CMediaObj& media, double start, double end);
    // Releases the decoders; the cursor is then past its last packet.
    void Close();
    bool IsPastEnd() const { return m_current > m_last; }

    double m_start = 0;
    double m_end = 0;
    int m_current = 0;
    int m_last = -1;
    // Undecoded bytes taken from the packets, and decoded interleaved samples at the current rate and channels.
    QByteArray m_pending;
    std::vector<int16_t> m_decoded;
    int m_offset = 0; // within the current packet
    int m_channels = 0;
    int m_rate = 0;
    int64_t m_framesProduced = 0;
    int64_t m_framesConsumed = 0;
    int16_t m_lastFrame[2] = {0, 0};
    std::unique_ptr<Mp3StreamDecoder> m_mp3Decoder;
    std::unique_ptr<PacketAudioDecoder> m_packetDecoder;
};

// A walk over the video packets of a media object between two times. It starts at the key frame before the start
// and holds the last picture decoded with the interval in which it shows.
class VideoReaderCursor {
public:
    VideoReaderCursor();
    VideoReaderCursor(const CMediaObj& media, double start, double end);
    ~VideoReaderCursor();
    VideoReaderCursor(const VideoReaderCursor&) = delete;
    VideoReaderCursor& operator=(const VideoReaderCursor&) = delete;

    void Open(const CMediaObj& media, double start, double end);
    void Close();
    bool IsPastEnd() const { return m_current > m_last; }

    double m_start = 0;
    double m_end = 0;
    int m_current = 0;
    int m_last = -1;
    // The held picture: 32-bit pixels, top row first.
    QByteArray m_frame;
    int m_width = 0;
    int m_height = 0;
    int m_heldTag = -1;
    double m_heldStart = 0;
    double m_heldEnd = 0;
    std::unique_ptr<H263PictureDecoder> m_flvDecoder;
    std::unique_ptr<PacketVideoDecoder> m_packetDecoder;
    // Of a packet decoder: the next packet to send, and the pictures it gave that show after the held one.
    int m_nextToSend = 0;
    bool m_endSent = false;
    std::vector<DecodedPicture> m_ahead;
};

} // namespace zanvo
