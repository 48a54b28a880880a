/*
 * Passes matrices, colours and colour transforms to an archive field by field, each after a
 * version number; the order of the calls is the stored layout and must stay as it is.
 */
#include "geometry/ColorTransform.h"
#include "geometry/Matrix3.h"
#include "platform/Archive.h"

namespace zanvo {

void CMatrix3::Serialize(CArchive& ar)
{
    ar.Version(2);
    for (double& element : m_e)
        ar.Double(element);
    // The angles are stored too, because an axis scaled to 0 leaves no direction in the elements.
    ar.Double(m_lastAngles.x);
    ar.Double(m_lastAngles.y);
}

void CColor::Serialize(CArchive& ar)
{
    ar.Version(3);
    ar.Dword(m_argb);
    ar.Double(m_hsv.hue);
    ar.Double(m_hsv.saturation);
    ar.Double(m_hsv.value);
}

void CColorTransform::Serialize(CArchive& ar)
{
    ar.Version(1);
    for (const auto [mul, add] : kColorChannels) {
        ar.Int(this->*mul);
        ar.Int(this->*add);
    }
}

} // namespace zanvo
