/*
 * Works out the face, height and style that a text is drawn with, and cuts typed text down to what
 * an embedded font has glyphs for. ResolveFieldFont reads the font id and height out of a field's
 * record and hands them to ResolveFont, which gets the face from FaceOf and, for device text,
 * replaces one that the host lacks. A field without a font gets the default ResolvedFont.
 */
#include "player/text/FieldFont.h"

#include "player/Player.h"
#include "player/movie/ByteText.h"

namespace zanvo {

namespace {

QString FaceOf(const FontData& font, int version)
{
    // The generic Japanese names in code page 932, which old movies use whatever the system's page.
    constexpr std::pair<QByteArrayView, QStringView> kShiftJisNames[] = {
        {"_\x83\x53\x83\x56\x83\x62\x83\x4E", u"_ゴシック"},
        {"_\x93\x99\x95\x9D", u"_等幅"},
        {"_\x96\xBE\x92\xA9", u"_明朝"}};
    for (const auto& [bytes, name] : kShiftJisNames) {
        // Compared as raw bytes, before TextToWide has to choose an encoding for the name.
        if (font.name == bytes)
            return MapDeviceFontName(name.toString());
    }
    return MapDeviceFontName(TextToWide(font.name, font.isFont2 && version >= kFirstUtf8Version));
}

} // namespace

ResolvedFont ResolveFont(const CharacterPtr& font, int height, bool asDeviceFont)
{
    const FontData* data = font ? font->Get<FontData>() : nullptr;
    if (!data)
        return {};
    ResolvedFont resolved{FaceOf(*data, font->movie->version), height, data->bold, data->italic, data->smallText, font};
    if (asDeviceFont && !font->movie->player.Host().HasDeviceFont(resolved.face))
        resolved.face = data->shiftJis ? QStringLiteral("MS Pゴシック") : ResolvedFont().face;
    return resolved;
}

ResolvedFont ResolveFieldFont(const CharacterEntry& field)
{
    if (!field.HasFieldFlag(EditTextData::HasFont))
        return {};
    SwfReader record = field.data;
    // The reader is a copy, so field.data keeps its position. The id comes before the height, and
    // each read moves on, so their order matters.
    record.Skip(sizeof(EditTextData::flags));
    const CharacterPtr font = field.movie->FindCharacter(record.ReadU16());
    return ResolveFont(font, record.ReadU16(), field.IsDeviceField());
}

QString FilterForEmbeddedFont(const FontData& font, QStringView typed)
{
    QString kept;
    for (const QChar character : typed) {
        const bool asciiLetter = character.unicode() < 128 && character.isLetter();
        const QChar otherCase = character.isUpper() ? character.toLower() : character.toUpper();
        // With a font that has just "A", a typed "a" becomes "A"; an "é" without a glyph is
        // dropped, since only ASCII letters may change case.
        if (character == u'\r' || character == u'\n' || font.FindGlyphIndex(character.unicode()) >= 0)
            kept += character;
        else if (asciiLetter && font.FindGlyphIndex(otherCase.unicode()) >= 0)
            kept += otherCase;
    }
    return kept;
}

} // namespace zanvo
