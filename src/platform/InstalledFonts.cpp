/*
 * Answers questions about the fonts that fontconfig knows and opens them through FreeType for
 * their outlines. The family list is built once, at first use, and kept for the process, so the
 * lookups agree with each other and do not see fonts installed later. FontFaces works apart from
 * that list: it takes a sorted match list from a cache of its thread, opens faces from it on
 * demand and holds them until it is destroyed.
 */
#include "platform/InstalledFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <QHash>

#include <algorithm>

namespace zanvo {

namespace {

struct MetricTwin {
    QStringView installed;
    QStringView replaces;
};

// Two rows can replace the same name. The first installed row then sets the format: with both
// Liberation Sans and Arimo present, Arial takes that of Liberation Sans.
constexpr MetricTwin kMetricTwins[] = {
    {u"Liberation Sans", u"Arial"},
    {u"Liberation Sans Narrow", u"Arial Narrow"},
    {u"Liberation Serif", u"Times New Roman"},
    {u"Liberation Mono", u"Courier New"},
    {u"Arimo", u"Arial"},
    {u"Tinos", u"Times New Roman"},
    {u"Cousine", u"Courier New"},
};

// Makes a C release function the deleter of a unique_ptr, which calls it only for a pointer that
// is not null.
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
using ObjectSet = std::unique_ptr<FcObjectSet, Deleter<FcObjectSetDestroy>>;

Pattern ScalableFonts()
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    return pattern;
}

// The best match first, then the fonts that add characters.
FontSet SortFonts(const QString& face, bool bold, bool italic)
{
    const Pattern pattern = ScalableFonts();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face.toUtf8().constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // FcFontSort expects a pattern that has been through both steps, the configuration's
    // substitutions first and then the defaults for what is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result;
    return FontSet(FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
}

QStringList FamilyNames(const FcPattern* font)
{
    QStringList names;
    // The number of names found so far is the index of the next one. A font with two names is
    // asked for 0, 1 and 2, and the last request ends the loop.
    for (FcChar8* name = nullptr; FcPatternGetString(font, FC_FAMILY, int(names.size()), &name) == FcResultMatch;)
        names << QString::fromUtf8(reinterpret_cast<const char*>(name));
    return names;
}

struct FontList {
    QStringList names;
    // A family stored in several formats counts as TrueType when any of its fonts is.
    QHash<QString, FontFormat> formats;
};

FontList ListFonts()
{
    const ObjectSet wanted(FcObjectSetCreate());
    FcObjectSetAdd(wanted.get(), FC_FAMILY);
    FcObjectSetAdd(wanted.get(), FC_FONTFORMAT);
    const FontSet fonts(FcFontList(nullptr, ScalableFonts().get(), wanted.get()));
    FontList list;
    for (int index = 0; fonts && index < fonts->nfont; ++index) {
        FcChar8* format = nullptr;
        const bool isTrueType = FcPatternGetString(fonts->fonts[index], FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                                qstrcmp(reinterpret_cast<const char*>(format), "TrueType") == 0;
        for (const QString& name : FamilyNames(fonts->fonts[index])) {
            list.names << name;
            // TrueType overwrites while another format only fills a gap, so the order of the fonts
            // does not matter: OtherOutline then TrueType gives TrueType, and so does the reverse.
            if (isTrueType || !list.formats.contains(name))
                list.formats.insert(name, isTrueType ? FontFormat::TrueType : FontFormat::OtherOutline);
        }
    }
    // Runs after the system's own fonts are in, so a real Arial keeps its own format and the twin
    // adds only a second copy of the name, which is removed below.
    for (const MetricTwin& twin : kMetricTwins) {
        const QString installed = twin.installed.toString();
        const QString replaced = twin.replaces.toString();
        if (list.formats.contains(installed)) {
            list.names << replaced;
            if (!list.formats.contains(replaced))
                list.formats.insert(replaced, list.formats.value(installed));
        }
    }
    list.names.removeDuplicates();
    list.names.sort(Qt::CaseInsensitive);
    return list;
}

const FontList& InstalledFontList()
{
    // The first caller builds the list while others wait. The references handed out stay valid
    // until the process ends.
    static const FontList list = ListFonts();
    return list;
}

} // namespace

const QStringList& GetInstalledFonts()
{
    return InstalledFontList().names;
}

FontFormat GetInstalledFontFormat(const QString& face)
{
    return InstalledFontList().formats.value(face, FontFormat::NotInstalled);
}

bool IsFontInstalled(const QString& face)
{
    return GetInstalledFonts().contains(face);
}

QString FindSubstituteFont(const QString& face)
{
    // A match that differs only in case wins, and is returned in the spelling of the list.
    for (const QString& installed : GetInstalledFonts()) {
        if (installed.compare(face, Qt::CaseInsensitive) == 0)
            return installed;
    }
    const FontSet fonts = SortFonts(face, false, false);
    const QString family = fonts && fonts->nfont > 0 ? FamilyNames(fonts->fonts[0]).value(0) : QString();
    // fontconfig may answer with a twin, which is given under the name it replaces: Liberation
    // Sans becomes Arial. An empty family matches no twin and is returned empty.
    const auto twin = std::ranges::find(kMetricTwins, family, &MetricTwin::installed);
    return twin == std::end(kMetricTwins) ? family : twin->replaces.toString();
}

bool IsBitmapOnlyFont(const QString& face)
{
    if (face.isEmpty() || IsFontInstalled(face))
        return false;
    const Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face.toUtf8().constData()));
    // The reverse of ScalableFonts: asks for fonts without outlines. Names in the scalable list
    // have already been answered above.
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcFalse);
    const ObjectSet wanted(FcObjectSetCreate());
    FcObjectSetAdd(wanted.get(), FC_FAMILY);
    const FontSet fonts(FcFontList(nullptr, pattern.get(), wanted.get()));
    return fonts && fonts->nfont > 0;
}

