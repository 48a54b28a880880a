/*
 * Checks positions, bounds, reference points and hit tests of symbols nested in one another, along
 * with the redraw area and the transform group for several selected objects. Points pass through a
 * chain of matrices, from an object through its parents to the edited timeline and then the view,
 * and the tests read them back at different places in that chain. Model lengths are in twips and
 * screen lengths in pixels, 20 twips each. AddBox puts a box at the bottom of its parent, so of
 * two overlapping boxes the one added first lies on top.
 */
#include "media/ExternalObj.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/StageFixture.h"
#include "model/symbol/SymbolEditScope.h"
#include "model/symbol/SymbolOptions.h"
#include "model/symbol/TransformGroup.h"
#include "platform/Settings.h"
#include "text/TextObj.h"

#include <QScopedValueRollback>

namespace zanvo {
namespace {

using SymbolGeometryTest = DocumentFixture;

// Counts how often its bounds are really measured, and returns a width equal to the frame so that
// a caller can tell which frame an answer belongs to. The counter is mutable because ComputeBounds
// is const.
class CountingGroup : public CSymbolObj {
public:
    CDoubleRect ComputeBounds(int frame, bool, bool) const override
    {
        ++measured;
        return {0, 0, static_cast<double>(frame), 1};
    }

    mutable int measured = 0;
};

TEST(RefPointTest, CustomPointsAreKeptInHalfTwips)
{
    CSymbolObj group;
    // Rounded to the nearest half, ties away from zero: 0.74 * 2 = 1.48 goes to 1, hence 0.5,
    // while the tie -0.25 becomes -0.5 and 1.25 becomes 1.5.
    group.SetCustomRefPointRaw({0.3, 0.74});
    EXPECT_EQ(group.GetCustomRefPoint(), CDoublePoint(0.5, 0.5));
    group.SetCustomRefPointRaw({-0.25, 1.25});
    EXPECT_EQ(group.GetCustomRefPoint(), CDoublePoint(-0.5, 1.5));
}

TEST_F(SymbolGeometryTest, MovingTheOriginMovesNothingOnTheStageAtAnyFrame)
{
    CSpriteObj* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    // Fixes the origin before anything is placed, so that the box, the guide and the moves are all
    // set up about the same point.
    clip->SetRefPointType(kRefOrigin, false);
    CGraphicObj* box = AddBox(*clip, {100, 100, 300, 200});
    // A quarter turn at double size: a point (x, y) goes to (1000 - 2y, 2x). It shows whether a
    // shift of the origin is carried through rotation and scale.
    clip->SetMatrix({0, 2, -2, 0, 1000, 0});
    CGuideLine* guide = clip->AddGuideLine(true, 500, false);
    AddMoveTo(*clip, 0, 5, {4000, 0});
    AddMoveTo(*box, 0, 5, {600, 0});
    const auto cornerAt = [&](int frame) {
        return box->GetMatrixAtFrame(frame)
            .Concatenated(clip->GetMatrixAtFrame(frame))
            .TransformPoint({100, 100})
            .Round();
    };
    const std::array before{cornerAt(kNoFrame), cornerAt(4)};

    // The centre of the box, (200, 150), becomes the origin. Through the matrix it lies at (1000 -
    // 300, 400), so the clip goes to (700, 400), the box moves by (-200, -150) and the guide goes
    // from 500 to 350. The goals of the moves have to shift too, or frame 4 would jump.
    clip->SetRefPointType(kRefCenter, false);
    EXPECT_EQ(clip->GetPosition(), CDoublePoint(700, 400));
    EXPECT_EQ(box->GetPosition(), CDoublePoint(-200, -150));
    EXPECT_EQ(guide->position, 350);
    EXPECT_EQ((std::array{cornerAt(kNoFrame), cornerAt(4)}), before);
    EXPECT_FALSE(clip->MoveOriginToRefPoint());
    EXPECT_FALSE(box->MoveOriginToRefPoint());
}

TEST_F(SymbolGeometryTest, TheBoxOfAnEmptyGroupStaysWhereItIsWhenTheCodeChanges)
{
    CSymbolObj* group = AddNamed(Scene(), {});
    group->AppendChild(std::make_unique<TestSound>());
    const CDoubleRect box(-260, -260, 260, 260);
    group->SetRefPointType(kRefTopLeft, false);
    // A group with nothing to show gets a box of 520 by 520 twips. With the top left code its own
    // bounds start at 0, and its position takes up the difference of -260 so that the bounds in
    // the parent stay.
    EXPECT_EQ(group->GetBounds(), CDoubleRect(0, 0, 520, 520));
    for (const int code : {kRefTopLeft, kRefOrigin, kRefBottom, kRefCustom}) {
        group->SetRefPointType(code, false);
        EXPECT_EQ(group->GetBoundsInParent(), box) << code;
    }
}

TEST_F(SymbolGeometryTest, TheReshapePointStaysWhenItBecomesAbsolute)
{
    CGraphicObj* box = AddBox(Scene(), {100, 100, 300, 200});
    box->SetReshapeRefPointType(kRefTopRight);
    // Going from a corner to an absolute code takes over the point that the corner gave, (300,
    // 100) for the top right one.
    box->SetReshapeRefPointType(kRefOrigin);
    EXPECT_EQ(box->GetReshapeRefPoint(), CDoublePoint(300, 100));
    EXPECT_EQ(box->GetRefPointOfType(11), CDoublePoint());
}

TEST_F(SymbolGeometryTest, EditingChildrenKeepsTheOriginsOfAllEnclosingGroups)
{
    CSymbolObj* outer = AddNamed(Scene(), "outer");
    CSymbolObj* inner = AddNamed(*outer, "inner");
    AddBox(*inner, {0, 0, 100, 100});
    {
        // While the scope is open both groups report kRefOrigin, and the custom code comes back
        // when it closes. The braces matter: the checks after them need its destructor to have
        // run.
        const CSymbolEditScope scope(inner);
        EXPECT_EQ(outer->GetRefPointType(), kRefOrigin);
        AddBox(*inner, {0, 0, 900, 100});
        EXPECT_EQ(inner->GetRefPointType(), kRefOrigin);
    }
    // The bounds are now 0 to 900 by 0 to 100, with the centre at (450, 50). The custom point is
    // kept relative to the centre, so an origin that has not moved is (-450, -50).
    for (const CSymbolObj* group : {inner, outer}) {
        EXPECT_EQ(group->GetRefPointType(), kRefCustom);
        EXPECT_EQ(group->GetCustomRefPoint(), CDoublePoint(-450, -50));
        EXPECT_EQ(group->GetPosition(), CDoublePoint());
    }
    // With the code of a corner the origin follows the bounds instead, and the picture still stands still.
    inner->SetRefPointType(kRefBottomRight, false);
    // Without the wide box the bottom right corner comes back from (900, 100) to (100, 100). The
    // group's position follows it, and the remaining box stays where it was.
    inner->DeleteChildAt(1);
    EXPECT_EQ(inner->GetPosition(), CDoublePoint(100, 100));
    EXPECT_EQ(outer->GetBoundsInParent(), CDoubleRect(0, 0, 100, 100));
    EXPECT_EQ(outer->GetRefPoint(), CDoublePoint());
}

TEST_F(SymbolGeometryTest, ScopesNestAndCloseOnlyWhatTheyOpened)
{
    CSymbolObj* outer = AddNamed(Scene(), "outer");
    CSymbolObj* inner = AddNamed(*outer, "inner");
    CGraphicObj* shape = AddBox(*inner, {0, 0, 100, 100});
    const auto codes = [&] { return std::pair<int, int>(outer->GetRefPointType(), inner->GetRefPointType()); };
    const auto both = [](int code) { return std::pair<int, int>(code, code); };
    // Given null, the scene or a plain shape, a scope opens nothing, not even the groups around
    // the shape.
    for (CSymbolObj* object :
         {static_cast<CSymbolObj*>(nullptr), static_cast<CSymbolObj*>(&Scene()), static_cast<CSymbolObj*>(shape)}) {
        const CSymbolEditScope scope(object);
        EXPECT_EQ(codes(), both(kRefCustom));
    }
    {
        // This scope opens both groups. The two inside it find them open already, so their end
        // must leave the codes alone until first closes.
        const CSymbolEditScope first(inner);
        {
            const CSymbolEditScope again(inner);
            const CSymbolEditScope parent(outer);
            EXPECT_EQ(codes(), both(kRefOrigin));
        }
        EXPECT_EQ(codes(), both(kRefOrigin));
    }
    EXPECT_EQ(codes(), both(kRefCustom));
    {
        // Here first opens outer alone and child adds inner, so the end of child puts inner back
        // and leaves outer open.
        const CSymbolEditScope first(outer);
        {
            const CSymbolEditScope child(inner);
            EXPECT_EQ(codes(), both(kRefOrigin));
        }
        EXPECT_EQ(codes(), (std::pair<int, int>(kRefOrigin, kRefCustom)));
    }
    EXPECT_EQ(codes(), both(kRefCustom));
}

TEST_F(SymbolGeometryTest, MatricesChainUpToTheEditedTimelineAndTheView)
{
    Movie().GetMasterViewMatrix() = CMatrix3::Scaling(2, 2);
    CSpriteObj* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    CGraphicObj* box = AddBox(*clip, {-100, -100, 100, 100});
    clip->SetPosition({2000, 0});
    box->SetPosition({200, 0});
    clip->SelectChildObject(box);
    // In scene pixels this is (2000 + 200) / 20 = 110, on the stage twice that because of the
    // view, and within the clip alone 200 / 20 = 10.
    EXPECT_EQ(box->GetRefPointTransformed(), CDoublePoint(110, 0));
    EXPECT_EQ(box->GetRefPointOnStage(), CDoublePoint(220, 0));
    EXPECT_EQ(box->GetRefPointOfTypeInEditedClip(kRefCenter), CDoublePoint(10, 0));
    // The way back, in twips: 4400 / 2 - 2000 - 200 = 0, and 20 / 2 = 10.
    EXPECT_EQ(box->StagePointToLocalAt(CDoublePoint(4400, 20)), CDoublePoint(0, 10));

    // The setters undo the same chain. (150, 5) pixels are (3000, 100) twips, less the clip's 2000
    // gives (1000, 100); from the view, 220 * 20 / 2 - 2000 = 200.
    box->MoveRefPointTo({150, 5});
    EXPECT_EQ(box->GetPosition(), CDoublePoint(1000, 100));
    box->MoveRefPointToInEditedClip({1, 1});
    EXPECT_EQ(box->GetPosition(), CDoublePoint(20, 20));
    box->MoveRefPointToInView({220, 0});
    EXPECT_EQ(box->GetPosition(), CDoublePoint(200, 0));
    box->SetReshapeRefPointType(kRefTopLeft);
    // The top left corner lies at (-100, -100) from the box's origin. Its goal of (2200, 100)
    // twips is (200, 100) in the clip, so the box goes to (300, 200).
    box->MoveReshapeRefPointTo({110, 5});
    EXPECT_EQ(box->GetPosition(), CDoublePoint(300, 200));
    EXPECT_EQ(box->GetParentStageMatrix(), clip->GetStageMatrix());
    EXPECT_EQ(clip->GetParentStageMatrix(), CMatrix3::Scaling(2, 2));
    EXPECT_EQ(box->GetTopLevelObject(), clip);
    EXPECT_EQ(clip->GetTopLevelObject(), clip);
    box->SetPosition({20, 20});

    // From here on the clip's own timeline is the edited one, so its 2000 twips drop out of the
    // chain.
    clip->ExpandForEdit();
    EXPECT_EQ(box->GetOriginInScenePixels(), CDoublePoint(1, 1));
    box->SetDragMatrix(CMatrix3::Translation({1020, 20}));
    // Old and dragged place together, at double size: -80 to 120 gives -160 to 240, and 920 to
    // 1120 reaches 2240.
    EXPECT_EQ(box->GetStageBounds(0, true, true), CDoubleRect(-160, -160, 2240, 240));
}

TEST_F(SymbolGeometryTest, ClipsAreWrittenAboutTheirOriginFromInsideASymbol)
{
    CSpriteObj* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    AddBox(*clip, {0, 0, 100, 100});
    CSpriteObj* empty = AddNamed<CSpriteObj>(Scene(), "empty");
    CSymbolObj* group = AddNamed(Scene(), "group");
    AddBox(*group, {0, 0, 100, 100});
    for (CSymbolObj* object : {static_cast<CSymbolObj*>(clip), static_cast<CSymbolObj*>(empty), group}) {
        object->SetRefPointType(kRefCenter, false);
        object->SetReshapeRefPointType(kRefTopLeft);
    }
    const auto codes = [&] {
        return std::vector{clip->GetRefPointType(),  clip->GetReshapeRefPointType(),
                           empty->GetRefPointType(), empty->GetReshapeRefPointType(),
                           group->GetRefPointType(), group->GetReshapeRefPointType()};
    };
    const std::vector stored{5, 1, 5, 1, 5, 1};
    Movie().SetEditMode(true);
    EXPECT_EQ(codes(), stored);
    {
        // Clips give other codes while generating is set in edit mode, and the rollback puts the
        // flag back at the end of the block. The empty clip changes its reshape code alone, and
        // the group keeps both. What is stored stays the same, as leaving edit mode shows.
        const QScopedValueRollback writing(Movie().GetActivity().generating, true);
        EXPECT_EQ(codes(), (std::vector{0, 0, 5, 0, 5, 1}));
        Movie().SetEditMode(false);
        EXPECT_EQ(codes(), stored);
    }
}

TEST(RefPointTest, ATreeOutsideADocumentLeavesItsRootOutOfTheSceneMatrix)
{
    CSymbolObj root;
    root.SetMatrix(CMatrix3::Translation({100, 0}));
    CSymbolObj* group = root.AppendChild(std::make_unique<CSymbolObj>(&root));
    group->SetMatrix(CMatrix3::Translation({20, 0}));
    CSymbolObj* leaf = group->AppendChild(std::make_unique<CSymbolObj>(group));
    leaf->SetMatrix(CMatrix3::Translation({3, 0}));

    // The scene matrix leaves out the root's 100: 20 + 3 = 23, against 123 on the stage. The root
    // asked about itself still gives its own matrix.
    EXPECT_EQ(leaf->GetSceneMatrix(true).GetTranslation(), CDoublePoint(23, 0));
    EXPECT_EQ(leaf->GetStageMatrix().GetTranslation(), CDoublePoint(123, 0));
    EXPECT_EQ(group->GetSceneMatrix(true).GetTranslation(), CDoublePoint(20, 0));
    EXPECT_EQ(root.GetSceneMatrix(true).GetTranslation(), CDoublePoint(100, 0));
    EXPECT_EQ(root.GetStageMatrix().GetTranslation(), CDoublePoint(100, 0));
}

TEST(BoundsCacheTest, RemembersOnlyWithinOneScope)
{
    CountingGroup group;
    group.GetBounds();
    group.GetBounds();
    EXPECT_EQ(group.measured, 2);
    EXPECT_EQ(group.GetBoundsInPixels(40), CDoubleRect(0, 0, 2, 0.05));
    // The five calls ask for three different frames, so three are measured. The nested lock closes
    // on each turn and must not drop the results; the second pass measures 3 again because the end
    // of the outer lock did drop them.
    for (int scope = 0; scope < 2; ++scope) {
        const CBoundsCacheLock lock;
        group.measured = 0;
        for (const int frame : {3, 5, 3, 0, 0}) {
            const CBoundsCacheLock nested;
            EXPECT_EQ(group.GetBounds(frame).Width(), frame);
        }
        EXPECT_EQ(group.measured, 3);
    }
}

TEST_F(SymbolGeometryTest, CachedBoundsFollowAMovedChild)
{
    CSymbolObj* group = AddNamed(Scene(), {});
    CGraphicObj* box = AddBox(*group, {0, 0, 100, 100});
    const CBoundsCacheLock lock;
    group->GetBounds();
    // The move has to drop the bounds cached for the parent, even with the lock still held.
    box->SetPosition({50, 0});
    EXPECT_EQ(group->GetBounds().Left(), 50);
}

TEST(HandlesTest, PushOutReachesTheEdgeOfASquare)
{
    // Boxes without width or height are here because their handles coincide and give no direction
    // by themselves. A push of 3 pixels is 60 twips, along both axes for the four corners and
    // along one for the side handles.
    for (const CDoubleRect rect : {CDoubleRect(0, 0, 400, 200), CDoubleRect(5, 5, 5, 5), CDoubleRect(0, 0, 400, 0)}) {
        const CDoublePoint expected[] = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60},
                                         {0, -60},   {60, 0},   {0, 60},  {-60, 0}};
        const auto handles = rect.GetHandlePoints(kHandleCount);
        EXPECT_TRUE(IsSmallHandleBox(handles));
        for (int index = 0; index < kHandleCount; ++index)
            EXPECT_EQ(GetHandlePushOut(handles, index, 3).Round(), expected[index]) << rect.Height() << ' ' << index;
    }
    EXPECT_FALSE(IsSmallHandleBox(CDoubleRect(0, 0, 240, 240).GetHandlePoints(kHandleCount)));

