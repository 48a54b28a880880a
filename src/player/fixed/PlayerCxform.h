#pragma once

#include "player/fixed/FixedMatrix.h"

#include <span>

namespace zanvo {

// A colour whose channels run from 0 to 255.
struct ColorQuad16 {
    uint16_t blue = 0;
    uint16_t green = 0;
    uint16_t red = 0;
    uint16_t alpha = 0;

    bool operator==(const ColorQuad16&) const = default;

    // Pixels are 0xAARRGGBB.
    static constexpr ColorQuad16 FromPixel(uint32_t pixel)
    {
        return {uint8_t(pixel), uint8_t(pixel >> 8), uint8_t(pixel >> 16), uint8_t(pixel >> 24)};
    }
    constexpr uint32_t ToPixel() const { return uint32_t(alpha) << 24 | red << 16 | green << 8 | blue; }
};

// The colour transform of one channel; 256 multiplies by one.
struct CxformChannel {
    int16_t multiplier = 256;
    int16_t offset = 0;

    bool operator==(const CxformChannel&) const = default;
};

// A colour transform, the identity by default.
struct PlayerCxform {
    CxformChannel alpha;
    CxformChannel red;
    CxformChannel green;
    CxformChannel blue;

    bool operator==(const PlayerCxform&) const = default;
    bool IsIdentity() const { return *this == PlayerCxform{}; }
    bool CanReduceAlpha() const { return alpha.multiplier < 256 || alpha.offset < 0; }
};

// Where and in which colours an object is shown.
struct PlayerPlacement {
    FixedMatrix matrix;
    PlayerCxform cxform;

    bool operator==(const PlayerPlacement&) const = default;
};

constexpr int CxformApplyChannel(int value, int multiplier, int offset)
{
    return Clamp255(((value * multiplier) >> 8) + offset);
}

// The transform that applies inner, then outer.
PlayerCxform CxformConcat(const PlayerCxform& outer, const PlayerCxform& inner);
ColorQuad16 CxformApplyRgba(const PlayerCxform& cxform, ColorQuad16 color);
// Returns whether the colour is translucent.
bool PremultiplyQuad(ColorQuad16& color);
ColorQuad16 LerpQuad(ColorQuad16 from, ColorQuad16 to, Fixed16 t);

// The placement of a child inside a parent that is itself placed.
PlayerPlacement PlacementConcat(const PlayerPlacement& child, const PlayerPlacement& parent);

} // namespace zanvo
