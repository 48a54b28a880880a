/*
 * Paints the head of the timeline: the corner with its buttons, the ruler, and the bars of the
 * scenes. The corner's content depends on the kind of timeline, while the ruler is painted in
 * layers: start cell, column marks, then labels, so that the fills don't cover the numbers. When
 * seconds are shown, they take the upper half of the ruler and the frame numbers the lower half.
 * Positions come from m_geometry, and the loops over frames run from its first frame up to
 * GetEndFrame.
 */
#include "framework/look/Drawing.h"
#include "framework/look/Icons.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/timeline/TimelinePainter.h"

#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIMELINE_CLOSE_SYMBOL_EDITOR, 7209, "Close Symbol Editor");

constexpr int kLabelStep = 5;
constexpr int kTickLength = 3;
constexpr int kLabelFlags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;

int TicksPerSecond(double rate)
{
    // The rate has to exceed the number of ticks, so that ticks lie more than a frame apart: 24
    // gives 10, but exactly 10 gives 5. A rate of 0 falls through to 1, which keeps the caller's
    // division valid.
    for (const int ticks : {10, 5, 2}) {
        if (rate > ticks)
            return ticks;
    }
    return 1;
}

int SecondsPerLabel(double rate)
{
    // Low rates make seconds narrow, so labels are spaced out: 12 labels each second, 5 every
    // other one, and 2 every fifth.
    return rate > 5.5 ? 1 : rate > 2.5 ? 2 : 5;
}

// Of a name of several lines the corner shows what follows the first line break.
QString AfterFirstLineBreak(const QString& text)
{
    const qsizetype lineBreak = text.indexOf(QRegularExpression(u"\\r\\n?|\\n"_qs));
    if (lineBreak < 0)
        return text;
    // A carriage return with a line feed counts as one break, so both characters are skipped.
    return text.sliced(lineBreak + (text.sliced(lineBreak).startsWith(u"\r\n") ? 2 : 1));
}

} // namespace

void TimelinePainter::PaintCorner()
{
    QRect corner = m_geometry.GetCornerRect();
    if (m_timeline.IsSymbolEditor()) {
        // Widens the button over the gap between names and frames, up to the pixel before the
        // first frame.
        corner.setRight(m_geometry.framesLeft - 1);
        PaintCornerButton(corner, Icon("close-symbol-editor"), IDS_TIMELINE_CLOSE_SYMBOL_EDITOR);
    } else if (!m_timeline.IsSpriteObj()) {
        PaintSceneButton(false);
        PaintSceneButton(true);
    } else {
        // The way out is greyed when it leads into a timeline that its ancestors keep out of the movie.
        const CSceneObj* outer = FindOuterTimeline(m_timeline);
        // Without an outer timeline the button stays enabled, as it does when the outer one is
        // excluded by its own setting.
        const bool enabled = !outer || outer->GetExcludedOwn() || !outer->IsExcludedIndirectly(&m_timeline);
        if (outer && !m_timeline.IsTimelineShown())
            PaintCornerButton(corner, Icon("go-up"), AfterFirstLineBreak(outer->GetDisplayName()), enabled);
        else
            PaintCornerButton(corner, Icon("close-movie-clip"), CommandName(ID_CLOSE_MOVIE_CLIP), enabled);
    }
}

void TimelinePainter::PaintCornerButton(const QRect& rect, const QIcon& icon, const QString& text, bool enabled)
{
    DrawRaisedEdge(rect);
    QRect inner = rect.adjusted(3, 3, -3, -3);
    DrawIconInRect(m_painter, icon, inner, !enabled);
    DrawLabel(inner.adjusted(1, 1, -1, -1), text, m_colors.buttonText, Qt::AlignLeft);
}

