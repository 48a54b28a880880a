/*
 * Checks the bases of effects that act letter by letter: in which order and when each letter
 * plays, how its course becomes a placement, and how a camera projects it. Small subclasses supply
 * a visible change and open protected methods, so that the bases can be watched without a finished
 * effect. The cascade settings and the target's letters decide the places; OrderLetters works them
 * out before start times or progress are asked for. Letter positions are in twips, camera settings
 * in pixels. Further tests pin the stored blocks version by version, since older records have to
 * stay readable.
 */
#include "effects/EffectFixture.h"
#include "effects/text/TextEffectWithCameraObj.h"
#include "model/symbol/GraphicObj.h"
#include "platform/Options.h"
#include "text/TextObj.h"

#include <functional>

namespace zanvo {
namespace {

using TextEffectBasesTest = EffectFixture;

// Each letter sinks by 40 pixels and turns blue.
class SinkEffect : public CTextEffectWithCascadeObj {
public:
    using CTextEffectWithCascadeObj::CTextEffectWithCascadeObj;
    using CTextEffectWithCascadeObj::IsWithinLetter;
    using CTextEffectWithCascadeObj::ReadCascadeSettings;
    using CTextEffectWithCascadeObj::WriteCascadeSettings;

protected:
    void ComputeLetterTransform(LetterCourse& course, const LetterState&, const LetterFrame&) override
    {
        // 800 twips are 40 pixels. They are added to the end the course already has, so a second
        // sink goes on from where the first one stopped.
        course.position.end.y += 800;
        course.tintAmount.end = 1;
        // The colour is the same at both ends and only its amount grows. Red sits in the lowest
        // byte of a ColorRef, so 0xFF0000 is blue.
        course.tintColor = {0xFF0000, 0, 0xFF0000};
    }
};

// Ends each element in the state that `course` is given.
class SetCourseEffect : public CTextEffectWithCascadeObj {
public:
    using CTextEffectWithCascadeObj::CTextEffectWithCascadeObj;
    using CTextEffectWithCascadeObj::RenderLetter;

