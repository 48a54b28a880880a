#pragma once

#include "effects/AnimatedValue.h"
#include "geometry/ColorTransform.h"

namespace zanvo {

class CSymbolObj;

// One element at one frame of a text effect. Times are in frames.
struct LetterFrame {
    CSymbolObj& element;
    // Its place in the table of elements, which is in reading order.
    int index = 0;
    // Since the start of the effect, and since that of the element.
    int frame = 0;
    double localTime = 0;
    // The local time once frozen or wrapped: -1 is the start state, span - 1 the end state.
    double progress = 0;
    double span = 0;
    bool loop = false;

    // With the progress of a looping element run there and back within its span.
    LetterFrame Folded() const;
};

double FoldLetterFrame(double progress, double span, bool loop);

// An element taken apart. Alpha and tint come on top of its own colour.
struct LetterState {
    CDoublePoint position; // twips
    CDoublePoint angles;   // of the two axes
    CDoublePoint scale;    // factors
    double alpha = CColorTransform::kOne;
    double tintAmount = 0; // 1 leaves only the tint
    ColorRef tintColor = 0;
};

// The way of each part of a LetterState through the element's span.
struct LetterCourse {
    AnimatedPoint position;
    AnimatedPoint angles;
    AnimatedPoint scale;
    AnimatedValue alpha;
    AnimatedValue tintAmount;
    AnimatedColor tintColor;

    // Stays at the state, without a tint.
    static LetterCourse Steady(const LetterState& state);
};

LetterState InterpolateLetterState(const LetterCourse& course, const LetterFrame& letter);

// In the units of LetterState.
CColorTransform MakeTintTransform(double alpha, double tintAmount, ColorRef tintColor);

} // namespace zanvo
