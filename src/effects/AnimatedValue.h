#pragma once

#include "geometry/Color.h"
#include "geometry/DoublePoint.h"

namespace zanvo {

// A number that runs from its start to its end, through its middle if it has one. Frame -1 of a span is the start.
struct AnimatedValue {
    double start = 0;
    double middle = 0;
    double end = 0;
    bool hasMiddle = false;

    static constexpr AnimatedValue Steady(double value) { return {value, value, value}; }
    double At(double frame, double span, bool reverse = false) const;
    bool operator==(const AnimatedValue&) const = default;
};

// The same for two coordinates, each of which may have a middle.
struct AnimatedPoint {
    CDoublePoint start;
    CDoublePoint middle;
    CDoublePoint end;
    bool hasMiddleX = false;
    bool hasMiddleY = false;

    static constexpr AnimatedPoint Steady(const CDoublePoint& point) { return {point, point, point}; }
    CDoublePoint At(double frame, double span) const;
    bool operator==(const AnimatedPoint&) const = default;
};

struct AnimatedColor {
    ColorRef start = 0;
    ColorRef middle = 0;
    ColorRef end = 0;
    bool hasMiddle = false;

    ColorRef At(double frame, double span, bool reverse = false) const;
    bool operator==(const AnimatedColor&) const = default;
};

} // namespace zanvo
