#include "media/ExternalObj.h"
#include "model/symbol/TransformGroup.h"
#include "stage/ViewFixture.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/select/SelectTool.h"
#include "stage/select/SizedBoxes.h"
#include "stage/workspace/DisplayOptions.h"
#include "text/TextObj.h"

namespace zanvo {
namespace {

struct Setting {
    double zoom;
    bool showOriginal;
};

// Every drag must come out the same at any zoom, whether it is previewed or applied step by step.
class Transform : public ViewFixture, public testing::WithParamInterface<Setting> {
protected:
    Transform()
    {
        kOptionShowOriginalPosition.Set(GetParam().showOriginal);
        ShowAt(GetParam().zoom);
        AddBoxAt(kBox);
        Scene().SelectChildAt(0);
    }

    CShapeCore& Core() { return static_cast<CGraphicObj&>(Child(0)).GetShapeCore(); }
    // The ring that turns or skews lies a fixed distance outside the handle on the screen.
    QPointF Beside(QPointF handle, QPointF direction) { return handle + direction * 13 / GetParam().zoom; }
    void TurnAbout(QPointF center, QPointF from, double degrees, Keys keys = {})
    {
        Drag(from, center + CMatrix3::Rotation(degrees).TransformVector(CDoublePoint(from - center)).ToPointF(), keys);
    }
    CTextObj& AddText(TextKind kind)
    {
        CTextObj& text = *Scene().InsertChildFirst(std::make_unique<CTextObj>("some words to wrap", &Scene()));
        text.SetUseMargins(true);
        text.SetKind(kind);
        text.SetAutoHeight(kind == TextKind::Static);
        text.ResizeBox(100, 60);
        text.MoveRefPointTo({0, 0});
        text.ApplyOffset(CDoublePoint(kBox.topLeft() - BoundsOf(text).topLeft()).Scaled(kTwipsPerPixel));
        Scene().SelectChildObject(&text);
        return text;
    }

