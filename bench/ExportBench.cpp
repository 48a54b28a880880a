/*
 * Measures how the time to build a movie grows with its size. FillMovie makes the test movies in
 * memory before the clock starts, and two benchmarks compare the export of a movie with that of
 * one ten times as large: twelve times the time is allowed, so growth must stay close to linear.
 * The other two build stage pictures, one comparing an edit of one shape with an edit of all, the
 * other only reporting its time for 100 and 1,000 shapes.
 */
#include "Targets.h"
#include "model/DocObj.h"
#include "model/output/MovieBuilds.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"

#include <benchmark/benchmark.h>

namespace zanvo {
namespace {

constexpr int kFramesPerKeyframe = 10;

// Every object has a shape of its own and follows a smooth path with a keyframe every ten frames, as often
// as the scene has a script.
void FillMovie(CDocObj& movie, int objects, int frames)
{
    CSceneObj* scene = movie.AddFirstScene();
    QString script;
    // Script frames count from 1 and effect frames from 0: with frames = 20 the handlers are for 1
    // and 11, while the effects start at 0 and 10.
    for (int frame = 1; frame <= frames; frame += kFramesPerKeyframe)
        script += QString("onFrame (%1) { count += 1; }\n").arg(frame);
    scene->SetScriptText(script);
    scene->SetStopAtEnd(true);
    for (int index = 0; index < objects; ++index) {
        auto shape = std::make_unique<CGraphicObj>();
        CShapeWithStyle& layer = shape->GetShapeCore().AddShape();
        // Remainder and quotient together are unique to an index, so no two outlines have the same
        // size: index 250 gives 250 by 202.
        layer.AddEllipse({0, 0, 200.0 + index % 100, 200.0 + index / 100}, {.fill1 = layer.Fills().AddSolidFill({})});
        for (int frame = 0; frame < frames; frame += kFramesPerKeyframe) {
            auto* move = shape->GetEffectList().AppendChild(std::make_unique<CEffectObj>());
            move->SetStartFrame(frame);
            move->SetDurationRaw(kFramesPerKeyframe);
            // Scatters the end positions over 10,000 by 7,000 units without a random generator:
            // index 3 at frame 10 gives (13 * 397, 13 * 211) = (5161, 2743).
            move->SetEndPosition({1.0 * ((index + frame) * 397 % 10000), 1.0 * ((index + frame) * 211 % 7000)}, false);
        }
        scene->AppendChild(std::move(shape));
    }
}

double ExportSeconds(CDocObj& movie)
{
    return SecondsOf([&] { benchmark::DoNotOptimize(BuildPreviewMovie(movie)->GetFileLength()); });
}

void ExportTenTimesObjects(benchmark::State& state)
{
    state.SetLabel("5,000 objects against 500, export");
    CDocObj few;
    FillMovie(few, 500, 20);
    CDocObj many;
    FillMovie(many, 5000, 20);
    CompareInTurns(
        state, [&] { return ExportSeconds(few); }, [&] { return ExportSeconds(many); }, 12);
}
BENCHMARK(ExportTenTimesObjects)->Iterations(5)->Unit(benchmark::kMillisecond);

void ExportTenTimesFrames(benchmark::State& state)
{
    state.SetLabel("10,000 frames against 1,000, export");
    CDocObj few;
    FillMovie(few, 10, 1000);
    CDocObj many;
    FillMovie(many, 10, 10000);
    CompareInTurns(
        state, [&] { return ExportSeconds(few); }, [&] { return ExportSeconds(many); }, 12);
}
BENCHMARK(ExportTenTimesFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

// The stage keeps what it wrote of each shape, so that the picture after an edit writes only the shape edited. It
// is measured against the same picture when every shape has changed.
void StagePictureAfterAnEdit(benchmark::State& state)
{
    constexpr int kShapes = 5000;
    state.SetLabel("5,000 shapes, stage picture after an edit of one against an edit of all");
    CDocObj movie;
    FillMovie(movie, kShapes, 1);
    std::vector<CShapeRecord*> anchors;
    // The cast is unchecked and relies on FillMovie appending only CGraphicObj objects to the
    // scene.
    for (CZanvoObj* child : movie.GetCurrentScene()->ChildrenOf())
        anchors.push_back(static_cast<CGraphicObj*>(child)->GetShapeCore().GetLayer(0)->GetAt(1));
    const auto pictureAfterEditing = [&](size_t first, size_t count) {
        // Writing an anchor back with its own value counts as an edit but leaves the outline as it
        // was, so both sides draw the same picture. The remainder lets the index run past the last
        // shape. The edits stay outside the timed part.
        for (size_t index = first; index < first + count; ++index)
            anchors[index % anchors.size()]->SetAnchor(anchors[index % anchors.size()]->GetAnchor());
        return SecondsOf([&] { benchmark::DoNotOptimize(GenerateStagePicture(movie)->GetFileLength()); });
    };
    size_t edited = 0;
    CompareInTurns(
        state, [&] { return pictureAfterEditing(0, anchors.size()); }, [&] { return pictureAfterEditing(edited++, 1); },
        0.2);
}
BENCHMARK(StagePictureAfterAnEdit)->Iterations(10)->Unit(benchmark::kMillisecond);

void StagePicture(benchmark::State& state)
{
    CDocObj movie;
    FillMovie(movie, static_cast<int>(state.range(0)), 20);
    movie.SetEditMode(true);
    // Falls inside the effects that start at frame 10, so the shapes are drawn between keyframes.
    movie.GetCurrentScene()->SetCurrentFrame(15, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateStagePicture(movie)->GetFileLength());
}
BENCHMARK(StagePicture)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
