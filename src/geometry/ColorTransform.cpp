/*
 * Chains and applies colour transforms in integer arithmetic, with one helper for the scaled
 * multiply and add.
 */
#include "geometry/ColorTransform.h"

#include <algorithm>
#include <climits>

namespace zanvo {

namespace {

int MultiplyAdd(qint64 value, qint64 mul, qint64 add, qint64 rounding)
{
    // The product is formed in 64 bits and clamped before it is narrowed to int.
    return static_cast<int>(
        std::clamp<qint64>((value * mul + rounding) / CColorTransform::kOne + add, INT_MIN, INT_MAX));
}

} // namespace

CColorTransform CColorTransform::Concatenate(const CColorTransform& other) const
{
    CColorTransform result;
    for (const auto [mul, add] : kColorChannels) {
        // Half of kOne rounds to nearest: 3 * 128 gives (384 + 128) / 256 = 2, where Apply, adding
        // 0, would get 1.
        result.*mul = MultiplyAdd(this->*mul, other.*mul, 0, kOne / 2);
        result.*add = MultiplyAdd(this->*add, other.*mul, other.*add, kOne / 2);
    }
    return result;
}

CColor CColorTransform::Apply(const CColor& color) const
{
    return {MultiplyAdd(color.Red(), redMul, redAdd, 0), MultiplyAdd(color.Green(), greenMul, greenAdd, 0),
            MultiplyAdd(color.Blue(), blueMul, blueAdd, 0), MultiplyAdd(color.Alpha(), alphaMul, alphaAdd, 0)};
}

} // namespace zanvo
