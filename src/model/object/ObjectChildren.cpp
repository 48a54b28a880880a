/*
 * Keeps the ordered list of children that an object owns, together with their selection. A child
 * enters through AdoptChild, or through LinkChild where its name must stay, and ReleaseChild takes
 * back its listing and selection before ownership moves. Edits finish with ChildrenChanged once
 * the list is consistent, and a changed selection is reported after that. StoreChildren is the
 * exception that exchanges the list silently. Index 0 is the front, and forward means towards it.
 */
#include "model/ZanvoObj.h"

#include "model/document/DocumentObserver.h"
#include "model/symbol/SymbolEditScope.h"
#include "model/symbol/SymbolObj.h"

#include <algorithm>

namespace zanvo {

CZanvoObj* CZanvoObj::GetChildAt(int position) const
{
    return position >= 0 && position < GetChildCount() ? m_children[position].get() : nullptr;
}

CSymbolObj* CZanvoObj::GetSymbolAtPosition(int position) const
{
    const CZanvoObj* child = GetChildAt(position);
    return child ? child->AsSymbol() : nullptr;
}

int CZanvoObj::GetChildPosition(const CZanvoObj* child) const
{
    // ReleaseChild clears m_listed but leaves m_parent set, so the parent alone does not prove
    // that a child is in the list.
    if (!child || !child->m_listed || child->m_parent != this)
        return kNoPosition;
    // Edits move a child by a few places, so the search spreads from where it was.
    const int count = GetChildCount();
    // With a hint of 4 the search tries 4, 5, 3, 6, 2 and so on; GetChildAt answers null outside
    // the list, so either side may run past its end.
    const int start = std::min(child->m_positionHint, count - 1);
    for (int distance = 0; distance < count; ++distance) {
        for (const int position : {start + distance, start - distance}) {
            if (GetChildAt(position) == child)
                return child->m_positionHint = position;
        }
    }
    return kNoPosition;
}

CZanvoObj* CZanvoObj::GetNextSibling(const CZanvoObj* child) const
{
    const int position = GetChildPosition(child);
    // Without this check, kNoPosition would be counted on from as if it were a real place.
    return position == kNoPosition ? nullptr : GetChildAt(position + 1);
}

CZanvoObj* CZanvoObj::GetPrevSibling(const CZanvoObj* child) const
{
    return GetChildAt(GetChildPosition(child) - 1);
}

void CZanvoObj::ForEachObject(const std::function<void(CZanvoObj&)>& visit)
{
    // The object comes before its contents, and its owned lists before its children.
    visit(*this);
    for (CZanvoObj* list : GetOwnedLists())
        list->ForEachObject(visit);
    for (CZanvoObj* child : ChildrenOf())
        child->ForEachObject(visit);
}

void CZanvoObj::LinkChild(int position)
{
    CZanvoObj& child = *m_children[position];
    child.m_listed = true;
    child.m_positionHint = position;
    child.m_parent = this;
    child.SetParent(this);
}

void CZanvoObj::AdoptChild(int position)
{
    CZanvoObj& child = *m_children[position];
    // StoreChildren skips this step and calls LinkChild directly, so children put back by it keep
    // their names.
    if (NamesChildren())
        child.m_name = MakeChildName(child, child.m_name);
    LinkChild(position);
}

void CZanvoObj::ReleaseChild(CZanvoObj& child)
{
    // Observers hear of the removal while the child is still listed and in its place. The caller
    // takes it out of m_children afterwards.
    NotifyObservers([&](DocumentObserver& observer) { observer.OnObjectRemoving(child); });
    if (child.m_selected) {
        std::erase(m_selection, &child);
        child.m_selected = false;
    }
    child.m_listed = false;
    OnChildRemoved(child);
}

void CZanvoObj::ChildrenChanged()
{
    if (m_deleting)
        return;
    OnChildrenChanged();
    NotifyContentChanged();
    RebuildTreesShowing();
}

void CZanvoObj::InsertChild(int position, std::unique_ptr<CZanvoObj> child)
{
    if (!child)
        return;
    const CSymbolEditScope scope(AsSymbol());
    // Any position without a child appends: with three children, -1, 3 and 7 all become 3.
    if (!GetChildAt(position))
        position = GetChildCount();
    CZanvoObj& added = **m_children.insert(m_children.begin() + position, std::move(child));
    AdoptChild(position);
    OnChildInserted(added);
    ChildrenChanged();
}

std::unique_ptr<CZanvoObj> CZanvoObj::SetChildAt(int position, std::unique_ptr<CZanvoObj> child)
{
    CZanvoObj* old = GetChildAt(position);
    if (!old || !child)
        return nullptr;
    CZanvoObj& added = *child;
    // The new child takes over the old one's slot in m_selection, so the order of the selection
    // survives the exchange. The flag is cleared first, which makes ReleaseChild leave the
    // selection alone.
    const bool wasSelected = std::exchange(old->m_selected, false);
    std::ranges::replace(m_selection, old, &added);
    added.m_selected = wasSelected;
    ReleaseChild(*old);
    // After the swap `child` holds the old object, which is returned to the caller. A null result
    // means that nothing was replaced, and the object passed in is then destroyed.
    m_children[position].swap(child);
    AdoptChild(position);
    OnChildInserted(added);
    ChildrenChanged();
    if (wasSelected)
        SelectionChanged();
    return child;
}

std::unique_ptr<CZanvoObj> CZanvoObj::RemoveChildAt(int position)
{
    CZanvoObj* child = GetChildAt(position);
    if (!child)
        return nullptr;
    const CSymbolEditScope scope(AsSymbol());
    // Read before ReleaseChild clears the flag; the selection is reported only after the list has
    // settled.
    const bool wasSelected = child->m_selected;
    ReleaseChild(*child);
    std::unique_ptr<CZanvoObj> removed = std::move(m_children[position]);
    m_children.erase(m_children.begin() + position);
    ChildrenChanged();
    if (wasSelected)
        SelectionChanged();
    return removed;
}

void CZanvoObj::DeleteChildAt(int position)
{
    if (const auto child = RemoveChildAt(position))
        child->MarkDeleting();
}

void CZanvoObj::DeleteSelectedChildren()
{
    if (!HasSelection())
        return;
    const CSymbolEditScope scope(AsSymbol());
    // A separate list is needed because m_selection is emptied before the children are released.
    const SelectionList doomed = GetSelectionInOrder();
    // GetChildPosition finds only listed children, so the place has to be read before the release.
    // With children 1 and 3 of five selected, it is 1, and the former child 2 gets selected; with
    // only child 4 selected, it is capped to 3.
    const int neighbour =
        doomed.front()->SelectsNeighbourWhenDeleted() ? GetChildPosition(doomed.front()) : kNoPosition;
    m_selection.clear();
    for (CZanvoObj* child : doomed)
        ReleaseChild(*child);
    for (CZanvoObj* child : doomed)
        child->MarkDeleting();
    // ReleaseChild has unlisted exactly the doomed children, and they are destroyed here, after
    // all of them were marked.
    std::erase_if(m_children, [](const auto& child) { return !child->m_listed; });
    ChildrenChanged();
    if (neighbour != kNoPosition && HasChildren())
        SelectChildAt(std::min(neighbour, GetChildCount() - 1));
    else
        SelectionChanged();
}

CZanvoObj::ChildList CZanvoObj::DetachAllChildren()
{
    if (!HasChildren())
        return {};
    const bool hadSelection = HasSelection();
    m_selection.clear();
    for (CZanvoObj* child : ChildrenOf())
        ReleaseChild(*child);
    // Ownership passes to the caller only after every child has been released in place.
    ChildList detached = std::exchange(m_children, {});
    ChildrenChanged();
    if (hadSelection)
        SelectionChanged();
    return detached;
}

CZanvoObj::ChildList CZanvoObj::StoreChildren(ChildList children)
{
    // No observer, hook or tree is told, and no child is renamed. Passing the returned list to a
    // second call puts the earlier children back, but not their selection.
    for (CZanvoObj* child : std::exchange(m_selection, {}))
        child->m_selected = false;
    m_children.swap(children);
    for (int position = 0; position < GetChildCount(); ++position)
        LinkChild(position);
    return children;
}

void CZanvoObj::CopyChildrenFrom(const CZanvoObj& source)
{
    if (&source == this)
        return;
    // The source may be one of the children that are about to go.
    ChildList copies;
    for (const CZanvoObj* child : source.ChildrenOf())
        copies.push_back(child->CloneObject());
    // The detached list lives until the loop ends, so each child is marked before it is destroyed.
    // `source` may be gone after this loop.
    for (const auto& child : DetachAllChildren())
        child->MarkDeleting();
    m_children = std::move(copies);
    for (int position = 0; position < GetChildCount(); ++position)
        AdoptChild(position);
    OnChildrenReplaced();
    ChildrenChanged();
}

bool CZanvoObj::MoveChildUp(int position)
{
    if (position <= 0 || position >= GetChildCount())
        return false;
    // Position hints are not updated by moves; GetChildPosition corrects them when next asked.
    m_children[position].swap(m_children[position - 1]);
    ChildrenChanged();
    return true;
}

void CZanvoObj::SortChildren(const std::function<bool(const CZanvoObj&, const CZanvoObj&)>& isBefore)
{
    const auto object = [](const auto& child) -> const CZanvoObj& { return *child; };
    // A list already in order causes no change notice. The stable sort keeps children that compare
    // equal in their present order.
    if (std::ranges::is_sorted(m_children, isBefore, object))
        return;
    std::ranges::stable_sort(m_children, isBefore, object);
    ChildrenChanged();
}

bool CZanvoObj::ShiftSelection(int steps, bool forward)
{
    const CSymbolEditScope scope(AsSymbol());
    // One pass moves each selected child by at most one place, and a selected block moves as a
    // whole: a B C d, with B and C selected, becomes B C a d. A child already at the edge stays
    // there and holds back those right behind it.
    const auto shiftTowardsBegin = [](auto begin, auto end) {
        bool shifted = false;
        for (auto it = begin; it != end; ++it) {
            if (it != begin && (*it)->m_selected && !it[-1]->m_selected) {
                std::iter_swap(it, it - 1);
                shifted = true;
            }
        }
        return shifted;
    };
    int done = 0;
    // Stops early once a pass moves nothing, so a large `steps` ends at the edge. Reverse
    // iterators turn the same pass towards the end of the list.
    while (done < steps && (forward ? shiftTowardsBegin(m_children.begin(), m_children.end())
                                    : shiftTowardsBegin(m_children.rbegin(), m_children.rend())))
        ++done;
    if (done > 0)
        ChildrenChanged();
    return done > 0;
}

bool CZanvoObj::GatherSelection(bool atFront)
{
    // With B and D selected, a B c D becomes B D a c at the front and a c B D at the back. An
    // empty selection counts as already gathered.
    const auto comesFirst = [atFront](const auto& child) { return child->m_selected == atFront; };
    if (std::ranges::is_partitioned(m_children, comesFirst))
        return false;
    const CSymbolEditScope scope(AsSymbol());
    std::stable_partition(m_children.begin(), m_children.end(), comesFirst);
    ChildrenChanged();
    return true;
}

bool CZanvoObj::MoveSelectionForward(int steps)
{
    return ShiftSelection(steps, true);
}

bool CZanvoObj::MoveSelectionBackward(int steps)
{
    return ShiftSelection(steps, false);
}

bool CZanvoObj::MoveSelectionToFront()
{
    return GatherSelection(true);
}

bool CZanvoObj::MoveSelectionToBack()
{
    return GatherSelection(false);
}

} // namespace zanvo
