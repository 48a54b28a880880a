/*
 * Passes the host's mouse and key input to the player and translates Qt keys into the key codes
 * that scripts know. For the mouse buttons and moves the player handles the input itself first and
 * scripts hear of it after; for a key press it is the other way round. The sets of keys that are
 * down or toggled are updated before the scripts run, so they match the event being handled.
 */
#include "player/control/ControlPlayer.h"
#include "player/control/ShockwaveFlash.h"

#include <QKeyEvent>

namespace zanvo {
namespace {

// The first UTF-16 unit of the text, or 0 for keys that type nothing, such as the arrows.
int CharacterOf(const QKeyEvent& event)
{
    return event.text().isEmpty() ? 0 : event.text().front().unicode();
}

} // namespace

// Tries the keypad first, then undoes Shift, then takes digits, letters and function keys by
// arithmetic and the rest from a table. The order matters, since the keypad shares Qt keys with
// the main block. A key that is not known gives 0.
int ToScriptKeyCode(const QKeyEvent& event)
{
    constexpr int kKeypadZero = 96;
    constexpr int kFirstFunctionKey = 112;
    // These keys have other codes in the main block: minus is 109 here and 189 there.
    static const QHash<int, int> kKeypad = {{Qt::Key_Asterisk, 106},
                                            {Qt::Key_Plus, 107},
                                            {Qt::Key_Minus, 109},
                                            {Qt::Key_Period, 110},
                                            {Qt::Key_Slash, 111}};
    static const QHash<int, int> kKeys = {
        {Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},           {Qt::Key_Backtab, 9},     {Qt::Key_Clear, 12},
        {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},        {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},         {Qt::Key_Pause, 19},        {Qt::Key_CapsLock, 20},   {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},       {Qt::Key_PageUp, 33},       {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},
        {Qt::Key_Home, 36},        {Qt::Key_Left, 37},         {Qt::Key_Up, 38},         {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},        {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},     {Qt::Key_Help, 47},
        {Qt::Key_NumLock, 144},    {Qt::Key_ScrollLock, 145},  {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187},
        {Qt::Key_Comma, 188},      {Qt::Key_Minus, 189},       {Qt::Key_Period, 190},    {Qt::Key_Slash, 191},
        {Qt::Key_QuoteLeft, 192},  {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221},
        {Qt::Key_Apostrophe, 222},
    };
    // A key keeps its code when Shift changes its character.
    constexpr QStringView kShifted = u")!@#$%^&*(:+<_>?~{|}\"";
    // Pairs with the string above by position, so both must stay equally long. With Shift, the key
    // 1 arrives as an exclamation mark, found at index 1, which leads back to 1 and the code 49.
    constexpr QStringView kUnshifted = u"0123456789;=,-./`[\\]'";

    int key = event.key();
    // Keypad keys that match neither test, such as Enter, fall through to the common table.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return kKeypadZero + key - Qt::Key_0;
        if (kKeypad.contains(key))
            return kKeypad[key];
    }
    // Qt's codes for special keys lie far above the ASCII range and do not fit a QChar, so they
    // are kept out of the search.
    if (const qsizetype shifted = key <= Qt::Key_AsciiTilde ? kShifted.indexOf(QChar(key)) : -1; shifted >= 0)
        key = kUnshifted[shifted].unicode();
    // For digits and capital letters Qt's value is the ASCII code, which is also the script code.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    // F1 to F15 become 112 to 126, so F5 is 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F15)
        return kFirstFunctionKey + key - Qt::Key_F1;
    return kKeys.value(key);
}

void CShockwaveFlash::AttachWindow(PlayerWindow window, QSize size)
{
    m_player->AttachWindow(std::move(window), size);
}

void CShockwaveFlash::MouseMove(QPoint position)
{
    m_player->MouseMove(position.x(), position.y(), m_isMouseDown);
    m_player->RaiseMouseEvent(ControlPlayer::InputEvent::MouseMove);
}

void CShockwaveFlash::MouseDown(QPoint position)
{
    // Kept because a later MouseMove has to tell the player whether the button is held.
    m_isMouseDown = true;
    m_player->MouseDown(position.x(), position.y());
    m_player->RaiseMouseEvent(ControlPlayer::InputEvent::MouseDown);
}

void CShockwaveFlash::MouseUp(QPoint position)
{
    m_isMouseDown = false;
    m_player->MouseUp(position.x(), position.y());
    m_player->RaiseMouseEvent(ControlPlayer::InputEvent::MouseUp);
}

void CShockwaveFlash::MouseWheel(int lines)
{
    m_player->TurnWheel(lines);
}

bool CShockwaveFlash::KeyPress(const QKeyEvent& event)
{
    const int code = ToScriptKeyCode(event);
    // Flips the toggle on a fresh press: the first press inserts the key, the second removes it.
    // Repeats of a held key find it in m_keysDown and change nothing, which is why it is added
    // there afterwards.
    if (!m_keysDown.contains(code) && !m_keysToggled.remove(code))
        m_keysToggled.insert(code);
    m_keysDown.insert(code);
    m_player->RaiseKeyEvent(ControlPlayer::InputEvent::KeyDown, code, CharacterOf(event));
    return m_player->KeyPress(event);
}

void CShockwaveFlash::KeyRelease(const QKeyEvent& event)
{
    // A held key may send releases between its repeats. Taking them would make the key seem up,
    // and the next repeat would flip its toggle.
    if (event.isAutoRepeat())
        return;
    const int code = ToScriptKeyCode(event);
    m_keysDown.remove(code);
    m_player->RaiseKeyEvent(ControlPlayer::InputEvent::KeyUp, code, CharacterOf(event));
}

} // namespace zanvo