    static constexpr QRect kBox{40, 40, 100, 60};
};

INSTANTIATE_TEST_SUITE_P(Stage, Transform, testing::Values(Setting{1, true}, Setting{2, false}, Setting{0.5, true}));

TEST_P(Transform, HandlesResizeOrScaleAShape)
{
    const struct {
        QPoint from;
        QPoint to;
        Keys keys;
        QRect result;
    } cases[] = {
        {{140, 100}, {240, 130}, {}, {40, 40, 200, 90}},   {{40, 40}, {90, 20}, {}, {90, 20, 50, 80}},
        {{140, 70}, {190, 10}, {}, {40, 40, 150, 60}},     {{90, 40}, {70, 30}, kAlt, {40, 30, 100, 80}},
        {{140, 100}, {160, 110}, kAlt, {20, 30, 140, 80}}, {{140, 100}, {252, 140}, kShift, {40, 40, 200, 120}},
        {{140, 70}, {10, 70}, {}, {10, 40, 30, 60}},
    };
    for (const SelectMode mode : {SelectMode::Selection, SelectMode::Transform}) {
        workspace.SetSelectMode(mode);
        // The status bar tells which of the two a handle does while it is held.
        Press({140, 100});
        MoveTo({150, 110});
        EXPECT_EQ(workspace.status, mode == SelectMode::Selection
                                        ? "Dragging handles changes the size rather than scaling, stroke and text "
                                          "widths stay the same"
                                        : "Dragging handles changes the scale rather than resizes");
        Release({150, 110});
        EXPECT_EQ(workspace.status, "");
        document.Undo();
        for (const auto& drag : cases) {
            SCOPED_TRACE(&drag - cases);
            Drag(drag.from, drag.to, drag.keys);
            EXPECT_EQ(BoundsOf(Child(0)), drag.result);
            EXPECT_EQ(ColorAt(drag.result.topLeft() + QPoint(14, 14)), Qt::red);
            EXPECT_EQ(Child(0).GetMatrix().GetScale() == CDoublePoint(1, 1), mode == SelectMode::Selection);
            document.Undo();
            EXPECT_EQ(BoundsOf(Child(0)), kBox);
        }

        // Held by a point on the top edge, the top handle has nothing to scale by.
        Drag({90, 70}, {60, 40});
        ASSERT_EQ(Child(0).GetReshapeRefPointTransformed(), CDoublePoint(60, 40));
        Drag({90, 40}, {90, 20}, kAlt);
        EXPECT_EQ(BoundsOf(Child(0)), kBox);
        EXPECT_TRUE(std::isfinite(Child(0).GetMatrix().GetScale().y));
        while (document.CanUndo())
            document.Undo();
    }
}

TEST_P(Transform, ResizingKeepsTheLineWidthAndStretchesTheFill)
{
    CShapeWithStyle& layer = *Core().GetLayer(0);
    const int line = layer.Lines().Add(std::make_unique<CLineStyle>(CColor(0, 0, 0), 8 * kTwipsPerPixel));
    const int fill = layer.Fills().Add(std::make_unique<CFillGrad>());
    layer.SetEdgeStyles({.line = StyleChange{.to = line}, .fill0 = StyleChange{.to = fill}});
    Core().DropUnusedStyles();
    Core().FitFills();
    const double fillWidth = Core().GetFirstFillStyle()->GetFillBounds().Width();
    Drag({144, 70}, {244, 70});
    EXPECT_EQ(BoundsOf(Child(0)), QRect(36, 36, 208, 68));
    EXPECT_NEAR(Core().GetFirstFillStyle()->GetFillBounds().Width(), 2 * fillWidth, 1);
}

TEST_P(Transform, AResizedShapeKeepsItsReferencePointsWhereTheNewSizeCarriesThem)
{
    Child(0).SetRefPointType(kRefTopRight, false);
    Child(0).SetReshapeRefPointType(kRefBottomRight);
    Drag({140, 70}, {240, 70});
    ASSERT_EQ(BoundsOf(Child(0)), QRect(40, 40, 200, 60));
    EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(240, 40));
    EXPECT_EQ(Child(0).GetReshapeRefPointTransformed(), CDoublePoint(240, 100));
    // From now on they are kept from the centre, so a drag of a vertex leaves them where they are.
    EXPECT_EQ(Child(0).GetRefPointType(), kRefCustom);
    EXPECT_EQ(Child(0).GetReshapeRefPointType(), kRefCustom);
}

TEST_P(Transform, WithAltAResizedShapeKeepsItsReshapePointToTheHalfTwipThatItIsStoredIn)
{
    Child(0).SetReshapeRefPointType(kRefCustom);
    Child(0).SetCustomReshapeRefPoint({10.5, 0});
    const CDoublePoint before = Child(0).GetReshapeRefPointTransformed();
    Drag({140, 70}, {190, 70}, kAlt);
    ASSERT_GT(BoundsOf(Child(0)).width(), 150);
    EXPECT_NEAR(Child(0).GetReshapeRefPointTransformed().x, before.x, 1e-9);
    EXPECT_NEAR(Child(0).GetReshapeRefPointTransformed().y, before.y, 1e-9);
}

TEST_P(Transform, ATurnedObjectIsStretchedAlongItsOwnAxis)
{
    Child(0).SetMatrix(CMatrix3::Rotation(90).Concatenated(Child(0).GetMatrix()));
    Drag({90, 120}, {70, 150});
    EXPECT_EQ(BoundsOf(Child(0)), QRect(60, 20, 60, 130));
    EXPECT_EQ(Child(0).GetMatrix().GetAxisAngles().Round(), CDoublePoint(90, 180));
}

// The handles of a turned box stay on its own axes: a corner dragged out keeps the angle, one dragged back across
// the fixed corner mirrors the box rather than turning it.
TEST_P(Transform, AScaleDragOfATurnedBoxKeepsItsAngleAndMirrorsAcrossTheFixedCorner)
{
    const CMatrix3 turned = CMatrix3::Rotation(30).Concatenated(Child(0).GetMatrix());
    Child(0).SetMatrix(turned);
    // Points of the box, in pixels from its centre, as the view shows them.
    const auto onView = [&](CDoublePoint local) {
        return (turned.TransformPoint(local.Scaled(kTwipsPerPixel)) / kTwipsPerPixel).ToPointF();
    };
    const auto corner = [&](int index) {
        const CSymbolObj& box = Child(0);
        const CDoublePoint at = box.GetMatrix().TransformPoint(box.GetHandles(kCornerHandleCount, true)[index]);
        return at / kTwipsPerPixel;
    };
    const CDoublePoint fixed = corner(0);
    const struct {
        CDoublePoint to;
        CDoublePoint angles;
    } cases[] = {
        {{90, 50}, {30, 120}},
        {{-70, 30}, {210, 120}},
        {{-60, -40}, {210, 300}},
    };
    for (const auto& [to, angles] : cases) {
        Drag(onView({50, 30}), onView(to));
        EXPECT_NEAR(NormalizeAngleDegrees(Child(0).GetMatrix().GetAxisAngles().x - angles.x), 0, 1e-6) << to.x;
        EXPECT_NEAR(NormalizeAngleDegrees(Child(0).GetMatrix().GetAxisAngles().y - angles.y), 0, 1e-6) << to.x;
        // The pointer lands on whole pixels of the screen.
        EXPECT_LT(corner(0).DistanceTo(fixed), 0.05) << to.x;
        EXPECT_LT(corner(2).DistanceTo(CDoublePoint(onView(to))), 1.5 / std::min(GetParam().zoom, 1.0)) << to.x;
        document.Undo();
    }
}

TEST_P(Transform, CornersTurnAndSidesSkew)
{
    const QPointF center(90, 70);
    const auto angles = [&] { return Child(0).GetMatrix().GetAxisAngles(); };
    TurnAbout(center, Beside({140, 100}, {1, 1}), 50, kShift);
    EXPECT_EQ(angles(), CDoublePoint(45, 135));
    EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(center));
    document.Undo();
    TurnAbout(center, Beside({140, 100}, {1, 1}), 10, kShift);
    EXPECT_EQ(Child(0).GetMatrix(), CMatrix3::Translation(CDoublePoint(center).Scaled(kTwipsPerPixel)));
    document.Undo();

