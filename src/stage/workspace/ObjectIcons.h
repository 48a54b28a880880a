#pragma once

#include <QIcon>

namespace zanvo {

class CZanvoObj;

// The icon for a number that CZanvoObj::GetTreeIconId answers; null for an unknown one.
QIcon ObjectIcon(int iconId);
QIcon ObjectIcon(const CZanvoObj& object);

} // namespace zanvo