    std::function<void(LetterCourse&)> setCourse = [](LetterCourse&) {};

protected:
    void ComputeLetterTransform(LetterCourse& course, const LetterState&, const LetterFrame&) override
    {
        setCourse(course);
    }
};

// Turns each letter by 180 degrees about its y axis. Its answer for the end is that of
// AreLettersVisibleAtEnd, so the tests that ask IsVisibleAtEnd check the camera base.
class HalfTurnEffect : public CTextEffectWithCameraObj {
public:
    using CTextEffectWithCameraObj::CTextEffectWithCameraObj;
    using CTextEffectWithCameraObj::GetLetterTint;
    bool IsVisibleAtEnd() const override { return AreLettersVisibleAtEnd(); }

protected:
    void BeginLetterFrame(int frame) override
    {
        // The base prepares the frame first, and the end angle is then laid over what it has set.
        CTextEffectWithCameraObj::BeginLetterFrame(frame);
        m_turn.y.end = 180;
    }
};

// The ink in the column of one of six letters.
QRect InkOfLetter(const QImage& frame, int index)
{
    // The letters stand in columns of 20 pixels from x = 60 on. The result counts x from the left
    // of the column but y from the top of the frame, so a letter at rest in its column has x = 4.
    return InkOf(frame.copy(60 + 20 * index, 0, 20, frame.height()));
}

TEST_F(TextEffectBasesTest, OrdersTheLetters)
{
    // Entry i of the places is the place of letter i. Inwards, four letters start in the order 0,
    // 3, 1, 2, which reads as {0, 2, 3, 1}. Letters in one row share their y, so a cascade by y
    // starts them all together.
    const struct {
        CascadeSettings cascade;
        std::vector<double> places;
    } cases[] = {
        {{.interleaved = true}, {0, 5, 2, 3, 4, 1}},
        {{.direction = kCascadeReverse}, {2, 1, 0}},
        {{.direction = kCascadeInwards}, {0, 2, 3, 1}},
        {{.direction = kCascadeOutwards}, {4, 2, 0, 1, 3}},
        {{.include = kCascadeByX}, {0, 1, 2}},
        {{.include = kCascadeByY}, {0, 0, 0}},
        {{.cascading = false}, {0, 0}},
    };
    for (const auto& [cascade, places] : cases) {
        CSymbolObj& letters = AddLetters(static_cast<int>(places.size()));
        auto& effect = *AddEffectAt<SinkEffect>(letters, 0, 100);
        effect.EditCascade() = cascade;
        // Set after the assignment, which replaces all the settings. A delay of one per cent of
        // 100 frames starts each place one frame after the one before, so a start time is the
        // number of the place itself.
        effect.EditCascade().fixed = kFixedDelay;
        effect.EditCascade().fixedValue = 1;
        letters.PrepareExport(nullptr);
        std::vector<double> starts(effect.OrderLetters());
        for (int index = 0; index < effect.GetLetterCount(); ++index)
            starts[index] = effect.GetEntryStartTime(index);
        EXPECT_EQ(starts, places);
    }
}

TEST_F(TextEffectBasesTest, GapsTakeAPlaceOnlyWhenAllCharactersCount)
{
    CSymbolObj& letters = AddLetters(2);
    letters.InsertChildBefore(1, std::make_unique<CSymbolObj>());
    auto& effect = *AddEffectAt<SinkEffect>(letters, 0, 30);
    effect.EditCascade().fixedValue = 0;
    ASSERT_EQ(effect.OrderLetters(), 2);
    // Without overlap, two places share the 30 frames, so the second letter starts at 15. Once the
    // gap counts there are three places of 10 frames and the same letter takes the third, at 20,
    // though still only two letters are ordered.
    EXPECT_DOUBLE_EQ(effect.GetEntryStartTime(1), 15);
    effect.EditCascade().include = kCascadeAllCharacters;
    ASSERT_EQ(effect.OrderLetters(), 2);
    EXPECT_DOUBLE_EQ(effect.GetEntryStartTime(1), 20);
}

TEST_F(TextEffectBasesTest, TheThreeTimingsAgreeWhicheverIsFixed)
{
    auto& effect = *AddEffectAt<SinkEffect>(AddLetters(), 0, 20);
    for (const int fixed : {kFixedDuration, kFixedDelay, kFixedOverlap}) {
        EditPage<CascadePageValues>(effect, [fixed](auto& page) { page.fixed = fixed; });
        // Delay, overlap and duration, in per cent of the effect. For six letters, five delays of
        // 15 and one duration of 25 fill the 100, and 25 - 15 leaves an overlap of 10.
        EXPECT_EQ(PageOf<CascadePageValues>(effect).timings, (CascadeTimings{{15, 10, 25}})) << fixed;
    }
    EditPage<CascadePageValues>(effect, [](auto& page) {
        page.fixed = kFixedDuration;
        page.atEnd = kCascadeRepeats;
        page.expressions["_cdelay"] = "_eduration/4";
    });
    // Although the page names the duration as fixed, the delay, which has the expression, ends up
    // as the fixed one. Its value is that of the expression: 20 / 4 = 5.
    EXPECT_EQ(effect.GetCascade().fixed, kFixedDelay);
    EXPECT_EQ(effect.GetCascade().fixedValue, 5);
}

TEST(CascadeTimingsTest, AnEffectWithoutATargetTimesOneElement)
{
    SinkEffect effect;
    effect.SetDurationRaw(20);
    // A lone element runs over the whole effect, so its duration is 100, and the delay is what the
    // overlap leaves of it: 100 - 10 = 90.
    EXPECT_EQ(PageOf<CascadePageValues>(effect).timings, (CascadeTimings{{90, 10, 100}}));
}

TEST_F(TextEffectBasesTest, LettersFreezeContinueOrWrapOutsideTheirTime)
{
    auto& effect = *AddEffectAt<SinkEffect>(AddLetters(2), 0, 20);
    // A delay of half of 20 frames starts letter 1 at frame 10 and gives each letter 10 frames. At
    // frame 3 letter 1 is 7 frames early: frozen, it waits at -1, just before its first frame;
    // continuing, it is at -7; repeating, it wraps by the effect's length to 13.
    const auto progressAt = [&](int edge, int frame, int index) {
        effect.EditCascade() = {.atStart = edge, .atEnd = edge, .fixed = kFixedDelay, .fixedValue = 50};
        effect.OrderLetters();
        return effect.GetLetterTiming(frame, index).progress;
    };
    EXPECT_EQ(progressAt(kCascadeFrozen, 3, 1), -1);
    EXPECT_EQ(progressAt(kCascadeFrozen, 15, 0), 9);
    EXPECT_EQ(progressAt(kCascadeContinues, 3, 1), -7);
    EXPECT_EQ(progressAt(kCascadeRepeats, 3, 1), 13);
    effect.SetDurationRaw(0);
    EXPECT_EQ(progressAt(kCascadeRepeats, 3, 1), 3);
    // Folding plays the span there and back at double speed. With 10 frames, a progress of p gives
    // 2p - 1 on the way out and 2(10 - p) - 1 on the way back: 4 gives 7, and 9 gives 1.
    for (const auto& [progress, folded] : {std::pair(-1, -3), {0, -1}, {4, 7}, {5, 9}, {9, 1}})
        EXPECT_EQ(FoldLetterFrame(progress, 10, true), folded);
}

TEST_F(TextEffectBasesTest, LettersMoveInTurnAndTheNextEffectGoesOnFromThere)
{
    CSymbolObj& letters = AddLetters();
    letters.SetPosition({2400, 400});
    AddEffectAt<SinkEffect>(letters, 0, 12)->EditCascade().fixedValue = 0;
    AddEffectAt<SinkEffect>(letters, 12, 4)->EditCascade().wholeObject = true;
    auto& last = *AddEffectAt<SinkEffect>(letters, 16, 6);
    last.EditCascade() = {.atEnd = kCascadeHidden, .fixedValue = 0};
    const auto frames = Play();
    SaveContactSheet(frames, "cascade");

    // Without overlap, six letters share 12 frames, 2 each. At frame 2 letter 0 has sunk by its 40
    // pixels, letter 1 by half of them, and letter 2 has not begun: tops at 50, 30 and 10.
    EXPECT_EQ(InkOfLetter(frames[2], 0), QRect(4, 50, 12, 20));
    EXPECT_EQ(InkOfLetter(frames[2], 1), QRect(4, 30, 12, 20));
    EXPECT_EQ(InkOfLetter(frames[2], 2), QRect(4, 10, 12, 20));
    EXPECT_EQ(frames[2].pixel(70, 60), qRgb(0, 0, 255));
    // The second effect moves the row as one. Frame 13 is the second of its four, so 20 of the 40
    // pixels are added to the 50 reached before.
    EXPECT_EQ(InkOf(frames[13]), QRect(64, 70, 112, 20));
    // The third effect gives each letter one frame. At frame 18 letter 0 is over and hidden, while
    // letter 5 still waits where two sinks have left it: 10 + 40 + 40 = 90.
    EXPECT_TRUE(InkOfLetter(frames[18], 0).isNull());
    EXPECT_EQ(InkOfLetter(frames[18], 5), QRect(4, 90, 12, 20));
    EXPECT_TRUE(InkOf(frames.back()).isNull());
}

TEST_F(TextEffectBasesTest, LettersCanWaitOffStageAndAScriptedTargetMovesAsOne)
{
    CSymbolObj& letters = AddLetters();
    Append(letters, kAddPlace);
    auto& effect = *AddEffectAt<SinkEffect>(letters, 1, 12);
    effect.EditCascade() = {.atStart = kCascadeHidden, .fixedValue = 0};
    const auto frames = Play();
    EXPECT_FALSE(InkOfLetter(frames[0], 5).isNull());
    // Letter 5 has its turn only in the last 2 of the 12 frames and stays hidden until then; in
    // frame 0 it was the place effect that showed it.
    EXPECT_TRUE(InkOfLetter(frames[1], 5).isNull());
    EXPECT_EQ(InkOf(frames.back()), QRect(64, 90, 112, 20));

    letters.SetName("row");
    letters.SetTargetable(true);
    EXPECT_TRUE(effect.GetBarColor().isValid());
    // With a name and as a target for scripts, the row is no longer split into letters. Frame 6 is
    // the sixth of the effect's twelve, so the whole row has sunk by 20 pixels, from 50 to 70.
    EXPECT_EQ(InkOf(Play()[6]), QRect(64, 70, 112, 20));
}

TEST_F(TextEffectBasesTest, LettersTurnInPlaceOrAboutTheCommonAxis)
{
    CSymbolObj& letters = AddLetters();
    // Without its first letter the row no longer lies evenly about the object's position, so a
    // turn about the common axis shows as a shift, which turns in place do not.
    letters.DeleteChildAt(0);
    letters.SetRefPointType(kRefCustom, false);
    const QRect rest = InkOf(Play().front());
    auto& effect = *AddEffectAt<HalfTurnEffect>(letters, 0, 14);
    auto frames = Play();
    SaveContactSheet(frames, "turn");
    EXPECT_NE(frames[4], frames.back());
    EXPECT_EQ(InkOf(frames.back()), rest);

    effect.EditAppearance().commonAxis = true;
    effect.EditCascade().cascading = false;
    frames = Play();
    SaveContactSheet(frames, "turn-common");
    // Mirroring about x = a takes pixel column r to 2a - r - 1, because right() names the last
    // column itself and not the edge beyond it. With the axis at 120, a right column of 175
    // becomes a left column of 240 - 175 - 1 = 64.
    EXPECT_EQ(InkOf(frames.back()).left(), 2 * letters.GetPosition().x / kTwipsPerPixel - rest.right() - 1);

    // The camera flies through the letters.
    effect.EditCamera().position.z.end = -250;
    effect.EditAppearance().alpha.end = 0;
    frames = Play();
    SaveContactSheet(frames, "fly-through");
    EXPECT_FALSE(effect.IsVisibleAtEnd());
    EXPECT_TRUE(InkOf(frames.back()).isNull());
}

TEST_F(TextEffectBasesTest, CameraLettersAreSeenAtTheEndAsTheirLastAppearanceLeavesThem)
{
    CSymbolObj& letters = AddLetters();
    auto& effect = *AddEffectAt<HalfTurnEffect>(letters, 0, 14);
    // What counts is the appearance that the play ends on: the end values forwards, the start
    // values backwards. An alpha of zero or less, or a scale as small as 1e-11, leaves nothing to
    // see. A direction that is neither of the two counts as visible even with all its values at 0.
    const struct {
        int direction;
        double alphaStart, alphaEnd, scaleStart, scaleEnd;
        bool cascading;
        int atEnd;
        bool visible;
    } cases[] = {
        {kPlayForwards, 100, 100, 100, 100, false, kCascadeFrozen, true},
        {kPlayForwards, 100, 0, 100, 100, false, kCascadeFrozen, false},
        {kPlayForwards, 100, -5, 100, 100, false, kCascadeFrozen, false},
        {kPlayForwards, 100, 100, 100, 1e-11, false, kCascadeFrozen, false},
        {kPlayForwards, 0, 100, 0, 100, false, kCascadeFrozen, true},
        {kPlayBackwards, 0, 100, 100, 100, false, kCascadeFrozen, false},
        {kPlayBackwards, 100, 100, 1e-11, 100, false, kCascadeFrozen, false},
        {kPlayBackwards, 100, 0, 100, 0, false, kCascadeFrozen, true},
        {2, 0, 0, 0, 0, false, kCascadeFrozen, true},
        // Cascading letters that go on after their end stay whatever they look like there.
        {kPlayForwards, 100, 0, 100, 100, true, kCascadeContinues, true},
        {kPlayForwards, 100, 0, 100, 100, true, kCascadeFrozen, false},
        {kPlayForwards, 100, 100, 100, 100, true, kCascadeHidden, false},
    };
    for (const auto& test : cases) {
        // The loop variable has to be a reference: its distance from the start of the array is the
        // case number shown with a failure.
        SCOPED_TRACE(&test - cases);
        LetterAppearance& appearance = effect.EditAppearance();
        appearance.playDirection = test.direction;
        appearance.alpha = {.start = test.alphaStart, .end = test.alphaEnd};
        appearance.scale = {.start = test.scaleStart, .end = test.scaleEnd};
        effect.EditCascade().cascading = test.cascading;
        effect.EditCascade().atEnd = test.atEnd;
        EXPECT_EQ(effect.IsVisibleAtEnd(), test.visible);
    }
}

TEST_F(TextEffectBasesTest, CameraLettersFadeAndTakeOnTheTintColour)
{
    CSymbolObj& letters = AddLetters();
    auto& effect = *AddEffectAt<HalfTurnEffect>(letters, 0, 14);
    constexpr ColorRef kRed = 0x0000FF;
    const struct {
        int direction;
        double span;
        double progress;
        CColorTransform tint;
    } cases[] = {
        // No span is the end already, or the start when played backwards.
        {kPlayForwards, 0, 0, {128, 0, 0, 0, 0, 255, 0, 0}},
        {kPlayBackwards, 0, 0, {}},
        {kPlayForwards, 4, 0, {224, 192, 192, 192, 0, 64, 0, 0}},
        {kPlayForwards, 4, -1, {}},
        {kPlayBackwards, 4, 3, {}},
        {kPlayBackwards, 4, 1, {192, 128, 128, 128, 0, 128, 0, 0}},
    };
    LetterAppearance& appearance = effect.EditAppearance();
    appearance.alpha = {.start = 100, .end = 50};
    appearance.tintAmount = {.start = 0, .end = 100};
    appearance.tintStart = kRed;
    appearance.tintEnd = kRed;
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        appearance.playDirection = test.direction;
        // Multipliers count in 256ths, alpha first. At progress 0 of a span of 4 a quarter is
        // done: an alpha of 87.5 per cent is 224, and a tint of 25 per cent leaves 192 of the own
        // colour and adds 64 of red. Backwards, progress 1 is halfway: 75 per cent alpha is 192,
        // and the tint stands at 128.
        EXPECT_EQ(effect.GetLetterTint({letters, 0, 0, test.progress, test.progress, test.span}), test.tint);
    }
}

TEST(TurnPointTest, TurnsInEachOrderAndNotAtAllInAnUnknownOne)
{
    const CDouble3DPoint point(3, 5, 7);
    const CDouble3DPoint angles(30, 50, 70);
    std::vector<CDouble3DPoint> turned;
    // The results are later looked up by order, which relies on kTurnXYZ being 0 and on the orders
    // following one another without gaps. Unequal coordinates and angles keep the results of the
    // six orders apart.
    for (int order = kTurnXYZ; order <= kTurnZYX; ++order) {
        turned.push_back(TurnPoint(point, angles, order));
        EXPECT_NEAR(turned.back().Length(), point.Length(), 1e-9);
    }
    for (size_t first = 0; first < turned.size(); ++first)
        for (size_t second = first + 1; second < turned.size(); ++second)
            EXPECT_GT((turned[first] - turned[second]).Length(), 0.1) << first << ' ' << second;
    const CDouble3DPoint xThenY = point.RotatedX(angles.x).RotatedY(angles.y).RotatedZ(angles.z);
    EXPECT_NEAR((turned[kTurnXYZ] - xThenY).Length(), 0, 1e-9);
    const CDouble3DPoint zThenY = point.RotatedZ(angles.z).RotatedY(angles.y).RotatedX(angles.x);
    EXPECT_NEAR((turned[kTurnZYX] - zThenY).Length(), 0, 1e-9);
    EXPECT_EQ(TurnPoint(point, angles, 6), point);
    EXPECT_EQ(TurnPoint(point, angles, -1), point);
}

TEST_F(TextEffectBasesTest, TheStageShowsWhatTheExportPlaysThroughAChainOfKinds)
{
    CSymbolObj& letters = AddLetters();
    letters.SetPosition({2400, 400});
    Append(letters, kAddBlur, 4);
    AddEffectAt<SinkEffect>(letters, 4, 4);
    Append(letters, kAddBlur, 4);
    AddEffectAt<HalfTurnEffect>(letters, 12, 5);
    Append(letters, kAddRepeatFrames).IsVisibleAtEnd();
    Append(letters, kAddSlideOutFirst, 4);
    const auto frames = Play();
    SaveContactSheet(frames, "chain");
    // Frame 11 is the last of the second blur, so the row must be sharp again, and still 40 pixels
    // below its first top of 10, where the sink left it.
    EXPECT_EQ(InkOf(frames[11]), QRect(64, 50, 112, 20));
    EXPECT_TRUE(InkOf(frames.back()).isNull());
    ExpectStageShows(frames, "chain-stage");
}

TEST_F(TextEffectBasesTest, TheLettersOfATextTurnAboutTheMiddleOfTheirLine)
{
    CTextObj& text = *Scene().InsertChildFirst(std::make_unique<CTextObj>("Hy. a'g", &Scene()));
    text.SetSelectionFontSize(40);
    text.SetPosition({2400, 600});
    const QRect rest = InkOf(Play().front());
    ASSERT_FALSE(rest.isNull());
    auto& sink = *AddEffectAt<SinkEffect>(text, 0, 7);
    AddEffectAt<HalfTurnEffect>(text, 7, 7);
    const auto frames = Play();
    SaveContactSheet(frames, "text");
    EXPECT_NEAR(InkOf(frames.back()).top(), rest.top() + 40, 1);
    EXPECT_NEAR(InkOf(frames.back()).width(), rest.width(), 1);

    // The space is no letter, so the seven characters give six.
    ASSERT_EQ(sink.OrderLetters(), 6);
    // Brings the letter's origin from its own coordinates into those of the text. The full stop
    // and the apostrophe make the check worthwhile: the middle of their own ink lies far from the
    // middle of the line.
    const auto middleOf = [&](int index) {
        return sink.GetLetter(index).GetMatrix().TransformPoint(sink.GetLetterOrigin(sink.GetLetter(index))).y;
    };
    for (int index = 0; index < 6; ++index)
        EXPECT_NEAR(middleOf(index), text.GetBounds().GetCenter().y, 2 * kTwipsPerPixel) << index;
}

TEST_F(TextEffectBasesTest, AnElementTakesTheAlphaAndTintOfItsCourseWithinLimits)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 20, 20});
    SetCourseEffect effect;
    const CColorTransform halfAlpha{128, 256, 256, 256, 0, 0, 0, 0};
    struct Case {
        const char* what;
        std::function<void(LetterCourse&)> setCourse;
        CColorTransform tint;
    } cases[] = {
        {"nothing set", [](LetterCourse&) {}, {}},
        {"red tint",
         [](LetterCourse& course) {
             course.tintAmount.end = 1;
             course.tintColor.end = 0x0000FF;
         },
         {256, 0, 0, 0, 0, 255, 0, 0}},
        {"beyond the limits",
         [](LetterCourse& course) {
             // Both values go beyond what is allowed. The alpha stops at 64 times the full 256,
             // which is 16384, and the tint at 128 times its full amount: 256 x (1 - 128) =
             // -32512.
             course.alpha.end = 20000;
             course.tintAmount.end = 200;
         },
         {16384, -32512, -32512, -32512, 0, 0, 0, 0}},
    };
    // The courses below change neither place nor angle, so a turned and shifted matrix must come
    // back from RenderLetter as it went in, apart from rounding.
    CMatrix3 home = CMatrix3::Rotation(30);
    home.SetTranslation({400, 200});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        effect.setCourse = test.setCourse;
        // At the end of its span, and with no span at all, the element shows its end state.
        for (const double span : {4.0, 0.0}) {
            Placement placement{home, halfAlpha};
            effect.RenderLetter(placement, {*box, 0, 0, 0, span - 1, span, false});
            EXPECT_TRUE(placement.matrix.IsEqual(home, 1e-9));
            // The element's own colour comes first, then the tint.
            EXPECT_EQ(placement.color, halfAlpha.Concatenate(test.tint));
        }
    }
}

