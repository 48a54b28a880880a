#pragma once

#include "geometry/Matrix3.h"

#include <array>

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
// The scales along the frame's own axes that bring the handle to the point; a negative one mirrors.
CDoublePoint ScaleForHandle(const HandleFrame& frame, int handle, const CDoublePoint& point, bool keepProportions,
                            bool aboutPivot);
// These two leave the point `fixed`, in the matrix's own space, where it is.
CMatrix3 WithScale(const CMatrix3& matrix, const CDoublePoint& scale, const CDoublePoint& fixed);
CMatrix3 WithTurn(const CMatrix3& matrix, const CDoublePoint& turn, const CDoublePoint& fixed);

CDoublePoint FixedPointOfTurn(const HandleFrame& frame, int handle, bool aboutOpposite);
// By how many degrees each axis turns when the handle goes from one point to another about the fixed point.
// A corner turns both axes, a side handle only the one that it lies on.
CDoublePoint TurnForHandle(const HandleFrame& frame, int handle, const CDoublePoint& from, const CDoublePoint& to,
                           bool inSteps, bool aboutOpposite);

using Quad = std::array<CDoublePoint, 4>;
// Moves a corner of a convex quadrilateral as near to the point as leaves it convex.
Quad DistortQuad(const Quad& start, int corner, const CDoublePoint& point, bool alongSide, bool mirrorOpposite);

} // namespace zanvo
