#include "effects/Interpolation.h"
#include "model/symbol/StageFixture.h"

namespace zanvo {
namespace {

using EffectMotion = DocumentFixture;
using testing::ElementsAre;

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
    AddMoveTo(*box, 0, 10, {2000, 0})->SetEasing(kEasePosition, {2, true, false});
    EXPECT_NEAR(box->GetMatrixAtFrame(4).Tx(), 500, 1e-6);
}

TEST_F(EffectMotion, ASmoothKeyframeBendsThePathOnBothSides)
{
    CGraphicObj* box = AddBox(Scene(), {-10, -10, 10, 10});
    CEffectObj* first = AddSmoothMove(*box, 0, {1000, 0});
    CEffectObj* second = AddSmoothMove(*box, 10, {1000, 1000});
    EXPECT_THAT(first->BuildMotionPath(first->ComputeParts({})).curve,
                ElementsAre(CDoublePoint(0, 0), CDoublePoint(750, -250), CDoublePoint(1000, 0)));
    const EffectParts parts = second->ComputeParts(box->GetMatrixAtFrame(9));
    EXPECT_THAT(second->BuildMotionPath(parts).curve,
                ElementsAre(CDoublePoint(1000, 0), CDoublePoint(1250, 250), CDoublePoint(1000, 1000)));
    EXPECT_LT(second->GetPathPoints(parts)[3].DistanceTo(box->GetMatrixAtFrame(13).GetTranslation()), 1e-6);
    EXPECT_GT(box->GetMatrixAtFrame(13).Tx(), 1050);

    first->EditSettings().smoothMotionPathAtKeyframe = false;
    EXPECT_NEAR(box->GetMatrixAtFrame(13).Tx(), 1000, 1e-6);
}

TEST_F(EffectMotion, AnOrientedTargetTurnsWithItsPath)
{
    CGraphicObj* box = AddBox(Scene(), {-10, -10, 10, 10});
    EffectSettings& settings = AddSmoothMove(*box, 0, {1000, 0})->EditSettings();
    AddSmoothMove(*box, 10, {1000, 1000});
    settings.orientToPath = settings.orientOverride = true;
    // From the direction (750, -250) to (250, 250).
    EXPECT_NEAR(box->GetMatrixAtFrame(9).GetAxisAngles().x, 63.435, 0.001);
    settings.orientOverride = false;
    EXPECT_NE(box->GetMatrixAtFrame(4).GetAxisAngles().x, 0);
    EXPECT_NEAR(box->GetMatrixAtFrame(9).GetAxisAngles().x, 0, 1e-6);
}

TEST_F(EffectMotion, TwoMatricesAreJoinedTheShortWayRound)
{
    CEffectObj effect;
    effect.SetDurationRaw(4);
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
    const VideoPicture picture = second->GetVideoAtFrame(second->GetIncomingVideo(VideoPicture::Neutral(0xFF)), 0);
    EXPECT_EQ(picture, (VideoPicture{0x80, 0.5, 0, 0, 90, 1}));
}

TEST(Interpolation, PassesThroughTheMiddleAndCarriesOnBeyondTheEnd)
{
    EXPECT_DOUBLE_EQ(InterpolateStartEnd(90, 0, {0, 20}), 85.5);
    EXPECT_DOUBLE_EQ(InterpolateStartEnd(90, 0, {0, 0, true}), 90);
    EXPECT_DOUBLE_EQ(InterpolateStartMidEnd(0, 10, 0, {0, 4}), 7.5);
    EXPECT_NEAR(InterpolateStartMidEnd(0, 10, 0, {5, 5}), -9.6, 1e-9);
    EXPECT_DOUBLE_EQ(InterpolateStartMidEnd(0, 20, 100, {0, 3, true, true}), 100);
    EXPECT_EQ(InterpolateColorLinear(0.5, 0xAB0000FF, 0xFF0000), 0x800080U);
    EXPECT_EQ(InterpolateColorQuadratic(0.75, 0x00FF, 0xFF00, 0xFF00), 0xFF00U);
    // A point moves along the line, ends exchanged when reversed.
    EXPECT_EQ(Interpolate2DPointStartEnd({0, 100}, {40, 0}, {0, 4}), CDoublePoint(10, 75));
    EXPECT_EQ(Interpolate2DPointStartEnd({0, 100}, {40, 0}, {0, 4, true, true}), CDoublePoint(40, 0));
}

TEST(Interpolation, ReverseExchangesTheEndsAndKeepsTheMiddle)
{
    // Progress (frame + 1) / 4: 0.25, 0.5, 1; a length of 0 is at the end at once.
    const struct {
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
    EXPECT_EQ(InterpolatePointQuadratic(0.25, start, middle, end), CDouble3DPoint(7.5, -10, 2));
    EXPECT_NEAR(InterpolatePointQuadratic(1.2, start, middle, end).x, -9.6, 1e-9);
    EXPECT_EQ(InterpolatePointLinear(1.5, start, end), CDouble3DPoint(0, 30, 12));
    const double huge = std::numeric_limits<double>::max();
    EXPECT_EQ(InterpolatePointLinear(-1, {huge, 1, 0}, {0, 3, 0}), CDouble3DPoint(0, -1, 0));
}

} // namespace zanvo
