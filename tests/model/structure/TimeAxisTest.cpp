/*
 * Inserts and deletes frames, merges and splits scenes and adds keyframes, then checks where
 * effects, frame events and the current frame end up. The tests build boxes with AddMoving, run a
 * command and read the timing back as plain numbers through EffectFrames and EventFrames. Frames
 * count from 0 here but from 1 in scripts, so onFrame (5) is expected as 4. The commands work from
 * the current frame and the selection, so these are set first, and later steps of a test build on
 * earlier ones.
 */
#include "effects/simple/SimpleEffects.h"
#include "model/DocumentFixture.h"
#include "model/editing/FrameCommands.h"
#include "model/editing/InsertCommands.h"
#include "model/editing/StructureCommands.h"
#include "model/symbol/StageFixture.h"

namespace zanvo {
namespace {

using Frames = std::vector<std::pair<int, int>>;

class TimeAxisTest : public DocumentFixture {
protected:
    // Takes first and last inclusively and turns them into the start and length that AddEffectAt
    // wants: {2, 9} becomes eight frames from 2.
    static CSymbolObj& AddMoving(CSceneObj& scene, int first, int last)
    {
        CSymbolObj& box = *AddBox(scene, {-100, -100, 100, 100});
        AddEffectAt<CEffectTransform>(box, first, last - first + 1);
        return box;
    }

    static Frames EffectFrames(const CSceneObj& scene)
    {
        Frames frames;
        for (const CSymbolObj* object : scene.Symbols()) {
            for (const CEffectObj* effect : object->Effects())
                frames.emplace_back(effect->GetStartFrame(), effect->GetLastFrame());
        }
        return frames;
    }

    static std::vector<int> EventFrames(const CSceneObj& scene)
    {
        std::vector<int> frames;
        for (const CEventObj* event : scene.Events())
            frames.push_back(event->GetFrame());
        return frames;
    }

