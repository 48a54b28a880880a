/*
 * Collects the glyphs that texts need of one font, each once and with a stable place in a list.
 * Text goes character by character from AddText through AddCharacter to AddGlyph, while glyphs of
 * another font enter AddGlyph directly. The glyph list and the map from key to index grow together
 * there, and Init empties both. Glyph cores are referenced, not copied, so they must outlive the
 * font.
 */
#include "text/fonts/SwfFont.h"

#include "player/text/DeviceFont.h"

#include <unordered_set>

namespace zanvo {

CDoublePoint CSwfGlyph::GetShapeOrigin() const
{
    // A shape's origin moves by whole units, so the letter is placed by the same whole point.
    return m_core.GetBounds().GetCenter().Round();
}

CSwfFont::CSwfFont(const FontDescription& description, bool forTextField)
{
    Init(description, forTextField);
}

void CSwfFont::Init(const FontDescription& description, bool forTextField)
{
    m_description = description;
    // A device font counts as a vector font here, whatever type was asked for; the cache is still
    // looked up by the description as given.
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
    // Size and smoothing are part of a pixel font's name, so a smooth face "Foo" at size 8 becomes
    // "Foo8S".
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

// Face and style come from the cache, but the size from this font's own description, raised to at
// least one pixel.
QFont CSwfFont::CreateGdiFont() const
{
    const FontDescription& cached = m_cache->GetLogFont();
    QFont font(MapDeviceFontName(cached.face));
    font.setPixelSize(std::max(GetSize(), 1));
    font.setBold(cached.bold);
    font.setItalic(cached.italic);
    return font;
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
    // The count before the insertion is the new glyph's index, so the entry and the push below
    // must stay together.
    const auto [entry, isNew] = m_indexes.try_emplace(core.GetKey(), GetGlyphCount());
    if (isNew) {
        // A new glyph makes the kept tag body outdated.
        m_writtenTag.reset();
        m_glyphs.push_back(std::make_unique<CSwfGlyph>(core));
    }
    return m_glyphs[entry->second].get();
}

bool CSwfFont::AddText(QStringView text, bool add, bool exact, const LetterSink& letter)
{
    if (text.isEmpty())
        return false;
    bool missing = false;
    std::unordered_set<GlyphKey> used;
    for (qsizetype position = 0; position < text.size(); ++position) {
        const char16_t character = text[position].unicode();
        // Control characters get no glyph, so they neither lack one nor use one; they still get a letter.
        if (character >= u' ') {
            if (GetGlyphIndex(character) < 0) {
                missing = true;
                if (!add)
                    break;
                AddCharacter(character);
            }
            // Once a glyph was missing, the answer is settled and the used set no longer matters.
            if (exact && !missing)
                used.insert(character);
        }
        if (add && letter)
            letter(static_cast<int>(position), GetGlyph(GetGlyphIndex(character)));
    }
    // The set counts repeated characters once: a font of A, B and C with the text "AAB" compares 3
    // with 2 and answers true.
    return exact && !missing ? std::ssize(m_indexes) > std::ssize(used) : missing;
}

bool CSwfFont::AddGlyphsFrom(const CSwfFont& other, bool add, bool exact)
{
    bool missing = false;
    for (const auto& glyph : other.m_glyphs) {
        if (GetGlyphIndex(glyph->GetCore().GetKey()) >= 0)
            continue;
        missing = true;
        if (!add)
            break;
        AddGlyph(glyph->GetCore());
    }
    // With none missing, this font holds every glyph of the other, so comparing the counts is
    // enough.
    return exact && !missing ? other.GetGlyphCount() < GetGlyphCount() : missing;
}

void CSwfFont::ForgetDefinitions()
{
    m_characterId = kNotDefined;
    for (const auto& glyph : m_glyphs)
        glyph->m_definitionId = kNotDefined;
}

} // namespace zanvo
