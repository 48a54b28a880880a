/*
 * Draws the small marks and lines that lie over the stage picture, and mixes their colours. A
 * mark's point is first turned into a pixel, then dropped if the mark lies wholly outside the
 * painter's window, and then drawn around that pixel at a fixed size, so zooming does not scale
 * it. The square, round and diamond marks share one routine; the filled, cross and plus marks draw
 * themselves. Lines and outlines are passed to the painter without that test.
 */
#include "stage/tools/HandleMarks.h"

#include "geometry/Color.h"
#include "stage/tools/ToolView.h"

#include <QPainter>

namespace zanvo {

namespace {

constexpr int kRadius = 3;
constexpr int kSmallRadius = 2;
constexpr int kCrossRadius = 3;

enum class BoxShape { Square, Round, Diamond };

// A mark whose centre lies further out than its half size could not touch the picture.
bool IsNearCanvas(const QPainter& painter, QPoint pixel, int halfSize)
{
    // With a window from 0 to 99 and a half size of 3, centres from -3 to 102 pass; a mark at -3
    // still reaches pixel 0.
    return painter.window().adjusted(-halfSize, -halfSize, halfSize, halfSize).contains(pixel);
}

void DrawDiagonals(QPainter& painter, QPoint center)
{
    for (const int slope : {1, -1}) {
        const QPoint arm(kCrossRadius, slope * kCrossRadius);
        painter.drawLine(center - arm, center + arm);
    }
}

// Drawn with a one-pixel pen around the fill: 2 radius + 1 pixels across.
void DrawBoxMark(QPainter& painter, const CDoublePoint& point, BoxShape shape, const MarkColors& colors, int radius)
{
    // A skipped mark returns before the pen and brush are set, so callers cannot count on either
    // state afterwards.
    const QPoint center = ToPixel(point);
    if (!IsNearCanvas(painter, center, radius))
        return;
    painter.setPen(colors.pen);
    painter.setBrush(colors.fill);
    const QRect box(center - QPoint(radius, radius), QSize(2 * radius, 2 * radius));
    if (shape == BoxShape::Square) {
        painter.drawRect(box);
    } else if (shape == BoxShape::Round) {
        painter.drawEllipse(box);
    } else {
        // The corners lie on the middles of the box's sides, so a diamond is as wide and high as a
        // square of the same radius.
        const QPoint across(radius, 0);
        const QPoint down(0, radius);
        painter.drawPolygon(QPolygon({center - down, center + across, center + down, center - across}));
    }
}

} // namespace

QColor OptionColor(uint32_t colorRef)
{
    return CColor(colorRef, 255).ToQColor();
}

QColor LightenColor(const QColor& color)
{
    // White would come out of the formula below unchanged, (255 + 85) * 3 / 4 = 255, and could not
    // be told from the original, so it turns grey instead.
    if (color == Qt::white)
        return {0xBB, 0xBB, 0xBB};
    // Goes a quarter of the way to 255, rounded down: 0 becomes 63 and 128 becomes 159.
    const auto lighten = [](int value) { return std::min(255, (value + 85) * 3 / 4); };
    return {lighten(color.red()), lighten(color.green()), lighten(color.blue())};
}

QColor AverageColor(const QColor& first, const QColor& second)
{
    return {(first.red() + second.red()) / 2, (first.green() + second.green()) / 2, (first.blue() + second.blue()) / 2};
}

void SetOverlayPen(QPainter& painter, const QColor& color, Qt::PenStyle style)
{
    painter.setPen(QPen(color, 1, style));
    // Shapes drawn after this stay hollow, whatever brush an earlier mark has left.
    painter.setBrush(Qt::NoBrush);
}

void DrawHandleMarkSmall(QPainter& painter, const CDoublePoint& point, bool round, const MarkColors& colors)
{
    DrawBoxMark(painter, point, round ? BoxShape::Round : BoxShape::Square, colors, kSmallRadius);
}

void DrawHandleMarkDiamond(QPainter& painter, const CDoublePoint& point, const MarkColors& colors)
{
    DrawBoxMark(painter, point, BoxShape::Diamond, colors, kRadius);
}

void DrawHandleMarkSquare(QPainter& painter, const CDoublePoint& point, const MarkColors& colors)
{
    DrawBoxMark(painter, point, BoxShape::Square, colors, kRadius);
}

void DrawHandleMarkRound(QPainter& painter, const CDoublePoint& point, const MarkColors& colors)
{
    DrawBoxMark(painter, point, BoxShape::Round, colors, kRadius);
}

void DrawHandleMarkFilled(QPainter& painter, const CDoublePoint& point, const QColor& color)
{
    const QPoint center = ToPixel(point);
    // No pen widens this one, so the size itself has the extra pixel: 2 * 3 + 1 = 7, as wide as
    // the outlined marks.
    if (IsNearCanvas(painter, center, kRadius))
        painter.fillRect(QRect(center - QPoint(kRadius, kRadius), QSize(2 * kRadius + 1, 2 * kRadius + 1)), color);
}

void DrawHandleMarkCross(QPainter& painter, const CDoublePoint& point, const QColor& color)
{
    const QPoint center = ToPixel(point);
    // One more than the arms, for the white copies that are shifted sideways.
    if (!IsNearCanvas(painter, center, kCrossRadius + 1))
        return;
    // The white copies, one pixel to the left and right, form a rim that keeps the cross visible
    // on a similar colour. They must come first, or they would cover the coloured one.
    SetOverlayPen(painter, Qt::white);
    for (const int side : {-1, 1})
        DrawDiagonals(painter, center + QPoint(side, 0));
    SetOverlayPen(painter, color);
    DrawDiagonals(painter, center);
}

void DrawHandleMarkPlus(QPainter& painter, const CDoublePoint& point, const QColor& color)
{
    const QPoint center = ToPixel(point);
    if (!IsNearCanvas(painter, center, kCrossRadius + 1))
        return;
    SetOverlayPen(painter, color);
    for (const QPoint arm : {QPoint(kCrossRadius, 0), QPoint(0, kCrossRadius)})
        painter.drawLine(center - arm, center + arm);
}

void DrawOverlayLine(QPainter& painter, const CDoublePoint& from, const CDoublePoint& to)
{
    painter.drawLine(ToPixel(from), ToPixel(to));
}

void DrawOutline(QPainter& painter, std::span<const CDoublePoint> corners)
{
    // The modulo joins the last corner to the first. An empty span never enters the loop, so it
    // never divides by zero.
    for (size_t index = 0; index < corners.size(); ++index)
        DrawOverlayLine(painter, corners[index], corners[(index + 1) % corners.size()]);
}

} // namespace zanvo
