/*
 * Rounds doubles to ints through one shared clamp, wraps angles and finds the nearest of some
 * values.
 */
#include "geometry/Numbers.h"

#include <algorithm>
#include <climits>

namespace zanvo {

namespace {

int Saturate(double value)
{
    // NaN passes through a clamp, and casting it to int is undefined.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

} // namespace

int RoundToInt(double value)
{
    return Saturate(value < 0 ? value - 0.5 : value + 0.5);
}

int CeilToInt(double value)
{
    return Saturate(std::ceil(value));
}

double NormalizeAngleDegrees(double degrees)
{
    // The remainder keeps the sign: 270 ends as -90, -180 as 180.
    const double angle = std::fmod(degrees, 360.0);
    if (angle > 180)
        return angle - 360;
    return angle <= -180 ? angle + 360 : angle;
}

int NearestValueIndex(double x, std::span<const double> values)
{
    int nearest = -1;
    for (int index = 0; index < std::ssize(values); ++index) {
        // The strict comparison keeps the earlier of two equally near values.
        if (nearest < 0 || std::abs(values[index] - x) < std::abs(values[nearest] - x))
            nearest = index;
    }
    return nearest;
}

} // namespace zanvo
