#pragma once

#include "player/fixed/Fixed.h"

namespace zanvo {

// Computed coordinates saturate here, so that sums and differences of a few of them cannot overflow.
constexpr int32_t kCoordinateLimit = 0x0FFFFFFF;

constexpr int32_t LimitCoordinate(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, -kCoordinateLimit, kCoordinateLimit));
}

// A point in twips or, after the camera, in output units.
struct TwipPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const TwipPoint&) const = default;
    constexpr TwipPoint operator+(TwipPoint other) const
    {
        return {SaturateToInt32(int64_t(x) + other.x), SaturateToInt32(int64_t(y) + other.y)};
    }
    constexpr TwipPoint operator-(TwipPoint other) const
    {
        return {SaturateToInt32(int64_t(x) - other.x), SaturateToInt32(int64_t(y) - other.y)};
    }
};

// A rectangle, empty by default. One without width or height is not empty.
struct TwipRect {
    static constexpr int32_t kEmpty = std::numeric_limits<int32_t>::min();

    int32_t xmin = kEmpty;
    int32_t xmax = kEmpty;
    int32_t ymin = kEmpty;
    int32_t ymax = kEmpty;

    bool operator==(const TwipRect&) const = default;
    constexpr bool IsEmpty() const { return xmin == kEmpty; }
    constexpr int32_t Width() const { return SaturateToInt32(int64_t(xmax) - xmin); }
    constexpr int32_t Height() const { return SaturateToInt32(int64_t(ymax) - ymin); }
};

constexpr TwipPoint PointMidpoint(TwipPoint p, TwipPoint q)
{
    return {int32_t((int64_t(p.x) + q.x) >> 1), int32_t((int64_t(p.y) + q.y) >> 1)};
}

constexpr TwipPoint PointLerp(TwipPoint p, TwipPoint q, Fixed16 t)
{
    return {FixedLerp(p.x, q.x, t), FixedLerp(p.y, q.y, t)};
}

bool PointsNear(TwipPoint p, TwipPoint q, int32_t tolerance);
int32_t VectorLength(TwipPoint v);
int32_t ApproxLength(TwipPoint v);
int32_t HalfMaxDistance(TwipPoint p, TwipPoint q);
int32_t PointDistance(TwipPoint p, TwipPoint q);
Fixed16 PointAngle(TwipPoint p, TwipPoint origin = {});
TwipPoint PointFromPolar(int32_t radius, Fixed16 angle, TwipPoint origin = {});
// The vector scaled to the given length; a zero vector stays as it is.
TwipPoint VectorNormalize(TwipPoint v, int32_t length);

// The points of a rectangle that RectPoint can name.
enum class RectAnchor { BottomLeft, BottomRight, TopRight, TopLeft, Bottom, Right, Top, Left, Center };

void RectSetEmpty(TwipRect& rect);
void RectValidate(TwipRect& rect);
void RectOffset(TwipRect& rect, int32_t dx, int32_t dy);
// A negative distance grows the rectangle.
void RectInset(TwipRect& rect, int32_t distance);
// A copy grown by the distance on every side.
TwipRect RectGrown(TwipRect rect, int32_t distance);
void RectIncludePoint(TwipRect& rect, TwipPoint p);

TwipRect RectFromPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
TwipRect RectFromPoint(TwipPoint p);
TwipRect RectUnion(const TwipRect& r, const TwipRect& s);
TwipRect RectIntersect(const TwipRect& r, const TwipRect& s);
TwipRect LerpRect(const TwipRect& from, const TwipRect& to, Fixed16 t);
// Edges that only touch count.
bool RectsTouch(const TwipRect& r, const TwipRect& s);
bool RectContainsPoint(const TwipRect& rect, TwipPoint p);
TwipPoint RectPoint(const TwipRect& rect, RectAnchor anchor);
int32_t RectDiagonal(const TwipRect& rect);
// The length of the shortest way from one rectangle to the other.
int32_t RectGap(const TwipRect& r, const TwipRect& s);

} // namespace zanvo
