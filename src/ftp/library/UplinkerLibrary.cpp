// What the upload library does when it is loaded into a program.

#include "framework/window/WindowPrompts.h"

#include "platform/LanguageLibrary.h"
#include "platform/Settings.h"
#include "platform/SettingsRoot.h"
#include "platform/StringTable.h"

namespace zanvo {
namespace {

// The library reads the user's settings, speaks the program's language and shows its messages as boxes.
struct LibraryLoad {
    LibraryLoad()
    {
        OpenSettings(GetSettingsFilePath());
        SetLanguage(GetUserInterfaceLanguage().language() == QLocale::Chinese ? Language::Chinese : Language::English);
    }

    WindowPrompts prompts{[](const QString& line) { ShowWarning(line); }};
    PromptsScope scope{prompts};
};

const LibraryLoad kLoad;

} // namespace
} // namespace zanvo
