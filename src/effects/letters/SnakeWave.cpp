/*
 * Works out where a number or a colour stands between its start and end value at a given frame.
 * The frame and phase become an angle, a waveform turns the angle into a level, and the level is
 * interpolated between the values. Decay comes first, by drawing the values together or by moving
 * the frame. Colours take the same path one channel at a time.
 */
#include "effects/letters/SnakeWave.h"

#include "effects/Interpolation.h"

#include <algorithm>

namespace zanvo {
namespace {

constexpr int kFlowTargetCount = 3;

double GetRawWaveValue(int wave, double degrees, double period)
{
    const double remainder = std::fmod(degrees, 360);
    const double angle = remainder < 0 ? remainder + 360 : remainder;
    const double triangle = (angle < 90 ? angle : angle < 270 ? 180 - angle : angle - 360) / 90;
    const double saw = (angle - 180) / 180;
    switch (wave) {
    case kSnakeSine: return std::sin(degrees * kRadiansPerDegree);
    case kSnakeTriangle: return triangle;
    case kSnakeSquare: return angle < 180 ? 1 : -1;
    case kSnakeSawUp: return saw;
    case kSnakeSawDown: return -saw;
    case kSnakeSquareTriangle: return std::clamp(2 * triangle, -1.0, 1.0);
    case kSnakeBounce: return 1 - 2 * saw * saw;
    // Takes the unfolded degrees, so it does not repeat: 0 gives 1, 180 gives -1 and 360 gives -7.
    case kSnakeGravity: return 1 - 2 * (degrees / 180) * (degrees / 180);
    case kSnakePulse: return angle <= (360 + period) / period ? 1 : -1;
    default: return 0;
    }
}

void ShrinkTowardsTarget(AnimatedValue& value, int flow, double factor)
{
    if (flow % kFlowTargetCount < 0)
        return;
    // The remainder folds the "from" flows onto the targets of the "to" flows: kFlowFromEnd is 5,
    // and 5 % 3 picks the end.
    const double target = std::array{value.start, value.middle, value.end}[flow % kFlowTargetCount];
    for (double* stage : {&value.start, &value.middle, &value.end})
        *stage = target + factor * (*stage - target);
}

} // namespace

double SnakeWaveValue(int wave, double degrees, double period)
{
    const double value = GetRawWaveValue(wave, degrees, period);
    return IsAlmostZero(value) ? 0 : value;
}

double SnakeWaveAt(int wave, double frame, double phase, double period)
{
    return IsAlmostZero(period) ? 0 : SnakeWaveValue(wave, frame / period * 360 + phase, period);
}

double SnakeParamAt(const SnakeSwing& swing, double period, AnimatedValue value, double frame, double span)
{
    // Gives a rest value and a decay target. hasMiddle stays false, so the interpolation below
    // remains linear.
    if (!value.hasMiddle)
        value.middle = (value.start + value.end) / 2;
    const double rest = value.middle;
    if (swing.wave == kSnakeFixed)
        return rest;
    if (swing.Decays() && !IsAlmostZero(swing.halfLife)) {
        if (IsAlmostZero(span))
            span = 1;
        // The "from" flows count backwards: with a span of 10, frame 9 gives 0 and frame 0 gives
        // 9.
        const double clock = swing.flow < kFlowFromStart ? frame : span - frame - 1;
        // With a span of 40 and a half-life of 50, left is 0.5 at clock 20 and 0.25 at clock 40.
        const double left = std::pow(0.5, clock / (span * swing.halfLife / 100));
        if (swing.decayAmplitude)
            ShrinkTowardsTarget(value, swing.flow, left);
        // Clock 20 with 0.5 left becomes frame 40, so the cycles get shorter as the clock
        // advances.
        if (swing.decayPeriod && !IsAlmostZero(left))
            frame = clock / left;
    }
    const double height = (SnakeWaveAt(swing.wave, frame + 1, swing.phase, period) + 1) / 2;
    const double result = value.hasMiddle ? InterpolateQuadratic(height, value.start, value.middle, value.end)
                                          : std::lerp(value.start, value.end, height);
    // Before its clock starts, a swing with a very short half-life overflows.
    return std::isfinite(result) ? result : rest;
}

ColorRef SnakeColorAt(const SnakeSwing& swing, double period, const AnimatedColor& color, double frame, double span)
{
    ColorRef result = 0;
    for (const int shift : {0, 8, 16}) {
        const auto channel = [shift](ColorRef whole) { return static_cast<double>(whole >> shift & 0xFF); };
        const AnimatedValue value{channel(color.start), channel(color.middle), channel(color.end), color.hasMiddle};
        // Gravity can leave the range, and without the clamp a channel would spill into its
        // neighbours' bits.
        result |= std::clamp(RoundToInt(SnakeParamAt(swing, period, value, frame, span)), 0, 255) << shift;
    }
    return result;
}

} // namespace zanvo