    TurnAbout(center, Beside({140, 70}, {1, 0}), 30);
    EXPECT_NEAR(angles().x, 30, 1.5);
    EXPECT_EQ(angles().y, 90);
    document.Undo();

    TurnAbout({140, 100}, Beside({40, 40}, {-1, -1}), 180, kAlt | kShift);
    EXPECT_EQ(BoundsOf(Child(0)), kBox.translated(100, 60));
}

TEST_P(Transform, ATurnGoesOnRoundPastHalfACircleAndOutsideTransformModeShowsAPreview)
{
    const QPointF center(90, 70);
    const QPointF corner = Beside({140, 100}, {1, 1});
    const auto around = [&](double degrees) {
        return center + CMatrix3::Rotation(degrees).TransformVector(CDoublePoint(corner - center)).ToPointF();
    };
    for (const SelectMode mode : {SelectMode::Selection, SelectMode::Transform}) {
        SCOPED_TRACE(static_cast<int>(mode));
        workspace.SetSelectMode(mode);
        Press(corner);
        for (const double degrees : {60, 120, 170, 190, 250})
            MoveTo(around(degrees));
        // A shape keeps its place while a turn outside Transform mode is only previewed.
        const bool previewed = GetParam().showOriginal || mode == SelectMode::Selection;
        EXPECT_EQ(Child(0).GetDragMatrix().IsWZero(), !previewed);
        // A pixel at the smallest zoom is a degree here.
        const auto turnedTo = [&](const CDoublePoint& angles) {
            const CDoublePoint turned = Child(0).GetMatrix().GetAxisAngles();
            return std::abs(turned.x - angles.x) < 1.5 && std::abs(turned.y - angles.y) < 1.5;
        };
        EXPECT_TRUE(turnedTo(previewed ? CDoublePoint(0, 90) : CDoublePoint(-110, -20)));
        MoveTo(around(280));
        Release(around(280));
        EXPECT_TRUE(turnedTo({-80, 10}));
        EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(center));
        document.Undo();
    }
}

TEST_P(Transform, SeveralObjectsChangeAsOneOrEachByItself)
{
    AddBoxAt({160, 120, 80, 40});
    Scene().SelectAllChildren();
    for (const SelectMode mode : {SelectMode::Selection, SelectMode::Transform}) {
        workspace.SetSelectMode(mode);
        Drag({240, 160}, {140, 220});
        EXPECT_EQ(BoundsOf(Child(0)), QRect(40, 40, 50, 90));
        EXPECT_EQ(BoundsOf(Child(1)), QRect(100, 160, 40, 60));
        document.Undo();
        TurnAbout({140, 100}, Beside({240, 160}, {1, 1}), 178, kShift);
        EXPECT_EQ(BoundsOf(Child(0)), QRect(140, 100, 100, 60));
        EXPECT_EQ(BoundsOf(Child(1)), QRect(40, 40, 80, 40));
        document.Undo();
    }

    ASSERT_TRUE(RunCommand(ID_TRANSFORM_AS_GROUP));
    Drag({40, 100}, {90, 130});
    EXPECT_EQ(BoundsOf(Child(0)), QRect(90, 40, 50, 90));
    EXPECT_EQ(BoundsOf(Child(1)), QRect(200, 120, 40, 60));
    document.Undo();
    TurnAbout({90, 70}, Beside({140, 40}, {1, -1}), 92, kShift);
    EXPECT_EQ(BoundsOf(Child(1)), QRect(180, 100, 40, 80));
}

TEST_P(Transform, AGroupIsScaledWithWhatItHolds)
{
    auto* group = Scene().InsertChildFirst(std::make_unique<CSymbolObj>(&Scene()));
    const CGraphicObj* inner = AddBoxAt({160, 120, 40, 40}, group);
    AddBoxAt({200, 160, 40, 40}, group);
    group->SetExpanded(false);
    Scene().SelectChildObject(group);
    Drag({160, 120}, {80, 160});
    EXPECT_EQ(BoundsOf(*group), QRect(80, 160, 160, 40));
    EXPECT_EQ(BoundsOf(*inner), QRect(80, 160, 80, 20));
}

