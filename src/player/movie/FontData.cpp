/*
 * Parses the two kinds of font definition and answers lookups from a character code to a glyph and
 * its advance. Glyph outlines are not decoded: each glyph is a reader placed at its outline within
 * the tag. The vectors glyphs, codes and advances are parallel, so one index serves all three. A
 * font of the first kind has no codes until ReadFontInfo supplies them, and until then lookups
 * give -1.
 */
#include "player/movie/FontData.h"

#include <algorithm>

namespace zanvo {

namespace {

QByteArray ReadFontName(SwfReader& reader)
{
    return SwfReader(reader.ReadBytes(reader.ReadU8())).ReadString().toByteArray();
}

// Offsets count from the start of their own table.
std::vector<SwfReader> ReadGlyphs(SwfReader& reader, size_t count, bool wideOffsets)
{
    const size_t tableStart = reader.Position();
    std::vector<SwfReader> glyphs;
    // Stops early when the tag ends, so the result can be shorter than count. A glyph's reader is
    // limited by the tag, not by the start of the next glyph.
    while (glyphs.size() < count && !reader.AtEnd())
        glyphs.push_back(reader.At(tableStart + (wideOffsets ? reader.ReadU32() : reader.ReadU16())));
    return glyphs;
}

std::vector<uint16_t> ReadCodes(SwfReader& reader, size_t count, bool wideCodes)
{
    std::vector<uint16_t> codes;
    while (codes.size() < count && !reader.AtEnd())
        codes.push_back(wideCodes ? reader.ReadU16() : reader.ReadU8());
    return codes;
}

} // namespace

FontData FontData::ReadDefineFont(SwfReader body)
{
    FontData font;
    // There is no count in the tag. The first offset equals the size of the offset table, so 6
    // means three 2-byte offsets. It is read through a copy because ReadGlyphs needs it again.
    const size_t count = SwfReader(body).ReadU16() / 2;
    font.glyphs = ReadGlyphs(body, count, false);
    return font;
}

FontData FontData::ReadDefineFont2(SwfReader body)
{
    enum Flag {
        Bold = 1,
        Italic = 2,
        WideCodes = 4,
        WideOffsets = 8,
        SmallText = 0x20,
        ShiftJis = 0x40,
        HasLayout = 0x80
    };
    const uint16_t flags = body.ReadU16(); // The high byte is the language.
    FontData font{.name = ReadFontName(body),
                  .isFont2 = true,
                  .hasInfo = true,
                  .bold = (flags & Bold) != 0,
                  .italic = (flags & Italic) != 0,
                  .shiftJis = (flags & ShiftJis) != 0,
                  .smallText = (flags & SmallText) != 0};
    const size_t count = body.ReadU16();
    // Without glyphs nothing more is read, and the font counts as a device font.
    if (count == 0)
        return font;
    const size_t tableStart = body.Position();
    font.glyphs = ReadGlyphs(body, count, flags & WideOffsets);
    // One more offset follows those of the glyphs and leads to the codes. With three 2-byte
    // offsets it lies at tableStart + 6, where ReadGlyphs has left the reader.
    body.Seek(tableStart + (flags & WideOffsets ? body.ReadU32() : body.ReadU16()));
    font.codes = ReadCodes(body, font.glyphs.size(), flags & WideCodes);
    font.hasLayout = flags & HasLayout;
    if (font.hasLayout) {
        font.ascent = body.ReadU16();
        font.descent = body.ReadU16();
        font.leading = body.ReadS16();
        font.advances.resize(font.glyphs.size());
        std::ranges::generate(font.advances, [&] { return body.ReadS16(); });
    }
    return font;
}

void FontData::ReadFontInfo(SwfReader body)
{
    enum Flag { WideCodes = 1, Bold = 2, Italic = 4, ShiftJis = 0x10, SmallText = 0x20 };
    // Fonts of the second kind set hasInfo themselves, so this tag never overrides them.
    if (std::exchange(hasInfo, true))
        return;
    name = ReadFontName(body);
    const uint8_t flags = body.ReadU8();
    bold = flags & Bold;
    italic = flags & Italic;
    shiftJis = flags & ShiftJis;
    smallText = flags & SmallText;
    // A device font has no glyphs to count, so the remaining bytes serve as an upper bound.
    // ReadCodes stops at the end: 6 bytes of wide codes give 3 entries.
    codes = ReadCodes(body, IsDeviceFont() ? body.Rest().size() : glyphs.size(), flags & WideCodes);
}

int FontData::FindGlyphIndex(int code) const
{
    auto found = std::ranges::lower_bound(codes, code);
    // Not every writer sorts the table.
    if (found == codes.end() || *found != code)
        found = std::ranges::find(codes, code);
    // A failed search leaves the index at codes.size(), which the next test turns into -1, as it
    // does for a code without a glyph.
    const auto index = size_t(found - codes.begin());
    return index < std::min(codes.size(), glyphs.size()) ? int(index) : -1;
}

int FontData::Advance(int glyphIndex) const
{
    // A negative index becomes a huge size_t and so gives 0 as well.
    return size_t(glyphIndex) < advances.size() ? advances[size_t(glyphIndex)] : 0;
}

} // namespace zanvo
