/*
 * Converts static text between SWF tags and runs of glyphs, and works out its reading direction,
 * line breaks and alignment from the glyph positions alone. The tag stores advances, while a run
 * stores the absolute position of each glyph, so reading sums the advances with a pen and writing
 * takes the differences again. Style is stored only where it changes, and reader and writer
 * therefore have to carry the same pen and the same previous run from record to record. Empty runs
 * are passed over when writing, since their glyph count would read as the end of the text.
 */
#include "swf/records/DefineText.h"

#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/Matrix.h"

#include <cmath>

namespace zanvo {

ZANVO_SERIAL_CLASS(CTextCore, 2);
ZANVO_SERIAL_CLASS(CDefineText, 1);
ZANVO_SERIAL_CLASS(CDefineText2, 1);

namespace {

[[maybe_unused]] const bool kRegistered =
    RegisterTagClass<CDefineText>({TagCode::DefineText}) && RegisterTagClass<CDefineText2>({TagCode::DefineText2});

enum RecordFlag { kHasX = 0x01, kHasY = 0x02, kHasColor = 0x04, kHasFont = 0x08, kIsRecord = 0x80 };

constexpr qsizetype kMaxGlyphsPerRecord = 127;

// Positions come from files, so their sums wrap instead of overflowing.
std::int32_t Wrapped(qint64 value)
{
    // The callers add in 64 bits and only then narrow, so 2147483647 + 1 becomes -2147483648. The
    // same sum in 32 bits would be undefined behaviour.
    return static_cast<std::int32_t>(value);
}

bool ReadGlyphs(CSwfArchive& archive, CTextCore::GlyphBits bits, int count, GlyphRun& run, std::int32_t& penX)
{
    run.glyphs.clear();
    for (int i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        std::int32_t advance = 0;
        if (!archive.ReadUBits(index, bits.index) || !archive.ReadSBits(advance, bits.advance))
            return false;
        // The glyph gets the pen position before its own advance is added. From a pen at 100,
        // advances of 50 and 60 place glyphs at 100 and 150 and leave the pen at 210 for the next
        // record.
        run.glyphs.append({index, penX});
        penX = Wrapped(qint64{penX} + advance);
    }
    return true;
}

// Runs with the same key lie on one line.
int LineKey(const GlyphRun& run, bool isVertical)
{
    // Vertical text needs a run with at least one glyph here, so callers skip empty runs first.
    return isVertical ? run.glyphs.first().x : run.y;
}

// The stretch that something covers along its line.
struct Extent {
    double start = 0;
    double end = 0;

    static Extent Of(const CDoubleRect& rect, bool isVertical)
    {
        return isVertical ? Extent{rect.Top(), rect.Bottom()} : Extent{rect.Left(), rect.Right()};
    }
};

// The largest gaps between the lines and the sides of the whole text.
class Margins {
public:
    explicit Margins(Extent text) : m_text(text) {}

    void AddLine(Extent line)
    {
        const double lead = line.start - m_text.start;
        const double trail = line.end - m_text.end;
        m_lead = std::max(m_lead, std::abs(lead));
        // A line that beats the record moves the old record to m_previousTrail; any other line
        // leaves both alone.
        if (std::abs(trail) > m_trail)
            m_previousTrail = std::exchange(m_trail, std::abs(trail));
        // Half the sum of the signed gaps is how far the middle of the line lies from the middle
        // of the text. Equal gaps on both sides cancel out, and the rounding down ignores
        // differences of less than one unit.
        m_offCenter = std::max(m_offCenter, std::floor(std::abs(lead + trail) / 2));
    }

