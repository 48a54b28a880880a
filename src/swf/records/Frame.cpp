#include "swf/records/Frame.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CFrame, 2);
ZANVO_SERIAL_CLASS(CDisplayList, 1);

namespace {

// A new character without the move flag joins whatever else is at the depth.
bool Addresses(const CPlaceObject& tag, const CPlaceObject& placed)
{
    return !tag.HasCharacter() || tag.IsMove() || !placed.HasCharacter() ||
           placed.GetCharacterId() == tag.GetCharacterId();
}

} // namespace

RecordList<CPlaceObject>::iterator CFrame::FirstAtOrAbove(int depth)
{
    return std::ranges::lower_bound(m_placements, depth, {}, &CPlaceObject::GetDepth);
}

int CFrame::PlaceObject(const CPlaceObject& tag)
{
    auto position = FirstAtOrAbove(tag.GetDepth());
    const auto isAtDepth = [&] { return position != m_placements.end() && (*position)->GetDepth() == tag.GetDepth(); };
    while (isAtDepth() && !Addresses(tag, **position))
        ++position;

    if (!isAtDepth()) {
        position = m_placements.insert(position, CloneRecord(tag, this));
    } else {
        CPlaceObject& placed = **position;
        if (tag.HasCharacter())
            placed.SetCharacterId(tag.GetCharacterId());
        if (tag.HasMatrix())
            placed.SetMatrix(tag.GetMatrix());
        if (tag.HasColorTransform())
            placed.SetColorTransform(tag.GetColorTransform());
    }
    return static_cast<int>(position - m_placements.begin());
}

bool CFrame::RemoveObject(int depth)
{
    const auto position = FirstAtOrAbove(depth);
    if (position == m_placements.end() || (*position)->GetDepth() != depth)
        return false;
    m_placements.erase(position);
    return true;
}

bool CFrame::RemapCharacterId(CharacterId oldId, CharacterId newId)
{
    bool changed = false;
    for (const auto& placement : m_placements) {
        if (placement->GetCharacterId() == oldId) {
            placement->SetCharacterId(newId);
            changed = true;
        }
    }
    return changed;
}

void CFrame::Clear()
{
    m_placements.clear();
    m_actions.clear();
}

void CFrame::CopyFrom(const CChild& other)
{
    if (const auto* frame = CopySource<CFrame>(other)) {
        Clear();
        for (const auto& placement : frame->m_placements)
            PlaceObject(*placement);
        m_index = frame->m_index;
        m_actions = frame->m_actions;
    }
}

bool CFrame::IsEqual(const CChild& other) const
{
    const auto* frame = dynamic_cast<const CFrame*>(&other);
    return frame && AreRecordsEqual(m_placements, frame->m_placements) && frame->m_actions == m_actions;
}

void CFrame::Serialize(CArchive& ar)
{
    CChild::Serialize(ar);
    ar.Version(2);
    ar.MapObject(this);
    SerializeRecords(ar, m_placements, this);
    m_actions.Serialize(ar);
    ar.Word(m_index);
}

void CDisplayList::Serialize(CArchive& ar)
{
    CChild::Serialize(ar);
    ar.Version(1);
    ar.MapObject(this);
    SerializeRecords(ar, m_frames, this);
}

} // namespace zanvo
