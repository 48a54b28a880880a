#pragma once

#include "geometry/DoublePointArray.h"

#include <optional>

namespace zanvo {

// Where the end tangents of a cubic meet, if a quadratic through there can stand in for it.
std::optional<CDoublePoint> QuadraticControl(const CDoublePointArray& cubic);

// The largest distance between two curves at equal parameters.
struct CurveDeviation {
    double squared = 0;
    double parameter = 0.5;
};

CurveDeviation LargestDeviation(const CDoublePointArray& cubic, const CDoublePointArray& quadratic, int samples);

} // namespace zanvo
