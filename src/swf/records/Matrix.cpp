/*
 * Loads the old stored form of a matrix and turns it into the CMatrix3 that the records work with.
 */
#include "swf/records/Matrix.h"

#include "platform/Archive.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CMatrix, 1);

CMatrix3 CMatrix::ToMatrix3() const
{
    return CMatrix3(m_scaleX, m_rotateSkew0, m_rotateSkew1, m_scaleY, m_translateX, m_translateY);
}

void CMatrix::Serialize(CArchive& ar)
{
    CChild::Serialize(ar);
    ar.Version(1);
    // Both scales come first in the archive, while the CMatrix3 constructor takes the skews
    // between them.
    for (double* term : {&m_scaleX, &m_scaleY, &m_rotateSkew0, &m_rotateSkew1})
        ar.Double(*term);
    ar.Int(m_translateX);
    ar.Int(m_translateY);
}

void SerializeRecordMatrix(CArchive& ar, CMatrix3& matrix, int recordVersion)
{
    if (recordVersion > 1) {
        matrix.Serialize(ar);
        return;
    }
    CMatrix stored;
    stored.Serialize(ar);
    matrix = stored.ToMatrix3();
}

} // namespace zanvo
