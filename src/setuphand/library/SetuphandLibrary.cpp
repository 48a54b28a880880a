// What the installer task library does when it is loaded.

#include "framework/window/WindowPrompts.h"

#include "platform/Settings.h"
#include "platform/SettingsRoot.h"

namespace zanvo {
namespace {

// The library works on the user's settings and, in a host with windows, shows its messages as boxes.
struct LibraryLoad {
    LibraryLoad() { OpenSettings(GetSettingsFilePath()); }

    ~LibraryLoad() { FlushSettings(); }

    LoadedLibraryPrompts prompts;
};

const LibraryLoad kLoad;

} // namespace
} // namespace zanvo
