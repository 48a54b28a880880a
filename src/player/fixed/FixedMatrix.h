#pragma once

#include "player/fixed/TwipGeometry.h"

namespace zanvo {

// Maps (x, y) to (a x + c y + tx, b x + d y + ty). The identity by default.
struct FixedMatrix {
    Fixed16 a = kFixedOne;
    Fixed16 b = 0;
    Fixed16 c = 0;
    Fixed16 d = kFixedOne;
    int32_t tx = 0;
    int32_t ty = 0;

    bool operator==(const FixedMatrix&) const = default;
};

constexpr FixedMatrix MatrixScale(Fixed16 sx, Fixed16 sy)
{
    return {.a = sx, .d = sy};
}

constexpr TwipPoint MatrixTransformPoint(const FixedMatrix& m, TwipPoint p)
{
    return {LimitCoordinate(FixedMultiplyWide(m.a, p.x) + FixedMultiplyWide(m.c, p.y) + m.tx),
            LimitCoordinate(FixedMultiplyWide(m.d, p.y) + FixedMultiplyWide(m.b, p.x) + m.ty)};
}

constexpr TwipPoint MatrixTransformVector(const FixedMatrix& m, TwipPoint v)
{
    return MatrixTransformPoint({m.a, m.b, m.c, m.d}, v);
}

TwipRect MatrixTransformRect(const FixedMatrix& m, const TwipRect& rect);
// A line width under the matrix; a positive width never becomes 0.
int32_t MatrixTransformDistance(const FixedMatrix& m, int32_t distance);
// The matrix that applies first, then second.
FixedMatrix MatrixConcat(const FixedMatrix& first, const FixedMatrix& second);
// A singular matrix gives zero scales when it is diagonal, else the identity.
FixedMatrix MatrixInvert(const FixedMatrix& m);
FixedMatrix LerpMatrix(const FixedMatrix& from, const FixedMatrix& to, Fixed16 t);
bool MatricesNear(const FixedMatrix& m, const FixedMatrix& n, int32_t tolerance);
// No visible rotation, skew or mirroring.
bool MatrixIsPlainScale(const FixedMatrix& m);

} // namespace zanvo
