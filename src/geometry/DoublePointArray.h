#pragma once

#include "geometry/DoubleRect.h"
#include "geometry/Easing.h"

#include <limits>
#include <vector>

namespace zanvo {

// A place on a curve.
struct CurvePoint {
    CDoublePoint point;
    CDoublePoint tangent;
    double parameter = 0;
};

// A list of points. The curve operations read it as the control polygon of one Bézier segment (2 to 4 points).
class CDoublePointArray : public std::vector<CDoublePoint> {
public:
    using std::vector<CDoublePoint>::vector;
    CDoublePointArray(std::vector<CDoublePoint> points) : std::vector<CDoublePoint>(std::move(points)) {}

    // Reads the list as quadrilaterals of four points each; a flat one is hit within a few pixels.
    bool QuadsContainPoint(const CDoublePoint& point) const;

    CDoublePoint PointAt(double t) const;
    // Where the derivative vanishes, the direction in which the curve moves on.
    CDoublePoint TangentAt(double t) const;
    CDoubleRect GetCurveBounds() const;
    // The parameter at a fraction of the curve's length.
    double ParameterAtLength(double fraction) const;
    double NearestParameter(const CDoublePoint& point) const;
    CurvePoint PointAtProgress(double frame, double count, bool inclusive, const Easing& easing,
                               bool byArcLength) const;

    // The part between two parameters; false when nothing is left.
    bool SplitBezier(CDoublePointArray& part, double from, double to) const;
    // Appends the end points of flat parts, not the curve's start.
    void FlattenBezier(CDoublePointArray& polyline, double tolerance, std::vector<double>* parameters = nullptr,
                       double maxLength = std::numeric_limits<double>::max()) const;
};

} // namespace zanvo