    // A box skewed flat onto one line: the corners that lie between their neighbours both go off downwards.
    const CDoublePoint flat[] = {{0, 0}, {200, 0}, {400, 0}, {200, 0}, {100, 0}, {300, 0}, {300, 0}, {100, 0}};
    for (const int corner : {1, 3})
        EXPECT_EQ(GetHandlePushOut(flat, corner, 3).Round(), CDoublePoint(0, 60)) << corner;
}

TEST_F(SymbolGeometryTest, APressFindsHandleRingReshapePointOrBody)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 2000, 2000});
    Scene().SelectChildObject(box);
    // The points are in twips. (2010, 2010) is close enough for the corner handle, (2300, 2300)
    // lies in the ring outside it that turns the object, and (1070, 1000) is 70 twips from the
    // centre, where it meets the reshape point.
    const struct {
        CDoublePoint point;
        CSymbolObj* object;
        int handle;
        bool rotates;
    } cases[] = {
        {{2010, 2010}, box, 2, false},       {{1000, -20}, box, 4, false},
        {{2300, 2300}, box, 2, true},        {{1070, 1000}, box, kReshapePointHandle, false},
        {{500, 500}, box, kNoHandle, false}, {{2600, 2600}, nullptr, kNoHandle, false},
    };
    for (const auto& c : cases) {
        // HitTest also sets inRotateZone in the edit state, so the flag is read after the call.
        const HitResult hit = Scene().HitTest(c.point, true);
        EXPECT_EQ(std::tuple(hit.object, hit.handle, Movie().GetEditState().inRotateZone),
                  std::tuple(c.object, c.handle, c.rotates))
            << &c - cases;
    }
    Movie().GetEditState().selectMode = EditState::SelectMode::Subselection;
    EXPECT_EQ(box->HitTestHandle({2300, 2300}, false), kNoHandle);
    // The box is 100 pixels wide and gets a margin of 3 on each side: 100 + 2 * 3 = 106.
    EXPECT_EQ(Scene().GetUpdateRect(), QRect(-3, -3, 106, 106));
}

