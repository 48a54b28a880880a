/*
 * Measures, splits and refits quadratic curves in whole twips. Both kinds of split return halves
 * that share one middle point, so no gap opens between them, and pass on whether the curve is a
 * line.
 */
#include "player/render/QuadCurve.h"

namespace zanvo {

TwipRect CurveBounds(const QuadCurve& curve)
{
    // The box encloses the control point, so it can exceed the curve: heights 0, 100, 0 give a
    // ymax of 100, though the curve peaks at 50.
    const TwipPoint control = curve.isLine ? curve.anchor1 : curve.control;
    const auto [xmin, xmax] = std::minmax({curve.anchor1.x, control.x, curve.anchor2.x});
    const auto [ymin, ymax] = std::minmax({curve.anchor1.y, control.y, curve.anchor2.y});
    return {xmin, xmax, ymin, ymax};
}

CurvePair CurveSplitHalf(const QuadCurve& curve)
{
    const TwipPoint left = PointMidpoint(curve.anchor1, curve.control);
    const TwipPoint right = PointMidpoint(curve.control, curve.anchor2);
    const TwipPoint middle = PointMidpoint(left, right);
    return {{curve.anchor1, left, middle, curve.isLine}, {middle, right, curve.anchor2, curve.isLine}};
}

CurvePair CurveSplitAt(const QuadCurve& curve, Fixed16 t)
{
    const TwipPoint left = PointLerp(curve.anchor1, curve.control, t);
    const TwipPoint right = PointLerp(curve.control, curve.anchor2, t);
    const TwipPoint middle = PointLerp(left, right, t);
    return {{curve.anchor1, left, middle, curve.isLine}, {middle, right, curve.anchor2, curve.isLine}};
}

int32_t CurveFlatness(const QuadCurve& curve)
{
    // The curve itself strays from its chord by half of this.
    return curve.isLine ? 0 : ApproxLength(curve.control - PointMidpoint(curve.anchor1, curve.anchor2));
}

bool CurveBulges(const QuadCurve& curve)
{
    if (curve.isLine)
        return false;
    const int32_t height = HalfMaxDistance(curve.control, PointMidpoint(curve.anchor1, curve.anchor2));
    return height > 6 && HalfMaxDistance(curve.anchor1, curve.anchor2) < 2 * height;
}

int CurveCrossings(const QuadCurve& curve, TwipPoint point, int depth)
{
    constexpr int kMaxDepth = 12;
    constexpr int32_t kSmallEnough = 4;
    const TwipRect bounds = CurveBounds(curve);
    // The lower bound counts and the upper does not, so a point level with a joint is not counted
    // twice.
    if (bounds.xmax < point.x || point.y < bounds.ymin || point.y >= bounds.ymax)
        return 0;
    if (RectContainsPoint(bounds, point) && depth < kMaxDepth && RectDiagonal(bounds) > kSmallEnough) {
        const auto [first, second] = CurveSplitHalf(curve);
        return CurveCrossings(first, point, depth + 1) + CurveCrossings(second, point, depth + 1);
    }
    // Only the end points decide here. An arch with heights 0, 100, 0 wholly to the right of a
    // point at height 20 gives 0 instead of 2, which keeps odd and even right.
    const auto [top, bottom] = std::minmax(curve.anchor1.y, curve.anchor2.y);
    return top <= point.y && point.y < bottom ? 1 : 0;
}

QuadCurve CurveOffsetTo(const QuadCurve& curve, TwipPoint from, TwipPoint to)
{
    const int32_t oldLength = PointDistance(curve.anchor1, curve.anchor2);
    const Fixed16 scale = oldLength == 0 ? kFixedOne : FixedDivide(PointDistance(from, to), oldLength);
    const TwipPoint startArm = curve.control - curve.anchor1;
    const TwipPoint endArm = curve.control - curve.anchor2;
    // The shorter arm keeps its direction and grows with the chord. With ends 0, 0 and 100, 0 and
    // control 10, 30, moving to 0, 5 and 200, 5 puts the control at 20, 65.
    const bool useStart = ApproxLength(startArm) < ApproxLength(endArm);
    const TwipPoint arm = useStart ? startArm : endArm;
    const TwipPoint scaled{LimitCoordinate(FixedMultiplyWide(arm.x, scale)),
                           LimitCoordinate(FixedMultiplyWide(arm.y, scale))};
    return CurveFromPoints(from, (useStart ? from : to) + scaled, to);
}

} // namespace zanvo
