/*
 * Keeps trees of movie objects in step with the movie. Notifications from the movie either correct
 * a single item or mark the tree dirty so that it is built again. The outline tree also works the
 * other way: clicks, renames, expansion and drags are applied to the objects, and the items then
 * take their selection from the movie, usually through a zero-delay timer that merges several
 * changes into one refresh. Its root marks the part of the movie it follows and is null from the
 * moment the tree becomes dirty until a new root is set.
 */
#include "panels/outline/ObjectTree.h"

#include "framework/commands/EditCommandIds.h"
#include "model/document/ZanvoDoc.h"
#include "platform/Prompts.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/workspace/ObjectIcons.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RENAME_HAS_LINES, 7069,
           "You cannot directly change this item name in the outline view\nbecause the original name contains multiple "
           "lines\n\nPlease use the corresponding object panel\n");
ZANVO_TEXT(IDS_RENAME_HAS_SPECIALS, 7070,
           "You cannot directly change this item name in the outline view\nbecause the original name contains special "
           "characters\n\nPlease use the corresponding object panel");
ZANVO_TEXT(IDS_UNDO_CHANGE_NAME_OF, 0, "Change name of %1");
ZANVO_TEXT(IDS_UNDO_REORDERING_WITH, 0, "Reordering with %1");

// Positions count from 0 at the front. Of five children, a selection at 0 and 1 cannot go forward,
// as its last position 1 is below the count 2, but one at 0 and 2 can close the gap. A selection
// at 3 and 4 cannot go backward, as 3 is not below 5 - 2.
bool CanShiftSelection(const CZanvoObj& parent, bool forward)
{
    const CZanvoObj::SelectionList selected = parent.GetSelectionInOrder();
    if (selected.empty() || parent.AreChildrenReadOnly() || parent.IsButtonObj())
        return false;
    const int count = static_cast<int>(selected.size());
    return forward ? parent.GetChildPosition(selected.back()) >= count
                   : parent.GetChildPosition(selected.front()) < parent.GetChildCount() - count;
}

} // namespace

QString CObjectTree::GetObjectLabel(CObject* object) const
{
    return AsZanvo(object) ? AsZanvo(object)->GetDisplayName() : QString();
}

QIcon CObjectTree::GetObjectImage(CObject* object) const
{
    return AsZanvo(object) ? ObjectIcon(*AsZanvo(object)) : QIcon();
}

CObject* CObjectTree::GetParentObject(CObject* object) const
{
    return AsZanvo(object) ? AsZanvo(object)->GetParent() : nullptr;
}

void CObjectTree::OnObjectChanged(CZanvoObj& object)
{
    Item* item = FindItem(&object);
    if (!item)
        return;
    SetItemLabel(item, GetObjectLabel(&object));
    if (UsesItemImages())
        item->setIcon(0, GetObjectImage(&object));
    viewport()->update();
}

void CObjectTree::OnChildrenChanged(CZanvoObj& parent)
{
    if (!IsDirty() && ShowsObject(parent))
        SetDirty(true);
}

void CObjectTree::OnObjectRemoving(CZanvoObj& object)
{
    Item* item = FindItem(&object);
    if (!item)
        return;
    Item* parent = item->parent();
    // If this is the parent's only child and the tree drops empty parents, the parent item is
    // deleted and takes the child item with it.
    DeleteItem(parent && parent->childCount() == 1 && RemovesEmptyParents() ? parent : item);
}

CZanvoTree::CZanvoTree(QWidget* parent) : CObjectTree(parent)
{
    m_selectionPending.setSingleShot(true);
    connect(&m_selectionPending, &QTimer::timeout, this, &CZanvoTree::ShowSelection);
}

void CZanvoTree::SetDirty(bool dirty)
{
    // Without a root ShowsObject answers true for every object and ShowSelection does nothing, so
    // no work is done against a part of the movie that may be gone.
    if (dirty)
        m_root = nullptr;
    CObjectTree::SetDirty(dirty);
}

bool CZanvoTree::ShowsObject(const CZanvoObj& object) const
{
    return !m_root || m_root == &object || (object.IsSymbolObj() && m_root->IsSelfOrAncestorOf(&object));
}

bool CZanvoTree::IsObjectExpanded(CObject* object) const
{
    return AsZanvo(object) && AsZanvo(object)->IsExpanded();
}

