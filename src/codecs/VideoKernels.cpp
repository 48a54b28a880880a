/*
 * Does the per-block work of a video codec: inverse transform, storing and adding blocks,
 * half-pixel averages and block differences. The functions are gathered in constant tables, and
 * SelectVideoKernels picks one from a feature mask such as CpuFeatureMask returns. The vector
 * bodies come from one include that is compiled in separate namespaces. Since the sets must give
 * the same results, a change to rounding or clipping here has to be made there too.
 */
#include "codecs/VideoKernels.h"

#include "codecs/H263Tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZANVO_X86 1
#endif

namespace zanvo {

namespace {

// The weights of the inverse transform: 2048 * sqrt(2) * cos(k * pi / 16).
constexpr int kW1 = 2841;
constexpr int kW2 = 2676;
constexpr int kW3 = 2408;
constexpr int kW5 = 1609;
constexpr int kW6 = 1108;
constexpr int kW7 = 565;

// (181 * value + 128) >> 8, the rotation by 1 / sqrt(2), in two halves, so that no value of 16-bit coefficients
// carries the product past 32 bits.
inline int Rotate(int value)
{
    return 181 * (value >> 8) + ((181 * (value & 255) + 128) >> 8);
}

// v * 219 / 255 for a byte, exactly, as a multiplication.
inline int32_t ScaleToStudio(int32_t value)
{
    // For 255 the product is 1,837,132,965, which still fits 32 bits, and the shift gives 219.
    // Fractions are dropped: 100 gives 85.
    return int32_t((uint32_t(value) * 219 * 0x8081) >> 23);
}

inline int ClipResidual(int value)
{
    return std::clamp(value, -256, 255);
}

inline uint8_t ClipPixel(int value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

} // namespace

// The vector sets: one source, compiled once for each instruction set, written so that a compiler can work on eight
// rows or columns at once. Each answers what the plain set answers.
namespace vector_sse2 {
#include "codecs/VideoKernelBodies.inc"
} // namespace vector_sse2

#if ZANVO_X86 && defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
namespace vector_avx2 {
#include "codecs/VideoKernelBodies.inc"
} // namespace vector_avx2
#pragma clang attribute pop
#endif

namespace {

// One row (step 1) or column (step 8) of the transform. Rows keep 11 fraction bits until the last stage; columns
// 8, with a further rounding by 3 in the first stages, and come out clipped. Inputs of their mean alone come out flat.
void PlainInverseDctPass(int16_t* v, int step, bool column)
{
    const auto at = [&](int k) -> int16_t& { return v[k * step]; };
    const int inShift = column ? 8 : 11;
    int x1 = at(4) << inShift, x2 = at(6), x3 = at(2), x4 = at(1), x5 = at(7), x6 = at(5), x7 = at(3);
    // With the mean alone the full path would give these same values: ((v << 11) + 128) >> 8 is v
    // * 8, and ((v << 8) + 8192) >> 14 is (v + 32) >> 6. A block whose one coefficient is a mean
    // of 80 goes through 640 to 10.
    if (!(x1 | x2 | x3 | x4 | x5 | x6 | x7)) {
        const int16_t flat = int16_t(column ? ClipResidual((at(0) + 32) >> 6) : at(0) * 8);
        for (int k = 0; k < 8; ++k)
            at(k) = flat;
        return;
    }
    // The weights carry 11 fraction bits. Columns shift 3 of them away to match their own 8, with
    // 4 to round that shift; rows already work with 11.
    const int rounding = column ? 4 : 0;
    const int shift = column ? 3 : 0;
    // Half of the final divisor, 8192 for 14 bits or 128 for 8, reaches all eight results through
    // x0, so they need no rounding of their own.
    int x0 = (at(0) << inShift) + (column ? 8192 : 128);
    // Sharing one product lets a rotation take three multiplications instead of four: before the
    // shift, x4 ends as kW1 * x4 + kW7 * x5 and x5 as kW7 * x4 - kW1 * x5.
    int x8 = kW7 * (x4 + x5) + rounding;
    x4 = (x8 + (kW1 - kW7) * x4) >> shift;
    x5 = (x8 - (kW1 + kW7) * x5) >> shift;
    x8 = kW3 * (x6 + x7) + rounding;
    x6 = (x8 - (kW3 - kW5) * x6) >> shift;
    x7 = (x8 - (kW3 + kW5) * x7) >> shift;
    x8 = x0 + x1;
    x0 -= x1;
    x1 = kW6 * (x3 + x2) + rounding;
    x2 = (x1 - (kW2 + kW6) * x2) >> shift;
    x3 = (x1 + (kW2 - kW6) * x3) >> shift;
    x1 = x4 + x6;
    x4 -= x6;
    x6 = x5 + x7;
    x5 -= x7;
    x7 = x8 + x3;
    x8 -= x3;
    x3 = x0 + x2;
    x0 -= x2;
    x2 = Rotate(x4 + x5);
    x4 = Rotate(x4 - x5);
    // Columns drop their 8 fraction bits, the 3 bits that the rows left in, and 3 more for the
    // transform's division by 8.
    const int outShift = column ? 14 : 8;
    const int results[8] = {x7 + x1, x3 + x2, x0 + x4, x8 + x6, x8 - x6, x0 - x4, x3 - x2, x7 - x1};
    for (int k = 0; k < 8; ++k)
        at(k) = int16_t(column ? ClipResidual(results[k] >> outShift) : results[k] >> outShift);
}

void PlainInverseDct(int16_t* block)
{
    // Rows have to go first: the two passes scale and round differently, and the columns expect
    // the rows' extra factor of 8.
    for (int r = 0; r < 8; ++r)
        PlainInverseDctPass(block + 8 * r, 1, false);
    for (int c = 0; c < 8; ++c)
        PlainInverseDctPass(block + c, 8, true);
}

void PlainPutBlock(const int16_t* block, uint8_t* out, int stride)
{
    for (int r = 0; r < 8; ++r, out += stride)
        for (int c = 0; c < 8; ++c)
            out[c] = ClipPixel(block[r * 8 + c]);
}

void PlainAddBlock(const int16_t* block, uint8_t* out, int stride)
{
    for (int r = 0; r < 8; ++r, out += stride)
        for (int c = 0; c < 8; ++c)
            out[c] = ClipPixel(out[c] + block[r * 8 + c]);
}

void PlainCopyBlock(const uint8_t* source, int sourceStride, uint8_t* out, int stride)
{
    for (int r = 0; r < 8; ++r, source += sourceStride, out += stride)
        std::memcpy(out, source, 8);
}

void PlainAverageHorizontal(const uint8_t* source, int sourceStride, uint8_t* out, int stride)
{
    for (int r = 0; r < 8; ++r, source += sourceStride, out += stride)
        for (int c = 0; c < 8; ++c)
            out[c] = uint8_t((source[c] + source[c + 1] + 1) >> 1);
}

void PlainAverageVertical(const uint8_t* source, int sourceStride, uint8_t* out, int stride)
{
    for (int r = 0; r < 8; ++r, source += sourceStride, out += stride)
        for (int c = 0; c < 8; ++c)
            out[c] = uint8_t((source[c] + source[c + sourceStride] + 1) >> 1);
}

void PlainAverageDiagonal(const uint8_t* source, int sourceStride, uint8_t* out, int stride)
{
    // Rounds once over the four pixels. Averaging two averages would round twice: 0, 1, 0 and 0
    // give 0 here but 1 that way.
    for (int r = 0; r < 8; ++r, source += sourceStride, out += stride)
        for (int c = 0; c < 8; ++c)
            out[c] =
                uint8_t((source[c] + source[c + 1] + source[c + sourceStride] + source[c + sourceStride + 1] + 2) >> 2);
}

int PlainSad16x16(const uint8_t* a, int aStride, const uint8_t* b, int bStride)
{
    int sum = 0;
    for (int r = 0; r < 16; ++r, a += aStride, b += bStride)
        for (int c = 0; c < 16; ++c)
            sum += std::abs(a[c] - b[c]);
    return sum;
}

#if ZANVO_X86
int Sse2Sad16x16(const uint8_t* a, int aStride, const uint8_t* b, int bStride)
{
    __m128i sum = _mm_setzero_si128();
    for (int r = 0; r < 16; ++r, a += aStride, b += bStride) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        sum = _mm_add_epi64(sum, _mm_sad_epu8(x, y));
    }
    // The instruction leaves one sum in each 64-bit half. A half covers 8 columns of 16 rows, at
    // most 32640, so the low 16-bit word of the upper half, word 4, holds it whole.
    return _mm_cvtsi128_si32(sum) + _mm_extract_epi16(sum, 4);
}
#endif

// The last two entries have no plain version here and come from vector_sse2, which is compiled
// without a target attribute and for other processors too.
constexpr VideoKernels kPlain{"plain",        PlainInverseDct,         PlainPutBlock,        PlainAddBlock,
                              PlainCopyBlock, PlainAverageHorizontal,  PlainAverageVertical, PlainAverageDiagonal,
                              PlainSad16x16,  vector_sse2::ForwardDct, vector_sse2::BgrToYcc};

#if ZANVO_X86
constexpr VideoKernels kSse2{
    "sse2",         vector_sse2::InverseDct,        vector_sse2::PutBlock,        vector_sse2::AddBlock,
    PlainCopyBlock, vector_sse2::AverageHorizontal, vector_sse2::AverageVertical, vector_sse2::AverageDiagonal,
    Sse2Sad16x16,   vector_sse2::ForwardDct,        vector_sse2::BgrToYcc};
#if defined(__clang__)
constexpr VideoKernels kAvx2{
    "avx2",         vector_avx2::InverseDct,        vector_avx2::PutBlock,        vector_avx2::AddBlock,
    PlainCopyBlock, vector_avx2::AverageHorizontal, vector_avx2::AverageVertical, vector_avx2::AverageDiagonal,
    Sse2Sad16x16,   vector_avx2::ForwardDct,        vector_avx2::BgrToYcc};
#endif
#endif

} // namespace

uint32_t CpuFeatureMask()
{
    uint32_t mask = 0;
#if ZANVO_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("mmx"))
        mask |= kCpuMmx;
    if (__builtin_cpu_supports("sse"))
        mask |= kCpuSse;
    if (__builtin_cpu_supports("sse2"))
        mask |= kCpuSse2;
    if (__builtin_cpu_supports("sse4.1"))
        mask |= kCpuSse41;
    if (__builtin_cpu_supports("avx2"))
        mask |= kCpuAvx2;
#endif
    return mask;
}

const VideoKernels& SelectVideoKernels(uint32_t featureMask)
{
#if ZANVO_X86
#if defined(__clang__)
    // The fastest set is tested first, since a mask with this bit usually has the SSE2 bit as
    // well. The mask is taken at its word: a bit for a feature that the processor lacks would
    // select code it can't run.
    if (featureMask & kCpuAvx2)
        return kAvx2;
#endif
    if (featureMask & kCpuSse2)
        return kSse2;
#endif
    (void)featureMask;
    return kPlain;
}

const VideoKernels& PlainVideoKernels()
{
    return kPlain;
}

} // namespace zanvo