TEST_P(Transform, ATextBoxGrowsWhileItsLettersStay)
{
    CTextObj& field = AddText(TextKind::Dynamic);
    const QRect box = BoundsOf(field);
    Drag({140, 40}, {160, 10});
    EXPECT_EQ(BoundsOf(field).bottomLeft(), box.bottomLeft());
    EXPECT_EQ(BoundsOf(field).width(), 120);
    EXPECT_GT(BoundsOf(field).height(), box.height());
    EXPECT_EQ(field.GetMatrix().GetScale(), CDoublePoint(1, 1));
    EXPECT_FALSE(field.GetPendingSize());

    CTextObj& text = AddText(TextKind::Static);
    const QRect before = BoundsOf(text);
    const QPointF side = QRectF(before).center() + QPointF(50, 0);
    Drag(side, side + QPointF(100, 0));
    EXPECT_EQ(BoundsOf(text).topLeft(), before.topLeft());
    EXPECT_EQ(BoundsOf(text).width(), 200);
    EXPECT_LT(BoundsOf(text).height(), before.height());
    // Its height follows the words, so its corners and its top and bottom do not size it.
    for (const QPointF handle :
         {QRectF(BoundsOf(text)).bottomRight(), QRectF(BoundsOf(text)).topLeft() + QPointF(100, 0)}) {
        const QSize size = BoundsOf(text).size();
        Drag(handle, handle + QPointF(30, 30));
        EXPECT_EQ(BoundsOf(text).size(), size);
        Scene().SelectChildObject(&text);
    }

    workspace.SetSelectMode(SelectMode::Transform);
    const QPointF right = QRectF(BoundsOf(text)).center() + QPointF(100, 0);
    Drag(right, right - QPointF(100, 0));
    EXPECT_NEAR(text.GetMatrix().GetScale().x, 0.5, 0.01);
}

// A text in columns is lengthened by its top and bottom; while the old position is shown, only its outline grows
// until the button is let go.
TEST_P(Transform, AColumnTextShowsItsNewLengthOnTheOutlineUntilTheDragEnds)
{
    CTextObj& text = AddText(TextKind::Static);
    text.SetTextFlow(kFlowColumnsRightwards);
    text.EnsureLayout();
    const int width = text.GetOptions().boxWidth;
    const QRect before = BoundsOf(text);
    const QPointF bottom(QRectF(before).center().x(), before.bottom() + 1);
    Press(bottom);
    MoveTo(bottom + QPointF(0, 20));
    MoveTo(bottom + QPointF(0, 40));
    EXPECT_EQ(text.GetOptions().boxWidth, GetParam().showOriginal ? width : width + 40 * kTwipsPerPixel);
    EXPECT_NEAR(text.GetSelectionStageBounds(false).Height() / kTwipsPerPixel, before.height() + 40, 1);
    // Laid out anew only when it is resized at once, in fewer columns.
    if (GetParam().showOriginal)
        EXPECT_NEAR(text.GetSelectionStageBounds(false).Width() / kTwipsPerPixel, before.width(), 1);
    Release(bottom + QPointF(0, 40));
    EXPECT_EQ(text.GetOptions().boxWidth, width + 40 * kTwipsPerPixel);
    EXPECT_EQ(BoundsOf(text).top(), before.top());
    EXPECT_FALSE(text.GetPendingSize());
}

// A text without a box has no size of its own to change, so its handles scale it in any mode.
TEST_P(Transform, ATextWithoutABoxIsScaledByItsHandles)
{
    CTextObj& added = AddText(TextKind::Static);
    added.SetUseMargins(false);
    added.MoveRefPointTo({0, 0});
    added.ApplyOffset(CDoublePoint(kBox.topLeft() - BoundsOf(added).topLeft()).Scaled(kTwipsPerPixel));
    ASSERT_FALSE(added.HasBox());
    // Undo puts back the objects as they were, so the text is looked up again after it.
    for (const SelectMode mode : {SelectMode::Selection, SelectMode::Transform}) {
        SCOPED_TRACE(int(mode));
        workspace.SetSelectMode(mode);
        const QRectF before = BoundsOf(Child(0));
        const QPointF right = QPointF(before.right(), before.center().y());
        Drag(right, right + QPointF(before.width(), 0));
        EXPECT_NEAR(Child(0).GetMatrix().GetScale().x, 2, 0.02);
        EXPECT_EQ(BoundsOf(Child(0)).left(), int(before.left()));
        document.Undo();
        EXPECT_EQ(Child(0).GetMatrix().GetScale(), CDoublePoint(1, 1));
    }
}