void TimelinePainter::PaintSceneButton(bool next)
{
    const QRect half = m_geometry.GetCornerHalf(next);
    DrawRaisedEdge(half);
    // Without a neighbour the button is still drawn, but with a grey arrow and no name.
    const CSceneObj* scene = GetNeighbourScene(m_timeline, next);
    // Inside the edge.
    constexpr int kMargin = kEdgeWidth + 3;
    QRect inner = half.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QRect square = next ? TrimTrailingSquare(inner) : TrimLeadingSquare(inner);
    DrawArrowGlyph(square, next ? Qt::RightArrow : Qt::LeftArrow, scene ? m_colors.buttonText : m_colors.grayText);
    if (scene)
        DrawLabel(inner, scene->GetDisplayName(), m_colors.buttonText, next ? Qt::AlignRight : Qt::AlignLeft);
}

void TimelinePainter::DrawArrowGlyph(const QRect& square, Qt::ArrowType direction, const QColor& color)
{
    // The glyph is twice as high as it is wide, so the height limits the side as well: a square of
    // 16 gives 9. A rectangle with no room draws nothing.
    const int side = std::min(square.width(), square.height() / 2 + 1);
    if (side <= 0)
        return;
    QRect glyph(0, 0, side, 2 * side);
    glyph.moveCenter(square.center());
    DrawArrow(m_painter, glyph, direction, color);
}

void TimelinePainter::PaintRuler(int playHeadFrame)
{
    const QRect ruler = m_geometry.GetRulerRect();
    PaintStartCell(ruler);
    PaintRulerColumns(ruler, playHeadFrame);
    PaintRulerLabels(ruler);
}

// It stands for the start position, before the first frame.
void TimelinePainter::PaintStartCell(const QRect& ruler)
{
    const int left = m_geometry.GetNamesRight();
    // Reaches two pixels higher only when no overlap row lies directly above the ruler.
    const int top = m_switches.sceneOverlaps ? ruler.top() : ruler.top() - 2;
    const QRect cell(QPoint(left, top), QPoint(left + m_geometry.frameWidth - 1, ruler.bottom() + 2));
    // Previewing with no current frame means that the start position itself is shown, so this cell
    // gets the highlight that a column would get.
    if (m_previewsFrame && m_timeline.GetCurrentFrame() == kNoFrame) {
        m_painter.fillRect(cell, m_colors.lightKey);
        DrawFrame(cell, m_colors.key);
    } else {
        DrawRaisedEdge(cell);
    }
    QRect place(QPoint(cell.left() + 3, cell.top() + 2), QPoint(cell.right() - 1, cell.bottom() - 2));
    const int side = std::min(place.width(), place.height());
    // Centres the largest square that fits, so the arrow keeps its shape whatever the frame width.
    place = QRect(place.left() + (place.width() - side) / 2, place.top() + (place.height() - side) / 2, side, side);
    DrawArrowGlyph(place, Qt::RightArrow, m_colors.buttonText);
}

void TimelinePainter::PaintRulerColumns(const QRect& ruler, int playHeadFrame)
{
    // At a rate of 24 there are 10 ticks, so one falls every 2.4 frames.
    const double framesPerTick = m_frameRate / TicksPerSecond(m_frameRate);
    const int current = m_timeline.GetCurrentFrame();
    const int width = m_geometry.frameWidth;
    for (int frame = m_geometry.firstFrame; frame < m_geometry.GetEndFrame(); ++frame) {
        const int x = m_geometry.XFromFrame(frame);
        // One pixel wider than the frame, so it covers the left edge of the next column. That is
        // why the frame after the previewed one draws no marks, which would cut into the
        // highlight.
        const QRect column(x, ruler.top(), width + 1, ruler.height());
        // Drawn before the preview highlight, which covers it when both fall on the same frame.
        if (frame == playHeadFrame && m_summary.length >= 0 && frame < m_summary.length)
            m_painter.fillRect(column.adjusted(2, 2, -2, -2), m_colors.key);
        if (m_previewsFrame && frame == current) {
            m_painter.fillRect(column, m_colors.lightKey);
            DrawFrame(column, m_colors.key);
        } else if (!m_previewsFrame || frame != current + 1) {
            if (m_switches.seconds) {
                m_painter.fillRect(x, ruler.bottom() - 1, 1, 2, m_colors.dark);
            } else {
                m_painter.fillRect(x, ruler.top(), 1, kTickLength, m_colors.dark);
                m_painter.fillRect(x, ruler.bottom() + 1 - kTickLength, 1, kTickLength, m_colors.dark);
            }
        }
        if (m_switches.seconds && frame > m_geometry.firstFrame && m_frameRate > 0) {
            // Draws the tick at its true place, even between two frames. At 2.4 frames a tick,
            // frame 5 is 0.2 past one, so with frames 8 wide the mark goes 2 pixels to the left.
            if (const double past = std::fmod(frame, framesPerTick); past <= 1)
                m_painter.fillRect(x - qRound(width * past), ruler.top(), 1, 2, m_colors.highlight);
        }
    }
}