struct FontFaces::Matches {
    // A failed sort leaves no set and counts as no fonts, so a check of the count also guards the
    // pointer.
    int Count() const { return fonts ? fonts->nfont : 0; }

    FontSet fonts;
};

// Sorting is slow, and a text field asks at every drawing.
std::shared_ptr<FontFaces::Matches> FontFaces::FindMatches(const QString& face, bool bold, bool italic)
{
    constexpr size_t kMaxCached = 64;
    thread_local std::map<std::tuple<QString, bool, bool>, std::shared_ptr<Matches>> cache;
    // The whole cache goes once it holds 65 entries. Objects still using a match list share its
    // ownership, so theirs survives.
    if (cache.size() > kMaxCached)
        cache.clear();
    std::shared_ptr<Matches>& matches = cache[{face, bold, italic}];
    if (!matches)
        matches = std::make_shared<Matches>(Matches{SortFonts(face, bold, italic)});
    return matches;
}

FontFaces::FontFaces(const QString& face, bool bold, bool italic, int pixelHeight)
    : m_bold(bold), m_italic(italic), m_pixelHeight(pixelHeight), m_matches(FindMatches(face, bold, italic))
{
    // The library must exist before FaceAt opens a face in it. If either step fails, m_main stays
    // null and FaceWith returns null for every character.
    if (m_matches->Count() > 0 && FT_Init_FreeType(&m_library) == 0)
        m_main = FaceAt(0);
}

FontFaces::~FontFaces()
{
    // Closes all faces too, so no face or glyph slot obtained from this object may be used
    // afterwards. A library that was never made is null, which FreeType merely answers with an
    // error code.
    FT_Done_FreeType(m_library);
}

FT_Face FontFaces::FaceAt(int position)
{
    // The entry starts as null before anything is tried, so a font that cannot be opened is
    // remembered as such and not tried again.
    const auto [entry, isNew] = m_faces.try_emplace(position, nullptr);
    const FcPattern* font = m_matches->fonts->fonts[position];
    FcChar8* file = nullptr;
    if (!isNew || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return entry->second;
    // One file can hold several faces, as a font collection does; the index picks one, and 0 is
    // the first.
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, reinterpret_cast<const char*>(file), index, &face) == 0 && FT_IS_SCALABLE(face) &&
        FT_Set_Pixel_Sizes(face, 0, m_pixelHeight == kDesignSize ? face->units_per_EM : FT_UInt(m_pixelHeight)) == 0)
        entry->second = face;
    return entry->second;
}

FT_Face FontFaces::FaceWith(char32_t character)
{
    // Goes from the best match down. The character set comes from the pattern, so fonts without
    // the character are not opened, and one that has it but fails to open is passed over.
    for (int position = 0; m_main && position < m_matches->Count(); ++position) {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(m_matches->fonts->fonts[position], FC_CHARSET, 0, &characters) == FcResultMatch &&
            FcCharSetHasChar(characters, character) && FaceAt(position))
            return FaceAt(position);
    }
    return m_main;
}

FT_GlyphSlot FontFaces::LoadGlyph(FT_Face face, unsigned index, int flags) const
{
    // The result is the face's single slot, which the next load from the same face overwrites.
    if (!face || FT_Load_Glyph(face, index, flags | FT_LOAD_NO_BITMAP) != 0)
        return nullptr;
    // Only a missing style is imitated; a face that is already bold would otherwise be thickened
    // twice.
    if (m_bold && !(face->style_flags & FT_STYLE_FLAG_BOLD))
        FT_GlyphSlot_Embolden(face->glyph);
    if (m_italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC))
        FT_GlyphSlot_Oblique(face->glyph);
    return face->glyph;
}

} // namespace zanvo