TEST_P(Transform, ABoxIsSizedInWholeTwipsRoundedUpAndShrinksToNothingWhenDraggedThroughItself)
{
    for (const TextKind kind : {TextKind::Static, TextKind::Dynamic}) {
        SCOPED_TRACE(int(kind));
        CTextObj& text = AddText(kind);
        SetBoxSize(text, {33.33, 60}, {1.5, 1});
        EXPECT_EQ(text.GetResizableSize()->x, 50);
        // The outline that stands for the box while the old position is shown has the size that the box will take.
        ASSERT_TRUE(PreviewBoxSize(text, {33.33, 60.01}, {1.5, 1}));
        EXPECT_EQ(*text.GetPendingSize(), CDoublePoint(50, 60));
        PreviewBoxSize(text, {33.33, 60}, {0, 1});
        EXPECT_EQ(text.GetPendingSize()->x, kind == TextKind::Dynamic ? 4 : 0);
        EndBoxPreview(text);

        // As narrow as its words let it be, the gutters of an edit field included.
        CTextObj& narrowest = AddText(kind);
        SetBoxSize(narrowest, *text.GetResizableSize(), {0, 1});
        ASSERT_LT(narrowest.GetResizableSize()->x, 40);
        narrowest.ApplyOffset({0, 200 * kTwipsPerPixel});
        Scene().SelectChildObject(&text);

        const QRectF box = BoundsOf(text);
        const QPointF right(box.right(), box.center().y());
        Drag(right, right - QPointF(box.width() + 30, 0));
        EXPECT_EQ(text.GetResizableSize()->x, narrowest.GetResizableSize()->x);
        EXPECT_EQ(BoundsOf(text).left(), box.left());
        EXPECT_EQ(text.GetMatrix().GetScale(), CDoublePoint(1, 1));
        document.Undo();
        EXPECT_EQ(Child(1).GetResizableSize()->x, 50);
    }
}

TEST_P(Transform, ExternalMediaShowTheirNewSizeOnTheOutlineWhileTheOldPositionIsShown)
{
    Scene().DeleteChildAt(0);
    auto* video = Scene().InsertChildFirst(std::make_unique<CExternalObj>(&Scene()));
    video->SetSize(100, 60);
    video->SetPosition(CDoublePoint(QRectF(kBox).center()).Scaled(kTwipsPerPixel));
    Scene().SelectChildObject(video);
    ASSERT_EQ(BoundsOf(*video), kBox);

    const bool previewed = GetParam().showOriginal;
    Press({140, 100});
    MoveTo({165, 115});
    MoveTo({190, 130});
    EXPECT_EQ(video->GetWidth(), previewed ? 100 : 150);
    EXPECT_EQ(video->GetPendingSize(), previewed ? std::optional(CDoublePoint(150, 90)) : std::nullopt);
    const QImage outline = Paint();
    EXPECT_NE(outline.pixelColor(InView({190, 115})), Qt::white);
    Release({190, 130});
    EXPECT_EQ(BoundsOf(*video), QRect(40, 40, 150, 90));
    EXPECT_FALSE(video->GetPendingSize());
    EXPECT_EQ(video->GetMatrix().GetScale(), CDoublePoint(1, 1));
}

TEST_P(Transform, AFieldKeepsTheCornerAcrossFromItsHandleOrWithAltItsCentre)
{
    CTextObj& field = AddText(TextKind::Dynamic);
    const QRect box = BoundsOf(field);
    Drag(QRectF(box).bottomLeft(), QRectF(box).bottomLeft() - QPointF(20, 0));
    EXPECT_EQ(BoundsOf(field), box.adjusted(-20, 0, 0, 0));
    Drag(QRectF(box).bottomLeft() - QPointF(20, 0), QRectF(box).bottomLeft() - QPointF(40, 0), kAlt);
    EXPECT_EQ(BoundsOf(field), box.adjusted(-40, 0, 20, 0));
}

TEST_P(Transform, AnotherSelectedTextTakesTheScaleInItsBoxRoundedUpAndAFieldCountsItsGutter)
{
    CTextObj* text = &AddText(TextKind::Static);
    text->SetAutoHeight(false);
    text->ApplyOffset(CDoublePoint(0, 100 * kTwipsPerPixel));
    CTextObj* field = &AddText(TextKind::Dynamic);
    field->ApplyOffset(CDoublePoint(0, 200 * kTwipsPerPixel));
    const CZanvoObj::SelectionList all{&Child(2), text, field};
    Scene().SelectObjects(all);
    // A field's box is 4 pixels narrower than its size.
    ASSERT_EQ(field->GetOptions().boxWidth, 96 * kTwipsPerPixel);
    const QRect group = BoundsOf(*text).united(BoundsOf(Child(2))).united(BoundsOf(*field));
    const QPointF right(group.right() + 1, QRectF(group).center().y());
    Drag(right, right + QPointF(group.width() / 2, 0));
    EXPECT_EQ(BoundsOf(Child(2)).width(), 150);
    EXPECT_EQ(text->GetOptions().boxWidth, 150 * kTwipsPerPixel);
    EXPECT_EQ(field->GetOptions().boxWidth, 146 * kTwipsPerPixel);
    EXPECT_EQ(text->GetMatrix().GetScale(), CDoublePoint(1, 1));
}

