#pragma once

#include <cstdint>

namespace zanvo {

// Pixels are premultiplied 0xAARRGGBB. Under this mask two channels lie in one word with room to multiply.
constexpr uint32_t kChannelPairMask = 0x00FF00FF;
constexpr uint32_t kOpaqueAlpha = 0xFF000000;

constexpr bool IsOpaquePixel(uint32_t pixel)
{
    return pixel >= kOpaqueAlpha;
}

constexpr uint32_t BlendPixel(uint32_t below, uint32_t above)
{
    const uint32_t keep = 256 - (above >> 24);
    const uint32_t redBlue = (((below & kChannelPairMask) * keep) >> 8) & kChannelPairMask;
    const uint32_t alphaGreen = (((below >> 8) & kChannelPairMask) * keep) & ~kChannelPairMask;
    return (redBlue | alphaGreen) + above;
}

// A weighted sum of pixels; the weights may add up to 256.
struct PixelSum {
    uint32_t redBlue = 0;
    uint32_t alphaGreen = 0;

    constexpr void Add(uint32_t pixel, uint32_t weight = 1)
    {
        redBlue += (pixel & kChannelPairMask) * weight;
        alphaGreen += ((pixel >> 8) & kChannelPairMask) * weight;
    }
    constexpr uint32_t Shifted(int bits) const
    {
        return ((redBlue >> bits) & kChannelPairMask) | ((alphaGreen >> bits) & kChannelPairMask) << 8;
    }
};

// Lowers each colour channel to the alpha, which blending relies on.
constexpr uint32_t LimitToAlpha(uint32_t pixel, uint32_t alpha)
{
    uint32_t result = alpha << 24;
    for (int shift : {0, 8, 16}) {
        const uint32_t channel = (pixel >> shift) & 0xFF;
        result |= (channel < alpha ? channel : alpha) << shift;
    }
    return result;
}

} // namespace zanvo
