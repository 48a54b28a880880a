/*
 * Finds a quadratic control point for a cubic and measures how far two curves lie apart, comparing
 * squared distances at evenly spaced inner parameters.
 */
#include "geometry/CubicToQuadratic.h"

#include "geometry/Numbers.h"

namespace zanvo {

std::optional<CDoublePoint> QuadraticControl(const CDoublePointArray& p)
{
    const CDoublePoint chord = p[3] - p[0];
    // A negative product means that the control points lie on opposite sides of the chord, an S
    // shape that no quadratic has.
    if ((p[2] - p[0]).Cross(chord) * (p[1] - p[0]).Cross(chord) < 0)
        return std::nullopt;
    if (p[0].Round() == p[1].Round())
        return p[2];
    if (p[2].Round() == p[3].Round())
        return p[1];
    const CDoublePoint startTangent = p[1] - p[0];
    const CDoublePoint endTangent = p[2] - p[3];
    const double determinant = startTangent.Cross(endTangent);
    if (IsAlmostZero(determinant))
        return std::nullopt;
    // Measured in lengths of the start handle: 1 is its tip, so a smaller value means that the
    // tangents meet before the tip or behind the start.
    const double alongStart = chord.Cross(endTangent) / determinant;
    if (alongStart < 1 || chord.Cross(startTangent) / determinant < 1)
        return std::nullopt;
    return p[0] + startTangent.Scaled(alongStart);
}

CurveDeviation LargestDeviation(const CDoublePointArray& cubic, const CDoublePointArray& quadratic, int samples)
{
    CurveDeviation largest;
    for (int i = 1; i < samples; ++i) {
        const double t = static_cast<double>(i) / samples;
        if (const double squared = (cubic.PointAt(t) - quadratic.PointAt(t)).LengthSquared(); squared > largest.squared)
            largest = {squared, t};
    }
    return largest;
}

} // namespace zanvo