    CSceneObj& SceneAt(int position) { return static_cast<CSceneObj&>(*Movie().GetChildAt(position)); }
};

TEST_F(TimeAxisTest, InsertingFramesStretchesOrMovesEffectsAndEvents)
{
    for (const auto& [first, last] : Frames{{2, 9}, {5, 6}, {0, 4}})
        AddMoving(Scene(), first, last);
    Scene().SetScriptText("onFrame (5) { a = 1; }\nonFrame (6) { b = 2; }");
    Scene().SetCurrentFrame(5, false);
    // Frame 5 lies inside {2, 9}, which stretches to {2, 12}; {5, 6} starts there and moves whole
    // to {8, 9}; {0, 4} has already ended. The event on frame 5 moves too, the one on 4 stays.
    Scene().InsertFrames(3);
    EXPECT_EQ(EffectFrames(Scene()), (Frames{{2, 12}, {8, 9}, {0, 4}}));
    EXPECT_EQ(EventFrames(Scene()), (std::vector{4, 8}));
    EXPECT_EQ(Scene().GetCurrentFrame(), 8);

    Scene().SetCurrentFrame(20, false);
    // Frame 20 lies past the end at 12. The effect that reaches the end grows by two, and no gap
    // is left up to 20.
    Scene().InsertFrames(2);
    EXPECT_EQ(EffectFrames(Scene()), (Frames{{2, 14}, {8, 9}, {0, 4}}));

    Scene().SelectChildAt(2);
    Scene().SetCurrentFrame(1, false);
    // A selected object confines the insertion to itself: just {0, 4} grows, and the scene's
    // events stay put.
    Scene().InsertFrames(1);
    EXPECT_EQ(EffectFrames(Scene()), (Frames{{2, 14}, {8, 9}, {0, 5}}));
    EXPECT_EQ(EventFrames(Scene()), (std::vector{4, 8}));

    // Without a current frame the frames go in before the first, and the last of them becomes current.
    Scene().DeselectAll();
    Scene().SetCurrentFrame(kNoFrame, false);
    Scene().InsertFrames(2);
    EXPECT_EQ(EffectFrames(Scene()), (Frames{{4, 16}, {10, 11}, {2, 7}}));
    EXPECT_EQ(EventFrames(Scene()), (std::vector{6, 10}));
    EXPECT_EQ(Scene().GetCurrentFrame(), 1);
}

TEST_F(TimeAxisTest, DeletingFramesCutsEveryKindOfOverlap)
{
    for (const auto& [first, last] : Frames{{0, 2}, {8, 9}, {4, 6}, {5, 14}, {3, 9}, {0, 5}, {0, 19}})
        AddMoving(Scene(), first, last);
    Scene().SetScriptText("onSelfEvent (load) { a = 1; }\nonFrame (5) { b = 2; }\nonFrame (10) { c = 3; }");
    Scene().SetCurrentFrame(3, false);
    Scene().DeleteFrames(5);
    // Frames 3 to 7 go. {8, 9} slides to {3, 4}, {4, 6} vanishes, {5, 14} keeps its last seven
    // frames and starts at 3, {3, 9} keeps two, {0, 5} keeps three and {0, 19} loses five from its
    // middle.
    EXPECT_EQ(EffectFrames(Scene()), (Frames{{0, 2}, {3, 4}, {3, 9}, {3, 4}, {0, 2}, {0, 14}}));
    // The load event has no frame and reads as -1, onFrame (5) is frame 4 and goes, and onFrame
    // (10) moves from 9 to 4.
    EXPECT_EQ(EventFrames(Scene()), (std::vector{-1, 4}));
    EXPECT_FALSE(Scene().GetScriptText().contains("b = 2"));
}

TEST_F(TimeAxisTest, DeletingFramesIsAStepToUndoEvenWhereNothingIs)
{
    AddMoving(Scene(), 0, 4);
    // The sixth frame is frame 5.
    Scene().SetScriptText("onFrame (6) { a = 1; }");
    const CStateList& undo = Movie().GetDocument()->GetUndoList();
    const int steps = undo.GetUndoCount();
    Scene().SetCurrentFrame(6, false);
    Scene().DeleteFrames(1);
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);
    EXPECT_EQ(Scene().GetCurrentFrame(), 6);
    EXPECT_EQ(EffectFrames(Scene()), (Frames{{0, 4}}));
    EXPECT_EQ(EventFrames(Scene()), std::vector{5});

