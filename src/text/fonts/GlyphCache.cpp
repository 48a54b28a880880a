/*
 * Keeps one cache of glyphs, metrics and kerning for each distinct font. Find first reduces a
 * description to the parts that matter, so that equal fonts meet in one entry; a new entry
 * measures its face at once, while glyphs and kerning pairs are added as they are asked for.
 */
#include "text/fonts/GlyphCache.h"

#include "player/text/DeviceFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace zanvo {

namespace {

constexpr int kMaxDeviceFontSize = 2048;

bool HasRealSize(const FontDescription& font)
{
    return font.device || IsPixelFontType(font.type);
}

} // namespace

CGlyphCache& CGlyphCache::Find(FontDescription font)
{
    if (font.device || !IsPixelFontType(font.type))
        font.type = kVectorFont;
    const int largest = font.device ? kMaxDeviceFontSize : CFontStyleCore::kMaxPixelFontSize;
    // The lower bound also keeps FromDesignUnits from dividing by zero for a pixel font.
    font.size = HasRealSize(font) ? std::clamp(font.size, 1, largest) : kEmSquare;
    static std::map<std::tuple<QString, int, bool, bool, bool, bool, FontType>, CGlyphCache> caches;
    const std::tuple key(font.face.toCaseFolded(), font.size, font.bold, font.italic, font.vertical, font.device,
                         font.type);
    // Entries of a map never move, so the reference stays good as more fonts are added.
    return caches.try_emplace(key, font).first->second;
}

CGlyphCache::CGlyphCache(const FontDescription& font)
    : m_description(font),
      m_faces(MapDeviceFontName(font.face), font.bold, font.italic,
              HasRealSize(font) ? font.size : FontFaces::kDesignSize),
      m_metrics(MeasureFace())
{
}

// A pixel font is rounded to whole pixels first.
int CGlyphCache::FromDesignUnits(double length) const
{
    // With 2048 units to the em, a length of 1000 gives 500 in a vector font. In a pixel font of
    // size 16 it is 7.8 pixels, rounded to 8, which makes 512.
    const int size = m_description.size;
    const int rounded = RoundToInt(length * size / m_faces.Main()->units_per_EM);
    return IsPixelFont() ? RoundToInt(double(rounded) * kEmSquare / size) : rounded;
}

FontMetrics CGlyphCache::MeasureFace() const
{
    const FT_Face face = m_faces.Main();
    if (!face)
        return {m_description.device ? m_description.size : kEmSquare, 0, 0};
    int ascent = face->ascender;
    int descent = -face->descender;
    // The clipping extent, where a font has one, is what its tallest accents need.
    if (const auto* table = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        table && table->usWinAscent > 0) {
        ascent = table->usWinAscent;
        descent = table->usWinDescent;
    }
    // The face's line height can be less than the clipping extent, hence the floor of zero.
    const int leading = FromDesignUnits(std::max(face->height - ascent - descent, 0));
    // Device text has the line height that the player gives it.
    if (m_description.device)
        return {int(face->size->metrics.ascender >> 6), -int(face->size->metrics.descender >> 6), leading};
    return {FromDesignUnits(ascent), FromDesignUnits(descent), leading};
}

int CGlyphCache::GetKerning(char16_t first, char16_t second)
{
    const FT_Face face = m_faces.Main();
    if (!face || !FT_HAS_KERNING(face))
        return 0;
    // The pair is stored as 0 before the face is asked, so a failed lookup is not repeated.
    const auto [entry, isNew] = m_kerning.try_emplace(std::uint32_t(first) << 16 | second, 0);
    FT_Vector amount{};
    if (isNew && FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second),
                                FT_KERNING_UNSCALED, &amount) == 0)
        entry->second = FromDesignUnits(double(amount.x));
    return entry->second;
}

const CGlyphCore& CGlyphCache::GetGlyph(GlyphKey key, FT_Face face)
{
    // The face counts only when the key is new; later calls get the glyph already built.
    return m_glyphs.try_emplace(key, *this, key, face).first->second;
}

} // namespace zanvo
