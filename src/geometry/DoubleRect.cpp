/*
 * Combines, tests, moves and rounds upright rectangles stored as two corners. A null rectangle has
 * undefined corners, which point arithmetic leaves undefined, so moving, scaling or inflating it
 * keeps it null. Its measures read as 0, so the tests and the set operations must ask IsNull
 * before they compare sides. Union takes null as the empty start value, and an intersection with
 * nothing in common returns to null.
 */
#include "geometry/DoubleRect.h"

#include <algorithm>

namespace zanvo {

CDoubleRect::CDoubleRect(const CDoublePoint& a, const CDoublePoint& b)
{
    // One undefined corner is enough to leave the rectangle null.
    if (!a.IsUndefined() && !b.IsUndefined())
        SetRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

CDoubleRect CDoubleRect::BoundsOfPoints(std::span<const CDoublePoint> points)
{
    CDoubleRect bounds;
    // An undefined point makes a null rectangle, which the union ignores; without a defined point
    // the result is null.
    for (const CDoublePoint& point : points)
        bounds |= point;
    return bounds;
}

std::array<CDoublePoint, 4> CDoubleRect::GetCorners() const
{
    return {GetTopLeft(), GetTopRight(), GetBottomRight(), GetBottomLeft()};
}

std::vector<CDoublePoint> CDoubleRect::GetHandlePoints(int count) const
{
    const auto corners = GetCorners();
    std::vector<CDoublePoint> points(corners.begin(), corners.end());
    if (count >= 8) {
        for (size_t i = 0; i < 4; ++i)
            points.push_back(Lerp(corners[i], corners[(i + 1) % 4], 0.5));
    }
    return points;
}

bool CDoubleRect::PtInRect(const CDoublePoint& point) const
{
    // All four sides belong to the rectangle. Without the null test, a null one would contain (0,
    // 0).
    return !IsNull() && point.x >= Left() && point.x <= Right() && point.y >= Top() && point.y <= Bottom();
}

bool CDoubleRect::Intersects(const CDoubleRect& other) const
{
    // Rectangles that only touch count as intersecting, so operator&= can give one without area
    // that is not null.
    return !IsNull() && !other.IsNull() && Left() <= other.Right() && other.Left() <= Right() &&
           Top() <= other.Bottom() && other.Top() <= Bottom();
}

void CDoubleRect::Offset(const CDoublePoint& origin)
{
    m_topLeft -= origin;
    m_bottomRight -= origin;
}

// Rebuilding from two corners puts the sides back in order when the factor is negative.
void CDoubleRect::Scale(double factor)
{
    *this = {m_topLeft.Scaled(factor), m_bottomRight.Scaled(factor)};
}

void CDoubleRect::Inflate(double distance)
{
    m_topLeft -= {distance, distance};
    m_bottomRight += {distance, distance};
}

void CDoubleRect::SnapToPixels(bool centreOdd)
{
    if (IsNull())
        return;
    const IntRect pixels = (*this / kTwipsPerPixel).ToRect();
    *this = pixels;
    if (centreOdd) {
        // Setting the lowest bit makes the width odd, and the rectangle is then centred on x = 0:
        // 20 pixels become 21, from -10.5 to 10.5. The vertical position stays as rounded.
        m_bottomRight.x = (pixels.Width() | 1) * 0.5;
        m_topLeft.x = -m_bottomRight.x;
    }
    Scale(kTwipsPerPixel);
}

CDoubleRect CDoubleRect::operator/(double divisor) const
{
    return {m_topLeft / divisor, m_bottomRight / divisor};
}

CDoubleRect& CDoubleRect::operator|=(const CDoubleRect& other)
{
    if (IsNull())
        *this = other;
    else if (!other.IsNull())
        SetRect(std::min(Left(), other.Left()), std::min(Top(), other.Top()), std::max(Right(), other.Right()),
                std::max(Bottom(), other.Bottom()));
    return *this;
}

CDoubleRect& CDoubleRect::operator&=(const CDoubleRect& other)
{
    if (Intersects(other))
        SetRect(std::max(Left(), other.Left()), std::max(Top(), other.Top()), std::min(Right(), other.Right()),
                std::min(Bottom(), other.Bottom()));
    else
        SetNull();
    return *this;
}

IntRect CDoubleRect::ToRect() const
{
    // Sides at 0.3 and 10.6 give a corner of 0 and a size of 10, so the right side becomes 10,
    // where RoundedToInt gives 11.
    const CDoublePoint corner = GetTopLeft().Round();
    const CDoublePoint size = GetSize().Round();
    return CDoubleRect(corner.x, corner.y, corner.x + size.x, corner.y + size.y).RoundedToInt();
}

IntRect CDoubleRect::RoundedToInt() const
{
    return {RoundToInt(Left()), RoundToInt(Top()), RoundToInt(Right()), RoundToInt(Bottom())};
}

} // namespace zanvo