    // Working downwards matters: deleting 4 first would pull the event from 5 to 4, out of reach
    // of the deletion at 5.
    for (const int frame : {5, 4}) {
        Scene().SetCurrentFrame(frame, false);
        Scene().DeleteFrames(1);
    }
    EXPECT_EQ(undo.GetUndoCount(), steps + 3);
    EXPECT_EQ(EffectFrames(Scene()), (Frames{{0, 3}}));
    EXPECT_EQ(EventFrames(Scene()), std::vector<int>());
}

TEST_F(TimeAxisTest, TheViewsHoldStillWhileFramesAreInsertedOrDeleted)
{
    struct BatchWatch : DocumentObserver {
        int begun = 0;
        int ended = 0;
        void OnBatchBegun() override { ++begun; }
        void OnBatchEnded() override { ++ended; }
    } watch;
    AddMoving(Scene(), 0, 9);
    Movie().GetDocument()->AddObserver(watch);
    Scene().SetCurrentFrame(3, false);
    Scene().InsertFrames(2);
    EXPECT_EQ(std::pair(watch.begun, watch.ended), std::pair(1, 1));
    Scene().DeleteFrames(2);
    EXPECT_EQ(std::pair(watch.begun, watch.ended), std::pair(2, 2));
    Movie().GetDocument()->RemoveObserver(watch);
    EXPECT_EQ(EffectFrames(Scene()), (Frames{{0, 9}}));
}

TEST_F(TimeAxisTest, MergedScenesSplitBackIntoTheSameTiming)
{
    Scene().SetName("Main");
    Scene().SetOverlap(2);
    AddMoving(Scene(), 0, 9);
    EXPECT_FALSE(CanSplitScene(Movie()));
    CSceneObj& second = *InsertScene(Movie());
    AddMoving(second, 0, 4);
    second.SetScriptText("onFrame (4) { stop(); }");
    AddMoving(*InsertScene(Movie()), 0, 2);
    EXPECT_EQ(Scene().GetName(), "Scene_3");
    Movie().SelectAllChildren();

    ASSERT_TRUE(MergeScenes(Movie()));
    ASSERT_EQ(Movie().GetChildCount(), 1);
    // The second scene starts at 10 - 2 = 8 because of the overlap, the third at 13. A one-frame
    // effect follows the boxes of the first two scenes, at 10 and 13, right after their last
    // frames. The event lands on 8 + 3 = 11.
    EXPECT_EQ(EffectFrames(Scene()), (Frames{{13, 15}, {8, 12}, {13, 13}, {0, 9}, {10, 10}}));
    EXPECT_EQ(EventFrames(Scene()), std::vector{11});

    ASSERT_TRUE(SplitScene(Movie()));
    ASSERT_EQ(Movie().GetChildCount(), 3);
    const std::tuple<QString, int, int> expected[] = {{"Main_1", 9, 2}, {"Main_2", 4, 0}, {"Main_3", 2, 0}};
    for (int position = 0; const auto& [name, last, overlap] : expected) {
        const CSceneObj& scene = SceneAt(position++);
        EXPECT_EQ(scene.GetName(), name);
        EXPECT_EQ(EffectFrames(scene), (Frames{{0, last}}));
        EXPECT_EQ(scene.GetOptions().overlap, overlap);
        // position has already moved on, so 2 means the second scene, where the event is back at
        // 11 - 8 = 3.
        EXPECT_EQ(EventFrames(scene), position == 2 ? std::vector{3} : std::vector<int>());
    }
    EXPECT_TRUE(SceneAt(1).GetScriptText().contains("stop()"));
}

TEST_F(TimeAxisTest, AKeyframeCutsAMoveWithoutChangingItOrLeadsOnFromTheLastOne)
{
    CSymbolObj& box = AddMoving(Scene(), 0, 9);
    EffectTransformSet& end = box.GetFirstEffect()->EditSettings().end;
    end.positionMode = end.angleMode = kModeAddBoth;
    end.position = {100, 0};
    end.angles = {720, 720};
    box.GetFirstEffect()->SetEasing(kEasePosition, {50, true, false});
    std::vector<CMatrix3> before;
    for (int frame = 0; frame < 10; ++frame)
        before.push_back(box.GetMatrixAtFrame(frame));

    Scene().SelectChildAt(0);
    Scene().SetCurrentFrame(5, false);
    InsertKeyframe(Movie());
    EXPECT_EQ(EffectFrames(Scene()), (Frames{{0, 5}, {6, 9}}));
    // Six of the ten frames stay with the first part, and as much of the easing.
    EXPECT_DOUBLE_EQ(box.GetFirstEffect()->GetSettings().easing[kEasePosition].amount, 30);
    EXPECT_DOUBLE_EQ(box.GetLastEffect()->GetSettings().easing[kEasePosition].amount, 20);
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_NEAR(box.GetMatrixAtFrame(frame).A(), before[frame].A(), 1e-6) << frame;
        // The position is eased, and two shorter curves match the one they replace closely at the
        // ends of the parts, 5 and 9, but just roughly in between. The angle has no easing set
        // here, so A is held to 1e-6 throughout.
        EXPECT_NEAR(box.GetMatrixAtFrame(frame).Tx(), before[frame].Tx(), frame == 5 || frame == 9 ? 1 : 100) << frame;
    }
    EXPECT_FALSE(CanInsertKeyframe(Movie()));

    Scene().SetCurrentFrame(14, false);
    InsertKeyframe(Movie());
    // Frame 14 lies past the end, so there is no move to cut; a new effect fills the stretch from
    // 10 to 14 and becomes the current one.
    EXPECT_EQ(EffectFrames(Scene()).back(), std::pair(10, 14));
    EXPECT_EQ(box.GetCurrentEffect(), box.GetLastEffect());
}

} // namespace
} // namespace zanvo
