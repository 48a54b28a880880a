#pragma once

#include "codecs/SoundEncoders.h"
#include "platform/SmartHandle.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace zanvo {

class AudioReaderCursor;
class CDocObj;
class CMediaCore;
class CMediaStreamObj;
class CSceneObj;
class CSwf;
class CSymbolObj;
class FlvFileWriter;
struct MediaCacheObjAudioFrame;

// How a stream is encoded.
struct SoundStreamSettings {
    int compression = 2; // raw, ADPCM, MP3
    int sampleRate = 22050;
    int channels = 2;
    int adpcmBits = 5;
    int mp3FormatIndex = -1;
};

// What one call of WriteFrameBlock produced.
struct SoundBlockResult {
    double time = 0; // seconds
    int flvBytes = 0;
};

// Mixes the sounds of a timeline into one streamed sound, frame by frame, and writes it as SoundStreamHead2 and
// SoundStreamBlock tags, as FLV audio tags, or only into the media cache. The timeline is a movie, a scene or a movie
// clip, a single sound or video object, or a media core alone. Frames go in order from 0, relative to the first
// frame at which any source plays.
class CSoundStreamWriter {
public:
    explicit CSoundStreamWriter(CDocObj& movie);
    // A scene or movie clip, with its own settings.
    explicit CSoundStreamWriter(CSceneObj& timeline);
    // A sound or video object that scripts reach, which plays in a sprite of its own.
    explicit CSoundStreamWriter(CMediaStreamObj& object);
    CSoundStreamWriter(CMediaCore& core, double frameRate);
    ~CSoundStreamWriter();
    CSoundStreamWriter(const CSoundStreamWriter&) = delete;
    CSoundStreamWriter& operator=(const CSoundStreamWriter&) = delete;

    bool HasSources() const { return !m_mixed.empty() || !m_passThrough.empty(); }
    int GetFirstFrame() const { return m_firstFrame; }
    int GetLastFrame() const { return m_lastFrame; }
    int GetCompression() const { return m_compression; }
    int GetSampleRate() const { return m_sampleRate; }
    int GetChannels() const { return m_channels; }

    // False without any source. Without a generator only the counters are set.
    bool WriteStreamHead(CSwf* swf);
    // The frame is relative to the first one. Generator, cache entry and FLV writer may each be absent; with
    // useCached the entry's bytes are written again instead of mixing and encoding. False without any source.
    bool WriteFrameBlock(CSwf* swf, int frame, MediaCacheObjAudioFrame* entry, bool useCached, FlvFileWriter* flv,
                         SoundBlockResult* result = nullptr, bool silenceBySamples = false);

private:
    struct Source {
        CSymbolObj* object = nullptr; // null for a core alone
        CSmartHandle<CMediaCore> core;
        std::unique_ptr<AudioReaderCursor> reader;
        int start = 0; // absolute frames, the end included
        int end = 0;
        int offset = 0; // of the scene that holds the object, for its own frame numbers
    };
    void Take(const SoundStreamSettings& settings, double frameRate);
    void AddSource(CSymbolObj& candidate, int offset, bool firstEffectIgnoresRemovers);
    void AddSourcesOf(CSymbolObj& timeline, int offset, bool firstEffectIgnoresRemovers);
    void ChoosePassThrough();
    void FixMp3Format();
    int64_t DueSamples(int frame) const;
    void StartAt(int frame);
    void CatchUpRawMix(int frame);
    void RestartEncoding();
    bool WriteRawOrAdpcmBlock(CSwf* swf, int frame, MediaCacheObjAudioFrame* entry, bool useCached, FlvFileWriter* flv,
                              SoundBlockResult& result, bool silenceBySamples);
    bool WriteMp3Block(CSwf* swf, int frame, MediaCacheObjAudioFrame* entry, bool useCached, FlvFileWriter* flv,
                       SoundBlockResult& result, bool silenceBySamples);
    // Answers whether anything sounded, and the frames and bytes of MP3 in pending.
    bool EncodeMp3Frames(int frame, int& count, int& bytes, bool silenceBySamples);
    Source* FindPassThroughSource(int frame);
    bool MixNextSourceFrame(std::vector<int16_t>& out, bool silenceBySamples, int& count);
    bool MixFrameSamples(int frame, int& count, std::vector<int16_t>& out, bool pad, bool mp3Mode,
                         bool silenceBySamples);
    void Restart(Source& source) const;

    int m_firstFrame = INT32_MAX;
    int m_lastFrame = 0;
    int m_mp3FormatIndex = -1;
    int m_compression = 2;
    int m_sampleRate = 22050;
    int m_channels = 2;
    int m_bytesPerSample = 2;
    int m_adpcmBits = 5;
    bool m_encodingOff = false;
    double m_timeDivisor = 1;
    double m_frameRate = 12;
    std::vector<Source> m_mixed;
    std::vector<Source> m_passThrough;
    int m_samplesPerFrame = 0;
    int m_mp3FrameSamples = 1152;
    // Sample frames, which a long movie takes past the range of an int.
    int64_t m_samplesWritten = 0;
    int64_t m_samplesMixed = 0;
    int m_nextSourceFrame = 0;
    bool m_headPrepared = false;
    bool m_blockWritten = false;
    QByteArray m_pending;
    bool m_streamActive = false;
    bool m_encoderFlushed = false;
    Mp3EncoderStream m_mp3Stream;
    ByteQueue m_pcmQueue;
    std::vector<bool> m_mp3FrameFlags;
};

} // namespace zanvo
