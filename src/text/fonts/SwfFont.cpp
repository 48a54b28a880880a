#include "text/fonts/SwfFont.h"

namespace zanvo {

CDoublePoint CSwfGlyph::GetShapeOrigin() const
{
    return m_core.GetBounds().GetCenter().Round();
}

CSwfFont::CSwfFont(const FontDescription& description, bool forTextField)
{
    Init(description, forTextField);
}

void CSwfFont::Init(const FontDescription& description, bool forTextField)
{
    m_description = description;
    if (description.device)
        m_description.type = kVectorFont;
    m_cache = &CGlyphCache::Find(description);
    m_forTextField = forTextField;
    m_glyphs.clear();
    m_indexes.clear();
    m_writtenTag.reset();
    m_characterId = kNotDefined;
}

QString CSwfFont::GetSwfName() const
{
    if (!IsPixelFontType(GetFontType()))
        return m_description.face;
    return m_description.face + QString::number(GetSize()) + (GetFontType() == kSmoothPixelFont ? "S" : "");
}

FontType CSwfFont::AlignVectorToPixels()
{
    const FontType type = GetFontType();
    if (type == kVectorFont)
        m_description.type = kAlignedVectorFont;
    return type;
}

FontType CSwfFont::AlignFlashTypeToPixels()
{
    const FontType type = GetFontType();
    if (type == kFlashTypeFont)
        m_description.type = kAlignedFlashTypeFont;
    return type;
}

int CSwfFont::GetGlyphIndex(GlyphKey key) const
{
    const auto found = m_indexes.find(key);
    return found == m_indexes.end() ? -1 : found->second;
}

CSwfGlyph* CSwfFont::GetGlyph(int index) const
{
    return index >= 0 && index < GetGlyphCount() ? m_glyphs[index].get() : nullptr;
}

CSwfGlyph* CSwfFont::AddCharacter(char16_t character)
{
    if (character < u' ')
        return nullptr;
    CSwfGlyph* known = GetGlyph(GetGlyphIndex(character));
    return known ? known : AddGlyph(m_cache->GetGlyph(character));
}

CSwfGlyph* CSwfFont::AddGlyph(const CGlyphCore& core)
{
    const auto [entry, isNew] = m_indexes.try_emplace(core.GetKey(), GetGlyphCount());
    if (isNew) {
        m_writtenTag.reset();
        m_glyphs.push_back(std::make_unique<CSwfGlyph>(core));
    }
    return m_glyphs[entry->second].get();
}

void CSwfFont::AddText(QStringView text)
{
    for (const QChar character : text)
        AddCharacter(character.unicode());
}

void CSwfFont::AddGlyphsFrom(const CSwfFont& other)
{
    for (const auto& glyph : other.m_glyphs)
        AddGlyph(glyph->GetCore());
}

bool CSwfFont::HasGlyphsOf(const CSwfFont& other) const
{
    return std::ranges::all_of(other.m_indexes, [this](const auto& entry) { return m_indexes.contains(entry.first); });
}

void CSwfFont::ForgetDefinitions()
{
    m_characterId = kNotDefined;
    for (const auto& glyph : m_glyphs)
        glyph->m_definitionId = kNotDefined;
}

} // namespace zanvo
