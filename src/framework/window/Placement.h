#pragma once

#include <QRect>

class QWidget;

namespace zanvo {

// The work area of the screen at `point`.
QRect GetDesktopRect(QPoint point);

QRect KeepInside(QRect window, const QRect& desktop);
// Under `anchor` and flush with its left edge; where that leaves the desktop, flush right, or above.
QRect DropdownRect(QSize size, const QRect& anchor, const QRect& desktop);
void PlaceBelow(QWidget& window, const QWidget& anchor);
// There is such a window and it is shown: its own flag and those of its parents.
bool IsWindowShown(const QWidget* window);

} // namespace zanvo
