#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zanvo {

// Where the planes of a 4:2:0 picture lie: luma, then Cb, then Cr.
struct PlanarLayout {
    int lumaStride = 0;
    int lumaRows = 0;
    int chromaStride = 0;
    int chromaRows = 0;

    // The layout of the video codecs: whole macroblocks of 16 by 16.
    static PlanarLayout ForPicture(int width, int height);

    size_t CbOffset() const { return size_t(lumaStride) * size_t(lumaRows); }
    size_t CrOffset() const { return CbOffset() + ChromaSize(); }
    size_t ChromaSize() const { return size_t(chromaStride) * size_t(chromaRows); }
    size_t Size() const { return CrOffset() + ChromaSize(); }
};

// Pixels are four bytes each: blue, green, red, alpha. The first three make `frame` a picture in the codecs'
// layout, padded with black. All answer false, and change nothing, when a buffer is too small for the size.

// Source rows are padded to 32 luma samples, and Cr comes before Cb.
bool Yv12ToPlanar(int width, int height, std::span<const uint8_t> source, std::vector<uint8_t>& frame);
bool UyvyToPlanar(int width, int height, std::span<const uint8_t> source, std::vector<uint8_t>& frame);
// With the full-range weights of JPEG.
bool RgbToPlanar(int width, int height, std::span<const uint8_t> pixels, std::vector<uint8_t>& frame);
// Video's studio range, luma 16..235 and chroma 16..240, as decoders put it out.
bool PlanarToRgb(int width, int height, std::span<const uint8_t> frame, std::span<uint8_t> pixels, int pixelStride,
                 const PlanarLayout& layout);

} // namespace zanvo
