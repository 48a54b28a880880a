#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace zanvo {

class FlvFileWriter;

// Where encoded sound goes bit by bit, most significant first: the movie writer's bit stream.
class SoundBitSink {
public:
    virtual ~SoundBitSink() = default;
    virtual void WriteBits(uint32_t value, int count) = 0;
};

// The FLV audio tag that an ADPCM run is also written as.
struct AdpcmFlvTag {
    FlvFileWriter* writer = nullptr;
    double seconds = 0;
    int format = 1; // the sound format code of the tag, ADPCM
    int rate = 0;   // Hz
    int bytesPerSample = 2;
};

// Writes frames of interleaved 16-bit samples as SWF ADPCM of codeBits (2 to 5) bits a code, a packet of 4096 frames
// at a time; with writeHeader the code size goes first. With a tag, the same bits, header included, are also written
// as one FLV audio tag. Answers true.
bool EncodeAdpcm(SoundBitSink& sink, int frames, int channels, const int16_t* samples, int codeBits, bool writeHeader,
                 const AdpcmFlvTag* flvTag = nullptr);

// A byte queue whose capacity is fixed when it is made.
class ByteQueue {
public:
    bool Exists() const { return m_capacity > 0; }
    void Create(int capacity);
    int Capacity() const { return m_capacity; }
    int Fill() const { return int(m_bytes.size()) - m_start; }
    // Answers how many bytes it took: no more than fit.
    int Write(const void* bytes, int count);
    // Answers how many bytes it gave: no more than it held.
    int Read(void* bytes, int count);
    void Clear();

private:
    QByteArray m_bytes;
    int m_start = 0;
    int m_capacity = 0;
};

// The MP3 encoder behind one sound: opened by the first EncodeMp3 call for it, closed by the last.
class Mp3EncoderStream {
public:
    Mp3EncoderStream();
    ~Mp3EncoderStream();
    Mp3EncoderStream(const Mp3EncoderStream&) = delete;
    Mp3EncoderStream& operator=(const Mp3EncoderStream&) = delete;

    bool IsOpen() const;
    // Opens at the rate and channels of the format (see Mp3Formats.h); false when the encoder refuses them.
    bool Open(int rate, int channels, int bytesPerSecond);
    // Encodes interleaved samples; with `last` the encoder is emptied too. leadingZeros drops zero bytes at the
    // very start of what comes out.
    QByteArray Encode(const int16_t* samples, int frames, bool last, bool dropLeadingZeros);
    // The sample frames of silence that the open encoder puts in front of the sound; 0 when closed.
    int GetEncoderDelay() const;
    void Close();

private:
    struct Encoder;
    std::unique_ptr<Encoder> m_encoder;
    int m_channels = 0;
};

struct Mp3EncodeResult {
    QByteArray bytes;       // empty when this call put out nothing
    int delay = 0;          // samples; told by the call that opened the stream
    int consumedFrames = 0; // sample frames handed to the encoder by this call
};

// Stages frames of interleaved 16-bit samples in fifo and encodes it a capacity at a time; the call with `last`
// adds half a second of padding, encodes all that is left and closes the stream. The format is an index into the
// MP3 format list; one of another rate or channel count is replaced by the nearest that fits. Nothing comes out,
// and the stream stays closed, when no format fits or the encoder refuses it.
Mp3EncodeResult EncodeMp3(Mp3EncoderStream& stream, ByteQueue& fifo, bool last, int rate, int frames, int channels,
                          const int16_t* samples, int formatIndex);

// The seconds between a sound's start and where it starts once encoded in the format and decoded again: a test tone
// of twice the fifo's capacity is measured. 0 when anything fails.
double MeasureMp3Delay(int rate, int channels, const ByteQueue& fifo, int formatIndex);

} // namespace zanvo
