/*
 * Drives the Transform, Reshape, Tint and Guides panels on rectangles, texts and clips placed in a
 * test scene. A test selects objects, opens a panel, works its controls, and then compares the
 * model's placement, matrix or colour terms with worked-out numbers, together with the undo count
 * and text. Transform changes an object's matrix, while Reshape changes its content and leaves the
 * scale at 100. The flag that links the two reference points is shared between tests, so those
 * that touch it set it back to false.
 */
#include "framework/controls/HandlesCtrl.h"
#include "model/editing/PlacementEdit.h"
#include "model/symbol/StageFixture.h"
#include "model/symbol/TransformGroup.h"
#include "panels/PanelContext.h"
#include "panels/PanelFixture.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/select/SelectTool.h"
#include "text/TextObj.h"

namespace zanvo {
namespace {

class PlacementPanels : public PanelFixture {
protected:
    PlacementValues Placement(int position) { return GetTransformFieldValues(Child(position)); }

    // Setting the value does not stand for a user's choice by itself; the Committed signal is
    // emitted by hand to tell the panel that a handle was picked.
    void PickHandle(int handle)
    {
        auto* handles = Find<CHandlesCtrl>("handles");
        handles->SetValue(handle);
        emit handles->Committed();
    }
};

TEST_F(PlacementPanels, ALockedAspectFillsInTheHeightAndEnterRecordsOnce)
{
    CGraphicObj* box = AddRectangle("box");
    box->SetTransformLockFlagSlot(1);
    Select({box});
    Open(PanelId::Transform);

    // The box is 200 by 100 with its aspect locked, so a width of 50 gives a height of 100 * 50 /
    // 200 = 25. Typing only updates the shown fields; the object and the undo list wait for
    // Return.
    TypeInto(Find("width"), "50");
    EXPECT_EQ(TextOf("height"), "25");
    EXPECT_EQ(UndoCount(), 0);
    QTest::keyClick(Find("width"), Qt::Key_Return);
    EXPECT_EQ(Placement(0), (PlacementValues{200, 150, 50, 25, 25, 25, 0, 0, true}));
    EXPECT_EQ(UndoText(), "Change transform for box");
    // Neither Return on an unchanged width nor an x that equals the present one may record a step,
    // so the count stays at 1.
    QTest::keyClick(Find("width"), Qt::Key_Return);
    Enter("x", "200");
    EXPECT_EQ(UndoCount(), 1);

    document.Undo();
    EXPECT_EQ(TextOf("width"), "200");
}

TEST_F(PlacementPanels, SeveralObjectsChangeSeparatelyOrAsAGroup)
{
    Select({AddRectangle("a", {100, 100}, {100, 100}), AddRectangle("b", {40, 20}, {300, 100})});
    Open(PanelId::Transform);
    // As a group, the typed width is measured against the first object: 150 / 100 gives a factor
    // of 1.5 about its centre at x = 100. The second object moves from 300 to 100 + 200 * 1.5 =
    // 400, and its width goes from 40 to 60.
    Enter("width", "150");
    EXPECT_EQ(Placement(1), (PlacementValues{400, 100, 60, 20, 150, 100}));
    Enter("y", "120");
    EXPECT_EQ(Placement(1).y, 120);
    EXPECT_EQ(UndoText(), "Change transform within " + Scene().GetDisplayName());

    Click("asGroup");
    EXPECT_FALSE(CTransformGroup::Instance().GetTransformAsGroup());
    // Outside the group the factor is the same for both, 300 / 150 = 2, but each object scales
    // about its own point, so x stays at 100 and 400. The second becomes 120 wide, not 300. The
    // quarter turn then swaps the measured width and height.
    Enter("width", "300");
    Enter("rotation", "90");
    EXPECT_EQ(Placement(0), (PlacementValues{100, 120, 100, 300, 300, 100, 90}));
    EXPECT_EQ(Placement(1), (PlacementValues{400, 120, 20, 120, 300, 100, 90}));
    EXPECT_EQ(UndoCount(), 4);
}

TEST_F(PlacementPanels, AnObjectTurnsAboutThePickedHandle)
{
    Select({AddRectangle("box")});
    Open(PanelId::Transform);
    RefPointLinkFlag() = false;
    panel->UpdateFromSelection();
    PickHandle(kRefTopLeft);
    EXPECT_EQ(UndoText(), "Change Handle for box");
    // With the points unlinked, the picked handle is only the pivot for turning; x still shows the
    // reference point at the centre.
    EXPECT_EQ(TextOf("x"), "200");
    // The pivot is the top left corner at (100, 100) and the centre lies (100, 50) away from it. A
    // quarter turn makes that offset (-50, 100), which puts the centre at (50, 200).
    Enter("rotation", "90");
    EXPECT_EQ(Placement(0), (PlacementValues{50, 200, 100, 200, 100, 100, 90}));

    Click("together");
    EXPECT_EQ(Find<CHandlesCtrl>("handles")->Value(), kRefCenter);
    // The handle belongs to the object, not to its bounds on the stage: after the turn its top
    // left corner is still at (100, 100), now the right end of the upper edge.
    PickHandle(kRefTopLeft);
    EXPECT_EQ(Placement(0), (PlacementValues{100, 100, 100, 200, 100, 100, 90}));
    EXPECT_TRUE(Find<QAbstractButton>("together")->isChecked());
    RefPointLinkFlag() = false;
}

TEST_F(PlacementPanels, CopyPasteAndReset)
{
    AddRectangle("a")->SetMatrix(CMatrix3::Scaling(2, 3).Concatenate(CMatrix3::Rotation(30)));
    AddRectangle("b", {10, 10});
    Select({&Child(0)});
    Open(PanelId::Transform);
    Click("edit-copy");
    Select({&Child(1)});
    Click("edit-paste");
    EXPECT_TRUE(Child(1).GetMatrix().IsEqual(Child(0).GetMatrix(), 1e-6));
    Enter("x", "7");
    // Reset takes away scale and rotation but keeps the position. The pasted matrix had no
    // translation, so y is 0, and x is the 7 typed just before.
    Click("edit-reset");
    EXPECT_EQ(Placement(1), (PlacementValues{7, 0, 10, 10}));
}

TEST_F(PlacementPanels, ScenesAndReadOnlyObjectsCannotBeChanged)
{
    Open(PanelId::Transform);
    EXPECT_EQ(TextOf("width"), "550");
    EXPECT_FALSE(Find("width")->isEnabled());
    AddRectangle("box")->SetReadOnlyProperties(true);
    Select({&Child(0)});
    EXPECT_FALSE(Find("x")->isEnabled());
    // A height of zero cannot be scaled to another height, so only the width of a flat object
    // stays editable.
    Select({AddRectangle("flat", {100, 0})});
    EXPECT_TRUE(Find("width")->isEnabled());
    EXPECT_FALSE(Find("height")->isEnabled());
    workspace.SetActiveDocument(nullptr);
    workspace.RefreshPanels();
    EXPECT_FALSE(Find("width")->isEnabled());
}

TEST_F(PlacementPanels, AClipOpenInTheLayoutIsNotPlacedFromInside)
{
    CSymbolObj* clip = AddRectangle("box")->WrapInMovieClip(true, true, false);
    Select({clip});
    ASSERT_TRUE(RunCommand(ID_EDIT_IN_LAYOUT));
    ASSERT_EQ(PanelContext::GetEditedObject(), clip);
    const CMatrix3 placed = clip->GetMatrix();
    const int steps = UndoCount();
    PlacementValues wider = GetTransformFieldValues(*clip);
    wider.width *= 2;

    for (const PanelId id : {PanelId::Transform, PanelId::Reshape}) {
        Open(id);
        EXPECT_FALSE(Find("width")->isEnabled());
    }
    // The functions behind the panels are called directly as well: disabled fields alone would not
    // show that the model refuses the change.
    ApplyTransform(*clip, wider);
    ApplyReshape(*clip, wider);
    Open(PanelId::Tint);
    EXPECT_FALSE(Find("Alpha:")->isEnabled());
    ApplyTint(*clip, {128, 256, 256, 256, 0, 0, 0, 0});
    EXPECT_EQ(clip->GetMatrix(), placed);
    EXPECT_EQ(clip->GetColorTransform(), CColorTransform());
    EXPECT_EQ(UndoCount(), steps);
}

TEST_F(PlacementPanels, ReshapingChangesTheContentAndKeepsTheMatrix)
{
    CGraphicObj* lined = AddRectangle("lined");
    ShapeStyle style = StyleOf(*lined);
    style.lineKind = DashKind::Solid;
    style.lineWidth = 10;
    ApplyShapeStyle({&lined, 1}, style, StyleOf(*lined), {});
    CGraphicObj* star = AddRectangle("star");
    star->GetShapeCore().MakeAutoShape(AutoShapeKind::Star, {-1000, -1000}, {1000, 1000});
    auto* text = AddNamed<CTextObj>(Scene(), "text");
    text->SetText("Some words");
    Select({text});
    text->SetUseMargins(true);
    Open(PanelId::Reshape);

    for (CSymbolObj* object : Scene().Symbols()) {
        Select({object});
        const PlacementValues before = GetReshapeFieldValues(*object);
        Enter("width", "300");
        const PlacementValues after = GetTransformFieldValues(*object);
        EXPECT_NEAR(after.width, 300, 0.11) << object->GetName().toStdString();
        EXPECT_NEAR(after.height, before.height, 0.11);
        EXPECT_NEAR(after.x, before.x, 0.11);
        EXPECT_EQ(after.scaleX, 100);
        EXPECT_EQ(UndoText(), "Reshape " + object->GetName());
        // Of the three objects only the lined rectangle can be turned through its content; the
        // star and the text have the field disabled.
        EXPECT_EQ(Find("rotation")->isEnabled(), object == lined);
    }

    Select({lined});
    // The outline is 10 wide and adds 5 on both sides, so the rectangle stands 300 by 110 before
    // the turn and 110 by 300 after it. The field falls back to 0 because the turned outline is
    // now the content itself, with no rotation left to show.
    Enter("rotation", "90");
    EXPECT_EQ(Placement(0), (PlacementValues{200, 150, 110, 300}));
    EXPECT_EQ(Find<QComboBox>("rotation")->currentText(), "0");
    Enter("scaleX", "half");
    EXPECT_EQ(Recorded().messages.size(), 1U);
}

TEST_F(PlacementPanels, ReshapeScalesBothWaysWhenLockedAndPastesASize)
{
    AddRectangle("a")->SetTransformLockFlagSlot(1);
    AddRectangle("b", {10, 10});
    Select({&Child(0)});
    Open(PanelId::Reshape);
    // The second entry of the list halves the size. With the aspect locked 200 by 100 becomes 100
    // by 50, while the reported scale stays 100 because the content was changed.
    Choose("scaleX", 1);
    EXPECT_EQ(Placement(0), (PlacementValues{200, 150, 100, 50, 100, 100, 0, 0, true}));
    EXPECT_FALSE(Find("edit-paste")->isEnabled());
    Click("edit-copy");
    Select({&Child(1)});
    // Pasting hands over the size alone: the target takes 100 by 50 but not the aspect lock of the
    // copied object.
    Click("edit-paste");
    EXPECT_EQ(Placement(1), (PlacementValues{200, 150, 100, 50}));
}

TEST_F(PlacementPanels, BothPanelsNameTheirFlipsAndTurnsAlike)
{
    for (const PanelId id : {PanelId::Transform, PanelId::Reshape}) {
        Open(id);
        QStringList tips;
        // The tips are gathered from all buttons of the panel, so the check does not depend on
        // object names or on the layout.
        for (const QAbstractButton* button : panel->findChildren<QAbstractButton*>())
            tips << button->toolTip();
        for (const QString& tip :
             {u"Flip horizontal"_qs, u"Flip vertical"_qs, u"Rotate 90°"_qs, u"Rotate -90°"_qs, u"Rotate 180°"_qs})
            EXPECT_TRUE(tips.contains(tip)) << tip.toStdString() << " in " << static_cast<int>(id);
    }
}

TEST_F(PlacementPanels, ATintChangeLeavesTheOtherTermsAlone)
{
    // Neither 129 nor 7 survives a trip through whole per cents.
    const CColorTransform odd(129, 201, 256, 256, 7, 0, 3, 0);
    AddRectangle("a")->SetColorTransform(odd);
    AddRectangle("b")->SetColorTransform({256, 0, 0, 0, 0, 9, 9, 9});
    Select({&Child(0), &Child(1)});
    Open(PanelId::Tint);
    // Applying without an edit must not write the rounded display back: 129 / 256 shows as 50 %,
    // which would return as 128.
    panel->ApplyChange();
    QTest::keyClick(Find("A:"), Qt::Key_Return);
    EXPECT_EQ(UndoCount(), 0);

    // Only the last of the eight terms changes in both objects; the others keep their own values,
    // although they differ between the two.
    Enter("add3", "40");
    EXPECT_EQ(Child(0).GetColorTransform(), CColorTransform(129, 201, 256, 256, 7, 0, 3, 40));
    EXPECT_EQ(Child(1).GetColorTransform(), CColorTransform(256, 0, 0, 0, 0, 9, 9, 40));
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(PlacementPanels, TintModesAndRunsOfClicks)
{
    AddRectangle("a")->SetColorTransform({128, 256, 256, 256, 0, 0, 0, 0});
    Select({&Child(0)});
    Open(PanelId::Tint);
    EXPECT_EQ(Find<QComboBox>("Alpha:")->currentText(), "Custom");
    Choose("Alpha:", 0);
    EXPECT_EQ(UndoText(), "Change tint for a");
    Choose("Color:", 3);
    EXPECT_EQ(UndoCount(), 1);
    // An alpha of 128 means a tint of about one half: the three colour multipliers drop to 128,
    // and red gets an added term of about 255 / 2 = 128.
    Find<CColorMenuButton>("tint")->SetValue({255, 0, 0, 128});
    emit Find<CColorMenuButton>("tint")->Committed();
    EXPECT_EQ(Child(0).GetColorTransform(), CColorTransform(256, 128, 128, 128, 0, 128, 0, 0));

    Choose("Color:", 4);
    // Five clicks on one spin field go from 50 to 55 and count as a single undo step. Changing to
    // another field, or selecting another object, starts a new step.
    for (int click = 0; click < 5; ++click)
        Find<NumberEdit>("R:")->stepUp();
    EXPECT_EQ(TextOf("R:"), "55");
    EXPECT_EQ(UndoCount(), 3);
    Find<NumberEdit>("G:")->stepUp();
    EXPECT_EQ(UndoCount(), 4);
    Select({AddRectangle("b")});
    Find<NumberEdit>("G:")->stepUp();
    EXPECT_EQ(UndoText(), "Change tint for b");
}

TEST_F(PlacementPanels, AChosenTintModeStaysWhileTheValuesFitIt)
{
    Select({AddRectangle("a")});
    Open(PanelId::Tint);
    // The values are still neutral, so they would also fit the first entry. The panel has to
    // remember the chosen mode, or the controls needed for typing would vanish at once.
    Choose("Alpha:", 2);
    EXPECT_EQ(Find<QComboBox>("Alpha:")->currentText(), "Custom");
    EXPECT_TRUE(Find("A:")->isVisible());
    EXPECT_EQ(TextOf("A:"), "100");
    Choose("Color:", 3);
    EXPECT_EQ(Find<QComboBox>("Color:")->currentText(), "Custom");
    EXPECT_TRUE(Find("tint")->isVisible());
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(PlacementPanels, CustomColorTakesTheAverageOfThePercentsAsTheyAre)
{
    // 150 % cannot be shown as a tint colour, so the panel shows the advanced terms again.
    AddRectangle("a")->SetColorTransform({256, 384, 384, 384, 0, 0, 0, 0});
    Select({&Child(0)});
    Open(PanelId::Tint);
    ASSERT_EQ(Find<QComboBox>("Color:")->currentText(), "Advanced");
    Choose("Color:", 3);
    EXPECT_EQ(Child(0).GetColorTransform(), CColorTransform(256, 384, 384, 384, 0, 0, 0, 0));
    EXPECT_EQ(Find<QComboBox>("Color:")->currentText(), "Advanced");

    // The multipliers stand at 100 %, 50 % and 0 %; their average of 50 % gives 128 for each
    // colour. The added 300 is out of the usual colour range and has to pass through unchanged.
    Child(0).SetColorTransform({256, 256, 128, 0, 0, 300, 0, 0});
    panel->UpdateFromSelection();
    Choose("Color:", 3);
    EXPECT_EQ(Child(0).GetColorTransform(), CColorTransform(256, 128, 128, 128, 0, 300, 0, 0));
}

TEST_F(PlacementPanels, AFlatObjectHasNoAspectLock)
{
    CGraphicObj* flat = AddRectangle("flat", {100, 0});
    // The flag is set on purpose: with a height of zero there is no ratio to keep, so the panel
    // hides the lock and shows it unchecked.
    flat->SetTransformLockFlagSlot(1);
    Select({flat});
    Open(PanelId::Transform);
    EXPECT_FALSE(Find("lock")->isVisible());
    EXPECT_FALSE(Find<QAbstractButton>("lock")->isChecked());
    Select({AddRectangle("box")});
    EXPECT_TRUE(Find("lock")->isVisible());
}

TEST_F(PlacementPanels, PointsThatAreApartMoveTogetherOnlyWhileDragged)
{
    Select({AddRectangle("box")});
    Open(PanelId::Transform);
    RefPointLinkFlag() = false;
    panel->UpdateFromSelection();
    PickHandle(kRefTopLeft);
    RefPointLinkFlag() = true;
    panel->UpdateFromSelection();
    EXPECT_FALSE(Find<QAbstractButton>("together")->isChecked());
    // While dragging, the linked flag alone decides the button; otherwise points that stand apart
    // show it unchecked even though the flag is set.
    Movie().GetEditState().dragging = true;
    panel->UpdateFromSelection();
    EXPECT_TRUE(Find<QAbstractButton>("together")->isChecked());
    Movie().GetEditState().dragging = false;
    RefPointLinkFlag() = false;
}

TEST_F(PlacementPanels, AHandleIsFoundToTheWholeTwip)
{
    CGraphicObj* box = AddRectangle("box");
    const CDoubleRect bounds = box->GetBounds();
    box->SetReshapeRefPointType(kRefCustom);
    for (const auto& [offset, handle] : {std::pair<double, int>{0.0, kRefTopLeft}, {-0.5, 0}}) {
        // A custom point is stored relative to the centre of the bounds. Exactly on the corner it
        // is recognised as that handle; half a twip to the left it gives 0.
        box->SetCustomReshapeRefPoint(PointOfRect(kRefTopLeft, bounds) - bounds.GetCenter() + CDoublePoint(offset, 0));
        EXPECT_EQ(FindTransformationHandle(*box), handle) << offset;
    }
}

TEST_F(PlacementPanels, TheKeyframeMarkShowsOnlyFromTheFirstEffectOn)
{
    CGraphicObj* box = AddRectangle("box");
    // The effect starts at frame 5 and runs for 5 frames. Frame 2 lies before it, 7 inside it and
    // 15 after it, where the mark still shows.
    AddMoveTo(*box, 5, 5, {1000, 0});
    Movie().SetEditMode(true);
    Select({box});
    Open(PanelId::Transform);
    const auto marked = [&](int frame) {
        Scene().SetCurrentFrame(frame, false);
        panel->UpdateFromSelection();
        return !Find<QLabel>("keyframeMark")->pixmap().isNull();
    };
    EXPECT_FALSE(marked(2)) << Scene().CheckCurrentFrameEffects();
    EXPECT_TRUE(marked(7));
    EXPECT_TRUE(marked(15));
    Movie().SetEditMode(false);
}

TEST_F(PlacementPanels, GuidesTakeSpacingAndTolerance)
{
    Open(PanelId::Guides);
    Enter("H:", "15");
    WillChooseFromMenu("12 (far)");
    Click("tolerances");
    EXPECT_EQ(Movie().GetGridSettings().spacing, CDoublePoint(15, 20));
    EXPECT_EQ(TextOf("Tolerance:"), "12");
    // A typed tolerance of 0 is not stored as such: the setting becomes 6. The spacing, the menu
    // choice and this entry make the three undo steps.
    Enter("Tolerance:", "0");
    EXPECT_EQ(Movie().GetGridSettings().snapTolerance, 6);
    EXPECT_EQ(UndoText(), "Change guides");
    EXPECT_EQ(UndoCount(), 3);

    // The panel's own prompt stays when the command's state changes.
    auto* showGuides = Find<QToolButton>("Shows or hides the guides in the layout view");
    const bool shown = Movie().GetGridSettings().showGuides;
    showGuides->click();
    QCoreApplication::processEvents();
    EXPECT_NE(Movie().GetGridSettings().showGuides, shown);
    EXPECT_NE(showGuides->isChecked(), shown);
    EXPECT_EQ(showGuides->statusTip(), "Shows or hides the guides in the layout view");
}

} // namespace
} // namespace zanvo