TEST(CameraTest, ProjectsAndStaysUprightOverItsTarget)
{
    CameraSettings camera;
    // The camera stands 5000 twips in front of its target, so a point at a depth of 2500 is half
    // as far away and appears twice as large.
    EXPECT_EQ(camera.At(0, 10).Project({100, 50, 2500}), CDoublePoint(200, 100));
    camera.zoom.end = 200;
    EXPECT_EQ(camera.At(9, 10).Project({100, 50, 0}), CDoublePoint(200, 100));

    camera.perspective = false;
    // Without perspective the point keeps its place: neither its depth nor the zoom, which is
    // already on its way to 200, has a say.
    EXPECT_EQ(camera.At(0, 10).Project({100, 50, 2500}), CDoublePoint(100, 50));

    // A way too far to reach in twips leaves the camera at the origin on that axis.
    camera = {};
    camera.position.x = AnimatedValue::Steady(1e308);
    camera.target.y = AnimatedValue::Steady(-1e308);
    const CameraView far = camera.At(3, 10);
    EXPECT_EQ(std::tuple(far.position.x, far.target.y, far.position.z), std::tuple(0.0, 0.0, 5000.0));
}

// Reaches the camera as the letters see it.
class CameraProbe : public HalfTurnEffect {
public:
    using HalfTurnEffect::BeginLetterFrame;
    using HalfTurnEffect::ComputeCameraPath;
    using HalfTurnEffect::GetLetterCorners;
    const CameraView& View() const { return m_view; }
};

