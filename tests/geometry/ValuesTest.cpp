/*
 * Checks the value types for numbers, points, rectangles, matrices, colours, colour transforms,
 * easing, curves and points in space. The expectations are mostly small numbers that can be worked
 * out by hand, and many of them settle an edge case: a tie, an undefined point, a null rectangle,
 * a matrix that cannot be inverted, a grey without a hue. The tests build their own values and do
 * not depend on each other, except that the web-safe test changes a stored option and has to reset
 * it at the end.
 */
#include "geometry/Color.h"
#include "geometry/Double3DPoint.h"
#include "geometry/DoublePointArray.h"
#include "geometry/Matrix3.h"
#include "geometry/WebSafe.h"

#include <gtest/gtest.h>

#include <climits>

namespace zanvo {
namespace {

bool Near(const CDoublePoint& a, const CDoublePoint& b, double tolerance = 1e-6)
{
    return a.DistanceTo(b) <= tolerance;
}

TEST(Numbers, RoundingGoesAwayFromZeroAndSaturates)
{
    // Halves go away from zero on both sides, values beyond the range of int stop at its ends, and
    // NAN gives 0.
    const std::pair<double, int> cases[] = {{0.5, 1},        {-0.5, -1},       {2.49, 2},
                                            {1e30, INT_MAX}, {-1e30, INT_MIN}, {NAN, 0}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundToInt(value), rounded) << value;
    EXPECT_EQ(CeilToInt(-1.5), -1);
    // The range excludes -180 and includes 180, so a half turn has one form. 550 less two full
    // turns is -170.
    EXPECT_EQ(NormalizeAngleDegrees(-180), 180);
    EXPECT_EQ(NormalizeAngleDegrees(550), -170);
}

TEST(Numbers, TheFirstOfTheNearestValuesIsTaken)
{
    constexpr double kValues[] = {4, -1, 6, 1};
    // 4 and 6 are equally far from 5, and the one that stands first wins. No values at all give
    // -1.
    EXPECT_EQ(NearestValueIndex(5, kValues), 0);
    EXPECT_EQ(NearestValueIndex(0, kValues), 1);
    EXPECT_EQ(NearestValueIndex(5.5, kValues), 2);
    EXPECT_EQ(NearestValueIndex(3, {}), -1);
}

TEST(DoublePoint, UndefinedSurvivesArithmetic)
{
    const CDoublePoint none = CDoublePoint::Undefined();
    const CDoublePoint one(1, 1);
    for (const CDoublePoint& p : {none + one, one - none, none.Scaled(2), none / 2, none.Round(),
                                  one.DivideByPoint(none), CMatrix3::Rotation(30).TransformPoint(none)})
        EXPECT_TRUE(p.IsUndefined());
    // A divisor of zero leaves that coordinate as it is: 4 stays 4 while 6 / 2 gives 3.
    EXPECT_EQ(CDoublePoint(4, 6).DivideByPoint({0, 2}), CDoublePoint(4, 3));
}

TEST(DoublePoint, ConstrainsToAxesAndDiagonals)
{
    // The ratio of the shorter to the longer side decides: 20 to 30 snaps to the axis, 21 to 30 to
    // the diagonal. A diagonal takes the longer length on both axes, so (-39, 40) becomes (-40,
    // 40).
    const std::pair<CDoublePoint, CDoublePoint> cases[] = {
        {{30, 20}, {30, 0}}, {{30, -21}, {30, -30}}, {{-5, 40}, {0, 40}}, {{-39, 40}, {-40, 40}}, {{0, 0}, {0, 0}}};
    // The pair is copied because ConstrainDirection changes the point in place.
    for (auto [vector, snapped] : cases) {
        vector.ConstrainDirection();
        EXPECT_EQ(vector, snapped);
    }
    // From (10, 10) the point is 0 across and -30 down. The square takes the longer side, 30, for
    // both, and a width of zero grows to the positive side: 10 + 30 = 40.
    EXPECT_EQ(ConstrainToSquare({10, -20}, {10, 10}), CDoublePoint(40, -20));
}

TEST(DoublePoint, FlatQuadIsHitOnlyNearItsSegment)
{
    // This quad has no area, so a point 20 away from the segment still counts as a hit, while one
    // on the same line but far beyond its end does not. The square below gets no such margin.
    const CDoublePointArray flat{{0, 0}, {1000, 0}, {1000, 0}, {0, 0}};
    EXPECT_TRUE(flat.QuadsContainPoint({500, 20}));
    EXPECT_FALSE(flat.QuadsContainPoint({5000, 0}));
    const CDoublePointArray square = CDoubleRect(0, 0, 100, 100).GetHandlePoints(4);
    EXPECT_TRUE(square.QuadsContainPoint({100, 50}));
    EXPECT_FALSE(square.QuadsContainPoint({101, 50}));
}

TEST(DoubleRect, NullIsNeutralInUnionAndStaysNull)
{
    CDoubleRect rect;
    rect.Offset({5, 5});
    rect.Inflate(3);
    EXPECT_TRUE(CMatrix3::Rotation(10).TransformRect(rect / 2).IsNull());
    rect |= CDoubleRect(10, 10, 20, 20);
    rect |= CDoubleRect();
    rect.Offset({10, 5});
    // Offset subtracts its argument: the rectangle (10, 10, 20, 20) moved by {10, 5} ends at (0,
    // 5, 10, 15).
    EXPECT_EQ(rect, CDoubleRect(0, 5, 10, 15));
    // The other rectangle starts at x = 11, past the right edge at 10, and an intersection without
    // overlap is null.
    rect &= CDoubleRect(11, 0, 30, 30);
    EXPECT_TRUE(rect.IsNull());
}

TEST(DoubleRect, RoundingKeepsTheSize)
{
    // The width of 10.2 and the height of 9.8 both round to 10 and are added to the rounded corner
    // (0, 1). Rounding the four edges separately would give a size of 11 by 9.
    EXPECT_EQ(CDoubleRect(0.4, 0.6, 10.6, 10.4).ToRect(), (IntRect{0, 1, 10, 11}));
    CDoubleRect rect(-41, -9, 41, 33);
    rect.SnapToPixels(true);
    EXPECT_EQ(rect, CDoubleRect(-50, 0, 50, 40));
}

TEST(Matrix3, ConcatenatesLeftToRightAndInverts)
{
    const CMatrix3 matrix = CMatrix3::Translation({10, 0}).Concatenated(CMatrix3::Rotation(90));
    // The translation acts first: (1, 0) moves to (11, 0) and then turns to (0, 11). The other
    // order would give (10, 1).
    EXPECT_EQ(matrix.TransformPoint({1, 0}), CDoublePoint(0, 11));
    EXPECT_TRUE(matrix.Concatenated(matrix.GetInverse()).IsIdentity());
    // A scale of 0 on one axis has no inverse, and the point comes back unchanged.
    EXPECT_EQ(CMatrix3::Scaling(0, 2).InverseTransformPoint({3, 4}), CDoublePoint(3, 4));
}

TEST(Matrix3, AnglesSurviveAScaleOfZero)
{
    CMatrix3 matrix = CMatrix3::Rotation(135);
    matrix.SetUniformScale(0);
    matrix.SetScaleKeepAngles(2, 3);
    // The two axes keep their directions of 135 and 225 degrees although the scale passed through
    // zero.
    EXPECT_TRUE(Near(matrix.GetAxisAngles(), {135, 225}));
    EXPECT_TRUE(Near(matrix.GetScale(), {2, 3}));
}

TEST(Matrix3, FitsPointPairs)
{
    const auto square = CDoubleRect(-100, -50, 100, 50).GetCorners();
    const CMatrix3 wanted(2, 1, -1, 3, 40, 50);
    auto mapped = square;
    wanted.MapPoints(mapped);
    CMatrix3 matrix;
    matrix.SetFromFourPoints(square, mapped);
    EXPECT_TRUE(matrix.IsEqual(wanted, 1e-8));

    // The points lie on one line and enclose no area, so they determine no matrix. Both calls must
    // refuse and leave the earlier matrix untouched.
    const std::array<CDoublePoint, 4> line{{{0, 0}, {1, 1}, {2, 2}, {2, 2}}};
    EXPECT_FALSE(matrix.SetFromThreePoints(line, mapped));
    EXPECT_FALSE(matrix.FitQuad(square, line));
    EXPECT_TRUE(matrix.IsEqual(wanted, 1e-8));

    // The opposite corners add up to (60, 0) and (-60, 10). In a parallelogram the sums would be
    // equal, so an affine matrix cannot reach all four points and a perspective part is needed.
    const std::array<CDoublePoint, 4> trapezium{{{-40, -50}, {40, -60}, {100, 50}, {-100, 70}}};
    ASSERT_TRUE(matrix.FitQuad(square, trapezium));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(matrix.TransformPoint(square[i]), trapezium[i]));
}

TEST(Color, HsvRoundTripsAndGreyKeepsItsHue)
{
    for (const CColor color : {CColor(255, 0, 0), CColor(12, 200, 99), CColor(80, 10, 240), CColor(250, 3, 77)}) {
        CColor other;
        // Taking 360 from the hue gives the same colour through a negative angle, which must be
        // wrapped.
        other.SetHSV(color.Hue() - 360, color.Saturation(), color.Brightness());
        EXPECT_EQ(other.GetArgb(), color.GetArgb());
    }
    CColor grey;
    grey.SetHSV(200, 0, 0.5);
    grey.SetRGB(128, 128, 128);
    // Equal channels carry no hue, so SetRGB leaves the 200 that was there before.
    EXPECT_EQ(grey.Hue(), 200);
    // The first argument holds red in its lowest byte and the second is the alpha: 0x00332211 with
    // 0x44 reads as 0x44112233.
    EXPECT_EQ(CColor(0x00332211, 0x44).GetArgb(), 0x44112233u);

    CColor mixed = CColor::Undefined();
    // Black is all zeros, yet setting it must still end the undefined state.
    mixed.SetRGB(0, 0, 0);
    EXPECT_FALSE(mixed.IsUndefined());
}

TEST(WebSafe, EachChannelGoesToTheNearestLevelAndOnlyWhileTheOptionIsOn)
{
    // Each channel value with the level it goes to: the ends of every span.
    constexpr std::pair<int, int> kSpans[] = {{0, 0},     {25, 0},    {26, 51},   {76, 51},   {77, 102},  {127, 102},
                                              {128, 153}, {178, 153}, {179, 204}, {229, 204}, {230, 255}, {255, 255}};
    for (const auto& [value, level] : kSpans) {
        EXPECT_EQ(SnapToWebSafe(ColorRef(value)), ColorRef(level)) << value;
        EXPECT_EQ(SnapToWebSafe(ColorRef(value) << 8), ColorRef(level) << 8) << value;
        EXPECT_EQ(SnapToWebSafe(ColorRef(value) << 16), ColorRef(level) << 16) << value;
    }
    // The low byte 0xE6 is 230 and goes to 0xFF, 0x80 is 128 and goes to 0x99, and 0x1A is 26 and
    // goes to 0x33.
    EXPECT_EQ(SnapToWebSafe(0xFF1A80E6), 0x003399FFu) << "the top byte is dropped";

    // While the option is off the value passes through whole, its top byte included.
    EXPECT_EQ(ApplyWebSafeOption(0xFF1A80E6), 0xFF1A80E6u);
    // The setting is written only when it changes.
    SetOptionForceWebSafe(false);
    EXPECT_FALSE(HasProfileEntry(u"Options", u"ForceWebSafe"));
    SetOptionForceWebSafe(true);
    EXPECT_TRUE(GetOptionForceWebSafe());
    // The entry is also found under names in lower case.
    EXPECT_EQ(GetProfileInt(u"options", u"forcewebsafe"), 1);
    EXPECT_EQ(ApplyWebSafeOption(0xFF1A80E6), 0x003399FFu);
    // The option outlives the test, so it is put back for whatever runs next.
    kOptionForceWebSafe.Reset();
}

TEST(ColorTransform, ConcatenatesAndInterpolates)
{
    const CColorTransform first(128, 256, 256, 256, 0, 100, -100, 0);
    const CColorTransform second(128, 128, 128, 256, 10, 5, 0, 0);
    // Multipliers count 256 as one. Green gives 256 * 128 / 256 = 128, and its offset of 100 is
    // first halved by the second transform and then gets 5 added: 55.
    EXPECT_EQ(first.Concatenate(second), CColorTransform(64, 128, 128, 256, 10, 55, -49, 0));
    const CColorTransform half = InterpolateColorTransform(CColorTransform(0, 0, 0, 0, 0, 0, 0, 0), {}, 1, 4, false,
                                                           false, {}, {2, true, false});
    // Frame 1 of 4 counts as 2 / 4, so multipliers on the way from 0 to 256 reach 128. Red alone
    // is eased by a square: 0.5 * 0.5 * 256 = 64.
    EXPECT_EQ(half, CColorTransform(64, 128, 128, 128, 0, 0, 0, 0));
}

TEST(Easing, CountsFramesAndShapesBothEnds)
{
    // Without the last argument frame 0 has already done one step of four. With it the first frame
    // stands at 0 and the last at 1, and a single frame, which would divide by zero, counts as 1.
    EXPECT_EQ(EasedProgress(0, 4, false), 0.25);
    EXPECT_EQ(EasedProgress(0, 4, true), 0);
    EXPECT_EQ(EasedProgress(0, 1, true), 1);
    // Easing at both ends gives 2 * 0.25 * 0.25 = 0.125, and at the far end alone 1 - 0.5 * 0.5 =
    // 0.75. Progress below zero is not held at 0.
    EXPECT_EQ(Ease(0.25, {2, true, true}), 0.125);
    EXPECT_EQ(Ease(0.5, {2, false, true}), 0.75);
    EXPECT_LT(Ease(-0.5, {1, true, false}), 0);
}

TEST(Bezier, ProgressByArcLengthTakesEqualSteps)
{
    // The line is 4000 long and has uneven control points, so equal steps of the parameter would
    // not be equal steps of length. Eight frames by length move 500 at a time.
    const CDoublePointArray curve{{0, 0}, {0, 0}, {100, 0}, {4000, 0}};
    for (int frame = 0; frame < 8; ++frame)
        EXPECT_NEAR(curve.PointAtProgress(frame, 8, false, {}, true).point.x, 500 * (frame + 1), 1);
    // The first two points coincide, so the plain derivative at the start is zero; a direction is
    // still expected.
    EXPECT_GT(curve.TangentAt(0).x, 0);
}

TEST(Bezier, SplitsBoundsAndFlattens)
{
    const CDoublePointArray curve{{0, 0}, {0, 400}, {400, 400}, {400, 0}};
    // At its middle the curve reaches three quarters of the control height, 300. Bounds taken from
    // the control points would say 400.
    EXPECT_EQ(curve.GetCurveBounds(), CDoubleRect(0, 0, 400, 300));
    CDoublePointArray part;
    ASSERT_TRUE(curve.SplitBezier(part, 0.2, 0.6));
    // The middle of the piece from 0.2 to 0.6 is 0.4 on the whole curve.
    EXPECT_TRUE(Near(part.PointAt(0.5), curve.PointAt(0.4)));
    EXPECT_FALSE(curve.SplitBezier(part, 1, 2));
    EXPECT_NEAR(curve.NearestParameter({200, 500}), 0.5, 1e-5);

    // The list is given the curve's first point before flattening, so that the polyline has its
    // start.
    CDoublePointArray line{curve.front()};
    curve.FlattenBezier(line, 1);
    for (double t = 0; t < 1; t += 0.01)
        EXPECT_TRUE(curve.PointAt(t).IsNearPolygonEdge(line, 1));
}

TEST(Double3DPoint, CameraMagnifiesWhatComesNearer)
{
    // A point is scaled by 5000 / (5000 - z): at height 0 it keeps its size, at 2500 it doubles.
    // The point at 6000 lies behind the camera and is sent very far out instead of changing sides.
    const CDouble3DPoint camera(0, 0, 5000);
    EXPECT_TRUE(Near(CDouble3DPoint(100, 50, 0).ProjectThroughCamera(camera, {}, 0, 1, true), {100, 50}));
    EXPECT_TRUE(Near(CDouble3DPoint(100, 50, 2500).ProjectThroughCamera(camera, {}, 0, 1, true), {200, 100}));
    EXPECT_TRUE(Near(CDouble3DPoint(0, 0, -100).ProjectThroughCamera({5000, 0, 0}, {}, 0, 1, false), {100, 0}));
    EXPECT_GT(CDouble3DPoint(100, 0, 6000).ProjectThroughCamera(camera, {}, 0, 1, true).x, 1e29);
    // Coordinates that are not finite are stored as 0.
    EXPECT_EQ(CDouble3DPoint(NAN, 1, INFINITY), CDouble3DPoint(0, 1, 0));
}

// The way up of a camera at the position, looking at the origin.
TEST(Double3DPoint, FlipDirectionPointsUpFromTheTarget)
{
    // Level with the target, up is the y axis. Straight above or below it that axis runs along the
    // view, so z takes its place, with the sign telling the two sides apart.
    const struct {
        CDouble3DPoint position;
        CDouble3DPoint direction;
    } cases[] = {{{0, 5, 0}, {0, 0, 1}},
                 {{0, -5, 0}, {0, 0, -1}},
                 {{3, 0, 4}, {0, 1, 0}},
                 {{1, 2, 1}, {1, 1, 1}},
                 {{1, -2, 1}, {-1, 1, -1}}};
    for (const auto& [position, direction] : cases)
        EXPECT_EQ(CDouble3DPoint::FlipDirection({}, position), direction) << position.x << ' ' << position.y;
}

} // namespace
} // namespace zanvo
