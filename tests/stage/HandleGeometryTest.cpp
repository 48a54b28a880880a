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

} // namespace
} // namespace zanvo
