#pragma once

#include "codecs/WavHeader.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace zanvo {

// A block of sample bytes.
class CSoundBuffer {
public:
    virtual ~CSoundBuffer() = default;

    // Zeroed bytes; no data and size 0 when they cannot be had.
    void Allocate(int size);
    uint8_t* GetData() { return m_data.isEmpty() ? nullptr : reinterpret_cast<uint8_t*>(m_data.data()); }
    const uint8_t* GetData() const { return reinterpret_cast<const uint8_t*>(m_data.constData()); }
    int GetSize() const { return m_size; }
    void SetSize(int size) { m_size = size; }

private:
    QByteArray m_data;
    int m_size = 0;
};

// The PCM format record of a WAV file, and how many frames a read delivers.
class CWaveFormat {
public:
    virtual ~CWaveFormat() = default;

    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t samplesPerSec = 44100;
    uint32_t avgBytesPerSec = 88200;
    uint16_t blockAlign = 2;
    uint16_t bitsPerSample = 16;
    uint16_t extraSize = 0;
    int bufferFrames = 1000;
};

// Reads the samples of a PCM WAV file in buffers, walking its RIFF chunks.
class CWavStreamFile : public CWaveFormat {
public:
    ~CWavStreamFile() override;

    // False, with the file closed, for a file that is not a PCM WAV file with a format and a data chunk.
    bool Open(const QString& path);
    void SetBufferFrames(int frames) { bufferFrames = frames; }
    // Up to blockAlign x bufferFrames bytes of the data chunk; null at its end or when nothing is open.
    std::unique_ptr<CSoundBuffer> ReadBuffer();
    const CWaveFormat& GetFormat() const { return *this; }
    // The data chunk's bytes that the file really holds.
    void Close();

private:
    QFile m_file;
    bool m_reading = false;
    qint64 m_dataLeft = 0;
};

struct WavInfo {
    int channels = 0;
    int bytesPerSample = 0;
    int sampleRate = 0;
    int frameCount = 0;
    // The data chunk's size, cut to what the file holds.
    int dataBytes = 0;
};

// The format and length of a PCM WAV file, found by scanning its bytes for the markers.
bool ReadWavInfo(const QString& path, WavInfo& info);
// The same on an open file from its position; on success the file stands at the first data byte.
bool SeekWavData(QIODevice& file, int* dataBytes = nullptr, qint64* dataOffset = nullptr);

// Percent done and a text; false when the user asked to stop.
using SoundProgress = std::function<bool(float percent, const QString& text)>;

// Decodes an MP3 file into a 16-bit PCM WAV file at its own rate and channels. False, writing nothing, when it
// cannot be read, holds no sound or the user stopped.
bool ConvertMp3ToWav(const QString& mp3Path, const QString& wavPath, WavInfo& format, const SoundProgress& progress,
                     const QString& progressText);
// Milliseconds of an MP3 file; 0 when it cannot be read.
float ReadMp3LengthMs(const QString& path);

} // namespace zanvo
