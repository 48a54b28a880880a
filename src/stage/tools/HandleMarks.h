#pragma once

#include "geometry/DoublePoint.h"
#include "platform/Options.h"

#include <QColor>

#include <span>

class QPainter;

namespace zanvo {

struct MarkColors {
    QColor pen;
    QColor fill;
};

enum class MarkShape { Square, Round, Diamond };
constexpr int kSmallMarkRadius = 2;

QColor OptionColor(const Option<uint32_t>& option);
// For the objects of a selection that are not the current one.
QColor LightenColor(const QColor& color);
QColor AverageColor(const QColor& first, const QColor& second);

// Points are in the twips of the view; the painter works in its pixels. All of these change its pen and brush.
void DrawHandleMark(QPainter& painter, const CDoublePoint& point, MarkShape shape, const MarkColors& colors,
                    int radius = 3);
void DrawHandleMarkCross(QPainter& painter, const CDoublePoint& point, const QColor& color);
void DrawHandleMarkPlus(QPainter& painter, const CDoublePoint& point, const QColor& color);
void SetOverlayPen(QPainter& painter, const QColor& color, Qt::PenStyle style = Qt::SolidLine);
// These two use the painter's pen.
void DrawOverlayLine(QPainter& painter, const CDoublePoint& from, const CDoublePoint& to);
void DrawOutline(QPainter& painter, std::span<const CDoublePoint> corners);

} // namespace zanvo
