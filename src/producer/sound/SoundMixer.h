#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace zanvo {

// One sound laid on the mixer's timeline.
class CMixSource {
public:
    virtual ~CMixSource() = default;
    // Rewrites the source into the mix format.
    virtual bool ConvertTo(int rate, int channels, int bytesPerSample, bool hasWavHeader) = 0;
    // The next `frames` of the mix; empty where the source is silent or not there.
    virtual QByteArray ReadBlock(int frames) = 0;
    virtual void Rewind() = 0;
    // The frame of the mix after the last that the source may fill.
    virtual int64_t GetEnd() const = 0;
};

// A WAV file, or its samples, on a private copy that the source may rewrite; the copy goes with the source.
class CWavFileSource : public CMixSource {
public:
    // start and length are frames of the mix; the file's frames come from dataBytes.
    CWavFileSource(int rate, int channels, int bytesPerSample, int start, int length, bool loop,
                   const QString& sourcePath, const QString& copyPath, int dataBytes);
    ~CWavFileSource() override;

    bool IsValid() const { return m_valid; }
    bool ConvertTo(int rate, int channels, int bytesPerSample, bool hasWavHeader) override;
    QByteArray ReadBlock(int frames) override;
    void Rewind() override { m_position = 0; }
    int64_t GetEnd() const override { return int64_t(m_start) + m_length; }

    int GetLength() const { return m_length; }
    int GetFileFrames() const { return m_fileFrames; }
    int GetSampleRate() const { return m_rate; }
    int GetChannels() const { return m_channels; }
    int GetBytesPerSample() const { return m_bytesPerSample; }

private:
    bool ConvertChannels(int channels);
    bool ConvertWidth(int bytesPerSample);
    bool ConvertRate(int rate);
    // Opens the private copy at its first sample.
    bool OpenCopy(class QFile& file) const;
    bool ReplaceCopy(const QString& converted);
    QString ConvertedPath() const;

    QString m_copyPath;
    int m_start;
    int m_length;
    int m_rate;
    int m_channels;
    int m_bytesPerSample;
    bool m_loop;
    int m_position = 0;
    int m_fileFrames = 0;
    bool m_hasHeader = true;
    bool m_valid = false;
};

// Frames of linear resampling by the factor (output rate / input rate) with a 15-bit fixed-point time, as many as
// wanted; the frames written.
int ResampleLinear(double factor, const int16_t* input, int16_t* output, int inputFrames, int wantedFrames,
                   int channels);

// Lays WAV files on one timeline and mixes them into one 16-bit track, block by block, so that a chapter of any length
// needs only block-sized memory.
class CSoundMixer {
public:
    static constexpr int kBlockFrames = 4096;

    ~CSoundMixer();

    void Init(int rate, int bits, int channels, bool headerWanted);
    void SetFormat(int rate, int bits, int channels);
    void SetHeaderFlag(bool wanted);
    int GetSampleRate() const { return m_rate; }
    int GetChannels() const { return m_channels; }
    int GetBytesPerSample() const { return m_bytesPerSample; }
    int GetStoredLength() const { return m_length; }

    // Converts the source into the mix format and takes it.
    bool AddSource(std::unique_ptr<CMixSource> source, bool hasWavHeader);
    // Frames of the whole mix, 0 without sources; stored, at least 1.
    int GetLength();
    // The loudest sums of the whole mix, for scaling; rewinds the sources.
    bool PrescanPeaks();
    // `frames` frames of the mix, after a WAV header on the first block when one is wanted.
    QByteArray GetMixedBlock(int frames);
    // The whole mix, or its first milliseconds, written whole or not at all.
    bool WriteWav(const QString& path, bool writeHeader, int milliseconds = -1);
    void DeleteSources();

    int GetHighest() const { return m_highest; }

private:
    std::vector<std::unique_ptr<CMixSource>> m_sources;
    int m_rate = 44100;
    int m_channels = 2;
    int m_bytesPerSample = 2;
    int m_highest = 0;
    int m_lowest = 0;
    int m_length = 1;
    bool m_headerWanted = false;
    bool m_headerWritten = false;
};

} // namespace zanvo
