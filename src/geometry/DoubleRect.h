#pragma once

#include "geometry/DoublePoint.h"

#include <QRect>
#include <QRectF>

#include <array>
#include <vector>

namespace zanvo {

// A rectangle of whole numbers whose width is right - left, unlike QRect's.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return static_cast<int>(static_cast<qint64>(right) - left); }
    constexpr int Height() const { return static_cast<int>(static_cast<qint64>(bottom) - top); }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr QRect ToQRect() const { return {left, top, Width(), Height()}; }
    constexpr bool operator==(const IntRect&) const = default;
};

// An upright rectangle, usually in twips. A new one is null, which is not the same as having no area.
class CDoubleRect {
public:
    constexpr CDoubleRect() = default;
    constexpr CDoubleRect(double left, double top, double right, double bottom)
        : m_topLeft(left, top), m_bottomRight(right, bottom)
    {
    }
    // Spanned by two opposite corners in any order.
    CDoubleRect(const CDoublePoint& a, const CDoublePoint& b);
    constexpr CDoubleRect(const IntRect& rect) : CDoubleRect(rect.left, rect.top, rect.right, rect.bottom) {}

    static CDoubleRect BoundsOfPoints(std::span<const CDoublePoint> points);

    constexpr bool IsNull() const { return m_topLeft.IsUndefined() && m_bottomRight.IsUndefined(); }
    void SetNull() { *this = {}; }
    void SetRect(double left, double top, double right, double bottom) { *this = {left, top, right, bottom}; }

    // Every measure of a null rectangle is 0.
    constexpr double Left() const { return IsNull() ? 0 : m_topLeft.x; }
    constexpr double Top() const { return IsNull() ? 0 : m_topLeft.y; }
    constexpr double Right() const { return IsNull() ? 0 : m_bottomRight.x; }
    constexpr double Bottom() const { return IsNull() ? 0 : m_bottomRight.y; }
    constexpr double Width() const { return Right() - Left(); }
    constexpr double Height() const { return Bottom() - Top(); }
    constexpr CDoublePoint GetSize() const { return {Width(), Height()}; }
    constexpr CDoublePoint GetCenter() const { return {(Left() + Right()) * 0.5, (Top() + Bottom()) * 0.5}; }
    constexpr CDoublePoint GetTopLeft() const { return {Left(), Top()}; }
    constexpr CDoublePoint GetTopRight() const { return {Right(), Top()}; }
    constexpr CDoublePoint GetBottomRight() const { return {Right(), Bottom()}; }
    constexpr CDoublePoint GetBottomLeft() const { return {Left(), Bottom()}; }

    // Clockwise from the top left.
    std::array<CDoublePoint, 4> GetCorners() const;
    // The corners and, when eight are wanted, the middles of the top, right, bottom and left sides.
    std::vector<CDoublePoint> GetHandlePoints(int count) const;

    bool PtInRect(const CDoublePoint& point) const;
    bool Intersects(const CDoubleRect& other) const;

    // Makes the point the new origin, that is, moves the rectangle by MINUS the point.
    void Offset(const CDoublePoint& origin);
    void Scale(double factor);
    void Inflate(double distance);
    void SnapToPixels(bool centreOdd);

    CDoubleRect operator/(double divisor) const;
    CDoubleRect& operator|=(const CDoubleRect& other);
    CDoubleRect& operator|=(const CDoublePoint& point) { return *this |= CDoubleRect(point, point); }
    CDoubleRect& operator&=(const CDoubleRect& other);
    constexpr bool operator==(const CDoubleRect&) const = default;

    // Rounds the position and the size, so that moving a rectangle never changes its size.
    IntRect ToRect() const;
    // Rounds each side on its own.
    IntRect RoundedToInt() const;
    QRectF ToRectF() const { return {Left(), Top(), Width(), Height()}; }

private:
    CDoublePoint m_topLeft = CDoublePoint::Undefined();
    CDoublePoint m_bottomRight = CDoublePoint::Undefined();
};

} // namespace zanvo
