/*
 * Tests how effects on an object combine into its matrix, volume and video picture at a frame, and
 * the interpolation functions for numbers, colours and points. A typical motion test adds effects
 * to a box, edits their settings in place and asks for a frame, so edits have to show at the next
 * query. Unless inclusive counting is asked for, progress is (frame + 1) / duration, frames
 * counting from the effect's own start. Most expected values are worked out from that rule.
 */
#include "effects/AnimatedValue.h"
#include "effects/Interpolation.h"
#include "model/symbol/StageFixture.h"

namespace zanvo {
namespace {

using EffectMotion = DocumentFixture;
using testing::ElementsAre;

// The flag concerns the keyframe at the end of this move: it bends this path and that of the
// effect that follows.
CEffectObj* AddSmoothMove(CSymbolObj& target, int start, const CDoublePoint& goal)
{
    CEffectObj* effect = AddMoveTo(target, start, 10, goal);
    effect->EditSettings().smoothMotionPathAtKeyframe = true;
    return effect;
}

} // namespace

TEST_F(EffectMotion, EasingShapesTheProgress)
{
    CGraphicObj* box = AddBox(Scene(), {-10, -10, 10, 10});
    CEffectObj* move = AddMoveTo(*box, 0, 10, {2000, 0});
    // The first frame is already one step on, and the last shows the end.
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_NEAR(box->GetMatrixAtFrame(frame).Tx(), 200 * (frame + 1), 1e-6) << frame;
    // Strength 2 with easing at the start squares the progress: frame 4 is at 0.5 * 0.5 * 2000 =
    // 500 instead of 1000.
    move->SetEasing(kEasePosition, {2, true, false});
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_NEAR(box->GetMatrixAtFrame(frame).Tx(), 2000 * std::pow((frame + 1) / 10.0, 2), 1e-6) << frame;
}

TEST_F(EffectMotion, AnEffectThatMovesItsTargetScalesItAboutItsOrigin)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    EffectTransformSet& end = AddEffectAt(*box, 0, 1)->EditSettings().end;
    // Adding {0, 0} moves nothing, yet makes the effect one that positions its target. At 200
    // percent the corner at the origin then stays put; scaled about its centre, the box would span
    // -100, -50 to 300, 150.
    end = {.positionMode = kModeAddBoth, .position = {0, 0}, .scaleMode = kModeSetBoth, .scale = {200, 200}};
    EXPECT_EQ(box->GetMatrixAtFrame(0).TransformRect(box->GetBounds()).ToRect(), (IntRect{0, 0, 400, 200}));
}

TEST_F(EffectMotion, ASmoothKeyframeBendsThePathOnBothSides)
{
    CGraphicObj* box = AddBox(Scene(), {-10, -10, 10, 10});
    CEffectObj* first = AddSmoothMove(*box, 0, {1000, 0});
    CEffectObj* second = AddSmoothMove(*box, 10, {1000, 1000});
    // The moves go from (0, 0) by way of (1000, 0) to (1000, 1000). A quarter of the way from
    // first to last point is (250, 250); the first control point is the keyframe minus that, the
    // second the keyframe plus that, so both paths share one direction there.
    EXPECT_THAT(first->BuildMotionPath(first->ComputeParts({})).curve,
                ElementsAre(CDoublePoint(0, 0), CDoublePoint(750, -250), CDoublePoint(1000, 0)));
    const EffectParts parts = second->ComputeParts(box->GetMatrixAtFrame(9));
    EXPECT_THAT(second->BuildMotionPath(parts).curve,
                ElementsAre(CDoublePoint(1000, 0), CDoublePoint(1250, 250), CDoublePoint(1000, 1000)));
    EXPECT_LT(second->GetPathPoints(parts)[3].DistanceTo(box->GetMatrixAtFrame(13).GetTranslation()), 1e-6);
    EXPECT_GT(box->GetMatrixAtFrame(13).Tx(), 1050);

    // Without the first effect's flag the second path is straight again, although the second's own
    // flag is still set.
    first->EditSettings().smoothMotionPathAtKeyframe = false;
    EXPECT_NEAR(box->GetMatrixAtFrame(13).Tx(), 1000, 1e-6);
}

