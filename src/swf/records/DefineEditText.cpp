/*
 * Reads, writes, copies and compares the definition of a text field. A single set of flags decides
 * which optional fields the tag holds, and ReadSwf and WriteTag test the same flags in the same
 * order, so a change to one needs the matching change in the other. The font id and height are
 * held twice, in the fields and in a text record, and ReadFont and RemapCharacterId keep the two
 * in step.
 */
#include "swf/records/DefineEditText.h"

#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"

namespace zanvo {

namespace {

using enum EditTextFields::Flag;

[[maybe_unused]] const bool kRegistered = RegisterTagClass<CDefineEditText>({TagCode::DefineEditText});

constexpr int kFlagCount = 16;

} // namespace

bool CEditTextCore::RemapCharacterId(CharacterId oldId, CharacterId newId)
{
    // Without the font flag, fontId is just the default 0, and remapping character 0 must not
    // touch it.
    if (!m_fields.Has(kHasFont) || m_fields.fontId != oldId)
        return false;
    m_fields.fontId = newId;
    if (m_fontRecord)
        m_fontRecord->fontId = newId;
    return true;
}

bool CEditTextCore::ReadFont(CSwfArchive& archive)
{
    m_fontRecord = std::make_unique<CTextRecord>(GlyphRun(), this);
    const bool complete = archive.ReadWords(&m_fields.fontId) && archive.ReadWords(&m_fields.fontHeight);
    // The record is filled even after an incomplete read, so that it agrees with m_fields.
    m_fontRecord->fontId = m_fields.fontId;
    m_fontRecord->height = m_fields.fontHeight;
    return complete;
}

bool CEditTextCore::ReadSwf(CSwfArchive& archive)
{
    EditTextFields& f = m_fields = {};
    m_fontRecord.reset();
    std::uint8_t highFlags = 0, lowFlags = 0;
    if (!CCharacter::ReadSwf(archive) || !archive.ReadRect(f.bounds) ||
        !(archive.ReadBytes(&highFlags, 1) && archive.ReadBytes(&lowFlags, 1)))
        return false;
    // Bytes 0x01 and 0x20 give 0x0120, which is kHasFont and kHasLayout.
    f.flags = static_cast<std::uint16_t>(highFlags << 8 | lowFlags);

    // The order of the terms is the order of the fields in the tag. An absent field keeps the
    // default set above, and the first failed read skips all the rest.
    return (!f.Has(kHasFont) || ReadFont(archive)) && (!f.Has(kHasTextColor) || archive.ReadRgba(f.color)) &&
           (!f.Has(kHasMaxLength) || archive.ReadWords(&f.maxLength)) &&
           (!f.Has(kHasLayout) ||
            (archive.ReadBytes(&f.align, 1) && archive.ReadWords(&f.leftMargin) && archive.ReadWords(&f.rightMargin) &&
             archive.ReadWords(&f.indent) && archive.ReadWords(&f.leading))) &&
           archive.ReadString(f.variableName) && (!f.Has(kHasText) || archive.ReadString(f.initialText));
}

void CEditTextCore::WriteSwf(CSwf& swf)
{
    m_fields.WriteTag(swf, GetCharacterId());
}

void EditTextFields::WriteTag(CSwf& swf, CharacterId id, QPoint scroll) const
{
    swf.BeginTag(TagCode::DefineEditText);
    swf.WriteUI16(id);
    swf.WriteRect(bounds);
    swf.FlushBits();
    // Written as bits, the high byte comes first, as ReadSwf expects; a 16-bit word in SWF has its
    // low byte first.
    swf.WriteBits(flags, kFlagCount);
    if (Has(kHasFont)) {
        swf.WriteUI16(fontId);
        swf.WriteUI16(fontHeight);
    }
    if (Has(kHasTextColor))
        swf.WriteRgb(color, true);
    if (Has(kHasMaxLength))
        swf.WriteUI16(maxLength);
    if (Has(kHasLayout)) {
        swf.WriteUI8(align);
        for (int value : std::initializer_list<int>{leftMargin, rightMargin, indent, leading})
            swf.WriteUI16(value);
    }
    swf.WriteString(variableName);
    if (Has(kHasText))
        swf.WriteString(initialText);
    // After the fields that every player reads, so that no standard flag changes its meaning.
    if (!scroll.isNull()) {
        swf.WriteUI16(scroll.x());
        swf.WriteUI16(scroll.y());
    }
    swf.EndTag();
}

std::unique_ptr<CChild> CEditTextCore::CreateEmpty(CChild* parent) const
{
    return CreateWithParent<CEditTextCore>(parent);
}

void CEditTextCore::CopyFrom(const CChild& other)
{
    if (const auto* text = CopySource<CEditTextCore>(other)) {
        Assign(*text);
        m_fields = text->m_fields;
    }
}

bool CEditTextCore::IsEqual(const CChild& other) const
{
    const auto* text = dynamic_cast<const CEditTextCore*>(&other);
    // A tag of the standard class equals only another one.
    const bool sameClass = !dynamic_cast<const CDefineEditText*>(this) || dynamic_cast<const CDefineEditText*>(&other);
    // The font record needs no comparison, since its id and height repeat those in m_fields.
    return text && sameClass && text->m_fields == m_fields && CCharacter::IsEqual(other);
}

std::unique_ptr<CChild> CDefineEditText::CreateEmpty(CChild* parent) const
{
    // The inherited version would create a plain CEditTextCore, which IsEqual of a CDefineEditText
    // rejects.
    return CreateWithParent<CDefineEditText>(parent);
}

} // namespace zanvo
