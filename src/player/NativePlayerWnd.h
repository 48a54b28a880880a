#pragma once

#include "player/Player.h"

#include <QTimer>

class QKeyEvent;

namespace zanvo {

// What a player needs of the window that shows it; any of them may be left out.
struct PlayerWindow {
    // Asks for a paint event, which the window answers with Repaint.
    std::function<void(const QRect&)> update;
    std::function<void(Qt::CursorShape)> setCursor;
    std::function<void(bool)> setFullScreen;
};

// A player that runs by itself in the event loop, sounds on the device and keeps a window up to date.
// The window passes on its size, paint, mouse and key events.
class NativePlayerWnd : public SPlayer {
public:
    explicit NativePlayerWnd(PlayerHost& host = PlayerHost::Default(), SoundRoute sound = SoundRoute::Device);

    void AttachWindow(PlayerWindow window, QSize size);
    // Returns whether the movie used the key.
    bool KeyPress(const QKeyEvent& event);
    void UpdateScreen() override;
    void SetFullScreen(bool fullScreen) override;

protected:
    void StartTimer(int frameInterval, int caretInterval) override;
    void StopTimer() override;
    void AdjustWindowSize(QSize) override {}
    void InvalidateScreen() override;
    void UpdateCursor() override;

private:
    PlayerWindow m_window;
    QTimer m_frameTimer;
    QTimer m_caretTimer;
};

// The PlayerKey or the character of a key event; 0 for a key that means nothing to a movie.
int ToPlayerKey(const QKeyEvent& event);

} // namespace zanvo
