#pragma once

#include "platform/StringTable.h"

namespace zanvo {

// Texts that parts of the program in different tiers show alike, declared once for all of them.
ZANVO_TEXT(IDS_NONE, 7323, "None");
ZANVO_TEXT(IDS_FILE_READ_ERROR, 6001, "Error reading file: %1\n%2");
ZANVO_TEXT(IDS_UNREADABLE_FILE, 7118, "The file you are trying to read is not supported or may be corrupt.");
ZANVO_TEXT(IDS_CANNOT_SAVE_AS_BACKUP, 6238,
           "You cannot save to a ZBK file as that extension is used for backup ZVO files.");

} // namespace zanvo