// Sizing a group keeps each member's own scale, so that a text drawn twice as wide keeps its letters that wide and
// its box takes what the drag adds.
TEST_P(Transform, AGroupSizedByItsHandlesKeepsEachMembersOwnScale)
{
    Scene().DeleteChildAt(0);
    CTextObj& field = AddText(TextKind::Dynamic);
    CMatrix3 wide = field.GetMatrix();
    wide.SetScaleKeepAngles(2, 1);
    field.SetMatrix(wide);
    field.ApplyOffset(CDoublePoint(kBox.topLeft() - BoundsOf(field).topLeft()).Scaled(kTwipsPerPixel));
    ASSERT_EQ(BoundsOf(field).width(), 200);
    const CGraphicObj* box = AddBoxAt({300, 40, 100, 60});
    Scene().SelectAllChildren();
    ASSERT_TRUE(CTransformGroup::Instance().GetTransformAsGroup());
    const QRect group = BoundsOf(field).united(BoundsOf(*box));
    const QPointF right(group.right() + 1, QRectF(group).center().y());
    Drag(right, right + QPointF(group.width() / 2, 0));
    EXPECT_NEAR(field.GetMatrix().GetScale().x, 2, 1e-9);
    EXPECT_NEAR(field.GetMatrix().GetScale().y, 1, 1e-9);
    EXPECT_EQ(field.GetOptions().boxWidth, 146 * kTwipsPerPixel);
    EXPECT_EQ(BoundsOf(field).width(), 300);
}

TEST_P(Transform, ExternalMediaTakeTheirNewSizeInWholePixelsAndNoWidthWhenMirrored)
{
    auto* external = Scene().InsertChildFirst(std::make_unique<CExternalObj>(&Scene()));
    external->SetSize(100, 60);
    external->SetPosition(CDoublePoint(300, 300).Scaled(kTwipsPerPixel));
    Scene().SelectChildObject(external);
    const QRect box = BoundsOf(*external);
    const QPointF right(box.right() + 1, QRectF(box).center().y());
    Drag(right, right + QPointF(30, 0));
    EXPECT_EQ(external->GetWidth(), 130);
    EXPECT_EQ(external->GetHeight(), 60);
    EXPECT_EQ(external->GetMatrix().GetScale(), CDoublePoint(1, 1));
    EXPECT_EQ(BoundsOf(*external).left(), box.left());
    Drag(right + QPointF(30, 0), right - QPointF(300, 0));
    EXPECT_EQ(external->GetWidth(), 0);
    EXPECT_EQ(external->GetMatrix().GetScale(), CDoublePoint(1, 1));
}

TEST_P(Transform, ExternalMediaInAGroupKeepTheirReshapePointWhereTheGroupTakesIt)
{
    Scene().DeleteChildAt(0);
    CExternalObj* media[2];
    for (const int index : {0, 1}) {
        media[index] = Scene().InsertChildFirst(std::make_unique<CExternalObj>(&Scene()));
        media[index]->SetSize(index ? 101 : 100, 60);
    }
    media[0]->SetPosition(CDoublePoint(90, 70).Scaled(kTwipsPerPixel));
    media[1]->SetPosition(CDoublePoint(300, 70).Scaled(kTwipsPerPixel));
    const CZanvoObj::SelectionList both{media[0], media[1]};
    Scene().SelectObjects(both);
    // The right side of the group, which scales about its left side at 40 pixels.
    Press({351, 70});
    MoveTo({366, 70});
    MoveTo({381, 70});
    const CSymbolObj* group = CTransformGroup::Instance().Build(Movie());
    ASSERT_TRUE(group);
    const double ratio = group->GetMatrix().GetScale().x;
    ASSERT_GT(ratio, 1.05);
    Release({381, 70});
    // The width is rounded to whole pixels about the centre, not from the left.
    EXPECT_EQ(media[1]->GetWidth(), RoundToInt(101 * ratio));
    EXPECT_NEAR(media[1]->GetPosition().x, (40 + 260 * ratio) * kTwipsPerPixel, 0.5);
}

// Members follow the group's frame with their own turn: one that stands upright loses the width that a flip turns
// over, one turned a quarter keeps its size and is mirrored, and a turned one stretched along the stage is sheared.
TEST_P(Transform, MediaInAGroupFollowItsFrameWithTheirOwnTurn)
{
    CExternalObj* media[2];
    // An upright one, and one turned by the angle; the group's right handle.
    const auto setUp = [&](double degrees) {
        while (Scene().GetChildCount() > 0)
            Scene().DeleteChildAt(0);
        for (const int index : {0, 1}) {
            media[index] = Scene().InsertChildFirst(std::make_unique<CExternalObj>(&Scene()));
            media[index]->SetSize(100, 60);
        }
        media[0]->SetPosition(CDoublePoint(100, 100).Scaled(kTwipsPerPixel));
        CMatrix3 turned;
        turned.SetFromParts(CDoublePoint(300, 100).Scaled(kTwipsPerPixel), {1, 1}, {degrees, degrees + 90});
        media[1]->SetMatrix(turned);
        const CZanvoObj::SelectionList both{media[0], media[1]};
        Scene().SelectObjects(both);
        const QRect group = BoundsOf(*media[0]).united(BoundsOf(*media[1]));
        return std::pair{QPointF(group.right() + 1, QRectF(group).center().y()), group.width()};
    };
    const auto determinant = [](const CMatrix3& matrix) { return matrix.A() * matrix.D() - matrix.B() * matrix.C(); };

    const auto [right, width] = setUp(90);
    Drag(right, right - QPointF(2 * width, 0));
    EXPECT_EQ(media[0]->GetWidth(), 0);
    EXPECT_EQ(media[0]->GetHeight(), 60);
    EXPECT_EQ(media[1]->GetWidth(), 100);
    EXPECT_GT(media[1]->GetHeight(), 0);
    EXPECT_LT(determinant(media[1]->GetMatrix()), 0);

    const auto [right30, width30] = setUp(30);
    Drag(right30, right30 + QPointF(width30, 0));
    const CDoublePoint angles = media[1]->GetMatrix().GetAxisAngles();
    EXPECT_GT(std::abs(angles.y - angles.x - 90), 10);
    EXPECT_NEAR(media[1]->GetMatrix().GetScale().x, 1, 1e-9);
}

