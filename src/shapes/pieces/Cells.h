#pragma once

#include "geometry/DoubleRect.h"
#include "shapes/BreakSettings.h"
#include "shapes/Outline.h"

namespace zanvo {

// The side of a line towards which its unit normal points.
struct HalfPlane {
    CDoublePoint point;
    CDoublePoint normal;

    double Depth(const CDoublePoint& other) const { return (other - point).Dot(normal); }
};

// A convex part of the plane.
struct Cell {
    std::vector<HalfPlane> sides;
    CDoublePoint centre;
};

// Cells that cover the frame, each grown by `expand` twips, in the stacking order of the settings.
std::vector<Cell> MakeCells(const IntRect& frame, const BreakSettings& settings, int expand);

// The part of an outline with closed fills that lies in the cell, its fills closed along the cuts.
Outline ClipOutline(const Outline& outline, std::span<const HalfPlane> sides);

} // namespace zanvo
