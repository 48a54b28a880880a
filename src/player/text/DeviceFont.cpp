#include "player/text/DeviceFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <map>

namespace zanvo {

namespace {

constexpr std::pair<QStringView, QStringView> kGenericFaces[] = {
    {u"_sans", u"Arial"},
    {u"_serif", u"Times New Roman"},
    {u"_typewriter", u"Courier New"},
    {u"_ゴシック", u"ＭＳ Ｐゴシック"},
    {u"_等幅", u"ＭＳ ゴシック"},
    {u"_明朝", u"ＭＳ Ｐ明朝"},
};

template <auto Destroy>
struct Deleter {
    template <class T>
    void operator()(T* object) const
    {
        Destroy(object);
    }
};
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPatternDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSetDestroy>>;

Pattern ScalableFamily(const QString& face)
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face.toUtf8().constData()));
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    return pattern;
}

// The best match first, then the fonts that add characters. Sorting is slow, and a field asks at every drawing.
std::shared_ptr<FcFontSet> FontsFor(const DeviceFontRequest& request)
{
    constexpr size_t kMaxCached = 64;
    thread_local std::map<std::tuple<QString, bool, bool>, std::shared_ptr<FcFontSet>> cache;
    if (cache.size() > kMaxCached)
        cache.clear();
    std::shared_ptr<FcFontSet>& fonts = cache[{request.face, request.bold, request.italic}];
    if (!fonts) {
        const Pattern pattern = ScalableFamily(request.face);
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result;
        fonts = FontSet(FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
    }
    return fonts;
}

class SystemFont final : public DeviceFont {
public:
    explicit SystemFont(const DeviceFontRequest& request) : m_request(request), m_fonts(FontsFor(request))
    {
        if (m_fonts && m_fonts->nfont > 0 && FT_Init_FreeType(&m_library) == 0)
            m_main = FaceAt(0);
    }
    ~SystemFont() override { FT_Done_FreeType(m_library); }

    bool IsOpen() const { return m_main != nullptr; }
    int Ascent() const override { return int(m_main->size->metrics.ascender >> 6); }
    int Height() const override { return Ascent() - int(m_main->size->metrics.descender >> 6); }
    int AverageCharWidth() override { return Advance(u'x'); }

    int Advance(char16_t character) override
    {
        const FT_GlyphSlot glyph = Load(character);
        return glyph ? int((glyph->advance.x + 32) >> 6) : 0;
    }

    Glyph Render(char16_t character) override
    {
        const FT_GlyphSlot glyph = Load(character);
        if (!glyph || FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL) != 0)
            return {};
        const FT_Bitmap& bitmap = glyph->bitmap;
        return {QImage(bitmap.buffer, int(bitmap.width), int(bitmap.rows), bitmap.pitch, QImage::Format_Alpha8).copy(),
                {glyph->bitmap_left, glyph->bitmap_top}};
    }

private:
    FT_Face FaceAt(int position)
    {
        const auto [entry, isNew] = m_faces.try_emplace(position, nullptr);
        FcChar8* file = nullptr;
        int index = 0;
        FcPatternGetInteger(m_fonts->fonts[position], FC_INDEX, 0, &index);
        if (isNew && FcPatternGetString(m_fonts->fonts[position], FC_FILE, 0, &file) == FcResultMatch) {
            FT_Face face = nullptr;
            if (FT_New_Face(m_library, reinterpret_cast<const char*>(file), index, &face) == 0 &&
                FT_IS_SCALABLE(face) && FT_Set_Pixel_Sizes(face, 0, FT_UInt(m_request.pixelHeight)) == 0)
                entry->second = face;
        }
        return entry->second;
    }

    FT_Face FaceWith(char16_t character)
    {
        for (int position = 0; position < m_fonts->nfont; ++position) {
            FcCharSet* characters = nullptr;
            if (FcPatternGetCharSet(m_fonts->fonts[position], FC_CHARSET, 0, &characters) == FcResultMatch &&
                FcCharSetHasChar(characters, character) && FaceAt(position))
                return FaceAt(position);
        }
        return m_main;
    }

    FT_GlyphSlot Load(char16_t character)
    {
        const FT_Face face = FaceWith(character);
        if (FT_Load_Char(face, character, FT_LOAD_NO_BITMAP) != 0)
            return nullptr;
        if (m_request.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD))
            FT_GlyphSlot_Embolden(face->glyph);
        if (m_request.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC))
            FT_GlyphSlot_Oblique(face->glyph);
        return face->glyph;
    }

    DeviceFontRequest m_request;
    std::shared_ptr<FcFontSet> m_fonts;
    FT_Library m_library = nullptr; // Owns the faces.
    std::map<int, FT_Face> m_faces;
    FT_Face m_main = nullptr;
};

} // namespace

QString MapDeviceFontName(const QString& name)
{
    const auto found = std::ranges::find(kGenericFaces, name, [](const auto& entry) { return entry.first; });
    return found == std::end(kGenericFaces) ? name : found->second.toString();
}

bool DeviceFontExists(const QString& face)
{
    if (std::ranges::any_of(kGenericFaces, [&](const auto& entry) { return entry.second == face; }))
        return true;
    const FontSet fonts(FcFontList(nullptr, ScalableFamily(face).get(), nullptr));
    return fonts && fonts->nfont > 0;
}

std::unique_ptr<DeviceFont> OpenSystemFont(const DeviceFontRequest& request)
{
    auto font = std::make_unique<SystemFont>(request);
    return font->IsOpen() ? std::move(font) : nullptr;
}

} // namespace zanvo
