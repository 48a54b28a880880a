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
// Shifts the bytes one by one through a 32-bit window until it holds a valid header. consumed is the offset just
// past that header, or the size when there is none. False only for no bytes.
bool FindMp3FrameHeader(const uint8_t* bytes, int size, Mp3FrameInfo& info, int& consumed);
// The same over a file; false when it cannot be read or the scan ends on an invalid header or the end.
bool Mp3FileProbe(const QString& path, Mp3FrameInfo& info, int& consumed);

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

// A queue of bytes taken in chunks of a set size, which feeds encoders and decoders.
class PcmChunkQueue {
public:
    bool IsSizeSet() const { return m_sizeSet; }
    void SetChunkSize(int bytes)
    {
        m_chunkSize = bytes;
        m_sizeSet = true;
    }
    int GetChunkSize() const { return m_chunkSize; }
    int GetPendingSize() const { return int(m_pending.size()); }
    // Forgets the size and lets go of the pending bytes, which other handles may still share.
    void Clear()
    {
        m_sizeSet = false;
        m_chunkSize = 0;
        m_pending = QByteArray();
    }
    void Reset()
    {
        m_chunkSize = 0;
        m_pending.clear();
    }
    void ReleasePending() { m_pending.clear(); }
    void Append(const uint8_t* bytes, int count);
    // Copies count bytes from the front and removes them; nothing happens unless that many are pending.
    bool Take(uint8_t* destination, int count);

private:
    bool m_sizeSet = false;
    int m_chunkSize = 0;
    QByteArray m_pending;
};

} // namespace zanvo