TEST_F(EffectMotion, AnOrientedTargetTurnsWithItsPath)
{
    CGraphicObj* box = AddBox(Scene(), {-10, -10, 10, 10});
    EffectSettings& settings = AddSmoothMove(*box, 0, {1000, 0})->EditSettings();
    AddSmoothMove(*box, 10, {1000, 1000});
    // With the override, the angle left on the last frame is the turn between the two directions:
    // 45 degrees less -18.435.
    settings.orientToPath = settings.orientOverride = true;
    // From the direction (750, -250) to (250, 250).
    EXPECT_NEAR(box->GetMatrixAtFrame(9).GetAxisAngles().x, 63.435, 0.001);
    // Without the override the target still turns on the way, but is back at angle 0 on the last
    // frame.
    settings.orientOverride = false;
    EXPECT_NE(box->GetMatrixAtFrame(4).GetAxisAngles().x, 0);
    EXPECT_NEAR(box->GetMatrixAtFrame(9).GetAxisAngles().x, 0, 1e-6);
}

TEST_F(EffectMotion, AStraightPathKeepsItsTargetUprightWhateverComesNext)
{
    CGraphicObj* box = AddBox(Scene(), {-10, -10, 10, 10});
    // No smooth flag here, so the path runs straight along x and offers no turn to follow, though
    // the next move heads off in another direction.
    AddMoveTo(*box, 0, 10, {1000, 0})->EditSettings().orientToPath = true;
    AddMoveTo(*box, 10, 10, {1000, 1000});
    for (const int frame : {0, 4, 8})
        EXPECT_NEAR(box->GetMatrixAtFrame(frame).GetAxisAngles().x, 0, 1e-9) << frame;
}

TEST_F(EffectMotion, AfterAFirstEffectThePathBendsAwayFromWhereThatEffectStarted)
{
    CGraphicObj* box = AddBox(Scene(), {-10, -10, 10, 10});
    CEffectObj* first = AddSmoothMove(*box, 0, {2000, 0});
    first->EditSettings().start.positionMode = kModeSetBoth;
    // This 50 puts the start at B = (1000, 0) on the path, so (Q1 - B) / 4 is (250, 250). Measured
    // from the object's own place, (0, 0), the control point would be (2500, 250).
    first->EditSettings().start.position = {50, 0};
    CEffectObj* second = AddMoveTo(*box, 10, 10, {2000, 1000});
    second->SetContinueFromPrevious(true);
    const EffectParts parts = second->ComputeParts(box->GetMatrixAtFrame(9));
    // Q0 + (Q1 - B) / 4, with B where the first effect set off from rather than the object's own place.
    EXPECT_THAT(second->BuildMotionPath(parts).curve,
                ElementsAre(CDoublePoint(2000, 0), CDoublePoint(2250, 250), CDoublePoint(2000, 1000)));
}

TEST_F(EffectMotion, TheMatrixAtAFrameCanGoByTheCurveAndTellWhereOnItItIs)
{
    CGraphicObj* box = AddBox(Scene(), {-10, -10, 10, 10});
    CEffectObj* first = AddSmoothMove(*box, 0, {1000, 0});
    AddSmoothMove(*box, 10, {1000, 1000});
    const EffectParts parts = first->ComputeParts({});
    double byLength = -1;
    double byParameter = -1;
    const CMatrix3 alongLength = first->GetMatrixAtFrame(4, parts, true, &byLength);
    const CMatrix3 alongParameter = first->GetMatrixAtFrame(4, parts, false, &byParameter);
    // Frame 4 of 10 is at parameter 0.5. The control point is about 791 from the start but 354
    // from the end, so equal steps of parameter are not equal distances and the two ways of going
    // along the curve part.
    EXPECT_NEAR(byParameter, 0.5, 1e-12);
    EXPECT_GT(byLength, 0);
    EXPECT_LT(byLength, 1);
    EXPECT_NE(byLength, byParameter);
    EXPECT_FALSE(alongLength.IsEqual(alongParameter, 1e-6));
    double atEnd = -1;
    EXPECT_TRUE(first->GetMatrixAtFrame(9, parts, true, &atEnd).IsEqual(parts.end.ToMatrix(), 1e-9));
    EXPECT_NEAR(atEnd, 1, 1e-12);
}

