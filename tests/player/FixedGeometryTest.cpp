/*
 * Pins the player's 16.16 fixed-point arithmetic to exact results where rounding, zero divisors
 * and limits matter, and to the floating-point functions within a small tolerance elsewhere. The
 * matrix tests build on that arithmetic: they undo a transform with its inverse and check the
 * order in which nested placements combine.
 */
#include "player/fixed/PlayerCxform.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace zanvo {

TEST(FixedArithmetic, RoundsAndSurvivesZeroDivisors)
{
    EXPECT_EQ(FixedMultiply(0x18000, 0x18000), 0x24000);
    EXPECT_EQ(FixedMultiply(1, 0x8000), 1);
    EXPECT_EQ(FixedDivide(5, 0), 0);
    EXPECT_EQ(ShiftDivide(-5, 0, 3), INT32_MIN);
    EXPECT_EQ(MatrixTransformDistance(MatrixScale(10, 10), 1), 1);
    EXPECT_EQ(CxformApplyChannel(255, -32768, -32768), 0);
}

TEST(FixedArithmetic, AnglesAndLengthsMatchTheRealOnesAllRoundTheCircle)
{
    // Two turns each way in steps of 7.3 degrees reach all four quadrants and angles beyond one
    // turn; remainder() below folds them into the half-turn range that PointAngle returns.
    for (double degrees = -725; degrees < 725; degrees += 7.3) {
        const double radians = degrees * std::numbers::pi / 180;
        const auto angle = Fixed16(std::lround(degrees * kFixedOne));
        EXPECT_NEAR(FixedSin(angle), std::sin(radians) * kFixedOne, 1) << degrees;
        EXPECT_NEAR(FixedCos(angle), std::cos(radians) * kFixedOne, 1) << degrees;
        const TwipPoint point{int(std::cos(radians) * 1e6), int(std::sin(radians) * 1e6)};
        EXPECT_NEAR(PointAngle(point) / 65536.0, std::remainder(degrees, 360), 0.002) << degrees;
        EXPECT_NEAR(VectorLength(point), 1e6, 50) << degrees;
    }
    EXPECT_EQ(FixedAtan2(0, -kFixedOne), ToFixed(180));
    EXPECT_EQ(FixedAtan2(-1, 0), ToFixed(-90));
    EXPECT_EQ(FixedAtan2(INT32_MAX, 1), ToFixed(90));
}

TEST(FixedMatrix, InverseUndoesTheMatrixAtEveryScale)
{
    for (const Fixed16 scale : {3276, kFixedOne, ToFixed(300)}) {
        const FixedMatrix matrix{scale, scale / 2, -scale / 3, scale * 2, 400, -70};
        const TwipPoint back = MatrixTransformPoint(MatrixInvert(matrix), MatrixTransformPoint(matrix, {2000, -1000}));
        // One twip lost to rounding at scale 3276, about 0.05, grows to some 20 twips on the way
        // back.
        EXPECT_TRUE(PointsNear(back, {2000, -1000}, 20)) << scale << ": " << back.x << ", " << back.y;
    }
    EXPECT_EQ(MatrixInvert({100, 200, 100, 200, 5, 5}), FixedMatrix());
    EXPECT_EQ(MatrixInvert(MatrixScale(0, kFixedOne)).a, 0);
}

TEST(FixedMatrix, ChildIsPlacedBeforeItsParent)
{
    const PlayerPlacement child{{.tx = 10}, {.red = {256, 100}}};
    const PlayerPlacement parent{{0, ToFixed(2), ToFixed(-2), 0, 1, 0}, {.red = {128, 5}}};
    const PlayerPlacement both = PlacementConcat(child, parent);
    // The child moves (5, 0) to (15, 0), then the parent turns and doubles it to (1, 30). Red
    // likewise goes 20 + 100 = 120, then 120 / 2 + 5 = 65.
    EXPECT_EQ(MatrixTransformPoint(both.matrix, {5, 0}), (TwipPoint{1, 30}));
    EXPECT_EQ(CxformApplyRgba(both.cxform, {.red = 20}).red, 65);
}

} // namespace zanvo