// The stage draws a shape with its strokes whatever tool is current and while a drag runs, so its redraw area always
// takes the strokes in; without them the edges of a thick old stroke would stay behind.
TEST_F(SymbolGeometryTest, TheRedrawAreaTakesInTheStrokesWhateverToolIsCurrent)
{
    auto owned = std::make_unique<CGraphicObj>(&Scene());
    CShapeWithStyle& layer = owned->GetShapeCore().AddShape();
    layer.AddRectangle({0, 0, 2000, 2000},
                       {.line = layer.Lines().Add(std::make_unique<CLineStyle>(CColor(0, 0, 0), 400))});
    const CGraphicObj* shape = Scene().AppendChild(std::move(owned));
    EditState& state = Movie().GetEditState();
    for (const auto& [tool, dragging] : {std::pair{EditState::Tool::Select, false},
                                         {EditState::Tool::Select, true},
                                         {EditState::Tool::Other, false}}) {
        state.tool = tool;
        state.dragging = dragging;
        // A line of 400 twips is 20 pixels wide and reaches 10 beyond the edge, so the square of
        // 100 pixels needs the area from -10 to 110.
        const QRect area = shape->GetUpdateRectAt(0, false);
        EXPECT_TRUE(area.contains(QRect(-10, -10, 120, 120))) << static_cast<int>(tool) << dragging;
    }
    state.tool = EditState::Tool::Select;
    state.dragging = false;
}