TEST(CameraTest, AWayBackOverItsTargetTurnsTheNextLetterOfTheFrameHalfRound)
{
    CameraProbe effect;
    effect.SetDurationRaw(11);
    CameraSettings& camera = effect.EditCamera();
    camera.roll = AnimatedValue::Steady(10);
    // Below its target, the camera passes under it between the frames 4 and 5.
    camera.position.y = AnimatedValue::Steady(-250);
    // The depth runs from 250 to -250 over 11 frames. At frame 4 it is 250 - 500 x 5 / 11, about
    // 23, and at frame 5 about -23, so the crossing falls between the two.
    camera.position.z.end = -250;

    // One way for the whole effect is never turned.
    for (int frame = 0; frame < 11; ++frame) {
        effect.BeginLetterFrame(frame);
        EXPECT_EQ(effect.View().roll, 10) << frame;
    }

    // Each letter on its own way: letter 0 has gone back over the target since time 4, so letter 1 after it is
    // turned; letter 1 has gone back too, which turns letter 2 back again. The next frame starts unturned.
    camera.perLetter = true;
    effect.BeginLetterFrame(0);
    const auto rollsAt = [&](int frame, double time) {
        effect.BeginLetterFrame(frame);
        std::vector<double> rolls;
        // The order of the letters matters, since each path is judged by what the letters before
        // it in the same frame have done.
        for (const int index : {0, 1, 2}) {
            effect.ComputeCameraPath(index, time, 11);
            rolls.push_back(effect.View().roll);
        }
        return rolls;
    };
    EXPECT_EQ(rollsAt(1, 4), (std::vector<double>{10, 10, 10}));
    EXPECT_EQ(rollsAt(2, 5), (std::vector<double>{10, 190, 10}));
    // No letter crosses the target between the times 5 and 6, so none is turned: the turn shows
    // only in the frame that follows a crossing.
    EXPECT_EQ(rollsAt(3, 6), (std::vector<double>{10, 10, 10}));
    // The first frame forgets the ways seen before it.
    effect.BeginLetterFrame(0);
    EXPECT_EQ(rollsAt(4, 5), (std::vector<double>{10, 10, 10}));
}

