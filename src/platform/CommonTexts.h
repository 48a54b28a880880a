#pragma once

#include "platform/StringTable.h"

namespace zanvo {

// Texts that parts of the program in different tiers show alike, declared once for all of them.
ZANVO_TEXT(IDS_NONE, 7323, "None");
ZANVO_TEXT(IDS_FILE_READ_ERROR, 6001, "Error reading file: %1\n%2");
ZANVO_TEXT(IDS_UNREADABLE_FILE, 7118, "The file you are trying to read is not supported or may be corrupt.");
ZANVO_TEXT(IDS_CANNOT_SAVE_AS_BACKUP, 6238,
           "You cannot save to a ZBK file as that extension is used for backup ZVO files.");
ZANVO_TEXT(IDS_UNKNOWN, 7446, "unknown");
ZANVO_TEXT(IDS_FRAME_NUMBER, 6085, "Frame %1!d!");
ZANVO_TEXT(IDS_CONTENT_NAME_EMPTY, 7471, "Content name must not be empty!");
ZANVO_TEXT(
    IDS_NO_SOURCE_FILE, 7316,
    "The content was imported using an earlier version of Zanvo\n and cannot be reloaded because the source file "
    "is unknown.");

// What the script compiler reports and the built-in player reports alike.
ZANVO_TEXT(IDS_SCRIPT_BAD_RADIX, 6045, "Base for %1 must be between 2 and 36 inclusive");
ZANVO_TEXT(IDS_SCRIPT_RESERVED_OBJECT_NAME, 6065, "ERROR: Object name '%1' is a reserved keyword and not allowed");
ZANVO_TEXT(IDS_SCRIPT_IN_STATEMENT, 7275, " in statement:\r\n");

} // namespace zanvo
