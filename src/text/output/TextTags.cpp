/*
 * Writes a text into a movie in one of three forms: glyph records at fixed positions, an edit
 * field, or a tag that refers to letters kept in memory for the stage. Static text measures its
 * glyphs first, then splits them into records wherever the style or the line changes. For a field,
 * the values are gathered in one EditTextFields and the flags are worked out from them afterwards,
 * so that order matters. Static text, and a field outside preview mode, is then compared with
 * earlier definitions, so a caller has to go on with the id returned and not with the one it
 * passed in.
 */
#include "text/output/TextTags.h"

#include "player/outline/LiveText.h"
#include "swf/Swf.h"
#include "swf/records/DefineEditText.h"
#include "text/TextObj.h"
#include "text/fonts/SwfFont.h"

namespace zanvo {

namespace {

// The glyph count of a record is written as one byte, so a longer run of like glyphs is split: 600
// of them give records of 255, 255 and 90.
constexpr size_t kMaxGlyphsPerRecord = 255;

// These bits form the first byte of a record. kIsRecord is set in each one, which tells a record
// from the zero byte that ends the list.
enum RecordFlag { kHasX = 0x01, kHasY = 0x02, kHasColor = 0x04, kHasFont = 0x08, kIsRecord = 0x80 };

// Zero means that both glyphs fit in one record. A change of x does not count, since the advances
// carry it. Font and size share a flag because they are written together.
int GetChangeFlags(const PlacedGlyph& from, const PlacedGlyph& to)
{
    return (from.fontId != to.fontId || from.size != to.size ? kHasFont : 0) |
           (from.color.GetArgb() != to.color.GetArgb() ? kHasColor : 0) |
           (from.position.y() != to.position.y() ? kHasY : 0);
}

// The order is fixed by the format: font id, colour, x, y and then the size, which stands last
// although it belongs to the font flag.
void WriteRecordStyle(CSwf& swf, const PlacedGlyph& glyph, int flags, bool withAlpha)
{
    swf.WriteUI8(kIsRecord | flags | (glyph.position.x() != 0 ? kHasX : 0));
    if (flags & kHasFont)
        swf.WriteUI16(glyph.fontId);
    if (flags & kHasColor)
        swf.WriteRgb(glyph.color, withAlpha);
    // This has to be the same test as the one in the flag byte, or a reader would take the bytes
    // that follow for something else.
    if (glyph.position.x() != 0)
        swf.WriteUI16(glyph.position.x());
    if (flags & kHasY)
        swf.WriteUI16(glyph.position.y());
    if (flags & kHasFont)
        swf.WriteUI16(glyph.size * kTwipsPerPixel);
}

// Rounds first and then holds the value within the range of the field's type instead of letting it
// wrap: for 16 unsigned bits 70000 gives 65535 and -5 gives 0.
template <class Field>
Field Clamped(double value)
{
    return Field(
        std::clamp<int>(RoundToInt(value), std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max()));
}

void FillFieldLayout(EditTextFields& fields, const CSwf& swf, const CTextObj& text)
{
    const TextContent& content = text.GetContent();
    const TextAlignment alignment = text.GetSelectionAlignment();
    // With HTML in effect the alignment is not set here, and the field keeps the one it was
    // constructed with.
    if (!text.IsHtmlEffective(&swf)) {
        fields.align = alignment == kAlignCenter  ? EditTextFields::kAlignCenter
                       : alignment == kAlignRight ? EditTextFields::kAlignRight
                       : alignment == kAlignFull  ? EditTextFields::kAlignJustify
                                                  : EditTextFields::kAlignLeft;
    }
    if (text.HasBox()) {
        fields.leftMargin = Clamped<std::uint16_t>(text.GetHangingIndentTwips(0));
        fields.indent = Clamped<std::uint16_t>(std::max(text.GetSelectionIndent(), 0));
    }
    // A range of several values falls back to those of the first paragraph and run.
    const double selectedSpacing = text.GetSelectionLineSpacing();
    const double spacing =
        selectedSpacing == kMixedSpacing ? content.GetParagraphs().front().lineSpacing : selectedSpacing;
    const int selectedSize = text.GetSelectionFontSize();
    const int size = selectedSize == kMixedStyle ? content.fonts.First().size : selectedSize;
    const double fontLeading = text.GetRunLineMetrics(0, true, 0).ascent - text.GetRunLineMetrics(0, false, 0).ascent;
    // The spacing is a percentage of the font size: 20 at size 12 adds 20 * 12 * 20 / 100 = 48
    // twips. The sum may be negative, hence the signed type.
    fields.leading = Clamped<std::int16_t>(std::trunc(fontLeading) + RoundToInt(spacing * size * kTwipsPerPixel / 100));
}

// Text, colour, maximum length and layout values must be in the fields before this call, as
// several flags are derived from them.
std::uint16_t GetFieldFlags(const EditTextFields& fields, const CSwf& swf, const CTextObj& text)
{
    using F = EditTextFields;
    const TextOptions& options = text.GetOptions();
    // On the stage the text tool does the editing.
    const bool live = !swf.IsPreviewMode();
    // In preview mode the field is marked as having text even if that is empty, and it is
    // read-only and not selectable whatever the options say.
    const std::pair<F::Flag, bool> flags[] = {
        {F::kHasText, !live || text.IsInputText() || !fields.initialText.isEmpty()},
        // A static text without a box wraps nowhere, whatever its field option says.
        {F::kWordWrap, options.kind == TextKind::Static ? options.useMargins : options.wordWrap},
        {F::kMultiline, text.GetMultiline()},
        {F::kPassword, options.password},
        {F::kReadOnly, !live || !text.IsInputText()},
        {F::kHasTextColor, fields.color.GetArgb() != CColor().GetArgb()},
        {F::kHasMaxLength, text.IsInputText() && fields.maxLength > 0},
        {F::kHasFont, true},
        {F::kHasLayout,
         fields.align != F::kAlignLeft || fields.leftMargin != 0 || fields.indent != 0 || fields.leading != 0},
        {F::kNoSelect, !live || !text.IsSelectableEffective()},
        {F::kBorder, options.border},
        {F::kHtml, text.IsHtmlEffective(&swf)},
        {F::kUseOutlines, !text.IsDeviceText()},
    };
    std::uint16_t bits = 0;
    for (const auto& [flag, on] : flags)
        bits |= on ? flag : 0;
    return bits;
}

void WriteTextSettings(CSwf& swf, int id)
{
    constexpr int kAdvancedRendererWithoutGrid = 0x40;
    swf.BeginTag(TagCode::CSMTextSettings);
    swf.WriteUI16(id);
    swf.WriteUI8(kAdvancedRendererWithoutGrid);
    swf.WriteFloat(0); // thickness
    swf.WriteFloat(0); // sharpness
    swf.WriteUI8(0);
    swf.EndTag();
}

} // namespace

int WriteStaticTextTag(CSwf& swf, int id, const CDoubleRect& bounds, std::span<const PlacedGlyph> glyphs,
                       bool withAlpha)
{
    // The last glyph has no next one and advances by 0. Where the next glyph starts a new line the
    // distance may be negative, such as -400 from x 400 back to x 0.
    const auto advanceOf = [&](size_t at) {
        return at + 1 < glyphs.size() ? glyphs[at + 1].position.x() - glyphs[at].position.x() : 0;
    };
    int indexBits = 1;
    int advanceBits = 1;
    // One pair of widths in the header serves all records, so the widest index and advance must be
    // known before the tag is begun.
    for (size_t at = 0; at < glyphs.size(); ++at) {
        indexBits = std::max(indexBits, BitLength(glyphs[at].index));
        advanceBits = std::max(advanceBits, SignedBitCount(advanceOf(at)));
    }

    swf.BeginTag(withAlpha ? TagCode::DefineText2 : TagCode::DefineText);
    swf.WriteUI16(id);
    swf.WriteRect(bounds.ToRect());
    swf.WriteIdentityMatrix();
    swf.WriteUI8(indexBits);
    swf.WriteUI8(advanceBits);
    for (size_t first = 0, end = 0; first < glyphs.size(); first = end) {
        // A glyph does not differ from itself, so at least one is taken each time and the outer
        // loop comes to an end.
        while (end < glyphs.size() && end - first < kMaxGlyphsPerRecord && !GetChangeFlags(glyphs[first], glyphs[end]))
            ++end;
        // The first record has no predecessor to inherit from and states its whole style. After a
        // split at 255 glyphs the flags can be 0, and the style simply carries on.
        const int flags = first == 0 ? kHasFont | kHasColor | kHasY : GetChangeFlags(glyphs[first - 1], glyphs[first]);
        WriteRecordStyle(swf, glyphs[first], flags, withAlpha);
        swf.WriteUI8(static_cast<int>(end - first));
        for (size_t at = first; at < end; ++at) {
            swf.WriteBits(glyphs[at].index, indexBits);
            swf.WriteBits(advanceOf(at), advanceBits, true);
        }
    }
    swf.WriteUI8(0);
    swf.EndTag();
    return swf.FindDuplicateTextRecord();
}

int WriteFieldTag(CSwf& swf, int id, const CTextObj& text, const CSwfFont& font, const CDoublePoint& origin,
                  const QString& variable)
{
    CDoubleRect bounds = text.GetBounds();
    bounds.Offset(origin);
    EditTextFields fields;
    fields.bounds = bounds.ToRect();
    fields.fontId = CharacterId(font.GetCharacterId());
    fields.fontHeight = Clamped<std::uint16_t>(text.GetContent().fonts.First().size * kTwipsPerPixel);
    fields.color = text.GetDisplayColor(0, !swf.IsPreviewMode());
    fields.maxLength = Clamped<std::uint16_t>(text.GetOptions().maxChars);
    fields.variableName = variable;
    fields.initialText = swf.IsPreviewMode() ? text.GetShownContent().GetText() : text.GetDisplayText();
    fields.initialText.replace("\r\n", "\n");
    FillFieldLayout(fields, swf, text);
    fields.flags = GetFieldFlags(fields, swf, text);

    // Only the stage's own player is told how far the field being typed in is scrolled.
    const QPoint scroll = swf.IsPreviewMode() && text.IsEditing() ? text.GetScroll() : QPoint();
    if (!scroll.isNull())
        fields.flags |= EditTextFields::kWasStatic;
    fields.WriteTag(swf, CharacterId(id), scroll);
    // In preview mode the field keeps the id it was given: no earlier one is looked for, and no
    // settings are written.
    if (swf.IsPreviewMode())
        return id;
    const int kept = swf.FindDuplicateText();
    // If an earlier field stands in for this one, settings would name an id that the caller is not
    // given.
    if (kept == id && swf.GetVersion() >= kFirstFlashTypeVersion && IsFlashFontType(font.GetFontType()))
        WriteTextSettings(swf, id);
    return kept;
}

// Compares the letters with those of the last differing call. If they are equal, what was drawn
// then is taken over; otherwise a copy is kept for the next comparison. It must run before the
// letters are moved away.
void CTextObj::ShareDrawnLetters(LiveText& live) const
{
    if (m_drawnLetters && m_drawnLetters->letters == live.letters)
        live.drawn = m_drawnLetters->drawn;
    else
        m_drawnLetters = std::make_shared<const LiveText>(live);
}

int WriteLiveTextTag(CSwf& swf, int id, const CTextObj& text)
{
    LiveText live;
    for (const CCharObj* letter : text.GetLetters()) {
        if (!letter->HasVisibleGlyph())
            continue;
        const CGlyphCore& glyph = letter->GetGlyph()->GetCore();
        live.letters.push_back({.outline = glyph.GetOutline(),
                                .inTwentieths = !glyph.GetCache().IsPixelFont(),
                                .position = letter->GetLayoutPosition().ToPoint(),
                                .size = double(text.GetShownContent().fonts[letter->GetFontRun()].style.size),
                                .color = text.GetDisplayColor(letter->GetCharIndex(), false)});
    }
    text.ShareDrawnLetters(live);
    swf.BeginTag(TagCode::LiveText);
    swf.WriteUI16(id);
    swf.WriteRect(text.GetBounds().ToRect());
    // The tag holds just the number that Add returns, not the outlines. The letters are moved out
    // here, so nothing may read them afterwards.
    swf.WriteUI32(swf.GetLiveObjects().Add(std::move(live)));
    swf.EndTag();
    return id;
}

} // namespace zanvo
