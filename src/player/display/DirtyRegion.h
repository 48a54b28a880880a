#pragma once

#include "player/fixed/TwipGeometry.h"

#include <vector>

namespace zanvo {

// The pixels that need painting, covered by a few rectangles.
class DirtyRegion {
public:
    void Add(const TwipRect& rect);
    // Empties the region. No two of the rectangles overlap, so no pixel is painted twice.
    std::vector<TwipRect> Take();

private:
    bool MergeBestPair(bool force);

    std::vector<TwipRect> m_rects;
};

} // namespace zanvo
