#include "model/output/OutputSupport.h"
#include "platform/CodePage.h"
#include "shapes/ShapeCore.h"
#include "swf/writer/TagView.h"
#include "text/fonts/SwfFont.h"

namespace zanvo {

namespace {

constexpr int kFirstSmallTextVersion = 7;
constexpr int kMaxNarrowOffset = 0xFFFF;
// What a sprite around a coarser shape must save, in bytes.
constexpr int kWrapperCost = 25;

enum FontFlag {
    kFlagBold = 0x01,
    kFlagItalic = 0x02,
    kFlagWideCodes = 0x04,
    kFlagWideOffsets = 0x08,
    kFlagAnsi = 0x10,
    kFlagSmallText = 0x20,
    kFlagShiftJis = 0x40,
    kFlagHasLayout = 0x80,
};

enum Language { kNoLanguage, kLatin, kJapanese, kKorean, kSimplifiedChinese, kTraditionalChinese };

constexpr int kShiftJisPage = 932;

Language GetCodePageLanguage()
{
    constexpr std::pair<int, Language> kPages[] = {
        {kShiftJisPage, kJapanese}, {949, kKorean}, {936, kSimplifiedChinese}, {950, kTraditionalChinese}};
    const auto page = std::ranges::find(kPages, kAnsiCodePage.Get(), &std::pair<int, Language>::first);
    return page == std::end(kPages) ? kLatin : page->second;
}

// The language only steers where a player breaks lines. It is that of the first of these pages that holds the
// leading run of codes that some page holds whole.
Language GetLanguage(const std::vector<const CGlyphCore*>& glyphs)
{
    if (glyphs.empty())
        return GetCodePageLanguage();
    constexpr std::pair<int, Language> kPages[] = {{1252, kLatin},
                                                   {kShiftJisPage, kJapanese},
                                                   {949, kKorean},
                                                   {936, kSimplifiedChinese},
                                                   {950, kTraditionalChinese}};
    QString codes;
    for (const CGlyphCore* glyph : glyphs)
        codes += QChar(glyph->GetCode());
    const std::vector<int> held = GetStrCodePages(codes);
    const auto page = std::ranges::find_if(
        kPages, [&](const auto& page) { return CodePagesToCodePage(held, page.first) == page.first; });
    return page == std::end(kPages) ? kNoLanguage : page->second;
}

unsigned GetWrittenCode(const CGlyphCore& glyph, int swfVersion)
{
    return swfVersion < kFirstUnicodeVersion && glyph.GetCode() > 0xFF ? WideCharToAnsi(glyph.GetCode())
                                                                       : glyph.GetCode();
}

// How many embedded fonts of each name the movie holds.
struct WrittenFontNames {
    std::map<QString, int> counts;
};

bool IsFlashTypeDefinition(const CSwfFont& font, const CSwf& swf)
{
    return !swf.IsPreviewMode() && IsFlashFontType(font.GetFontType()) && swf.GetVersion() >= kFirstFlashTypeVersion;
}

// One font tag.
class FontTagWriter {
public:
    FontTagWriter(const CSwfFont& font, CSwf& swf)
        : m_font(font), m_swf(swf), m_flashType(IsFlashTypeDefinition(font, swf))
    {
        for (int index = 0; !font.IsDevice() && index < font.GetGlyphCount(); ++index) {
            const CGlyphCore& glyph = font.GetGlyph(index)->GetCore();
            m_glyphs.push_back(&glyph);
            m_offsets.push_back(m_shapes.GetAlignedPosition());
            glyph.GetRecords().WriteGlyph(m_shapes, m_flashType || IsPixelFontType(font.GetFontType()));
        }
        m_offsets.push_back(m_shapes.GetAlignedPosition());
    }

    // Answers the id, which is that of an earlier font when this one turns out to be the same. A tag of glyphs alone
    // leaves its body after the id in `glyphFont`.
    int Write(bool isFull, std::optional<QByteArray>& glyphFont)
    {
        const CharacterId id = m_swf.NextCharacterId();
        const bool wideOffsets = NeedsWideOffsets(isFull);
        glyphFont.reset();
        if (isFull || wideOffsets) {
            WriteFullFont(id, wideOffsets);
            m_swf.EndTag();
        } else {
            const int start = m_swf.GetAlignedPosition();
            m_swf.BeginTag(TagCode::DefineFont);
            m_swf.WriteUI16(id);
            WriteShapes(m_glyphs.size(), false);
            m_swf.EndTag();
            glyphFont = TagView::At(m_swf.GetCurrentOutputBuffer().sliced(start))->BodyFrom(2).toByteArray();
        }
        const CharacterId kept = m_swf.IsPreviewMode() ? id : m_swf.FindDuplicateFont();
        // A dropped tag leaves its number to the next font of the name.
        if (kept != id && m_countedName)
            --m_swf.State<WrittenFontNames>().counts[*m_countedName];
        if (kept == id && m_flashType)
            WriteAlignZones(id);
        return kept;
    }

private:
    // Offsets are counted from the start of the table. A full tag also holds the offset of the code table, which
    // comes after the last glyph; a tag of glyphs alone holds only where each glyph starts.
    bool NeedsWideOffsets(bool isFull) const
    {
        const auto glyphCount = std::ssize(m_glyphs);
        if (isFull)
            return 2 * (glyphCount + 1) + m_offsets.back() > kMaxNarrowOffset;
        return glyphCount > 0 && 2 * glyphCount + m_offsets[glyphCount - 1] > kMaxNarrowOffset;
    }

