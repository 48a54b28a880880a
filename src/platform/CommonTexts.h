#pragma once

#include "platform/StringTable.h"

namespace zanvo {

// Texts that parts of the program in different tiers show alike, declared once for all of them.
ZANVO_TEXT(IDS_NONE, 7323, "None");

} // namespace zanvo
