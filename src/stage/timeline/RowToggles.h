#pragma once

#include "model/editing/RowFlags.h"

#include <QIcon>

namespace zanvo {

class CSymbolObj;

// The heading and the tool tip of a column of toggles.
QIcon RowFlagIcon(RowFlag flag);
QString RowFlagTip(RowFlag flag);
// The mark of a toggle that is off: a plus sign four pixels across, in the middle of the rectangle.
void DrawToggleMarker(QPainter& painter, const QRect& rect, const QColor& color);
// The object's own flag; one that is off shows as a small plus in the mark colour. An outline toggle that is on is a
// ring of the object's outline colour around the background colour.
void DrawRowToggle(QPainter& painter, const QRect& square, const CSymbolObj& object, RowFlag flag, const QColor& mark,
                   const QColor& background);

} // namespace zanvo
