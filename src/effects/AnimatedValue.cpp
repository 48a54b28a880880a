/*
 * Evaluates animated numbers, points and colours at a frame of a span by choosing between
 * two-point and three-point interpolation. The middle is read only where its flag is set, so a
 * stale middle does no harm.
 */
#include "effects/AnimatedValue.h"

#include "effects/Interpolation.h"

namespace zanvo {

double AnimatedValue::At(double frame, double span, bool reverse) const
{
    return hasMiddle ? InterpolateStartMidEnd(start, middle, end, {frame, span, reverse})
                     : InterpolateStartEnd(start, end, {frame, span, reverse});
}

CDoublePoint AnimatedPoint::At(double frame, double span) const
{
    const SpanPosition at{frame, span};
    if (!hasMiddleX && !hasMiddleY)
        return Interpolate2DPointStartEnd(start, end, at);
    // A coordinate without a middle of its own keeps to the straight line from start to end.
    CDoublePoint through = middle;
    // The three-point call needs both coordinates, so a missing one gets the mean: x from 10 to 30
    // goes through 20, whatever middle.x holds.
    if (!hasMiddleX)
        through.x = (start.x + end.x) * 0.5;
    if (!hasMiddleY)
        through.y = (start.y + end.y) * 0.5;
    return Interpolate2DPointStartMidEnd(start, through, end, at);
}

ColorRef AnimatedColor::At(double frame, double span, bool reverse) const
{
    return hasMiddle ? InterpolateColorStartMidEnd(start, middle, end, {frame, span, reverse})
                     : InterpolateColorStartEnd(start, end, {frame, span, reverse});
}

} // namespace zanvo
