/*
 * Times work on a Qt clock and hands the results to Google Benchmark as counters. CompareInTurns
 * keeps the smallest time of either side over the rounds and passes their quotient to
 * ReportTarget, which names the bound's counter after its direction.
 */
#include "Targets.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

namespace zanvo {

double SecondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

void ReportTarget(benchmark::State& state, double measured, double bound, Bound kind)
{
    state.counters["measured"] = measured;
    state.counters[kind == Bound::AtMost ? "at_most" : "at_least"] = bound;
}

void CompareInTurns(benchmark::State& state, const std::function<double()>& base,
                    const std::function<double()>& measured, double bound, Bound kind)
{
    // Infinity loses to the first finite time, so the first round needs no special case.
    double bestBase = std::numeric_limits<double>::infinity();
    double bestMeasured = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        bestBase = std::min(bestBase, base());
        bestMeasured = std::min(bestMeasured, measured());
    }
    state.counters["base_ms"] = 1000 * bestBase;
    state.counters["measured_ms"] = 1000 * bestMeasured;
    // Best times of 0.002 and 0.005 seconds give a figure of 2.5.
    ReportTarget(state, bestMeasured / bestBase, bound, kind);
}

} // namespace zanvo
