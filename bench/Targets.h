#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace zanvo {

// A speed target is a bound on a ratio. Both sides of it are timed in turns within each round of one run, so that
// a machine busy with other work slows them alike, and the best time of each side is compared. `scripts/bench`
// prints every benchmark that reports a target in one table.
enum class Bound { AtMost, AtLeast };

// Saving the large movie of SaveBench.cpp, against zlib compressing the file's bytes.
constexpr double kLargeSaveAgainstZlib = 2;

// The seconds that one call of the work takes.
double SecondsOf(const std::function<void()>& work);

// Reports a figure against its bound; the label says what the figure is.
void ReportTarget(benchmark::State& state, double measured, double bound, Bound kind = Bound::AtMost);

// Each round of the state's loop times `base` once and then `measured` once; each returns the seconds it took, so
// that it may leave its own preparation and clearing up out. The ratio of the best times is reported as the target.
void CompareInTurns(benchmark::State& state, const std::function<double()>& base,
                    const std::function<double()>& measured, double bound, Bound kind = Bound::AtMost);

} // namespace zanvo
