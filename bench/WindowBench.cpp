#include "Targets.h"

#include <QApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace zanvo {

namespace {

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
    return StartProgram(state, QCoreApplication::applicationDirPath() + u"/bench-editor-window"_qs, {});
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

} // namespace zanvo
