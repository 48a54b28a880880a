/*
 * Blends numbers, colours and points between two or three key values for a place in a run of
 * frames. The functions that take a SpanPosition put the two ends in playing order, turn the frame
 * into a progress t and pass both to the plain linear or quadratic form. Colours are blended
 * channel by channel in whole numbers, points coordinate by coordinate. Nothing limits t, so
 * values outside 0 to 1 extrapolate, and only colour channels are clamped.
 */
#include "effects/Interpolation.h"

#include "geometry/Numbers.h"

#include <algorithm>
#include <utility>

namespace zanvo {
namespace {

// Runs mix once for each 8-bit channel and packs the results again; bits 24 and up come out as
// zero. The clamp has to come before the shift, because a result outside 0 to 255 would spill into
// the neighbouring channels. A quadratic channel through 0, 255 and 255 gives 287 at t = 0.75,
// which is cut to 255.
template <class Mix, class... Colors>
ColorRef MixChannels(Mix mix, double t, Colors... colors)
{
    ColorRef result = 0;
    for (const int shift : {0, 8, 16})
        result |= static_cast<ColorRef>(std::clamp(mix(t, static_cast<int>(colors >> shift & 0xFF)...), 0, 255))
                  << shift;
    return result;
}

// The two ends in the order they are run through.
template <class Value>
std::pair<Value, Value> Ends(const Value& start, const Value& end, const SpanPosition& at)
{
    // Only the values change places. The progress is worked out without regard to reverse, so the
    // easing keeps its shape along the run in both directions.
    return at.reverse ? std::pair(end, start) : std::pair(start, end);
}

} // namespace

double SpanPosition::GetProgress() const
{
    return EasedProgress(frame, length, inclusive, easing);
}

double InterpolateQuadratic(double t, double start, double middle, double end)
{
    // The parabola through the three values at t = 0, 0.5 and 1. The weights add up to 1 but can
    // be negative: at 0.25 they are 0.375, 0.75 and -0.125. The result can therefore leave the
    // range of the values, as 0, 100, 100 gives 112.5 at 0.75.
    return (1 - t) * (1 - 2 * t) * start + 4 * t * (1 - t) * middle + t * (2 * t - 1) * end;
}

int InterpolateIntLinear(double t, int first, int second)
{
    // Widened before the subtraction, since the difference of two distant ints can overflow an
    // int.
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

CDouble3DPoint InterpolatePointLinear(double t, const CDouble3DPoint& first, const CDouble3DPoint& second)
{
    return first + (second - first) * t;
}

CDouble3DPoint InterpolatePointQuadratic(double t, const CDouble3DPoint& start, const CDouble3DPoint& middle,
                                         const CDouble3DPoint& end)
{
    return {InterpolateQuadratic(t, start.x, middle.x, end.x), InterpolateQuadratic(t, start.y, middle.y, end.y),
            InterpolateQuadratic(t, start.z, middle.z, end.z)};
}

CDoublePoint Interpolate2DPointLinear(double t, const CDoublePoint& first, const CDoublePoint& second)
{
    return {first.x + (second.x - first.x) * t, first.y + (second.y - first.y) * t};
}

CDoublePoint Interpolate2DPointQuadratic(double t, const CDoublePoint& start, const CDoublePoint& middle,
                                         const CDoublePoint& end)
{
    // The weights of InterpolateQuadratic, multiplied in another order, so the last bits may
    // differ.
    const auto at = [t](double s, double m, double e) {
        return s * (1 - t) * (1 - 2 * t) + m * 4 * t * (1 - t) + e * t * (2 * t - 1);
    };
    return {at(start.x, middle.x, end.x), at(start.y, middle.y, end.y)};
}

double InterpolateStartEnd(double start, double end, const SpanPosition& at)
{
    const auto [from, to] = Ends(start, end, at);
    // From 10 to 30 at progress 0.25 this gives 15, and 25 when reversed.
    return from + at.GetProgress() * (to - from);
}

double InterpolateStartMidEnd(double start, double middle, double end, const SpanPosition& at)
{
    const auto [from, to] = Ends(start, end, at);
    // The weights of the two ends change places when t becomes 1 - t, so swapping the ends mirrors
    // the curve about the middle value.
    return InterpolateQuadratic(at.GetProgress(), from, middle, to);
}

ColorRef InterpolateColorStartEnd(ColorRef start, ColorRef end, const SpanPosition& at)
{
    const auto [from, to] = Ends(start, end, at);
    return InterpolateColorLinear(at.GetProgress(), from, to);
}

ColorRef InterpolateColorStartMidEnd(ColorRef start, ColorRef middle, ColorRef end, const SpanPosition& at)
{
    const auto [from, to] = Ends(start, end, at);
    return InterpolateColorQuadratic(at.GetProgress(), from, middle, to);
}

CDouble3DPoint InterpolatePointStartEnd(const CDouble3DPoint& start, const CDouble3DPoint& end, const SpanPosition& at)
{
    const auto [from, to] = Ends(start, end, at);
    return InterpolatePointLinear(at.GetProgress(), from, to);
}

CDouble3DPoint InterpolatePointStartMidEnd(const CDouble3DPoint& start, const CDouble3DPoint& middle,
                                           const CDouble3DPoint& end, const SpanPosition& at)
{
    const auto [from, to] = Ends(start, end, at);
    return InterpolatePointQuadratic(at.GetProgress(), from, middle, to);
}

CDoublePoint Interpolate2DPointStartEnd(const CDoublePoint& start, const CDoublePoint& end, const SpanPosition& at)
{
    const auto [from, to] = Ends(start, end, at);
    return Interpolate2DPointLinear(at.GetProgress(), from, to);
}

CDoublePoint Interpolate2DPointStartMidEnd(const CDoublePoint& start, const CDoublePoint& middle,
                                           const CDoublePoint& end, const SpanPosition& at)
{
    const auto [from, to] = Ends(start, end, at);
    return Interpolate2DPointQuadratic(at.GetProgress(), from, middle, to);
}

} // namespace zanvo
