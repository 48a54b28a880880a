#include "framework/look/Look.h"
#include "framework/player/PlayerWidget.h"
#include "framework/window/WindowPrompts.h"
#include "platform/Modules.h"
#include "platform/Options.h"
#include "platform/Settings.h"
#include "platform/SettingsRoot.h"
#include "projector/PlayerFrame.h"
#include "projector/ProjectorMovie.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

using namespace zanvo;

// Linked in from the sound and libcurl modules' code.
ZANVO_MODULE_ENTRY void* ZanvoSoundDeviceLibrary(int version);
ZANVO_MODULE_ENTRY void* ZanvoHttpLibrary(int version);

// "Zanvopla [MOVIE]" plays the movie; a copy of the program with a movie appended plays that one.
int main(int argc, char** argv)
{
    LinkModule("ZanvoSoundDeviceLibrary", &ZanvoSoundDeviceLibrary);
    LinkModule("ZanvoHttpLibrary", &ZanvoHttpLibrary);
    QApplication application(argc, argv);
    ApplyLook(application);
    WindowPrompts boxes([](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    const PromptsScope prompts(boxes);

    const QString program = QCoreApplication::applicationFilePath();
    const std::optional<QByteArray> appended = ReadAppendedMovie(program);
    PlayerFrame window(appended ? PlayerFrame::Kind::Projector : PlayerFrame::Kind::Player);
    // Besides its own folder, a movie in the player may reach the Load Movie folder of the editor's preferences,
    // where Test in Player puts it; a projector, handed on alone, keeps to its own.
    if (!appended && QFileInfo::exists(GetSettingsFilePath())) {
        OpenSettings(GetSettingsFilePath());
        window.Player().Control().loadFolders = {GetFolderOption(FolderKind::Working)};
    }
    window.show();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (appended) {
        if (!window.OpenBytes(*appended, QFileInfo(program).absolutePath(), QFileInfo(program).completeBaseName()))
            return EXIT_FAILURE;
    } else if (!arguments.isEmpty() && !window.OpenFile(arguments.front())) {
        return EXIT_FAILURE;
    }
    return QApplication::exec();
}
