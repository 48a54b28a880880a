#pragma once

#include "geometry/DoublePointArray.h"

namespace zanvo {

// Fits joined cubic curves to a run of points, smooth at their joints. The tolerance is a squared distance.
// A tangent that is not zero fixes the direction at that end. Fewer than two distinct points give no curve.
std::vector<CDoublePointArray> FitBezierPath(std::span<const CDoublePoint> points, double tolerance,
                                             const CDoublePoint& startTangent = {},
                                             const CDoublePoint& endTangent = {});

} // namespace zanvo