TEST_F(SymbolGeometryTest, RedrawsReachTheViewsWithTheObjectAndItsDepth)
{
    struct RedrawWatch : DocumentObserver {
        std::vector<std::pair<const CZanvoObj*, bool>> redrawn;
        void OnInvalidateObject(const CZanvoObj& object, bool deep) override { redrawn.emplace_back(&object, deep); }
    } watch;
    CSymbolObj* group = AddNamed(Scene(), "group");
    CGraphicObj* box = AddBox(*group, {0, 0, 100, 100});
    Movie().GetDocument()->AddObserver(watch);
    group->Invalidate();
    group->InvalidateDeep();
    group->InvalidateView(*box, true);
    using Redraws = decltype(watch.redrawn);
    EXPECT_EQ(watch.redrawn, (Redraws{{group, false}, {group, true}, {box, true}}));
    // The document holds on to the observer, which is a local of this test, so it must be taken
    // out before the test returns.
    Movie().GetDocument()->RemoveObserver(watch);
}

TEST_F(SymbolGeometryTest, WhileEditingPointsAPressMeetsHandlesAndTheFirstSelectedObject)
{
    CGraphicObj* first = AddBox(Scene(), {0, 0, 2000, 2000}, "first");
    CGraphicObj* second = AddBox(Scene(), {1000, 1000, 3000, 3000}, "second");
    CZanvoObj* const order[] = {first, second};
    Scene().SelectObjects(order);
    Movie().GetEditState().selectMode = EditState::SelectMode::Subselection;
    const struct {
        CDoublePoint point;
        CSymbolObj* object;
        int handle;
    } cases[] = {{{2010, 2010}, first, 2}, {{1500, 1500}, first, kNoHandle}, {{2500, 2500}, second, kNoHandle}};
    // (2010, 2010) lies in the body of the second box too, but the handle of the first wins.
    // (1500, 1500) lies in both bodies, and (2500, 2500) in the second alone.
    for (const auto& c : cases) {
        const HitResult hit = Scene().HitTest(c.point, false);
        EXPECT_EQ(std::pair(hit.object, hit.handle), std::pair(c.object, c.handle)) << &c - cases;
    }
}

