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

    size_t CbOffset() const { return size_t(lumaStride) * size_t(lumaRows); }
    size_t CrOffset() const { return CbOffset() + ChromaSize(); }
    size_t ChromaSize() const { return size_t(chromaStride) * size_t(chromaRows); }
    size_t Size() const { return CrOffset() + ChromaSize(); }
};

// From video's studio range, luma 16..235 and chroma 16..240, as decoders put it out, to pixels of four bytes each:
// blue, green, red, alpha. Answers false, and changes nothing, when a buffer is too small for the size.
bool PlanarToRgb(int width, int height, std::span<const uint8_t> frame, std::span<uint8_t> pixels, int pixelStride,
                 const PlanarLayout& layout);

} // namespace zanvo
