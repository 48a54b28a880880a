/*
 * Connects the player to Qt: timers drive its ticks, key events become player codes, and changes
 * of picture, cursor or full screen go out through the window's callbacks. The callbacks are
 * checked before each use, so the player also runs before a window is attached. Painting is
 * indirect: the window is told which area is out of date and asks for the picture in its own paint
 * event.
 */
#include "player/NativePlayerWnd.h"

#include <QKeyEvent>

namespace zanvo {

// The order decides: keys in the first table win even with Ctrl held, so Ctrl+Left is still
// kKeyLeft. Other Ctrl combinations count only if listed and never fall through to their text.
// What remains is the first printable character, 65 for Shift+A. Qt reports Shift+Tab as Backtab,
// which maps to the same key as Tab; the direction survives in the shift modifier that KeyPress
// passes on.
int ToPlayerKey(const QKeyEvent& event)
{
    static const std::map<int, PlayerKey> kKeys = {
        {Qt::Key_Left, kKeyLeft},     {Qt::Key_Right, kKeyRight},   {Qt::Key_Home, kKeyHome},
        {Qt::Key_End, kKeyEnd},       {Qt::Key_Insert, kKeyInsert}, {Qt::Key_Delete, kKeyDelete},
        {Qt::Key_Return, kKeyEnter},  {Qt::Key_Enter, kKeyEnter},   {Qt::Key_Backspace, kKeyBackspace},
        {Qt::Key_Up, kKeyUp},         {Qt::Key_Down, kKeyDown},     {Qt::Key_PageUp, kKeyPageUp},
        {Qt::Key_Tab, kKeyTab},       {Qt::Key_Backtab, kKeyTab},   {Qt::Key_PageDown, kKeyPageDown},
        {Qt::Key_Escape, kKeyEscape},
    };
    static const std::map<int, PlayerKey> kControlKeys = {
        {Qt::Key_X, kKeyCut}, {Qt::Key_C, kKeyCopy}, {Qt::Key_V, kKeyPaste}, {Qt::Key_A, kKeySelectAll}};
    if (kKeys.contains(event.key()))
        return kKeys.at(event.key());
    if (event.modifiers() & Qt::ControlModifier)
        return kControlKeys.contains(event.key()) ? kControlKeys.at(event.key()) : 0;
    const QString text = event.text();
    return !text.isEmpty() && text[0].isPrint() ? text[0].unicode() : 0;
}

NativePlayerWnd::NativePlayerWnd(PlayerHost& host, SoundRoute sound) : SPlayer(host, sound)
{
    drawFrameBorder = true;
    // Qt's default timers may be off by about 5 percent, which would make the frame rate uneven.
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.callOnTimeout([this] { OnTimer(PlayerTimer::Frame); });
    m_caretTimer.callOnTimeout([this] { OnTimer(PlayerTimer::Caret); });
}

void NativePlayerWnd::AttachWindow(PlayerWindow window, QSize size)
{
    // Set before the size, so that anything the resize asks of the window reaches the new one.
    m_window = std::move(window);
    OnSize(size);
}

bool NativePlayerWnd::KeyPress(const QKeyEvent& event)
{
    const int code = ToPlayerKey(event);
    if (code == 0)
        return false;
    // Stored before KeyDown, so that whatever reads the character while the key is handled gets
    // the one of this key. It can differ from the code, as for Enter, and is 0 when the key has no
    // text.
    SetKeyChar(event.text().isEmpty() ? 0 : event.text()[0].unicode());
    return KeyDown(code, (event.modifiers() & Qt::ShiftModifier ? kShiftModifier : 0) |
                             (event.modifiers() & Qt::ControlModifier ? kControlModifier : 0));
}

void NativePlayerWnd::StartTimer(int frameInterval, int caretInterval)
{
    // Starting a timer that already runs restarts it with the new interval.
    m_frameTimer.start(frameInterval);
    m_caretTimer.start(caretInterval);
}

void NativePlayerWnd::StopTimer()
{
    m_frameTimer.stop();
    m_caretTimer.stop();
}

void NativePlayerWnd::UpdateScreen()
{
    // The changes are rendered even without an update callback, so the picture stays current.
    if (const QRect changed = RenderChanges(); !changed.isEmpty() && m_window.update)
        m_window.update(changed);
}

void NativePlayerWnd::InvalidateScreen()
{
    // Renders nothing itself; the Repaint that answers the paint event brings the picture up to
    // date.
    if (m_window.update)
        m_window.update(GetScreenRect());
}

void NativePlayerWnd::SetFullScreen(bool fullScreen)
{
    if (m_window.setFullScreen)
        m_window.setFullScreen(fullScreen);
}

void NativePlayerWnd::UpdateCursor()
{
    // Indexed by PlayerCursor, so the order must match that enum; the zoomed cursor also shows as
    // an arrow.
    constexpr Qt::CursorShape kShapes[] = {Qt::ArrowCursor, Qt::ArrowCursor, Qt::PointingHandCursor, Qt::IBeamCursor,
                                           Qt::BlankCursor};
    if (m_window.setCursor)
        m_window.setCursor(kShapes[int(CursorKind())]);
}

} // namespace zanvo
