/*
 * Tests the shape page of the Properties panel: line and fill styles, gradient stops, library
 * fills, the fill transform, and the defaults used by drawing tools. Controls are worked as a user
 * would, and the result is read back from the shape's own style objects rather than from the
 * panel. Handlers for dialogs and menus are registered before the click that opens them. Many
 * checks count undo steps, so a test's order of actions is part of what it expects.
 */
#include "model/library/StyleItems.h"
#include "panels/PanelFixture.h"
#include "panels/fill/FillOptionsDlg.h"
#include "panels/fill/FillStyleCtrl.h"
#include "panels/library/LibraryPicker.h"

namespace zanvo {
namespace {

class ShapePage : public PanelFixture {
protected:
    ShapePage()
    {
        Select({AddRectangle("a")});
        Open(PanelId::Properties);
    }

    CGraphicObj& Shape(int position = 0) { return Child<CGraphicObj>(position); }
    ShapeStyle Style(int position = 0) { return StyleOf(Shape(position)); }
    CFillStyleCtrl* Gradient() { return Find<CFillStyleCtrl>("gradient"); }
    // Gives a point on the colour band above the given ratio: the x comes from the marker, while
    // the y of 5 keeps the click off the marker itself.
    QPoint OnBand(int ratio) { return {Gradient()->MarkerPoint(ratio).x(), 5}; }

    std::vector<int> Ratios()
    {
        std::vector<int> ratios;
        for (const GradientValue::Stop& stop : Style().gradient.stops)
            ratios.push_back(stop.ratio);
        return ratios;
    }

    void ClickLibraryFill(int index)
    {
        auto* picker = Find<LibraryPicker>("libraryFills");
        QTest::mouseClick(picker->viewport(), Qt::LeftButton, {}, picker->CellRect(index).center());
    }

