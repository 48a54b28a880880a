/*
 * Works out how far and in which direction a handle is pushed away from its box, so that crowded
 * handles can be told apart. The direction comes from the box as it stands, so turned and skewed
 * boxes work too; flat boxes borrow a right angle from a side that still has length.
 */
#include "model/symbol/Handles.h"

#include <algorithm>
#include <cmath>

namespace zanvo {
namespace {

constexpr double kCrowdedDistance = 12 * kTwipsPerPixel;
// Degrees with y pointing down, in handle order: -90 is up.
constexpr double kDirectionsOfPoint[kHandleCount] = {-135, -45, 45, 135, -90, 0, 90, 180};

double CornerDirection(std::span<const CDoublePoint> handles, int index)
{
    const CDoublePoint& corner = handles[index];
    const CDoublePoint& previous = handles[(index + 3) % kCornerHandleCount];
    const CDoublePoint& next = handles[(index + 1) % kCornerHandleCount];
    double fromPrevious = corner.AngleFrom(previous);
    double fromNext = corner.AngleFrom(next);
    // A side without length has no angle, so it is taken at a right angle to the other one.
    if (previous == corner)
        fromPrevious = fromNext + 90;
    else if (next == corner)
        fromNext = fromPrevious - 90;
    // Between the two, the short way round; two that point exactly apart take their plain mean.
    if (std::abs(fromPrevious - fromNext) > 180)
        (fromPrevious < 0 ? fromPrevious : fromNext) += 360;
    // Top left corner of an upright box: -90 and 180 lie 270 apart, so -90 becomes 270 and the
    // mean 225, the same as -135.
    return (fromPrevious + fromNext) / 2;
}

double SideDirection(std::span<const CDoublePoint> handles, int index)
{
    const int side = index - kCornerHandleCount;
    const CDoublePoint& opposite = handles[kCornerHandleCount + (side + 2) % kCornerHandleCount];
    // In a flat box the middles of opposite sides coincide; the normal of the side itself replaces
    // the line between them.
    if (opposite == handles[index])
        return handles[(side + 1) % kCornerHandleCount].AngleFrom(handles[side]) - 90;
    return handles[index].AngleFrom(opposite);
}

} // namespace

bool IsSmallHandleBox(std::span<const CDoublePoint> handles)
{
    for (int corner = 0; corner < kCornerHandleCount; ++corner) {
        const CDoublePoint side = handles[(corner + 1) % kCornerHandleCount] - handles[corner];
        if (std::max(std::abs(side.x), std::abs(side.y)) < kCrowdedDistance)
            return true;
    }
    return false;
}

CDoublePoint GetHandlePushOut(std::span<const CDoublePoint> handles, int index, int pixels)
{
    double degrees = kDirectionsOfPoint[index];
    // With the first three corners on one point no side gives an angle, so the fixed table
    // decides.
    if (handles[0] != handles[1] || handles[0] != handles[2])
        degrees = index < kCornerHandleCount ? CornerDirection(handles, index) : SideDirection(handles, index);
    const CDoublePoint direction(std::cos(degrees * kRadiansPerDegree), std::sin(degrees * kRadiansPerDegree));
    // Dividing by the larger component reaches the edge of a square, not a circle: 6 pixels at -45
    // degrees give (6, -6) pixels, not (4.2, -4.2).
    return direction.Scaled(pixels * kTwipsPerPixel / std::max(std::abs(direction.x), std::abs(direction.y)));
}

} // namespace zanvo