TEST_F(EffectMotion, SoundCarriesOnFromWhatTheEffectBeforeLeft)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 1, 1});
    // A level of -1 carries on: at the start from the volume coming in, at the end from the
    // effect's own start. An end of -2 goes back to what came in. In the last case full volume
    // reaches the first effect, which therefore leaves {1, 0.6}; the second starts at {1, 0.1} and
    // stays there.
    struct Case {
        const char* what;
        SoundEnvelope first;
        SoundEnvelope second;
        StereoVolume incoming;
        StereoVolume effectiveEnd;
    } cases[] = {
        // Both sides are the second effect's.
        {"ramp after a fade to half", {{-1, -1}, {0.5, 0.5}}, SoundEnvelope::FadeIn(), {0.5, 0.5}, {1, 1}},
        {"one side left as it started", {{0.2, 0.4}, {0.5, -1}}, {}, {0.5, 0.4}, {0.5, 0.4}},
        {"back to what came in", {{0.2, 0.4}, {-2, 0.6}}, {{-1, 0.1}, {-1, -1}}, {1, 0.6}, {1, 0.1}},
    };
    CEffectObj* first = AddEffectAt(*box, 0, 4);
    CEffectObj* second = AddEffectAt(*box, 4, 4);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        first->EditSettings().sound = test.first;
        second->EditSettings().sound = test.second;
        EXPECT_EQ(second->GetIncomingVolume(), test.incoming);
        EXPECT_EQ(second->GetEffectiveEndVolume(), test.effectiveEnd);
        EXPECT_EQ(box->GetVolumeAtFrame(4).level, second->GetVolumeAtFrame(test.incoming, 0).level);
    }
    // A fade in that comes first rises from silence; anything else starts at full volume.
    first->EditSettings().sound = SoundEnvelope::FadeIn();
    EXPECT_EQ(first->GetIncomingVolume(), (StereoVolume{0, 0}));
    EXPECT_EQ(first->GetEffectiveStartVolume(), (StereoVolume{0, 0}));
    // One side ending at 0.5 is enough for the envelope no longer to count as a fade in, so full
    // volume comes in.
    first->EditSettings().sound.end = {1, 0.5};
    EXPECT_EQ(first->GetIncomingVolume(), StereoVolume());
}

TEST(EffectParts, WithoutATargetAnEffectStartsAtTheOriginAtTheLeastScale)
{
    CEffectObj effect;
    EXPECT_EQ(effect.GetStartScale(), CDoublePoint(kLeastScale, kLeastScale));
    effect.EditSettings().start = {.scaleMode = kModeAddBoth, .scale = {100, 50}};
    EXPECT_EQ(effect.GetStartScale(), CDoublePoint(1 + kLeastScale, 0.5 + kLeastScale));
    EXPECT_EQ(effect.GetEndScaleFrom({2, 3}), CDoublePoint(2, 3));
    effect.EditSettings().end = {.positionMode = kModeSetBoth,
                                 .position = {std::numeric_limits<double>::quiet_NaN(), 5},
                                 .angleMode = kModeAddBoth,
                                 .angles = {90, 90}};
    // Angles add up without wrapping, so 100 + 90 stays 190. The NaN below does not reach the
    // matrix: its translation is (0, 0), the 5 being dropped too.
    EXPECT_EQ(effect.GetEndAnglesFrom({10, 100}), CDoublePoint(100, 190));
    EXPECT_EQ(effect.GetEndMatrix().GetTranslation(), CDoublePoint());
}

TEST_F(EffectMotion, TwoMatricesAreJoinedTheShortWayRound)
{
    CEffectObj effect;
    effect.SetDurationRaw(4);
    // Through 180 degrees the way is 20 degrees long, and frame 0 of 4 has done a quarter of it:
    // 175. The long way round would give 85.
    const CMatrix3 between = effect.InterpolateMatrix(0, CMatrix3::Rotation(170), CMatrix3::Rotation(-170));
    EXPECT_TRUE(between.IsEqual(CMatrix3::Rotation(175), 1e-9));
}

