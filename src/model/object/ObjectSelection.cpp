/*
 * Keeps the selection among an object's children in two places that must agree: the parent's
 * m_selection, whose front is the current child, and the m_selected flag of each child. A change
 * first readies the ancestors through SelectPathFromRoot, then calls OnSelectionChanging, alters
 * list and flags, and ends with SelectionChanged, which tells the observers. KeepOnlySelected and
 * AddChildAtToSelection alter the state without announcing it, so their callers must do so around
 * them.
 */
#include "model/ZanvoObj.h"

#include "model/document/DocumentObserver.h"
#include "model/symbol/SymbolObj.h"

#include <algorithm>

namespace zanvo {

// The result follows the order of the children, not that of selecting: if the third child was
// selected before the first, the first still comes first here.
CZanvoObj::SelectionList CZanvoObj::GetSelectionInOrder() const
{
    SelectionList ordered;
    for (CZanvoObj* child : ChildrenOf()) {
        if (child->m_selected)
            ordered.push_back(child);
    }
    return ordered;
}

bool CZanvoObj::IsChildSelected(const CZanvoObj* child) const
{
    // The flag only says that the child is selected in its own parent, so the parent must be
    // compared too.
    return child && child->m_selected && child->m_parent == this;
}

CZanvoObj* CZanvoObj::GetCurrentChild() const
{
    return m_selection.empty() ? nullptr : m_selection.front();
}

CSymbolObj* CZanvoObj::GetCurrentChildSymbol() const
{
    const CZanvoObj* child = GetCurrentChild();
    return child ? child->FindSymbolAncestor() : nullptr;
}

CSymbolObj* CZanvoObj::FindDeepestCurrentSymbol(bool includeLeaf) const
{
    const CZanvoObj* object = this;
    while (const CZanvoObj* child = object->GetCurrentChild()) {
        // The walk goes down only through symbols. Without includeLeaf it also stops above a
        // symbol that has nothing selected inside: from a symbol with a plain shape selected in
        // it, the walk ends at the outer symbol, with includeLeaf at the shape.
        if (!child->IsSymbolObj() || (!includeLeaf && object->IsSymbolObj() && !child->HasSelection()))
            break;
        object = child;
    }
    return object->FindSymbolAncestor();
}

void CZanvoObj::SelectionChanged()
{
    if (m_deleting)
        return;
    OnSelectionChanged();
    NotifyObservers([this](DocumentObserver& observer) { observer.OnSelectionChanged(*this); });
}

void CZanvoObj::AddChildAtToSelection(int position, bool asCurrent)
{
    CZanvoObj* child = GetChildAt(position);
    if (!child)
        return;
    if (child->m_selected) {
        if (asCurrent) {
            const auto entry = std::ranges::find(m_selection, child);
            // Moves the entry to the front and keeps the order of the others: A, B, C with C made
            // current becomes C, A, B. The search relies on a flagged child being in the list.
            std::rotate(m_selection.begin(), entry, entry + 1);
        }
        return;
    }
    child->m_selected = true;
    m_selection.insert(asCurrent ? m_selection.begin() : m_selection.end(), child);
    child->OnAddedToSelection();
}

void CZanvoObj::KeepOnlySelected(const CZanvoObj* kept)
{
    // The list is emptied before the loop, so the kept child can be put back while the old entries
    // are walked. With null, or a child that was not selected, the list stays empty.
    for (CZanvoObj* child : std::exchange(m_selection, {})) {
        if (child == kept) {
            m_selection.push_back(child);
            continue;
        }
        child->m_selected = false;
        child->DeselectAll();
    }
}

// Readies this object for a selection of the item given, one of its children or one of its owned lists: it becomes
// the only thing selected on the way up.
void CZanvoObj::SelectPathFromRoot(const CZanvoObj* selectedIn)
{
    OnChildSelected(selectedIn);
    if (!m_parent)
        return;
    if (m_listed) {
        // The ancestors are readied before this level, so the path is set from the top down.
        m_parent->SelectPathFromRoot(this);
        if (m_selected && m_parent->HasSingleSelection())
            return;
        m_parent->OnSelectionChanging();
        m_parent->KeepOnlySelected(this);
        m_parent->AddChildAtToSelection(m_parent->GetChildPosition(this), true);
        m_parent->SelectionChanged();
    } else if (!m_parent->IsDocObj() && std::ranges::count(m_parent->GetOwnedLists(), this) > 0) {
        // The library's selection and the symbol editor's are independent of the current scene.
        m_parent->SelectPathFromRoot(this);
        if (m_parent->HasSelection()) {
            m_parent->OnSelectionChanging();
            m_parent->KeepOnlySelected(nullptr);
            m_parent->SelectionChanged();
        }
    }
}

void CZanvoObj::SelectChildObject(CZanvoObj* child)
{
    if (GetChildPosition(child) == kNoPosition)
        return;
    // KeepOnlySelected spares the kept child's inner selection, so that is cleared here.
    child->DeselectAll();
    SelectObjects({&child, 1});
}

void CZanvoObj::SelectObjects(std::span<CZanvoObj* const> children)
{
    // The span may be the selection itself.
    SelectionList wanted(children.begin(), children.end());
    std::erase_if(wanted, [this](const CZanvoObj* child) { return GetChildPosition(child) == kNoPosition; });
    // An empty request leaves the ancestors alone, so clearing a selection does not select the
    // path to it.
    if (!wanted.empty())
        SelectPathFromRoot(wanted.front());
    // The order counts in this comparison, as the front is the current child. The return also ends
    // the recursion of DeselectAll on objects with nothing selected.
    if (wanted == m_selection)
        return;
    OnSelectionChanging();
    // A single wanted child that was selected keeps its inner selection; with several, every old
    // entry is cleared and added anew.
    KeepOnlySelected(wanted.size() == 1 ? wanted.front() : nullptr);
    for (CZanvoObj* child : wanted)
        AddChildAtToSelection(GetChildPosition(child), false);
    SelectionChanged();
}

void CZanvoObj::SelectAllChildren()
{
    SelectObjects(ChildrenOf().ToVector());
}

void CZanvoObj::MakeCurrentChild(CZanvoObj* child)
{
    if (GetChildPosition(child) == kNoPosition)
        return;
    SelectPathFromRoot(child);
    if (!m_selection.empty() && m_selection.front() == child)
        return;
    OnSelectionChanging();
    // The other selected children stay selected; only the former current child loses its inner
    // selection.
    if (!m_selection.empty())
        m_selection.front()->DeselectAll();
    AddChildAtToSelection(GetChildPosition(child), true);
    SelectionChanged();
}

void CZanvoObj::ToggleChildSelection(CZanvoObj* child)
{
    if (IsChildSelected(child))
        DeselectChild(child);
    else
        MakeCurrentChild(child);
}

void CZanvoObj::ExtendSelectionToChild(CZanvoObj* child)
{
    const int end = GetChildPosition(child);
    if (end == kNoPosition)
        return;
    // The anchor stays current, so that a second extension starts from the same place.
    const int anchor = HasSelection() ? GetChildPosition(m_selection.front()) : end;
    const int step = end < anchor ? -1 : 1;
    SelectionList range;
    // The range runs from the anchor and includes the end: anchor 3 and end 1 give 3, 2, 1.
    for (int position = anchor; position != end + step; position += step)
        range.push_back(GetChildAt(position));
    SelectObjects(range);
}

void CZanvoObj::DeselectChild(CZanvoObj* child)
{
    if (IsChildSelected(child)) {
        OnSelectionChanging();
        std::erase(m_selection, child);
        child->m_selected = false;
        child->DeselectAll();
        SelectionChanged();
    }
    OnChildDeselected(child);
}

void CZanvoObj::DeselectAll()
{
    SelectObjects({});
    OnSelectionCleared();
}

void CZanvoObj::RefreshSelection()
{
    OnSelectionChanging();
    const SelectionList selected = std::exchange(m_selection, {});
    // All flags must be cleared before the children are added again, since AddChildAtToSelection
    // passes over a flagged child. Adding them in the old order keeps the current child in front
    // and calls OnAddedToSelection for each one added.
    for (CZanvoObj* child : selected)
        child->m_selected = false;
    for (CZanvoObj* child : selected)
        AddChildAtToSelection(GetChildPosition(child), false);
    SelectionChanged();
}

// Clears selections left inside children that are not selected themselves, at every level below
// this object.
void CZanvoObj::SyncSelectionState()
{
    for (CZanvoObj* child : ChildrenOf()) {
        if (!child->m_selected)
            child->DeselectAll();
        child->SyncSelectionState();
    }
}

} // namespace zanvo
