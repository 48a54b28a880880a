#include "app/frame/ZanvoFrame.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace zanvo {
namespace {

void MainWindowWithNewMovie(benchmark::State& state)
{
    for (auto _ : state) {
        CZanvoFrame frame;
        frame.RestoreWindow();
        frame.Documents().NewDocument();
        frame.show();
        QApplication::processEvents();
    }
}
BENCHMARK(MainWindowWithNewMovie)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