TEST_F(EffectMotion, UndefinedVideoValuesCarryOn)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 1, 1});
    AddEffectAt(*box, 0, 2)->EditSettings().video.end.contrast = 0.5;
    CEffectObj* second = AddEffectAt(*box, 2, 2);
    second->EditSettings().video.end.backgroundColor = 0;
    second->EditSettings().video.start.hue = 90;
    // Without a media of its own the object's pictures start from white.
    EXPECT_EQ(second->GetIncomingVideo(), (VideoPicture{0xFFFFFF, 0.5, 0, 0, 0, 1}));
    // Halfway from white to black, 127.5 per channel rounds up to 0x80. The hue has a start but no
    // end, so it stays at 90.
    const VideoPicture picture = second->GetVideoAtFrame(second->GetIncomingVideo(), 0);
    EXPECT_EQ(picture, (VideoPicture{0x808080, 0.5, 0, 0, 90, 1}));
    EXPECT_EQ(second->GetEffectiveEndVideo(), (VideoPicture{0, 0.5, 0, 0, 90, 1}));
}

TEST(Interpolation, PointsGoStraightOrThroughTheirMiddle)
{
    const CDoublePoint start(0, 0), middle(10, 40), end(20, 0);
    EXPECT_EQ(Interpolate2DPointLinear(0.25, start, end), CDoublePoint(5, 0));
    // The middle is a point the curve passes through at 0.5, not a control point that merely pulls
    // on it.
    EXPECT_EQ(Interpolate2DPointQuadratic(0.5, start, middle, end), middle);
    EXPECT_EQ(Interpolate2DPointStartEnd(start, end, {0, 4}), CDoublePoint(5, 0));
    EXPECT_EQ(Interpolate2DPointStartEnd(start, end, {0, 4, true}), CDoublePoint(15, 0));
    EXPECT_EQ(Interpolate2DPointStartMidEnd(start, middle, end, {1, 4}), middle);
    EXPECT_EQ(Interpolate2DPointStartMidEnd(start, middle, end, {0, 4, true}), CDoublePoint(15, 30));
    // With no frames there is only the end.
    EXPECT_EQ(Interpolate2DPointStartMidEnd(start, middle, end, {0, 0}), end);
    const double infinity = std::numeric_limits<double>::infinity();
    const CDoublePoint unbounded = Interpolate2DPointLinear(0.5, {infinity, 0}, {infinity, 2});
    EXPECT_TRUE(std::isnan(unbounded.x));
    EXPECT_EQ(unbounded.y, 1);

    // A coordinate without a middle of its own keeps to the line from start to end.
    const AnimatedPoint onlyY{start, {99, 40}, end, false, true};
    for (const double frame : {-1.0, 0.0, 1.0, 2.5})
        EXPECT_NEAR(onlyY.At(frame, 4).x, 20 * (frame + 1) / 4, 1e-12) << frame;
    EXPECT_NEAR(onlyY.At(1, 4).y, 40, 1e-12);
}

TEST(Interpolation, PassesThroughTheMiddleAndCarriesOnBeyondTheEnd)
{
    EXPECT_DOUBLE_EQ(InterpolateStartEnd(90, 0, {0, 20}), 85.5);
    EXPECT_DOUBLE_EQ(InterpolateStartEnd(90, 0, {0, 0, true}), 90);
    EXPECT_DOUBLE_EQ(InterpolateStartMidEnd(0, 10, 0, {0, 4}), 7.5);
    // Frame 5 of 5 is at progress 1.2, and the curve is not held at its end: 10 * 4 * 1.2 * -0.2 =
    // -9.6.
    EXPECT_NEAR(InterpolateStartMidEnd(0, 10, 0, {5, 5}), -9.6, 1e-9);
    // Inclusive counting, the fourth field, puts frame 0 at progress 0, which reversed is the end
    // value.
    EXPECT_DOUBLE_EQ(InterpolateStartMidEnd(0, 20, 100, {0, 3, true, true}), 100);
    EXPECT_EQ(InterpolateColorLinear(0.5, 0xAB0000FF, 0xFF0000), 0x800080U);
    // At 0.75 the weights are -0.125, 0.75 and 0.375, which would take one channel to about -32
    // and another to 287; both are held to 0..255.
    EXPECT_EQ(InterpolateColorQuadratic(0.75, 0x00FF, 0xFF00, 0xFF00), 0xFF00U);
    // A point moves along the line, ends exchanged when reversed.
    EXPECT_EQ(Interpolate2DPointStartEnd({0, 100}, {40, 0}, {0, 4}), CDoublePoint(10, 75));
    EXPECT_EQ(Interpolate2DPointStartEnd({0, 100}, {40, 0}, {0, 4, true, true}), CDoublePoint(40, 0));
}

