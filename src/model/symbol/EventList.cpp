/*
 * Keeps a list of event handlers in step with the script text of its owner. Removing an event
 * queues the deletion of its text, and an order that no longer matches the text asks for a rebuild
 * from the events. MergeFrom must leave the text alone, so it sets m_merging, which makes
 * GetScriptOwner answer null.
 */
#include "model/symbol/EventList.h"

#include "model/symbol/SymbolObj.h"

#include <QScopedValueRollback>

namespace zanvo {

constexpr int kEventListVersion = 1;
ZANVO_SERIAL_CLASS(CEventList, kEventListVersion);

void CEventList::Serialize(CArchive& ar)
{
    CZanvoObj::Serialize(ar);
    ar.Version(kEventListVersion);
}

void CEventList::MergeFrom(std::vector<std::unique_ptr<CEventObj>> events)
{
    const QScopedValueRollback merging(m_merging, true);
    while (GetChildCount() > std::ssize(events))
        DeleteChildAt(GetChildCount() - 1);
    for (int position = 0; position < std::ssize(events); ++position) {
        CEventObj* old = GetItemAt(position);
        const CEventObj& fresh = *events[position];
        // Past the end of the old list there is no item, so the remaining fresh events are
        // appended.
        if (!old) {
            AppendChild(std::move(events[position]));
        } else if (typeid(*old) != typeid(fresh)) {
            SetChildAt(position, std::move(events[position]));
        } else {
            // Compared before the copy, which can replace the old name.
            const bool renamed = old->GetName() != fresh.GetName();
            old->DetachAllChildren();
            old->CopyEventFrom(fresh);
            if (renamed)
                old->UpdateInTrees();
        }
    }
}

CSymbolObj* CEventList::GetScriptOwner() const
{
    CSymbolObj* owner = m_merging || IsBeingDeleted() ? nullptr : GetParentSymbol();
    return owner && &owner->GetEventList() == this ? owner : nullptr;
}

void CEventList::OnChildInserted(CZanvoObj& event)
{
    if (!m_merging)
        static_cast<CEventObj&>(event).ResetScriptPositions();
}

void CEventList::OnChildRemoved(CZanvoObj& removed)
{
    auto& event = static_cast<CEventObj&>(removed);
    if (CSymbolObj* owner = GetScriptOwner(); owner && event.HasEditableRange()) {
        // The offsets have to be read before the reset below discards them.
        const EventPositions& positions = event.GetScriptPositions();
        owner->QueueScriptDeletion(positions.headerStart.scriptOffset, positions.bodyEnd.scriptOffset);
    }
    event.ResetScriptPositions();
}

void CEventList::OnChildrenChanged()
{
    CSymbolObj* owner = GetScriptOwner();
    if (!owner)
        return;
    int previous = 0;
    for (const CEventObj* event : Items()) {
        const int start = event->GetScriptPositions().headerStart.expandedOffset;
        // Offsets 0, 40, 20 ask for the rebuild at the third event, since 20 is below its
        // neighbour's 40.
        if (start < std::exchange(previous, start))
            owner->GetScriptState().rebuildFromEvents = true;
    }
}

} // namespace zanvo
