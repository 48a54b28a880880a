#include "Targets.h"
#include "model/MovieBuilding.h"
#include "model/symbol/GraphicObj.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace zanvo {
namespace {

constexpr int kFewObjects = 1000;
constexpr int kManyObjects = 10 * kFewObjects;
constexpr double kTenTimesBound = 12;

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

struct FewAndMany {
    FewAndMany()
    {
        FillMovie(few, kFewObjects);
        FillMovie(many, kManyObjects);
    }
    CDocObj few;
    CDocObj many;
};

// Both sides of a comparison start from memory that malloc has given back, as in a program that has not yet held
// a movie that large. Otherwise malloc keeps what the smaller movie freed for its next round but gives back what the
// larger one freed, so that only the larger pays for fresh pages, about half its time.
void FreshHeap()
{
    malloc_trim(0);
}

double SnapshotSeconds(CDocObj& movie)
{
    FreshHeap();
    return SecondsOf([&] { benchmark::DoNotOptimize(SnapshotBytes(movie)); });
}

double SaveSeconds(CDocObj& movie)
{
    FreshHeap();
    return SecondsOf([&] { benchmark::DoNotOptimize(ProjectBytes(movie)); });
}

// A file is read into a new movie; the one it replaces goes later, outside the load.
double LoadSeconds(const QByteArray& bytes)
{
    auto loaded = std::make_unique<CDocObj>();
    FreshHeap();
    return SecondsOf([&] {
        CArchive ar(bytes);
        loaded->Serialize(ar);
    });
}

void SnapshotTenTimesObjects(benchmark::State& state)
{
    state.SetLabel("10,000 objects against 1,000, snapshot");
    FewAndMany movies;
    CompareInTurns(
        state, [&] { return SnapshotSeconds(movies.few); }, [&] { return SnapshotSeconds(movies.many); },
        kTenTimesBound);
}
BENCHMARK(SnapshotTenTimesObjects)->Iterations(20)->Unit(benchmark::kMillisecond);

void SaveTenTimesObjects(benchmark::State& state)
{
    state.SetLabel("10,000 objects against 1,000, save");
    FewAndMany movies;
    CompareInTurns(
        state, [&] { return SaveSeconds(movies.few); }, [&] { return SaveSeconds(movies.many); }, kTenTimesBound);
}
BENCHMARK(SaveTenTimesObjects)->Iterations(20)->Unit(benchmark::kMillisecond);

void LoadTenTimesObjects(benchmark::State& state)
{
    state.SetLabel("10,000 objects against 1,000, load");
    FewAndMany movies;
    const QByteArray few = ProjectBytes(movies.few);
    const QByteArray many = ProjectBytes(movies.many);
    CompareInTurns(
        state, [&] { return LoadSeconds(few); }, [&] { return LoadSeconds(many); }, kTenTimesBound);
}
BENCHMARK(LoadTenTimesObjects)->Iterations(20)->Unit(benchmark::kMillisecond);

// The undo states of a large movie share what their steps left alone: thirty steps that each rename one object
// hold about one snapshot's worth of memory, not thirty.
void UndoMemoryOfSmallSteps(benchmark::State& state)
{
    constexpr int kSteps = 30;
    state.SetLabel("10,000 objects, memory of 30 one-object undo steps against one snapshot");
    CZanvoDoc document;
    document.OnNewDocument();
    CDocObj& movie = *document.GetDocObj();
    FillMovie(movie, kManyObjects);
    const qsizetype snapshot = SnapshotBytes(movie).size();
    std::vector<CZanvoObj*> objects;
    movie.ForEachObject([&](CZanvoObj& object) {
        if (object.IsSymbolObj())
            objects.push_back(&object);
    });
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            movie.RecordDocumentUndo("Rename");
            objects[static_cast<size_t>(step) * 337 % objects.size()]->SetName(QString("renamed%1").arg(step));
        }
    }
    ReportTarget(state, static_cast<double>(document.GetUndoList().GetHeldMemory()) / static_cast<double>(snapshot), 2);
}
BENCHMARK(UndoMemoryOfSmallSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

// Pictures are shared with the snapshot by handle, not copied into it.
void SnapshotWithPictures(benchmark::State& state)
{
    constexpr int kMegabytes = 50;
    state.SetLabel("snapshot with 50 MB of pictures against none");
    CDocObj plain;
    FillMovie(plain, kFewObjects);
    CDocObj pictures;
    FillMovie(pictures, kFewObjects);
    for (int megabyte = 0; megabyte < kMegabytes; ++megabyte)
        CBulkItem::AddTo(pictures, QString::number(megabyte), 1024 * 1024);
    CompareInTurns(
        state, [&] { return SnapshotSeconds(plain); }, [&] { return SnapshotSeconds(pictures); }, 1.1);
}
BENCHMARK(SnapshotWithPictures)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
