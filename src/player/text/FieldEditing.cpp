/*
 * Carries out keys and pointer actions on an edit text field: moving the caret, selecting,
 * changing the text and scrolling. EditCommand tries the commands that leave the text alone and
 * then, unless the field is read-only, those that change it; ClickAt handles the pointer. They
 * share the selection, whose caret and anchor are character indexes, and the layout from the last
 * measuring. DrawField calls KeepCaretVisible and DragTo, so the scrolling that follows a key or a
 * drag happens while the field is drawn.
 */
#include "platform/CodePage.h"
#include "player/Player.h"
#include "player/movie/ByteText.h"
#include "player/text/EditTextField.h"
#include "player/text/FieldBindings.h"
#include "player/text/FieldFont.h"
#include "player/text/LineBreaking.h"

#include <numeric>

namespace zanvo {
namespace {

// In the units of the host's clock.
constexpr int kDoubleClickTime = 500;

} // namespace

void EditTextField::EditCommand(int code, int modifiers)
{
    if (!m_isDrawn)
        return;
    const bool far = modifiers & kControlModifier;
    if (!RunMoveCommand(code, modifiers & kShiftModifier, far) && !record.Has(EditTextData::ReadOnly))
        RunChangeCommand(code, far);
    // The scrolling itself waits for DrawField, which measures the changed text first.
    m_revealCaret = true;
    m_object.Invalidate();
}

// The commands that leave the text alone. `far` moves by a word, or to the end of the text.
bool EditTextField::RunMoveCommand(int code, bool extend, bool far)
{
    switch (code) {
    case kKeyLeft: MoveCaret(StepFromCaret(-1, far), extend); break;
    case kKeyRight: MoveCaret(StepFromCaret(1, far), extend); break;
    case kKeyHome: MoveCaret(far ? 0 : Layout().lineStarts[CaretLine()], extend); break;
    case kKeyEnd: far ? MoveCaret(Length(), extend) : MoveToLineEnd(extend); break;
    case kKeyUp: MoveByLine(-1, extend); break;
    case kKeyDown: MoveByLine(1, extend); break;
    case kKeyPageUp: MoveCaret(0, extend); break;
    case kKeyPageDown: MoveCaret(Length(), extend); break;
    case kKeyInsert: m_object.Player().Fields().overwrites ^= true; break;
    case kKeyCopy: CopySelection(); break;
    case kKeySelectAll:
        // Leaves the anchor at the end and the caret at the start, so that revealing the caret
        // shows the beginning of the text.
        MoveCaret(Length(), false);
        MoveCaret(0, true);
        m_horizontalScroll = 0;
        break;
    default: return false;
    }
    return true;
}

void EditTextField::RunChangeCommand(int code, bool far)
{
    SPlayer& player = m_object.Player();
    switch (code) {
    case kKeyDelete: return DeleteTowards(1, far);
    case kKeyBackspace: return DeleteTowards(-1, false);
    // In a password field nothing is copied, but the selection is still deleted.
    case kKeyCut: CopySelection(); [[fallthrough]];
    case kKeyDeleteSelection: return DeleteSelection();
    case kKeyPaste: return InsertText(ReadClipboardText(player.Host(), player.Version()));
    case kKeyEnter: return record.Has(EditTextData::Multiline) ? InsertText(QStringLiteral("\r")) : void();
    default: break;
    }
    if (code >= kKeySpace)
        InsertText(QChar(char16_t(player.Version() >= kFirstUtf8Version ? code : WideCharToAnsi(char16_t(code)))));
}

// `atLineEnd` tells apart two places that have the same index: the end of a wrapped line and the
// start of the next.
void EditTextField::MoveCaret(int index, bool extend, bool atLineEnd)
{
    m_selection.caret = index;
    if (!extend)
        m_selection.anchor = index;
    m_atLineEnd = atLineEnd;
}

int EditTextField::StepFromCaret(int direction, bool byWord) const
{
    int index = m_selection.caret;
    const auto canPass = [&] { return direction < 0 ? index > 0 : index < Length(); };
    if (!byWord)
        return canPass() ? index + direction : index;
    // Passes the breaks next to the caret first, then the word beyond them. In "one two", with the
    // space as a break, a step left from 7 gives 4 and the next one 0.
    for (const bool passesBreaks : {true, false}) {
        while (canPass() && IsBreakCharacter(m_text[direction < 0 ? index - 1 : index]) == passesBreaks)
            index += direction;
    }
    return index;
}

int EditTextField::CaretLine()
{
    // With lines starting at 0 and 6, a caret at 6 that stands at the end of the first line is
    // looked up as 5.
    return std::max(Layout().LineOf(m_selection.caret - m_atLineEnd), 0);
}

void EditTextField::MoveToLineEnd(bool extend)
{
    const int last = Layout().LastOfLine(CaretLine());
    // The break character at which a line wraps is passed too. The index is then that of the next
    // line's start, so the caret has to be marked as being at the line end.
    const bool wrapsAfterLast = last < Length() && IsBreakCharacter(m_text[last]);
    MoveCaret(last + wrapsAfterLast, extend, wrapsAfterLast);
}

void EditTextField::MoveByLine(int direction, bool extend)
{
    const FieldLayout& layout = Layout();
    // The column counts characters and is not remembered: from column 8, a line of 3 puts the
    // caret at its end, and the next step starts from column 3.
    const int column = m_selection.caret - layout.lineStarts[CaretLine()];
    if (const int line = CaretLine() + direction; line >= 0 && line < layout.LineCount())
        MoveCaret(std::min(layout.lineStarts[line] + column, layout.LastOfLine(line)), extend);
}

void EditTextField::CopySelection()
{
    if (!record.Has(EditTextData::Password))
        WriteClipboardText(m_object.Player().Host(), GetSelectedText(), m_object.Player().Version());
}

void EditTextField::DeleteSelection()
{
    // With runs there is one format for each character, so formats and text lose the same range,
    // before MoveCaret collapses the selection.
    if (HasRuns())
        m_formats.erase(m_formats.begin() + m_selection.Start(), m_formats.begin() + m_selection.End());
    m_text.remove(m_selection.Start(), m_selection.End() - m_selection.Start());
    MoveCaret(m_selection.Start(), false);
    TextChanged();
}

void EditTextField::DeleteTowards(int direction, bool byWord)
{
    // Without a selection, one is made from the caret to where the step leads. At either end of
    // the text it may stay empty, and then nothing is removed.
    if (m_selection.anchor == m_selection.caret)
        MoveCaret(StepFromCaret(direction, byWord), true);
    DeleteSelection();
}

void EditTextField::InsertText(QString text)
{
    const ResolvedFont font = Font();
    if (record.Has(EditTextData::UseOutlines) && font.Data() && !font.Data()->IsDeviceFont())
        text = FilterForEmbeddedFont(*font.Data(), text);
    if (record.restrict)
        text.removeIf([this](QChar character) {
            return !IsLineEnd(character) && !IsAllowedCharacter(*record.restrict, character);
        });
    // Comes before the length is counted, so that typing over a selection gets back the room that
    // it took.
    DeleteSelection();
    const int caret = m_selection.caret;
    const int replaceable = m_object.Player().Fields().overwrites ? Length() - caret : 0;
    // Overwritten characters do not count against the maximum. With a maximum of 10, a length of 8
    // and the caret at 5, overwriting takes 3 + 2 = 5 characters and inserting takes 2.
    if (record.maxLength > 0)
        text.truncate(replaceable + std::max(record.maxLength - Length(), 0));
    const qsizetype replaced = std::min<qsizetype>(replaceable, text.size());
    if (HasRuns()) {
        // Read before the erase. New text takes the format of the character before the caret, or
        // at the start of the text that of the character after it.
        const CharFormat format = FormatAt(caret > 0 ? caret - 1 : caret);
        m_formats.erase(m_formats.begin() + caret, m_formats.begin() + caret + replaced);
        m_formats.insert(m_formats.begin() + caret, size_t(text.size()), format);
    }
    m_text.replace(caret, replaced, text);
    MoveCaret(caret + int(text.size()), false);
}

TwipPoint EditTextField::ToLayout(TwipPoint point) const
{
    return MatrixTransformPoint(MatrixInvert(m_layout.toOutput), point);
}

void EditTextField::SelectWord()
{
    const auto isInWord = [&](int index) { return !IsBreakCharacter(m_text[index]) && !IsLineEnd(m_text[index]); };
    // Both ends grow from the caret: in "one two", with the space as a break, a caret at 5 gives a
    // selection from 4 to 7 with the caret at its right end.
    m_selection.anchor = m_selection.caret;
    while (m_selection.caret < Length() && isInWord(m_selection.caret))
        ++m_selection.caret;
    while (m_selection.anchor > 0 && isInWord(m_selection.anchor - 1))
        --m_selection.anchor;
}

void EditTextField::ClickAt(TwipPoint point, bool buttonDown)
{
    if (!m_isDrawn || record.Has(EditTextData::NoSelect)) {
        m_selection.selecting = false;
        return;
    }
    m_object.Invalidate();
    const int32_t now = m_object.Player().Host().Clock();
    // The second press has to hit exactly the same point. The time counts from the last press or
    // release, since either is stored in m_lastClick.
    if (buttonDown && !m_selection.selecting && m_lastClick && m_lastClick->point == point &&
        now - m_lastClick->time <= kDoubleClickTime)
        return SelectWord();
    m_lastClick = {point, now, buttonDown};

    const FieldLayout& layout = Layout();
    const TwipPoint at = ToLayout(point);
    const int first = m_scroll + record.scrolledLines;
    const int visible = layout.VisibleLines(first);
    int row = 0;
    // A point above the lines ends in the first visible row and one below them in the last, so a
    // drag that leaves the field still finds a line.
    while (row + 1 < visible && at.y - layout.rect.ymin >= layout.LineTop(first + row + 1) - layout.LineTop(first))
        ++row;
    const int line = std::min(first + row, layout.LineCount() - 1);
    const int last = layout.LastOfLine(line);
    int index = std::min(layout.lineStarts[line] + m_horizontalScroll, last);
    double x = layout.lineX[line];
    // A character is passed once the point lies beyond its middle: one from 100 to 160 is passed
    // at 135 but not at 125.
    const auto isPassed = [&] { return x <= layout.rect.xmax && x + layout.widths[index] / 2 < at.x; };
    for (; index < last && isPassed(); ++index)
        x += layout.widths[index];
    const bool passesBreak = index == last && last < Length() && IsBreakCharacter(m_text[last]) && isPassed();
    // `selecting` still has its value from before this call. So the first press sets the anchor,
    // and the calls after it extend the selection until the button is up.
    MoveCaret(index + passesBreak, m_selection.selecting, passesBreak);
    m_selection.selecting = buttonDown;
}

// Scrolls a step while a selecting pointer is held outside the field.
void EditTextField::DragTo()
{
    if (!m_selection.selecting || !m_lastClick || !m_lastClick->buttonDown)
        return;
    const TwipPoint at = ToLayout(m_lastClick->point);
    const TwipRect& rect = m_layout.rect;
    const int caret = m_selection.caret;
    const std::pair before(m_scroll, m_horizontalScroll);
    m_scroll += (at.y > rect.ymax && caret < Length()) - (at.y < rect.ymin && caret > 0);
    m_scroll = std::clamp(m_scroll, 0, MaxScroll());
    if (!record.Has(EditTextData::WordWrap) && record.align != FieldAlign::Right &&
        record.align != FieldAlign::Center) {
        const int start = m_layout.lineStarts[CaretLine()];
        const int last = m_layout.LastOfLine(CaretLine());
        if (at.x > rect.xmax && caret < last && m_horizontalScroll < last - start)
            ++m_horizontalScroll;
        else if (at.x < rect.xmin && caret > start && m_horizontalScroll > 0)
            --m_horizontalScroll;
    }
    // Another drawing calls DragTo again, so a held pointer goes on scrolling. When nothing has
    // changed no drawing is asked for, which ends the repetition.
    if (before != std::pair(m_scroll, m_horizontalScroll))
        m_object.Invalidate();
}

void EditTextField::KeepCaretVisible()
{
    const int line = CaretLine();
    m_scroll = std::min(m_scroll, line);
    // Lines differ in height, so the number that fits is asked for again at each start. Counting
    // at least 1 ends the loop at the caret's line at the latest.
    while (m_scroll < line && line >= m_scroll + std::max(m_layout.VisibleLines(m_scroll), 1))
        ++m_scroll;
    if (record.Has(EditTextData::WordWrap))
        return;
    const double* widths = m_layout.widths.data() + m_layout.lineStarts[line];
    const int column = m_selection.caret - m_layout.lineStarts[line];
    if (column > m_horizontalScroll) {
        // Hides characters at the left until the text up to the caret fits. With widths of 100,
        // 350 of room, column 6 and no scroll yet, 600 shrinks to 300 and the scroll becomes 3.
        double x = std::accumulate(widths + m_horizontalScroll, widths + column, 0.0);
        while (x > m_layout.rect.Width() && m_horizontalScroll < column)
            x -= widths[m_horizontalScroll++];
        return;
    }
    // The caret is at the left edge or hidden beyond it. About a quarter of the width before it is
    // brought into view, as far as the line has characters there.
    m_horizontalScroll = column;
    for (double shown = 0; m_horizontalScroll > 0 && shown < m_layout.rect.Width() / 4;)
        shown += widths[--m_horizontalScroll];
}

} // namespace zanvo