TEST(CameraTest, TheDirectionForFlippingStraightAboveOrBelowIsAlongZ)
{
    EXPECT_EQ(CDouble3DPoint::FlipDirection({0, 0, 0}, {0, 40, 0}), CDouble3DPoint(0, 0, 1));
    EXPECT_EQ(CDouble3DPoint::FlipDirection({0, 0, 0}, {0, -40, 0}), CDouble3DPoint(0, 0, -1));
    EXPECT_EQ(CDouble3DPoint::FlipDirection({0, 0, 0}, {30, 0, 5}), CDouble3DPoint(0, 1, 0));
    // A sloping way gives a longer vector, here 3 x -1, 3 x 3 + 4 x 4 and 4 x -1, while a level
    // one gives the plain y axis. Callers cannot count on unit length.
    EXPECT_EQ(CDouble3DPoint::FlipDirection({0, 0, 0}, {3, -1, 4}), CDouble3DPoint(-3, 25, -4));
}

TEST(CameraTest, PositionMiddleModeFourBendsOnlyX)
{
    // Mode 4 as a record holds it: x alone has a middle.
    HalfTurnEffect stored;
    CameraSettings& camera = stored.EditCamera();
    camera.position.x = {0, 100, 0, true};
    camera.position.y = {0, 100, 40, true};
    camera.position.z = {0, 100, 40, true};
    CArchive ar;
    stored.WriteCameraSettings(ar);
    QByteArray data = ar.Data();
    // The mode follows the version byte and twelve doubles. Writing it into the finished record
    // makes the reader meet mode 4 although the data hold middles for all three axes.
    data[1 + 12 * sizeof(double)] = 4;
    HalfTurnEffect loaded;
    CArchive in(data);
    loaded.ReadCameraSettings(in);
    // Halfway through: x at its middle, y and z halfway along their straight lines.
    const CameraView view = loaded.GetCamera().At(4, 10);
    // Frame 4 of 10 is halfway. The middles of 100 stored for y and z must have no effect: the
    // straight way from 0 to 40 is at 20 there. The settings are in pixels and the view is in
    // twips, hence the factor.
    EXPECT_EQ(view.position, CDouble3DPoint(100, 20, 20) * kTwipsPerPixel);
}

