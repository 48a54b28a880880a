#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolOptions.h"
#include "stage/ViewFixture.h"

namespace zanvo {
namespace {

// The stage keeps its picture and paints anew only where the movie changed. Whatever the change, the kept picture
// must be the one that painting everything gives.
class KeptStagePicture : public ViewFixture {
protected:
    KeptStagePicture()
    {
        for (int index = 0; index < 12; ++index)
            AddBoxAt({40 + index * 37 % 300, 30 + index * 53 % 250, 60 + index % 4 * 20, 40 + index % 3 * 25});
        Paint();
    }

    QImage WholePicture()
    {
        StagePicture whole;
        whole.Update(Movie(), View().GetPicture().GetView());
        return whole.GetImage();
    }

    // Paints the view as the screen would, and compares its picture with a whole one.
    void ExpectWholePicture(const std::string& after)
    {
        Paint();
        const QImage& kept = View().GetPicture().GetImage();
        ASSERT_FALSE(kept.isNull()) << after;
        EXPECT_TRUE(kept == WholePicture()) << "after " << after;
    }

    QRect Repainted() { return View().GetPicture().GetRepaintedArea(); }
};

TEST_F(KeptStagePicture, EditsLeaveNoStalePixels)
{
    const std::vector<std::pair<std::string, std::function<void()>>> edits = {
        {"a drag",
         [&] {
             Drag({70, 50}, {210, 170});
         }},
        {"a nudge", [&] { TypeKey(Qt::Key_Right, kShift); }},
        {"an undo", [&] { document.Undo(); }},
        {"a redo", [&] { document.Redo(); }},
        {"a delete", [&] { TypeKey(Qt::Key_Delete); }},
        {"an undone delete", [&] { document.Undo(); }},
        {"bringing to front",
         [&] {
             const CDocUpdateBatch batch(&document);
             Scene().MoveSelectionToFront();
             Movie().InvalidateStageView();
         }},
        {"a new shape",
         [&] {
             AddBoxAt({150, 120, 90, 90});
         }},
        {"another selection",
         [&] {
             Click({45, 35});
         }},
        {"selecting nothing",
         [&] {
             Click({5, 400});
         }},
        {"a zoom", [&] { ShowAt(2); }},
        {"a drag when zoomed",
         [&] {
             Drag({90, 60}, {40, 40});
         }},
        {"a scroll",
         [&] {
             View().ScrollTo({10 * kTwipsPerPixel, 30 * kTwipsPerPixel});
         }},
        {"the grid shown",
         [&] {
             const CDocUpdateBatch batch(&document);
             GridSettings grid = Movie().GetGridSettings();
             grid.showGrid = true;
             Movie().SetGridSettings(grid);
         }},
        {"a drag over the grid",
         [&] {
             Drag({60, 45}, {120, 100});
         }},
    };
    for (const auto& [name, edit] : edits) {
        edit();
        ExpectWholePicture(name);
    }
}

TEST_F(KeptStagePicture, OnlyTheChangedPlaceIsPaintedAnew)
{
    const QRect whole = View().GetPicture().GetImage().rect();
    EXPECT_EQ(Repainted(), whole);

    View().RedrawStage(std::nullopt, true);
    EXPECT_TRUE(Repainted().isEmpty()) << "a redraw without a change changes no pixel";

    Click({45, 35});
    Paint();
    EXPECT_TRUE(Repainted().isEmpty()) << "a selection changes no pixel of the picture";

    TypeKey(Qt::Key_Right);
    ExpectWholePicture("a nudge by one pixel");
    EXPECT_FALSE(Repainted().isEmpty());
    EXPECT_LT(Repainted().width() * Repainted().height(), whole.width() * whole.height() / 10);

    ShowAt(1.5);
    Paint();
    EXPECT_EQ(Repainted(), View().GetPicture().GetImage().rect()) << "another zoom paints everything";
}

// Unless the old position is shown, the picture follows the drag.
TEST_F(KeptStagePicture, ADragPaintsOnlyWhereTheShapeWas)
{
    kOptionShowOriginalPosition.Set(false);
    Press({45, 35});
    for (const QPointF to : {QPointF(60, 50), QPointF(90, 70), QPointF(140, 120)}) {
        MoveTo(to);
        ExpectWholePicture("a step of the drag");
        EXPECT_LT(Repainted().width(), 250);
    }
    Release({140, 120});
    ExpectWholePicture("the drag");
}

} // namespace
} // namespace zanvo