void TimelinePainter::PaintRulerLabels(const QRect& ruler)
{
    const int width = m_geometry.frameWidth;
    const int first = m_geometry.firstFrame;
    const int middle = ruler.top() + ruler.height() / 2;
    const int numbersTop = m_switches.seconds ? middle : ruler.top();
    const int secondsPerLabel = SecondsPerLabel(m_frameRate);
    const double framesPerLabel = m_frameRate * secondsPerLabel;
    for (int frame = first; frame < m_geometry.GetEndFrame(); ++frame) {
        const int x = m_geometry.XFromFrame(frame);
        const int label = FrameLabel(frame);
        // The first visible frame gets a number whatever it is. The two columns after it get none,
        // so that a multiple of five there can't run into it.
        if (frame == first || (label % kLabelStep == 0 && x > ruler.left() + 2 * width)) {
            m_painter.setPen(m_colors.buttonText);
            m_painter.drawText(QRect(QPoint(x + 2, numbersTop), QPoint(x + width - 2, ruler.bottom())), kLabelFlags,
                               QString::number(label));
        }
        if (!m_switches.seconds || frame <= first + 1 || m_frameRate <= 0)
            continue;
        // The remainder is under 1 only at the first frame on or after a label's time, so a label
        // is not drawn twice.
        if (const double past = std::fmod(frame, framesPerLabel); past < 1) {
            // Taking the remainder off matters at uneven rates: at 12.5, frame 13 is 0.5 past the
            // label, and 12.5 / 12.5 gives 1.
            const long seconds = std::lround((frame - past / secondsPerLabel) / m_frameRate);
            // Nearly two columns wide and centred on the frame's left edge, then moved back by the
            // remainder to the exact time.
            const QRect place = QRect(QPoint(x - width + 1, ruler.top()), QPoint(x + width - 1, middle - 1))
                                    .translated(-qRound(width * past), 0);
            m_painter.setPen(m_colors.highlight);
            m_painter.drawText(place, kLabelFlags, seconds >= 1 ? u"%1.0"_qs.arg(seconds) : QString::number(seconds));
        }
    }
}

void TimelinePainter::PaintSceneBar(int index)
{
    const QRect bar = m_summary.GetSceneBarRect(index, m_geometry);
    if (bar.isEmpty())
        return;
    const int shown = m_summary.shownScene;
    // Hatches in both directions let two overlapping scenes be told apart.
    const bool backward = (index > shown ? index + 1 : index) % 2 == 0;
    m_painter.fillRect(bar, index == shown ? QBrush(m_colors.window)
                                           : QBrush(m_colors.dark, backward ? Qt::BDiagPattern : Qt::FDiagPattern));
    DrawFrame(bar, m_colors.dark);

    const QRect inner = bar.adjusted(kSceneBarEdge, kSceneBarEdge, -kSceneBarEdge, -kSceneBarEdge);
    const Qt::Alignment alignment = index < shown ? Qt::AlignRight : index > shown ? Qt::AlignLeft : Qt::AlignHCenter;
    // The name is cut at the bar's edges, not shortened.
    const QString& name = m_summary.scenes[index].name;
    const int flags = alignment | Qt::AlignVCenter | Qt::TextSingleLine;
    // Clears the hatching behind the letters only. The text's box can be wider than the bar, so it
    // is cut to the inside to spare the frame.
    m_painter.fillRect(inner & m_painter.boundingRect(inner, flags, name),
                       index == shown ? m_colors.window : m_colors.face);
    m_painter.setPen(m_colors.buttonText);
    m_painter.drawText(inner, flags, name);
}

} // namespace zanvo