TEST_F(SymbolGeometryTest, AnOpenedButtonStateCanBePickedWhicheverStateTheButtonShows)
{
    auto* button = AddNamed<CButtonObj>(Scene(), "button");
    button->CreateStates();
    button->SetAutoOverState(false);
    CSymbolObj* over = button->GetState(ButtonState::Over);
    ASSERT_NE(over, nullptr);
    AddBox(*over, {0, 0, 1000, 1000});
    button->Expand();
    over->Expand();
    // The state is open but not shown, and the test rests on that: finding it below then proves
    // that an open state can be picked without being shown.
    ASSERT_FALSE(button->IsStateShown(*over));
    EXPECT_EQ(button->FindObjectAtPoint(0, {500, 500}), over);
}

TEST_F(SymbolGeometryTest, ClicksPickTheTopmostFilledAreaThatCanBePicked)
{
    CGraphicObj* ring = AddBox(Scene(), {0, 0, 4000, 4000}, "ring");
    // This rectangle has its fill on the other side, which leaves a hole in the ring from 1000 to
    // 3000 twips.
    ring->GetShapeCore().GetLayer(0)->AddRectangle({1000, 1000, 3000, 3000}, {.fill1 = 1});
    CSymbolObj* group = AddNamed(Scene(), "group");
    CGraphicObj* inner = AddBox(*group, {0, 0, 4000, 4000}, "inner");
    EXPECT_EQ(Scene().FindObjectAtPoint({10, 10}), ring);
    // (100, 100) pixels are 2000 twips, inside the hole, so the click goes through the ring to the
    // box below. With the bounding box option the hole counts as part of the ring, until the lock
    // takes the ring out of the search.
    EXPECT_EQ(Scene().FindObjectAtPoint({100, 100}), inner);
    group->Collapse();
    EXPECT_EQ(Scene().FindObjectAtPoint({100, 100}), group);
    kOptionSelectByBoundingBox.Set(true);
    EXPECT_EQ(Scene().FindObjectAtPoint({100, 100}), ring);
    ring->SetLock(true);
    EXPECT_EQ(Scene().FindObjectAtPoint({10, 10}), group);
    EXPECT_EQ(Scene().FindObjectAtPoint({300, 10}), nullptr);
}

