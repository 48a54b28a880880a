/*
 * Combines and applies colour transforms channel by channel in 8.8 arithmetic, where a multiplier
 * of 256 stands for one. Transforms are folded together with saturation as placements nest, and
 * values are clamped to 0 to 255 only when a colour is finally transformed.
 */
#include "player/fixed/PlayerCxform.h"

namespace zanvo {

namespace {

int16_t SaturateToInt16(int value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}

// Folds outer(inner(v)) into one step, so the inner offset is scaled by the outer multiplier.
// Outer {128, 10} over inner {128, 40} gives {64, 30}.
CxformChannel Concat(CxformChannel outer, CxformChannel inner)
{
    return {SaturateToInt16((outer.multiplier * inner.multiplier) >> 8),
            SaturateToInt16(outer.offset + ((inner.offset * outer.multiplier) >> 8))};
}

uint16_t Apply(CxformChannel channel, int value)
{
    return uint16_t(CxformApplyChannel(value, channel.multiplier, channel.offset));
}

} // namespace

PlayerCxform CxformConcat(const PlayerCxform& outer, const PlayerCxform& inner)
{
    return {Concat(outer.alpha, inner.alpha), Concat(outer.red, inner.red), Concat(outer.green, inner.green),
            Concat(outer.blue, inner.blue)};
}

ColorQuad16 CxformApplyRgba(const PlayerCxform& cxform, ColorQuad16 color)
{
    return {Apply(cxform.blue, color.blue), Apply(cxform.green, color.green), Apply(cxform.red, color.red),
            Apply(cxform.alpha, color.alpha)};
}

bool PremultiplyQuad(ColorQuad16& color)
{
    if (color.alpha >= 255)
        return false;
    // Adding one to alpha lets the shift stand in for a division by 255: 200 at alpha 127 becomes
    // 200 * 128 >> 8 = 100.
    for (uint16_t* channel : {&color.red, &color.green, &color.blue})
        *channel = uint16_t((*channel * (color.alpha + 1)) >> 8);
    return true;
}

ColorQuad16 LerpQuad(ColorQuad16 from, ColorQuad16 to, Fixed16 t)
{
    const auto lerp = [t = std::clamp(t, 0, kFixedOne)](int a, int b) { return uint16_t(FixedLerp(a, b, t)); };
    return {lerp(from.blue, to.blue), lerp(from.green, to.green), lerp(from.red, to.red), lerp(from.alpha, to.alpha)};
}

PlayerPlacement PlacementConcat(const PlayerPlacement& child, const PlayerPlacement& parent)
{
    // The argument orders differ on purpose: the matrix product takes the child first, the colour
    // transform takes the parent first as the outer one.
    return {MatrixConcat(child.matrix, parent.matrix), CxformConcat(parent.cxform, child.cxform)};
}

} // namespace zanvo
