#pragma once

#include "geometry/DoubleRect.h"

namespace zanvo {

// Where in its bounds an object's reference point lies. Stored as a number, so other values can turn up.
enum RefPointCode : int {
    kRefOrigin,
    kRefTopLeft,
    kRefTop,
    kRefTopRight,
    kRefLeft,
    kRefCenter,
    kRefRight,
    kRefBottomLeft,
    kRefBottom,
    kRefBottomRight,
    // At a stored offset from the centre.
    kRefCustom,
};

constexpr bool IsGridRefPoint(int code)
{
    return code >= kRefTopLeft && code <= kRefBottomRight;
}

// One of the nine points of the rectangle; (0, 0) for any other code.
CDoublePoint PointOfRect(int code, const CDoubleRect& rect);

inline CDoublePoint RoundToHalfTwips(const CDoublePoint& point)
{
    return point.Scaled(2).Round().Scaled(0.5);
}

} // namespace zanvo
