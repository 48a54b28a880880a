/*
 * Maps generic font names to real faces and opens installed fonts through FreeType. A caller maps
 * the name, then opens a font at one size and asks it for measures and glyph images. Each
 * character is looked up on its own, so one font object can draw from several faces.
 */
#include "player/text/DeviceFont.h"

#include "platform/InstalledFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace zanvo {

namespace {

// GetGenericFaceNames hands the names out in this order, and MapDeviceFontName matches them
// exactly, including case.
constexpr std::pair<QStringView, QStringView> kGenericFaces[] = {
    {u"_sans", u"Arial"},
    {u"_serif", u"Times New Roman"},
    {u"_typewriter", u"Courier New"},
    {u"_ゴシック", u"ＭＳ Ｐゴシック"},
    {u"_等幅", u"ＭＳ ゴシック"},
    {u"_明朝", u"ＭＳ Ｐ明朝"},
};

class SystemFont final : public DeviceFont {
public:
    explicit SystemFont(const DeviceFontRequest& request)
        : m_faces(request.face, request.bold, request.italic, std::max(request.pixelHeight, 1))
    {
    }

    // The measures below read the main face without a check, so the font may be used only when
    // this is true.
    bool IsOpen() const { return m_faces.Main() != nullptr; }
    int Ascent() const override { return int(m_faces.Main()->size->metrics.ascender >> 6); }
    // FreeType measures in 1/64 pixel, and the descender is negative below the baseline. An
    // ascender of 896 and a descender of -192 give 14 + 3 = 17.
    int Height() const override { return Ascent() - int(m_faces.Main()->size->metrics.descender >> 6); }
    int AverageCharWidth() override { return Advance(u'x'); }

    int Advance(char16_t character) override
    {
        const FT_GlyphSlot glyph = Load(character);
        // Adding 32 rounds to the nearest pixel: 500 / 64 is about 7.8 and becomes 8.
        return glyph ? int((glyph->advance.x + 32) >> 6) : 0;
    }

    Glyph Render(char16_t character) override
    {
        const FT_GlyphSlot glyph = Load(character);
        if (!glyph || FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL) != 0)
            return {};
        const FT_Bitmap& bitmap = glyph->bitmap;
        // The copy is needed because the bitmap belongs to the glyph slot, which FreeType reuses
        // at the next load.
        return {QImage(bitmap.buffer, int(bitmap.width), int(bitmap.rows), bitmap.pitch, QImage::Format_Alpha8).copy(),
                {glyph->bitmap_left, glyph->bitmap_top}};
    }

private:
    FT_GlyphSlot Load(char16_t character)
    {
        const FT_Face face = m_faces.FaceWith(character);
        // A glyph index is valid only in its own face, so the lookup and the load must use the
        // same one.
        return m_faces.LoadGlyph(face, FT_Get_Char_Index(face, character), FT_LOAD_DEFAULT);
    }

    FontFaces m_faces;
};

} // namespace

QString MapDeviceFontName(const QString& name)
{
    const auto found = std::ranges::find(kGenericFaces, name, [](const auto& entry) { return entry.first; });
    return found == std::end(kGenericFaces) ? name : found->second.toString();
}

QStringList GetGenericFaceNames()
{
    QStringList names;
    for (const auto& [name, face] : kGenericFaces)
        names << name.toString();
    return names;
}

bool DeviceFontExists(const QString& face)
{
    return std::ranges::any_of(kGenericFaces, [&](const auto& entry) { return entry.second == face; }) ||
           GetInstalledFonts().contains(face, Qt::CaseInsensitive);
}

std::unique_ptr<DeviceFont> OpenSystemFont(const DeviceFontRequest& request)
{
    auto font = std::make_unique<SystemFont>(request);
    // A font without a main face is dropped here, so callers receive either a usable font or null.
    return font->IsOpen() ? std::move(font) : nullptr;
}

} // namespace zanvo
