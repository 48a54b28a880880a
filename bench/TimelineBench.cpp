#include "model/symbol/GraphicObj.h"
#include "stage/timeline/TimelineCtrl.h"
#include "stage/workspace/Workspace.h"

#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace zanvo {
namespace {

constexpr int kEffectsPerRow = 10;

void FillRows(CSceneObj& scene, int rows, int frames)
{
    for (int row = 0; row < rows; ++row) {
        CGraphicObj* object = scene.AppendChild(std::make_unique<CGraphicObj>(&scene));
        for (int index = 0; index < kEffectsPerRow; ++index) {
            auto effect = std::make_unique<CEffectObj>(&object->GetEffectList());
            // The last ones fill the view that is measured, whatever the length.
            effect->SetStartFrame(frames - (kEffectsPerRow - index) * 15);
            effect->SetDurationRaw(15);
            object->AppendEffect(std::move(effect));
        }
    }
}

// The arguments are rows and frames. The view shows the last screenful of both.
void PaintTimeline(benchmark::State& state)
{
    CZanvoDoc document;
    document.OnNewDocument();
    const int frames = static_cast<int>(state.range(1));
    FillRows(*document.GetDocObj()->GetCurrentScene(), static_cast<int>(state.range(0)), frames);
    Workspace workspace;
    workspace.MakeCurrent();
    workspace.SetActiveDocument(&document);

    CTimelineCtrl timeline;
    timeline.resize(1340, 380);
    timeline.show();
    timeline.RefreshOwnerKind();
    timeline.horizontalScrollBar()->setValue(frames - 150);
    timeline.verticalScrollBar()->setValue(timeline.verticalScrollBar()->maximum());
    QImage picture(timeline.size(), QImage::Format_RGB32);
    for (auto _ : state)
        timeline.render(&picture);
}
BENCHMARK(PaintTimeline)->Args({20, 150})->Args({2000, 15000})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