TEST_F(TextEffectBasesTest, LetterBoxesWithoutHeightOrWidthAreThickened)
{
    CGraphicObj& line = *Scene().InsertChildFirst(std::make_unique<CGraphicObj>(&Scene()));
    CShapeWithStyle& layer = line.GetShapeCore().AddShape();
    layer.AddMoveTo({0, 0});
    layer.AddEdge({200, 0});
    ASSERT_EQ(line.GetBounds().Height(), 0);
    const auto corners = CameraProbe::GetLetterCorners(line);
    ASSERT_EQ(corners.size(), 4);
    // The line has no height, so its box is widened by 10 twips to either side, one pixel in all.
    // The empty shape below has neither size and gets a box of 2 by 2 twips. Corners 0 and 2 lie
    // opposite each other.
    EXPECT_EQ(corners[0], CDoublePoint(0, -10));
    EXPECT_EQ(corners[2], CDoublePoint(200, 10));

    CGraphicObj& empty = *Scene().InsertChildFirst(std::make_unique<CGraphicObj>(&Scene()));
    const auto dot = CameraProbe::GetLetterCorners(empty);
    EXPECT_EQ(dot[0], CDoublePoint(-1, -1));
    EXPECT_EQ(dot[2], CDoublePoint(1, 1));
}

