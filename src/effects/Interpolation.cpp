#include "effects/Interpolation.h"

#include "geometry/Numbers.h"

#include <algorithm>

namespace zanvo {
namespace {

template <class Mix, class... Colors>
ColorRef MixChannels(Mix mix, double t, Colors... colors)
{
    ColorRef result = 0;
    for (const int shift : {0, 8, 16})
        result |= static_cast<ColorRef>(std::clamp(mix(t, static_cast<int>(colors >> shift & 0xFF)...), 0, 255))
                  << shift;
    return result;
}

} // namespace

double SpanPosition::GetProgress() const
{
    const double progress = EasedProgress(frame, length, inclusive, easing);
    return reverse ? 1 - progress : progress;
}

double InterpolateQuadratic(double t, double start, double middle, double end)
{
    return (1 - t) * (1 - 2 * t) * start + 4 * t * (1 - t) * middle + t * (2 * t - 1) * end;
}

int InterpolateIntLinear(double t, int first, int second)
{
    return RoundToInt(first + (static_cast<double>(second) - first) * t);
}

int InterpolateIntQuadratic(double t, int first, int second, int third)
{
    return RoundToInt(InterpolateQuadratic(t, first, second, third));
}

ColorRef InterpolateColorLinear(double t, ColorRef first, ColorRef second)
{
    return MixChannels(InterpolateIntLinear, t, first, second);
}

ColorRef InterpolateColorQuadratic(double t, ColorRef first, ColorRef second, ColorRef third)
{
    return MixChannels(InterpolateIntQuadratic, t, first, second, third);
}

double InterpolateStartEnd(double start, double end, const SpanPosition& at)
{
    return std::lerp(start, end, at.GetProgress());
}

CDoublePoint Interpolate2DPointStartEnd(const CDoublePoint& start, const CDoublePoint& end, const SpanPosition& at)
{
    const double t = at.GetProgress();
    return {std::lerp(start.x, end.x, t), std::lerp(start.y, end.y, t)};
}

double InterpolateStartMidEnd(double start, double middle, double end, const SpanPosition& at)
{
    return InterpolateQuadratic(at.GetProgress(), start, middle, end);
}

ColorRef InterpolateColorStartEnd(ColorRef start, ColorRef end, const SpanPosition& at)
{
    return InterpolateColorLinear(at.GetProgress(), start, end);
}

ColorRef InterpolateColorStartMidEnd(ColorRef start, ColorRef middle, ColorRef end, const SpanPosition& at)
{
    return InterpolateColorQuadratic(at.GetProgress(), start, middle, end);
}

} // namespace zanvo