TEST_P(Transform, PerspectiveMovesOneCornerAndStaysConvex)
{
    workspace.SetSelectMode(SelectMode::Perspective);
    const auto corner = [&](int index) {
        return ToPixel(Child(0).TransformPointByBaseMatrix(Core().GetLayer(0)->GetAt(index)->GetPoint(0)));
    };
    Drag({140, 100}, {180, 140});
    EXPECT_EQ(corner(2), QPoint(180, 140));
    EXPECT_EQ(corner(1), QPoint(140, 40));
    EXPECT_EQ(ColorAt({150, 116}), Qt::red);
    Drag({40, 100}, {30, 136}, kShift);
    EXPECT_EQ(corner(3).x(), 40);
    document.Undo();
    document.Undo();

    // The diagonal from (140, 40) to (40, 100) is as far as it goes.
    Drag({140, 100}, {78, 50});
    EXPECT_EQ(corner(2), QPoint(90, 70));
    document.Undo();

    // A move snaps by the corners as they stand, not by the box around them.
    Drag({140, 100}, {180, 140});
    Movie().AddGuide(false, 143 * kTwipsPerPixel, false, true);
    Drag({80, 60}, {81, 80});
    EXPECT_EQ(corner(1), QPoint(143, 60));
    document.Undo();
    document.Undo();

    // Sides are no handles here: a press on one takes the body, which moves and keeps its form.
    const QPoint start = corner(0);
    Drag({138, 70}, {168, 90});
    EXPECT_EQ(corner(0) - start, QPoint(30, 20));
    EXPECT_EQ(corner(2) - corner(0), QPoint(100, 60));
    EXPECT_EQ(corner(1) - corner(0), QPoint(100, 0));
}

TEST_P(Transform, FillsAreMovedScaledAndTurnedUnderTheShape)
{
    CShapeWithStyle& layer = *Core().GetLayer(0);
    layer.SetEdgeStyles({.fill0 = StyleChange{.to = layer.Fills().Add(std::make_unique<CFillGrad>())}});
    Core().DropUnusedStyles();
    Core().FitFills();
    workspace.SetSelectMode(SelectMode::FillTransform);
    // Only the select tool itself transforms fills; the mode waits for it while the motion path tool is current, and
    // an override puts it aside.
    workspace.SetCurrentTool(ToolId::MotionPath);
    EXPECT_TRUE(CSelectTool::IsFillTransformAvailable(Child(0)));
    EXPECT_FALSE(CSelectTool::CanFillTransform(Child(0)));
    workspace.SetCurrentTool(ToolId::Select);
    EXPECT_TRUE(CSelectTool::CanFillTransform(Child(0)));
    workspace.SetToolOverride(ToolOverride::Select);
    EXPECT_FALSE(CSelectTool::IsFillTransformAvailable(Child(0)));
    workspace.SetToolOverride(ToolOverride::None);
    const auto fill = [&] {
        const CDoubleRect bounds = Child(0).GetMatrix().TransformRect(Core().GetFirstFillStyle()->GetFillBounds());
        return (bounds / kTwipsPerPixel).RoundedToInt().ToQRect();
    };
    Drag({60, 56}, {80, 66});
    EXPECT_EQ(fill(), kBox.translated(20, 10));
    Drag({160, 80}, {180, 80}, kAlt);
    EXPECT_EQ(fill(), QRect(40, 50, 140, 60));
    // The fill lies over the shape's pending scale, not under it: it turns as the pointer goes round.
    Core().SetPendingMatrix(CMatrix3::Scaling(2, 1));
    TurnAbout({110, 80}, Beside({180, 110}, {1, 1}), 88, kShift);
    EXPECT_EQ(fill(), QRect(80, 10, 60, 140));
    Core().SetPendingMatrix({});
    TypeKey(Qt::Key_Right, kShift);
    EXPECT_EQ(fill().left(), 80 + 10 / GetParam().zoom);
    EXPECT_EQ(BoundsOf(Child(0)), kBox);
}

