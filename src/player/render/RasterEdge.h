#pragma once

#include "player/render/FillRecord.h"
#include "player/render/QuadCurve.h"

#include <memory>
#include <vector>

namespace zanvo {

enum class RasterEdgeKind : uint8_t { BetweenFills, SingleFill, Winding };

// A piece of outline in output units that runs downwards from its first anchor.
struct RasterEdge {
    QuadCurve curve;
    FillRecord* fill0 = nullptr;
    FillRecord* fill1 = nullptr;
    RasterEdgeKind kind = RasterEdgeKind::SingleFill;
    // +1 when the outline was drawn downwards, else -1.
    int8_t direction = 1;
};

// What one object contributes to the picture. Later fills paint over earlier ones.
struct EdgeList {
    std::vector<RasterEdge> edges;
    std::vector<std::unique_ptr<FillRecord>> fills;

    // Whether any fill covers the point.
    bool Contains(TwipPoint point) const;
};

} // namespace zanvo
