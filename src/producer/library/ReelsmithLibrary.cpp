// What the producer library does when it is loaded into a program and unloaded again.

#include "producer/support/FileHelpers.h"

#include "platform/LanguageLibrary.h"
#include "platform/Settings.h"
#include "platform/SettingsRoot.h"
#include "platform/StringTable.h"

namespace zanvo {
namespace {

// The library reads the user's settings, speaks the language that the program chooses for its user and traces when
// asked to.
struct LibraryLoad {
    LibraryLoad()
    {
        OpenSettings(GetSettingsFilePath());
        SetLanguage(GetUserInterfaceLanguage().language() == QLocale::Chinese ? Language::Chinese : Language::English);
        SetTraceEnabled(qEnvironmentVariableIsSet("REELSMITH_TRACE"));
    }
};

const LibraryLoad kLoad;

} // namespace
} // namespace zanvo
