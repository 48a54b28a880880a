#pragma once

#include "geometry/DoublePointArray.h"
#include "geometry/Matrix3.h"

#include <array>
#include <optional>

namespace zanvo {

// A box as it stood when the drag of one of its handles began.
struct HandleFrame {
    // From the box's own space to that of the pointer.
    CMatrix3 matrix;
    CDoubleRect box;
    // What it turns about, in its own space.
    CDoublePoint pivot;
};

// The point of the box, in its own space, that a scale drag leaves in place.
CDoublePoint FixedPointOfScale(const HandleFrame& frame, int handle, bool aboutPivot);
// The scales along the frame's own axes that bring the handle to the point; a negative one mirrors. A corner brought
// onto the line of a side through the fixed point leaves the scale across that line as it was, and one brought onto
// the fixed point itself changes nothing.
std::optional<CDoublePoint> ScaleForHandle(const HandleFrame& frame, int handle, const CDoublePoint& point,
                                           bool keepProportions, bool aboutPivot);
// These two leave the point `fixed`, in the matrix's own space, where it is.
CMatrix3 WithScale(const CMatrix3& matrix, const CDoublePoint& scale, const CDoublePoint& fixed);
CMatrix3 WithTurn(const CMatrix3& matrix, const CDoublePoint& turn, const CDoublePoint& fixed);

// What a turned fill keeps in place, in the fill's own space: its middle, or with Alt a point across from the handle.
CDoublePoint FillPivotOfTurn(const CDoublePointArray& box, int handle, bool aboutOpposite);

// Where a handle that turns an object stood about the centre: at the press, at the step before and now.
struct TurnTrack {
    CDoublePoint center;
    CDoublePoint start;
    CDoublePoint last;
    CDoublePoint point;
};
// The change of the axis angles, in degrees, from those at the press. A corner turns both axes, a side handle only
// the one that it lies on; a turn that goes on past half a circle is not taken back. In steps, each angle that
// changes is rounded to a multiple of 45 degrees.
CDoublePoint TurnForHandle(const CDoublePoint& startAngles, int handle, const TurnTrack& track, bool inSteps);

using Quad = std::array<CDoublePoint, 4>;
// Moves a corner of a convex quadrilateral as near to the point as leaves it convex.
Quad DistortQuad(const Quad& start, int corner, const CDoublePoint& point, bool alongSide, bool mirrorOpposite);

} // namespace zanvo
