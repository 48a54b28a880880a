#pragma once

#include "effects/AnimatedValue.h"

namespace zanvo {

enum SnakeWaveform : int {
    kSnakeFixed,
    kSnakeSine,
    kSnakeTriangle,
    kSnakeSquare,
    kSnakeSawUp,
    kSnakeSawDown,
    kSnakeSquareTriangle,
    kSnakeBounce,
    kSnakeGravity,
    kSnakePulse,
};

// The value that a swing dies away to, or grows from.
enum SnakeFlow : int { kFlowToStart, kFlowToMiddle, kFlowToEnd, kFlowFromStart, kFlowFromMiddle, kFlowFromEnd };

// How one quantity swings between its start and its end value.
struct SnakeSwing {
    int wave = kSnakeFixed;
    // A number of cycles, or per cent of the letter's span; see SnakeValues::periodsAreCycles.
    double period = 1;
    double phase = 0;    // degrees
    double halfLife = 0; // per cent of the letter's span; 0 for no decay
    int flow = kFlowToMiddle;
    // Whole numbers, on at any but 0.
    int decayAmplitude = 0;
    int decayPeriod = 0;

    bool Decays() const { return decayAmplitude != 0 || decayPeriod != 0; }
    bool operator==(const SnakeSwing&) const = default;
};

// From -1 to 1, except that kSnakeGravity falls for ever. Periods, frames and spans are in frames here.
double SnakeWaveValue(int wave, double degrees, double period);
double SnakeWaveAt(int wave, double frame, double phase, double period);
double SnakeParamAt(const SnakeSwing& swing, double period, AnimatedValue value, double frame, double span);
ColorRef SnakeColorAt(const SnakeSwing& swing, double period, const AnimatedColor& color, double frame, double span);

} // namespace zanvo
