// What the producer library does when it is loaded into a program and unloaded again.

#include "producer/support/FileHelpers.h"

#include "platform/LanguageLibrary.h"

namespace zanvo {
namespace {

// The library reads the user's settings, speaks the language that the program chooses for its user and traces when
// asked to.
struct LibraryLoad {
    LibraryLoad()
    {
        OpenLibrarySettingsAndLanguage();
        SetTraceEnabled(qEnvironmentVariableIsSet("REELSMITH_TRACE"));
    }
};

const LibraryLoad kLoad;

} // namespace
} // namespace zanvo
