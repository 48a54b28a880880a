/*
 * Plays one sound for the mixer, buffer by buffer. Start prepares the decoder, Produce then
 * decodes, converts and shapes one buffer at a time, and OnBufferPlayed later reports that it was
 * heard. An event sound runs between its in and out points and loops, while a stream asks its feed
 * for block after block. Buffer slots remember how many stream samples each buffer held, so the
 * position follows what was heard, not what was mixed.
 */
#include "player/sound/SoundChannel.h"

#include "player/sound/SampleOperations.h"
#include "player/sound/SoundMix.h"

#include <algorithm>

namespace zanvo {

SoundChannel::SoundChannel(const SoundDescriptor& sound, std::shared_ptr<const void> identity, const void* owner,
                           SoundInfo info)
    : m_sound(sound), m_identity(std::move(identity)), m_owner(owner), m_info(std::move(info))
{
}

SoundChannel::SoundChannel(const SoundDescriptor& head, int64_t startSample, const void* owner, Feed feed)
    : m_sound(head), m_owner(owner), m_feed(std::move(feed)), m_samplesPlayed(startSample)
{
}

void SoundChannel::Detach()
{
    if (!m_mixer)
        return;
    m_removed = true;
    // Sweep may release the last reference to this channel, so no member may be touched after it.
    // During mixing it does nothing, and the channel goes when the buffer is finished.
    m_mixer->Sweep();
}

int SoundChannel::GetStreamFrame() const
{
    if (!m_mixer || m_sound.sampleCount <= 0)
        return 0;
    constexpr int kSamplesPerMillisecond = 44;
    constexpr int kLongestGuess = 255;
    const int shift = m_sound.format.RateShift();
    // Buffers finish in coarse steps, so the time since the last one is used to estimate progress
    // between them. The cap stops the estimate from running on if no buffer completes, and without
    // data it stays at zero.
    const int elapsed = m_noData ? 0 : std::clamp(m_mixer->Now() - m_lastCompletionTime, 0, kLongestGuess);
    const int guessed = (kSamplesPerMillisecond * elapsed + (1 << shift) / 2) >> shift;
    // Adding half a frame rounds to the nearest one: with 1837 samples per frame, 18370 played and
    // 440 guessed give frame 10.
    return int((m_samplesPlayed + guessed + m_sound.sampleCount / 2) / m_sound.sampleCount);
}

bool SoundChannel::Start(CSoundMix& mixer)
{
    m_decompressor = CreateSoundDecomp(m_sound.format.Compression());
    if (!m_decompressor)
        return false;
    if (IsStream()) {
        m_lastCompletionTime = mixer.Now();
        return true;
    }
    const int shift = m_sound.format.RateShift();
    m_end = int32_t(std::min<int64_t>(m_info.outPoint >> shift, m_sound.sampleCount));
    // An empty range is refused here; otherwise ProduceEvent would rewind without ever advancing.
    if (int64_t(m_info.inPoint >> shift) >= m_end)
        return false;
    Rewind();
    return true;
}

void SoundChannel::Rewind()
{
    m_current = int32_t(m_info.inPoint >> m_sound.format.RateShift());
    m_decompressor->Setup(m_sound, true);
    // Decoding without a destination moves the decoder on to the in point.
    m_decompressor->Decompress(nullptr, m_current);
}

void SoundChannel::Decode(int16_t* samples, int frames)
{
    m_decompressor->Decompress(samples, frames);
    if (!samples || m_sound.format.Is16Bit())
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
    // The bytes fill the first half of the same buffer, so widening goes backwards to keep unread
    // ones intact. Byte 128 becomes 0, and byte 0 becomes -32768.
    for (int i = frames * m_sound.format.Channels(); i-- > 0;)
        samples[i] = int16_t((bytes[i] - 128) * 256);
}

void SoundChannel::ProduceEvent(int16_t* samples, int frames)
{
    for (int done = 0; done < frames;) {
        if (m_current == m_end) {
            // A loop count of 0 or 1 plays the sound once, and 3 plays it three times. What
            // remains of the buffer after the end is the silence Produce put there.
            if (--m_info.loopCount <= 0) {
                m_removed = true;
                return;
            }
            Rewind();
        }
        const int count = std::min(frames - done, m_end - m_current);
        Decode(samples ? samples + done * m_sound.format.Channels() : nullptr, count);
        m_current += count;
        done += count;
    }
}

// A frame without sound is played as a frame of silence, so that the stream keeps the timeline's pace.
void SoundChannel::NextStreamBlock()
{
    for (;;) {
        m_noData = !m_feed(*this);
        m_block.silent = m_block.samplesLeft <= 0;
        if (!m_block.silent)
            return;
        const std::optional<int> seek = std::exchange(m_block.seekSamples, std::nullopt);
        // A negative seek becomes that many samples of silence, while zero or a positive one asks
        // the feed again at once. Without a seek the silence lasts one frame, and at least one
        // sample so that ProduceStream advances.
        if (!seek || *seek < 0) {
            m_block.samplesLeft = seek ? -*seek : std::max(m_sound.sampleCount, 1);
            return;
        }
    }
}

// Returns how many of the samples belong to the stream's own time.
int SoundChannel::ProduceStream(int16_t* samples, int frames)
{
    int counted = 0;
    for (int done = 0; done < frames;) {
        if (m_block.samplesLeft <= 0)
            NextStreamBlock();
        const int count = std::min(frames - done, m_block.samplesLeft);
        if (!m_block.silent)
            Decode(samples ? samples + done * m_sound.format.Channels() : nullptr, count);
        m_block.samplesLeft -= count;
        // Silence that stands in for absent data takes up buffer time but does not move the
        // stream's position.
        counted += m_noData ? 0 : count;
        done += count;
    }
    return counted;
}

void SoundChannel::Produce(int bufferIndex, SoundFormatByte output, std::vector<int16_t>* samples)
{
    const int frames = kMixBufferSamples >> m_sound.format.RateShift();
    const int channels = m_sound.format.Channels();
    if (samples)
        samples->assign(size_t(frames * channels), 0);
    if (IsStream())
        m_samplesInBuffer[size_t(bufferIndex)] = ProduceStream(samples ? samples->data() : nullptr, frames);
    else
        ProduceEvent(samples ? samples->data() : nullptr, frames);

    if (samples) {
        constexpr EnvelopePoint kFadeIn[] = {{0, 0, 0}, {kMixBufferSamples}};
        if (IsStream() && m_firstBuffer)
            ApplyEnvelope(*samples, m_sound.format, kFadeIn, 0);
        // The edge frames are saved before conversion changes the samples. The first buffer has no
        // predecessor, so it interpolates from its own first frame. In mono both entries hold the
        // same sample.
        const std::array first{samples->front(), (*samples)[size_t(channels - 1)]};
        const std::array last{samples->end()[-channels], samples->back()};
        ConvertSamples(*samples, m_sound.format, output, std::exchange(m_previousFrame, last).value_or(first));
        ApplyEnvelope(*samples, output, m_info.envelope, m_envelopePosition);
    }
    m_firstBuffer = false;
    m_envelopePosition += kMixBufferSamples;
}

void SoundChannel::OnBufferPlayed(int bufferIndex, int32_t time)
{
    // Clearing the slot keeps its samples from being counted again when the index is reused.
    m_samplesPlayed += std::exchange(m_samplesInBuffer[size_t(bufferIndex)], 0);
    m_lastCompletionTime = time;
}

} // namespace zanvo
