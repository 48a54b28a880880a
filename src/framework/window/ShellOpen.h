#pragma once

#include "platform/Files.h"
#include "platform/StringTable.h"

namespace zanvo {

// What the user is told when the desktop cannot open something; %1 says what, or why not.
ZANVO_TEXT(IDS_SHELL_UNABLE_TO_OPEN, 0, "Unable to open\n\n%1");

// Opens a local file with the program that the desktop associates with it. The path never passes through a shell.
// Web addresses are for OpenWebAddress.
FileStatus ShellOpenFile(const QString& path);
// Asks the desktop to open a file or address, a relative path taken from the current folder. False when it refused.
bool OpenWithShell(const QString& target);

} // namespace zanvo
