/*
 * Converts matrices and colour transforms into plain records, and colour records back.
 */
#include "swf/writer/SwfTypes.h"

#include "geometry/ColorTransform.h"
#include "geometry/Matrix3.h"

namespace zanvo {

MatrixRecord MatrixRecord::FromMatrix(const CMatrix3& m)
{
    // Scale and skew become fixed point, so 1.0 gives kFixedOne; the translation is just rounded.
    const auto fixed = [](double value) { return RoundToInt(value * kFixedOne); };
    return {fixed(m.A()), fixed(m.B()), fixed(m.C()), fixed(m.D()), RoundToInt(m.Tx()), RoundToInt(m.Ty())};
}

CXform CXform::FromColorTransform(const CColorTransform& transform)
{
    return {{transform.redMul, transform.greenMul, transform.blueMul, transform.alphaMul},
            {transform.redAdd, transform.greenAdd, transform.blueAdd, transform.alphaAdd}};
}

CColorTransform CXform::ToColorTransform() const
{
    CColorTransform transform;
    // The record keeps alpha last, but SetTerms takes it first, hence index 3 before 0.
    transform.SetTerms(multiply[3], multiply[0], multiply[1], multiply[2], add[3], add[0], add[1], add[2]);
    return transform;
}

} // namespace zanvo
