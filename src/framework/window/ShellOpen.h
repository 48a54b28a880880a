#pragma once

#include "platform/Files.h"

namespace zanvo {

// Opens a local file with the program that the desktop associates with it. The path never passes through a shell.
// Web addresses are for OpenWebAddress.
FileStatus ShellOpenFile(const QString& path);
// Asks the desktop to open a file or address, a relative path taken from the current folder. False when it refused.
bool OpenWithShell(const QString& target);

} // namespace zanvo
