#pragma once

#include "geometry/ColorTransform.h"

namespace zanvo {

// How a change speeds up or slows down at its two ends.
struct Easing {
    double amount = 0;
    bool atStart = false;
    bool atEnd = false;

    bool operator==(const Easing&) const = default;
};

double Ease(double t, const Easing& easing);

// Inclusive counting starts at 0 on frame 0; otherwise frame 0 is already one step in. Not limited to 0..1.
double EasedProgress(double frame, double length, bool inclusive, const Easing& easing = {});

CColorTransform InterpolateColorTransform(const CColorTransform& first, const CColorTransform& second, double frame,
                                          double length, bool reverse, bool inclusive, const Easing& colorEasing,
                                          const Easing& alphaEasing);

} // namespace zanvo
