/*
 * Stores, loads and compares a library item that holds an optional font style, leaving the common
 * part of each step to its base class.
 */
#include "text/fonts/LibFontObj.h"

#include "model/storage/ObjectStorage.h"

namespace zanvo {

namespace {

constexpr int kSchema = 1;
constexpr int kFontIcon = 577;

} // namespace

ZANVO_SERIAL_CLASS(CLibFontObj, kSchema);

int CLibFontObj::GetTreeIconId() const
{
    return kFontIcon;
}

bool CLibFontObj::IsEqual(const CZanvoObj& other) const
{
    if (!CContentObj::IsEqual(other))
        return false;
    const auto& style = static_cast<const CLibFontObj&>(other).m_style;
    // Two missing styles are equal, as is one shared style; two separate styles are compared by
    // value.
    return m_style == style || (m_style && style && *m_style == *style);
}

void CLibFontObj::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ResetToDefaults(false);
    CContentObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    ar.Version(kSchema);
    bool isSnapshot = IsUndoSnapshot(ar);
    ar.Dword(isSnapshot);
    // The flag goes before the style, so that loading knows whether one follows.
    bool hasStyle = m_style != nullptr;
    ar.Byte(hasStyle);
    if (ar.IsLoading())
        m_style = hasStyle ? std::make_shared<CFontStyleCore>() : nullptr;
    if (m_style)
        m_style->Serialize(ar);
}

} // namespace zanvo