    void WriteShapes(size_t offsetCount, bool wide)
    {
        const int tableSize = static_cast<int>(offsetCount) * (wide ? 4 : 2);
        for (const int offset : std::span(m_offsets).first(offsetCount))
            wide ? m_swf.WriteUI32(tableSize + offset) : m_swf.WriteUI16(tableSize + offset);
        m_swf.WriteBytes(m_shapes.GetCurrentOutputBuffer());
    }

    void WriteFullFont(CharacterId id, bool wideOffsets)
    {
        const int version = m_swf.GetVersion();
        const bool unicode = version >= kFirstUnicodeVersion;
        const bool hasLayout = m_font.IsForTextField() && !m_glyphs.empty();
        const bool wideCodes = unicode || std::ranges::any_of(m_glyphs, [=](auto* glyph) {
                                   return GetWrittenCode(*glyph, version) > 0xFF;
                               });
        const bool smallText = version >= kFirstSmallTextVersion && IsPixelSnappedFontType(m_font.GetFontType());
        const int encoding = unicode ? 0 : kAnsiCodePage.Get() == kShiftJisPage ? kFlagShiftJis : kFlagAnsi;

        m_swf.BeginTag(m_flashType ? TagCode::DefineFont3 : TagCode::DefineFont2);
        m_swf.WriteUI16(id);
        m_swf.WriteUI8(hasLayout * kFlagHasLayout | smallText * kFlagSmallText | encoding |
                       wideOffsets * kFlagWideOffsets | wideCodes * kFlagWideCodes | m_font.IsItalic() * kFlagItalic |
                       m_font.IsBold() * kFlagBold);
        m_swf.WriteUI8(unicode && !m_swf.IsPreviewMode() ? GetLanguage(m_glyphs) : kNoLanguage);
        m_swf.WriteString(MakeUniqueName(), true);
        m_swf.WriteUI16(static_cast<int>(m_glyphs.size()));
        WriteShapes(m_offsets.size(), wideOffsets);
        for (const CGlyphCore* glyph : m_glyphs)
            m_swf.WriteCharCode(char16_t(GetWrittenCode(*glyph, version)), wideCodes);
        if (hasLayout)
            WriteLayout();
    }

    // A player would mix up two fonts of one name. The duplicate search passes over the names of fonts with glyphs,
    // so a repeated font is still found. A device font is the system's font of that name.
    QString MakeUniqueName()
    {
        const QString name = m_font.GetSwfName();
        if (m_font.IsDevice())
            return name;
        const int earlier = m_swf.State<WrittenFontNames>().counts[name]++;
        m_countedName = name;
        return earlier == 0 ? name : name + u':' + QString::number(earlier);
    }

    void WriteLayout()
    {
        const int scale = m_flashType ? kTwipsPerPixel : 1;
        const FontMetrics& metrics = m_font.GetMetrics();
        for (const int measure : {metrics.ascent, metrics.descent, metrics.leading})
            m_swf.WriteUI16(measure * scale);
        for (const CGlyphCore* glyph : m_glyphs)
            m_swf.WriteUI16(glyph->GetAdvance().x() * scale);
        // No player reads the glyphs' bounds or the kerning pairs.
        for (size_t index = 0; index < m_glyphs.size(); ++index) {
            m_swf.WriteRect({});
            m_swf.FlushBits();
        }
        m_swf.WriteUI16(0);
    }

    void WriteAlignZones(CharacterId id)
    {
        constexpr int kThickStrokes = 2 << 6;
        constexpr int kZonesPerGlyph = 2;
        constexpr int kBothAxes = 0x03;
        m_swf.BeginTag(TagCode::DefineFontAlignZones);
        m_swf.WriteUI16(id);
        m_swf.WriteUI8(kThickStrokes);
        for (size_t index = 0; index < m_glyphs.size(); ++index) {
            m_swf.WriteUI8(kZonesPerGlyph);
            for (int zone = 0; zone < kZonesPerGlyph; ++zone)
                m_swf.WriteUI32(0);
            m_swf.WriteUI8(kBothAxes);
        }
        m_swf.EndTag();
    }

