/*
 * Holds imported timelines as lists of frames, and ready-made document objects that take the place
 * of a definition. A sprite owns its frames and is their parent, whether they were added, cloned
 * or loaded. A symbol merely points at its object.
 */
#include "swf/records/DefineSprite.h"

#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CDefineSprite, 1);
ZANVO_SERIAL_CLASS(CDefineSymbol, 1);

[[maybe_unused]] static const bool kRegistered = RegisterTagClass<CDefineSprite>({TagCode::DefineSprite});

CFrame& CDefineSprite::AddFrame(std::unique_ptr<CFrame> frame)
{
    frame->SetParent(this);
    // Must not be called with null. The frame is held by pointer, so the returned reference
    // outlives growth of the list, until the frame itself is removed.
    return *m_frames.emplace_back(std::move(frame));
}

void CDefineSprite::RemoveFrame(int index)
{
    if (index >= 0 && index < GetFrameCount())
        m_frames.erase(m_frames.begin() + index);
}

bool CDefineSprite::RemapCharacterId(CharacterId oldId, CharacterId newId)
{
    bool changed = false;
    for (const auto& frame : m_frames)
        changed |= frame->RemapCharacterId(oldId, newId);
    return changed;
}

bool CDefineSprite::ReadSwf(CSwfArchive& archive)
{
    ClearFrames();
    // Read only to get past it; the frames come from the tags that follow.
    std::uint16_t statedFrameCount = 0;
    return CCharacter::ReadSwf(archive) && archive.ReadWords(&statedFrameCount) &&
           ReadTimeline(archive, FindCharacterMap());
}

void CDefineSprite::WriteSwf(CSwf& swf)
{
    swf.BeginTag(TagCode::DefineSprite);
    swf.WriteUI16(GetCharacterId());
    swf.WriteUI16(GetFrameCount());
    swf.EndTag();
}

void CDefineSprite::CopyFrom(const CChild& other)
{
    if (const auto* sprite = CopySource<CDefineSprite>(other)) {
        Assign(*sprite);
        m_frames = CloneRecords(sprite->m_frames, this);
    }
}

bool CDefineSprite::IsEqual(const CChild& other) const
{
    const auto* sprite = dynamic_cast<const CDefineSprite*>(&other);
    return sprite && AreRecordsEqual(m_frames, sprite->m_frames) && CCharacter::IsEqual(other);
}

void CDefineSprite::Serialize(CArchive& ar)
{
    CCharacter::Serialize(ar);
    ar.Version(1);
    ar.MapObject(this);
    SerializeRecords(ar, m_frames, this);
}

void CDefineSymbol::CopyFrom(const CChild& other)
{
    if (const auto* symbol = CopySource<CDefineSymbol>(other)) {
        Assign(*symbol);
        // Copies the pointer, not the object, so both symbols refer to the same one. IsEqual
        // likewise compares identity, not content.
        m_object = symbol->m_object;
    }
}

bool CDefineSymbol::IsEqual(const CChild& other) const
{
    const auto* symbol = dynamic_cast<const CDefineSymbol*>(&other);
    return symbol && symbol->m_object == m_object && CCharacter::IsEqual(other);
}

} // namespace zanvo
