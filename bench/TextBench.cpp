/*
 * Measures how the cost of a keystroke grows with the length of a wrapped text. Both movies are
 * built before the timing starts, and each round then times a burst of typing in the short text
 * and one in the long.
 */
#include "Targets.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "text/TextObj.h"

#include <benchmark/benchmark.h>

namespace zanvo {
namespace {

constexpr int kKeystrokes = 20;

// A wrapped text of the given length with the caret in its middle.
struct WrappedText {
    explicit WrappedText(int length)
    {
        const QString sentence = "The quick brown fox jumps over the lazy dog. ";
        CSceneObj* scene = movie.AddFirstScene();
        // The sentence has 45 characters, so for a length of 500 it is repeated to 22,500 and cut
        // back to 500.
        text = scene->AppendChild(std::make_unique<CTextObj>(sentence.repeated(length).left(length), scene));
        text->SetSelectionFontSize(12);
        text->SetUseMargins(true);
        text->SetFieldWidth(400);
        text->SelectRange(length / 2, length / 2);
    }

    // One character typed and taken back, a few times over.
    double KeystrokeSeconds()
    {
        return SecondsOf([&] {
                   for (int stroke = 0; stroke < kKeystrokes; ++stroke) {
                       text->InsertTextAtCaret("x", false);
                       text->DeleteCharBeforeCaret(false);
                   }
               }) /
               kKeystrokes;
    }

    CDocObj movie;
    CTextObj* text = nullptr;
};

void KeystrokeInTenTimesText(benchmark::State& state)
{
    state.SetLabel("keystroke in 5,000 characters against 500");
    WrappedText few(500);
    WrappedText many(5000);
    // Ten times the text may cost up to twelve times as much per keystroke, a little over linear
    // growth.
    CompareInTurns(
        state, [&] { return few.KeystrokeSeconds(); }, [&] { return many.KeystrokeSeconds(); }, 12);
}
BENCHMARK(KeystrokeInTenTimesText)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