    void AddFillToLibrary(const QString& name, bool link)
    {
        // The handler must be in place before the click below, since it is what fills in and
        // accepts the dialog that the click opens. It captures by value, so it holds its own copy
        // of the name and the choice.
        WhenOpened<CXDialog>([=](CXDialog& dialog) {
            TypeInto(ControlOf(dialog, "Name:"), name);
            ControlOf<QAbstractButton>(dialog, link ? "Add to Library and create a link" : "Add a copy to Library")
                ->click();
            dialog.accept();
        });
        Click("fillLink");
    }
};

TEST_F(ShapePage, AChangeReachesAllShapesInOneStepAndNothingElse)
{
    Select({&Shape(), AddRectangle("b", {40, 40}), AddRectangle("locked")});
    Shape(2).SetReadOnlyProperties(true);
    Choose("Line:", static_cast<int>(DashKind::Dot));
    // The colour is changed behind the panel's back, so that a width entry which also wrote the
    // shown colour would be noticed.
    Shape(1).GetShapeCore().GetFirstLineStyle()->SetColor({0, 0, 255});
    Enter("lineWidth", "5000");
    EXPECT_EQ(UndoText(), "Change line widths within " + Scene().GetDisplayName());
    // A width of 5000 pixels is 100000 twips, which is cut to 65535, the most that 16 bits hold.
    EXPECT_EQ(Shape(1).GetShapeCore().GetFirstLineStyle()->GetWidth(), 65535);
    EXPECT_EQ(Style(1).lineColor, CColor(0, 0, 255));
    EXPECT_EQ(Style(1).lineKind, DashKind::Dot);
    EXPECT_EQ(Style(2).lineKind, DashKind::NoStroke);

    Choose("Fill:", static_cast<int>(FillKind::Gradient));
    // The gradient is fitted to each shape by itself: 200 pixels wide for one and 40 for the
    // other, not one common area.
    EXPECT_NEAR(Shape(0).GetShapeCore().GetFirstFillStyle()->GetFillBounds().Width(), 200 * kTwipsPerPixel, 1);
    EXPECT_NEAR(Shape(1).GetShapeCore().GetFirstFillStyle()->GetFillBounds().Width(), 40 * kTwipsPerPixel, 1);
    EXPECT_EQ(UndoCount(), 3);

    Choose("Line:", static_cast<int>(DashKind::NoStroke));
    Choose("Fill:", static_cast<int>(FillKind::None));
    // Without line and fill the layer holds no style at all, yet the page still knows red when a
    // solid fill is chosen again.
    EXPECT_FALSE(Shape().GetShapeCore().GetLayer(0)->HasStyles());
    Choose("Fill:", static_cast<int>(FillKind::Solid));
    EXPECT_EQ(Style().fillColor, CColor(255, 0, 0));
    EXPECT_TRUE(Shape().GetShapeCore().ContainsPoint({}, {}));
}

TEST_F(ShapePage, ANewLineKindGivesEveryShapeTheLineThatIsShown)
{
    Select({&Shape(), AddRectangle("b", {40, 40})});
    Choose("Line:", static_cast<int>(DashKind::Solid));
    CLineStyle& other = *Shape(1).GetShapeCore().GetFirstLineStyle();
    other.SetColor({0, 0, 255});
    other.SetWidth(3 * kTwipsPerPixel);
    // Unlike a change of width or colour alone, a new kind writes the whole line shown, so the
    // second shape loses its blue and its width of 3. The line count stays 1: the old style is
    // replaced, not joined by another.
    Choose("Line:", static_cast<int>(DashKind::Dash));
    for (const int position : {0, 1}) {
        EXPECT_EQ(Style(position).lineKind, DashKind::Dash);
        EXPECT_EQ(Style(position).lineColor, Style(0).lineColor);
        EXPECT_EQ(Style(position).lineWidth, Style(0).lineWidth);
        EXPECT_EQ(Shape(position).GetShapeCore().GetLayer(0)->Lines().GetCount(), 1);
    }
    EXPECT_EQ(UndoText(), "Change line styles within " + Scene().GetDisplayName());
}

TEST_F(ShapePage, AFillColourWithoutAFillWaitsForASolidFill)
{
    Choose("Fill:", static_cast<int>(FillKind::None));
    const int steps = UndoCount();
    WillPickColor("00ff00");
    // With no fill to colour, the page only remembers the choice; the shape and the undo list stay
    // as they are until a solid fill asks for it.
    Click("fillColor");
    EXPECT_EQ(Style().fillKind, FillKind::None);
    EXPECT_EQ(UndoCount(), steps);
    Choose("Fill:", static_cast<int>(FillKind::Solid));
    EXPECT_EQ(Style().fillColor, CColor(0, 255, 0));
}

TEST_F(ShapePage, AShapeLockedWhereItStandsKeepsItsNameButNotItsStyle)
{
    // Locking the children of the scene blocks the name but not the style. Only the lock on the
    // shape itself, set further down, disables the style fields.
    Scene().SetReadOnlyChildren(true);
    Select({&Shape()});
    EXPECT_FALSE(Find("name")->isEnabled());
    Choose("Line:", static_cast<int>(DashKind::Solid));
    Enter("lineWidth", "4");
    EXPECT_EQ(Style().lineWidth, 4);
    Shape().SetReadOnlyProperties(true);
    Select({&Shape()});
    EXPECT_FALSE(Find("lineWidth")->isEnabled());
}

TEST_F(ShapePage, FillOverlapsDisablesTheOtherStyles)
{
    Click("Fill overlaps");
    EXPECT_TRUE(Shape().GetShapeCore().GetFillOverlaps());
    EXPECT_FALSE(Find("Line:")->isEnabled() || Find("Fill:")->isEnabled());
    WillPickColor("00ff00");
    Click("fillColor");
    EXPECT_EQ(Style().fillColor, CColor(0, 255, 0));
    EXPECT_EQ(UndoText(), "Change fill color for a");
}

TEST_F(ShapePage, ACustomLineIsTypedAsAPattern)
{
    WhenOpened<CXDialog>([](CXDialog& dialog) {
        QTest::keyClick(ControlOf(dialog, "pattern"), Qt::Key_Home);
        // The x is not taken up. The result reads as runs of dash and gap: 2 on, 1 off, 2 on, 1
        // off.
        QTest::keyClicks(ControlOf(dialog, "pattern"), "-x- -");
        dialog.accept();
    });
    Choose("Line:", static_cast<int>(DashKind::Custom));
    EXPECT_EQ(Shape().GetShapeCore().GetFirstLineStyle()->GetDashes(), (DashPattern{2, 1, 2, 1}));
    EXPECT_EQ(Find<QComboBox>("Line:")->currentText(), "Custom");
}

TEST_F(ShapePage, GradientStopsAreAddedDraggedAndDraggedOut)
{
    Choose("Fill:", static_cast<int>(FillKind::Gradient));
    // Lets the gradient control, shown by the choice above, settle before marker positions are
    // taken from it.
    QCoreApplication::processEvents();
    const CMatrix3 matrix = Style().fillMatrix;
    WillPickColor("ff0000");
    // Shift snaps the position: 130 lands on 128 here, and 65 lands on 64 in the drag below.
    QTest::mouseClick(Gradient(), Qt::LeftButton, Qt::ShiftModifier, OnBand(130));
    EXPECT_EQ(Style().gradient.stops[1], (GradientValue::Stop{{255, 0, 0}, 128}));
    EXPECT_EQ(UndoText(), "Gradient point 2 added");
    EXPECT_EQ(UndoCount(), 2);

    QTest::mousePress(Gradient(), Qt::LeftButton, {}, Gradient()->MarkerPoint(128));
    // Slightly past the end the stop stays on the band, but 255 is already taken, so it stops at
    // 254. Further out it leaves the gradient, and it comes back with its colour when the pointer
    // returns before the release. The whole drag is one undo step.
    MoveMouse(Gradient(), OnBand(255) + QPoint(5, 0), Qt::LeftButton);
    EXPECT_EQ(Ratios(), (std::vector{0, 254, 255}));
    MoveMouse(Gradient(), OnBand(255) + QPoint(30, 0), Qt::LeftButton);
    EXPECT_EQ(Ratios(), (std::vector{0, 255}));
    MoveMouse(Gradient(), OnBand(65), Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseRelease(Gradient(), Qt::LeftButton, {}, OnBand(65));
    EXPECT_EQ(Style().gradient.stops[1], (GradientValue::Stop{{255, 0, 0}, 64}));
    EXPECT_EQ(UndoCount(), 3);

    // The last stop cannot leave.
    for (const int ratio : {255, 64, 0}) {
        QTest::mousePress(Gradient(), Qt::LeftButton, {}, Gradient()->MarkerPoint(ratio));
        MoveMouse(Gradient(), OnBand(255) + QPoint(30, 0), Qt::LeftButton);
        QTest::mouseRelease(Gradient(), Qt::LeftButton);
    }
    EXPECT_EQ(Ratios(), std::vector{255});
    EXPECT_EQ(Style().fillMatrix, matrix);

    // Seven clicks from 20 to 140 join the one remaining stop to make eight. A ninth click is
    // refused and records nothing.
    for (int ratio = 20; ratio <= 140; ratio += 20) {
        WhenOpened([](QWidget&) {});
        QTest::mouseClick(Gradient(), Qt::LeftButton, {}, OnBand(ratio));
    }
    const int steps = UndoCount();
    QTest::mouseClick(Gradient(), Qt::LeftButton, {}, OnBand(200));
    EXPECT_EQ(Ratios().size(), 8U);
    EXPECT_EQ(UndoCount(), steps);
}

TEST_F(ShapePage, TheGradientMenuRecordsUndo)
{
    Choose("Fill:", static_cast<int>(FillKind::Gradient));
    QCoreApplication::processEvents();
    // The handlers are nested because the menu entry opens a dialog of its own, whose handler has
    // to be ready before the entry is clicked.
    WhenOpened<QMenu>([](QMenu& menu) {
        WhenOpened<CXDialog>([](CXDialog& dialog) {
            // A position of 300 is cut to 255, the end of the band, so two stops then share one
            // place.
            TypeInto(ControlOf(dialog, "Position:"), "300");
            dialog.accept();
        });
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(menu.actions()[3]).center());
    });
    OpenContextMenu(Gradient(), Gradient()->MarkerPoint(0));
    EXPECT_EQ(Ratios(), (std::vector{255, 255}));
    EXPECT_EQ(Style().gradient.stops, Gradient()->Value());
    WillChooseFromMenu("Delete point");
    OpenContextMenu(Gradient(), Gradient()->MarkerPoint(255));
    EXPECT_EQ(Style().gradient.stops, (GradientValue::Stops{{{255, 255, 255}, 255}}));
    WillChooseFromMenu("Reset");
    OpenContextMenu(Gradient(), OnBand(100));
    EXPECT_EQ(Style().gradient, GradientValue());
    EXPECT_EQ(UndoCount(), 4);
    document.Undo();
    EXPECT_EQ(Gradient()->Value().size(), 1U);
}

TEST_F(ShapePage, LibraryFillsAreCopiedLinkedChangedAndLetGo)
{
    Movie().MakeColorItem(std::make_shared<CSolidColor>(CColor(0, 0, 255)), "blue");
    AddFillToLibrary("red", false);
    EXPECT_EQ(UndoText(), "Add fill red to library");
    // On a shape without a link, a click on a library fill copies its colour and leaves the link
    // empty.
    ClickLibraryFill(0);
    EXPECT_EQ(Style().fillColor, CColor(0, 0, 255));
    EXPECT_EQ(Style().fillLink, "");

    WillPickColor("00ff00");
    Click("fillColor");
    AddFillToLibrary("green", true);
    EXPECT_EQ(Find<QComboBox>("Fill:")->currentText(), "green");
    // The shape is linked by now, so the same kind of click moves the link to red instead of
    // copying the colour.
    ClickLibraryFill(1);
    EXPECT_EQ(UndoText(), "Set fill link for red");
    WillPickColor("800000");
    // A colour picked while the fill is linked changes the library entry itself, and undo restores
    // it there.
    Click("fillColor");
    EXPECT_EQ(Movie().FindLibraryColor("red")->GetColor(), CColor(128, 0, 0));
    document.Undo();
    EXPECT_EQ(Movie().FindLibraryColor("red")->GetColor(), CColor(255, 0, 0));

    // Choosing a plain solid fill drops the link but keeps the colour it stood for. The undo
    // brings the link back for the deletion that follows.
    Choose("Fill:", static_cast<int>(FillKind::Solid));
    EXPECT_EQ(UndoText(), "Break fill link for red");
    EXPECT_EQ(Style().fillColor, CColor(255, 0, 0));
    document.Undo();

    WhenOpened<QMenu>([](QMenu& menu) {
        WhenOpened<CXDialog>([](CXDialog& dialog) {
            ControlOf<QAbstractButton>(dialog, "Convert the links into copies before deleting")->click();
            dialog.accept();
        });
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(menu.actions()[2]).center());
    });
    auto* picker = Find<LibraryPicker>("libraryFills");
    OpenContextMenu(picker->viewport(), picker->CellRect(1).center());
    EXPECT_EQ(NamesOf(picker->Items()), "blue green");
    EXPECT_EQ(Style().fillLink, "");
    EXPECT_EQ(Style().fillColor, CColor(255, 0, 0));
}

TEST_F(ShapePage, TheFillTransformIsEditedAndFitted)
{
    Choose("Fill:", static_cast<int>(FillKind::Gradient));
    const CMatrix3 fitted = Style().fillMatrix;
    WhenOpened<QMenu>([](QMenu& menu) {
        WhenOpened<CXDialog>([](CXDialog& dialog) {
            // A gradient square is 32768 twips wide, so 256 pixels are 256 * 20 / 32768 = 15.625
            // %. The height keeps its fitted scale.
            TypeInto(ControlOf(dialog, "width"), "256");
            EXPECT_EQ(ControlOf<NumberEdit>(dialog, "scaleX")->text(), "15.625");
            dialog.accept();
        });
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(menu.actions().back()).center());
    });
    Click("fillTransform");
    EXPECT_EQ(Style().fillMatrix, CMatrix3::Scaling(0.15625, fitted.D()));
    EXPECT_EQ(UndoText(), "Change fill transform for a");
    WillChooseFromMenu("Fit to Shape");
    Click("fillTransform");
    EXPECT_EQ(Style().fillMatrix, fitted);

