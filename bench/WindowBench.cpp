#include "app/frame/ZanvoFrame.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>

#include <benchmark/benchmark.h>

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

// What the main window is measured against: the least window that Qt shows. Each is timed once, as a start shows it,
// so that the first window pays for what Qt sets up on first use; this one runs first.
void EmptyQtMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.resize(1280, 1024);
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(EmptyQtMainWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

void MainWindowWithNewMovie(benchmark::State& state)
{
    for (auto _ : state) {
        CZanvoFrame frame;
        frame.RestoreWindow();
        frame.Documents().NewDocument();
        frame.show();
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["MB"] = ResidentMegabytes();
        state.ResumeTiming();
    }
}
BENCHMARK(MainWindowWithNewMovie)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace zanvo
