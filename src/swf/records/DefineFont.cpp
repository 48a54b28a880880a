/*
 * Converts fonts between SWF tags, glyph lists in memory and the document archive. CFontCore
 * handles the outlines and their offset table, and CDefineFont2 adds the name, character codes and
 * metrics around them. Codes, advances and bounds are matched to glyphs by index, so the glyphs
 * have to be read before the tables that are sized by their count. When writing, a table entry
 * that is missing becomes a zero or an empty rectangle, which keeps each table as long as the
 * glyph list.
 */
#include "swf/records/DefineFont.h"

#include "platform/Archive.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CFontCore, 1);
ZANVO_SERIAL_CLASS(CDefineFont, 1);
ZANVO_SERIAL_CLASS(CDefineFont2, 2);

namespace {

[[maybe_unused]] const bool kRegistered =
    RegisterTagClass<CDefineFont>({TagCode::DefineFont}) && RegisterTagClass<CDefineFont2>({TagCode::DefineFont2});

constexpr CFontInfo::FlagBits kFlagBits = {
    .bold = 0x01, .italic = 0x02, .smallText = 0x20, .ansi = 0x10, .shiftJis = 0x40, .wideCodes = 0x04};
// This bit and the next describe the layout of the tag rather than the font, so they stay out of
// kFlagBits and WriteSwf sets them afresh.
constexpr int kWideOffsets = 0x08;
constexpr int kHasLayout = 0x80;

} // namespace

const CShapeRecords* CFontCore::GetGlyph(std::uint32_t index) const
{
    // The index is unsigned, so a negative number passed in becomes a huge one and also gives
    // null.
    return index < m_glyphs.size() ? m_glyphs[index].get() : nullptr;
}

int CFontCore::AddGlyph(std::unique_ptr<CShapeRecords> glyph)
{
    // The glyph must not be null. The returned index is the one by which codes and metrics find
    // it.
    glyph->SetParent(this);
    m_glyphs.push_back(std::move(glyph));
    return GetGlyphCount() - 1;
}

// The glyphs follow each other, so their offsets are not needed.
bool CFontCore::ReadGlyphs(CSwfArchive& archive, int count)
{
    for (int i = 0; i < count; ++i) {
        auto glyph = std::make_unique<CShapeRecords>();
        // Each glyph starts on a byte boundary, so bits left over from the one before must be
        // dropped.
        archive.ResetBits();
        if (!glyph->ReadSwf(archive))
            return false;
        AddGlyph(std::move(glyph));
    }
    return true;
}

void CFontCore::WriteGlyphs(CSwf& swf, OffsetTable table) const
{
    const bool wide = table == OffsetTable::WideWithEnd;
    const int tableStart = swf.GetAlignedPosition();
    // The offsets are known only once the glyphs are written, so zeros reserve their place. They
    // count from the start of the table: with two glyphs the first offset is 4 in the narrow
    // table, and 12 in the wide one, which has an extra entry for the end of the glyphs.
    swf.WriteBytes(QByteArray(wide ? 4 * (GetGlyphCount() + 1) : 2 * GetGlyphCount(), 0));

    std::vector<int> offsets;
    for (const auto& glyph : m_glyphs) {
        offsets.push_back(swf.GetAlignedPosition() - tableStart);
        glyph->WriteGlyph(swf, true);
    }
    const int end = swf.GetAlignedPosition() - tableStart;
    if (wide)
        offsets.push_back(end);

    // Goes back to fill in the reserved table, then returns to the end so that later fields follow
    // the glyphs.
    swf.SeekTo(tableStart);
    for (int offset : offsets)
        wide ? swf.WriteUI32(offset) : swf.WriteUI16(offset);
    swf.RestorePosition();
}

bool CFontCore::ReadSwf(CSwfArchive& archive)
{
    ClearGlyphs();
    if (!CCharacter::ReadSwf(archive))
        return false;
    if (archive.BytesLeft() == 0)
        return true;
    // The first offset is also the size of the offset table.
    std::uint16_t tableSize = 0;
    // A first offset of 6 means three entries of two bytes, so three glyphs. Two of those bytes
    // have just been read, which leaves 4 to skip.
    return archive.ReadWords(&tableSize) && archive.Seek(tableSize - 2, true) && ReadGlyphs(archive, tableSize / 2);
}

void CFontCore::WriteSwf(CSwf& swf)
{
    swf.BeginTag(GetCode());
    swf.WriteUI16(GetCharacterId());
    WriteGlyphs(swf, OffsetTable::Narrow);
    swf.EndTag();
}

void CFontCore::CopyFrom(const CChild& other)
{
    if (const auto* font = CopySource<CFontCore>(other)) {
        Assign(*font);
        m_glyphs = CloneRecords(font->m_glyphs, this);
    }
}

bool CFontCore::IsEqual(const CChild& other) const
{
    const auto* font = dynamic_cast<const CFontCore*>(&other);
    return font && AreRecordsEqual(m_glyphs, font->m_glyphs) && CCharacter::IsEqual(other);
}

void CFontCore::Serialize(CArchive& ar)
{
    CCharacter::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    ar.Version(1);
    ar.MapObject(this);
    SerializeRecords(ar, m_glyphs, this);
}

void CDefineFont::Serialize(CArchive& ar)
{
    CFontCore::Serialize(ar);
    ar.Version(1);
}

