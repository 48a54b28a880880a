#pragma once

#include "platform/Files.h"

namespace zanvo {

// Opens a local file with the program that the desktop associates with it. The path never passes through a shell.
// Web addresses are for OpenWebAddress.
FileStatus ShellOpenFile(const QString& path);

} // namespace zanvo
