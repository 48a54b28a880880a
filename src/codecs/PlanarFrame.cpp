/*
 * Converts one 4:2:0 picture to four-byte pixels with table lookups instead of arithmetic per
 * pixel. The tables are built at compile time, and PlanarToRgb adds their entries and clamps each
 * sum to a byte. It checks every size before the first write, so a refused picture leaves the
 * pixels untouched.
 */
#include "codecs/PlanarFrame.h"

#include <algorithm>
#include <array>

namespace zanvo {
namespace {

constexpr int kMaxSide = 1 << 16;
constexpr int kNeutralChroma = 128;
constexpr size_t kPixelSize = 4;

bool IsValidSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

uint8_t ToByte(int value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

constexpr std::array<int16_t, 256> ChromaProducts(double coefficient)
{
    std::array<int16_t, 256> products{};
    for (size_t chroma = 0; chroma < products.size(); ++chroma) {
        const double product = coefficient * (int(chroma) - kNeutralChroma);
        // The cast cuts toward zero, so half is added away from zero first to round negative
        // products like positive ones.
        products[chroma] = int16_t(product < 0 ? product - 0.5 : product + 0.5);
    }
    return products;
}

// Video keeps luma in 16..235 and chroma in 16..240 (ITU-R BT.601): both are stretched to the full range of a pixel.
constexpr double kLumaScale = 255.0 / 219;
constexpr double kChromaScale = 255.0 / 224;
constexpr auto kBlueFromCb = ChromaProducts(1.772 * kChromaScale);
constexpr auto kGreenFromCb = ChromaProducts(0.344136 * kChromaScale);
constexpr auto kGreenFromCr = ChromaProducts(0.714136 * kChromaScale);
constexpr auto kRedFromCr = ChromaProducts(1.402 * kChromaScale);
constexpr auto kLuma = [] {
    std::array<int16_t, 256> luma{};
    for (size_t y = 0; y < luma.size(); ++y) {
        const double value = kLumaScale * (int(y) - 16);
        // Luma 16 gives 0 and 235 gives 255, while 0 gives -19 and 255 gives 278, hence the clamp
        // after the sum.
        luma[y] = int16_t(value < 0 ? value - 0.5 : value + 0.5);
    }
    return luma;
}();

} // namespace

bool PlanarToRgb(int width, int height, std::span<const uint8_t> frame, std::span<uint8_t> pixels, int pixelStride,
                 const PlanarLayout& layout)
{
    // Strides and rows are tested first, so Size multiplies only positive values. Odd sides round
    // up: a width of 5 needs 3 chroma samples.
    if (!IsValidSize(width, height) || layout.lumaStride < width || layout.lumaRows < height ||
        layout.chromaStride < (width + 1) / 2 || layout.chromaRows < (height + 1) / 2 || frame.size() < layout.Size())
        return false;
    const size_t rowSize = size_t(width) * kPixelSize;
    // The last row needs only its pixels, not a whole stride.
    if (pixelStride < int(rowSize) || pixels.size() < size_t(pixelStride) * size_t(height - 1) + rowSize)
        return false;

    for (size_t y = 0; y < size_t(height); ++y) {
        const uint8_t* luma = &frame[y * size_t(layout.lumaStride)];
        // Two rows share one chroma row, and x / 2 below shares each sample between two columns.
        const uint8_t* cb = &frame[layout.CbOffset() + y / 2 * size_t(layout.chromaStride)];
        const uint8_t* cr = cb + layout.ChromaSize();
        uint8_t* pixel = &pixels[y * size_t(pixelStride)];
        for (size_t x = 0; x < size_t(width); ++x, pixel += kPixelSize) {
            const int y0 = kLuma[luma[x]];
            pixel[0] = ToByte(y0 + kBlueFromCb[cb[x / 2]]);
            pixel[1] = ToByte(y0 - kGreenFromCb[cb[x / 2]] - kGreenFromCr[cr[x / 2]]);
            pixel[2] = ToByte(y0 + kRedFromCr[cr[x / 2]]);
            pixel[3] = 255;
        }
    }
    return true;
}

} // namespace zanvo
