/*
 * Turns positions in the text into the caret stroke and the selection rectangles, and paints them.
 * The geometry is worked out along and across the lines, and InFlow then swaps the axes for
 * vertical text. Shapes stay in the text's own coordinates until painting, when the stage matrix
 * takes them to view pixels. DrawSelection paints the selection first and the caret over it, both
 * by inverting what lies beneath.
 */
#include "text/TextObj.h"

#include <QPainter>

namespace zanvo {

namespace {

constexpr double kItalicDegrees = 12;

CDoublePoint InFlow(const CTextObj& text, double along, double across)
{
    return IsVerticalFlow(text.GetEffectiveTextFlow()) ? CDoublePoint(across, along) : CDoublePoint(along, across);
}

QPoint ToViewPixels(const CMatrix3& toStage, const CDoublePoint& point)
{
    return (toStage.TransformPoint(point) / kTwipsPerPixel).ToPoint();
}

const TextLine& LineOf(const TextLayout& layout, const TextPosition& position)
{
    // The line is limited to the layout, as the position may date from when there were more lines.
    // The layout needs at least one.
    return layout.lines[std::clamp(position.line, 0, layout.GetLineCount() - 1)];
}

} // namespace

CDoublePoint CTextObj::GetCaretPoint() const
{
    if (!IsEditing())
        return {};
    const TextLayout& layout = GetScreenLayout();
    const TextLine& line = LineOf(layout, m_caret);
    // At the end of a line the caret follows the character before it, elsewhere it precedes the one after it.
    const int index = std::clamp(m_caret.index, 0, GetLength());
    // The test against the line's start keeps index - 1 on this line, so an empty line uses its
    // own extent.
    const bool endsLine = index > line.start && (index == GetLength() || IsAtLineEnd(m_caret));
    const double along = endsLine ? layout.extents[index - 1].end : layout.extents[index].start;
    return InFlow(*this, along, (line.nearEdge + line.farEdge) / 2);
}

std::optional<std::array<CDoublePoint, 2>> CTextObj::GetCaretStroke() const
{
    if (!IsEditing())
        return std::nullopt;
    const TextLayout& layout = GetScreenLayout();
    const TextLine& line = LineOf(layout, m_caret);
    const bool startsParagraph = std::ranges::binary_search(m_content.GetParagraphStarts(), m_caret.index);
    // The caret takes the font of the character before it, but at the start of a paragraph that of
    // the one after, since the one before belongs to another paragraph.
    const int run = IsEditText() ? 0 : FindFontRun(startsParagraph ? m_caret.index : m_caret.index - 1);
    // Outside edit text the ascent is that of the run, without leading, so the caret is no taller
    // above the baseline than its own font, even on a line with larger letters.
    const double ascent = IsEditText() ? line.box.ascent : GetRunLineMetrics(run, false, 0).ascent;
    // In vertical text the ascent points to greater x, in horizontal text to smaller y.
    const double up = IsVerticalFlow(GetEffectiveTextFlow()) ? 1 : -1;
    const double along = GetPositionAlongLine(m_caret);

    CDoubleRect stroke(InFlow(*this, along, line.baseline + up * ascent) - GetScrollOffset(),
                       InFlow(*this, along, line.baseline - up * line.box.descent) - GetScrollOffset());
    // Across a line the caret is kept inside the bounds, so that it still shows at the end of a line; a line
    // scrolled out of a field shows none. An empty text has no bounds yet, and its caret shows where typing begins.
    if (const CDoubleRect& box = layout.bounds; !IsVerticalFlow(GetEffectiveTextFlow()) && !box.IsNull()) {
        const double x = std::clamp(stroke.Left(), box.Left(), box.Right());
        stroke = CDoubleRect(x, stroke.Top(), x, stroke.Bottom());
        stroke &= box;
    }
    if (stroke.IsNull())
        return std::nullopt;
    // The stroke is a rectangle with no thickness, so one of the two sides is zero and the sum is
    // its length in either flow.
    const double height = stroke.Width() + stroke.Height();
    const double slant =
        m_content.fonts[run].style.italic ? std::tan(kItalicDegrees * kRadiansPerDegree) * height / 2 : 0;
    // The ends move by the same amount in opposite directions, so the caret leans about its
    // middle: at a height of 400 each end moves by about 42.5.
    const CDoublePoint shift = InFlow(*this, -up * slant, 0);
    return std::array{stroke.GetTopLeft() + shift, stroke.GetBottomRight() - shift};
}

std::vector<CDoubleRect> CTextObj::GetSelectionRects(const TextPosition& anchor, const TextPosition& caret) const
{
    std::vector<CDoubleRect> rects;
    if (anchor.index < 0 || caret.index < 0 || anchor.index == caret.index)
        return rects;
    const TextLayout& layout = GetScreenLayout();
    const auto [from, to] = std::minmax(anchor, caret, [](auto& a, auto& b) { return a.index < b.index; });
    const int firstLine = std::clamp(std::min(anchor.line, caret.line), 0, layout.GetLineCount() - 1);
    const int lastLine = std::clamp(std::max(anchor.line, caret.line), firstLine, layout.GetLineCount() - 1);
    const auto leftwards = [&](int index) { return layout.extents[index].end < layout.extents[index].start; };
    for (int number = firstLine; number <= lastLine; ++number) {
        const TextLine& line = layout.lines[number];
        const TextRange text = GetLineText(number);
        // The line break is left out, so an empty line inside the selection gets no rectangle.
        const int last = std::min(std::min(to.index, GetLength()), text.end);
        // One rectangle for each stretch that runs one way.
        for (int start = std::max(from.index, text.start), end = start; start < last; start = end) {
            while (end < last && leftwards(end) == leftwards(start))
                ++end;
            // At a turn GetPositionAlongLine gives the end of the character before, which may lie
            // elsewhere on the line. The stretch has to begin at its own first character.
            const bool turns = start > text.start && leftwards(start - 1) != leftwards(start);
            const double along = turns ? layout.extents[start].start : GetPositionAlongLine({start, number});
            CDoubleRect rect(InFlow(*this, along, line.nearEdge),
                             InFlow(*this, GetPositionAlongLine({end, number}), line.farEdge));
            rect.Offset(GetScrollOffset());
            if (!(rect &= layout.bounds).IsNull())
                rects.push_back(rect);
        }
    }
    return rects;
}

void CTextObj::InvertSelection(QPainter& painter, const TextPosition& anchor, const TextPosition& caret) const
{
    const std::vector<CDoubleRect> rects = GetSelectionRects(anchor, caret);
    if (rects.empty())
        return;
    const CMatrix3 toStage = GetStageMatrix();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // White under this mode turns each colour into its opposite, such as red into cyan. Smoothing
    // is off, as it would leave the pixels at the edges only partly inverted.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const CDoubleRect& rect : rects) {
        QPolygon corners;
        // Each corner is mapped by itself, so the marking follows a text that is rotated or
        // skewed.
        for (const CDoublePoint& corner : rect.GetCorners())
            corners << ToViewPixels(toStage, corner);
        painter.drawPolygon(corners);
    }
    painter.restore();
}

void CTextObj::DrawSelection(QPainter& painter) const
{
    InvertSelection(painter, m_anchor, m_caret);
    // A hidden caret doesn't hide the selection, which is already painted here.
    const auto stroke = m_caretShown ? GetCaretStroke() : std::nullopt;
    if (!stroke)
        return;
    const CMatrix3 toStage = GetStageMatrix();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    // A width of 0 makes a cosmetic pen, one pixel wide whatever the painter's scale.
    painter.setPen(QPen(Qt::white, 0));
    painter.drawLine(ToViewPixels(toStage, stroke->front()), ToViewPixels(toStage, stroke->back()));
    painter.restore();
}

} // namespace zanvo
