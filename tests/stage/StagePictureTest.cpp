/*
 * Builds a scene of twelve coloured boxes, some overlapping, edits it as a user would, and
 * compares the picture that the view keeps with one painted from nothing. The constructor paints
 * once, so each test starts from a finished picture. One test follows the pixels through a chain
 * of edits; the others also bound the repainted area, since a view that painted everything each
 * time would pass the pixel comparison alone.
 */
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolOptions.h"
#include "stage/ViewFixture.h"
#include "stage/commands/ModifyCommandIds.h"

namespace zanvo {
namespace {

// The stage keeps its picture and paints anew only where the movie changed. Whatever the change, the kept picture
// must be the one that painting everything gives.
class KeptStagePicture : public ViewFixture {
protected:
    KeptStagePicture()
    {
        // The remainders scatter the boxes so that some overlap, and every third one is
        // translucent, so that what lies beneath it counts too. Box 0 covers x 40 to 100 and y 30
        // to 70, which holds the points (45, 35) and (70, 50) where tests press.
        for (int index = 0; index < 12; ++index) {
            QColor colour = QColor::fromHsv(index * 30, 200, 230);
            colour.setAlpha(index % 3 == 0 ? 160 : 255);
            AddColouredBox({40 + index * 37 % 300, 30 + index * 53 % 250, 60 + index % 4 * 20, 40 + index % 3 * 25},
                           colour);
        }
        Paint();
    }

    // Overlapping boxes of one colour would hide a change of one of them.
    void AddColouredBox(const QRect& pixels, const QColor& colour)
    {
        const CDocUpdateBatch batch(&document);
        auto box = std::make_unique<CGraphicObj>(&Scene());
        CShapeWithStyle& layer = box->GetShapeCore().AddShape();
        const int halfWidth = pixels.width() * kTwipsPerPixel / 2;
        const int halfHeight = pixels.height() * kTwipsPerPixel / 2;
        layer.AddRectangle({-halfWidth, -halfHeight, halfWidth, halfHeight},
                           {.fill0 = layer.Fills().AddSolidFill(CColor(colour))});
        CGraphicObj* added = Scene().AppendChild(std::move(box));
        // The rectangle is drawn about its own origin, so the position is its centre. The
        // floating-point centre of box 0 is (70, 50); the whole-number one of QRect would be (69,
        // 49).
        added->SetPosition(CDoublePoint(QRectF(pixels).center()).Scaled(kTwipsPerPixel));
        Movie().InvalidateStageView();
    }

    QImage WholePicture()
    {
        // A new picture has nothing to keep, and it takes the view of the kept one, so that only
        // the way of painting differs.
        StagePicture whole;
        whole.Update(Movie(), View().GetPicture().GetView());
        return whole.GetImage();
    }

    // Paints the view as the screen would, and compares its picture with a whole one.
    void ExpectWholePicture(const std::string& after)
    {
        Paint();
        const QImage& kept = View().GetPicture().GetImage();
        // Two null images compare equal, so the comparison below could pass with nothing painted.
        ASSERT_FALSE(kept.isNull()) << after;
        EXPECT_TRUE(kept == WholePicture()) << "after " << after;
    }

    QRect Repainted() { return View().GetPicture().GetRepaintedArea(); }
    void ChangeMask(int position, bool mask)
    {
        const CDocUpdateBatch batch(&document);
        Child(position).SetMask(mask);
        Movie().InvalidateStageView();
    }
};

TEST_F(KeptStagePicture, EditsLeaveNoStalePixels)
{
    struct Edit {
        std::string name;
        std::function<void()> run;
        bool changesPicture = true;
    };
    // The edits build on one another and their order matters: the redo needs the undo before it,
    // and the delete takes the box that the drag left selected.
    const std::vector<Edit> edits = {
        {"a drag",
         [&] {
             Drag({70, 50}, {210, 170});
         }},
        {"a nudge", [&] { TypeKey(Qt::Key_Right, kShift); }},
        {"an undo", [&] { document.Undo(); }},
        {"a redo", [&] { document.Redo(); }},
        {"a delete", [&] { TypeKey(Qt::Key_Delete); }},
        {"an undone delete", [&] { document.Undo(); }},
        {"sending to back",
         [&] {
             // Boxes 5 and 11, both opaque, overlap at this point, so a change of their order
             // shows.
             Click({250, 120});
             EXPECT_TRUE(RunCommand(ID_SEND_TO_BACK));
         }},
        {"a new shape",
         [&] {
             AddBoxAt({150, 120, 90, 90});
         }},
        {"another selection",
         [&] {
             Click({45, 35});
         },
         false},
        {"selecting nothing",
         [&] {
             Click({5, 400});
         },
         false},
        {"a zoom", [&] { ShowAt(2); }},
        {"a drag when zoomed",
         [&] {
             Drag({100, 100}, {60, 200});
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
             Drag({290, 60}, {320, 150});
         }},
        {"a mask", [&] { ChangeMask(4, true); }},
        {"a drag under the mask",
         [&] {
             Drag({120, 100}, {200, 230});
         }},
        {"no mask", [&] { ChangeMask(4, false); }},
    };
    for (const Edit& edit : edits) {
        // A copy, since a reference would follow the repaint and equal the new picture.
        const QImage before = View().GetPicture().GetImage();
        edit.run();
        ExpectWholePicture(edit.name);
        // An edit that the picture does not show would prove nothing.
        EXPECT_EQ(View().GetPicture().GetImage() != before, edit.changesPicture) << edit.name;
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
        // Box 0 is 60 pixels wide and the longest step is 50 across, from (90, 70) to (140, 120),
        // so its old and new places span 110.
        EXPECT_LT(Repainted().width(), 250);
    }
    Release({140, 120});
    ExpectWholePicture("the drag");
}

} // namespace
} // namespace zanvo
