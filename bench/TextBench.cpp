#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "text/TextObj.h"

#include <benchmark/benchmark.h>

namespace zanvo {
namespace {

// One character typed into the middle of a wrapped text, and taken back.
void TextKeystroke(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    const QString sentence = "The quick brown fox jumps over the lazy dog. ";
    CDocObj movie;
    CSceneObj* scene = movie.AddFirstScene();
    CTextObj& text = *scene->AppendChild(std::make_unique<CTextObj>(sentence.repeated(length).left(length), scene));
    text.SetSelectionFontSize(12);
    text.SetUseMargins(true);
    text.SetFieldWidth(400);
    text.SelectRange(length / 2, length / 2);
    for (auto _ : state) {
        text.InsertTextAtCaret("x", false);
        text.DeleteCharBeforeCaret(false);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(TextKeystroke)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
