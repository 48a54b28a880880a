/*
 * Applies, combines, inverts, interpolates and compares matrices in fixed point. Products are
 * formed in 64 bits and limited when stored, so large values saturate instead of wrapping.
 * Inversion treats diagonal matrices apart from the rest, which need a scaled determinant.
 */
#include "player/fixed/FixedMatrix.h"

#include <cstdlib>

namespace zanvo {

namespace {

int32_t SumOfProducts(int32_t a, int32_t b, int32_t c, int32_t d, int32_t offset = 0)
{
    return SaturateToInt32(FixedMultiplyWide(a, b) + FixedMultiplyWide(c, d) + offset);
}

// How many bits to drop from the determinant so that it fits in 32 bits and keeps its precision.
int DeterminantShift(const FixedMatrix& m)
{
    // The combined bits have the same top bit as the largest entry. At least one entry must not be
    // 0 or the loop below would not end; MatrixInvert ensures this by coming here only when b or c
    // is set. Entries of 1.0 give 13 spare bits, so 6 are dropped.
    int64_t size = std::abs(int64_t(m.a)) | std::abs(int64_t(m.b)) | std::abs(int64_t(m.c)) | std::abs(int64_t(m.d));
    int spareBits = 0;
    for (; size < 0x1000000; size <<= 6)
        spareBits += 6;
    for (; size < 0x20000000; size <<= 1)
        ++spareBits;
    return std::max(0, 2 * (16 - spareBits));
}

FixedMatrix InvertLinearPart(const FixedMatrix& m)
{
    const int dropped = DeterminantShift(m);
    const int64_t determinant = ((int64_t(m.d) * m.a) >> dropped) - ((int64_t(m.c) * m.b) >> dropped);
    // All zeros tell the caller that the matrix is singular. A determinant that vanishes through
    // the dropped bits counts as such too.
    if (determinant == 0)
        return {.a = 0, .d = 0};
    // The determinant has 32 - dropped fraction bits, so the entry is brought to the same number
    // before the division.
    const int shift = 16 - dropped;
    const auto divide = [&](int64_t value) {
        return (shift >= 0 ? value << shift : value >> -shift) * kFixedOne / determinant;
    };
    return {SaturateToInt32(divide(m.d)), SaturateToInt32(-divide(m.b)), SaturateToInt32(-divide(m.c)),
            SaturateToInt32(divide(m.a))};
}

} // namespace

TwipRect MatrixTransformRect(const FixedMatrix& m, const TwipRect& rect)
{
    TwipRect result;
    if (rect.IsEmpty())
        return result;
    // Under rotation any corner can become an extreme, so all four are needed.
    for (RectAnchor corner :
         {RectAnchor::BottomLeft, RectAnchor::BottomRight, RectAnchor::TopRight, RectAnchor::TopLeft})
        RectIncludePoint(result, MatrixTransformPoint(m, RectPoint(rect, corner)));
    return result;
}

int32_t MatrixTransformDistance(const FixedMatrix& m, int32_t distance)
{
    // The vector (d, d) is longer than d by the root of two, which this factor takes out again. A
    // width of 20 at scale 2 gives (40, 40), a length of about 57, and then 40.
    constexpr Fixed16 kInverseRootTwo = 46341;
    const int32_t result = FixedMultiply(VectorLength(MatrixTransformVector(m, {distance, distance})), kInverseRootTwo);
    return distance > 0 ? std::max(result, 1) : result;
}

// The order matters: moving by 100 and then doubling gives tx = 200, the reverse gives 100.
FixedMatrix MatrixConcat(const FixedMatrix& first, const FixedMatrix& second)
{
    return {SumOfProducts(first.a, second.a, first.b, second.c),
            SumOfProducts(first.a, second.b, first.b, second.d),
            SumOfProducts(first.c, second.a, first.d, second.c),
            SumOfProducts(first.c, second.b, first.d, second.d),
            SumOfProducts(first.tx, second.a, first.ty, second.c, second.tx),
            SumOfProducts(first.tx, second.b, first.ty, second.d, second.ty)};
}

FixedMatrix MatrixInvert(const FixedMatrix& m)
{
    // Each axis is inverted alone here, so a zero scale gives 0 for its axis and leaves the other
    // usable.
    const bool diagonal = m.b == 0 && m.c == 0;
    FixedMatrix inverse =
        diagonal ? MatrixScale(FixedDivide(kFixedOne, m.a), FixedDivide(kFixedOne, m.d)) : InvertLinearPart(m);
    if (!diagonal && inverse == MatrixScale(0, 0))
        return {};
    // The offset must be undone before the scale, so it passes through the inverse: scale 2 with
    // tx = 100 gives tx = -50.
    const TwipPoint moved = MatrixTransformVector(inverse, {m.tx, m.ty});
    inverse.tx = -moved.x;
    inverse.ty = -moved.y;
    return inverse;
}

// Entries are blended one by one, not as angles, so halfway between no turn and a half turn the
// scales are 0.
FixedMatrix LerpMatrix(const FixedMatrix& from, const FixedMatrix& to, Fixed16 t)
{
    return {FixedLerp(from.a, to.a, t), FixedLerp(from.b, to.b, t),   FixedLerp(from.c, to.c, t),
            FixedLerp(from.d, to.d, t), FixedLerp(from.tx, to.tx, t), FixedLerp(from.ty, to.ty, t)};
}

// The same tolerance counts as 1/65536 units for the scales and as whole twips for the offset.
bool MatricesNear(const FixedMatrix& m, const FixedMatrix& n, int32_t tolerance)
{
    return PointsNear({m.a, m.b}, {n.a, n.b}, tolerance) && PointsNear({m.c, m.d}, {n.c, n.d}, tolerance) &&
           PointsNear({m.tx, m.ty}, {n.tx, n.ty}, tolerance);
}

bool MatrixIsPlainScale(const FixedMatrix& m)
{
    // A skew of 16/65536 shifts a point 4096 twips away by one twip.
    constexpr int32_t kInvisibleSkew = 16;
    return PointsNear({m.b, m.c}, {}, kInvisibleSkew) && m.a > 0 && m.d > 0;
}

} // namespace zanvo
