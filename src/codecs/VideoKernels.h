#pragma once

#include <cstdint>

namespace zanvo {

// Processor features that the kernel sets are chosen by.
enum CpuFeature : uint32_t {
    kCpuMmx = 1u << 23,
    kCpuSse = 1u << 25,
    kCpuSse2 = 1u << 26,
    // Not CPUID bits: the vector extensions of 64-bit processors.
    kCpuSse41 = 1u << 0,
    kCpuAvx2 = 1u << 1,
};

// This processor's features; 0 where none are known.
uint32_t CpuFeatureMask();

// The per-block work of the H.263 decoder and encoder. Every set computes exactly the same results; the vector
// sets only do it faster. Blocks are 8 x 8, coefficients 16-bit, rows `stride` bytes apart.
struct VideoKernels {
    const char* name;
    // In place, with the integer arithmetic of the MPEG-2 reference decoder (Chen and Wang): the encoder's
    // reconstruction and the decoder agree to the last bit.
    void (*inverseDct)(int16_t* block);
    // Clamps to 0..255 and stores.
    void (*putBlock)(const int16_t* block, uint8_t* out, int stride);
    // Adds to the pixels there and clamps.
    void (*addBlock)(const int16_t* block, uint8_t* out, int stride);
    void (*copyBlock)(const uint8_t* source, int sourceStride, uint8_t* out, int stride);
    // Half-pixel predictions of an 8 x 8 block: (a + b + 1) >> 1 to the right or below, (a + b + c + d + 2) >> 2
    // diagonally. The source holds one more column or row.
    void (*averageHorizontal)(const uint8_t* source, int sourceStride, uint8_t* out, int stride);
    void (*averageVertical)(const uint8_t* source, int sourceStride, uint8_t* out, int stride);
    void (*averageDiagonal)(const uint8_t* source, int sourceStride, uint8_t* out, int stride);
    // The sum of absolute differences of two 16 x 16 blocks.
    int (*sad16x16)(const uint8_t* a, int aStride, const uint8_t* b, int bStride);
    // The orthonormal transform of 8 x 8 values, F(0, 0) being their sum / 8, in zigzag order.
    void (*forwardDct)(const int16_t* samples, int16_t* zigzagged);
    // A row of blue, green, red to the encoder's studio-range Y, Cb, Cr, three bytes a pixel both.
    void (*bgrToYcc)(const uint8_t* bgr, int width, uint8_t* ycc);
};

// The plain set for mask 0, else the fastest set the features allow.
const VideoKernels& SelectVideoKernels(uint32_t featureMask);
const VideoKernels& PlainVideoKernels();

} // namespace zanvo
