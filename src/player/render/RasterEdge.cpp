/*
 * Finds whether an object covers a point by keeping one inside count per fill and updating it at
 * each edge the point crosses oddly.
 */
#include "player/render/RasterEdge.h"

#include <algorithm>
#include <map>

namespace zanvo {

bool EdgeList::Contains(TwipPoint point) const
{
    std::map<const FillRecord*, int> inside;
    for (const RasterEdge& edge : edges) {
        // The lower end is excluded, so a joint between two edges is counted once.
        if (point.y < edge.curve.anchor1.y || point.y >= edge.curve.anchor2.y)
            continue;
        if (CurveCrossings(edge.curve, point) % 2 == 0)
            continue;
        int& count = inside[edge.fill0];
        count = edge.kind == RasterEdgeKind::Winding ? count + edge.direction : !count;
        if (edge.kind == RasterEdgeKind::BetweenFills)
            inside[edge.fill1] ^= 1;
    }
    return std::ranges::any_of(inside, [](const auto& entry) { return entry.second != 0; });
}

} // namespace zanvo