    const CSwfFont& m_font;
    CSwf& m_swf;
    const bool m_flashType;
    std::vector<const CGlyphCore*> m_glyphs;
    // Written apart, since their size decides the form of the tag. There is one more offset for the end.
    CSwf m_shapes;
    std::vector<int> m_offsets;
    std::optional<QString> m_countedName;
};

int WriteGlyphShape(CSwf& swf, const CSwfGlyph& glyph, double tolerance)
{
    const CGlyphCore& core = glyph.GetCore();
    CShapeCore shape;
    CShapeWithStyle& layer = shape.AddShape();
    layer.CopyRecordsFrom(core.GetRecords());
    layer.Transform(CMatrix3::Scaling(core.GetRecordScale(), core.GetRecordScale()));
    layer.Fills().AddSolidFill(CColor(0, 0, 0));
    shape.MoveOrigin(glyph.GetShapeOrigin().ToPoint());

    int scale = 1;
    if (!swf.IsPreviewMode()) {
        shape.SetTolerance(tolerance);
        scale = shape.ComputeBestExportScale();
        if (scale > 1 && MeasureScaleSaving(shape, scale) < kWrapperCost)
            scale = 1;
    }
    shape.SetScale(scale);
    if (scale == 1) {
        swf.WriteCharacter(&shape);
        return shape.GetCharacterId();
    }

    // The sprite that enlarges the coarser shape again takes its id first; the shape goes in front of it.
    const CMatrix3 enlarging = CMatrix3::Scaling(scale, scale);
    swf.BeginNestedDefinition();
    swf.BeginDefineSprite(swf.NextCharacterId(), 1);
    swf.WriteCharacter(&shape);
    PlaceCharacter(swf, shape.GetCharacterId(), 1, {}, &enlarging);
    swf.EndDefineSprite(true);
    const int id = swf.FindDuplicateSprite();
    swf.EndNestedDefinition();
    return id;
}

} // namespace

// Names, codes and layout: what a field, a device font or a Flash Type font needs, and what the options ask for.
bool CSwfFont::NeedsFullDefinition(const CSwf& swf) const
{
    return m_forTextField || IsDevice() || swf.GetOptions().textAsText || IsFlashTypeDefinition(*this, swf);
}

int CompareCodeEntries(std::uint32_t a, std::uint32_t b)
{
    return a > b ? 1 : a < b ? -1 : 0;
}

// The player finds the glyphs of a field by a binary search of the codes. Each entry is the written code above the
// glyph's index, so glyphs of one code keep their order.
void CSwfFont::SortGlyphsByCode(int swfVersion)
{
    std::vector<std::uint32_t> entries;
    for (int index = 0; index < GetGlyphCount(); ++index)
        entries.push_back(GetWrittenCode(m_glyphs[index]->GetCore(), swfVersion) << 16 | unsigned(index));
    std::ranges::sort(entries, [](std::uint32_t a, std::uint32_t b) { return CompareCodeEntries(a, b) < 0; });
    std::vector<std::unique_ptr<CSwfGlyph>> sorted;
    for (const std::uint32_t entry : entries)
        sorted.push_back(std::move(m_glyphs[entry & 0xFFFF]));
    m_glyphs = std::move(sorted);
    for (int index = 0; index < GetGlyphCount(); ++index)
        m_indexes[m_glyphs[index]->GetCore().GetKey()] = index;
}

void CSwfFont::WriteDefinition(CSwf& swf, bool glyphsAsShapes, double quality)
{
    if (glyphsAsShapes) {
        const double tolerance = ToleranceFromQuality(quality);
        for (const auto& glyph : m_glyphs) {
            if (glyph->m_definitionId == kNotDefined && !glyph->GetCore().GetRecords().IsEmpty())
                glyph->m_definitionId = WriteGlyphShape(swf, *glyph, tolerance);
        }
        return;
    }
    if (swf.IsPreviewMode() && !m_forTextField && !IsDevice())
        return;
    // A device font writes no glyphs, so it has no layout and keeps its order.
    if (m_forTextField && !IsDevice())
        SortGlyphsByCode(swf.GetVersion());
    if (m_writtenTag && m_writtenTag->swfVersion == swf.GetVersion() && !NeedsFullDefinition(swf)) {
        SetCharacterId(swf.NextCharacterId());
        swf.BeginTag(TagCode::DefineFont);
        swf.WriteUI16(GetCharacterId());
        swf.WriteBytes(m_writtenTag->body);
        swf.EndTag();
        if (!swf.IsPreviewMode())
            SetCharacterId(swf.FindDuplicateFont());
        return;
    }
    std::optional<QByteArray> glyphFont;
    SetCharacterId(FontTagWriter(*this, swf).Write(NeedsFullDefinition(swf), glyphFont));
    m_writtenTag.reset();
    if (glyphFont)
        m_writtenTag = WrittenTag{swf.GetVersion(), std::move(*glyphFont)};
    // The glyphs are in the font now; a text drawn with them as shapes writes them again.
    if (!IsDevice()) {
        for (const auto& glyph : m_glyphs)
            glyph->m_definitionId = kNotDefined;
    }
}

} // namespace zanvo
