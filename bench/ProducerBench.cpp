#include "exchange/ProducerExport.h"
#include "exchange/PublishOptions.h"
#include "model/DocObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace zanvo {
namespace {

constexpr int kFramesPerKeyframe = 25;
constexpr int kObjects = 40;

// The largest memory the process has held, in kilobytes.
long PeakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A stage of 550 x 400 with shapes that move all the time, for the given number of frames.
void FillSample(CDocObj& movie, int frames)
{
    CSceneObj* scene = movie.AddFirstScene();
    scene->SetStopAtEnd(true);
    for (int index = 0; index < kObjects; ++index) {
        auto shape = std::make_unique<CGraphicObj>();
        CShapeWithStyle& layer = shape->GetShapeCore().AddShape();
        layer.AddEllipse({0, 0, 40.0 + index % 7 * 10, 30.0 + index % 5 * 10},
                         {.fill1 = layer.Fills().AddSolidFill({})});
        for (int frame = 0; frame < frames; frame += kFramesPerKeyframe) {
            auto* move = shape->GetEffectList().AppendChild(std::make_unique<CEffectObj>());
            move->SetStartFrame(frame);
            move->SetDurationRaw(std::min(kFramesPerKeyframe, frames - frame));
            move->SetEndPosition({1.0 * ((index + frame) * 397 % 5500), 1.0 * ((index + frame) * 211 % 4000)}, false);
        }
        scene->AppendChild(std::move(shape));
    }
}

// Renders the sample into an AVI file through the producer library, as the program's export does. The counters
// say how many times faster than it plays the movie was exported, and how much the peak memory grew meanwhile: a
// longer movie that needs more memory shows there.
void ProduceAvi(benchmark::State& state)
{
    const int frames = int(state.range(0));
    kOptionAviExportAudio.Set(true);
    CDocObj movie;
    FillSample(movie, frames);
    const QTemporaryDir folder;
    const QString output = folder.path() + u"/sample.avi"_qs;
    double playMs = frames / movie.GetFrameRate() * 1000;
    double exportMs = 0;
    long growth = 0;
    for (auto _ : state) {
        const long before = PeakMemoryKb();
        QElapsedTimer timer;
        timer.start();
        if (!ProduceMovie(movie, ProducerExportKind::Avi, output, nullptr)) {
            state.SkipWithError("the export failed");
            return;
        }
        exportMs += double(timer.nsecsElapsed()) / 1e6;
        growth = std::max(growth, PeakMemoryKb() - before);
    }
    state.counters["faster_than_playing"] = playMs * double(state.iterations()) / std::max(1.0, exportMs);
    state.counters["peak_growth_kb"] = double(growth);
}
BENCHMARK(ProduceAvi)->ArgName("frames")->Arg(120)->Arg(1200)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
