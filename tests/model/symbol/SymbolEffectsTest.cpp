/*
 * Checks how the effects of an object are ordered, added, replaced and removed, and what position,
 * colour, sound and frame count come out of them. The fixture puts one selected box in the scene
 * and swaps three effect commands for ones that build known effects, putting the old factories
 * back when a test ends. Tests add effects through those commands or straight into the effect
 * list, then read the results back by frame. Matrices are in twips, 20 to the pixel, while the
 * position in an effect's settings is in pixels, so 10 there moves the box by 200.
 */
#include "effects/EffectCommands.h"
#include "model/symbol/StageFixture.h"

namespace zanvo {
namespace {

using testing::ElementsAre;
using testing::Pair;

class SymbolEffectsTest : public DocumentFixture {
protected:
    // The member initializers run before this body, so box is in the scene when it is selected and
    // m_replaced is ready when Offer fills it.
    SymbolEffectsTest()
    {
        Offer<CEffectObj>(kAddPresetFirst);
        Offer<PlacingEffect>(kAddPlace);
        Offer<RemovingEffect>(kAddRemove);
        Scene().SelectChildObject(box);
    }
    ~SymbolEffectsTest() override
    {
        // The commands are registered outside the fixture, so without this step later tests would
        // still get the effects offered here.
        for (auto& [command, factory] : m_replaced)
            RegisterEffectCommand(command, std::move(factory));
    }

    template <class Effect>
    void Offer(int command)
    {
        // RegisterEffectCommand returns the factory it replaces. Offer a command once per test: a
        // second call would overwrite the saved factory with the one from the first.
        m_replaced[command] = RegisterEffectCommand(command, [](CEffectList& list) {
            auto effect = std::make_unique<Effect>(&list);
            effect->SetDuration(10);
            return effect;
        });
    }

    // Start and duration of each effect.
    std::vector<std::pair<int, int>> Runs() const
    {
        std::vector<std::pair<int, int>> runs;
        for (const CEffectObj* effect : box->Effects())
            runs.emplace_back(effect->GetStartFrame(), effect->GetDuration());
        return runs;
    }

    // Rounding takes off small errors of the matrix arithmetic, so that tests can compare with
    // whole twips.
    double XAt(int frame) const { return RoundToInt(box->GetMatrixAtFrame(frame).Tx()); }

