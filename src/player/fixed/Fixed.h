#pragma once

#include "swf/writer/SwfTypes.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zanvo {

// A number with 16 fraction bits: scale factors, ratios and angles in degrees.
using Fixed16 = int32_t;

constexpr Fixed16 kFixedHalf = 0x8000;

constexpr Fixed16 ToFixed(int whole)
{
    return whole * kFixedOne;
}

constexpr int32_t SaturateToInt32(int64_t value)
{
    using Limits = std::numeric_limits<int32_t>;
    return int32_t(std::clamp<int64_t>(value, Limits::min(), Limits::max()));
}

// The rounded product before it is cut to 32 bits.
constexpr int64_t FixedMultiplyWide(int32_t a, int32_t b)
{
    return (int64_t(a) * b + kFixedHalf) >> 16;
}

constexpr int32_t FixedMultiply(int32_t a, int32_t b)
{
    return int32_t(FixedMultiplyWide(a, b));
}

// Gives 0 for a zero divisor.
constexpr Fixed16 FixedDivide(int32_t a, int32_t b)
{
    return b == 0 ? 0 : Fixed16(int64_t(a) * kFixedOne / b);
}

constexpr int32_t FixedLerp(int32_t from, int32_t to, Fixed16 t)
{
    return int32_t(from + (((int64_t(to) - from) * t + kFixedHalf) >> 16));
}

// (a << shift) / b; a zero divisor gives the largest value of a's sign.
constexpr int32_t ShiftDivide(int32_t a, int32_t b, int shift)
{
    using Limits = std::numeric_limits<int32_t>;
    if (b == 0)
        return a >= 0 ? Limits::max() : Limits::min();
    return int32_t((int64_t(a) << shift) / b);
}

constexpr int32_t RoundShift(int32_t a, int shift)
{
    return shift <= 0 ? int32_t(uint32_t(a) << -shift) : int32_t((a + (int64_t(1) << (shift - 1))) >> shift);
}

constexpr int Clamp255(int value)
{
    return std::clamp(value, 0, 255);
}

// Angles are degrees; inBits and outBits are the fraction bits of the argument and of the result.
int32_t FixedSin(int32_t angle, int inBits = 16, int outBits = 16);
int32_t FixedCos(int32_t angle, int inBits = 16, int outBits = 16);
int32_t FixedAtan(int32_t x, int inBits = 16, int outBits = 16);
int32_t FixedAtan2(int32_t y, int32_t x, int inBits = 16, int outBits = 16);

} // namespace zanvo