TEST(Interpolation, ReverseExchangesTheEndsAndKeepsTheMiddle)
{
    // Progress (frame + 1) / 4: 0.25, 0.5, 1; a length of 0 is at the end at once.
    const struct {
        // Reversal reads the curve at 1 - progress: frame -1, at progress 0, gives the end value
        // 100, while the middle at 0.5 stays where it is.
        SpanPosition at;
        double value;
        ColorRef color;
        CDouble3DPoint point;
    } cases[] = {
        {{-1, 4, true}, 100, 0xFF0000, {100, 0, 8}},
        {{1, 4, true}, 50, 0x40, {50, 20, 0}},
        {{3, 4, true}, 0, 0x0000FF, {0, 0, 0}},
        {{0, 0, true}, 0, 0x0000FF, {0, 0, 0}},
        {{3, 4}, 100, 0xFF0000, {100, 0, 8}},
        // Strength 0 leaves the progress as it is whatever the ease flags say.
        {{1, 4, false, false, {0, true, true}}, 50, 0x40, {50, 20, 0}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.at.frame);
        EXPECT_DOUBLE_EQ(InterpolateStartMidEnd(0, 50, 100, test.at), test.value);
        EXPECT_EQ(InterpolateColorStartMidEnd(0xFF, 0x40, 0xFF000000 | 0xFF0000, test.at), test.color);
        EXPECT_EQ(InterpolatePointStartMidEnd({0, 0, 0}, {50, 20, 0}, {100, 0, 8}, test.at), test.point);
    }
    EXPECT_DOUBLE_EQ(InterpolateStartEnd(0, 100, {0, 4, true}), 75);
    EXPECT_EQ(InterpolatePointStartEnd({0, 0, 0}, {100, 40, -8}, {0, 4, true}), CDouble3DPoint(75, 30, -6));
    // Inclusive counting over a single frame is already at the end.
    EXPECT_DOUBLE_EQ(InterpolateStartEnd(90, 0, {0, 1, false, true}), 0);
}

TEST(Interpolation, PointsFollowTheCurveAndDropWhatIsNotFinite)
{
    const CDouble3DPoint start(0, 0, 0), middle(10, -10, 4), end(0, 20, 8);
    EXPECT_EQ(InterpolatePointQuadratic(0.5, start, middle, end), middle);
    // The weights are 0.375, 0.75 and -0.125 for start, middle and end, so y is -7.5 - 2.5 = -10.
    EXPECT_EQ(InterpolatePointQuadratic(0.25, start, middle, end), CDouble3DPoint(7.5, -10, 2));
    EXPECT_NEAR(InterpolatePointQuadratic(1.2, start, middle, end).x, -9.6, 1e-9);
    EXPECT_EQ(InterpolatePointLinear(1.5, start, end), CDouble3DPoint(0, 30, 12));
    const double huge = std::numeric_limits<double>::max();
    // x would be twice the largest double, which overflows to infinity and becomes 0; y is
    // unaffected at 1 - (3 - 1) = -1.
    EXPECT_EQ(InterpolatePointLinear(-1, {huge, 1, 0}, {0, 3, 0}), CDouble3DPoint(0, -1, 0));
}

} // namespace zanvo
