#pragma once

#include "player/NativePlayerWnd.h"

namespace zanvo {

// The player inside the control: the built-in one, with the tags and the language of later movie versions.
class ControlPlayer final : public NativePlayerWnd {
public:
    // With sound that is pulled there are no timers either.
    ControlPlayer(PlayerHost& host, SoundRoute sound);

    // Takes the place of the movie's own colour.
    void OverrideBackground(std::optional<QRgb> color);
    void ForgetMovieBackground();
    // While suspended, neither the movie nor its scripts move on.
    void SetSuspended(bool suspended);

protected:
    void StartTimer(int frameInterval, int caretInterval) override;
    void StopTimer() override;
    void AdjustWindowSize(QSize frame) override { SPlayer::AdjustWindowSize(frame); }

private:
    void ApplyBackground();
    void ApplyTimers();

    const bool m_hasTimers;
    bool m_isSuspended = false;
    // For frames and for the caret; absent while no movie runs.
    std::optional<std::pair<int, int>> m_intervals;
    std::optional<QRgb> m_movieBackground;
    std::optional<QRgb> m_hostBackground;
};

} // namespace zanvo
