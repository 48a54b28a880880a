/*
 * Integer geometry on points and rectangles, with sums and differences widened to 64 bits and then
 * saturated. Lengths start from the absolute legs of a vector and use a table instead of a square
 * root. Rectangles are kept either ordered or marked empty by kEmpty in xmin, so functions that
 * move or combine edges test for that mark first.
 */
#include "player/fixed/TwipGeometry.h"

#include <array>
#include <cmath>

namespace zanvo {

namespace {

struct Legs {
    int32_t longer;
    int32_t shorter;
};

// Widening before std::abs matters for INT32_MIN, whose absolute value does not fit in 32 bits; it
// saturates to the largest int32_t instead.
Legs LegsOf(TwipPoint v)
{
    const int32_t x = SaturateToInt32(std::abs(int64_t(v.x)));
    const int32_t y = SaturateToInt32(std::abs(int64_t(v.y)));
    return {std::max(x, y), std::min(x, y)};
}

// sqrt(1 + r * r) for r in steps of 1/64, with 20 fraction bits; the last entry is repeated for interpolation.
const std::array<int32_t, 66>& HypotenuseTable()
{
    static const auto table = [] {
        std::array<int32_t, 66> lengths{};
        for (size_t i = 0; i < lengths.size(); ++i)
            lengths[i] = int32_t(std::lround(std::ldexp(std::hypot(1.0, double(std::min<size_t>(i, 64)) / 64), 20)));
        return lengths;
    }();
    return table;
}

// At most one of the two differences is positive for ordered ranges, and overlapping or touching
// ranges give 0. For 0 to 10 and 15 to 20 the result is 5.
int32_t RangeGap(int32_t min1, int32_t max1, int32_t min2, int32_t max2)
{
    return SaturateToInt32(std::max<int64_t>({0, int64_t(min1) - max2, int64_t(min2) - max1}));
}

} // namespace

// Compares the larger leg only, so the neighbourhood is a square: points (3, 4) apart are near at
// tolerance 4, although their distance is 5.
bool PointsNear(TwipPoint p, TwipPoint q, int32_t tolerance)
{
    return LegsOf(p - q).longer <= tolerance;
}

// Computes longer * sqrt(1 + r * r) with r = shorter / longer, which lies between 0 and 1. For
// (3000, 4000) r is 0.75, the table gives 1.25, and the result is 5000.
int32_t VectorLength(TwipPoint v)
{
    const auto [longer, shorter] = LegsOf(v);
    if (longer == 0)
        return 0;
    const auto& table = HypotenuseTable();
    const Fixed16 ratio = FixedDivide(shorter, longer);
    // The upper bits of the ratio choose one of the 1/64 steps and the lower ten interpolate.
    // Equal legs give index 64, which reads entry 65 as well.
    const size_t index = size_t(ratio >> 10);
    const int64_t fraction = ratio & 1023;
    // The table has 20 fraction bits and the weights add 10, so shifting by 14 leaves the 16 of a
    // Fixed16.
    const auto factor = Fixed16((table[index] * (1024 - fraction) + table[index + 1] * fraction) >> 14);
    return SaturateToInt32(FixedMultiplyWide(longer, factor));
}

// A cheap estimate that errs on the high side: (300, 400) gives 400 + 150 = 550 instead of 500.
int32_t ApproxLength(TwipPoint v)
{
    const auto [longer, shorter] = LegsOf(v);
    return SaturateToInt32(int64_t(longer) + (shorter >> 1));
}

int32_t HalfMaxDistance(TwipPoint p, TwipPoint q)
{
    return LegsOf(p - q).longer >> 1;
}

int32_t PointDistance(TwipPoint p, TwipPoint q)
{
    return VectorLength(p - q);
}

Fixed16 PointAngle(TwipPoint p, TwipPoint origin)
{
    const TwipPoint v = p - origin;
    return FixedAtan2(v.y, v.x);
}

TwipPoint PointFromPolar(int32_t radius, Fixed16 angle, TwipPoint origin)
{
    return origin + TwipPoint{FixedMultiply(FixedCos(angle), radius), FixedMultiply(FixedSin(angle), radius)};
}

// Scaling (3, 4) to length 10 gives a factor of 2.0 and the point (6, 8). Adding kFixedHalf before
// the shift rounds to the nearest unit.
TwipPoint VectorNormalize(TwipPoint v, int32_t length)
{
    const int32_t current = VectorLength(v);
    if (current <= 0)
        return v;
    // The factor is kept wide: a short vector may be stretched more than 32767 times.
    const int64_t factor = int64_t(length) * kFixedOne / current;
    return {SaturateToInt32((v.x * factor + kFixedHalf) >> 16), SaturateToInt32((v.y * factor + kFixedHalf) >> 16)};
}

void RectSetEmpty(TwipRect& rect)
{
    rect = {};
}

// Turns a rectangle with crossed edges into the empty one; equal edges are left alone.
void RectValidate(TwipRect& rect)
{
    if (rect.xmax < rect.xmin || rect.ymax < rect.ymin)
        RectSetEmpty(rect);
}

void RectOffset(TwipRect& rect, int32_t dx, int32_t dy)
{
    // Moving the kEmpty mark would turn an empty rectangle into one with ordinary coordinates.
    if (rect.IsEmpty())
        return;
    rect = {LimitCoordinate(int64_t(rect.xmin) + dx), LimitCoordinate(int64_t(rect.xmax) + dx),
            LimitCoordinate(int64_t(rect.ymin) + dy), LimitCoordinate(int64_t(rect.ymax) + dy)};
}

void RectInset(TwipRect& rect, int32_t distance)
{
    if (rect.IsEmpty())
        return;
    rect = {LimitCoordinate(int64_t(rect.xmin) + distance), LimitCoordinate(int64_t(rect.xmax) - distance),
            LimitCoordinate(int64_t(rect.ymin) + distance), LimitCoordinate(int64_t(rect.ymax) - distance)};
    // An inset of more than half the size crosses the edges: 0 to 100 inset by 60 becomes 60 to
    // 40, and the rectangle ends up empty.
    RectValidate(rect);
}

TwipRect RectGrown(TwipRect rect, int32_t distance)
{
    RectInset(rect, -distance);
    return rect;
}

void RectIncludePoint(TwipRect& rect, TwipPoint p)
{
    rect = RectUnion(rect, RectFromPoint(p));
}

TwipRect RectFromPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

TwipRect RectFromPoint(TwipPoint p)
{
    return {p.x, p.x, p.y, p.y};
}

TwipRect RectUnion(const TwipRect& r, const TwipRect& s)
{
    // Without this test kEmpty, the smallest int32_t, would win every minimum and stretch the
    // union.
    if (r.IsEmpty() || s.IsEmpty())
        return r.IsEmpty() ? s : r;
    return {std::min(r.xmin, s.xmin), std::max(r.xmax, s.xmax), std::min(r.ymin, s.ymin), std::max(r.ymax, s.ymax)};
}

// Rectangles that share only an edge or corner give a result without width or height, which still
// is not empty.
TwipRect RectIntersect(const TwipRect& r, const TwipRect& s)
{
    if (r.IsEmpty() || s.IsEmpty())
        return {};
    TwipRect common{std::max(r.xmin, s.xmin), std::min(r.xmax, s.xmax), std::max(r.ymin, s.ymin),
                    std::min(r.ymax, s.ymax)};
    RectValidate(common);
    return common;
}

TwipRect LerpRect(const TwipRect& from, const TwipRect& to, Fixed16 t)
{
    return {FixedLerp(from.xmin, to.xmin, t), FixedLerp(from.xmax, to.xmax, t), FixedLerp(from.ymin, to.ymin, t),
            FixedLerp(from.ymax, to.ymax, t)};
}

bool RectsTouch(const TwipRect& r, const TwipRect& s)
{
    // Only r needs the explicit test: an empty s has xmax at kEmpty, which is below the xmin of
    // any r that is not empty.
    return !r.IsEmpty() && s.xmax >= r.xmin && r.xmax >= s.xmin && s.ymax >= r.ymin && r.ymax >= s.ymin;
}

bool RectContainsPoint(const TwipRect& rect, TwipPoint p)
{
    return rect.xmin <= p.x && p.x <= rect.xmax && rect.ymin <= p.y && p.y <= rect.ymax;
}

// Y grows downwards, so the top anchors use ymin and the bottom ones ymax.
TwipPoint RectPoint(const TwipRect& rect, RectAnchor anchor)
{
    const TwipPoint center = PointMidpoint({rect.xmin, rect.ymin}, {rect.xmax, rect.ymax});
    switch (anchor) {
    case RectAnchor::BottomLeft: return {rect.xmin, rect.ymax};
    case RectAnchor::BottomRight: return {rect.xmax, rect.ymax};
    case RectAnchor::TopRight: return {rect.xmax, rect.ymin};
    case RectAnchor::TopLeft: return {rect.xmin, rect.ymin};
    case RectAnchor::Bottom: return {center.x, rect.ymax};
    case RectAnchor::Right: return {rect.xmax, center.y};
    case RectAnchor::Top: return {center.x, rect.ymin};
    case RectAnchor::Left: return {rect.xmin, center.y};
    case RectAnchor::Center: break;
    }
    return center;
}

int32_t RectDiagonal(const TwipRect& rect)
{
    return VectorLength({rect.Width(), rect.Height()});
}

int32_t RectGap(const TwipRect& r, const TwipRect& s)
{
    return VectorLength({RangeGap(r.xmin, r.xmax, s.xmin, s.xmax), RangeGap(r.ymin, r.ymax, s.ymin, s.ymax)});
}

} // namespace zanvo
