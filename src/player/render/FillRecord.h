#pragma once

#include "player/fixed/PlayerCxform.h"

#include <array>
#include <memory>
#include <span>

namespace zanvo {

class SBitmapCore;

// How the picture is being rendered.
struct RenderQuality {
    // Output units are quarter pixels.
    bool antiAlias = false;
    bool smoothBitmaps = false;

    bool operator==(const RenderQuality&) const = default;
    int UnitsPerPixel() const { return antiAlias ? 4 : 1; }
};

// A mask during one paint pass: it is on wherever one of its shapes is, inside the masks around it.
struct ClipRecord {
    const ClipRecord* outer = nullptr;
    int shapesOn = 0;

    bool IsOn() const { return shapesOn > 0 && (!outer || outer->IsOn()); }
};

struct GradientStop {
    uint8_t ratio = 0;
    ColorQuad16 color;
};

struct BitmapFillMode {
    bool clipped = false;
    bool allowSmoothing = true;
};

// A source of premultiplied pixels that differ from place to place.
class PixelShader {
public:
    virtual ~PixelShader() = default;
    // Produces the pixels of row y from column x on.
    virtual void Shade(int x, int y, std::span<uint32_t> pixels) const = 0;
};

// One fill of one object, ready to paint, with the rasteriser's state for it.
struct FillRecord {
    static constexpr size_t kMaxGradientStops = 8;

    static FillRecord Solid(ColorQuad16 color, const PlayerCxform& cxform = {});
    // The shape of a mask, which paints nothing.
    static FillRecord Clip();
    // The fill matrix maps the gradient square or the bitmap's pixels to the object's twips.
    static FillRecord Gradient(bool radial, std::span<const GradientStop> stops, const FixedMatrix& fillMatrix,
                               const PlayerPlacement& placement, RenderQuality quality);
    // A missing bitmap paints nothing.
    static FillRecord Bitmap(std::shared_ptr<const SBitmapCore> bitmap, BitmapFillMode mode,
                             const FixedMatrix& fillMatrix, const PlayerPlacement& placement, RenderQuality quality);

    // The object's layer in the high half, the fill's number within the object in the low; higher paints over lower.
    uint64_t layerKey = 0;
    // The mask that limits this fill or, for the shape of a mask, the mask that it belongs to.
    ClipRecord* clip = nullptr;
    // Null for a solid colour.
    std::unique_ptr<PixelShader> shader;
    uint32_t color = 0;
    // Its place among the fills of one paint pass, under which the pass keeps its winding count.
    uint32_t slot = 0;
    bool transparent = false;
    bool isClip = false;
};

// The premultiplied colours of a gradient for the ratios 0 to 256.
using GradientRamp = std::array<uint32_t, 257>;
GradientRamp BuildGradientRamp(std::span<const GradientStop> stops);

} // namespace zanvo
