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
    return {AnimatedValue{start.x, middle.x, end.x, hasMiddleX}.At(frame, span),
            AnimatedValue{start.y, middle.y, end.y, hasMiddleY}.At(frame, span)};
}

ColorRef AnimatedColor::At(double frame, double span, bool reverse) const
{
    return hasMiddle ? InterpolateColorStartMidEnd(start, middle, end, {frame, span, reverse})
                     : InterpolateColorStartEnd(start, end, {frame, span, reverse});
}

} // namespace zanvo
