#include "swf/writer/SwfTypes.h"

#include "geometry/ColorTransform.h"

namespace zanvo {

CXform CXform::FromColorTransform(const CColorTransform& transform)
{
    return {{transform.redMul, transform.greenMul, transform.blueMul, transform.alphaMul},
            {transform.redAdd, transform.greenAdd, transform.blueAdd, transform.alphaAdd}};
}

CColorTransform CXform::ToColorTransform() const
{
    CColorTransform transform;
    transform.SetTerms(multiply[3], multiply[0], multiply[1], multiply[2], add[3], add[0], add[1], add[2]);
    return transform;
}

} // namespace zanvo
