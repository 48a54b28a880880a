#pragma once

#include "swf/records/PlaceObject.h"
#include "swf/records/RecordList.h"

#include <map>

namespace zanvo {

// One frame of an imported timeline: its whole display list, by rising depth, and its actions.
class CFrame : public CChild {
public:
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = static_cast<std::uint16_t>(index); }

    const RecordList<CPlaceObject>& GetPlacements() const { return m_placements; }
    // Changes the placement that the tag addresses or inserts a copy of the tag; returns the index of either.
    int PlaceObject(const CPlaceObject& tag);
    bool RemoveObject(int depth);
    bool RemapCharacterId(CharacterId oldId, CharacterId newId);

    const CActionRecords& GetActions() const { return m_actions; }
    CActionRecords& GetActions() { return m_actions; }
    const std::map<CharacterId, CActionRecords>& GetInitActions() const { return m_initActions; }
    void AddInitActions(CharacterId spriteId, const CActionRecords& actions) { m_initActions[spriteId] += actions; }
    void RemoveInitActions(CharacterId spriteId) { m_initActions.erase(spriteId); }
    void ClearInitActions() { m_initActions.clear(); }

    // Init actions are neither cleared, copied, compared nor stored.
    void Clear();
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    RecordList<CPlaceObject>::iterator FirstAtOrAbove(int depth);

    std::uint16_t m_index = 0;
    RecordList<CPlaceObject> m_placements;
    CActionRecords m_actions;
    std::map<CharacterId, CActionRecords> m_initActions;
};

// A stored list of frames.
class CDisplayList : public CChild {
public:
    const RecordList<CFrame>& GetFrames() const { return m_frames; }
    void Clear() { m_frames.clear(); }
    void Serialize(CArchive& ar) override;

private:
    RecordList<CFrame> m_frames;
};

} // namespace zanvo
