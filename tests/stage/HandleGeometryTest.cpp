#include "stage/select/HandleGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace zanvo {
namespace {

TEST(HandleGeometry, ACornerDraggedAcrossItsNeighboursLineComesBackJustOntoItsSide)
{
    const Quad square{CDoublePoint(0, 0), {1000, 0}, {1000, 1000}, {0, 1000}};
    // The line from (1000, 0) to (0, 1000) bounds the third corner. The corner is taken to whole twips, put onto the
    // line, and then a twip along the line's normal.
    const Quad quad = DistortQuad(square, 2, {-500.4, -499.6}, false, false);
    const double step = std::sqrt(0.5);
    EXPECT_NEAR(quad[2].x, 500 + step, 1e-9);
    EXPECT_NEAR(quad[2].y, 500 + step, 1e-9);
    for (const int other : {0, 1, 3})
        EXPECT_EQ(quad[other], square[other]) << other;

    // A corner that keeps the quadrilateral convex goes where it is dragged.
    EXPECT_EQ(DistortQuad(square, 2, {700.25, 1300}, false, false)[2], CDoublePoint(700.25, 1300));
}

TEST(HandleGeometry, ASideWithoutLengthMovesSquareToTheSidesBesideIt)
{
    // A line 100 twips long down a skewed y axis, 60 degrees from the x axis.
    HandleFrame line;
    line.matrix.SetFromParts({0, 0}, {1, 1}, {0, 60});
    line.box = CDoubleRect(0, 0, 0, 100);
    const CDoublePoint axis(std::cos(M_PI / 3), std::sin(M_PI / 3));
    const CDoublePoint point(100, 100);
    // The bottom handle stops where the line through the point square to the y axis meets it.
    EXPECT_NEAR(ScaleForHandle(line, 6, point, false, false)->y, point.Dot(axis) / 100, 1e-9);

    // A side with a length of its own moves along itself, parallel to where it was.
    HandleFrame box = line;
    box.box = CDoubleRect(0, 0, 50, 100);
    const double along = point.y / axis.y;
    EXPECT_NEAR(ScaleForHandle(box, 6, point, false, false)->y, along / 100, 1e-9);
}

TEST(HandleGeometry, ACornerOnTheLineOfAFixedSideKeepsThatAxisAndOneOnTheFixedCornerChangesNothing)
{
    // A box 100 by 50 twips, drawn twice as wide and three times as high, scaled by its bottom-right corner about its
    // top-left one.
    HandleFrame frame;
    frame.matrix.SetFromParts({0, 0}, {2, 3}, {0, 90});
    frame.box = CDoubleRect(0, 0, 100, 50);
    const struct {
        CDoublePoint point;
        std::optional<CDoublePoint> scale;
    } cases[] = {
        {{200, 150}, CDoublePoint(2, 3)},
        {{100, 300}, CDoublePoint(1, 6)},
        // On the line of the left side the width stays as it was; on that of the top side the height does.
        {{0, 240}, CDoublePoint(2, 4.8)},
        {{120, 0}, CDoublePoint(1.2, 3)},
        {{-200, 0}, CDoublePoint(-2, 3)},
        // On the fixed corner itself the step changes nothing.
        {{0, 0}, std::nullopt},
    };
    for (const auto& [point, scale] : cases) {
        const std::optional<CDoublePoint> fitted = ScaleForHandle(frame, 2, point, false, false);
        ASSERT_EQ(fitted.has_value(), scale.has_value()) << point.x << ", " << point.y;
        if (scale) {
            EXPECT_NEAR(fitted->x, scale->x, 1e-9) << point.x << ", " << point.y;
            EXPECT_NEAR(fitted->y, scale->y, 1e-9) << point.x << ", " << point.y;
        }
    }
}

// A box 100 by 50 twips under a matrix turned by 30 degrees and scaled by 2 and 3, placed at (500, 200).
CMatrix3 TurnedMatrix()
{
    CMatrix3 matrix;
    matrix.SetFromParts({500, 200}, {2, 3}, {30, 120});
    return matrix;
}

Quad Framed(const CMatrix3& matrix)
{
    return StageCorners({matrix, CDoubleRect(0, 0, 100, 50), {}});
}

void ExpectAngles(const CMatrix3& matrix, const CDoublePoint& angles, const char* label)
{
    const CDoublePoint got = matrix.GetAxisAngles();
    EXPECT_NEAR(NormalizeAngleDegrees(got.x - angles.x), 0, 1e-9) << label;
    EXPECT_NEAR(NormalizeAngleDegrees(got.y - angles.y), 0, 1e-9) << label;
}

TEST(HandleGeometry, AFittedFrameNeverTurnsOrSkewsTheBoxButMirrorsAnAxisThatComesOutTheOtherWay)
{
    const CMatrix3 start = TurnedMatrix();
    const auto changed = [&](const CMatrix3& change) {
        Quad frame = Framed(start);
        const CDoublePoint fixed = frame[0];
        for (CDoublePoint& corner : frame)
            corner = fixed + change.TransformVector(corner - fixed);
        return frame;
    };
    const auto along = [&](const CDoublePoint& scale) {
        CMatrix3 scaled = start;
        scaled.SetScaleKeepAngles(start.GetScale() * scale);
        return start.GetInverse().Concatenated(scaled);
    };
    const struct {
        const char* label;
        CMatrix3 change;
        CDoublePoint angles;
        CDoublePoint scale;
    } cases[] = {
        {"stretched along its own x axis", along({1.5, 1}), {30, 120}, {3, 3}},
        // A frame that has turned a little as well keeps the axes of the start.
        {"turned by 10 degrees", CMatrix3::Rotation(10), {30, 120}, {2, 3}},
        {"mirrored along x", along({-1, 1}), {210, 120}, {2, 3}},
        // Mirrored and turned on: the x axis is mirrored, the y axis keeps its direction.
        {"mirrored and turned", along({-1, 1}).Concatenated(CMatrix3::Rotation(20)), {210, 120}, {2, 3}},
        {"turned by half a circle", CMatrix3::Rotation(180), {210, 300}, {2, 3}},
    };
    for (const auto& [label, change, angles, scale] : cases) {
        CMatrix3 fitted;
        ASSERT_TRUE(FitMatrixToFrame(0, start, fitted, changed(change), Framed(start))) << label;
        ExpectAngles(fitted, angles, label);
        EXPECT_NEAR(fitted.GetScale().x, scale.x, 1e-9) << label;
        EXPECT_NEAR(fitted.GetScale().y, scale.y, 1e-9) << label;
        EXPECT_NEAR(fitted.GetTranslation().x, 500, 1e-9) << label;
        EXPECT_NEAR(fitted.GetTranslation().y, 200, 1e-9) << label;
    }
}

TEST(HandleGeometry, AFrameFlattenedOntoASideScalesAlongTheAxisWithAnExtentAndKeepsTheCorner)
{
    const CMatrix3 start = TurnedMatrix();
    const Quad before = Framed(start);
    // Corner 2 pulled down to one and a half times the height, with corners 1 and 2 laid on 0 and 3: the box is a
    // line down its y axis, whose x scale stays.
    CMatrix3 taller = start;
    taller.SetScaleKeepAngles(2, 4.5);
    Quad line = Framed(taller);
    line[1] = line[0];
    line[2] = line[3];
    CMatrix3 fitted;
    ASSERT_TRUE(FitMatrixToFrame(2, start, fitted, line, before));
    EXPECT_NEAR(fitted.GetScale().x, 2, 1e-9);
    EXPECT_NEAR(fitted.GetScale().y, 4.5, 1e-9);
    ExpectAngles(fitted, {30, 120}, "down the y axis");
    EXPECT_NEAR(fitted.TransformPoint({100, 50}).DistanceTo(line[2]), 0, 1e-9);

    // A line along the x axis, pulled back through corner 0 to half the width: the x axis is mirrored.
    const CDoublePoint back = before[0] + start.TransformVector({-50, 0});
    const Quad across{before[0], back, back, before[0]};
    ASSERT_TRUE(FitMatrixToFrame(2, start, fitted, across, before));
    EXPECT_NEAR(fitted.GetScale().x, 1, 1e-9);
    EXPECT_NEAR(fitted.GetScale().y, 3, 1e-9);
    ExpectAngles(fitted, {210, 120}, "along the x axis");
    EXPECT_NEAR(fitted.TransformPoint({100, 50}).DistanceTo(back), 0, 1e-9);

    // A frame that has shrunk to the opposite corner gives no matrix.
    Quad point = before;
    point.fill(before[0]);
    EXPECT_FALSE(FitMatrixToFrame(2, start, fitted, point, before));
}

// A corner of a box whose matrix has scaled one axis to nothing moves along the line that the box has become, and
// leaves the flat axis as it is; only the side handles across that line can open it up again.
TEST(HandleGeometry, ACornerOfABoxFlattenedByItsMatrixMovesAlongItsLine)
{
    HandleFrame flat;
    flat.matrix.SetFromParts({0, 0}, {1, 0}, {0, 90});
    flat.box = CDoubleRect(0, 0, 100, 50);
    const std::optional<CDoublePoint> corner = ScaleForHandle(flat, 2, {150, 40}, false, false);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->x, 1.5, 1e-9);
    EXPECT_EQ(corner->y, 0);
    const std::optional<CDoublePoint> side = ScaleForHandle(flat, 6, {50, 40}, false, false);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->y, 0.8, 1e-9);
}

