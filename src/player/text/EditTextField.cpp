/*
 * Keeps the text of an edit text field together with its formats, selection and line scrolling.
 * SetFieldText turns plain text or markup into character codes, FormatRange and ReplaceRange
 * change them piecemeal, and such changes mark the layout stale and invalidate the object. The
 * formats hold either one entry per character or none; with none, the record laid over the
 * definition's font gives the look of all the text. Scroll limits come from the layout, counted in
 * lines.
 */
#include "player/text/EditTextField.h"

#include "player/Player.h"
#include "player/script/ScriptEngine.h"
#include "player/text/LineBreaking.h"

namespace zanvo {

FieldRecord FieldRecord::Read(const CharacterEntry& character)
{
    SwfReader data = character.data;
    FieldRecord record;
    record.flags = data.ReadU16();
    // The values follow one another without offsets, so each optional one must be read or skipped
    // in this order. The two font values are passed over because Font() resolves the font from the
    // character itself.
    if (record.Has(EditTextData::HasFont))
        data.Skip(2 * sizeof(uint16_t));
    if (record.Has(EditTextData::HasTextColor))
        record.color = data.ReadColor(true);
    if (record.Has(EditTextData::HasMaxLength))
        record.maxLength = data.ReadU16();
    if (record.Has(EditTextData::HasLayout)) {
        record.align = FieldAlign(data.ReadU8());
        record.leftMargin = data.ReadU16();
        record.rightMargin = data.ReadU16();
        record.indent = data.ReadU16();
        record.leading = data.ReadS16();
    }
    record.variable = data.ReadString().toByteArray();
    if (record.Has(EditTextData::HasText))
        record.initialText = data.ReadString().toByteArray();
    // A preview movie follows the fields with how far a field being edited is scrolled, and marks it with the bit
    // that other movies set for a text that was static.
    if (record.Has(EditTextData::WasStatic) && character.movie && character.movie->liveObjects &&
        data.Rest().size() >= 2 * sizeof(uint16_t)) {
        record.scrolledLeft = data.ReadU16();
        record.scrolledLines = data.ReadU16();
    }
    record.hasBackground = record.Has(EditTextData::Border);
    return record;
}

int FieldLayout::VisibleLines(int first) const
{
    // Past the last line LineTop grows by lineHeight alone, so the loop below would not end with a
    // height of zero.
    if (lineHeight <= 0)
        return 0;
    int count = 1;
    while (int64_t(LineTop(first + count)) - LineTop(first) + LineAscent(first + count) <= rect.Height())
        ++count;
    return count;
}

int FieldLayout::LineTop(int line) const
{
    if (lineTops.empty())
        return line * lineHeight;
    const int last = int(lineTops.size()) - 1;
    return line <= last ? lineTops[size_t(std::max(line, 0))] : lineTops.back() + (line - last) * lineHeight;
}

int FieldLayout::LineOf(int index) const
{
    return int(std::upper_bound(lineStarts.begin(), lineStarts.end() - 1, index) - lineStarts.begin()) - 1;
}

EditTextField::EditTextField(PlacedObject& object) : record(FieldRecord::Read(*object.character)), m_object(object)
{
    // The same path as for later text, so markup in the definition is parsed into formats as well.
    SetFieldText(record.initialText.value_or(QByteArray()));
}

namespace {

// Outside the tags.
QByteArray CondensedWhite(const QByteArray& markup)
{
    QByteArray condensed;
    bool inTag = false;
    for (const char byte : markup) {
        // White space inside a tag stays as it is. The state changes only after the byte has been
        // handled, so both angle brackets are copied unchanged.
        const bool isWhite = !inTag && (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n');
        if (!isWhite || !condensed.endsWith(' '))
            condensed += isWhite ? ' ' : byte;
        inTag = byte == '<' || (inTag && byte != '>');
    }
    return condensed;
}

} // namespace

// The characters of an HTML field take the formats of their tags, and its paragraphs their alignment.
void EditTextField::SetFieldText(const QByteArray& text)
{
    const bool isHtml = record.Has(EditTextData::Html);
    const TextUnits units = m_object.Player().Scripts().Units(true);
    const std::vector<HtmlPiece> pieces =
        isHtml ? m_object.Player().FormattedTextOfHtml(record.condenseWhite ? CondensedWhite(text) : text)
               : std::vector<HtmlPiece>{{text, {}}};
    const CharFormat base = FieldCharFormat();
    QString codes;
    std::vector<CharFormat> formats;
    bool isFormatted = false;
    for (const HtmlPiece& piece : pieces) {
        const QString pieceCodes = TextToCodes(piece.text, units);
        CharFormat format = base;
        piece.format.ApplyTo(format);
        // A piece without characters cannot make the text formatted. If no character differs from
        // the field's format, the list is emptied, which is what HasRuns() reads as uniform text.
        isFormatted |= format != base && !pieceCodes.isEmpty();
        formats.insert(formats.end(), size_t(pieceCodes.size()), format);
        codes += pieceCodes;
    }
    if (!isFormatted)
        formats.clear();
    // The same text again keeps what scripts formatted; markup says how all its text looks.
    if (codes != m_text || (isHtml && formats != m_formats)) {
        m_text = std::move(codes);
        m_formats = std::move(formats);
        // Clamps the old selection to the length of the new text, so it has to follow the
        // assignment of m_text.
        SetSelection(m_selection);
        TextChanged();
    }
    // Stored last because TextChanged drops the markup. It is kept even when the characters and
    // formats did not change, so GetFieldText returns the markup set most recently.
    if (isHtml)
        m_markup = text;
}

QByteArray EditTextField::GetFieldText() const
{
    return m_markup ? *m_markup : GetShownText();
}

QByteArray EditTextField::GetShownText() const
{
    return CodesToText(m_text, m_object.Player().Scripts().Units(true));
}

bool IsAllowedCharacter(QStringView pattern, QChar character)
{
    // The last entry that names the character decides; without one, a pattern that starts by keeping out lets it in.
    bool allowed = pattern.startsWith(u'^');
    bool including = true;
    const auto next = [&](qsizetype& i) {
        // A backslash at the very end has nothing to escape and stands for itself.
        if (pattern[i] == u'\\' && i + 1 < pattern.size())
            ++i;
        return pattern[i++];
    };
    for (qsizetype i = 0; i < pattern.size();) {
        if (pattern[i] == u'^') {
            including = !including;
            ++i;
            continue;
        }
        const QChar first = next(i);
        QChar last = first;
        // A hyphen that ends the pattern forms no range and is read as an entry of its own in the
        // next round.
        if (i + 1 < pattern.size() && pattern[i] == u'-') {
            ++i;
            last = next(i);
        }
        if (character >= first && character <= last)
            allowed = including;
    }
    return allowed;
}

void FieldFormat::ApplyTo(FieldRecord& record) const
{
    // Members that the format leaves unset keep the record's value, which may itself be unset;
    // Font() then falls back to the definition's font.
    record.face = face ? face : record.face;
    record.height = height ? height : record.height;
    record.bold = bold ? bold : record.bold;
    record.italic = italic ? italic : record.italic;
    if (color) {
        record.color = *color;
        record.flags |= EditTextData::HasTextColor;
    }
    record.align = align.value_or(record.align);
    record.leftMargin = leftMargin.value_or(record.leftMargin);
    record.rightMargin = rightMargin.value_or(record.rightMargin);
    record.indent = indent.value_or(record.indent);
    record.leading = leading.value_or(record.leading);
}

void FieldFormat::ApplyTo(CharFormat& format) const
{
    format.align = align ? align : format.align;
    format.face = face.value_or(format.face);
    format.height = height.value_or(format.height);
    format.bold = bold.value_or(format.bold);
    format.italic = italic.value_or(format.italic);
    format.color = color.value_or(format.color);
}

CharFormat EditTextField::FieldCharFormat() const
{
    const ResolvedFont font = Font();
    // The alignment stays unset, which means that the character follows the record's alignment
    // even if that changes later.
    return {font.face, font.height, font.bold, font.italic, record.color};
}

CharFormat EditTextField::FormatAt(int index) const
{
    // The index may equal the length, as a caret after the text does; it then gets the last
    // character's format. Runs imply at least one character, so the upper bound is not negative.
    return HasRuns() ? m_formats[size_t(std::clamp(index, 0, Length() - 1))] : FieldCharFormat();
}

ResolvedFont EditTextField::FontOf(const CharFormat& format) const
{
    ResolvedFont font = Font();
    font.height = format.height;
    font.bold = format.bold;
    font.italic = format.italic;
    // A field drawn with embedded outlines keeps its face, and so does one whose requested face
    // the host lacks.
    const bool isDevice = !font.Data() || font.Data()->IsDeviceFont() || !record.Has(EditTextData::UseOutlines);
    if (isDevice && format.face != font.face && m_object.Player().Host().HasDeviceFont(format.face))
        font.face = format.face;
    return font;
}

void EditTextField::FormatRange(int begin, int end, const FieldFormat& format)
{
    begin = std::clamp(begin, 0, Length());
    end = std::clamp(end, begin, Length());
    // This copy keeps only the paragraph members. Margins, indent and leading have no place in a
    // character's format, so even a partial range sets them for the whole field.
    FieldFormat paragraph = format;
    paragraph.face.reset(), paragraph.height.reset(), paragraph.color.reset();
    paragraph.bold.reset(), paragraph.italic.reset();
    if (begin == 0 && end == Length()) {
        format.ApplyTo(record);
        for (CharFormat& each : m_formats)
            format.ApplyTo(each);
    } else {
        paragraph.align.reset();
        paragraph.ApplyTo(record);
        if (format.ChangesCharacters() || format.align) {
            // Every character needs an entry before some of them can differ.
            if (!HasRuns())
                m_formats.assign(size_t(Length()), FieldCharFormat());
            for (int i = begin; i < end; ++i)
                format.ApplyTo(m_formats[size_t(i)]);
        }
        if (format.align) {
            int first = begin;
            while (first > 0 && !IsLineEnd(m_text[first - 1]))
                --first;
            // An empty range still touches the paragraph it stands in, hence at least one
            // character. In "ab", a line end and "cd", a range over "c" alone widens to "cd", and
            // one over "b" widens to "ab" with its line end.
            int last = std::max(end, begin + 1);
            while (last < Length() && !IsLineEnd(m_text[last - 1]))
                ++last;
            for (int i = first; i < std::min(last, Length()); ++i)
                m_formats[size_t(i)].align = format.align;
        }
    }
    // Characters that all look alike again are the field's format.
    if (HasRuns() && std::ranges::adjacent_find(m_formats, std::not_equal_to()) == m_formats.end()) {
        // This refers into m_formats, so the list may be cleared only after the record has taken
        // the values.
        const CharFormat& common = m_formats.front();
        FieldFormat{.face = common.face,
                    .height = common.height,
                    .color = common.color,
                    .bold = common.bold,
                    .italic = common.italic,
                    .align = common.align}
            .ApplyTo(record);
        m_formats.clear();
    }
    RecordChanged();
}

FieldFormat EditTextField::CommonFormat(int begin, int end) const
{
    // An empty range reports the character at its start, or the last one when it stands at the
    // end. For an empty text the field's own format is reported.
    begin = std::clamp(begin, 0, std::max(Length() - 1, 0));
    end = std::clamp(end, begin + 1, std::max(Length(), begin + 1));
    const CharFormat first = FormatAt(begin);
    FieldFormat common{.face = first.face,
                       .height = first.height,
                       .color = first.color,
                       .bold = first.bold,
                       .italic = first.italic,
                       .align = first.align.value_or(record.align),
                       .leftMargin = record.leftMargin,
                       .rightMargin = record.rightMargin,
                       .indent = record.indent,
                       .leading = record.leading};
    for (int i = begin + 1; i < end && HasRuns(); ++i) {
        const CharFormat& other = m_formats[size_t(i)];
        if (other.face != first.face)
            common.face.reset();
        if (other.height != first.height)
            common.height.reset();
        if (other.color != first.color)
            common.color.reset();
        if (other.bold != first.bold)
            common.bold.reset();
        if (other.italic != first.italic)
            common.italic.reset();
        // An unset alignment counts as the field's: in a centred field, an unset one and an
        // explicit Center agree.
        if (other.align.value_or(record.align) != first.align.value_or(record.align))
            common.align.reset();
    }
    return common;
}

void EditTextField::ReplaceRange(int start, int end, const QString& text)
{
    start = std::clamp(start, 0, Length());
    end = std::clamp(end, start, Length());
    if (HasRuns()) {
        // Taken as a copy before the erase, which may remove the entry it comes from. The list is
        // then edited in step with the text to keep one entry per character.
        const CharFormat format = FormatAt(end > start || start == 0 ? start : start - 1);
        m_formats.erase(m_formats.begin() + start, m_formats.begin() + end);
        m_formats.insert(m_formats.begin() + start, size_t(text.size()), format);
    }
    m_text.replace(start, end - start, text);
    const int caret = start + int(text.size());
    m_selection = {caret, caret};
    // This also drops the markup, so from here on GetFieldText returns the shown text.
    TextChanged();
    if (m_formats.size() != size_t(Length()))
        m_formats.clear();
}

ResolvedFont EditTextField::Font() const
{
    ResolvedFont font = ResolveFieldFont(*m_object.character);
    font.height = record.height.value_or(font.height);
    font.bold = record.bold.value_or(font.bold);
    font.italic = record.italic.value_or(font.italic);
    const bool isDevice = !font.Data() || font.Data()->IsDeviceFont() || !record.Has(EditTextData::UseOutlines);
    if (record.face && isDevice && m_object.Player().Host().HasDeviceFont(*record.face))
        font.face = *record.face;
    return font;
}

void EditTextField::SetBounds(const TwipRect& bounds)
{
    if (bounds == m_object.character->bounds)
        return;
    // Other objects may share the definition, so the first change of bounds copies it; later ones
    // write to that copy.
    if (!std::exchange(m_ownsDefinition, true))
        m_object.character = std::make_shared<CharacterEntry>(*m_object.character);
    m_object.character->bounds = bounds;
    m_isLayoutStale = true;
    m_object.Invalidate();
}

void EditTextField::RecordChanged()
{
    m_isLayoutStale = true;
    m_object.Invalidate();
}

void EditTextField::TextChanged()
{
    m_markup.reset();
    m_isLayoutStale = true;
    m_atLineEnd = false;
    m_object.Invalidate();
}

void EditTextField::SetSelection(FieldSelection selection)
{
    // Both ends may equal the length but not pass it; GetSelectedText slices the text by them
    // unchecked.
    m_selection = {std::clamp(selection.anchor, 0, Length()), std::clamp(selection.caret, 0, Length()),
                   selection.selecting};
    m_object.Invalidate();
}

void EditTextField::SetScroll(int line)
{
    m_scroll = std::clamp(line, 0, MaxScroll());
    m_object.Invalidate();
}

int EditTextField::MaxScroll()
{
    const FieldLayout& layout = Layout();
    int first = 0;
    // Lines differ in height, so the count that fits is asked anew for each first line. With 10
    // lines of which 4 always fit, the search stops at 6. The minimum of 1 covers a layout that
    // reports no visible lines.
    while (first + 1 < layout.LineCount() && first + std::max(layout.VisibleLines(first), 1) < layout.LineCount())
        ++first;
    return first;
}

int EditTextField::BottomScroll()
{
    const FieldLayout& layout = Layout();
    return std::clamp(m_scroll + std::max(layout.VisibleLines(m_scroll), 1), 1, std::max(layout.LineCount(), 1));
}

} // namespace zanvo
