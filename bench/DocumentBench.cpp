#include "model/MovieBuilding.h"
#include "model/symbol/GraphicObj.h"

#include <benchmark/benchmark.h>

namespace zanvo {
namespace {

// Groups of ten shapes, and one instance of a library symbol beside each.
void FillMovie(CDocObj& movie, int64_t objects)
{
    CSceneObj* scene = movie.AddFirstScene();
    for (int64_t index = 0; index < objects / 13; ++index) {
        const QString name = QString("symbol%1").arg(index);
        AddNamed(movie.GetLibrary(), name);
        AddInstance(*scene, name);
        CSymbolObj* group = AddNamed(*scene, "group");
        for (int shape = 0; shape < 10; ++shape)
            AddNamed<CGraphicObj>(*group, "shape");
    }
}

// The second argument is the megabytes of pictures in the library.
void MovieSnapshot(benchmark::State& state)
{
    CDocObj movie;
    FillMovie(movie, state.range(0));
    for (int64_t megabyte = 0; megabyte < state.range(1); ++megabyte)
        CBulkItem::AddTo(movie, QString::number(megabyte), 1024 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(SnapshotBytes(movie));
}
BENCHMARK(MovieSnapshot)->Args({1000, 0})->Args({1000, 50})->Args({10000, 0})->Unit(benchmark::kMillisecond);

void MovieSave(benchmark::State& state)
{
    CDocObj movie;
    FillMovie(movie, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectBytes(movie));
}
BENCHMARK(MovieSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void MovieLoad(benchmark::State& state)
{
    CDocObj movie;
    FillMovie(movie, state.range(0));
    const QByteArray bytes = ProjectBytes(movie);
    // A file is read into a new movie; the one it replaces goes later, outside the load.
    for (auto _ : state) {
        auto loaded = std::make_unique<CDocObj>();
        CArchive ar(bytes);
        loaded->Serialize(ar);
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(MovieLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