// With Alt a corner scales about the pivot: the opposite corner moves by the corner's movement times the ratio of
// the pivot's distances to the far and near sides. A line has one such ratio, which gives the whole movement. An
// object whose axes have been brought together has no area to share the movement out by, and then the drag changes
// nothing rather than sliding it along its line: the pivot that Alt keeps stays where it was.
TEST(HandleGeometry, WithAltACornerScalesALineAboutThePivotAndLeavesAnObjectWithoutAreaWhereItIs)
{
    CMatrix3 together;
    together.SetFromParts({0, 0}, {1, 1}, {0, 0});
    const struct {
        const char* label;
        HandleFrame frame;
        CDoublePoint point;
        Quad expected;
    } cases[] = {
        {"line", {{}, CDoubleRect(0, 0, 100, 0), {50, 0}}, {110, 5}, {{{-10, 0}, {110, 0}, {110, 0}, {-10, 0}}}},
        {"axes together",
         {together, CDoubleRect(0, 0, 100, 50), {50, 25}},
         {160, 0},
         {{{0, 0}, {100, 0}, {150, 0}, {50, 0}}}},
    };
    for (const auto& [label, frame, point, expected] : cases) {
        const std::optional<CDoublePoint> scale = ScaleForHandle(frame, 2, point, false, true);
        ASSERT_TRUE(scale) << label;
        const Quad moved = FrameForScale(frame, *scale, FixedPointOfScale(frame, 2, true));
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_NEAR(moved[corner].DistanceTo(expected[corner]), 0, 1e-9) << label << " corner " << corner;
        CMatrix3 fitted;
        if (FitMatrixToFrame(FixedCornerOfScale(2), frame.matrix, fitted, moved, StageCorners(frame))) {
            Quad placed = frame.box.GetCorners();
            fitted.MapPoints(placed);
            for (int corner = 0; corner < 4; ++corner)
                EXPECT_NEAR(placed[corner].DistanceTo(expected[corner]), 0, 1e-9) << label << " fitted " << corner;
        }
    }
}

} // namespace
} // namespace zanvo
