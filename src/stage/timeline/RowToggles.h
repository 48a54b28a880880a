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

// Each takes the square at the end of the rectangle (its bottom when it is taller than wide, else its right), draws
// the toggle there and answers it. A header shows the column's icon. An object shows its own flag, a marker while it
// is off, and nothing while it is expanded or has nothing to show: its flags are then those of what it holds. An
// outline toggle that is on is a ring of the object's outline colour around the fill colour.
QRect DrawOutlineToggle(QPainter& painter, QRect& rect, const QColor& fill, const QColor& marker,
                        const CSymbolObj& object, bool header);
QRect DrawLockToggle(QPainter& painter, QRect& rect, const QColor& fill, const QColor& marker, const CSymbolObj& object,
                     bool header);
QRect DrawShowToggle(QPainter& painter, QRect& rect, const QColor& fill, const QColor& marker, const CSymbolObj& object,
                     bool header);

} // namespace zanvo
