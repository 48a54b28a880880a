#pragma once

#include <cstdint>
#include <span>

namespace zanvo {

// These work in place on unpadded rows of blue, green, red and alpha bytes, and leave alone a buffer that is too
// small for the size.

void FlipRows(int width, int height, std::span<uint8_t> pixels, bool setOpaque);
// A mosaic: 1 keeps every pixel, 0 makes the picture one block. Alpha stays.
void Pixelate(int width, int height, std::span<uint8_t> pixels, double factor);
// The colour adjustment of bitmaps, with fractions for brightness, contrast and saturation and degrees for the
// hue; nothing when all four are zero.
void AdjustColors(int width, int height, std::span<uint8_t> pixels, double brightness, double contrast,
                  double saturation, double hue);

double RoundToMilliseconds(double seconds);

// The processor's flags for MMX, SSE and SSE2, and for extended MMX and 3DNow!, at their CPUID positions.
uint32_t GetProcessorFeatures();

} // namespace zanvo
