#pragma once

#include "player/fixed/TwipGeometry.h"

#include <utility>

namespace zanvo {

// A quadratic Bézier curve, or a straight line whose control point is its middle.
struct QuadCurve {
    TwipPoint anchor1;
    TwipPoint control;
    TwipPoint anchor2;
    bool isLine = false;

    bool operator==(const QuadCurve&) const = default;
};

using CurvePair = std::pair<QuadCurve, QuadCurve>;

constexpr QuadCurve CurveFromPoints(TwipPoint from, TwipPoint control, TwipPoint to)
{
    return {from, control, to, false};
}

constexpr QuadCurve CurveFromLine(TwipPoint from, TwipPoint to)
{
    return {from, PointMidpoint(from, to), to, true};
}

constexpr QuadCurve CurveReverse(const QuadCurve& curve)
{
    return {curve.anchor2, curve.control, curve.anchor1, curve.isLine};
}

TwipRect CurveBounds(const QuadCurve& curve);
CurvePair CurveSplitHalf(const QuadCurve& curve);
CurvePair CurveSplitAt(const QuadCurve& curve, Fixed16 t);
int32_t CurveFlatness(const QuadCurve& curve);
// Whether the curve bends too sharply to be offset in one piece.
bool CurveBulges(const QuadCurve& curve);
// How often the curve crosses the ray that runs from the point to the right.
int CurveCrossings(const QuadCurve& curve, TwipPoint point, int depth = 0);
// A curve of the same bend between other end points.
QuadCurve CurveOffsetTo(const QuadCurve& curve, TwipPoint from, TwipPoint to);

} // namespace zanvo