TEST(CameraTest, ScriptsSeeTheCameraKeysInTheirOrder)
{
    CameraSettings camera;
    QStringList keys;
    for (const EffectParameter& parameter : ParameterTable::Of(camera))
        keys << parameter.key;
    EXPECT_EQ(keys.size(), 34);
    EXPECT_EQ(keys.mid(0, 16).join(' '), "_cameraisperspective _cameraiscascading _camerahasrotatemiddle "
                                         "_camerarotatestart _camerarotatemiddle _camerarotateend _camerazoomstart "
                                         "_camerahaszoommiddle _camerazoommiddle _camerazoomend _cameraxposstart "
                                         "_camerayposstart _camerazposstart _camerahasxposmiddle _camerahasyposmiddle "
                                         "_camerahaszposmiddle");
    EXPECT_EQ(keys.mid(25, 9).join(' '), "_camerahasxtarmiddle _camerahasytarmiddle _camerahasztarmiddle "
                                         "_cameraxtarmiddle _cameraytarmiddle _cameraztarmiddle _cameraxtarend "
                                         "_cameraytarend _cameraztarend");
}

TEST(CameraTest, TheBlockKeepsEveryFieldAndOldOnesLoseTheNewer)
{
    HalfTurnEffect effect;
    CameraSettings& camera = effect.EditCamera();
    LetterAppearance& letters = effect.EditAppearance();
    int number = 0;
    for (const ParameterTable& table : {ParameterTable::Of(camera), ParameterTable::Of(letters)}) {
        // The number goes up with each parameter, so fields that change places in the block are
        // noticed as well as missing ones.
        for (const EffectParameter& parameter : table)
            parameter.SetScriptValue(++number);
    }
    // With only x left with a middle, the block has to store position mode 4, which is checked
    // below.
    camera.position.y.hasMiddle = camera.position.z.hasMiddle = false;
    CArchive stored;
    effect.WriteCameraSettings(stored);
    EXPECT_EQ(stored.Data().at(0), 5);
    EXPECT_EQ(stored.Data().at(1 + 12 * sizeof(double)), 4);

    // With version 0 the reader takes the version from the block's first byte; otherwise the
    // version is passed in and that byte is cut off. The same bytes can thus be read as any
    // version.
    const auto load = [&](int version) {
        HalfTurnEffect loaded;
        CArchive ar(stored.Data().mid(version == 0 ? 0 : 1));
        loaded.ReadCameraSettings(ar, version);
        return std::pair(loaded.GetCamera(), loaded.EditAppearance());
    };
    EXPECT_EQ(load(0), std::pair(camera, letters));
    EXPECT_EQ(load(1).first.zoom, (AnimatedValue{camera.zoom.start, 100, camera.zoom.end}));
    EXPECT_EQ(load(1).first.roll, (AnimatedValue{camera.roll.start, 0, camera.roll.end}));
    EXPECT_EQ(load(1).second.tintMiddle, 0u);
    // The three newest fields go to their defaults and come back one at a time: version 3 added
    // perLetter, 4 commonAxis and 5 turnOrder. The block is already written, so changing the live
    // settings here alters only what is expected.
    const auto [perLetter, commonAxis, turnOrder] = std::tuple(camera.perLetter, letters.commonAxis, letters.turnOrder);
    camera.perLetter = letters.commonAxis = false;
    letters.turnOrder = kTurnXYZ;
    EXPECT_EQ(load(2), std::pair(camera, letters));
    camera.perLetter = perLetter;
    EXPECT_EQ(load(3), std::pair(camera, letters));
    letters.commonAxis = commonAxis;
    EXPECT_EQ(load(4), std::pair(camera, letters));
    letters.turnOrder = turnOrder;
    EXPECT_EQ(load(5), std::pair(camera, letters));
    EXPECT_THROW(load(6), CArchiveException);

    // Version 0 holds no fields: what was there stays, the middles go back to their defaults.
    HalfTurnEffect empty;
    empty.EditCamera().position.x.start = 7;
    empty.EditCamera().zoom = {100, 50, 100, true};
    CArchive none(QByteArray(1, '\0'));
    empty.ReadCameraSettings(none);
    EXPECT_EQ(empty.GetCamera().position.x.start, 7);
    EXPECT_EQ(empty.GetCamera().zoom, AnimatedValue::Steady(100));
}

