// What the upload library does when it is loaded into a program.

#include "framework/window/WindowPrompts.h"

#include "platform/LanguageLibrary.h"

namespace zanvo {
namespace {

// The library reads the user's settings, speaks the program's language and, in a host with windows,
// shows its messages as boxes.
struct LibraryLoad {
    LibraryLoad() { OpenLibrarySettingsAndLanguage(); }

    LoadedLibraryPrompts prompts;
};

const LibraryLoad kLoad;

} // namespace
} // namespace zanvo
