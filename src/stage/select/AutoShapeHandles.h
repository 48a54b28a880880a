#pragma once

#include "geometry/DoublePoint.h"

namespace zanvo {

class CShapeCore;
class CShapeRecord;

// Moves a handle towards a point in its object's space, within what Shift and Ctrl allow for its kind.
// Answers where it has gone.
CDoublePoint DragAutoShapeHandle(const CShapeCore& shape, CShapeRecord& handle, const CDoublePoint& point,
                                 Qt::KeyboardModifiers keys);

} // namespace zanvo
