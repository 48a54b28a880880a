/*
 * Keeps the caret, the selection and the scroll of a text that is being edited. A position holds
 * an index and a line, because where a line wraps one index is both the end of a line and the
 * start of the next. The methods that move the caret work out a position from the screen layout
 * and hand it to PlaceCaret, which moves the anchor along unless the selection is extended, and
 * then scrolls the caret into view. BeginEditing has to come first, as it sets up the caret and
 * enters the text in the movie's edit state.
 */
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "text/TextObj.h"

namespace zanvo {

void CTextObj::BeginEditing()
{
    // A text that is already being edited keeps its caret and selection, so SelectRange and
    // SetCaretFromPoint can call this each time.
    if (!IsEditing()) {
        m_caret = m_anchor = {0, 0};
        m_caretShown = true;
    }
    CDocObj* movie = GetDocObj();
    if (!movie)
        return;
    CZanvoObj* previous = movie->GetEditState().editedText;
    if (previous && previous != this && previous->IsTextObj())
        static_cast<CTextObj*>(previous)->EndEditing();
    movie->GetEditState().editedText = this;
    movie->GetEditState().editedTextId = GetId();
}

void CTextObj::EndEditing()
{
    m_caret = m_anchor = {};
    m_caretShown = false;
    // The state is cleared only if it names this text, so ending one text leaves the editing of
    // another alone.
    if (CDocObj* movie = GetDocObj(); movie && movie->GetEditState().editedTextId == GetId()) {
        movie->GetEditState().editedText = nullptr;
        movie->GetEditState().editedTextId = UObjectId(true);
    }
    // The exchange has to stand first in the condition: it resets the scroll, and after the || it
    // would be skipped whenever useParentName is set.
    if (!std::exchange(m_scroll, {}).isNull() || m_options.useParentName)
        Invalidate();
}

TextRange CTextObj::GetSelectedRange() const
{
    const auto inText = [this](int index) { return std::clamp(index, 0, GetLength()); };
    // The anchor may lie behind the caret, and either may lie past the end of the text: anchor 9
    // and caret 4 in a text of 7 give 4 to 7.
    return {inText(std::min(m_anchor.index, m_caret.index)), inText(std::max(m_anchor.index, m_caret.index))};
}

// After a line break there is no end of the line before to stand at.
TextPosition CTextObj::PositionOf(int index, bool atLineEnd) const
{
    const TextLayout& layout = GetScreenLayout();
    index = std::clamp(index, 0, GetLength());
    const int line = layout.FindLine(index);
    const bool wraps = line > 0 && layout.lines[line].start == index && !IsLineBreak(GetText()[index - 1]);
    return {index, atLineEnd && wraps ? line - 1 : line};
}

bool CTextObj::IsAtLineEnd(const TextPosition& position) const
{
    const TextLayout& layout = m_screenScale != 0 ? m_screenLayout : m_layout;
    // False on the last line, which has no next line to compare with. GetCaretPoint therefore
    // tests for the end of the text as well.
    return position.line >= 0 && position.line + 1 < layout.GetLineCount() &&
           layout.lines[position.line + 1].start == position.index;
}

// Without the line break.
TextRange CTextObj::GetLineText(int line) const
{
    const TextLayout& layout = GetScreenLayout();
    line = std::clamp(line, 0, layout.GetLineCount() - 1);
    const int start = layout.lines[line].start;
    const int next = line + 1 < layout.GetLineCount() ? layout.lines[line + 1].start : GetLength();
    // A wrapped line ends where the next one starts, the last line of a paragraph where the
    // paragraph's text ends.
    return {start, std::min(next, m_content.GetParagraphText(m_content.FindParagraph(start)).end)};
}

// Over one character, both halves of a line break, or both of a surrogate pair.
int CTextObj::StepFrom(int index, int direction) const
{
    const int next = std::clamp(index + direction, 0, GetLength());
    // Leaving here at both ends of the text keeps the look at next - 1 and next below within it.
    if (next == 0 || next == GetLength())
        return next;
    // Two break characters count as one break only if no paragraph starts between them.
    const bool insideBreak = IsLineBreak(GetText()[next - 1]) && IsLineBreak(GetText()[next]) &&
                             !std::ranges::binary_search(m_content.GetParagraphStarts(), next);
    const bool insidePair = GetText()[next - 1].isHighSurrogate() && GetText()[next].isLowSurrogate();
    // With a two-character break at 1 and 2, a step right from 1 goes to 3, and a step left from 3
    // goes to 1.
    return insideBreak || insidePair ? next + direction : next;
}

double CTextObj::GetPositionAlongLine(const TextPosition& position) const
{
    const std::vector<CharExtent>& extents = GetScreenLayout().extents;
    const TextRange line = GetLineText(position.line);
    const int index = std::clamp(position.index, line.start, line.end);
    // An empty line at the end of the text reads the extent at GetLength(), so there must be one
    // more extent than there are characters.
    if (index == line.start)
        return extents[index].start;
    const CharExtent& before = extents[index - 1];
    const CharExtent& after = extents[index];
    // Where the direction turns, the two characters are not side by side.
    if (index == line.end || (before.end < before.start) != (after.end < after.start))
        return before.end;
    // Halfway across the space between two characters: an end at 100 and a start at 104 give 102.
    return (before.end + after.start) / 2;
}

int CTextObj::FindIndexInLine(int line, double along, CharMark mark) const
{
    const std::vector<CharExtent>& extents = GetScreenLayout().extents;
    const TextRange range = GetLineText(line);
    for (int index = range.start; index < range.end; index = StepFrom(index, 1)) {
        const CharExtent& extent = extents[index];
        // For a character from 0 to 100, a point at 60 is past the middle and gives the next
        // index, but is before the end and gives this one.
        const double at = mark == CharMark::Middle ? (extent.start + extent.end) / 2 : extent.end;
        // A character of a right-to-left run ends to the left of where it starts.
        if (extent.end < extent.start ? at < along : at > along)
            return index;
    }
    return range.end;
}

double CTextObj::GetCaretGoal() const
{
    const std::vector<CharExtent>& extents = GetScreenLayout().extents;
    const TextRange line = GetLineText(m_caret.line);
    const int index = std::clamp(m_caret.index, line.start, line.end);
    // Takes the edge of a character and not the halfway point of GetPositionAlongLine, so that the
    // search by CharMark::End doesn't stop at the character before.
    return index == line.end && index > line.start ? extents[index - 1].end : extents[index].start;
}

void CTextObj::PlaceCaret(TextPosition caret, bool extend, int firstLine)
{
    m_caret = caret;
    if (!extend)
        m_anchor = caret;
    m_caretShown = true;
    ScrollToCaret(firstLine);
}

void CTextObj::SelectRange(int anchor, int caret)
{
    BeginEditing();
    // The later end of the range stays on the line it closes where that line wraps. The anchor is
    // set before PlaceCaret, which leaves it alone when extending.
    m_anchor = PositionOf(anchor, anchor > caret);
    PlaceCaret(PositionOf(caret, caret > anchor), true);
}

bool CTextObj::SelectAllText()
{
    if (!IsEditing() || GetLength() == 0)
        return false;
    SelectRange(0, GetLength());
    return true;
}

void CTextObj::SelectWordAtCaret()
{
    if (const TextRange word = GetWordRangeAtCaret(); IsEditing())
        SelectRange(word.start, word.end);
}

void CTextObj::SelectParagraphAtCaret()
{
    if (!IsEditing())
        return;
    const TextRange paragraph = m_content.GetParagraphText(m_content.FindParagraph(StepFrom(m_caret.index, 1)));
    SelectRange(paragraph.start, paragraph.end);
}

void CTextObj::SetCaretFromPoint(const CDoublePoint& viewPixels, bool extend)
{
    // Must be read before BeginEditing, which makes the text count as edited with its anchor at 0.
    // A first click would otherwise select from the start of the text.
    extend = extend && IsEditing();
    BeginEditing();
    const TextLayout& layout = GetScreenLayout();
    const CDoubleRect& bounds = layout.bounds;
    const TextFlow flow = GetEffectiveTextFlow();
    const CDoublePoint point = GetStageMatrix().InverseTransformPoint(viewPixels.Scaled(kTwipsPerPixel));
    // Left to right, the point is taken inside the bounds and moved by the field's scroll.
    const CDoublePoint inside = flow != kFlowLeftToRight
                                    ? point
                                    : CDoublePoint(std::clamp(point.x, bounds.Left() - 1, bounds.Right()),
                                                   std::clamp(point.y, bounds.Top() - 1, bounds.Bottom())) +
                                          GetScrollOffset();
    const auto [along, across] = IsVerticalFlow(flow) ? std::pair(inside.y, inside.x) : std::pair(inside.x, inside.y);

    // The search starts at the first line shown. Dragging above the field starts one line earlier,
    // and so scrolls back.
    int line = std::clamp(m_scroll.y() - (extend && point.y < bounds.Top() ? 1 : 0), 0, layout.GetLineCount() - 1);
    const double direction = flow == kFlowColumnsLeftwards ? -1 : 1;
    const bool aboveField = point.y < bounds.Top() && !IsVerticalFlow(flow);
    // Passes each line whose far edge the point has reached: with edges at 300 and 600, a point at
    // 450 is on the second line. For columns that run leftwards the sign is turned round.
    while (!aboveField && line + 1 < layout.GetLineCount() && (layout.lines[line].farEdge - across) * direction <= 0)
        ++line;
    int index = FindIndexInLine(line, along, CharMark::Middle);
    // A selection that is dragged out of a field keeps growing, and so scrolls it.
    if (extend && flow == kFlowLeftToRight && index == m_caret.index &&
        (point.x < bounds.Left() || point.x > bounds.Right())) {
        const TextRange range = GetLineText(line);
        index = std::clamp(StepFrom(index, point.x < bounds.Left() ? -1 : 1), range.start, range.end);
    }
    PlaceCaret({index, line}, extend);
}

void CTextObj::MoveCaretRight(CaretMove move)
{
    if (!IsEditing())
        return;
    // A plain move with a selection only collapses it to its right end; the caret doesn't step
    // further.
    if (!move.extend && m_caret.index != m_anchor.index)
        return PlaceCaret(m_caret.index > m_anchor.index ? m_caret : m_anchor, false);
    int index = StepFrom(m_caret.index, 1);
    // A step that ends inside a word goes on to the word's end, but one that just reaches a word's
    // start stops there.
    if (const TextRange word = m_content.GetWordAround(index); move.larger && word.start < index)
        index = word.end;
    PlaceCaret(PositionOf(index), move.extend);
}

void CTextObj::MoveCaretLeft(CaretMove move)
{
    if (!IsEditing())
        return;
    if (!move.extend && m_caret.index != m_anchor.index)
        return PlaceCaret(m_caret.index < m_anchor.index ? m_caret : m_anchor, false);
    const int index = StepFrom(m_caret.index, -1);
    PlaceCaret(PositionOf(move.larger ? m_content.GetWordAround(index).start : index), move.extend);
}

void CTextObj::MoveCaretHome(CaretMove move)
{
    if (!IsEditing())
        return;
    const int line = move.larger ? 0 : move.extend ? m_caret.line : std::min(m_caret.line, m_anchor.line);
    // The start of the text shows the field from its start, whatever the caret's own line needs.
    const bool unscrolled = move.larger && !std::exchange(m_scroll, {}).isNull();
    PlaceCaret(PositionOf(GetLineText(line).start), move.extend);
    if (unscrolled) {
        const CDocUpdateBatch batch(this);
        Invalidate();
    }
}

void CTextObj::MoveCaretEnd(CaretMove move)
{
    if (!IsEditing())
        return;
    if (move.larger) {
        const bool endsInBreak = GetLength() > 0 && IsLineBreak(GetText().back());
        // Where the text ends in a break the caret stops before it, on the last line that has text
        // or a break.
        PlaceCaret(PositionOf(endsInBreak ? StepFrom(GetLength(), -1) : GetLength()), move.extend);
    } else if (move.extend) {
        const int end = GetLineText(m_caret.line).end;
        // The caret goes on to where the next line starts, even where the line wraps.
        PlaceCaret(PositionOf(end + m_content.BreakLengthAt(end)), true);
    } else {
        const TextRange line = GetLineText(std::max(m_caret.line, m_anchor.line));
        // An empty line ends where it starts, so asking for the line end there could put the caret
        // on the line before.
        PlaceCaret(PositionOf(line.end, !line.IsEmpty()), false);
    }
}

int CTextObj::GetPageLines() const
{
    const TextLayout& layout = GetScreenLayout();
    if (GetKind() == TextKind::Static)
        return layout.GetLineCount();
    const double bottom = layout.bounds.Bottom() + GetScrollOffset().y;
    const auto shown = std::ranges::count_if(layout.lines, [=](auto& line) { return line.farEdge <= bottom; });
    // If 12 lines end above the bottom edge and 4 are scrolled off, 8 are shown.
    return std::max(static_cast<int>(shown) - m_scroll.y(), 1);
}

void CTextObj::MoveCaretByLines(int lines, bool scrollsAlong, CaretMove move)
{
    if (!IsEditing())
        return;
    const int last = GetScreenLayout().GetLineCount() - 1;
    const int line = std::clamp(m_caret.line + lines, 0, last);
    if (line == m_caret.line && !scrollsAlong)
        return;
    const int index = FindIndexInLine(line, GetCaretGoal(), CharMark::End);
    // Scrolling along moves the first line shown by as many lines as the caret; -1 leaves the
    // scroll to what the caret needs.
    PlaceCaret({index, line}, move.extend, scrollsAlong ? std::clamp(m_scroll.y() + lines, 0, last) : -1);
}

CDoublePoint CTextObj::GetScrollOffset() const
{
    const std::vector<TextLine>& lines = GetScreenLayout().lines;
    // The scroll counts lines in y but twips in x. The line is limited because the text may have
    // become shorter.
    const TextLine& first = lines[std::min<size_t>(m_scroll.y(), lines.size() - 1)];
    return {double(m_scroll.x()), first.baseline - lines.front().baseline};
}

bool CTextObj::ScrollToCaret(int firstLine)
{
    const QPoint before = m_scroll;
    if (!IsEditing() || GetKind() == TextKind::Static) {
        m_scroll = {};
        return false;
    }
    const TextLayout& layout = GetScreenLayout();
    const CDoubleRect& box = layout.bounds;
    const double x = GetPositionAlongLine(m_caret) - m_scroll.x();
    // Scrolls only as far as the caret needs to clear the gutter, rounded up so that no fraction
    // of it stays hidden.
    if (x < box.Left() + kFieldGutter)
        m_scroll.rx() = std::max(m_scroll.x() - CeilToInt(box.Left() + kFieldGutter - x), 0);
    else if (x > box.Right() - kFieldGutter)
        m_scroll.rx() += CeilToInt(x - box.Right() + kFieldGutter);

    const int caretLine = std::min(m_caret.line, layout.GetLineCount() - 1);
    const auto shows = [&](int line, int first) {
        return layout.lines[line].farEdge - (layout.lines[first].baseline - layout.lines[0].baseline) <= box.Bottom();
    };
    int first = std::min(firstLine >= 0 ? firstLine : m_scroll.y(), caretLine);
    while (first < caretLine && !shows(caretLine, first))
        ++first;
    while (first > 0 && shows(layout.GetLineCount() - 1, first - 1))
        --first;
    m_scroll.setY(first);
    if (m_scroll == before)
        return false;
    const CDocUpdateBatch batch(this);
    Invalidate();
    return true;
}

} // namespace zanvo
