#pragma once

#include "platform/WaitCursor.h"

#include <QAnyStringView>
#include <QCursor>
#include <QIcon>

namespace zanvo {

constexpr int kIconSize = 16;

// resources/icons/NAME.svg, else the Breeze icon of that name. An empty name gives a null icon.
QIcon Icon(QAnyStringView name);
bool HasIcon(QAnyStringView name);
// Draws every icon again in the desktop's present colours: the dark variant of the theme, and the program's own in
// the desktop's ink, when the desktop is dark.
void FollowDesktopColoursInIcons();

// resources/cursors/NAME.svg, whose root element gives the hot spot: data-hotspot="x y" (default: the centre).
QCursor Cursor(QAnyStringView name);

} // namespace zanvo
