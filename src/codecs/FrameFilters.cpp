/*
 * Flips, pixelates and recolours four-byte pixels in place, and adds two helpers that round a time
 * and read processor flags. The picture functions pass their size through one check first and
 * return with the buffer untouched when it fails. Nothing is kept between calls.
 */
#include "codecs/FrameFilters.h"

#include "codecs/PixelProcessing.h"

#include "geometry/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace zanvo {
namespace {

constexpr size_t kPixelSize = 4;
constexpr size_t kAlpha = 3;

// Compares whole pixels, so a buffer larger than the picture passes and its tail is left alone.
bool Fits(int width, int height, std::span<const uint8_t> pixels)
{
    return width > 0 && height > 0 && size_t(width) * size_t(height) <= pixels.size() / kPixelSize;
}

// Answers one more edge than there are blocks, from 0 to length, so that neighbours share an edge.
// A length of 5 at factor 0.5 gives 0.5 * 4 + 1 = 3 blocks; steps of 1.67 round to the edges 0, 2,
// 3, 5.
std::vector<size_t> BlockEdges(int length, double factor)
{
    const int count = std::clamp(RoundToInt(factor * (length - 1) + 1), 1, length);
    std::vector<size_t> edges{0};
    double edge = 0;
    for (int block = 0; block < count; ++block) {
        edge += double(length) / count;
        edges.push_back(size_t(std::min(RoundToInt(edge), length)));
    }
    return edges;
}

void AverageBlock(uint8_t* corner, size_t stride, size_t width, size_t height)
{
    const auto forEachChannel = [&](auto visit) {
        for (size_t y = 0; y < height; ++y) {
            for (size_t x = 0; x < width; ++x) {
                for (size_t channel = 0; channel < kAlpha; ++channel)
                    visit(corner[y * stride + x * kPixelSize + channel], channel);
            }
        }
    };
    // The lower bound keeps the division below defined for an empty block. Half the count is added
    // there to round to nearest, so a sum of 10 over 4 pixels becomes 3.
    const uint64_t count = std::max<uint64_t>(width * height, 1);
    std::array<uint64_t, kAlpha> values{};
    forEachChannel([&](uint8_t value, size_t channel) { values[channel] += value; });
    for (uint64_t& value : values)
        value = (value + count / 2) / count;
    forEachChannel([&](uint8_t& value, size_t channel) { value = uint8_t(values[channel]); });
}

} // namespace

void FlipRows(int width, int height, std::span<uint8_t> pixels, bool setOpaque)
{
    if (!Fits(width, height, pixels))
        return;
    const size_t stride = size_t(width) * kPixelSize;
    // Fits has ensured a height of at least 1, so the unsigned bottom cannot wrap; the middle row
    // of an odd height stays.
    for (size_t top = 0, bottom = size_t(height - 1); top < bottom; ++top, --bottom)
        std::ranges::swap_ranges(pixels.subspan(top * stride, stride), pixels.subspan(bottom * stride, stride));
    for (size_t i = kAlpha; setOpaque && i < stride * size_t(height); i += kPixelSize)
        pixels[i] = 255;
}

void Pixelate(int width, int height, std::span<uint8_t> pixels, double factor)
{
    if (!Fits(width, height, pixels) || IsAlmostEqual(factor, 1))
        return;
    const size_t stride = size_t(width) * kPixelSize;
    const std::vector<size_t> xs = BlockEdges(width, factor);
    const std::vector<size_t> ys = BlockEdges(height, factor);
    for (size_t row = 0; row + 1 < ys.size(); ++row) {
        for (size_t column = 0; column + 1 < xs.size(); ++column) {
            AverageBlock(pixels.data() + ys[row] * stride + xs[column] * kPixelSize, stride,
                         xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
        }
    }
}

void AdjustColors(int width, int height, std::span<uint8_t> pixels, double brightness, double contrast,
                  double saturation, double hue)
{
    if (!Fits(width, height, pixels) ||
        (IsAlmostZero(brightness) && IsAlmostZero(contrast) && IsAlmostZero(saturation) && IsAlmostZero(hue)))
        return;
    const ColourAdjustment adjustment{
        .brightness = brightness, .contrast = contrast, .hueShift = hue, .saturation = saturation};
    AdjustColours(reinterpret_cast<RGB8*>(pixels.data()), qsizetype(width) * height, adjustment);
}

double RoundToMilliseconds(double seconds)
{
    // 1.2346 becomes 1234.6, then 1235.1, is cut to 1235 and ends as 1.235.
    return std::trunc(seconds * 1000 + 0.5) / 1000;
}

uint32_t GetProcessorFeatures()
{
#if defined(__x86_64__) || defined(__i386__)
    constexpr uint32_t kStandardLeaf = 1, kStandardMask = 0x06800000;
    constexpr uint32_t kExtendedLeaf = 0x80000001, kExtendedMask = 0xC0400000;
    const auto flags = [](unsigned leaf) {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __get_cpuid(leaf, &a, &b, &c, &d) ? d : 0;
    };
    // A leaf the processor lacks counts as no flags. The two masks share no bit, so the combined
    // value keeps both sets apart.
    return (flags(kStandardLeaf) & kStandardMask) | (flags(kExtendedLeaf) & kExtendedMask);
#else
    return 0;
#endif
}

} // namespace zanvo
