/*
 * Sets up the player for the control, resets it between movies and settles what several sources
 * decide together: the sound gain, the background colour and the timers. For colour and timers the
 * wishes are stored separately and combined again whenever one changes, so their order does not
 * matter.
 */
#include "player/control/ControlPlayer.h"

#include "player/control/language/ControlDialect.h"
#include "player/script/ScriptEngine.h"

namespace zanvo {

ControlPlayer::ControlPlayer(PlayerHost& host, SoundRoute sound)
    : NativePlayerWnd(host, sound), m_hasTimers(sound == SoundRoute::Device)
{
    drawFrameBorder = false;
    panAllowed = false;
    AddTags();
    Scripts().SetDialect(ControlDialect());
    // The call holds `this`, so the destructor takes it out again.
    Mixer().gainOf = [this](const void* owner) { return GainOf(owner); };
}

// What is shown may come from the libraries, so it goes first.
ControlPlayer::~ControlPlayer()
{
    AttachWindow({}, {});
    UnloadMovie();
    Mixer().gainOf = {};
}

void ControlPlayer::Clear()
{
    // As in the destructor, what is shown goes before the libraries it may come from.
    UnloadMovie();
    m_libraries.clear();
    m_constructed.clear();
    m_intervals.clear();
    m_watchedSounds.clear();
    watchGetters.clear();
    attachedStreams.clear();
    m_frameTasks.clear();
    m_movieBackground.reset();
    soundLevel = {};
    cursorShown = true;
    // Comes after the lists above are emptied, since they point to objects of the old scripts.
    RestartScripts();
    ApplyBackground();
}

// The owner is a timeline that may have gone since, so it is only compared.
std::array<double, 2> ControlPlayer::GainOf(const void* owner)
{
    std::array gain{1.0, 1.0};
    // Pan lowers the far side and does not raise the near one: at full volume a pan of 50 gives
    // 0.5 left and 1 right.
    const auto apply = [&](const SoundLevel& level) {
        gain[0] *= level.volume / 100 * std::min(1 - level.pan / 100, 1.0);
        gain[1] *= level.volume / 100 * std::min(1 + level.pan / 100, 1.0);
    };
    apply(soundLevel);
    for (const STimeline* timeline : Display().RunningTimelines()) {
        // Levels multiply from the owner's clip up through its parents. An owner that no longer
        // runs matches nothing and gets the overall level alone.
        for (const PlacedObject* clip = timeline == owner ? timeline->rootObject : nullptr; clip; clip = clip->parent) {
            if (clip->HasOwnTimeline())
                apply(clip->timeline->soundLevel);
        }
    }
    return gain;
}

void ControlPlayer::OverrideBackground(std::optional<QRgb> color)
{
    m_hostBackground = color;
    ApplyBackground();
}

void ControlPlayer::ApplyBackground()
{
    // The host's colour wins over the movie's, and white stands in when neither is set.
    Display().ReplaceBackgroundColor(m_hostBackground.value_or(m_movieBackground.value_or(qRgb(255, 255, 255))));
}

void ControlPlayer::SetSuspended(bool suspended)
{
    m_isSuspended = suspended;
    ApplyTimers();
}

void ControlPlayer::StartTimer(int frameInterval, int caretInterval)
{
    m_timerPeriods = {frameInterval, caretInterval};
    ApplyTimers();
}

void ControlPlayer::StopTimer()
{
    m_timerPeriods.reset();
    ApplyTimers();
}

void ControlPlayer::ApplyTimers()
{
    // The periods outlast a suspension, so resuming starts the timers with the same ones.
    if (m_hasTimers && m_timerPeriods && !m_isSuspended)
        NativePlayerWnd::StartTimer(m_timerPeriods->first, m_timerPeriods->second);
    else
        NativePlayerWnd::StopTimer();
}

} // namespace zanvo
