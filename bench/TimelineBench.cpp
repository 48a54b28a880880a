#include "Targets.h"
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

// A timeline of the given rows and frames whose view shows the last screenful of both.
struct FilledTimeline {
    FilledTimeline(int rows, int frames)
    {
        document.OnNewDocument();
        FillRows(*document.GetDocObj()->GetCurrentScene(), rows, frames);
        workspace.MakeCurrent();
        workspace.SetActiveDocument(&document);
        timeline.resize(1340, 380);
        timeline.show();
        timeline.RefreshOwnerKind();
        timeline.horizontalScrollBar()->setValue(frames - 150);
        timeline.verticalScrollBar()->setValue(timeline.verticalScrollBar()->maximum());
    }

    // Each lets go of its panels as the current one.
    ~FilledTimeline() { workspace.MakeCurrent(); }

    double PaintSeconds()
    {
        // Each timeline paints as the current one.
        workspace.MakeCurrent();
        return SecondsOf([&] { timeline.render(&picture); });
    }

    CZanvoDoc document;
    Workspace workspace;
    CTimelineCtrl timeline;
    QImage picture{QSize(1340, 380), QImage::Format_RGB32};
};

// Painting costs about the same however long the movie is: at most half as much again.
void PaintLongTimeline(benchmark::State& state)
{
    state.SetLabel("2,000 rows of 15,000 frames against one screenful, timeline paint");
    FilledTimeline screenful(20, 150);
    FilledTimeline large(2000, 15000);
    CompareInTurns(
        state, [&] { return screenful.PaintSeconds(); }, [&] { return large.PaintSeconds(); }, 1.5);
}
BENCHMARK(PaintLongTimeline)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
