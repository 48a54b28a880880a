#pragma once

#include "geometry/DoublePointArray.h"
#include "geometry/Matrix3.h"

#include <array>
#include <optional>

namespace zanvo {

using Quad = std::array<CDoublePoint, 4>;

// A box as it stood when the drag of one of its handles began.
struct HandleFrame {
    // From the box's own space to that of the pointer.
    CMatrix3 matrix;
    CDoubleRect box;
    // What it turns about, in its own space.
    CDoublePoint pivot;
};

// The corners of the box in the space of the pointer.
Quad StageCorners(const HandleFrame& frame);
// The corner that a scale drag by the handle leaves in place, unless Alt scales about the pivot.
int FixedCornerOfScale(int handle);
// The point of the box, in its own space, that a scale drag leaves in place.
CDoublePoint FixedPointOfScale(const HandleFrame& frame, int handle, bool aboutPivot);
// The scales along the frame's own axes that bring the handle to the point; a negative one mirrors. A corner brought
// onto the line of a side through the fixed point leaves the scale across that line as it was, and one brought onto
// the fixed point itself changes nothing.
std::optional<CDoublePoint> ScaleForHandle(const HandleFrame& frame, int handle, const CDoublePoint& point,
                                           bool keepProportions, bool aboutPivot);
// The corners of the box, in the space of the pointer, once its matrix takes the scales `scale` about `fixed`; a
// negative scale mirrors.
Quad FrameForScale(const HandleFrame& frame, const CDoublePoint& scale, const CDoublePoint& fixed);
// The matrix that carries a box from the start frame onto the new one without turning or skewing it: an axis that
// the fit turns by more than a right angle is mirrored, any other keeps its direction. A new frame flattened onto
// the sides through corner `index` scales only along the axis that has an extent, and keeps that corner where the
// new frame has it. False, and nothing is given, when the frame is flattened to a point.
bool FitMatrixToFrame(int index, const CMatrix3& matrix, CMatrix3& newMatrix, const Quad& newFrame,
                      const Quad& startFrame);
// The scales of `scaled`, each negative where its axis points against that of `start`.
CDoublePoint MirroredScale(const CMatrix3& start, const CMatrix3& scaled);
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

// Moves a corner of a convex quadrilateral as near to the point as leaves it convex.
Quad DistortQuad(const Quad& start, int corner, const CDoublePoint& point, bool alongSide, bool mirrorOpposite);

} // namespace zanvo
