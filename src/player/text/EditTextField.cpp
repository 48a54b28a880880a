#include "player/text/EditTextField.h"

#include "player/Player.h"
#include "player/script/ScriptEngine.h"

namespace zanvo {

FieldRecord FieldRecord::Read(const CharacterEntry& character)
{
    SwfReader data = character.data;
    FieldRecord record;
    record.flags = data.ReadU16();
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
    if (record.Has(EditTextData::HasScroll)) {
        record.scrolledLeft = data.ReadU16();
        record.scrolledLines = data.ReadU16();
    }
    record.variable = data.ReadString().toByteArray();
    if (record.Has(EditTextData::HasText))
        record.initialText = data.ReadString().toByteArray();
    return record;
}

int FieldLayout::VisibleLines() const
{
    if (lineHeight <= 0)
        return 0;
    return int(std::max<int64_t>(int64_t(rect.Height()) - ascent, 0) / lineHeight) + 1;
}

int FieldLayout::LineOf(int index) const
{
    return int(std::upper_bound(lineStarts.begin(), lineStarts.end() - 1, index) - lineStarts.begin()) - 1;
}

EditTextField::EditTextField(PlacedObject& object) : record(FieldRecord::Read(*object.character)), m_object(object)
{
    SetFieldText(record.initialText.value_or(QByteArray()));
}

void EditTextField::SetFieldText(const QByteArray& text)
{
    const bool isHtml = record.Has(EditTextData::Html);
    QString codes =
        TextToCodes(isHtml ? m_object.Player().ShownTextOfHtml(text) : text, m_object.Player().Scripts().Units(true));
    if (codes != m_text) {
        m_text = std::move(codes);
        SetSelection(m_selection);
        TextChanged();
    }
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
    return std::max(layout.LineCount() - std::max(layout.VisibleLines(), 1), 0);
}

int EditTextField::BottomScroll()
{
    const FieldLayout& layout = Layout();
    return std::clamp(m_scroll + std::max(layout.VisibleLines(), 1), 1, std::max(layout.LineCount(), 1));
}

} // namespace zanvo
