/*
 * Checks that the stage picture may reuse what it kept of unchanged shapes without ever differing
 * from a picture written afresh. A table lists changes to a scene of five boxes, and for each one
 * the test generates pictures before and after it. A check installed by the fixture collects
 * differences, while the count of reused shapes shows that the reuse really happens and stops
 * where it must.
 */
#include "effects/EffectObj.h"
#include "model/output/ExportFixture.h"
#include "shapes/FillStyle.h"
#include "statements/events/EventObj.h"

namespace zanvo {
namespace {

// The stage picture writes again what it kept of the shapes that have not changed; whatever changes, it must come
// out as a picture written afresh would.
class KeptStillTest : public ExportFixture {
protected:
    // Installing the check returns the one that was set before, which is held until the destructor
    // puts it back. The list of differences is declared ahead of m_check and so exists before the
    // check can write to it.
    KeptStillTest() : m_check(SetStagePictureCheck([this](const QString& difference) { m_differences << difference; }))
    {
    }
    // The installed check refers to this fixture and must not stay behind once it is gone.
    ~KeptStillTest() override { SetStagePictureCheck(m_check); }

    // Five boxes, the third filled with a gradient of the library and the fourth with a swatch.
    void Build()
    {
        // Runs before each case, so the boxes, swatch and gradient are new and no earlier change
        // carries over.
        while (Scene().HasChildren())
            Scene().DeleteChildAt(0);
        swatch = std::make_shared<CSolidColor>(CColor(0, 0, 255));
        Movie().MakeColorItem(swatch, "sky");
        gradient = std::make_shared<CGradient>(CColor(255, 0, 0), CColor(0, 0, 255));
        Movie().MakeGradientItem(gradient, "dusk");
        for (int index = 0; index < 5; ++index) {
            auto box = std::make_unique<CGraphicObj>();
            box->SetName(QString("box%1").arg(index));
            CShapeWithStyle& layer = box->GetShapeCore().AddShape();
            const int fill = index == 3   ? layer.Fills().Add(std::make_unique<CFillSolid>(swatch))
                             : index == 2 ? layer.Fills().Add(std::make_unique<CFillGrad>(gradient))
                                          : layer.Fills().AddSolidFill({255, 0, 0});
            // Boxes are 300 wide and start 400 apart, so they never overlap: the second covers 400
            // to 700.
            layer.AddRectangle({index * 400, 0, index * 400 + 300, 300}, {.fill0 = fill});
            boxes[index] = Scene().AppendChild(std::move(box));
        }
    }

    static CFillSolid& FirstFill(CGraphicObj& box)
    {
        // The cast holds only for a box whose first fill is solid, so not for the third one with
        // the gradient.
        return static_cast<CFillSolid&>(*box.GetShapeCore().GetFirstFillStyle());
    }

    CGraphicObj& Second() { return *boxes[1]; }
    // Written again as kept, by the picture just generated.
    int CountKept() { return Scene().GetKeptStill().CountWrittenAgain(); }

