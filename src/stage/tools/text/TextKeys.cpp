/*
 * Turns keys and typed characters into edits of the text that holds the caret. OnKeyDown checks
 * that the text can be edited and lets EditByKey try caret moves first, then Ctrl commands, then
 * Insert, Backspace and Delete; what remains goes to the select tool, and only while the tool
 * override is active. Characters arrive separately through InsertCharacter, which keeps track of
 * an unbroken run of typing in m_typingRun.
 */
#include "stage/tools/text/TextTool.h"
#include "stage/workspace/Workspace.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

using Move = void (CTextObj::*)(CaretMove);

constexpr Move kBack = &CTextObj::MoveCaretLeft;
constexpr Move kOn = &CTextObj::MoveCaretRight;
constexpr Move kLineBefore = &CTextObj::MoveCaretLineUp;
constexpr Move kLineAfter = &CTextObj::MoveCaretLineDown;

// Translates a key into a caret move as seen on the screen, each arrow having one entry for every
// flow. Left, for instance, goes back in flow 0, to the next line in flow 1, on in flow 2 and to
// the line before in flow 3. Null means that the key moves no caret, and EditByKey goes on to its
// other cases.
Move MoveFor(const KeyInput& key, TextFlow flow)
{
    // In the order of the flows.
    const auto byFlow = [flow](std::array<Move, 4> moves) { return moves.at(flow); };
    switch (key.key) {
    case Qt::Key_Left:
        return key.Ctrl() && IsVerticalFlow(flow) ? nullptr : byFlow({kBack, kLineAfter, kOn, kLineBefore});
    case Qt::Key_Right: return byFlow({kOn, kLineBefore, kBack, kLineAfter});
    case Qt::Key_Up: return byFlow({kLineBefore, kBack, kLineBefore, kBack});
    case Qt::Key_Down: return byFlow({kLineAfter, kOn, kLineAfter, kOn});
    case Qt::Key_Home: return &CTextObj::MoveCaretHome;
    case Qt::Key_End: return &CTextObj::MoveCaretEnd;
    case Qt::Key_PageUp: return &CTextObj::MoveCaretPageUp;
    case Qt::Key_PageDown: return &CTextObj::MoveCaretPageDown;
    default: return nullptr;
    }
}

// The arrows step once for each repeat; Home, End and the page keys go where they go once.
bool Repeats(const KeyInput& key)
{
    return key.key == Qt::Key_Left || key.key == Qt::Key_Right || key.key == Qt::Key_Up || key.key == Qt::Key_Down;
}

bool RunControlKey(CTextObj& text, int key)
{
    switch (key) {
    case Qt::Key_A: text.SelectAllText(); return true;
    case Qt::Key_C: text.CopySelectionToClipboard(); return true;
    case Qt::Key_V: text.PasteText(); return true;
    case Qt::Key_X: text.CutSelection(); return true;
    case Qt::Key_Y: GetWorkspace().ActiveDocument()->Redo(); return true;
    case Qt::Key_Z: GetWorkspace().ActiveDocument()->Undo(); return true;
    default: return false;
    }
}

// Of the control characters below the space only the two line breaks pass; a tab, code 9, is
// refused.
bool IsTyped(QChar character)
{
    return character >= u' ' || character == u'\r' || character == u'\n';
}

} // namespace

bool CTextTool::EditByKey(CTextObj& text, const KeyInput& key)
{
    if (const Move move = MoveFor(key, text.GetEffectiveTextFlow())) {
        // A Right with a count of 5 moves five times, a Home with the same count once.
        for (int step = 0; step < (Repeats(key) ? key.count : 1); ++step)
            (text.*move)({.extend = key.Shift(), .larger = key.Ctrl()});
        return true;
    }
    // With Alt held as well the key is left alone, since on Windows AltGr arrives as Ctrl+Alt and
    // may be typing a character.
    if (key.Ctrl())
        return !key.Alt() && RunControlKey(text, key.key);
    if (key.key == Qt::Key_Insert) {
        bool& overwrite = text.GetDocObj()->GetEditState().overwriteText;
        overwrite = !overwrite;
        return true;
    }
    if (key.key != Qt::Key_Backspace && key.key != Qt::Key_Delete)
        return false;
    for (int step = 0; step < key.count; ++step)
        key.key == Qt::Key_Delete ? text.DeleteCharAfterCaret(step == 0) : text.DeleteCharBeforeCaret(step == 0);
    return true;
}

bool CTextTool::OnKeyDown(ToolView& view, const KeyInput& key)
{
    CTextObj* text = GetEditedText();
    // Copying, undo and redo leave the caret blinking as it was.
    const bool keepsBlink = key.Ctrl() && (key.key == Qt::Key_C || key.key == Qt::Key_Y || key.key == Qt::Key_Z);
    if (text && text->IsEditing() && CanEdit(*text) && EditByKey(*text, key)) {
        if (!keepsBlink) {
            m_caretTimer.StopTimer();
            RestartCaret();
        }
        // Undo may have taken the text away, so it is looked up anew from here on and the local
        // pointer is no longer used.
        RefreshTextPanels();
        // A field may have scrolled.
        GetWorkspace().RedrawStage(false);
        return true;
    }
    if (!IsToolOverrideActive() || !CSelectTool::OnKeyDown(view, key))
        return false;
    EndTextEditing();
    return true;
}

bool CTextTool::InsertCharacter(const QString& characters)
{
    CTextObj* text = GetEditedText();
    if (!text || !text->IsEditing() || !CanEdit(*text) || characters.isEmpty() || !IsTyped(characters.front()))
        return false;
    const CDocObj& movie = *text->GetDocObj();
    m_caretTimer.StopTimer();
    // The flag is true for the first character of a run. If the last insertion left the change
    // count at 42 and it is still 42, the run goes on; another change in between, or a reset of
    // m_typingRun, starts a new one.
    text->InsertTextAtCaret(characters, m_typingRun != movie.GetChangeCount());
    RestartCaret();
    RefreshTextPanels();
    // Has to come after RefreshTextPanels, which resets the run, and after the insertion, whose
    // own change must be counted in.
    m_typingRun = movie.GetChangeCount();
    return true;
}

} // namespace zanvo