TEST_F(SymbolGeometryTest, WhileADragRunsAGroupCoversItsChildrenAtBothPlaces)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    CGraphicObj* box = AddBox(*group, {0, 0, 100, 100});
    box->SetDragMatrix(CMatrix3::Translation({1000, 0}));
    // Takes in the old place, 0 to 100, and the dragged one, 1000 to 1100. The bounds of the group
    // match this once a drag is marked as running.
    const CDoubleRect bothPlaces = box->GetStageBounds(0, true, true);
    EXPECT_NE(group->GetStageBounds(0, true, true), bothPlaces);
    Movie().GetEditState().dragging = true;
    EXPECT_EQ(group->GetStageBounds(0, true, true), bothPlaces);
}

TEST_F(SymbolGeometryTest, ARubberBandSelectsWhatItTouchesOrEncloses)
{
    AddBox(Scene(), {0, 0, 100, 100}, "a");
    AddBox(Scene(), {200, 0, 300, 100}, "b");
    // The band ends at 250, in the middle of b, so it touches both boxes but encloses a alone.
    // With the last argument true a band adds to the selection, and an empty one changes nothing;
    // with false an empty band clears it.
    EXPECT_EQ(Scene().SelectChildrenInRect({-10, -10, 250, 200}, false, false), 2);
    EXPECT_EQ(Scene().SelectChildrenInRect({-10, -10, 250, 200}, true, false), 1);
    EXPECT_EQ(NamesOf(Scene().GetSelection()), "a");
    Scene().SelectChildrenInRect({250, 0, 260, 10}, false, true);
    Scene().SelectChildrenInRect({900, 0, 910, 10}, false, true);
    EXPECT_EQ(NamesOf(Scene().GetSelection()), "a b");
    Scene().SelectChildrenInRect({900, 0, 910, 10}, false, false);
    EXPECT_FALSE(Scene().HasSelection());
}

