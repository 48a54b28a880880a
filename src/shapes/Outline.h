#pragma once

#include "geometry/DoublePointArray.h"

#include <vector>

class QPainterPath;

namespace zanvo {

// How far along its tangents a cubic quarter of the unit circle has its control points.
constexpr double kCircleControl = 0.5522847498307936;

// Indexes into the style arrays of a layer, counted from 1; 0 is none.
struct EdgeStyles {
    int line = 0;
    int fill0 = 0;
    int fill1 = 0;

    // Whether the fill lies on exactly one side. Fills follow the even-odd rule over such edges.
    bool Borders(int fill) const { return (fill0 == fill) != (fill1 == fill); }
    bool HasFill() const { return fill0 != 0 || fill1 != 0; }
    bool operator==(const EdgeStyles&) const = default;
};

// One edge as plain geometry: its start, up to two control points and its end.
struct OutlineEdge {
    CDoublePointArray points;
    EdgeStyles styles;
    bool startsPath = false;

    bool IsNear(const CDoublePoint& point, double distance) const;
};

using Outline = std::vector<OutlineEdge>;

// The fill indexes that the edges use, in ascending order.
std::vector<int> UsedFills(const Outline& outline);

// Adds straight, unstroked edges where the border of a fill has gaps, through which it would run out.
void CloseOpenFills(Outline& outline);

// Reorders and reverses edges so that they form as few paths as can be found by following them.
Outline ChainEdges(Outline outline);

Outline Flattened(const Outline& outline, double tolerance);

// The border of the fill must be closed.
bool IsInsideFill(const Outline& outline, int fill, const CDoublePoint& point);

void AddToPainterPath(QPainterPath& path, const Outline& outline);

} // namespace zanvo