void CZanvoTree::AddChildItems(CZanvoObj& object, Item* parent, bool exposedOnly)
{
    if (!ShowsZanvoChildren(object))
        return;
    // Once set, the restriction holds for the whole descent. Say A conceals its children, and its
    // unexposed child B holds an exposed C: B gets no item, and C's item goes directly under A's.
    // The descent stops at an unexposed child that conceals its own children.
    exposedOnly = exposedOnly || object.AreChildrenConcealed();
    for (CZanvoObj* child : object.ChildrenOf()) {
        if (!child->IsSymbolObj() || !ShowsChild(object, *child))
            continue;
        if (!exposedOnly || child->IsExposedAsChild())
            InsertObjectItem(parent, child, object.IsChildSelected(child));
        else if (!child->AreChildrenConcealed())
            AddChildItems(*child, parent, true);
    }
}

void CZanvoTree::OnObjectInserted(Item*, CObject* object, Item* item, bool)
{
    // The children start with exposedOnly false again, so an exposed object shows its own children
    // normally even though it lies inside a concealing one.
    if (AsZanvo(object))
        AddChildItems(*AsZanvo(object), item);
}

// Removing the root, something around it or a child of a shown object calls for a rebuild. In
// other cases the base class deals with the object's own item, if it has one.
void CZanvoTree::OnObjectRemoving(CZanvoObj& object)
{
    // Exposed objects below it may have items although it has none itself.
    if (object.IsSelfOrAncestorOf(m_root) || (object.GetParent() && ShowsObject(*object.GetParent())))
        SetDirty(true);
    else
        CObjectTree::OnObjectRemoving(object);
}

void CZanvoTree::OnExpandedChanged(CZanvoObj& object)
{
    SetItemExpanded(FindItem(&object), object.IsExpanded());
}

void CZanvoTree::OnObjectExpanded(CObject* object, bool expanded)
{
    if (AsZanvo(object))
        AsZanvo(object)->SetExpanded(expanded);
}

void CZanvoTree::OnSelectionChanged(CZanvoObj& owner)
{
    if (IsDirty())
        return;
    // A change below the root needs only new highlights, and starting the timer again while it is
    // pending still leads to one refresh. A change elsewhere means the root no longer covers the
    // selection, so the tree is rebuilt.
    if (m_root && m_root->IsSelfOrAncestorOf(&owner))
        m_selectionPending.start(0);
    else
        SetDirty(true);
}

void CZanvoTree::CatchUpWithSelection()
{
    if (!m_selectionPending.isActive())
        return;
    // Stopped first, or the timer would show the same selection a second time.
    m_selectionPending.stop();
    ShowSelection();
}

void CZanvoTree::ShowSelection()
{
    if (!m_root)
        return;
    DeselectAllItems();
    ShowSelectionWithin(*m_root);
    // An item under a collapsed parent has no valid rectangle. It is left alone because QTreeView
    // expands the parents of an item it scrolls to, which would open what the user has closed.
    if (Item* current = GetFirstSelectedItem(); current && visualItemRect(current).isValid())
        scrollToItem(current);
}

// What is selected inside an object stands in for it, as far as it has items.
void CZanvoTree::ShowSelectionWithin(const CZanvoObj& object)
{
    for (const CZanvoObj* child : object.GetSelection()) {
        // Comparing the number of selected ranges before and after the descent tells whether
        // anything inside the child got highlighted. If button B is selected inside clip A, B's
        // item is highlighted and A's is not; if B has no item, A's is highlighted instead.
        const qsizetype before = child->HasSelection() ? selectionModel()->selection().size() : 0;
        ShowSelectionWithin(*child);
        if (!child->HasSelection() || selectionModel()->selection().size() == before)
            AddItemToSelection(FindItem(child));
    }
}

bool CZanvoTree::SelectInMovie(CObject* object, void (CZanvoObj::*select)(CZanvoObj*))
{
    CZanvoObj* child = AsZanvo(object);
    if (!child || !child->GetParent())
        return false;
    // Committing pending panel edits can change the movie, so the object is watched through a weak
    // pointer. If it is gone, the click still counts as handled and the base class is not asked to
    // select it.
    const WeakPtr<CZanvoObj> kept = child;
    if (CZanvoDoc* document = GetDocument())
        document->CommitPanelEdits();
    if (!kept)
        return true;
    CZanvoObj& parent = *child->GetParent();
    (parent.*select)(child);
    // A plain click means the object itself. A selection left inside it would be highlighted in
    // its place by ShowSelectionWithin.
    if (select == &CZanvoObj::SelectChildObject)
        child->DeselectAll();
    parent.UpdateAllViews();
    m_selectionPending.start(0);
    return true;
}

