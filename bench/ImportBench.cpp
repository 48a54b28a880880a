/*
 * Compares the import of a SWF file with that of one ten times as large, once in frames and once
 * in objects within a button. The files are made here: a movie is built from squares, Exported
 * turns it into bytes, and only then does ImportSeconds read those bytes into a new movie under
 * the clock. Fifteen times the time is allowed for ten times the content.
 */
#include "Targets.h"
#include "exchange/import/SwfObjects.h"
#include "model/DocObj.h"
#include "model/output/MovieBuilds.h"
#include "model/structure/ImportedFrame.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "swf/Swf.h"
#include "swf/reader/ImportReport.h"
#include "swf/reader/SwfArchive.h"

#include <benchmark/benchmark.h>

namespace zanvo {
namespace {

std::unique_ptr<CGraphicObj> MakeSquare(int index)
{
    auto square = std::make_unique<CGraphicObj>();
    CShapeWithStyle& layer = square->GetShapeCore().AddShape();
    // The remainders by 7 and 5 give 35 sizes in turn; index 8 is 201 by 203, at position (3176,
    // 1688).
    layer.AddRectangle({0, 0, 200 + index % 7, 200 + index % 5}, {.fill1 = layer.Fills().AddSolidFill({})});
    square->SetPosition({1.0 * (index * 397 % 10000), 1.0 * (index * 211 % 7000)});
    return square;
}

QByteArray Exported(CDocObj& movie)
{
    return BuildPreviewMovie(movie)->GetMovieBytes();
}

// Reads the movie and builds every object of its timeline into a scene of a new movie, as an import does.
double ImportSeconds(const QByteArray& file)
{
    return SecondsOf([&] {
        // Declared first and so destroyed last, after the report and the archive that were given
        // its address.
        CDocObj movie;
        CImportReport report(&movie);
        CSwfArchive archive(file, &movie, QStringLiteral("bench.swf"));
        // Must come before the builder is made, which takes the character map and version from the
        // report.
        report.ReadSwfTags(archive);
        SwfObjectBuilder builder(report.GetCharacterMap(), report.GetVersion(), {false, true});
        CSceneObj* scene = movie.AddFirstScene();
        scene->AddFramesFromImport(builder.MakeFrames(report.GetTimeline(), false), false);
        benchmark::DoNotOptimize(scene->GetChildCount());
    });
}

// A few objects that move on every frame: each frame gives each of them one more effect.
QByteArray MovingSquares(int frames)
{
    constexpr int kObjects = 5;
    CDocObj movie;
    CSceneObj* scene = movie.AddFirstScene();
    for (int index = 0; index < kObjects; ++index) {
        std::unique_ptr<CGraphicObj> square = MakeSquare(index);
        auto* move = square->GetEffectList().AppendChild(std::make_unique<CEffectObj>());
        move->SetStartFrame(0);
        move->SetDurationRaw(frames);
        // Far from the start positions, so that the squares keep moving: square 0 goes from (0, 0)
        // to (9000, 6000), on average 3 units across per frame even over 3,000 frames.
        move->SetEndPosition({9000.0 - index * 1000, 6000.0 - index * 700}, false);
        scene->AppendChild(std::move(square));
    }
    return Exported(movie);
}

void ImportTenTimesFrames(benchmark::State& state)
{
    state.SetLabel("3,000 frames of moving objects against 300, import");
    const QByteArray few = MovingSquares(300);
    const QByteArray many = MovingSquares(3000);
    CompareInTurns(
        state, [&] { return ImportSeconds(few); }, [&] { return ImportSeconds(many); }, 15);
}
BENCHMARK(ImportTenTimesFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

// One button whose up state holds all the objects.
QByteArray ButtonOf(int objects)
{
    CDocObj movie;
    CSceneObj* scene = movie.AddFirstScene();
    auto button = std::make_unique<CButtonObj>(scene);
    button->CreateStates();
    CSymbolObj& up = *button->GetState(ButtonState::Up);
    up.AppendChild(MakeSquare(0));
    {
        // Square 0 went in before the scope opens, so the loop starts at 1 and the up state ends
        // with as many squares as were asked for.
        const CSymbolEditScope scope(&up);
        for (int index = 1; index < objects; ++index)
            up.AppendChild(MakeSquare(index));
    }
    scene->AppendChild(std::move(button));
    return Exported(movie);
}

void ImportTenTimesButtonObjects(benchmark::State& state)
{
    state.SetLabel("A button of 2,000 objects against 200, import");
    const QByteArray few = ButtonOf(200);
    const QByteArray many = ButtonOf(2000);
    CompareInTurns(
        state, [&] { return ImportSeconds(few); }, [&] { return ImportSeconds(many); }, 15);
}
BENCHMARK(ImportTenTimesButtonObjects)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