    CGraphicObj* box = AddBox(Scene(), {-100, -100, 100, 100});

private:
    std::map<int, EffectFactory> m_replaced;
};

TEST_F(SymbolEffectsTest, EffectsAreSortedAndChained)
{
    // The effect at 5 covers frames 5 to 14 and pushes the one at 10 to 15. That one now ends at
    // 24, so the third goes from 20 to 25.
    AddEffectAt(*box, 10, 10);
    AddEffectAt(*box, 5, 10);
    AddEffectAt(*box, 20, 5);
    // The third arrives at 20, inside the one that has moved to 15.
    EXPECT_THAT(Runs(), ElementsAre(Pair(5, 10), Pair(15, 10), Pair(25, 5)));

    // SetStartFrame leaves the list order as it was; ReinsertEffectAt sorts the effect in and
    // returns its new index. It then fills frames 2 to 6, so the others move to 7 and 17.
    box->GetEffectAt(2)->SetStartFrame(2);
    EXPECT_EQ(box->ReinsertEffectAt(2), 0);
    EXPECT_THAT(Runs(), ElementsAre(Pair(2, 5), Pair(7, 10), Pair(17, 10)));
}

TEST_F(SymbolEffectsTest, EachFrameShowsWhatTheEffectsHaveDoneSoFar)
{
    box->SetPosition({100, 0});
    CEffectObj* first = AddMoveTo(*box, 5, 10, {1100, 0});
    EffectTransformSet& second = AddEffectAt(*box, 20, 2)->EditSettings().end;
    second.positionMode = kModeAddX;
    second.position = {10, 0};
    second.alphaMode = kModeSubtractX;
    second.alphaPercent = 50;
    // A move shows its first step in its first frame: 100 + 1000 / 10 = 200 at frame 5, with the
    // goal reached at 14, the last of the ten. The second effect has added its 200 twips by frame
    // 21.
    for (const auto& [frame, x] :
         {std::pair{-1, 100}, {3, 100}, {5, 200}, {14, 1100}, {17, 1100}, {21, 1300}, {99, 1300}})
        EXPECT_EQ(XAt(frame), x) << frame;
    // Taking 50 percent off 256 over two frames gives 192 at frame 20 and 128 from frame 21.
    for (const auto& [frame, alpha] : {std::pair{-1, 256}, {19, 256}, {20, 192}, {99, 128}})
        EXPECT_EQ(box->GetColorTransformAtFrame(frame).alphaMul, alpha) << frame;

    // The second effect adds to wherever the first one ends: 0 + 200 here, and 100 + 200 from the
    // placed position once the first is deleted.
    first->SetEndPosition({0, 0}, false);
    EXPECT_EQ(XAt(99), 200);
    box->GetEffectList().DeleteChildAt(0);
    EXPECT_EQ(XAt(99), 300);
    EXPECT_EQ(box->GetPlaceInfo().accumulated, (Placement{box->GetMatrix(), {}}));

    // Working a frame out gives back what the output had, but for the transforms of a flattened container.
    CPlaceInfo& info = box->GetPlaceInfo();
    const Placement marked{CMatrix3::Translation({7, 7}), {64, 256, 256, 256, 0, 0, 0, 0}};
    info.accumulated = info.atFrame = info.flattenedOwn = info.flattenedParent = marked;
    XAt(50);
    EXPECT_TRUE(info.accumulated == marked && info.atFrame == marked);
    EXPECT_TRUE(info.flattenedOwn == Placement() && info.flattenedParent == Placement());

    // Before the first frame the object stands as placed, even beside an effect that begins before it.
    box->GetEffectAt(0)->SetStartFrame(-10);
    // The effect now covers frames -10 and -9, so at frame 0 it has done all its work. Frame -1
    // comes after it too, yet shows the placed object.
    ASSERT_EQ(box->GetColorTransformAtFrame(0).alphaMul, 128);
    EXPECT_EQ(XAt(-1), 100);
    EXPECT_EQ(box->GetColorTransformAtFrame(-1).alphaMul, 256);
}

// While a drag rearranges them, effects may overlap; the frame is that of the first one that covers it.
TEST_F(SymbolEffectsTest, TheFirstEffectThatCoversTheFrameGivesIt)
{
    box->SetPosition({100, 0});
    AddMoveTo(*box, 0, 10, {1100, 0});
    const double alone = XAt(7);
    CEffectObj* later = AddMoveTo(*box, 20, 10, {5000, 0});
    // With this flag set the overlap stays: the moves cover frames 0 to 9 and 5 to 14. At frame 7
    // the first has done 8 of its 10 steps, 100 + 800 = 900, and decides; by frame 20 both are
    // over and the last one counts.
    box->SetRearrangingEffects(true);
    later->SetStartFrame(5);
    EXPECT_EQ(XAt(7), alone);
    EXPECT_EQ(XAt(20), 5000);
    box->SetRearrangingEffects(false);
}

TEST_F(SymbolEffectsTest, AnEditOnTheStageGoesToTheEffectThatHasSettled)
{
    AddMoveTo(*box, 5, 5, {1000, 0});
    AddEffectAt(*box, 20, 5);
    Movie().SetEditMode(true);
    // SetMatrixAtCurrentFrame works on the scene's current frame, so that is set first. The three
    // numbers are the placed position and the last frames of the two effects, which tell where the
    // edit went.
    const auto moveAt = [&](int frame, double x) {
        Scene().SetCurrentFrame(frame, false);
        box->SetMatrixAtCurrentFrame(CMatrix3::Translation({x, 0}));
        return std::array{box->GetPosition().x, XAt(9), XAt(24)};
    };
    EXPECT_THAT(moveAt(2, 40), ElementsAre(40, 1000, 1000));
    EXPECT_TRUE(Scene().IsCurrentFrameBeforeEffects() && box->IsOffStageAtEditingFrame());
    // Frame 7 lies inside the move, which settles at 9, so the placed position takes the edit. At
    // frame 15 the move has settled and its end position takes it.
    EXPECT_THAT(moveAt(7, 60), ElementsAre(60, 1000, 1000));
    EXPECT_FALSE(Scene().CheckCurrentFrameEffects());
    EXPECT_THAT(moveAt(15, 2000), ElementsAre(60, 2000, 2000));
    EXPECT_TRUE(Scene().CheckCurrentFrameEffects());
    // Back to the base position, which the second effect has to be told although it "changes nothing".
    EXPECT_THAT(moveAt(24, 60), ElementsAre(60, 2000, 60));

    box->SetColorTransformAtCurrentFrame({64, 256, 256, 256, 0, 0, 0, 0});
    EXPECT_EQ(box->GetColorTransformAtCurrentFrame().alphaMul, 64);
    EXPECT_TRUE(box->GetColorTransform().IsIdentity());
    // The last edit took the box from 2000 twips, or 100 pixels, back to 60 twips. The old place
    // has to be redrawn too, or the box would stay visible there.
    EXPECT_TRUE(Scene().GetUpdateRect().contains(QPoint(100, 0)));
}

TEST_F(SymbolEffectsTest, AddingOverAnEffectReplacesItOnlyWhenAllowed)
{
    // A selection made backwards counts as well: 7 to 2 gives frames 2 to 7, six frames instead of
    // the ten the factory sets, and the current frame goes to the last of them.
    Scene().GetTimelineView() = {.selectionStart = 7, .selectionEnd = 2};
    box->AddEffect(kAddPresetFirst, ReplaceEffect::Never);
    EXPECT_THAT(Runs(), ElementsAre(Pair(2, 6)));
    EXPECT_EQ(Scene().GetCurrentFrame(), 7);
    Scene().GetTimelineView() = {};

    // The current frame 7 lies in the effect, so the question comes up. Its text counts frames
    // from 1, hence 3 .. 8 for 2 to 7. The replacement takes over both start and length.
    Recorded().WillAnswer(Answer::Yes);
    const CEffectObj* replacement = box->AddEffect(kAddPresetFirst, ReplaceEffect::Ask);
    EXPECT_EQ(Recorded().messages.at(0).text, "Replace unknown effect\nin frames 3 .. 8\nwith unknown effect?");
    EXPECT_EQ(box->GetCurrentEffect(), replacement);
    EXPECT_THAT(Runs(), ElementsAre(Pair(2, 6)));

    // When the answer is no, the old effect stays and the new one follows at frame 8 with its own
    // ten frames.
    Recorded().WillAnswer(Answer::No);
    box->AddEffect(kAddPresetFirst, ReplaceEffect::Ask);
    EXPECT_THAT(Runs(), ElementsAre(Pair(2, 6), Pair(8, 10)));
    EXPECT_EQ(box->AddEffect(kAddPresetLast, ReplaceEffect::Always), nullptr);
    EXPECT_TRUE(box->CanAddEffect(kAddPresetFirst) && box->CanAddEffect(35030));
    EXPECT_FALSE(box->CanAddEffect(35006) || box->CanAddEffect(35041) || Scene().CanAddEffect(kAddMove));
}

TEST_F(SymbolEffectsTest, AddingAnEffectAsksBeforeReplacingUnlessSilent)
{
    box->AddEffect(kAddPresetFirst, ReplaceEffect::Never);
    Scene().SetCurrentFrame(0, false);
    Recorded().WillAnswer(Answer::Yes);
    const CEffectObj* asked = box->AddEffectAsking(kAddPresetFirst, false);
    EXPECT_EQ(Recorded().messages.size(), 1U);
    EXPECT_EQ(box->GetCurrentEffect(), asked);

    Scene().SetCurrentFrame(0, false);
    const CEffectObj* silent = box->AddEffectAsking(kAddPresetFirst, true);
    // Still one message: the silent call replaced the effect without a further question, and the
    // first AddEffect asked nothing either.
    EXPECT_EQ(Recorded().messages.size(), 1U);
    EXPECT_EQ(box->GetCurrentEffect(), silent);
    EXPECT_EQ(box->GetCurrentEffectPosition(), 0);
    EXPECT_THAT(Runs(), ElementsAre(Pair(0, 10)));
    EXPECT_EQ(Scene().AddEffectAsking(kAddPresetFirst, true), nullptr);
}

TEST_F(SymbolEffectsTest, ShowAndHideAreAddedOnlyWhenTheyChangeSomething)
{
    const CMatrix3 moved = CMatrix3::Translation({400, 0});
    // At frame 3 the object already stands on the stage with this same matrix, so both calls there
    // report false. The identity matrix at frame 4 is a change.
    EXPECT_TRUE(box->AddShowEffectAt(0, moved, {}, false));
    EXPECT_FALSE(box->AddShowEffectAt(3, moved, {}, false));
    EXPECT_FALSE(box->AddShowEffect(3, false));
    EXPECT_TRUE(box->AddShowEffectAt(4, {}, {}, false));
    EXPECT_EQ(std::pair(XAt(3), XAt(4)), std::pair(400.0, 0.0));
    EXPECT_TRUE(box->AddHideEffect(8, false));
    EXPECT_FALSE(box->AddHideEffect(12, false));
    EXPECT_TRUE(box->AddHideEffect(12, true));
    // Counted from the hide at 12, which the last argument forced although the object was hidden
    // already: 12 - 1 = 11. The hide takes frame 12 itself, which makes 13 frames.
    EXPECT_EQ(box->GetLastFrameOnStage(), 11);
    EXPECT_EQ(Scene().GetFrameCount(), 13);
}

// Appending after effects that are known to be in order leaves them as sorting and chaining them all again would.
TEST_F(SymbolEffectsTest, EffectsAppendedOneAfterAnotherEndAsIfAllWereSortedAgain)
{
    // Gets the same steps as box but a full sort for each, so it is the measure for the quick
    // append.
    CGraphicObj* resorted = AddBox(Scene(), {-100, -100, 100, 100});
    struct Step {
        int frame;
        double x;
        bool hides = false;
    };
    // Each after the last; one at the frame of the last, which moves on past it; a hide and a show again; one before
    // them all; and one after them all again.
    const Step steps[] = {{0, 100},      {4, 200},  {9, 300},      {9, 400},  {15, 0, true}, {20, 500}, {24, 600},
                          {27, 0, true}, {31, 650}, {33, 0, true}, {36, 680}, {2, 700},      {40, 800}};
    for (const Step& step : steps) {
        for (CGraphicObj* object : {box, resorted}) {
            // Any change to the object forgets what the last append left, which sends it through a full sort.
            if (object == resorted)
                object->InvalidateFrameMatrix();
            if (step.hides)
                object->AddHideEffect(step.frame, false);
            else
                object->AddShowEffectAt(step.frame, CMatrix3::Translation({step.x, 0}), {}, false);
        }
    }
    const auto runsOf = [](const CSymbolObj& object) {
        std::vector<std::pair<int, bool>> runs;
        for (const CEffectObj* effect : object.Effects())
            runs.emplace_back(effect->GetStartFrame(), effect->IsVisibleAtEnd());
        return runs;
    };
    // The second effect for frame 9 went on to 10, and the late one for frame 2 came in between 0
    // and 4.
    EXPECT_THAT(runsOf(*box), ElementsAre(Pair(0, true), Pair(2, true), Pair(4, true), Pair(9, true), Pair(10, true),
                                          Pair(15, false), Pair(20, true), Pair(24, true), Pair(27, false),
                                          Pair(31, true), Pair(33, false), Pair(36, true), Pair(40, true)));
    EXPECT_EQ(runsOf(*box), runsOf(*resorted));
    // Frame 41 lies past the last effect, so the state that remains after the list is compared as
    // well.
    for (int frame = 0; frame <= 41; ++frame)
        EXPECT_EQ(box->GetMatrixAtFrame(frame), resorted->GetMatrixAtFrame(frame)) << "frame " << frame;

    // An effect moved out of order is put back in its place by the next append, even one after them all.
    box->GetEffectAt(0)->SetStartFrame(30);
    EXPECT_TRUE(box->AddShowEffectAt(50, CMatrix3::Translation({900, 0}), {}, false));
    EXPECT_THAT(runsOf(*box),
                ElementsAre(Pair(2, true), Pair(4, true), Pair(9, true), Pair(10, true), Pair(15, false),
                            Pair(20, true), Pair(24, true), Pair(27, false), Pair(30, true), Pair(31, true),
                            Pair(33, false), Pair(36, true), Pair(40, true), Pair(50, true)));
}

// An effect that writes its target in parts, with depths of its own among them.
template <bool complex>
class PartsEffect : public CEffectObj {
public:
    using CEffectObj::CEffectObj;
    bool IsComplex() const override { return complex; }
    int GetExtraOffset(const CSwf*) const override { return 2; }
};

TEST_F(SymbolEffectsTest, EffectsAnswerForTheDepthsAndFramesTheyTake)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    for (int child = 0; child < 3; ++child)
        AddBox(*group, {0, 0, 20, 20});
    const CEffectObj* whole = AddEffectAt<PartsEffect<false>>(*group, 0, 5);
    // An effect that is not complex takes its 2 extra depths alone; the complex one below adds the
    // group's children, 3 + 2 = 5. For the group the larger of the two counts, not the sum of 7.
    EXPECT_EQ(whole->GetFrameOffset(nullptr), 2);
    EXPECT_EQ(group->GetEffectDepthsInside(nullptr), 2);
    const CEffectObj* parts = AddEffectAt<PartsEffect<true>>(*group, 5, 5);
    EXPECT_EQ(parts->GetFrameOffset(nullptr), 3 + 2);
    EXPECT_EQ(group->GetEffectDepthsInside(nullptr), 5);
    EXPECT_EQ(group->GetEffectDepthsAfter(nullptr), 2);
    EXPECT_EQ(box->GetEffectDepthsInside(nullptr), 0);

