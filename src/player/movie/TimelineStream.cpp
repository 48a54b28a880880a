/*
 * Supplies the sound of a timeline to a SoundChannel, which pulls it through a callback.
 * StartStream creates the channel, and FeedStream then reads tags from m_position up to the end of
 * a frame, with ReadBlock passing sound blocks to the decompressor. ReadHead must have supplied a
 * decodable format and a sample count before a stream can start.
 */
#include "player/movie/TimelineStream.h"

#include "player/Player.h"
#include "player/movie/StandardTags.h"

namespace zanvo {

// The mixer was given the same channel, and its callback captures this object, so it must be
// detached before the object goes.
TimelineStream::~TimelineStream()
{
    if (m_channel)
        m_channel->Detach();
}

void TimelineStream::ReadHead(SwfReader body)
{
    body.Skip(1); // The format suggested for playback; the mixer chooses its own.
    m_head = {.format = body.ReadU8(), .sampleCount = body.ReadU16()};
}

void TimelineStream::StartStream(size_t blockPosition)
{
    if (!m_timeline.playing || !m_timeline.player.IsRunning() || !m_head.format.IsDecodable() ||
        m_head.sampleCount == 0)
        return;
    // Frame 10 at 1000 samples a frame starts at sample 10000. Before the first frame currentFrame
    // is -1, hence the floor of 0.
    const int64_t startSample = int64_t(std::max(m_timeline.currentFrame, 0)) * m_head.sampleCount;
    m_channel = std::make_shared<SoundChannel>(m_head, startSample, &m_timeline,
                                               [this](SoundChannel& channel) { return FeedStream(channel); });
    m_frame = m_timeline.currentFrame;
    m_position = blockPosition;
    m_ended = false;
    m_timeline.player.Mixer().PlaySound(m_channel);
}

void TimelineStream::StopStream()
{
    if (!m_channel)
        return;
    std::exchange(m_channel, nullptr)->Detach();
    m_waiting = m_timeline.IsMovie();
}

bool TimelineStream::HasBufferedEnough() const
{
    const SMovie& movie = *m_timeline.movie;
    // A soundBufferTime of 5 with a frameDelay of 83 asks for 60 frames beyond m_frame, the
    // stream's own frame.
    const int64_t needed =
        movie.frameDelay > 0 ? int64_t(m_timeline.player.soundBufferTime) * 1000 / movie.frameDelay : 100;
    return movie.IsComplete() || movie.framesLoaded >= m_frame + needed;
}

bool TimelineStream::FeedStream(SoundChannel& channel)
{
    if (m_ended || (m_waiting && !HasBufferedEnough()))
        return false;
    m_waiting = false;
    SwfReader tags = m_timeline.tags.At(m_position);
    while (const std::optional<SwfTag> tag = tags.GetTag()) {
        // Saved after each tag, so a call that runs out of data resumes behind the last one read.
        m_position = tags.Position();
        switch (tag->code) {
        case TagCode::End: m_ended = true; return true;
        case TagCode::ShowFrame: ++m_frame; return true;
        case TagCode::DefineSound: DefineSound(m_timeline, *tag); break;
        case TagCode::StartSound: StartEventSound(m_timeline, tag->body); break;
        case TagCode::SoundStreamBlock: ReadBlock(tag->body, channel); break;
        default: break;
        }
    }
    m_waiting = true;
    return m_timeline.movie->IsComplete();
}

void TimelineStream::ReadBlock(SwfReader body, SoundChannel& channel)
{
    // The channel decodes in the format that it started with, whatever a later head says.
    SoundDescriptor sound = channel.Sound();
    const bool mp3 = sound.format.Compression() == SoundCompression::Mp3;
    StreamBlock& block = channel.Block();
    block.samplesLeft = mp3 ? body.ReadU16() : sound.sampleCount;
    if (mp3)
        block.seekSamples = body.ReadS16();
    sound.data = body.Rest();
    // Setup gets m_restart before SkipSeekSamples clears it, and must come before that method
    // decodes.
    channel.Decompressor().Setup(sound, m_restart);
    if (mp3)
        SkipSeekSamples(channel);
}

// MP3 frames do not end with the movie's; after a jump the block's seek count says where this frame's sound starts.
void TimelineStream::SkipSeekSamples(SoundChannel& channel)
{
    StreamBlock& block = channel.Block();
    const int seek = *block.seekSamples;
    if (std::exchange(m_restart, false))
        m_skipPending = block.samplesLeft > 0 || seek < 0;
    // After a jump, a seek of 300 in a block of 1152 samples decodes 300 without output and leaves
    // 852. A negative seek skips nothing and keeps the skip pending for the next block.
    if (m_skipPending && block.samplesLeft > 0) {
        const int skipped = std::clamp(seek, 0, block.samplesLeft);
        block.samplesLeft -= skipped;
        channel.Decompressor().Decompress(nullptr, skipped);
        m_skipPending = seek < 0;
    }
}

} // namespace zanvo
