/*
 * Represents one letter as a symbol whose own space is centred on the glyph's box. The measuring
 * methods read a glyph that the letter only borrows, and answer empty values while there is none.
 * Reassign reuses the object for other characters and drops the shaping and bounds that belonged
 * to the old glyph.
 */
#include "model/symbol/CharObj.h"

#include "model/storage/ObjectStorage.h"
#include "swf/Swf.h"
#include "text/fonts/SwfFont.h"

namespace zanvo {

constexpr int kCharVersion = 1;
ZANVO_SERIAL_CLASS(CCharObj, kCharVersion);

// True becomes level 1, which IsRightToLeft reads as odd.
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
    // A glyph box of 10 by 20 at scale 0.5 gives half = (2.5, 5), so the bounds run from (-2.5,
    // -5) to (2.5, 5) wherever the glyph's box lies.
    const CDoublePoint half = GetGlyphBox().GetSize().Scaled(m_glyphScale / 2);
    return {half.Negated(), half};
}

CDoublePoint CCharObj::GetLineMiddle() const
{
    if (!HasVisibleGlyph())
        return {};
    const CGlyphCache& font = m_glyph->GetCore().GetCache();
    const double unit = font.GetLogFont().device ? kTwipsPerPixel : 1;
    // With ascent 800, descent 200 and unit 1 the rise is 300; in a horizontal font a box centred
    // at y = -350 then gives (0, 50) before scaling.
    const double rise = (font.GetMetrics().ascent - font.GetMetrics().descent) * unit / 2;
    const CDoublePoint centre = GetGlyphBox().GetCenter();
    return (font.IsVertical() ? CDoublePoint(rise - centre.x, 0) : CDoublePoint(0, -rise - centre.y))
        .Scaled(m_glyphScale);
}

// Its name is a character, not one that scripts could use.
void CCharObj::WritePlaceObject(CSwf& swf, PlaceObjectFields fields)
{
    fields.name.clear();
    CSymbolObj::WritePlaceObject(swf, fields);
}

bool CCharObj::IsEqual(const CZanvoObj& other) const
{
    // Glyph and layout position stay out of the comparison; both are set by the layout.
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
