#pragma once

#include "player/movie/SwfReader.h"
#include "player/sound/SoundChannel.h"

namespace zanvo {

class STimeline;

// The sound stream of a timeline. It reads the tags with a cursor of its own, ahead of the playhead.
class TimelineStream {
public:
    explicit TimelineStream(STimeline& timeline) : m_timeline(timeline) {}
    ~TimelineStream();

    void ReadHead(SwfReader body);
    // Starts at the block whose tag begins at the position, if the timeline is playing.
    void StartStream(size_t blockPosition);
    void StopStream();
    // The playhead has moved, so the next block does not continue the last.
    void Restart() { m_restart = true; }

    // Null unless the stream has started.
    SoundChannel* Channel() const { return m_channel.get(); }
    bool HasEnded() const { return m_ended; }

private:
    bool FeedStream(SoundChannel& channel);
    bool HasBufferedEnough() const;
    void ReadBlock(SwfReader body, SoundChannel& channel);
    void SkipSeekSamples(SoundChannel& channel);

    STimeline& m_timeline;
    SoundDescriptor m_head;
    std::shared_ptr<SoundChannel> m_channel;
    size_t m_position = 0;
    int m_frame = 0;
    bool m_ended = false;
    bool m_waiting = false;
    bool m_restart = true;
    bool m_skipPending = false;
};

} // namespace zanvo
