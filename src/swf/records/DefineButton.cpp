/*
 * Reads both forms of SWF button definition, and the tag that gives the older form its colour
 * transform, into lists that can be copied, compared, remapped and archived. ReadSwf of either
 * button clears the content and has ReadRecords append the shown characters. The older form then
 * takes one action list, while the newer one follows a chain of conditions. Conditions and action
 * lists are matched by index, so code that adds to one must add to the other.
 */
#include "swf/records/DefineButton.h"

#include "platform/Archive.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CDefineButton, 2);
ZANVO_SERIAL_CLASS(CDefineButton2, 1);
ZANVO_SERIAL_CLASS(CDefineButtonCxform, 1);

// Registration is a side effect of initialising this constant; the && stops at the first call that
// returns false.
[[maybe_unused]] static const bool kRegistered = RegisterTagClass<CDefineButton>({TagCode::DefineButton}) &&
                                                 RegisterTagClass<CDefineButton2>({TagCode::DefineButton2}) &&
                                                 RegisterTagClass<CDefineButtonCxform>({TagCode::DefineButtonCxform});

void CDefineButton::SetFirstColorTransform(const CXform& transform)
{
    if (m_content.colorTransforms.isEmpty())
        m_content.colorTransforms.append(transform);
    else
        m_content.colorTransforms.first() = transform;
}

bool CDefineButton::RemapCharacterId(CharacterId oldId, CharacterId newId)
{
    bool changed = false;
    for (SButtonRecord& record : m_content.records) {
        if (record.characterId == oldId) {
            record.characterId = newId;
            changed = true;
        }
    }
    return changed;
}

// Appends without clearing, so the caller clears first. Only a states byte of 0 returns true; data
// that ends earlier returns false and leaves the records read so far in place.
bool CDefineButton::ReadRecords(CSwfArchive& archive, bool withColorTransforms)
{
    for (SButtonRecord record; archive.ReadBytes(&record.states, 1);) {
        if (record.states == 0)
            return true;
        if (!(archive.ReadWords(&record.characterId) && archive.ReadWords(&record.depth)) ||
            !archive.ReadMatrix(record.matrix))
            break;
        m_content.records.append(record);
        // The transform is added before it is read, so even a failed read leaves as many
        // transforms as records.
        if (withColorTransforms && !archive.ReadCxform(m_content.colorTransforms.emplace_back(), true))
            break;
    }
    return false;
}

bool CDefineButton::ReadSwf(CSwfArchive& archive)
{
    Clear();
    CActionRecords actions;
    if (!CCharacter::ReadSwf(archive) || !ReadRecords(archive, false) || !actions.ReadSwf(archive))
        return false;
    // The older tag stores no condition, so one is supplied to keep the two lists paired. An empty
    // action list adds neither.
    if (!actions.isEmpty()) {
        m_content.conditions.append({SCondition::kOverDownToOverUp});
        m_content.actionLists.append(actions);
    }
    return true;
}

void CDefineButton::CopyFrom(const CChild& other)
{
    if (const auto* button = CopySource<CDefineButton>(other)) {
        Assign(*button);
        m_content = button->m_content;
    }
}

bool CDefineButton::IsEqual(const CChild& other) const
{
    const auto* button = dynamic_cast<const CDefineButton*>(&other);
    return button && button->m_content == m_content && CCharacter::IsEqual(other);
}

void CDefineButton::Serialize(CArchive& ar)
{
    CCharacter::Serialize(ar);
    ar.Version(2);
    ar.Array(m_content.records, [&](SButtonRecord& record) {
        ar.Byte(record.states);
        ar.Word(record.characterId);
        ar.Word(record.depth);
        record.matrix.Serialize(ar);
    });
    ar.Array(m_content.actionLists, [&](CActionRecords& actions) { actions.Serialize(ar); });
    ar.Array(m_content.colorTransforms, [&](CXform& terms) {
        CCXform stored;
        stored.AssignTerms(terms);
        stored.Serialize(ar);
        // Copying back is what brings loaded terms into the list.
        terms = stored;
    });
    ar.Array(m_content.conditions, [&](SCondition& condition) { ar.Word(condition.flags); });
    ar.Byte(m_content.flags);
}

bool CDefineButton2::ReadSwf(CSwfArchive& archive)
{
    Clear();
    // The conditions follow each other, so an offset only tells whether there is another.
    std::uint16_t nextOffset = 0;
    if (!CCharacter::ReadSwf(archive) || !(archive.ReadBytes(&m_content.flags, 1) && archive.ReadWords(&nextOffset)) ||
        !ReadRecords(archive, true))
        return false;
    // Each condition starts with the offset of the one after it. If the header holds 40, the first
    // condition 12 and the second 0, the loop reads two conditions and ends.
    while (nextOffset != 0) {
        if (!(archive.ReadWords(&nextOffset) && archive.ReadWords(&m_content.conditions.emplace_back().flags)) ||
            !m_content.actionLists.emplace_back().ReadSwf(archive))
            return false;
    }
    return true;
}

void CDefineButton2::Serialize(CArchive& ar)
{
    CDefineButton::Serialize(ar);
    // The byte holds a place in the archive: without it, whatever follows would be loaded one byte
    // early. The loaded value is not used.
    int uncheckedVersion = 1;
    ar.Byte(uncheckedVersion);
}

bool CDefineButtonCxform::ReadSwf(CSwfArchive& archive)
{
    return archive.ReadWords(&m_buttonId) && m_colorTransform.ReadSwf(archive);
}

void CDefineButtonCxform::WriteSwf(CSwf& swf)
{
    swf.BeginTag(TagCode::DefineButtonCxform);
    swf.WriteUI16(m_buttonId);
    m_colorTransform.WriteSwf(swf);
    swf.EndTag();
}

void CDefineButtonCxform::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CDefineButtonCxform>(other)) {
        CTag::CopyFrom(other);
        m_buttonId = tag->m_buttonId;
        // Only the terms are taken over; the CChild part of the member stays as it is.
        m_colorTransform.AssignTerms(tag->m_colorTransform);
    }
}

bool CDefineButtonCxform::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CDefineButtonCxform*>(&other);
    return tag && HasSameCode(other) && tag->m_buttonId == m_buttonId &&
           m_colorTransform.IsEqual(tag->m_colorTransform);
}

void CDefineButtonCxform::Serialize(CArchive& ar)
{
    CTag::Serialize(ar);
    ar.Version(1);
    m_colorTransform.Serialize(ar);
    ar.Word(m_buttonId);
}

} // namespace zanvo
