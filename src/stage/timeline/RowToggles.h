#pragma once

#include "model/editing/RowFlags.h"

#include <QIcon>

namespace zanvo {

class CSymbolObj;

// The heading and the tool tip of a column of toggles.
QIcon RowFlagIcon(RowFlag flag);
QString RowFlagTip(RowFlag flag);
// The object's own flag; one that is off shows as a small mark in the given colour.
void DrawRowToggle(QPainter& painter, const QRect& square, const CSymbolObj& object, RowFlag flag, const QColor& mark);

} // namespace zanvo
