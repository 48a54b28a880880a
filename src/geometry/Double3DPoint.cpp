/*
 * Rotates points about the axes and projects them to two dimensions. The three rotations feed a
 * pair of coordinates each to Turn, and ProjectThroughCamera brings a point into the camera's
 * frame before ProjectFromEye flattens it.
 */
#include "geometry/Double3DPoint.h"

namespace zanvo {

namespace {

constexpr double kFarAway = 1e30;

CDoublePoint Turn(double u, double v, double degrees)
{
    const double cosine = std::cos(degrees * kRadiansPerDegree);
    const double sine = std::sin(degrees * kRadiansPerDegree);
    return {u * cosine - v * sine, u * sine + v * cosine};
}

} // namespace

void CDouble3DPoint::Set(double xValue, double yValue, double zValue)
{
    x = std::isfinite(xValue) ? xValue : 0;
    y = std::isfinite(yValue) ? yValue : 0;
    z = std::isfinite(zValue) ? zValue : 0;
}

CDouble3DPoint CDouble3DPoint::RotatedX(double degrees) const
{
    const CDoublePoint turned = Turn(y, z, degrees);
    return {x, turned.x, turned.y};
}

CDouble3DPoint CDouble3DPoint::RotatedY(double degrees) const
{
    const CDoublePoint turned = Turn(z, x, degrees);
    return {turned.y, y, turned.x};
}

CDouble3DPoint CDouble3DPoint::RotatedZ(double degrees) const
{
    const CDoublePoint turned = Turn(x, y, degrees);
    return {turned.x, turned.y, z};
}

CDouble3DPoint CDouble3DPoint::FlipDirection(const CDouble3DPoint& target, const CDouble3DPoint& position)
{
    const CDouble3DPoint v = position - target;
    const double side = v.y < 0 ? -1 : 1;
    if (v.x == 0 && v.z == 0)
        return {0, 0, side};
    if (v.y == 0)
        return {0, 1, 0};
    return CDouble3DPoint(v.x, (v.x * v.x + v.z * v.z) / v.y, v.z) * side;
}

CDoublePoint CDouble3DPoint::ProjectFromEye(double eyeDistance, bool perspective) const
{
    if (!perspective)
        return {x, y};
    const double depth = eyeDistance - z;
    const auto project = [&](double value) {
        // The sum below equals value * eyeDistance / depth: for value 10, z 50 and eyeDistance 100
        // it is 10 + 500 / 50 = 20.
        const double spread = value * z;
        if (depth >= kEpsilon)
            return value + spread / depth;
        // At or behind the eye the quotient would explode or change sides, so the value is sent
        // far out on the side of spread instead.
        return spread == 0 ? value : value + std::copysign(kFarAway, spread);
    };
    return {project(x), project(y)};
}

CDoublePoint CDouble3DPoint::ProjectThroughCamera(const CDouble3DPoint& position, const CDouble3DPoint& target,
                                                  double roll, double zoom, bool perspective) const
{
    if (zoom == 0)
        zoom = 1 / kFarAway;
    const CDouble3DPoint sight = target - position;
    // Yaw and then pitch turn the sight line onto the negative z axis. Pitch is taken from the
    // vector already turned by yaw, so the order matters.
    const double yaw = -kDegreesPerRadian * std::atan2(-sight.x, -sight.z);
    const CDouble3DPoint level = sight.RotatedY(yaw);
    const double pitch = kDegreesPerRadian * std::atan2(-level.y, -level.z);
    // The origin moves to the place zoom sight lengths from position, so the eye distance passed
    // below puts the eye back at position.
    const CDouble3DPoint seen = (*this - (position + sight * zoom)).RotatedY(yaw).RotatedX(pitch).RotatedZ(roll);
    return seen.ProjectFromEye(sight.Length() * zoom, perspective);
}

} // namespace zanvo
