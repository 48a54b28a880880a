#pragma once

#include "platform/StringTable.h"

#include <functional>

namespace zanvo {

ZANVO_TEXT(IDS_NAME_UNNAMED, 7540, "unnamed");

// The wanted name when it is free, else the first free one of "Copy of ...", "Copy 2 of ..." and so on.
QString MakeFreeName(const QString& wanted, bool asIdentifier, const std::function<bool(const QString&)>& isTaken);

} // namespace zanvo
