#pragma once

#include "geometry/Matrix3.h"
#include "swf/records/Child.h"

namespace zanvo {

// The form in which the earliest project files hold the matrix of a placement or a text.
class CMatrix : public CChild {
public:
    CMatrix3 ToMatrix3() const;
    void Serialize(CArchive& ar) override;

private:
    double m_scaleX = 1;
    double m_scaleY = 1;
    double m_rotateSkew0 = 0;
    double m_rotateSkew1 = 0;
    int m_translateX = 0;
    int m_translateY = 0;
};

// For the records whose version 1 holds a CMatrix.
void SerializeRecordMatrix(CArchive& ar, CMatrix3& matrix, int recordVersion);

} // namespace zanvo
