#pragma once

#include <cmath>
#include <numbers>
#include <span>

namespace zanvo {

constexpr int kTwipsPerPixel = 20;
// Scripts see some lengths as twips times this: multiplied, not divided, so that values match to the last bit.
constexpr double kPixelsPerTwip = 0.05;
constexpr double kEpsilon = 1e-10;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// Halves go away from zero. Both saturate at the ends of the int range and turn NaN into 0.
int RoundToInt(double value);
int CeilToInt(double value);

constexpr bool IsAlmostZero(double value, double tolerance = kEpsilon)
{
    return -tolerance < value && value < tolerance;
}

constexpr bool IsAlmostEqual(double a, double b, double tolerance = kEpsilon)
{
    return a - b <= tolerance && b - a <= tolerance;
}

// Wraps into (-180, 180].
double NormalizeAngleDegrees(double degrees);

// The first of the values nearest to x; -1 for none.
int NearestValueIndex(double x, std::span<const double> values);

} // namespace zanvo