    CTextCore::Alignment Guess() const
    {
        using enum CTextCore::Alignment;
        if (m_offCenter >= m_lead && m_lead == m_previousTrail)
            return Justified;
        if (std::min(m_trail, m_offCenter) >= m_lead)
            return Left;
        return std::min(m_lead, m_offCenter) < m_trail ? Center : Right;
    }

private:
    Extent m_text;
    double m_lead = 0;
    double m_trail = 0;
    double m_previousTrail = 0;
    double m_offCenter = 0;
};

} // namespace

CDoubleRect CTextCore::GetBounds() const
{
    CDoubleRect bounds;
    for (const auto& record : m_records)
        bounds |= record->GetBounds();
    return bounds;
}

QPoint CTextCore::GetFirstGlyphOrigin() const
{
    return m_records.empty() ? QPoint() : m_records.front()->GetGlyphOrigin(0);
}

CTextCore::Flow CTextCore::GetTextFlow() const
{
    bool hasPair = false, rises = false, falls = false;
    for (const auto& record : m_records) {
        const QList<GlyphEntry>& glyphs = record->glyphs;
        for (qsizetype i = 1; i < glyphs.size(); ++i) {
            hasPair = true;
            rises |= glyphs[i].x > glyphs[i - 1].x;
            falls |= glyphs[i].x < glyphs[i - 1].x;
        }
    }
    // Only neighbours within a run are compared. A single rise decides for left to right, as does
    // a text without any pair; x positions that never change mean that the glyphs stand above each
    // other.
    if (!hasPair || rises)
        return Flow::LeftToRight;
    return falls ? Flow::RightToLeft : Flow::Vertical;
}

// The last line of a paragraph says nothing about its alignment, so it is never measured.
CTextCore::Alignment CTextCore::GetAlignment() const
{
    if (m_records.empty())
        return Alignment::Left;
    const bool isVertical = GetTextFlow() == Flow::Vertical;
    // Each run is measured once: that measures the outline of every glyph.
    std::vector<CDoubleRect> runBounds;
    CDoubleRect whole;
    // Entries stay parallel to m_records, null bounds included, because the loop below looks them
    // up by index.
    for (const auto& record : m_records)
        whole |= runBounds.emplace_back(record->GetBounds());
    Margins margins(Extent::Of(whole, isVertical));
    std::optional<int> lineKey;
    Extent line;

    for (size_t index = 0; index < m_records.size(); ++index) {
        const auto& record = m_records[index];
        const CDoubleRect& bounds = runBounds[index];
        if (bounds.IsNull())
            continue;
        const Extent run = Extent::Of(bounds, isVertical);
        if (lineKey == LineKey(*record, isVertical) && record != m_records.back()) {
            line = {std::min(line.start, run.start), std::max(line.end, run.end)};
            continue;
        }
        // A line reaches the margins only when a later run replaces it, so the one still open when
        // the loop ends is not counted.
        if (lineKey)
            margins.AddLine(line);
        line = run;
        lineKey = LineKey(*record, isVertical);
    }
    return margins.Guess();
}

QString CTextCore::GetText() const
{
    const bool isVertical = GetTextFlow() == Flow::Vertical;
    QString text;
    std::optional<int> lineKey;
    for (const auto& record : m_records) {
        // Comes before LineKey, which may need a first glyph. An empty run therefore neither adds
        // a line break nor changes the current line.
        if (record->glyphs.isEmpty())
            continue;
        if (lineKey && lineKey != LineKey(*record, isVertical))
            text += u"\r\n";
        lineKey = LineKey(*record, isVertical);
        text += record->GetText();
    }
    return text;
}

bool CTextCore::RemapCharacterId(CharacterId oldId, CharacterId newId)
{
    bool changed = false;
    for (const auto& record : m_records) {
        if (record->fontId == oldId) {
            record->fontId = newId;
            changed = true;
        }
    }
    return changed;
}

bool CTextCore::ReadStyle(CSwfArchive& archive, int flags, GlyphRun& run, std::int32_t& penX) const
{
    // Offsets are signed 16-bit values, widened here to the 32 bits of the pen: the word 0xFFF6
    // becomes -10.
    const auto readOffset = [&](std::int32_t& offset) {
        std::int16_t value = 0;
        const bool complete = archive.ReadWords(&value);
        offset = value;
        return complete;
    };
    // The tag splits the font: its id comes first and its height last, after colour and offsets.
    // An X offset replaces the pen instead of adding to it, and whatever has no flag keeps its
    // value from the record before.
    return (!(flags & kHasFont) || archive.ReadWords(&run.fontId)) &&
           (!(flags & kHasColor) || archive.ReadColor(run.color, HasAlpha())) &&
           (!(flags & kHasX) || readOffset(penX)) && (!(flags & kHasY) || readOffset(run.y)) &&
           (!(flags & kHasFont) || archive.ReadWords(&run.height));
}

bool CTextCore::ReadSwf(CSwfArchive& archive)
{
    ClearRecords();
    // Read only to get past it, as GetBounds measures the runs themselves.
    IntRect statedBounds;
    std::uint8_t indexBits = 0, advanceBits = 0, flags = 0, count = 0;
    if (!CCharacter::ReadSwf(archive) || !archive.ReadRect(statedBounds) || !archive.ReadMatrix(m_matrix) ||
        !(archive.ReadBytes(&indexBits, 1) && archive.ReadBytes(&advanceBits, 1)))
        return false;

    // Both live outside the loop because a record states only what differs from the one before.
    GlyphRun run;
    std::int32_t penX = 0;
    while (archive.ReadBytes(&flags, 1)) {
        // A zero byte, here or as the count, is the proper end. Data that stops without one
        // returns false, and the complete runs stay in the list.
        if (flags == 0)
            return true;
        if (!ReadStyle(archive, flags, run, penX) || !archive.ReadBytes(&count, 1))
            break;
        if (count == 0)
            return true;
        if (!ReadGlyphs(archive, {indexBits, advanceBits}, count, run, penX))
            break;
        AddRecord(run);
    }
    return false;
}

// The last glyph of a run advances to the next run if that continues the line.
int CTextCore::GetAdvance(std::size_t record, qsizetype glyph) const
{
    const GlyphRun& run = *m_records[record];
    const GlyphRun* next = record + 1 < m_records.size() ? m_records[record + 1].get() : nullptr;
    // The default makes the advance 0 when nothing continues the line. A glyph at 150 whose next
    // run starts at 210 on the same y gets 60.
    qint64 nextX = run.glyphs[glyph].x;
    if (glyph + 1 < run.glyphs.size())
        nextX = run.glyphs[glyph + 1].x;
    else if (next && !next->glyphs.isEmpty() && next->y == run.y)
        nextX = next->glyphs.first().x;
    return Wrapped(nextX - run.glyphs[glyph].x);
}

CTextCore::GlyphBits CTextCore::GetGlyphBits() const
{
    // The tag has a single pair of widths for all its records, so the widest index and advance
    // anywhere in the text decide. Both this and WriteGlyphs use GetAdvance, which guarantees that
    // the values fit.
    GlyphBits bits;
    for (std::size_t record = 0; record < m_records.size(); ++record) {
        const QList<GlyphEntry>& glyphs = m_records[record]->glyphs;
        for (qsizetype glyph = 0; glyph < glyphs.size(); ++glyph) {
            bits.index = std::max(bits.index, BitLength(glyphs[glyph].index));
            bits.advance = std::max(bits.advance, SignedBitCount(GetAdvance(record, glyph)));
        }
    }
    return bits;
}

void CTextCore::WriteStyle(CSwf& swf, const GlyphRun& run, const GlyphRun* previous, std::int32_t penX) const
{
    const GlyphRun& last = previous ? *previous : GlyphRun();
    // The first run states its font even if it equals the defaults. The other fields can be left
    // out then, because ReadSwf starts from the same default run and a pen at 0.
    const bool hasFont = !previous || run.fontId != last.fontId || run.height != last.height;
    const bool hasColor = run.color != last.color;
    const bool hasX = run.glyphs.first().x != penX;
    const bool hasY = run.y != last.y;

    swf.WriteUI8(kIsRecord | (hasFont ? kHasFont : 0) | (hasColor ? kHasColor : 0) | (hasY ? kHasY : 0) |
                 (hasX ? kHasX : 0));
    if (hasFont)
        swf.WriteUI16(run.fontId);
    if (hasColor)
        swf.WriteRgb(run.color, HasAlpha());
    if (hasX)
        swf.WriteUI16(run.glyphs.first().x);
    if (hasY)
        swf.WriteUI16(run.y);
    if (hasFont)
        swf.WriteUI16(run.height);
}

void CTextCore::WriteGlyphs(CSwf& swf, std::size_t record, GlyphBits bits) const
{
    const QList<GlyphEntry>& glyphs = m_records[record]->glyphs;
    for (qsizetype glyph = 0; glyph < glyphs.size(); ++glyph) {
        // A run of 300 glyphs is split into 127, 127 and 46. Each further part needs its own
        // header, or the reader would take the count for flags; without style flags, font, colour
        // and pen simply carry on.
        if (glyph % kMaxGlyphsPerRecord == 0) {
            if (glyph > 0)
                swf.WriteUI8(kIsRecord);
            swf.WriteUI8(static_cast<int>(std::min(glyphs.size() - glyph, kMaxGlyphsPerRecord)));
        }
        swf.WriteBits(glyphs[glyph].index, bits.index);
        swf.WriteBits(GetAdvance(record, glyph), bits.advance, true);
    }
}

void CTextCore::WriteSwf(CSwf& swf)
{
    // The widths stand ahead of the glyphs in the tag, so they are worked out before anything is
    // written.
    const GlyphBits bits = GetGlyphBits();
    const CDoubleRect bounds = GetBounds();
    swf.BeginTag(GetCode());
    swf.WriteUI16(GetCharacterId());
    swf.WriteRect(bounds.IsNull() ? IntRect() : bounds.ToRect());
    swf.WriteMatrix(&m_matrix, true);
    swf.WriteUI8(bits.index);
    swf.WriteUI8(bits.advance);

    const GlyphRun* previous = nullptr;
    std::int32_t penX = 0;
    for (std::size_t record = 0; record < m_records.size(); ++record) {
        const GlyphRun& run = *m_records[record];
        // A glyph count of 0 would end the text.
        if (run.glyphs.isEmpty())
            continue;
        WriteStyle(swf, run, previous, penX);
        WriteGlyphs(swf, record, bits);
        // Follows the pen as the reader will have it. If the next run continues the line, this is
        // its first x and WriteStyle leaves the X offset out; otherwise the pen stays at the last
        // glyph.
        penX = Wrapped(qint64{run.glyphs.last().x} + GetAdvance(record, run.glyphs.size() - 1));
        previous = &run;
    }
    swf.WriteUI8(0);
    swf.EndTag();
}

void CTextCore::CopyFrom(const CChild& other)
{
    if (const auto* text = CopySource<CTextCore>(other)) {
        Assign(*text);
        m_matrix = text->m_matrix;
        m_records = CloneRecords(text->m_records, this);
    }
}

bool CTextCore::IsEqual(const CChild& other) const
{
    const auto* text = dynamic_cast<const CTextCore*>(&other);
    return text && AreRecordsEqual(m_records, text->m_records) && text->m_matrix == m_matrix &&
           CCharacter::IsEqual(other);
}

void CTextCore::Serialize(CArchive& ar)
{
    CCharacter::Serialize(ar);
    const int version = ar.Version(2);
    ar.MapObject(this);
    ar.Array(m_records, [&](std::unique_ptr<CTextRecord>& record) {
        // Elements that do not exist yet when loading are created here, with this text as their
        // parent.
        if (!record)
            record = std::make_unique<CTextRecord>(GlyphRun(), this);
        record->Serialize(ar);
    });
    SerializeRecordMatrix(ar, m_matrix, version);
}

void CDefineText::Serialize(CArchive& ar)
{
    CTextCore::Serialize(ar);
    ar.Version(1);
}

void CDefineText2::Serialize(CArchive& ar)
{
    CTextCore::Serialize(ar);
    ar.Version(1);
}

} // namespace zanvo
