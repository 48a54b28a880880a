#include "model/symbol/CharObj.h"

#include "model/storage/ObjectStorage.h"
#include "text/fonts/SwfFont.h"

namespace zanvo {

constexpr int kCharVersion = 1;
ZANVO_SERIAL_CLASS(CCharObj, kCharVersion);

CCharObj::CCharObj(const QString& characters, int charIndex, bool rightToLeft, CSwfGlyph* glyph, CZanvoObj* parent)
    : CSymbolObj(parent), m_glyph(glyph), m_charIndex(charIndex), m_level(rightToLeft)
{
    StoreName(characters);
}

void CCharObj::Reassign(const QString& characters, int charIndex, int level, CSwfGlyph* glyph)
{
    StoreName(characters);
    m_charIndex = charIndex;
    m_level = level;
    m_glyph = glyph;
    m_shaping.reset();
    InvalidateBounds();
}

bool CCharObj::HasVisibleGlyph() const
{
    return m_glyph && m_glyph->GetCore().GetCode() != u' ' && !m_glyph->GetCore().GetRecords().IsEmpty();
}

CDoublePoint CCharObj::GetGlyphAdvance() const
{
    return m_glyph ? m_glyph->GetCore().GetAdvance() : QPoint();
}

CDoubleRect CCharObj::GetGlyphBox() const
{
    return m_glyph ? m_glyph->GetCore().GetBounds() : CDoubleRect();
}

CDoubleRect CCharObj::ComputeBounds(int, bool, bool) const
{
    const CDoublePoint half = GetGlyphBox().GetSize() / 2;
    return {half.Negated(), half};
}

bool CCharObj::IsEqual(const CZanvoObj& other) const
{
    const auto* letter = dynamic_cast<const CCharObj*>(&other);
    return letter && m_charIndex == letter->m_charIndex && m_fontRun == letter->m_fontRun &&
           m_level == letter->m_level && CSymbolObj::IsEqual(other);
}

// The glyph is not stored; the text finds it again when it lays itself out.
void CCharObj::Serialize(CArchive& ar)
{
    CSymbolObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    ar.Version(kCharVersion);
    ar.Int(m_charIndex);
    ar.Int(m_fontRun);
    ar.Byte(m_level);
    ar.Double(m_layoutPosition.x);
    ar.Double(m_layoutPosition.y);
    if (ar.IsLoading())
        m_glyph = nullptr;
}

} // namespace zanvo
