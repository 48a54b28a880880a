#include "model/symbol/CharObj.h"

#include "model/storage/ObjectStorage.h"

namespace zanvo {

constexpr int kCharVersion = 1;
ZANVO_SERIAL_CLASS(CCharObj, kCharVersion);

CCharObj::CCharObj(const QString& characters, int charIndex, bool rightToLeft, CSwfGlyph* glyph, CZanvoObj* parent)
    : CSymbolObj(parent), m_glyph(glyph), m_charIndex(charIndex), m_rightToLeft(rightToLeft)
{
    StoreName(characters);
}

bool CCharObj::IsEqual(const CZanvoObj& other) const
{
    const auto* letter = dynamic_cast<const CCharObj*>(&other);
    return letter && m_charIndex == letter->m_charIndex && m_fontRun == letter->m_fontRun &&
           m_rightToLeft == letter->m_rightToLeft && CSymbolObj::IsEqual(other);
}

// The glyph is not stored; the text finds it again when it lays itself out.
void CCharObj::Serialize(CArchive& ar)
{
    CSymbolObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    ar.Version(kCharVersion);
    ar.Int(m_charIndex);
    ar.Int(m_fontRun);
    ar.Byte(m_rightToLeft);
    ar.Double(m_layoutPosition.x);
    ar.Double(m_layoutPosition.y);
    if (ar.IsLoading())
        m_glyph = nullptr;
}

} // namespace zanvo
