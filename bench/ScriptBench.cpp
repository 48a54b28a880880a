#include "script/Compiling.h"

#include <benchmark/benchmark.h>

namespace zanvo {
namespace {

// The arguments are the number of seven-line blocks and the movie version.
void ScriptCompile(benchmark::State& state)
{
    QString text;
    for (int64_t block = 0; block < state.range(0); ++block) {
        text += QString("var n%1:Number = %1;\n"
                        "for (i = 0; i < n%1; i++) {\n"
                        "    if (a[i] > 3 && s.indexOf('x') < 0) mc._x += abs(i) * 2;\n"
                        "    else total = total + f(i, 'text');\n"
                        "}\n"
                        "switch (total % 3) { case 0: mc.gotoAndPlay(2); break; default: s = trim(s); }\n"
                        "trace(n%1);\n")
                    .arg(block);
    }
    for (auto _ : state) {
        TestActions actions(static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(actions.Compile(text).Take());
        if (actions.HasOutputError() || actions.GetRecordsBegun() == 0)
            state.SkipWithError("the script did not compile");
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(ScriptCompile)->ArgsProduct({{50, 500, 5000}, {4, 7}})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
