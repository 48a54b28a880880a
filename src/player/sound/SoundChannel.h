#pragma once

#include "codecs/SoundDecomp.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zanvo {

class CSoundMix;

// A buffer of the mixer lasts this many samples at 44100 Hz.
constexpr int kMixBufferSamples = 2048;
constexpr int kMaxMixBuffers = 32;

// In per cent, as scripts set it. The pan runs from -100, left only, to 100.
struct SoundLevel {
    double volume = 100;
    double pan = 0;
};

struct EnvelopePoint {
    static constexpr int kFullLevel = 32768;

    // In samples at 44100 Hz.
    uint32_t position = 0;
    uint16_t left = kFullLevel;
    uint16_t right = kFullLevel;
};

// How an event sound is to be played. Points count samples at 44100 Hz.
struct SoundInfo {
    static constexpr size_t kMaxEnvelopePoints = 8;

    bool noMultiple = false;
    bool stop = false;
    uint32_t inPoint = 0;
    uint32_t outPoint = 0x7FFFFFFF;
    int loopCount = 0;
    std::vector<EnvelopePoint> envelope;
};

// The part of a stream's current block that is still to be played.
struct StreamBlock {
    int samplesLeft = 0;
    std::optional<int> seekSamples;
    bool silent = false;
};

// One playing sound: an event sound or, with a feed, the stream of a timeline.
class SoundChannel {
public:
    // Sets up the next block; false when the stream has ended or its data has not arrived.
    using Feed = std::function<bool(SoundChannel&)>;

    // The identity tells which channels play the same sound, and keeps the sound's data alive.
    SoundChannel(const SoundDescriptor& sound, std::shared_ptr<const void> identity, const void* owner, SoundInfo info);
    SoundChannel(const SoundDescriptor& head, int64_t startSample, const void* owner, Feed feed);

    // Stops the channel and takes it out of its mixer.
    void Detach();
    bool IsPlaying() const { return m_mixer && !m_removed; }
    // For an event sound: it has ended, and was not stopped.
    bool HasPlayedOut() const { return !IsPlaying() && m_current >= m_end; }
    bool IsWaitingForData() const { return m_noData; }
    // The frame of the stream that is being heard; 0 when not attached.
    int GetStreamFrame() const;

    // For the feed.
    const SoundDescriptor& Sound() const { return m_sound; }
    StreamBlock& Block() { return m_block; }
    CSoundDecomp& Decompressor() { return *m_decompressor; }

private:
    friend class CSoundMix;

    bool IsStream() const { return m_feed != nullptr; }
    bool Start(CSoundMix& mixer);
    void Rewind();
    // Advances by one buffer. Unless it is null, `samples` receives that buffer in the given rate and channel count.
    void Produce(int bufferIndex, SoundFormatByte output, std::vector<int16_t>* samples);
    void ProduceEvent(int16_t* samples, int frames);
    int ProduceStream(int16_t* samples, int frames);
    void NextStreamBlock();
    void Decode(int16_t* samples, int frames);
    void OnBufferPlayed(int bufferIndex, int32_t time);

    CSoundMix* m_mixer = nullptr;
    bool m_removed = false;
    SoundDescriptor m_sound;
    std::shared_ptr<const void> m_identity;
    const void* m_owner;
    SoundInfo m_info;
    std::unique_ptr<CSoundDecomp> m_decompressor;
    int64_t m_envelopePosition = 0;
    // The last frame of the buffer before, which raising the rate interpolates from.
    std::optional<std::array<int16_t, 2>> m_previousFrame;

    int32_t m_current = 0;
    int32_t m_end = 0;

    Feed m_feed;
    StreamBlock m_block;
    bool m_firstBuffer = true;
    bool m_noData = false;
    std::array<int, kMaxMixBuffers> m_samplesInBuffer{};
    int64_t m_samplesPlayed = 0;
    int32_t m_lastCompletionTime = 0;
};

} // namespace zanvo
