#pragma once

#include "geometry/Color.h"
#include "geometry/Double3DPoint.h"
#include "geometry/DoublePoint.h"
#include "geometry/Easing.h"

namespace zanvo {

// A place within a run of frames. The frame may be fractional or lie outside the run; values then carry on.
struct SpanPosition {
    double frame = 0;
    double length = 0;
    // Start and end change places; a middle value stays where it is.
    bool reverse = false;
    // The first frame shows the start value, rather than being one step away from it.
    bool inclusive = false;
    Easing easing = {};

    // From 0 at the first value to 1 at the last, whichever way round they are taken.
    double GetProgress() const;
};

// The quadratic forms pass through the middle value at 0.5.
double InterpolateQuadratic(double t, double start, double middle, double end);
int InterpolateIntLinear(double t, int first, int second);
int InterpolateIntQuadratic(double t, int first, int second, int third);
ColorRef InterpolateColorLinear(double t, ColorRef first, ColorRef second);
ColorRef InterpolateColorQuadratic(double t, ColorRef first, ColorRef second, ColorRef third);
CDouble3DPoint InterpolatePointLinear(double t, const CDouble3DPoint& first, const CDouble3DPoint& second);
CDouble3DPoint InterpolatePointQuadratic(double t, const CDouble3DPoint& start, const CDouble3DPoint& middle,
                                         const CDouble3DPoint& end);

double InterpolateStartEnd(double start, double end, const SpanPosition& at);
double InterpolateStartMidEnd(double start, double middle, double end, const SpanPosition& at);
ColorRef InterpolateColorStartEnd(ColorRef start, ColorRef end, const SpanPosition& at);
ColorRef InterpolateColorStartMidEnd(ColorRef start, ColorRef middle, ColorRef end, const SpanPosition& at);
CDouble3DPoint InterpolatePointStartEnd(const CDouble3DPoint& start, const CDouble3DPoint& end, const SpanPosition& at);
CDouble3DPoint InterpolatePointStartMidEnd(const CDouble3DPoint& start, const CDouble3DPoint& middle,
                                           const CDouble3DPoint& end, const SpanPosition& at);

// The same for points, per coordinate. A coordinate that is not finite stays so.
CDoublePoint Interpolate2DPointLinear(double t, const CDoublePoint& first, const CDoublePoint& second);
CDoublePoint Interpolate2DPointQuadratic(double t, const CDoublePoint& start, const CDoublePoint& middle,
                                         const CDoublePoint& end);
CDoublePoint Interpolate2DPointStartEnd(const CDoublePoint& start, const CDoublePoint& end, const SpanPosition& at);
CDoublePoint Interpolate2DPointStartMidEnd(const CDoublePoint& start, const CDoublePoint& middle,
                                           const CDoublePoint& end, const SpanPosition& at);

} // namespace zanvo
