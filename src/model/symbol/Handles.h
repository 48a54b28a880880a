#pragma once

#include "geometry/DoublePoint.h"

#include <span>

namespace zanvo {

// Handles 0 to 3 are the corners clockwise from the top left, 4 to 7 the middles of the sides from the top one.
constexpr int kCornerHandleCount = 4;
constexpr int kHandleCount = 8;
constexpr int kNoHandle = -1;
constexpr int kReshapePointHandle = 8;
// Pixels from the middle of a handle to its edge, and how far crowded handles move apart.
constexpr int kHandleRadius = 3;
constexpr int kCrowdedHandleShift = 6;

// Whether a side of the box is too short for its handles to stay apart.
bool IsSmallHandleBox(std::span<const CDoublePoint> handles);

// The step in twips from a handle outwards, to the edge of a square that reaches so many pixels from it.
CDoublePoint GetHandlePushOut(std::span<const CDoublePoint> handles, int index, int pixels);

} // namespace zanvo