TEST_F(SymbolGeometryTest, TheTransformGroupStandsForSeveralSelectedObjects)
{
    CTransformGroup& group = CTransformGroup::Instance();
    CGraphicObj* a = AddBox(Scene(), {-1000, -1000, 0, 0});
    AddBox(Scene(), {0, 0, 1000, 1000})->SetPosition({21.2, -6.8});
    Scene().SelectChildObject(a);
    EXPECT_EQ(group.Build(Movie()), nullptr);

    Scene().SelectAllChildren();
    CSymbolObj* object = group.Build(Movie());
    ASSERT_NE(object, nullptr);
    // Together the boxes run from -1000 to 1021.2 and from -1000 to 993.2. The centre (10.6, -3.4)
    // is rounded to whole twips.
    EXPECT_EQ(object->GetPosition(), CDoublePoint(11, -3));
    EXPECT_EQ(group.GetSavedSizes().size(), 2U);
    const HitResult hit = Scene().HitTest({1021, -1000}, false);
    EXPECT_EQ(std::pair(hit.object, hit.handle), std::pair(object, 1));
    a->SetPosition({500, 0});
    group.Build(Movie());
    // A second Build keeps the matrices of the first, so the entry for a is still the identity and
    // not its new position of 500.
    EXPECT_EQ(group.GetSavedMatrices().at(1), CMatrix3());

    Scene().RecordUndo("Move");
    document.Undo();
    EXPECT_TRUE(group.GetSavedMatrices().empty());
    ASSERT_NE(group.Build(Movie()), nullptr);
    group.SetTransformAsGroup(false);
    EXPECT_TRUE(group.GetSavedMatrices().empty());
    EXPECT_FALSE(group.IsActive(&Movie()));
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(GetProfileInt(u"Options", u"TransformAsGroup", -1), 0);
    group.SetTransformAsGroup(true);
    EXPECT_EQ(GetProfileInt(u"Options", u"TransformAsGroup", -1), 1);
    EXPECT_TRUE(group.IsActive(&Movie()));

    // A text without a box has no size to keep; one with a box has.
    auto* text = Scene().InsertChildFirst(std::make_unique<CTextObj>("words", &Scene()));
    Scene().SelectAllChildren();
    // Build would otherwise keep what it saved before, and the newly selected text would not be
    // taken in.
    group.Clear(false);
    ASSERT_NE(group.Build(Movie()), nullptr);
    // Three objects are selected, so the list of matrices has one entry besides theirs. The sizes
    // are those of the two boxes.
    EXPECT_EQ(group.GetSavedMatrices().size(), 4U);
    EXPECT_EQ(group.GetSavedSizes().size(), 2U);
    text->SetUseMargins(true);
    group.Clear(false);
    group.Build(Movie());
    EXPECT_EQ(group.GetSavedSizes().size(), 3U);

    // An external object keeps its size also while it has nothing to show.
    auto* external = Scene().InsertChildFirst(std::make_unique<CExternalObj>(&Scene()));
    external->SetKind(4);
    ASSERT_FALSE(external->HasDisplayArea());
    Scene().SelectAllChildren();
    group.Clear(false);
    group.Build(Movie());
    ASSERT_EQ(group.GetSavedSizes().size(), 4U);
    // The external object was inserted as the first child, so its size leads the list.
    EXPECT_EQ(group.GetSavedSizes().front(), CDoublePoint(external->GetWidth(), external->GetHeight()));
}

