/*
 * Compares compiling a script with compiling one ten times as long, for movie versions 4 and 7.
 * ScriptOfBlocks makes both texts before the clock starts; CompileSeconds times one compilation
 * and reports an error to the benchmark if it fails.
 */
#include "Targets.h"
#include "script/Compiling.h"

#include <benchmark/benchmark.h>

namespace zanvo {
namespace {

// A script of seven-line blocks.
QString ScriptOfBlocks(int blocks)
{
    QString text;
    for (int block = 0; block < blocks; ++block) {
        // A single arg call replaces every %1, so block 7 declares and uses its own n7.
        text += QString("var n%1:Number = %1;\n"
                        "for (i = 0; i < n%1; i++) {\n"
                        "    if (a[i] > 3 && s.indexOf('x') < 0) mc._x += abs(i) * 2;\n"
                        "    else total = total + f(i, 'text');\n"
                        "}\n"
                        "switch (total % 3) { case 0: mc.gotoAndPlay(2); break; default: s = trim(s); }\n"
                        "trace(n%1);\n")
                    .arg(block);
    }
    return text;
}

double CompileSeconds(benchmark::State& state, const QString& text, int version)
{
    // Made anew for each measurement, outside the timed part, so no compilation builds on an
    // earlier one.
    TestActions actions(version);
    const double seconds = SecondsOf([&] { benchmark::DoNotOptimize(actions.Compile(text).Take()); });
    // Without this check a script given up early would pass as a fast one.
    if (actions.HasOutputError() || actions.GetRecordsBegun() == 0)
        state.SkipWithError("the script did not compile");
    return seconds;
}

// The argument is the movie version.
void CompileTenTimesScript(benchmark::State& state)
{
    const int version = int(state.range(0));
    state.SetLabel(QString("5,000 blocks against 500, version %1").arg(version).toStdString());
    const QString few = ScriptOfBlocks(500);
    const QString many = ScriptOfBlocks(5000);
    CompareInTurns(
        state, [&] { return CompileSeconds(state, few, version); },
        [&] { return CompileSeconds(state, many, version); }, 12);
}
BENCHMARK(CompileTenTimesScript)->Arg(4)->Arg(7)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
