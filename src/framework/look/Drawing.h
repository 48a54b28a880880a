#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QPalette;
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

// Each channel times `percent` / 100, at most 255: above 100 lightens, below 100 darkens.
QColor Shaded(const QColor& colour, int percent);

// As light as `colour`, or of HSL lightness `lightness` (0 to 1) when that is lighter.
QColor WithLightnessAtLeast(const QColor& colour, double lightness);

// A gradient that runs from `first` at the top of `rect` to `second` at its bottom.
void FillVerticalGradient(QPainter& painter, const QRect& rect, const QColor& first, const QColor& second);

// The strip behind a row of tabs: from the desktop's dark shadow, lightened, down to its face a shade darker;
// turned over for tabs that hang from the bottom.
void EraseTabArea(QPainter& painter, const QRect& rect, const QPalette& palette, bool tabsAtBottom);
// The current tab: from the desktop's face down to a lighter shade of it; turned over for tabs at the bottom.
void FillActiveTab(QPainter& painter, const QRect& rect, const QPalette& palette, bool tabsAtBottom);

} // namespace zanvo
