/*
 * Loads and saves the attribute word that the library items other than symbols share.
 */
#include "model/library/ContentObj.h"

#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"

namespace zanvo {

namespace {

constexpr int kSchema = 4;

} // namespace

ZANVO_SERIAL_CLASS(CContentObj, kSchema);

void CContentObj::ResetToDefaults(bool full)
{
    CZanvoObj::ResetToDefaults(full);
    m_attributeWord = 0;
}

void CContentObj::Serialize(CArchive& ar)
{
    const CLoadFailObjs guard(ar, *this);
    CZanvoObj::Serialize(ar);
    const int version = ar.Version(kSchema);
    // A version 3 record has the path before the attribute word, so it must be read to reach that.
    if (version == 2 || version == 3)
        m_recordedPath = ar.ReadString();
    if (version >= 3)
        ar.Dword(m_attributeWord);
    if (CDocObj* movie = GetArchiveDocObj(ar))
        movie->StepArchiveProgress(ar, *this);
}

} // namespace zanvo
