#include "WindowBench.h"

#include "Targets.h"
#include "app/frame/ZanvoFrame.h"
#include "exchange/UploadLibrary.h"
#include "framework/look/Look.h"
#include "platform/LanguageLibrary.h"
#include "platform/Settings.h"
#include "platform/SettingsRoot.h"

#include <QApplication>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace zanvo {

namespace {

// The resident memory of the whole process, in megabytes.
double ResidentMegabytes()
{
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

struct Start {
    double seconds = 0;
    QByteArray output;
};

// A start is timed whole, from the new process to its window being up, shared libraries and all.
Start StartProgram(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    constexpr int kDeadlineMs = 120'000;
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    Start start;
    start.seconds = SecondsOf([&] {
        process.start(program, arguments);
        process.waitForFinished(kDeadlineMs);
    });
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != EXIT_SUCCESS)
        state.SkipWithError("the program did not start and end by itself");
    start.output = process.readAllStandardOutput();
    return start;
}

Start StartMainWindow(benchmark::State& state)
{
    return StartProgram(state, QCoreApplication::applicationFilePath(), {QString::fromLatin1(kShowMainWindow)});
}

// The window with a new movie is up in at most four times what the least Qt main window takes.
void StartUpAgainstEmptyQtWindow(benchmark::State& state)
{
    state.SetLabel("start-up with a new movie against an empty Qt main window");
    const QString empty = QCoreApplication::applicationDirPath() + u"/bench-empty-window"_qs;
    CompareInTurns(
        state, [&] { return StartProgram(state, empty, {}).seconds; }, [&] { return StartMainWindow(state).seconds; },
        4);
}
BENCHMARK(StartUpAgainstEmptyQtWindow)->Iterations(10)->Unit(benchmark::kMillisecond);

void StartUpMemory(benchmark::State& state)
{
    state.SetLabel("start-up with a new movie, resident MB");
    double megabytes = 0;
    for (auto _ : state)
        megabytes = std::max(megabytes, StartMainWindow(state).output.trimmed().toDouble());
    ReportTarget(state, megabytes, 150);
}
BENCHMARK(StartUpMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int ShowMainWindowAndEnd(int argc, char** argv)
{
    QApplication application(argc, argv);
    ApplyLook(application);
    LoadLanguageResources();
    OpenUserSettings();
    CZanvoFrame frame;
    GetUploadLibrary().BindUploadLibrary();
    frame.RestoreWindow();
    frame.Documents().EnsureDocument();
    frame.show();
    QApplication::processEvents();
    std::printf("%.1f\n", ResidentMegabytes());
    std::fflush(stdout);
    // What the window costs to close is no part of the start.
    std::_Exit(EXIT_SUCCESS);
}

} // namespace zanvo
