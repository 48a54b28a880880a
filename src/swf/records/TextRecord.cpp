/*
 * Resolves a run of glyphs against its font to get shapes, bounds and text. The font is looked up
 * by fontId in the CCharacterMap above the record on each call, so a record outside such a tree
 * has no font, and its bounds and text come out empty.
 */
#include "swf/records/TextRecord.h"

#include "swf/records/CharacterMap.h"
#include "swf/records/DefineFont.h"

#include <cmath>

namespace zanvo {

const CFontCore* CTextRecord::GetFont() const
{
    const auto* characters = FindAncestor<CCharacterMap>();
    return characters ? characters->Lookup<CFontCore>(fontId) : nullptr;
}

const CFontInfo* CTextRecord::GetFontInfo() const
{
    const CFontCore* font = GetFont();
    return font ? font->GetFontInfo() : nullptr;
}

const CShapeRecords* CTextRecord::GetGlyphShape(int glyph) const
{
    const CFontCore* font = GetFont();
    // The argument counts within the run, while the entry's index counts within the font.
    return font && HasGlyph(glyph) ? font->GetGlyph(glyphs[glyph].index) : nullptr;
}

QPoint CTextRecord::GetGlyphOrigin(int glyph) const
{
    return HasGlyph(glyph) ? QPoint(glyphs[glyph].x, y) : QPoint();
}

CDoubleRect CTextRecord::GetGlyphBounds(int glyph) const
{
    const CShapeRecords* shape = GetGlyphShape(glyph);
    const CDoubleRect em = shape ? shape->GetBounds() : CDoubleRect();
    if (em.IsNull())
        return {};
    // Scales from the em square to the run's height; adding a half and cutting towards zero turns
    // 12.6 into 13 and -12.6 into -12.
    const auto scaled = [this](double value) { return std::trunc(value * height / CFontCore::kEmSize + 0.5); };
    // A shape was found, so glyph is known to be in range here.
    const double x = glyphs[glyph].x;
    return {x + scaled(em.Left()), y + scaled(em.Top()), x + scaled(em.Right()), y + scaled(em.Bottom())};
}

CDoubleRect CTextRecord::GetBounds() const
{
    CDoubleRect bounds;
    for (int glyph = 0; glyph < glyphs.size(); ++glyph)
        bounds |= GetGlyphBounds(glyph);
    return bounds;
}

QString CTextRecord::GetGlyphText(int glyph) const
{
    const CFontInfo* info = GetFontInfo();
    if (!info || !HasGlyph(glyph) || glyphs[glyph].index >= info->codes.size())
        return {};
    return QChar(info->codes[glyphs[glyph].index]);
}

QString CTextRecord::GetText() const
{
    QString text;
    for (int glyph = 0; glyph < glyphs.size(); ++glyph)
        text += GetGlyphText(glyph);
    return text;
}

std::unique_ptr<CChild> CTextRecord::CreateEmpty(CChild* parent) const
{
    return CreateWithParent<CTextRecord>(parent);
}

void CTextRecord::CopyFrom(const CChild& other)
{
    // Only the run is taken over; the parent stays.
    if (const auto* record = CopySource<CTextRecord>(other))
        GlyphRun::operator=(*record);
}

bool CTextRecord::IsEqual(const CChild& other) const
{
    const GlyphRun* run = dynamic_cast<const CTextRecord*>(&other);
    return run && *run == static_cast<const GlyphRun&>(*this);
}

void CTextRecord::Serialize(CArchive& ar)
{
    // No version is stored here, so the order and widths of these fields are fixed for existing
    // archives.
    ar.Word(fontId);
    color.Serialize(ar);
    ar.Int(y);
    ar.Word(height);
    ar.Array(glyphs, [&](GlyphEntry& glyph) {
        ar.Dword(glyph.index);
        ar.Int(glyph.x);
    });
}

} // namespace zanvo