    // There is nothing to fit to in a shape without area.
    Shape().GetShapeCore().ApplyMatrix(CMatrix3::Scaling(1, 0), false);
    WillChooseFromMenu("Fit to Shape");
    Click("fillTransform");
    EXPECT_EQ(Style().fillMatrix, fitted);
}

TEST_F(ShapePage, ALockedImageKeepsItsProportionsInTheFillTransform)
{
    CFillOptionsDlg dialog({.matrix = {}, .imageSize = {200, 100}});
    ShowActive(dialog);
    // The image is 200 by 100, so a height of 50 means a scale of 0.5, and the locked width
    // follows to 100.
    TypeInto(ControlOf(dialog, "height"), "50");
    EXPECT_EQ(ControlOf<NumberEdit>(dialog, "width")->text(), "100");
    dialog.accept();
    EXPECT_EQ(dialog.GetMatrix(), CMatrix3::Scaling(0.5, 0.5));
}

TEST_F(ShapePage, WithADrawingToolItEditsTheStyleOfShapesToCome)
{
    // With nothing selected and a drawing tool active, the page edits the scratch object that
    // holds the style of new shapes. The existing shape is untouched and there is nothing to undo.
    Scene().DeselectAll();
    workspace.SetCurrentTool(ToolId::Rectangle);
    EXPECT_FALSE(Find("name")->isEnabled());
    Enter("lineWidth", "3");
    EXPECT_EQ(StyleOf(Movie().GetScratchGraphicObj()).lineWidth, 3);
    EXPECT_EQ(Style().lineKind, DashKind::NoStroke);
    EXPECT_EQ(UndoCount(), 0);
}

} // namespace
} // namespace zanvo
