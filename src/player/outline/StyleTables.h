#pragma once

#include "player/movie/SwfReader.h"
#include "player/render/EdgeBuilder.h"

namespace zanvo {

class PlacedObject;

// The fill and line styles of one layer of a shape, ready to paint. Indexes count from 1; others give no style.
struct StyleTables {
    struct Line {
        // In output units.
        int32_t width = 0;
        FillRecord* fill = nullptr;
    };

    FillRecord* FillAt(size_t index) const { return index - 1 < fills.size() ? fills[index - 1] : nullptr; }
    Line LineAt(size_t index) const { return index - 1 < lines.size() ? lines[index - 1] : Line{}; }

    std::vector<FillRecord*> fills;
    std::vector<Line> lines;
};

// Reads the two tables of the object's shape; those of a morph shape are taken at the object's ratio.
StyleTables ReadStyleTables(SwfReader& reader, const PlacedObject& object, EdgeBuilder& edges);

} // namespace zanvo
