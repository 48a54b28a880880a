/*
 * Computes sines, cosines and arctangents in degrees with integer arithmetic. Sine and cosine fold
 * the angle into the first quadrant and interpolate in a table, while the arctangents reduce their
 * argument to 0 to 1 and evaluate a polynomial. The callers choose the fraction bits of input and
 * output.
 */
#include "player/fixed/Fixed.h"

#include <array>
#include <cmath>
#include <numbers>

namespace zanvo {

namespace {

// Sines of quarter degrees, with 31 fraction bits.
const std::array<uint32_t, 512>& SineTable()
{
    // Entry 360 is 90 degrees, and the table runs past it so that the interpolation can read the
    // next entry. The sine of 90 is 2^31, which fits only because the entries are unsigned.
    static const auto table = [] {
        std::array<uint32_t, 512> sines{};
        for (size_t i = 0; i < sines.size(); ++i)
            sines[i] = uint32_t(std::llround(std::ldexp(std::sin(double(i) * std::numbers::pi / 720), 31)));
        return sines;
    }();
    return table;
}

int32_t FirstQuadrantSine(int64_t angle, int inBits, int outBits)
{
    const auto& table = SineTable();
    // A step is a quarter degree, so inBits must be at least 2. For 30.125 degrees the index is
    // 120 and the result lies halfway to entry 121.
    const int64_t step = int64_t(1) << (inBits - 2);
    const size_t index = size_t(angle / step);
    const int64_t sine = table[index] + (int64_t(table[index + 1]) - table[index]) * (angle % step) / step;
    return int32_t((sine + (int64_t(1) << (30 - outBits))) >> (31 - outBits));
}

int32_t Sine(int64_t angle, int inBits, int outBits)
{
    const int64_t halfTurn = int64_t(180) << inBits;
    angle %= 2 * halfTurn;
    // The remainder keeps the sign of the angle. An angle of -30 becomes 330, then 150 with the
    // sign flipped, and is looked up as 30.
    if (angle < 0)
        angle += 2 * halfTurn;
    const bool negative = angle >= halfTurn;
    if (negative)
        angle -= halfTurn;
    const int32_t sine = FirstQuadrantSine(std::min(angle, halfTurn - angle), inBits, outBits);
    return negative ? -sine : sine;
}

// A Newton interpolation polynomial over [0, 1], with 25 fraction bits.
int32_t UnitAtan(int32_t t, int inBits, int outBits)
{
    constexpr int kBits = 25;
    constexpr int32_t kNodes[] = {0, 3355, 16777, 33554, 335544, 3355443, 10066329, 16777216, 23488102, 30198988};
    constexpr int32_t kCoefficients[] = {0,         1922527331, -384492,    -640841711, 4459892,
                                         381432251, -104783335, -174281885, 172290461,  -51671014};
    const int64_t x = int64_t(t) << (kBits - inBits);
    int64_t sum = -30088283;
    // Nested evaluation from the last node down. The result is at most about 45 degrees, which
    // still fits in 32 bits with 25 fraction bits.
    for (int k = int(std::size(kNodes)) - 1; k >= 0; --k)
        sum = ((sum * (x - kNodes[k])) >> kBits) + kCoefficients[k];
    return RoundShift(int32_t(sum), kBits - outBits);
}

int32_t RightAngle(int outBits)
{
    return RoundShift(90 << 20, 20 - outBits);
}

} // namespace

int32_t FixedSin(int32_t angle, int inBits, int outBits)
{
    return Sine(angle, inBits, outBits);
}

int32_t FixedCos(int32_t angle, int inBits, int outBits)
{
    // Added in 64 bits, as a large angle plus 90 degrees can exceed 32.
    return Sine(angle + (int64_t(90) << inBits), inBits, outBits);
}

int32_t FixedAtan(int32_t x, int inBits, int outBits)
{
    const int32_t one = 1 << inBits;
    const int32_t size = SaturateToInt32(std::abs(int64_t(x)));
    // Above 1 it uses 90 degrees minus the arctangent of the reciprocal: 2 gives 90 - 26.57 =
    // 63.43.
    const int32_t angle = size > one ? RightAngle(outBits) - UnitAtan(ShiftDivide(one, size, inBits), inBits, outBits)
                                     : UnitAtan(size, inBits, outBits);
    return x < 0 ? -angle : angle;
}

int32_t FixedAtan2(int32_t y, int32_t x, int inBits, int outBits)
{
    const int32_t rightAngle = RightAngle(outBits);
    const int64_t slope = x == 0 ? 0 : (int64_t(y) << inBits) / x;
    // A slope too steep for 32 bits counts as vertical. With both arguments 0 the result is 90
    // degrees.
    if (x == 0 || slope != int32_t(slope))
        return y < 0 ? -rightAngle : rightAngle;
    const int32_t angle = FixedAtan(int32_t(slope), inBits, outBits);
    if (x > 0)
        return angle;
    // The slope alone cannot tell opposite directions apart. For y = 1, x = -1 it gives -45, and
    // adding 180 makes 135.
    return y < 0 ? angle - 2 * rightAngle : angle + 2 * rightAngle;
}

} // namespace zanvo
