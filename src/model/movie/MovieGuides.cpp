/*
 * Manages guide lines that live in two places: those of the document in m_guides, and those of the
 * timeline being edited in that timeline. The `documentLevel` argument picks the place, and an
 * index counts within that place only. GetGuide checks the range for the methods that take an
 * index. A drag calls BeginGuideSnapDrag, then MoveGuideSnappedObjects for each step, then
 * EndGuideSnapDrag.
 */
#include "model/DocObj.h"

#include "model/editing/Snapping.h"
#include "model/symbol/SceneObj.h"

namespace zanvo {

CGuideLine* CDocObj::AddGuide(bool horizontal, double position, bool recordUndo, bool documentLevel)
{
    if (!documentLevel) {
        CSceneObj* timeline = GetEditingTimelineWithFrames();
        return timeline ? timeline->AddGuideLine(horizontal, position, recordUndo) : nullptr;
    }
    // The undo step has to be recorded while the list is still unchanged.
    if (recordUndo)
        RecordDocumentUndo(IDS_UNDO_ADD_GUIDELINE(GetDisplayName()));
    // The list owns the guide. The returned pointer survives later additions, because the list
    // holds pointers, but not the guide's removal.
    return m_guides.emplace_back(std::make_unique<CGuideLine>(CGuideLine{horizontal, position})).get();
}

void CDocObj::RemoveGuide(int index, bool documentLevel, bool recordUndo)
{
    // A guide found on the timeline proves that there is a timeline, which is why it is used below
    // without a test.
    if (!GetGuide(index, documentLevel))
        return;
    if (!documentLevel) {
        GetEditingTimelineWithFrames()->RemoveGuideLine(index, recordUndo);
        return;
    }
    if (recordUndo)
        RecordDocumentUndo(IDS_UNDO_REMOVE_GUIDELINE(GetDisplayName()));
    m_guides.erase(m_guides.begin() + index);
}

void CDocObj::RemoveAllGuides()
{
    // With nothing to remove, no empty undo step is left behind.
    if (GetGuideCount(true) + GetGuideCount(false) == 0)
        return;
    RecordDocumentUndo(IDS_UNDO_REMOVE_ALL_GUIDELINES(GetDisplayName()));
    m_guides.clear();
    if (CSceneObj* timeline = GetEditingTimelineWithFrames())
        timeline->RemoveAllGuideLines(false);
}

CGuideLine* CDocObj::GetGuide(int index, bool documentLevel) const
{
    if (index < 0 || index >= GetGuideCount(documentLevel))
        return nullptr;
    return documentLevel ? m_guides[index].get() : GetEditingTimelineWithFrames()->GetGuideLine(index);
}

int CDocObj::GetGuideCount(bool documentLevel) const
{
    if (documentLevel)
        return static_cast<int>(m_guides.size());
    const CSceneObj* timeline = GetEditingTimelineWithFrames();
    // Without a timeline the count is 0, so GetGuide refuses any index before it asks the
    // timeline.
    return timeline ? timeline->GetGuideLineCount() : 0;
}

void CDocObj::BeginGuideSnapDrag(int index, bool documentLevel)
{
    const CGuideLine* guide = GetGuide(index, documentLevel);
    // An invalid index drops the followers of an earlier drag, and the moves that come after do
    // nothing.
    m_guideSnapFollowers = guide ? std::make_unique<GuideFollowers>(*this, *guide) : nullptr;
}

void CDocObj::MoveGuideSnappedObjects(int index, bool documentLevel) const
{
    if (const CGuideLine* guide = GetGuide(index, documentLevel); guide && m_guideSnapFollowers)
        m_guideSnapFollowers->MoveTo(*guide);
}

void CDocObj::EndGuideSnapDrag()
{
    m_guideSnapFollowers.reset();
}

void CDocObj::SerializeGuides(CArchive& ar)
{
    ar.Array(m_guides, [&](std::unique_ptr<CGuideLine>& guide) {
        // An entry that has no guide yet gets one here, so that there are fields to read into.
        if (!guide)
            guide = std::make_unique<CGuideLine>();
        ar.Dword(guide->horizontal);
        ar.Double(guide->position);
    });
}

} // namespace zanvo
