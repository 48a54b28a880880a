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

// A colour option's value, 0x00BBGGRR, as an opaque colour.
QColor OptionColor(uint32_t colorRef);
// For the objects of a selection that are not the current one.
QColor LightenColor(const QColor& color);
QColor AverageColor(const QColor& first, const QColor& second);

// Points are in the twips of the view; the painter works in its pixels. A mark that could not touch the picture is
// not drawn. All of these change the painter's pen and brush.
// 5 x 5 pixels, a square or a circle.
void DrawHandleMarkSmall(QPainter& painter, const CDoublePoint& point, bool round, const MarkColors& colors);
// The other marks are 7 x 7 pixels.
void DrawHandleMarkDiamond(QPainter& painter, const CDoublePoint& point, const MarkColors& colors);
void DrawHandleMarkSquare(QPainter& painter, const CDoublePoint& point, const MarkColors& colors);
void DrawHandleMarkRound(QPainter& painter, const CDoublePoint& point, const MarkColors& colors);
void DrawHandleMarkFilled(QPainter& painter, const CDoublePoint& point, const QColor& color);
void DrawHandleMarkCross(QPainter& painter, const CDoublePoint& point, const QColor& color);
void DrawHandleMarkPlus(QPainter& painter, const CDoublePoint& point, const QColor& color);
void SetOverlayPen(QPainter& painter, const QColor& color, Qt::PenStyle style = Qt::SolidLine);
// These two use the painter's pen.
void DrawOverlayLine(QPainter& painter, const CDoublePoint& from, const CDoublePoint& to);
void DrawOutline(QPainter& painter, std::span<const CDoublePoint> corners);

} // namespace zanvo
