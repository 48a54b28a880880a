/*
 * Drives the movie in time: timer events lead to Tick, which decides how many frames are due,
 * moves the running timelines, replays the pointer and redraws. A playing sound stream sets the
 * pace if there is one, otherwise the host's clock does. StepFrame moves one frame without regard
 * to either. With automatic quality on, the time each tick took decides whether drawing switches
 * between high and low quality.
 */
#include "player/Player.h"

#include <QLoggingCategory>

namespace zanvo {

namespace {

Q_LOGGING_CATEGORY(frameRateLog, "zanvo.player.rate", QtWarningMsg)

constexpr int kCaretInterval = 400;

// The clock wraps at 31 bits.
int Since(int32_t earlier, int32_t now)
{
    // The unsigned difference, cut to 31 bits, stays right across the wrap: from 0x7FFFFFFE to 3
    // gives 5.
    return int((uint32_t(now) - uint32_t(earlier)) & 0x7FFFFFFF);
}

const SoundChannel* PlayingStream(const STimeline& timeline)
{
    const SoundChannel* channel = timeline.stream.Channel();
    return channel && channel->IsPlaying() ? channel : nullptr;
}

bool IsAheadOfItsSound(const STimeline& timeline)
{
    // With the sound at frame 12 and the timeline at 14 this is true, and AdvanceTimelines holds
    // the timeline back. A stream that has ended holds nothing back.
    const SoundChannel* channel = PlayingStream(timeline);
    return channel && !timeline.stream.HasEnded() && channel->GetStreamFrame() < timeline.currentFrame;
}

} // namespace

void SPlayer::PlayOrStop()
{
    if (m_root.playing)
        m_root.Stop();
    else
        m_root.Play(true);
}

void SPlayer::StartTimers()
{
    // A second call while the timers run changes nothing, so it cannot put off the next frame.
    if (std::exchange(m_timersRunning, true))
        return;
    // The first frame is shown for as long as any other.
    m_lastFrameTime = m_host.Clock();
    m_rateStatistics = {0, m_lastFrameTime, m_lastFrameTime};
    StartTimer(std::max(m_root.frameDelay / 10, 1), kCaretInterval);
}

void SPlayer::StopTimers()
{
    StopTimer();
    m_timersRunning = false;
    for (STimeline* timeline : m_display.RunningTimelines())
        timeline->stream.StopStream();
}

void SPlayer::OnTimer(PlayerTimer timer)
{
    if (timer == PlayerTimer::Frame) {
        Tick();
    } else if (focusedText) {
        caretOn = !caretOn;
        focusedText->Invalidate();
        UpdateScreen();
    }
}

void SPlayer::StepFrame()
{
    // While actions are running the timelines must not move under them; Tick keeps to the same
    // rule.
    if (!m_started || actionDepth != 0)
        return;
    AdvanceTimelines(nullptr, false);
    ReplayPointer();
}

STimeline* SPlayer::SoundDrivenTimeline()
{
    // The first stream found wins. One that still waits for data is passed over, as its position
    // would hold up the movie.
    for (STimeline* timeline : m_display.RunningTimelines()) {
        if (const SoundChannel* channel = PlayingStream(*timeline); channel && !channel->IsWaitingForData())
            return timeline;
    }
    return nullptr;
}

void SPlayer::Tick()
{
    if (!m_started || actionDepth != 0)
        return;
    const int32_t now = m_host.Clock();
    // Held weakly because the scripts run while catching up may remove the timeline; the loop
    // tests it again after each frame.
    const WeakPtr<STimeline> driver = SoundDrivenTimeline();
    int frames = 1;
    // With the sound at frame 13 and the timeline at 10, three frames are due. At 0 or less the
    // sound has yet to reach the next frame, and the tick does nothing.
    if (driver)
        frames = driver->stream.Channel()->GetStreamFrame() - driver->currentFrame;
    else if (Since(m_lastFrameTime, now) < m_root.frameDelay - m_root.frameDelay / 20)
        return;
    if (frames <= 0)
        return;
    m_lastFrameTime = now;

    // Catching up ends when a script or the end of the timeline has stopped the stream.
    const int firstFrame = driver ? driver->currentFrame : 0;
    int done = 0;
    // After each round the driver must stand exactly one frame further on. A jump by a script
    // breaks that and ends the catching up, as the count was worked out for the old position.
    do
        AdvanceTimelines(driver, true);
    while (++done < frames && driver && PlayingStream(*driver) && driver->currentFrame == firstFrame + done);

    ReplayPointer();
    UpdateScreen();
    if (autoQuality)
        AdjustQuality(Since(now, m_host.Clock()));
}

void SPlayer::AdvanceTimelines(const STimeline* driver, bool followSound)
{
    if (m_root.playing)
        LogFrameRate();
    OnFrameStarting();
    for (STimeline* timeline : m_display.RunningTimelines()) {
        if (!timeline || !timeline->rootObject)
            continue;
        OnEnterFrame(*timeline->rootObject);
        // The driver always moves, since Tick has already counted its frames; other timelines wait
        // for their own sound.
        if (!followSound || timeline == driver || !IsAheadOfItsSound(*timeline))
            timeline->Advance();
    }
    RunActions();
}

void SPlayer::AdjustQuality(int elapsed)
{
    QualityStatistics& statistics = m_qualityStatistics;
    if (elapsed > m_root.frameDelay)
        ++statistics.slowTicks;
    else if (elapsed < m_root.frameDelay / 4)
        ++statistics.fastTicks;
    ++statistics.countedTicks;
    // Counts the ticks that speak against the present quality: slow ones while it is high, fast
    // ones while it is low.
    const int64_t contrary = highQuality ? statistics.slowTicks : statistics.fastTicks;
    // More than a third of the ticks must speak against it: of 12, 5 are enough (15 > 12) but 4
    // are not. After a switch the count restarts, so the next can come no sooner than the eleventh
    // tick.
    if (statistics.countedTicks > 4 && statistics.ticksSinceSwitch > 10 && 3 * contrary > statistics.countedTicks) {
        highQuality = !highQuality;
        statistics.ticksSinceSwitch = 0;
        ApplyCamera();
    }
    ++statistics.ticksSinceSwitch;
}

void SPlayer::LogFrameRate()
{
    if (!frameRateLog().isDebugEnabled())
        return;
    const int32_t now = m_host.Clock();
    const auto rateSince = [now](int32_t& report, int frames) {
        // Adding 1 avoids a division by zero when no time has passed: 5 frames in 416 ms give 5000
        // / 417, or 11. The exchange also starts the next measuring period.
        return int(frames * 1000 / (int64_t(Since(std::exchange(report, now), now)) + 1));
    };
    if (++m_rateStatistics.frames % 5 == 0)
        qCDebug(frameRateLog, "fps = %3d", rateSince(m_rateStatistics.lastShortReport, 5));
    if (m_rateStatistics.frames % 40 == 0)
        qCDebug(frameRateLog, "fps ave = %3d", rateSince(m_rateStatistics.lastLongReport, 40));
}

} // namespace zanvo