    // The output ends with the last effect, or before the run of removals that closes the list.
    EXPECT_EQ(group->GetLastOutputFrame(), 10);
    AddEffectAt<RemovingEffect>(*group, 12, 1);
    AddEffectAt<RemovingEffect>(*group, 14, 1);
    // The removals at 12 and 14 close the list, so the output ends at 12 - 1 = 11. With a placing
    // effect behind them they no longer close it, and the end is 16 + 1 = 17.
    EXPECT_EQ(group->GetLastOutputFrame(), 11);
    AddEffectAt<PlacingEffect>(*group, 16, 1);
    EXPECT_EQ(group->GetLastOutputFrame(), 17);

    EXPECT_FALSE(group->HasSoundEffects());
    group->GetEffectAt(1)->EditSettings().sound = SoundEnvelope::FadeIn();
    EXPECT_TRUE(group->HasSoundEffects());

    AddEffectAt(*group, 30, 1);
    AddEffectAt(*group, 40, 1);
    // Nothing starts at 13. The call for 12 takes out that one removal and leaves the later
    // effects: 7 - 1 = 6, with the one at 14 now at index 2.
    EXPECT_FALSE(group->RemoveEffectsStartingAt(13));
    EXPECT_TRUE(group->RemoveEffectsStartingAt(12));
    EXPECT_EQ(group->GetEffectAt(2)->GetStartFrame(), 14);
    EXPECT_EQ(group->GetEffectList().GetChildCount(), 6);
}

// A sound is heard from where its object comes on the stage: from the first frame without effects, else from its first
// effect of any kind.
TEST_F(SymbolEffectsTest, MediaStartsWhereTheObjectComesOnTheStage)
{
    auto* still = AddNamed<TestSound>(Scene(), "still");
    auto* moved = AddNamed<TestSound>(Scene(), "moved");
    AddEffectAt(*moved, 5, 10);
    struct Case {
        const TestSound* sound;
        int frame;
        bool plays;
    };
    // Without effects the 50 frames of sound are 0 to 49. With a first effect at 5, frame 5 + 50 =
    // 55 still counts as playing.
    for (const Case& row : {Case{still, 0, true}, Case{still, 49, true}, Case{still, 50, false}, Case{moved, 4, false},
                            Case{moved, 5, true}, Case{moved, 55, true}, Case{moved, 56, false}})
        EXPECT_EQ(row.sound->IsMediaPlayingAt(row.frame), row.plays) << row.sound->GetName().toStdString() << row.frame;
}

TEST_F(SymbolEffectsTest, MediaPlaysOnFromWhereItWasLastStarted)
{
    auto* sound = AddNamed<TestSound>(Scene(), "sound");
    EXPECT_EQ(Scene().GetFrameCount(), 50);
    AddEffectAt<PlacingEffect>(*sound, 10, 1);
    // Assigning the whole settings object gives the fields not named here their defaults. The
    // restart at 100 begins a new span, 100 to 150, so frame 120 plays though the first run ended
    // at 60.
    AddEffectAt(*sound, 100, 4)->EditSettings() = {.sound = {.end = {0, 0}}, .videoEncoding = {.restart = true}};
    EXPECT_EQ(std::pair(sound->GetFrameSpan().first, sound->GetFrameSpan().end), std::pair(100, 150));
    for (const auto& [frame, plays] : {std::pair{9, false}, {10, true}, {60, true}, {61, false}, {120, true}})
        EXPECT_EQ(sound->IsMediaPlayingAt(frame), plays) << frame;
    EXPECT_TRUE(sound->RestartsMediaAt(100) && !sound->RestartsMediaAt(101));

    EXPECT_TRUE(sound->HasVolumeEffects());
    EXPECT_EQ(sound->GetVolumeAtFrame(50).level.left, 1);
    // The fade covers frames 100 to 103. Its last frame begins with three quarters gone, 1 - 3/4 =
    // 0.25, and next holds the level it ends with, 0.
    EXPECT_EQ(sound->GetVolumeAtFrame(103).level.left, 0.25);
    EXPECT_EQ(sound->GetVolumeAtFrame(103).next.right, 0);

    // The removal cuts the sound off, so the scene needs frames 0 to 110 and no more.
    AddEffectAt<RemovingEffect>(*sound, 110, 1);
    EXPECT_FALSE(sound->IsMediaPlayingAt(120));
    EXPECT_EQ(Scene().GetFrameCount(), 111);
}

} // namespace
} // namespace zanvo
