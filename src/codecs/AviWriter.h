#pragma once

#include "codecs/Pixels.h"
#include "platform/Files.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zanvo {

class VideoCompressor;

// Width rounded up to a multiple of 4, both limited to 4..2048; with keepAspect the height follows the width.
void ComputeFrameSize(double width, double height, bool keepAspect, double aspect, int& outWidth, int& outHeight);
// Depth code 2, 3 or 4 gives 16, 24 or 32 bits per pixel.
BitmapInfoHeader CreateFrameHeader(int width, int height, int depthCode);
// Whether frames of that header can be written with that compressor; always for uncompressed frames.
bool CompressorAccepts(uint32_t fourcc, const BitmapInfoHeader& header);
// Cinepak when it is installed, else uncompressed frames.
uint32_t DefaultCompressor();
// 1, 2, 3 or 4 for a screen of 8, 16, 24 or 32 bits per pixel.
int ScreenDepthCode();

// Writes equally sized bottom-up bitmaps as the one video stream of an AVI file, as they are or compressed.
class CAviWriter {
public:
    CAviWriter();
    ~CAviWriter();
    CAviWriter(const CAviWriter&) = delete;
    CAviWriter& operator=(const CAviWriter&) = delete;

    // fourcc 0 or 'DIB ' writes the frames as they are. A negative quality (0..10000) or key-frame spacing takes the
    // compressor's own; dataRate is in kilobytes per second, 0 for none. False, with nothing open, for a missing path,
    // a header of another depth than 16, 24 or 32 bits, a compressor that is not installed or refuses the frames, or
    // a file that cannot be created.
    bool Open(const QString& path, const BitmapInfoHeader& header, int frameCount, double framesPerSecond,
              uint32_t fourcc, int quality, int keyFrameEvery, int dataRate);
    // bits: Stride() * height bytes. False when no file is open or the frame limit is reached; a frame that cannot
    // be encoded or written closes the writer.
    bool WriteFrame(const uint8_t* bits);
    // A second stream, of PCM sound, whose samples follow the frames; before Close, once. False when nothing is open
    // or the format is not PCM of 8 or 16 bits in one or two channels.
    bool AddAudioStream(int channels, int sampleRate, int bitsPerSample);
    // Whole sample frames of the sound stream, in order. A write that fails closes the writer, as a frame does.
    bool WriteAudio(const uint8_t* samples, int byteCount);
    int AudioFramesWritten() const { return m_audio.framesWritten; }
    // Closes without putting the file in place: an old file stays as it was.
    void Abandon();
    // Completes the headers and the index and puts the file in place. False when nothing was open or it fails.
    bool Close();

    bool IsOpen() const { return m_open; }
    // The reason of the last failure to write, for the user.
    const QString& Error() const { return m_error; }

private:
    bool WriteChunk(uint32_t chunkId, QByteArrayView data, bool keyFrame);
    QByteArray AudioStreamList() const;
    // The compressor's finished packets, each as a chunk.
    bool WritePackets();
    void Fail(const QString& reason);

    AtomicFile m_file;
    std::unique_ptr<VideoCompressor> m_encoder;
    bool m_open = false;
    BitmapInfoHeader m_header;
    int m_frameLimit = 0;
    int m_framesWritten = 0;
    int m_frameBytes = 0;
    double m_framesPerSecond = 0;
    int m_quality = 0;
    uint32_t m_handler = 0;
    uint32_t m_largestChunk = 0;
    int64_t m_moviStart = 0;
    struct AudioStream {
        int channels = 0;
        int sampleRate = 0;
        int bitsPerSample = 0;
        int framesWritten = 0;
        uint32_t largestChunk = 0;
    };
    AudioStream m_audio;
    // Where the room for the sound stream's header lies in the file.
    int64_t m_audioHeaderAt = 0;
    struct IndexEntry {
        uint32_t chunkId;
        uint32_t flags;
        uint32_t offset;
        uint32_t size;
    };
    std::vector<IndexEntry> m_index;
    QString m_error;
};

} // namespace zanvo