// Without the preview of the old position the pending value is the ratio to the size the drag started with.
TEST_F(SymbolGeometryTest, ADraggedExternalObjectScalesOnlyItsCustomReferencePoint)
{
    auto* external = Scene().InsertChildFirst(std::make_unique<CExternalObj>(&Scene()));
    external->SetRefPointType(kRefCustom, false);
    external->SetCustomRefPoint({100, 40}, false);
    external->SetReshapeRefPointType(kRefBottomRight);
    Scene().SelectChildObject(external);
    Movie().SetSelectToolMode(SelectToolMode::Selection);
    kOptionShowOriginalPosition.Set(false);
    const CDoublePoint ratio(2, 3);
    // Asks for the same point with and without the drag; the difference is what the pending size
    // adds, whatever the object's position.
    const auto shifts = [&] {
        return std::array{external->GetRefPointOfTypeInScene(kRefCustom, true) -
                              external->GetRefPointOfTypeInScene(kRefCustom, false),
                          external->GetRefPointOfTypeInScene(kRefCenter, true) -
                              external->GetRefPointOfTypeInScene(kRefCenter, false),
                          external->GetReshapeRefPointOfTypeInScene(kRefBottomRight, true) -
                              external->GetReshapeRefPointOfTypeInScene(kRefBottomRight, false)};
    };
    external->SetPendingSize(ratio);
    const std::array dragged = shifts();
    // Pending size and option go back before the plain points are read, so that those are free of
    // the drag.
    external->SetPendingSize(std::nullopt);
    kOptionShowOriginalPosition.Reset();
    const CDoublePoint custom = external->GetRefPointOfType(kRefCustom);
    const CDoublePoint corner = external->GetReshapeRefPointOfType(kRefBottomRight);
    // A ratio r moves a point p by p * r - p: an x of 100 with ratio 2 moves by 100 twips, or 5
    // pixels. The centre code gives no shift, while the reshape point scales like the custom one.
    EXPECT_EQ(dragged[0], (custom * ratio - custom) / kTwipsPerPixel);
    EXPECT_EQ(dragged[1], CDoublePoint());
    EXPECT_EQ(dragged[2], (corner * ratio - corner) / kTwipsPerPixel);
}

// The option is the user's: going back to a state taken while it was on does not turn it on again.
TEST_F(SymbolGeometryTest, AnUndoLeavesTheTransformAsGroupOptionAsTheUserSetIt)
{
    CTransformGroup& group = CTransformGroup::Instance();
    AddBox(Scene(), {0, 0, 100, 100});
    AddBox(Scene(), {200, 0, 300, 100});
    Scene().SelectAllChildren();
    ASSERT_NE(group.Build(Movie()), nullptr);
    Scene().RecordUndo("Move");
    group.SetTransformAsGroup(false);
    document.Undo();
    EXPECT_FALSE(group.GetTransformAsGroup());
    EXPECT_EQ(GetProfileInt(u"Options", u"TransformAsGroup", -1), 0);
    EXPECT_TRUE(group.GetSavedMatrices().empty());
    // The instance is shared and the option is stored in the settings, so it is turned on again
    // for whatever runs next.
    group.SetTransformAsGroup(true);
}

} // namespace
} // namespace zanvo
