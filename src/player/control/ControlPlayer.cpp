#include "player/control/ControlPlayer.h"

namespace zanvo {

ControlPlayer::ControlPlayer(PlayerHost& host, SoundRoute sound)
    : NativePlayerWnd(host, sound), m_hasTimers(sound == SoundRoute::Device)
{
    drawFrameBorder = false;
    panAllowed = false;
    Tags().Set(TagCode::SetBackgroundColor, [this](STimeline& timeline, SwfTag tag) {
        if (&timeline != &Root())
            return;
        m_movieBackground = tag.body.ReadColor(false).ToPixel();
        ApplyBackground();
    });
}

void ControlPlayer::OverrideBackground(std::optional<QRgb> color)
{
    m_hostBackground = color;
    ApplyBackground();
}

void ControlPlayer::ForgetMovieBackground()
{
    m_movieBackground.reset();
    ApplyBackground();
}

void ControlPlayer::ApplyBackground()
{
    Display().ReplaceBackgroundColor(m_hostBackground.value_or(m_movieBackground.value_or(qRgb(255, 255, 255))));
}

void ControlPlayer::SetSuspended(bool suspended)
{
    m_isSuspended = suspended;
    ApplyTimers();
}

void ControlPlayer::StartTimer(int frameInterval, int caretInterval)
{
    m_intervals = {frameInterval, caretInterval};
    ApplyTimers();
}

void ControlPlayer::StopTimer()
{
    m_intervals.reset();
    ApplyTimers();
}

void ControlPlayer::ApplyTimers()
{
    if (m_hasTimers && m_intervals && !m_isSuspended)
        NativePlayerWnd::StartTimer(m_intervals->first, m_intervals->second);
    else
        NativePlayerWnd::StopTimer();
}

} // namespace zanvo
