#include "swf/records/FrameTags.h"

#include "platform/Archive.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CDoAction, 1);
ZANVO_SERIAL_CLASS(CDoInitAction, 1);
ZANVO_SERIAL_CLASS(CFrameLabel, 1);
ZANVO_SERIAL_CLASS(CFreeCharacter, 1);

[[maybe_unused]] static const bool kRegistered =
    RegisterTagClass<CDoAction>({TagCode::DoAction}) && RegisterTagClass<CDoInitAction>({TagCode::DoInitAction}) &&
    RegisterTagClass<CFrameLabel>({TagCode::FrameLabel}) && RegisterTagClass<CFreeCharacter>({TagCode::FreeCharacter});

bool CDoAction::ReadActions(CSwfArchive& archive)
{
    ClearActions();
    return m_actions.ReadSwf(archive);
}

void CDoAction::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CDoAction>(other)) {
        Assign(*tag);
        m_actions = tag->m_actions;
    }
}

bool CDoAction::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CDoAction*>(&other);
    return tag && tag->m_actions == m_actions && CCharacter::IsEqual(other);
}

void CDoAction::Serialize(CArchive& ar)
{
    CCharacter::Serialize(ar);
    ar.Version(1);
    m_actions.Serialize(ar);
}

bool CDoInitAction::ReadSwf(CSwfArchive& archive)
{
    CharacterId id = 0;
    if (!archive.ReadWords(&id))
        return false;
    m_spriteId = id;
    return ReadActions(archive);
}

void CDoInitAction::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CDoAction>(other)) {
        CDoAction::CopyFrom(other);
        const auto* init = dynamic_cast<const CDoInitAction*>(tag);
        m_spriteId = init ? init->m_spriteId : kNoSprite;
    }
}

bool CDoInitAction::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CDoInitAction*>(&other);
    return tag && tag->m_spriteId == m_spriteId && CDoAction::IsEqual(other);
}

void CDoInitAction::Serialize(CArchive& ar)
{
    CDoAction::Serialize(ar);
    ar.Version(1);
    ar.Int(m_spriteId);
}

bool CFrameLabel::ReadSwf(CSwfArchive& archive)
{
    ResetLabel();
    m_namedAnchor = 0;
    return archive.ReadString(m_label) && (archive.BytesLeft() == 0 || archive.ReadBytes(&m_namedAnchor, 1));
}

void CFrameLabel::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CFrameLabel>(other)) {
        Assign(*tag);
        m_label = tag->m_label;
        m_namedAnchor = tag->m_namedAnchor;
    }
}

bool CFrameLabel::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CFrameLabel*>(&other);
    return tag && tag->m_label == m_label && tag->m_namedAnchor == m_namedAnchor && CCharacter::IsEqual(other);
}

void CFrameLabel::Serialize(CArchive& ar)
{
    CCharacter::Serialize(ar);
    ar.Version(1);
    ar.String(m_label);
    ar.Byte(m_namedAnchor);
}

bool CFreeCharacter::ReadSwf(CSwfArchive& archive)
{
    return archive.ReadWords(&m_id);
}

void CFreeCharacter::WriteSwf(CSwf& swf)
{
    swf.BeginTag(GetCode());
    swf.WriteUI16(m_id);
    swf.EndTag();
}

void CFreeCharacter::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CFreeCharacter>(other)) {
        CTag::CopyFrom(other);
        m_id = tag->m_id;
    }
}

bool CFreeCharacter::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CFreeCharacter*>(&other);
    return tag && tag->m_id == m_id && HasSameCode(other);
}

void CFreeCharacter::Serialize(CArchive& ar)
{
    CTag::Serialize(ar);
    ar.Version(1);
    ar.Word(m_id);
}

} // namespace zanvo