bool CZanvoTree::SelectOnlyFromClick(Item* item, CObject* object)
{
    // The base class selects the item by itself only when the movie cannot, as for an object
    // without a parent.
    return !SelectInMovie(object, &CZanvoObj::SelectChildObject) && CObjectTree::SelectOnlyFromClick(item, object);
}

bool CZanvoTree::ToggleFromClick(Item* item, CObject* object)
{
    return !SelectInMovie(object, &CZanvoObj::ToggleChildSelection) && CObjectTree::ToggleFromClick(item, object);
}

bool CZanvoTree::ExtendFromClick(Item* item, CObject* object)
{
    return !SelectInMovie(object, &CZanvoObj::ExtendSelectionToChild) && CObjectTree::ExtendFromClick(item, object);
}

bool CZanvoTree::CanRenameItem(const Item* item) const
{
    const CZanvoObj* object = GetItemZanvo(item);
    if (!object || object->ArePropertiesLockedHere() || (object->GetParent() && object->GetParent()->IsButtonObj()))
        return false;
    return object->IsSymbolObj();
}

void CZanvoTree::OnRenameObject(CObject* renamed, const QString& name)
{
    CZanvoObj* object = AsZanvo(renamed);
    if (!object || name == object->GetName())
        return;
    const QString oldName = object->GetName();
    // A name that the one-line label cannot show faithfully is not edited here, since the user
    // would change text they cannot see. Giving a name to an unnamed object or clearing a name is
    // still allowed.
    if (!oldName.isEmpty() && !name.isEmpty() && (oldName.contains(u'\n') || oldName != object->GetDisplayName())) {
        ShowInformation(oldName.contains(u'\n') ? IDS_RENAME_HAS_LINES : IDS_RENAME_HAS_SPECIALS);
        return;
    }
    object->Invalidate();
    // Recorded before SetName, so that the step holds the old name and its title shows it.
    object->RecordUndo(IDS_UNDO_CHANGE_NAME_OF(object->GetDisplayName()));
    object->SetName(name);
    object->Invalidate();
    if (oldName.isEmpty() || name.isEmpty())
        RefreshNonObjectTrees();
}

void CZanvoTree::OnDeleteKey()
{
    Commands().Run(ID_EDIT_CLEAR, this);
}

void CZanvoTree::OnBringForwardKey()
{
    Commands().Run(ID_BRING_FORWARD, this);
}

void CZanvoTree::OnSendBackwardKey()
{
    Commands().Run(ID_SEND_BACKWARD, this);
}

void CZanvoTree::OnDragMove(Qt::KeyboardModifiers, QPoint point)
{
    const CZanvoObj* dragged = GetSelectedZanvo();
    CZanvoObj* parent = dragged ? dragged->GetParent() : nullptr;
    const int rowHeight = visualItemRect(GetFirstSelectedItem()).height();
    // Only whole rows count. With the anchor at 100, rows of 20 and the pointer at 155, this gives
    // 2 steps down; a pointer at 85 gives 0. Negative steps go up, towards the front.
    const int steps = rowHeight > 0 ? (point.y() - DragAnchor().y()) / rowHeight : 0;
    if (!parent || steps == 0 || !CanShiftSelection(*parent, steps < 0))
        return;
    const CDocUpdateBatch batch(parent);
    // OnBeginDrag clears the flag, so a drag records one undo step at its first real move, however
    // many rows it crosses.
    if (!std::exchange(m_reorderRecorded, true))
        parent->RecordUndo(IDS_UNDO_REORDERING_WITH(parent->GetDisplayName()));
    if (steps < 0)
        parent->MoveSelectionForward(-steps);
    else
        parent->MoveSelectionBackward(steps);
    parent->Invalidate();
    // The anchor moves by whole rows, in the example from 100 to 140, and the remaining 15 pixels
    // count towards the next step.
    DragAnchor().ry() += steps * rowHeight;
}

} // namespace zanvo