    std::array<CGraphicObj*, 5> boxes{};
    std::shared_ptr<CSolidColor> swatch;
    std::shared_ptr<CGradient> gradient;
    QStringList m_differences;

private:
    std::function<void(const QString&)> m_check;
};

TEST_F(KeptStillTest, EveryKindOfChangeShowsAsInAFreshPicture)
{
    struct Case {
        const char* change;
        std::function<void()> make;
        // How many of the boxes the picture after the change still writes as it kept them, and the one after that.
        int kept;
        // Lower than the number of boxes where a changed shape can no longer be kept at all, as
        // with a mask or an event.
        int keptAfter;
    };
    const std::vector<Case> cases{
        {"an anchor moved",
         [&] {
             CShapeRecord* record = Second().GetShapeCore().GetLayer(0)->GetAt(1);
             record->SetAnchor(record->GetAnchor() + QPoint(40, 0));
         },
         4, 5},
        {"the shape moved",
         [&] {
             Second().SetMatrix(CMatrix3::Translation({100, 20}));
         },
         4, 5},
        {"the shape tinted",
         [&] {
             CColorTransform tint;
             tint.alphaMul = 128;
             Second().SetColorTransform(tint);
         },
         4, 5},
        {"the shape renamed", [&] { Second().SetName("renamed"); }, 4, 5},
        {"the shape hidden", [&] { Second().SetHideInEditor(true); }, 3, 4},
        {"the shape outlined", [&] { Second().SetOutlineOnly(true); }, 4, 4},
        {"the timeline outlined", [&] { Scene().SetOutlineOnly(true); }, 5, 5},
        {"given a linkage name",
         [&] {
             // A change of version alone discards everything kept, as a later case shows. Setting
             // it and drawing once beforehand leaves the linkage name as the only change to
             // measure.
             Movie().SetSwfVersion(6);
             GenerateStagePicture(Movie());
             Second().SetLinkageIdentifier("box");
         },
         4, 4},
        {"the shape made a mask", [&] { Second().SetMask(true); }, 4, 4},
        {"its own fill recoloured",
         [&] {
             FirstFill(Second()).GetColorHandle()->SetColor({0, 255, 0});
         },
         4, 5},
        {"the swatch of another recoloured",
         [&] {
             // No shape is touched here, yet the fourth box must be written again because its fill
             // shares this colour.
             swatch->SetColor({0, 255, 0});
         },
         4, 5},
        {"the gradient of another made radial", [&] { gradient->SetRadial(true); }, 4, 5},
        {"an event added", [&] { Second().GetEventList().AppendChild(std::make_unique<CEventObj>()); }, 4, 4},
        {"its shape layer gone", [&] { Second().GetShapeCore().RemoveAllShapes(); }, 4, 5},
        {"an effect added",
         [&] {
             auto* move = Second().GetEffectList().AppendChild(std::make_unique<CEffectObj>());
             move->SetStartFrame(0);
             move->SetDurationRaw(10);
             move->SetEndPosition({3000, 3000}, false);
         },
         5, 5},
        {"dragged",
         [&] {
             Second().GetShapeCore().SetStageLook({CMatrix3::Translation({50, 0}), {}});
         },
         4, 4},
        {"brought forward", [&] { Scene().MoveChildUp(1); }, 3, 5},
        {"deleted", [&] { Scene().DeleteChildAt(1); }, 3, 4},
        {"one added on top",
         [&] {
             auto box = std::make_unique<CGraphicObj>();
             box->GetShapeCore().AddShape().AddRectangle({0, 400, 300, 700}, {});
             Scene().InsertChildFirst(std::move(box));
         },
         5, 6},
        {"one added below all",
         [&] {
             // Appended children lie below the others. None of the five is reused after that,
             // whereas a box added on top leaves all five reusable.
             AddBox(Scene(), {0, 400, 300, 700});
         },
         0, 6},
        {"a line added",
         [&] {
             CShapeWithStyle& layer = *Second().GetShapeCore().GetLayer(0);
             const EdgeStyles line{.line = layer.Lines().AddNew({0, 0, 0}, 60)};
             layer.AddMoveTo({0, 0});
             layer.AddEdge({300, 300}, line);
         },
         4, 5},
        {"the frame changed", [&] { Scene().SetCurrentFrame(5, false); }, 5, 5},
        {"the version chosen", [&] { Movie().SetSwfVersion(8); }, 0, 5},
        {"exported in between",
         [&] {
             // The export happens in the constructor and writes no file, but afterwards nothing
             // kept for the stage is used again.
             SwfExportOptions options = MakeExportOptions(Movie());
             options.writeFile = false;
             CSwf(Movie(), options);
         },
         0, 5},
        {"undone",
         [&] {
             // The state has to be recorded before the move, or the undo would have nothing to
             // return to.
             Movie().RecordDocumentUndo("Move");
             Second().SetMatrix(CMatrix3::Translation({100, 20}));
             document.Undo();
         },
         0, 5},
        {"redone",
         [&] {
             Movie().RecordDocumentUndo("Move");
             Second().SetMatrix(CMatrix3::Translation({100, 20}));
             document.Undo();
             document.Redo();
         },
         0, 5},
    };
    for (const Case& c : cases) {
        Build();
        // The first picture fills the store and the second reads from it, so a count of 5 proves
        // the starting point before the change is made.
        GenerateStagePicture(Movie());
        ASSERT_TRUE(GenerateStagePicture(Movie())->IsMovieReady()) << c.change;
        EXPECT_EQ(CountKept(), 5) << c.change;
        c.make();
        EXPECT_TRUE(GenerateStagePicture(Movie())->IsMovieReady()) << c.change;
        // Each case is labelled with its change, since a failed expectation does not stop the
        // loop.
        EXPECT_EQ(m_differences, QStringList()) << c.change;
        EXPECT_EQ(CountKept(), c.kept) << c.change;
        // The picture after that keeps all.
        GenerateStagePicture(Movie());
        EXPECT_EQ(m_differences, QStringList()) << c.change;
        EXPECT_EQ(CountKept(), c.keptAfter) << c.change;
        m_differences.clear();
        // Version and outline belong to the movie and the scene, which Build does not replace, so
        // they are reset here for the next case.
        Movie().SetSwfVersion(-1);
        Scene().SetOutlineOnly(false);
    }
}

} // namespace
} // namespace zanvo
