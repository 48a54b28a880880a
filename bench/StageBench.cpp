#include "Targets.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "stage/view/ViewWnd.h"
#include "stage/workspace/Workspace.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace zanvo {
namespace {

constexpr QSize kScreen(1920, 1080);
constexpr int kShapeCount = 1000;

QRect PlaceOfShape(int index)
{
    return {index * 137 % 1800, index * 71 % 980, 40 + index % 80, 40 + index % 60};
}

QColor ColorOfShape(int index)
{
    return QColor::fromHsv(index % 360, 200, 220);
}

// A full screen of ellipses, one of them selected.
struct CrowdedStage {
    CrowdedStage()
    {
        document.OnNewDocument();
        Movie().SetMovieSize(kScreen.width(), kScreen.height());
        CSceneObj& scene = *Movie().GetCurrentScene();
        for (int index = 0; index < kShapeCount; ++index) {
            auto* shape = scene.InsertChildFirst(std::make_unique<CGraphicObj>(&scene));
            CShapeWithStyle& layer = shape->GetShapeCore().AddShape();
            const QRect place = PlaceOfShape(index);
            layer.AddEllipse({CDoublePoint(), CDoublePoint(place.width(), place.height()).Scaled(kTwipsPerPixel)},
                             {.fill0 = layer.Fills().AddSolidFill(CColor(ColorOfShape(index)))});
            shape->SetPosition(CDoublePoint(place.topLeft()).Scaled(kTwipsPerPixel));
        }
        scene.SelectChildAt(0);
        workspace.MakeCurrent();
        workspace.SetActiveDocument(&document);
        view = std::make_unique<CViewWnd>();
        view->resize(kScreen);
        view->show();
        view->SetZoomAt(1, view->GetStageRect().GetCenter());
        QApplication::processEvents();
    }

    CDocObj& Movie() { return *document.GetDocObj(); }

    CZanvoDoc document;
    Workspace workspace;
    std::unique_ptr<CViewWnd> view;
};

// What the stage is measured against: QPainter drawing the same ellipses into a picture of the same size.
double QPainterSeconds()
{
    QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
    return SecondsOf([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int index = 0; index < kShapeCount; ++index) {
            painter.setBrush(ColorOfShape(index));
            painter.drawEllipse(PlaceOfShape(index));
        }
    });
}

// The mouse moved over the stage a few times, as seconds per move.
double HoverSeconds(QWidget& canvas, int& step)
{
    constexpr int kMoves = 20;
    return SecondsOf([&] {
               for (int move = 0; move < kMoves; ++move) {
                   ++step;
                   const QPoint point(step * 53 % kScreen.width(), step * 29 % kScreen.height());
                   QMouseEvent event(QEvent::MouseMove, point, canvas.mapToGlobal(point), Qt::NoButton, {}, {});
                   QApplication::sendEvent(&canvas, &event);
               }
           }) /
           kMoves;
}

// One shape moves by a pixel and back, and the stage shows it: the picture that keeps what did not change must beat
// drawing everything.
void StageRepaintAfterEdit(benchmark::State& state)
{
    state.SetLabel("1,000 shapes, repaint after an edit of one against QPainter drawing all");
    CrowdedStage stage;
    CSymbolObj& edited = *stage.Movie().GetCurrentScene()->GetSymbolAtPosition(kShapeCount / 2);
    int step = 0;
    CompareInTurns(
        state, [] { return QPainterSeconds(); },
        [&] {
            const double offset = ++step % 2 == 1 ? kTwipsPerPixel : -kTwipsPerPixel;
            edited.SetPosition(edited.GetPosition() + CDoublePoint(offset, 0));
            return SecondsOf([&] { stage.view->RedrawStage(std::nullopt, true); });
        },
        1);
}
BENCHMARK(StageRepaintAfterEdit)->Iterations(40)->Unit(benchmark::kMillisecond);

// A repaint of the handles and guides alone draws the stage picture that it has.
void StageRepaintOverlay(benchmark::State& state)
{
    state.SetLabel("1,000 shapes, pictures made by overlay repaints");
    CrowdedStage stage;
    const int before = stage.view->GetPicture().GetGenerationCount();
    for (auto _ : state)
        stage.view->viewport()->repaint();
    ReportTarget(state, stage.view->GetPicture().GetGenerationCount() - before, 0);
}
BENCHMARK(StageRepaintOverlay)->Iterations(20)->Unit(benchmark::kMillisecond);

// Hovering must stay far below a repaint: at most a tenth of what QPainter takes for the whole picture.
void StageHover(benchmark::State& state)
{
    state.SetLabel("1,000 shapes, a mouse move against QPainter");
    CrowdedStage stage;
    int step = 0;
    CompareInTurns(
        state, [] { return QPainterSeconds(); }, [&] { return HoverSeconds(*stage.view->viewport(), step); }, 0.1);
}
BENCHMARK(StageHover)->Iterations(20)->Unit(benchmark::kMillisecond);

// The crowded stage with its ellipses merged into one shape of many layers, which is selected.
struct MergedStage : CrowdedStage {
    MergedStage()
    {
        CSceneObj& scene = *Movie().GetCurrentScene();
        scene.SelectAllChildren();
        scene.GroupAsShape(false);
        QApplication::processEvents();
    }
};

void MergedShapeHover(benchmark::State& state)
{
    MergedStage stage;
    QWidget& canvas = *stage.view->viewport();
    int step = 0;
    for (auto _ : state) {
        ++step;
        const QPoint point(step * 53 % kScreen.width(), step * 29 % kScreen.height());
        QMouseEvent move(QEvent::MouseMove, point, canvas.mapToGlobal(point), Qt::NoButton, {}, {});
        QApplication::sendEvent(&canvas, &move);
    }
}
BENCHMARK(MergedShapeHover)->Unit(benchmark::kMillisecond);

// Asks what the selection covers, as the panels, the rulers and the handles do after every change.
void MergedShapeSelectionBounds(benchmark::State& state)
{
    MergedStage stage;
    CSceneObj& scene = *stage.Movie().GetCurrentScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.GetUpdateRect());
        benchmark::DoNotOptimize(scene.GetChildAt(0)->AsSymbol()->GetBounds());
    }
}
BENCHMARK(MergedShapeSelectionBounds)->Unit(benchmark::kMillisecond);

void MergedShapeRepaintAfterEdit(benchmark::State& state)
{
    MergedStage stage;
    for (auto _ : state)
        stage.view->RedrawStage(std::nullopt, true);
}
BENCHMARK(MergedShapeRepaintAfterEdit)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
