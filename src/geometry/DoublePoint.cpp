/*
 * Measures distances and angles between plane points, snaps points to horizontals, verticals,
 * diagonals and squares, and tests them against polygons. Where a method checks for the undefined
 * point it does so first, since its coordinates would otherwise count as a real place far away.
 * Polygons are closed by taking the next index modulo the size, so callers need not repeat the
 * first corner. ConstrainFromAnchor relies on ConstrainFrom, which snaps the offset with
 * ConstrainDirection.
 */
#include "geometry/DoublePoint.h"

#include <algorithm>

namespace zanvo {

CDoublePoint CDoublePoint::DivideByPoint(const CDoublePoint& divisor) const
{
    if (IsUndefined() || divisor.IsUndefined())
        return Undefined();
    return {IsAlmostZero(divisor.x) ? x : x / divisor.x, IsAlmostZero(divisor.y) ? y : y / divisor.y};
}

double CDoublePoint::DistanceToLine(const CDoublePoint& a, const CDoublePoint& b) const
{
    const double length = a.DistanceTo(b);
    // The cross product is the area of the parallelogram on the line and the point, so dividing by
    // the base leaves its height. For a = (0, 0), b = (4, 0) and the point (2, 3) that is 12 / 4 =
    // 3. If a and b coincide there is no line to measure to.
    return IsAlmostZero(length) ? DistanceTo(a) : std::abs((b - a).Cross(*this - a)) / length;
}

double CDoublePoint::DistanceSquaredToSegment(const CDoublePoint& a, const CDoublePoint& b) const
{
    const CDoublePoint chord = b - a;
    // The foot of the perpendicular as a share of the chord, clamped so that a point beyond an end
    // is measured to that end. A chord without length takes 0 to avoid dividing by zero.
    const double t = chord.IsZero() ? 0 : std::clamp((*this - a).Dot(chord) / chord.LengthSquared(), 0.0, 1.0);
    return (*this - Lerp(a, b, t)).LengthSquared();
}

double CDoublePoint::AngleDegrees() const
{
    return IsUndefined() ? 0 : NormalizeAngleDegrees(std::atan2(y, x) * kDegreesPerRadian);
}

void CDoublePoint::ConstrainDirection()
{
    if (IsUndefined())
        return;
    const bool mostlyHorizontal = std::abs(y) <= std::abs(x);
    const double major = std::abs(mostlyHorizontal ? x : y);
    double& minor = mostlyHorizontal ? y : x;
    // (9, 6) becomes (9, 0), but (9, 7) becomes (9, 9): beyond two thirds of the major coordinate
    // the minor one takes its size and keeps its own sign.
    minor = std::abs(minor) <= major * 2 / 3 ? 0 : std::copysign(major, minor);
}

void CDoublePoint::ConstrainFrom(const CDoublePoint& origin)
{
    if (IsUndefined() || origin.IsUndefined())
        return;
    CDoublePoint offset = *this - origin;
    offset.ConstrainDirection();
    *this = origin + offset;
}

bool CDoublePoint::IsInsidePolygon(std::span<const CDoublePoint> polygon) const
{
    if (IsUndefined())
        return false;
    bool inside = false;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const CDoublePoint& a = polygon[i];
        const CDoublePoint& b = polygon[(i + 1) % polygon.size()];
        // Each edge crossed by a ray to the right flips the result. Using > for both ends skips
        // horizontal edges, which would divide by zero, and keeps a corner where two edges meet
        // from being counted twice as the outline passes through it.
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

bool CDoublePoint::IsInsideConvexPolygon(std::span<const CDoublePoint> polygon) const
{
    if (IsUndefined() || polygon.size() < 3)
        return false;
    // The corners may run either way round, so the point only has to be on the same side of all
    // edges. A side of 0 sets neither flag.
    bool left = false;
    bool right = false;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const double side = (polygon[(i + 1) % polygon.size()] - polygon[i]).Cross(*this - polygon[i]);
        left |= side < 0;
        right |= side > 0;
    }
    // In line with every edge: the polygon has no area, so only its own extent counts.
    if (!left && !right)
        return IsNearPolygonEdge(polygon, kEpsilon);
    return left != right;
}

bool CDoublePoint::IsNearPolygonEdge(std::span<const CDoublePoint> polygon, double tolerance) const
{
    if (IsUndefined())
        return false;
    for (size_t i = 0; i < polygon.size(); ++i) {
        if (DistanceSquaredToSegment(polygon[i], polygon[(i + 1) % polygon.size()]) <= tolerance * tolerance)
            return true;
    }
    return false;
}

CDoublePoint ConstrainToSquare(const CDoublePoint& point, const CDoublePoint& anchor)
{
    const CDoublePoint offset = point - anchor;
    if (offset.IsUndefined())
        return point;
    const double side = std::max(std::abs(offset.x), std::abs(offset.y));
    // An offset of (3, -5) becomes (5, -5); an offset of 0 counts as positive.
    return anchor + CDoublePoint(offset.x < 0 ? -side : side, offset.y < 0 ? -side : side);
}

CDoublePoint ConstrainFromAnchor(const CDoublePoint& point, const CDoublePoint& anchor)
{
    if (point.IsUndefined() || anchor.IsUndefined())
        return point;
    CDoublePoint constrained = point;
    constrained.ConstrainFrom(anchor);
    return constrained.Round();
}

double Orient(int xa, int ya, int xb, int yb, int xc, int yc)
{
    const CDoublePoint a(xa, ya);
    // The doubles in a keep the differences and products out of int arithmetic, where large
    // coordinates could overflow.
    return (yb - a.y) * (xc - a.x) - (yc - a.y) * (xb - a.x);
}

} // namespace zanvo
