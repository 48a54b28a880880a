#pragma once

#include "geometry/Color.h"
#include "geometry/Matrix3.h"
#include "shapes/Outline.h"

#include <QImage>

#include <memory>
#include <optional>
#include <vector>

namespace zanvo {

struct LiveGradientStop {
    std::uint8_t ratio = 0;
    CColor color;
};

struct LiveFill {
    enum class Kind { Solid, LinearGradient, RadialGradient, TiledImage, ClippedImage };

    Kind kind = Kind::Solid;
    CColor color;
    std::vector<LiveGradientStop> stops;
    QImage image;
    bool smoothed = true;
    // As in a movie file: from the gradient square, or from the pixels of the image, to the shape's twips.
    CMatrix3 matrix;
};

struct LiveLine {
    int width = 0;
    CColor color;
    // In pixels: dash, gap, dash ... Empty for a solid line.
    std::vector<int> dashes;
};

// Every style index of its edges is valid.
struct LiveLayer {
    std::vector<LiveFill> fills;
    std::vector<LiveLine> lines;
    // Never changed once made, so that pictures of a shape that stays the same share them.
    std::shared_ptr<const Outline> edges = std::make_shared<const Outline>();
};

// A shape as the stage shows it, handed to the built-in player in memory with its cubic curves intact.
// Nothing in it changes with the shape that it was taken from.
struct LiveShape {
    std::vector<LiveLayer> layers;
    CDoubleRect bounds;
};

// Two that paint alike: the player draws again only what differs from the picture before, and the stage keeps a
// shape's live form while its styles resolve to the same. Matrices that are only nearly equal may round to other
// output units, so they count as different.
bool IsSameFill(const LiveFill& a, const LiveFill& b);
bool IsSameLine(const LiveLine& a, const LiveLine& b);
// Edges are never changed once made; others equal to them are rare enough to be drawn again.
bool IsSameLayer(const LiveLayer& a, const LiveLayer& b);

// How the stage departs from the stored shape while it is being edited.
struct StageLook {
    // Replaces the shape's matrix for the marked records, or for all when none is marked.
    std::optional<CMatrix3> movedPoints;
    // Draws hairlines of this colour and nothing else.
    std::optional<CColor> outlineColor;
};

} // namespace zanvo