bool CDefineFont2::ReadSwf(CSwfArchive& archive)
{
    ClearGlyphs();
    m_info = {};
    m_layout = {};
    std::uint8_t flags = 0;
    std::uint16_t count = 0;
    if (!CCharacter::ReadSwf(archive) || !(archive.ReadBytes(&flags, 1) && archive.ReadBytes(&m_info.language, 1)) ||
        !archive.ReadString(m_info.name, CSwfArchive::kLengthPrefixed) || !archive.ReadWords(&count))
        return false;
    m_info.encoding = CFontInfo::Encoding::Ansi;
    m_info.SetFlags(kFlagBits, flags);

    // A device font often ends here, without the offset of its empty code table.
    if (count == 0 && archive.BytesLeft() == 0)
        return true;
    // The table has one entry more than there are glyphs, for the offset of the codes. Three
    // glyphs with wide offsets skip 4 * 4 = 16 bytes.
    return archive.Seek((flags & kWideOffsets ? 4 : 2) * (count + 1), true) && ReadGlyphs(archive, count) &&
           ReadCodes(archive, flags & kFlagBits.wideCodes) && (!(flags & kHasLayout) || ReadLayout(archive));
}

bool CDefineFont2::ReadCodes(CSwfArchive& archive, bool wide)
{
    // The zeros matter for narrow codes: one byte is read into each two-byte element, and the
    // other byte must already be 0.
    m_info.codes.fill(0, GetGlyphCount());
    return std::ranges::all_of(
        m_info.codes, [&](char16_t& code) { return wide ? archive.ReadCharCode(code) : archive.ReadBytes(&code, 1); });
}

bool CDefineFont2::ReadLayout(CSwfArchive& archive)
{
    // The list needs its full size before the words are read straight into its storage.
    m_layout.advances.resize(GetGlyphCount());
    return archive.ReadWords(&m_layout.ascent) && archive.ReadWords(&m_layout.descent) &&
           archive.ReadWords(&m_layout.leading) && archive.ReadWords(m_layout.advances.data(), GetGlyphCount());
}

void CDefineFont2::WriteSwf(CSwf& swf)
{
    const int flags =
        m_info.GetFlags(kFlagBits, swf.GetVersion()) | kWideOffsets | (m_layout.IsPresent() ? kHasLayout : 0);
    // Taken from the flags as they will be written, so that the stored codes and kerning pairs
    // have the width that the tag announces.
    const bool wideCodes = flags & kFlagBits.wideCodes;
    swf.BeginTag(TagCode::DefineFont2);
    swf.WriteUI16(GetCharacterId());
    swf.WriteUI8(flags);
    swf.WriteUI8(m_info.language);
    swf.WriteString(m_info.name, true);
    swf.WriteUI16(GetGlyphCount());
    WriteGlyphs(swf, OffsetTable::WideWithEnd);
    for (int i = 0; i < GetGlyphCount(); ++i)
        swf.WriteCharCode(m_info.codes.value(i), wideCodes);
    if (m_layout.IsPresent())
        WriteLayout(swf, wideCodes);
    swf.EndTag();
}

void CDefineFont2::WriteLayout(CSwf& swf, bool wideCodes) const
{
    for (int metric : {m_layout.ascent, m_layout.descent, m_layout.leading})
        swf.WriteUI16(metric);
    for (int i = 0; i < GetGlyphCount(); ++i)
        swf.WriteUI16(m_layout.advances.value(i));
    // Players do not use the bounds, so empty ones do for a font that has none.
    for (int i = 0; i < GetGlyphCount(); ++i)
        swf.WriteRect(m_layout.bounds.value(i));
    swf.WriteUI16(static_cast<int>(m_layout.kerning.size()));
    for (const KerningRecord& pair : m_layout.kerning) {
        swf.WriteCharCode(pair.first, wideCodes);
        swf.WriteCharCode(pair.second, wideCodes);
        swf.WriteUI16(pair.adjustment);
    }
}

void CDefineFont2::CopyFrom(const CChild& other)
{
    if (!CopySource<CFontCore>(other))
        return;
    CFontCore::CopyFrom(other);
    const auto* font = dynamic_cast<const CDefineFont2*>(&other);
    // Any CFontCore can be the source. One without a layout empties the layout here, because the
    // old metrics would not fit the new glyphs, while m_info stays as it was.
    m_layout = font ? font->m_layout : FontLayout();
    if (font)
        m_info = font->m_info;
}

bool CDefineFont2::IsEqual(const CChild& other) const
{
    const auto* font = dynamic_cast<const CDefineFont2*>(&other);
    return font && font->m_info.IsEqual(m_info) && font->m_layout == m_layout && CFontCore::IsEqual(other);
}

void CDefineFont2::Serialize(CArchive& ar)
{
    CFontCore::Serialize(ar);
    const int version = ar.Version(2);
    ar.Array(m_info.codes, [&](char16_t& code) { ar.Word(code); });
    ar.Array(m_layout.advances, [&](std::int16_t& advance) { ar.Short(advance); });
    ar.Array(m_layout.bounds, [&](IntRect& rect) {
        for (int* side : {&rect.left, &rect.top, &rect.right, &rect.bottom})
            ar.Int(*side);
    });
    ar.Array(m_layout.kerning, [&](KerningRecord& pair) {
        ar.Word(pair.first);
        ar.Word(pair.second);
        ar.Short(pair.adjustment);
    });
    m_info.SerializeDescription(ar);
    for (std::int16_t* metric : {&m_layout.ascent, &m_layout.descent, &m_layout.leading})
        ar.Short(*metric);
    // Archives of version 1 do not hold this byte; reading it from them would shift everything
    // that follows.
    if (version >= 2)
        ar.Byte(m_info.smallText);
}

} // namespace zanvo
