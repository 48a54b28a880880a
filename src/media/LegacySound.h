#pragma once

#include "model/library/ContentObj.h"
#include "model/symbol/SymbolObj.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace zanvo {

// The library sounds of older project files. They are only read: right after loading, the movie turns each into a
// media item (ConvertLegacySounds).
class CSoundObj : public CContentObj {
public:
    using CContentObj::CContentObj;

    int GetSampleCount() const { return m_sampleCount; }
    int GetMediaSetting() const { return m_mediaSetting; }
    const QString& GetSourceFileName() const { return m_sourceFileName; }
    // The sound as MP3 bytes, with their length, the encoder's delay in sample frames, their rate and channels;
    // null when there are none.
    virtual const QByteArray* GetSoundData(int& length, int& codecDelay, int& rate, int& channels);
    // With exported, as the sound's own settings would put it into a movie.
    virtual int GetChannels(bool /*exported*/) const { return m_channels; }
    virtual int GetSampleRate(bool /*exported*/) const { return m_sampleRate; }
    virtual int GetBytesPerSample(bool /*exported*/) const { return m_bytesPerSample; }

    void Serialize(CArchive& ar) override;

protected:
    int m_channels = 0;
    int m_sampleCount = 0;
    int m_bytesPerSample = 0;
    int m_sampleRate = 0;
    int m_mediaSetting = 4;
    QString m_sourceFileName;
};

class CSoundPCM : public CSoundObj {
public:
    using CSoundObj::CSoundObj;

    // Interleaved 16-bit samples.
    const std::vector<int16_t>& GetSamples() const { return m_samples; }
    int GetCompression() const { return m_compression; }
    int GetAdpcmBits() const { return m_adpcmBits; }
    int GetRateIndex() const { return m_rateIndex; }
    bool IsEightBit() const { return m_eightBit; }
    bool IsMono() const { return m_mono; }
    bool GetUseLame() const { return m_useLame; }

    // Encodes the samples as the sound's settings export them, unless the LAME path of the export does that.
    const QByteArray* GetSoundData(int& length, int& codecDelay, int& rate, int& channels) override;
    int GetChannels(bool exported) const override;
    int GetSampleRate(bool exported) const override;
    int GetBytesPerSample(bool exported) const override;

    void Serialize(CArchive& ar) override;

private:
    std::vector<int16_t> m_samples;
    std::optional<QByteArray> m_encoded;
    int m_compression = 2;
    int m_adpcmBits = 5;
    int m_rateIndex = -1;
    bool m_eightBit = false;
    bool m_mono = false;
    bool m_useLame = true;
};

class CSoundWave : public CSoundPCM {
public:
    using CSoundPCM::CSoundPCM;
    void Serialize(CArchive& ar) override;
};

class CSoundMP3 : public CSoundObj {
public:
    using CSoundObj::CSoundObj;

    const QByteArray& GetMp3Data() const { return m_data; }
    const QByteArray* GetSoundData(int& length, int& codecDelay, int& rate, int& channels) override;
    void Serialize(CArchive& ar) override;

private:
    QByteArray m_data;
};

class CMediaContentObj;

// The placed sound of older files, which the movie turns into an audio object right after loading.
class CSoundtrackObj : public CSymbolObj {
public:
    static constexpr int kSchema = 2;

    using CSymbolObj::CSymbolObj;
    ~CSoundtrackObj() override;

    // The media item, looked up by the stored name once the library has it.
    CMediaContentObj* GetMediaAt(int frame);
    QString GetTypeName() const override;
    bool IsVisual() const override { return false; }
    bool IsContainer() const override { return false; }
    bool IsLibraryInstanceValid() const override { return false; }
    // A sound takes no events of any kind.
    bool SupportsFrameEvents() const override { return false; }
    bool IsSelectableOnStage() const override { return false; }
    int HitTestHandle(const CDoublePoint&, bool) const override { return kNoHandle; }
    bool HitTestPoint(int, const CDoublePoint&, bool) const override { return false; }
    CDoubleRect ComputeBounds(int, bool, bool) const override { return CDoubleRect(0, 0, 0, 0); }
    void OnPlacedInTimeline(const CEffectObj&) override { OnMediaChanged(); }
    // Only a movie made for others to play carries it.
    bool ExportFrame(CSwf& swf, int frame) override;
    void Serialize(CArchive& ar) override;

protected:
    bool TakesHandlers() const override { return false; }

private:
    // Owned while it has no name, else the library's.
    CMediaContentObj* m_media = nullptr;
    std::unique_ptr<CMediaContentObj> m_ownMedia;
    QString m_mediaName;
};

// The rate table of SWF sounds: 5512, 11025, 22050 and 44100 Hz.
int RateIndexOf(int rate);
int RateOfIndex(int index);

// Interleaved 16-bit samples brought to another channel count (1 or 2) and rate: stereo is mixed down by halving the
// sum, and the rate is changed by linear interpolation.
std::vector<int16_t> ConvertSoundFormat(const std::vector<int16_t>& samples, int sourceRate, int sourceChannels,
                                        int targetRate, int targetChannels);

// Replaces every library sound of an older file by a media item made from it, and every soundtrack by an audio
// object that plays its media. `soundtracks` says how many soundtracks the load read.
void ConvertLegacySounds(CDocObj& movie, int soundtracks);

} // namespace zanvo
