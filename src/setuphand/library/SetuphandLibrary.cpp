// What the installer task library does when it is loaded.

#include "framework/window/WindowPrompts.h"

#include "platform/Settings.h"
#include "platform/SettingsRoot.h"

#include <QApplication>

#include <memory>
#include <optional>

namespace zanvo {
namespace {

// The library works on the user's settings and, in a host with windows, shows its messages as boxes.
struct LibraryLoad {
    LibraryLoad()
    {
        OpenSettings(GetSettingsFilePath());
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            prompts = std::make_unique<WindowPrompts>([](const QString& line) { ShowWarning(line); });
            scope.emplace(*prompts);
        }
    }

    ~LibraryLoad() { FlushSettings(); }

    std::unique_ptr<WindowPrompts> prompts;
    std::optional<PromptsScope> scope;
};

const LibraryLoad kLoad;

} // namespace
} // namespace zanvo
