#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

namespace zanvo {

// Fills `rect` with the colour; one that is not opaque also shows, inside a margin, how it looks over a hatch.
void DrawColourSwatch(QPainter& painter, const QRect& rect, const QColor& colour, bool fillFirst = true);

// The small mark in the bottom right corner of a button that drops something down.
void DrawDropdownCorner(QPainter& painter, const QRect& rect, const QColor& colour);

// A filled triangle, as large as fits.
void DrawArrow(QPainter& painter, const QRect& rect, Qt::ArrowType direction, const QColor& colour);

// The frame of a flat button, for controls that draw several of them.
void DrawButtonFrame(QPainter& painter, const QWidget& owner, const QRect& rect, bool pressed);

} // namespace zanvo
