#include "framework/look/Drawing.h"
#include "framework/look/Icons.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/timeline/TimelinePainter.h"

#include <QPainter>

#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIMELINE_CLOSE_SYMBOL_EDITOR, 7209, "Close Symbol Editor");

constexpr int kLabelStep = 5;
constexpr int kTickLength = 3;
constexpr int kLabelFlags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;

int TicksPerSecond(double rate)
{
    for (const int ticks : {10, 5, 2}) {
        if (rate > ticks)
            return ticks;
    }
    return 1;
}

int SecondsPerLabel(double rate)
{
    return rate > 5.5 ? 1 : rate > 2.5 ? 2 : 5;
}

} // namespace

void TimelinePainter::PaintCorner()
{
    m_painter.setFont(m_nameFont);
    QRect corner = m_geometry.GetCornerRect();
    if (m_timeline.IsSymbolEditor()) {
        corner.setWidth(m_geometry.framesLeft);
        PaintCornerButton(corner, Icon("close-symbol-editor"), IDS_TIMELINE_CLOSE_SYMBOL_EDITOR);
    } else if (!m_timeline.IsSpriteObj()) {
        PaintSceneButton(false);
        PaintSceneButton(true);
    } else if (const CSceneObj* outer = FindOuterTimeline(m_timeline); outer && !m_timeline.IsTimelineShown()) {
        PaintCornerButton(corner, Icon("go-up"), outer->GetDisplayName(), !outer->IsExcludedIndirectly(&m_timeline));
    } else {
        PaintCornerButton(corner, Icon("close-movie-clip"), CommandName(ID_CLOSE_MOVIE_CLIP));
    }
}

void TimelinePainter::PaintCornerButton(const QRect& rect, const QIcon& icon, const QString& text, bool enabled)
{
    DrawPanel(rect);
    const QRect square(rect.left() + 2, rect.top() + 2, rect.height() - 5, rect.height() - 5);
    icon.paint(&m_painter, square, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    DrawLabel(rect.adjusted(square.width() + 5, 0, -2, -1), text, m_colors.buttonText, Qt::AlignLeft);
}

void TimelinePainter::PaintSceneButton(bool next)
{
    const QRect half = m_geometry.GetCornerHalf(next);
    DrawPanel(half);
    const CSceneObj* scene = GetNeighbourScene(m_timeline, next);
    QRect inner = half.adjusted(3, 1, -4, -2);
    const int side = inner.height() / 2;
    const QRect arrow(next ? inner.right() - side + 1 : inner.left(), inner.center().y() - side / 2 + 1, side, side);
    DrawArrow(m_painter, arrow, next ? Qt::RightArrow : Qt::LeftArrow, scene ? m_colors.buttonText : m_colors.grayText);
    inner.adjust(next ? 0 : side + 1, 0, next ? -side - 1 : 0, 0);
    if (scene)
        DrawLabel(inner, scene->GetDisplayName(), m_colors.buttonText, next ? Qt::AlignRight : Qt::AlignLeft);
}

void TimelinePainter::PaintRuler(int playHeadFrame)
{
    const QRect ruler = m_geometry.GetRulerRect();
    const auto cellAt = [&](int x) { return QRect(x, ruler.top(), m_geometry.frameWidth + 1, ruler.height()); };
    const QRect startCell = cellAt(m_geometry.GetNamesRight());
    PaintRulerTicks(ruler);

    const int current = m_timeline.GetCurrentFrame();
    if (m_previewsFrame && (current == kNoFrame || current >= m_geometry.firstFrame)) {
        const QRect cell = current == kNoFrame ? startCell : cellAt(m_geometry.XFromFrame(current));
        m_painter.fillRect(cell, m_colors.lightKey);
        DrawFrame(cell, m_colors.key);
    }
    if (playHeadFrame >= m_geometry.firstFrame && playHeadFrame < m_summary.length)
        m_painter.fillRect(cellAt(m_geometry.XFromFrame(playHeadFrame)).adjusted(2, 2, -2, -2), m_colors.key);

    const int side = startCell.width() - 2;
    DrawArrow(m_painter, {startCell.left() + 1, ruler.center().y() - side / 2, side, side}, Qt::RightArrow,
              m_colors.buttonText);
    PaintRulerLabels(ruler);
}

void TimelinePainter::PaintRulerTicks(const QRect& ruler)
{
    const double framesPerTick = m_frameRate / TicksPerSecond(m_frameRate);
    for (int frame = m_geometry.firstFrame; frame < m_geometry.GetEndFrame(); ++frame) {
        const int x = m_geometry.XFromFrame(frame);
        const int length = m_switches.seconds ? kTickLength - 1 : kTickLength;
        m_painter.fillRect(x, ruler.bottom() + 1 - length, 1, length, m_colors.dark);
        if (!m_switches.seconds)
            m_painter.fillRect(x, ruler.top(), 1, length, m_colors.dark);
        else if (const double past = std::fmod(frame, framesPerTick); past <= 1 && frame > m_geometry.firstFrame)
            m_painter.fillRect(x - qRound(m_geometry.frameWidth * past), ruler.top(), 1, length, m_colors.highlight);
    }
}

void TimelinePainter::PaintRulerLabels(const QRect& ruler)
{
    const int width = m_geometry.frameWidth;
    const int first = m_geometry.firstFrame;
    const int numbersTop = m_switches.seconds ? ruler.center().y() : ruler.top();
    const double framesPerLabel = m_frameRate * SecondsPerLabel(m_frameRate);
    m_painter.setFont(m_frameFont);
    for (int frame = first; frame < m_geometry.GetEndFrame(); ++frame) {
        const int x = m_geometry.XFromFrame(frame);
        if (frame == first || ((frame + 1) % kLabelStep == 0 && frame > first + 2)) {
            // The first number grows to the right, away from the start cell.
            const QString number = QString::number(frame + 1);
            const int room =
                frame == first ? std::max(width, m_painter.fontMetrics().horizontalAdvance(number)) : width;
            m_painter.setPen(m_colors.buttonText);
            m_painter.drawText(QRect(x + 1, numbersTop, room, ruler.bottom() + 1 - numbersTop), kLabelFlags, number);
        }
        const double past = std::fmod(frame, framesPerLabel);
        if (m_switches.seconds && frame > first + 1 && past < 1) {
            const QRect place(x - width + 1 - qRound(width * past), ruler.top(), 2 * width, ruler.height() / 2);
            m_painter.setPen(m_colors.highlight);
            m_painter.drawText(place, kLabelFlags, QString::number((frame - past) / m_frameRate, 'f', 1));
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

    const QRect inner = bar.adjusted(2, 2, -2, -2);
    const Qt::Alignment alignment = index < shown ? Qt::AlignRight : index > shown ? Qt::AlignLeft : Qt::AlignHCenter;
    const QString& name = m_summary.scenes[index].name;
    m_painter.setFont(m_frameFont);
    if (index != shown)
        m_painter.fillRect(inner & m_painter.boundingRect(inner, alignment | Qt::AlignVCenter, name), m_colors.face);
    DrawLabel(inner, name, m_colors.buttonText, alignment);
}

} // namespace zanvo
