#pragma once

#include "geometry/Numbers.h"

#include <QPoint>
#include <QPointF>

#include <span>

namespace zanvo {

constexpr double kUndefinedCoordinate = -2147483648.0;

// A position or vector, usually in twips. The undefined point stays undefined through arithmetic.
class CDoublePoint {
public:
    double x = 0;
    double y = 0;

    constexpr CDoublePoint() = default;
    constexpr CDoublePoint(double xValue, double yValue) : x(xValue), y(yValue) {}
    constexpr CDoublePoint(const QPoint& point) : x(point.x()), y(point.y()) {}
    constexpr explicit CDoublePoint(const QPointF& point) : x(point.x()), y(point.y()) {}

    static constexpr CDoublePoint Undefined() { return {kUndefinedCoordinate, kUndefinedCoordinate}; }

    constexpr bool IsUndefined() const { return x == kUndefinedCoordinate && y == kUndefinedCoordinate; }
    constexpr bool IsZero() const { return IsAlmostZero(x) && IsAlmostZero(y); }

    constexpr CDoublePoint operator+(const CDoublePoint& other) const
    {
        return IsUndefined() || other.IsUndefined() ? Undefined() : CDoublePoint(x + other.x, y + other.y);
    }
    constexpr CDoublePoint operator-(const CDoublePoint& other) const
    {
        return IsUndefined() || other.IsUndefined() ? Undefined() : CDoublePoint(x - other.x, y - other.y);
    }
    constexpr CDoublePoint operator*(const CDoublePoint& other) const
    {
        return IsUndefined() || other.IsUndefined() ? Undefined() : CDoublePoint(x * other.x, y * other.y);
    }
    // A divisor of zero leaves the coordinate as it is, here and in DivideByPoint.
    constexpr CDoublePoint operator/(double divisor) const
    {
        return IsUndefined() || IsAlmostZero(divisor) ? *this : CDoublePoint(x / divisor, y / divisor);
    }
    constexpr CDoublePoint& operator+=(const CDoublePoint& other) { return *this = *this + other; }
    constexpr CDoublePoint& operator-=(const CDoublePoint& other) { return *this = *this - other; }
    constexpr CDoublePoint& operator/=(double divisor) { return *this = *this / divisor; }
    constexpr bool operator==(const CDoublePoint& other) const
    {
        return IsAlmostEqual(x, other.x) && IsAlmostEqual(y, other.y);
    }

    [[nodiscard]] constexpr CDoublePoint Scaled(double factor) const
    {
        return IsUndefined() ? *this : CDoublePoint(x * factor, y * factor);
    }
    [[nodiscard]] constexpr CDoublePoint Negated() const { return Scaled(-1); }
    [[nodiscard]] CDoublePoint DivideByPoint(const CDoublePoint& divisor) const;
    [[nodiscard]] CDoublePoint Round() const { return ToPoint(); }
    QPoint ToPoint() const { return {RoundToInt(x), RoundToInt(y)}; }
    constexpr QPointF ToPointF() const { return {x, y}; }

    constexpr double Dot(const CDoublePoint& other) const { return x * other.x + y * other.y; }
    constexpr double Cross(const CDoublePoint& other) const { return x * other.y - y * other.x; }
    constexpr double LengthSquared() const { return Dot(*this); }
    double Length() const { return std::sqrt(LengthSquared()); }
    double DistanceTo(const CDoublePoint& other) const { return (*this - other).Length(); }
    double DistanceToLine(const CDoublePoint& a, const CDoublePoint& b) const;
    double DistanceSquaredToSegment(const CDoublePoint& a, const CDoublePoint& b) const;

    double AngleDegrees() const;
    double AngleFrom(const CDoublePoint& other) const { return (*this - other).AngleDegrees(); }

    // Snaps this vector to the nearest horizontal, vertical or diagonal.
    void ConstrainDirection();
    void ConstrainFrom(const CDoublePoint& origin);

    bool IsInsidePolygon(std::span<const CDoublePoint> polygon) const;
    bool IsInsideConvexPolygon(std::span<const CDoublePoint> polygon) const;
    bool IsNearPolygonEdge(std::span<const CDoublePoint> polygon, double tolerance) const;
};

constexpr CDoublePoint Lerp(const CDoublePoint& from, const CDoublePoint& to, double t)
{
    return from + (to - from).Scaled(t);
}

// The corner opposite to the anchor of the smallest square that reaches the point.
CDoublePoint ConstrainToSquare(const CDoublePoint& point, const CDoublePoint& anchor);
// In whole twips, on the horizontal, vertical or diagonal line through the anchor; as it is without an anchor.
CDoublePoint ConstrainFromAnchor(const CDoublePoint& point, const CDoublePoint& anchor);

// Twice the signed area of the triangle; positive when a, b, c turn anticlockwise on screen.
double Orient(int xa, int ya, int xb, int yb, int xc, int yc);

} // namespace zanvo