// A scale of the fill of a turned shape gives the new matrix to every fill that has one, and leaves solid ones.
TEST_P(Transform, AFillScaleGivesEveryFillWithAMatrixTheSameScale)
{
    CShapeWithStyle& layer = *Core().GetLayer(0);
    layer.SetEdgeStyles({.fill0 = StyleChange{.to = layer.Fills().Add(std::make_unique<CFillGrad>())}});
    Core().DropUnusedStyles();
    Core().FitFills();
    auto second = std::make_unique<CFillGrad>();
    second->SetMatrix(CMatrix3::Rotation(45));
    layer.Fills().Add(std::move(second));
    layer.Fills().Add(std::make_unique<CFillSolid>());
    const CMatrix3 turned = CMatrix3::Rotation(90).Concatenated(Child(0).GetMatrix());
    Child(0).SetMatrix(turned);
    workspace.SetSelectMode(SelectMode::FillTransform);
    const CMatrix3 before = *Core().GetFirstFillMatrix();

    // The fill's right side, turned onto the bottom of the shape, dragged 20 pixels further down.
    Drag({90, 120}, {90, 140});
    std::vector<CMatrix3> matrices;
    for (const CFillStyle* fill : Core().GetFillStyles()) {
        if (fill->GetMatrix())
            matrices.push_back(*fill->GetMatrix());
    }
    ASSERT_EQ(matrices.size(), 2U);
    EXPECT_EQ(matrices[0], matrices[1]);
    EXPECT_EQ(matrices[0].GetAxisAngles(), before.GetAxisAngles());
    EXPECT_NEAR(matrices[0].GetScale().x / before.GetScale().x, 1.2, 1e-3);
    EXPECT_NEAR(matrices[0].GetScale().y, before.GetScale().y, 1e-9);
}

// A fill moved in one shape moves the gradient and image fills of every other selected shape as far, each from
// where it was, even where the first fill of that shape is solid.
TEST_P(Transform, AFillMoveCarriesTheFillsOfTheOtherSelectedShapesEachFromItsOwnPlace)
{
    const auto addGradient = [](CShapeCore& core, const CMatrix3& matrix) {
        auto gradient = std::make_unique<CFillGrad>();
        gradient->SetMatrix(matrix);
        return core.GetLayer(0)->Fills().Add(std::move(gradient));
    };
    CShapeWithStyle& layer = *Core().GetLayer(0);
    layer.SetEdgeStyles({.fill0 = StyleChange{.to = addGradient(Core(), {})}});
    Core().DropUnusedStyles();
    Core().FitFills();
    CShapeCore& other = AddBoxAt({200, 40, 100, 60})->GetShapeCore();
    const std::vector<CMatrix3> starts{CMatrix3::Scaling(2, 1), CMatrix3::Rotation(30)};
    for (const CMatrix3& matrix : starts)
        addGradient(other, matrix);
    Scene().SelectAllChildren();
    workspace.SetSelectMode(SelectMode::FillTransform);

    Drag({60, 56}, {80, 66});
    std::vector<CMatrix3> moved;
    for (const CFillStyle* fill : other.GetFillStyles()) {
        if (fill->GetMatrix())
            moved.push_back(*fill->GetMatrix());
    }
    ASSERT_EQ(moved.size(), starts.size());
    for (std::size_t index = 0; index < starts.size(); ++index) {
        EXPECT_EQ(moved[index].GetScale(), starts[index].GetScale()) << index;
        EXPECT_EQ(moved[index].GetTranslation(), CDoublePoint(20, 10).Scaled(kTwipsPerPixel)) << index;
    }
}

TEST_P(Transform, AnObjectOtherThanAShapeTakesATurnAtOnceUnlessTheOldPositionIsShown)
{
    Scene().DeleteChildAt(0);
    CTextObj& text = AddText(TextKind::Dynamic);
    const QPointF center = text.GetReshapeRefPointTransformed().ToPointF();
    const QPointF from = Beside(QRectF(BoundsOf(text)).bottomRight(), {1, 1});
    const QPointF to = center + CMatrix3::Rotation(30).TransformVector(CDoublePoint(from - center)).ToPointF();
    const CMatrix3 start = text.GetMatrix();
    Press(from);
    MoveTo(to);
    EXPECT_EQ(text.GetMatrix() == start, GetParam().showOriginal);
    EXPECT_EQ(text.HasDragMatrix(), GetParam().showOriginal);
    Release(to);
    EXPECT_NEAR(text.GetMatrix().GetAxisAngles().x, 30, 1.5);
}

TEST_P(Transform, ThePictureFollowsADragUnlessTheOldPositionIsShown)
{
    Paint();
    const int generated = View().GetPicture().GetGenerationCount();
    Press({140, 70});
    MoveTo({200, 70});
    EXPECT_EQ(ColorAt({170, 56}), GetParam().showOriginal ? Qt::white : Qt::red);
    EXPECT_EQ(View().GetPicture().GetGenerationCount() == generated, GetParam().showOriginal);
    Release({200, 70});
    EXPECT_EQ(ColorAt({170, 56}), Qt::red);
}

} // namespace
} // namespace zanvo
