/*
 * Runs the program in one of three ways, chosen by the command line: an unattended export, the
 * editor, or a crash report. Each way constructs a Qt application first and then opens a session,
 * which closes the settings when its scope ends. The editor listens for later starts, which hand
 * their files over and quit; those files are opened once the window is idle.
 */
#include "app/ZanvoApp.h"

#include "app/frame/ZanvoFrame.h"
#include "app/startup/CommandLine.h"
#include "app/startup/CrashHandler.h"
#include "app/startup/MachineChecks.h"
#include "app/startup/SingleInstance.h"
#include "exchange/UploadLibrary.h"
#include "framework/look/Icons.h"
#include "framework/look/Look.h"
#include "framework/window/ModalFocus.h"
#include "framework/window/WindowPrompts.h"
#include "platform/LanguageLibrary.h"
#include "platform/Product.h"
#include "platform/Progress.h"
#include "platform/SettingsRoot.h"
#include "swf/debug/TraceOutput.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>

namespace zanvo {

namespace {

constexpr int kBusyRetryMs = 200;

CommandLine ParseArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return CommandLine::Parse(arguments);
}

// The returned guard closes the settings when it is destroyed, so the caller has to hold it to the
// end; a discarded one would close them at once.
[[nodiscard]] auto OpenSession()
{
    LoadLanguageResources();
    OpenUserSettings();
    return qScopeGuard(CloseSettings);
}

// Files that are handed over while a dialog is open or work is under way wait their turn.
void OpenWhenIdle(CZanvoFrame& frame, const QStringList& paths)
{
    const bool busy = QApplication::activeModalWidget() || QApplication::activePopupWidget() || IsProgressActive() ||
                      frame.IsStageDragging();
    if (busy) {
        // The frame is the timer's context, so the retry lapses if the frame is destroyed first.
        QTimer::singleShot(kBusyRetryMs, &frame, [&frame, paths] { OpenWhenIdle(frame, paths); });
        return;
    }
    frame.BringToFront();
    frame.Documents().OpenDocumentFiles(paths);
}

int RunEditor(const QStringList& paths)
{
    // Locals go in reverse order: the crash handler, whose callback refers to the documents,
    // before the frame, and the frame before this listener.
    SingleInstance instance;
    std::unique_ptr<CZanvoFrame> frame;
    const bool isFirst = instance.Listen([&frame](const QStringList& handed) {
        if (frame)
            QTimer::singleShot(0, frame.get(), [&frame, handed] { OpenWhenIdle(*frame, handed); });
    });
    // A later start without files, or one whose files are not taken, goes on and opens its own
    // window.
    if (!isFirst && !paths.isEmpty() && instance.HandOver(paths))
        return EXIT_SUCCESS;

    frame = std::make_unique<CZanvoFrame>();
    CXDocManager& documents = frame->Documents();
    const CCrashHandler crashHandler(
        {CCrashHandler::DefaultFolder(),
         [&documents] { return documents.GetDocumentList(CXDocManager::Order::MostRecentlyUsed); },
         QCoreApplication::applicationFilePath()});
    GetUploadLibrary().BindUploadLibrary();
    frame->RestoreWindow();
    documents.EnsureDocument();
    frame->show();
    StartUpWarnings warnings;
    // Runs once the event loop has started. The first file that loads replaces the untouched
    // document made by EnsureDocument.
    QTimer::singleShot(0, frame.get(), [&documents, &warnings, paths] {
        documents.OpenDocumentFiles(paths);
        warnings.Show();
    });
    const int result = QApplication::exec();
    GetUploadLibrary().Unbind();
    // The preferences, the layouts and the recent movies are kept there; a file that cannot take them is named.
    SaveUserSettings();
    return result;
}

} // namespace

int RunZanvoStudio(int argc, char** argv)
{
    if (const CommandLine commandLine = ParseArguments(argc, argv); commandLine.IsExport()) {
        // Qt reads the platform name while the application is constructed, so this has to come
        // before it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QGuiApplication application(argc, argv);
        const auto session = OpenSession();
        return RunUnattendedExport(commandLine);
    }

    QApplication application(argc, argv);
    ApplyLook(application);
    ReturnKeyboardAfterModalWindows(application);
    QApplication::setWindowIcon(Icon("zanvo-studio"));
    QApplication::setDesktopFileName(u"zanvo-studio"_qs);
    WindowPrompts prompts([](const QString& line) { WriteTraceOutput(line, true); });
    const PromptsScope promptsScope(prompts);
    // Declared after the application and the prompts, so the settings are closed while both still
    // exist.
    const auto session = OpenSession();

    // By now Qt has taken its own switches, and their values, out of the arguments.
    const CommandLine commandLine = ParseArguments(argc, argv);
    if (commandLine.action == CommandLine::Action::Edit)
        return RunEditor(commandLine.paths);
    ShowCrashReport(commandLine.paths.value(0), commandLine.paths.mid(1));
    return EXIT_SUCCESS;
}

} // namespace zanvo