TEST(CascadeBlockTest, KeepsEveryFieldAndConvertsFrames)
{
    SinkEffect effect;
    effect.EditCascade() = {true,           false,           true,        kCascadeOutwards, true,
                            kCascadeHidden, kCascadeRepeats, kCascadeByX, kFixedDelay,      5};
    CArchive stored;
    effect.WriteCascadeSettings(stored);
    // Comparing the bytes pins the layout itself; reading back alone would not notice a change
    // made in the writer and the reader together.
    EXPECT_EQ(stored.Data(), Hex("03 06000000 02000000 43000000 00000000 03000000 00000000 0000000000001440"));

    const auto load = [&](QByteArray data, int version) {
        SinkEffect loaded;
        // The length has to be known before the block is read, because version 1 turns frames into
        // per cent: 5 of 20 frames become 25.
        loaded.SetDurationRaw(20);
        CArchive ar(data);
        loaded.ReadCascadeSettings(ar, version);
        return loaded.GetCascade();
    };
    // A block of the first version counts the fixed timing in frames; the later ones in per cent.
    CascadeSettings percent = effect.GetCascade();
    percent.fixedValue = 25;
    EXPECT_EQ(load(stored.Data().mid(1), 1), percent);
    EXPECT_EQ(load(stored.Data().mid(1), 2), effect.GetCascade());
    EXPECT_EQ(load(stored.Data(), 0), effect.GetCascade());
    // The version written in front names the one that is read.
    EXPECT_EQ(load(Hex("01") + stored.Data().mid(1), 0), percent);
    // Version 0 holds nothing more: the settings keep their defaults, and the rest stays unread.
    EXPECT_EQ(load(Hex("00 06000000"), 0), CascadeSettings());
    EXPECT_THROW(load(Hex("04") + stored.Data().mid(1), 0), CArchiveException);
}

TEST(CascadeTimingsTest, TheFixedTimingGivesTheOthers)
{
    SinkEffect effect;
    const auto timings = [&](int fixed, double value, int count) {
        effect.EditCascade().fixed = fixed;
        effect.EditCascade().fixedValue = value;
        return std::tuple(effect.GetDelay(count, 20), effect.GetOverlap(count, 20),
                          effect.GetLetterDuration(count, 20));
    };
    // All cases use 20 frames. With a delay of 25 per cent, or 5 frames, two delays leave the last
    // of three letters 20 - 10 = 10 frames, and 10 - 5 is the overlap. A fixed duration of 150 per
    // cent is 30 frames, so the delay becomes (20 - 30) / 2 = -5. An unknown kind of timing gives
    // zeros.
    const struct {
        int fixed;
        double value;
        int count;
        std::tuple<double, double, double> delayOverlapDuration;
    } cases[] = {
        {kFixedDelay, 25, 3, {5, 5, 10}},
        {kFixedOverlap, 25, 3, {5, 5, 10}},
        {kFixedDuration, 50, 3, {5, 5, 10}},
        // A single element runs over the whole effect unless its duration is fixed.
        {kFixedOverlap, 25, 1, {15, 5, 20}},
        {kFixedDuration, 25, 1, {0, 0, 5}},
        {kFixedOverlap, 25, 0, {0, 5, 0}},
        // A duration longer than the effect makes later places start earlier.
        {kFixedDuration, 150, 3, {-5, 35, 30}},
        {7, 25, 3, {0, 0, 0}},
    };
    for (const auto& [fixed, value, count, expected] : cases)
        EXPECT_EQ(timings(fixed, value, count), expected) << fixed << " " << value << " " << count;
    // Called only for the settings it leaves behind. With a delay of -5, place 2 starts at 2 x -5
    // = -10.
    timings(kFixedDuration, 150, 3);
    EXPECT_EQ(effect.GetLetterStartTime(2, 3, 20), -10);
}

TEST_F(TextEffectBasesTest, AnElementIsWithinItsLastFrameOrBeforeItsEndOnTheEffectsLast)
{
    CSymbolObj& letters = AddLetters(1);
    auto& effect = *AddEffectAt<SinkEffect>(letters, 0, 20);
    const auto within = [&](int frame, double local, double span) {
        return effect.IsWithinLetter({letters, 0, frame, local, local, span});
    };
    // The element's last frame reaches from just above span - 1 up to span: of a span of 10 it
    // holds 9.5 and 10, but not 9 or 10.5. On the last frame of the effect, 19 of 20, any time
    // before the element's end will do, so 3 counts there but not at 18.
    EXPECT_TRUE(within(5, 9.5, 10));
    EXPECT_TRUE(within(5, 10, 10));
    EXPECT_FALSE(within(5, 9, 10));
    EXPECT_FALSE(within(5, 10.5, 10));
    EXPECT_TRUE(within(19, 3, 10));
    EXPECT_FALSE(within(18, 3, 10));

    ASSERT_EQ(effect.OrderLetters(), 1);
    // The extent is measured from the first letter to the last and not over their boxes, so a
    // single letter has a width of 0.
    const LetterExtent extent = effect.GetLetterExtent();
    EXPECT_EQ(extent.first, extent.last);
    EXPECT_NE(extent.first, nullptr);
    EXPECT_EQ(extent.Width(), 0);
}

} // namespace
} // namespace zanvo
