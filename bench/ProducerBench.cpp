#include "Targets.h"
#include "exchange/ProducerExport.h"
#include "exchange/PublishOptions.h"
#include "model/DocObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <thread>

namespace zanvo {
namespace {

constexpr int kFramesPerKeyframe = 25;
constexpr int kObjects = 40;

// The largest heap that the process holds while a piece of work runs, beyond what it held before, in bytes. A
// watcher thread looks every few milliseconds; memory freed and taken again is counted once.
class HeapWatch {
public:
    explicit HeapWatch() : m_start(LiveHeapBytes())
    {
        m_watcher = std::thread([this] {
            while (!m_done.load()) {
                m_peak = std::max(m_peak.load(), LiveHeapBytes());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~HeapWatch() { Stop(); }

    double GrowthBytes()
    {
        Stop();
        return double(std::max(m_peak.load(), LiveHeapBytes())) - double(m_start);
    }

private:
    static size_t LiveHeapBytes()
    {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }

    void Stop()
    {
        m_done = true;
        if (m_watcher.joinable())
            m_watcher.join();
    }

    size_t m_start;
    std::atomic<size_t> m_peak{0};
    std::atomic<bool> m_done{false};
    std::thread m_watcher;
};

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

struct AviRun {
    double seconds = 0;
    double growthBytes = 0;
    double playSeconds = 0;
};

// Renders the sample into an AVI file through the producer library, as the program's export does.
AviRun ProduceAviOf(benchmark::State& state, int frames)
{
    kOptionAviExportAudio.Set(true);
    CDocObj movie;
    FillSample(movie, frames);
    const QTemporaryDir folder;
    AviRun run{.playSeconds = frames / movie.GetFrameRate()};
    HeapWatch heap;
    run.seconds = SecondsOf([&] {
        if (!ProduceMovie(movie, ProducerExportKind::Avi, folder.path() + u"/sample.avi"_qs, nullptr))
            state.SkipWithError("the export failed");
    });
    run.growthBytes = heap.GrowthBytes();
    return run;
}

void AviFasterThanPlaying(benchmark::State& state)
{
    state.SetLabel("550 x 400 sample to AVI, times faster than it plays");
    double best = 0;
    for (auto _ : state) {
        const AviRun run = ProduceAviOf(state, 250);
        best = std::max(best, run.playSeconds / run.seconds);
    }
    ReportTarget(state, best, 10, Bound::AtLeast);
}
BENCHMARK(AviFasterThanPlaying)->Iterations(3)->Unit(benchmark::kMillisecond);

// The memory that an export takes does not grow with the movie's length: ten times the frames may take at most half
// as much again, which leaves room for the longer movie itself, held while it plays.
void AviMemoryOfTenTimesFrames(benchmark::State& state)
{
    state.SetLabel("550 x 400 sample to AVI, memory of 1,200 frames against 120");
    double few = 0;
    double many = 0;
    for (auto _ : state) {
        few = std::max(few, ProduceAviOf(state, 120).growthBytes);
        many = std::max(many, ProduceAviOf(state, 1200).growthBytes);
    }
    state.counters["base_mb"] = few / 1e6;
    state.counters["measured_mb"] = many / 1e6;
    ReportTarget(state, many / few, 1.5);
}
BENCHMARK(AviMemoryOfTenTimesFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
