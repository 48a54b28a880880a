/*
 * Keeps tree items in step with objects by marking a tree dirty and building it again later.
 * SetDirty starts a timer, or leaves the work to EndUpdate or showEvent; each path ends in
 * Rebuild, which clears the items and calls the subclass's Populate. Populate adds items through
 * InsertObjectItem and InsertPlainItem, which fill the map from object to item. Selections made
 * meanwhile are only noted, and ApplyAssembledSelection applies them at the end. BeginUpdate and
 * EndUpdate nest, and the global refresh functions reach the trees through one shared list.
 */
#include "framework/views/Tree.h"

#include "framework/views/TreeItemDelegate.h"
#include "framework/window/RedrawLock.h"

#include <QScopedValueRollback>
#include <QScrollBar>

namespace zanvo {

namespace {

constexpr int kIndentation = 14;

std::vector<CXTree*>& Trees()
{
    static std::vector<CXTree*> trees;
    return trees;
}

CObject* StoredObject(const QTreeWidgetItem& item)
{
    return static_cast<CObject*>(item.data(0, kTreeObjectRole).value<void*>());
}

void MarkTreesDirty(bool (*chosen)(const CXTree&))
{
    Host().InvalidateAllPickers();
    for (CXTree* tree : Trees()) {
        if (chosen(*tree))
            tree->SetDirty(true);
    }
}

} // namespace

CXTree::CXTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIndentation(kIndentation);
    setIconSize({kIconSize, kIconSize});
    // Clicks select through the virtual operations, never by themselves.
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    // Following the current item would expand its collapsed parents.
    setAutoScroll(false);
    setItemDelegate(new TreeItemDelegate(this));

    m_lateRebuild.setSingleShot(true);
    m_renameTimer.setSingleShot(true);
    connect(&m_lateRebuild, &QTimer::timeout, this, &CXTree::UpdateNow);
    connect(&m_renameTimer, &QTimer::timeout, this, &CXTree::RenameFirstSelected);
    connect(this, &QTreeWidget::itemExpanded, this, [this](Item* item) { OnExpandedByUser(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](Item* item) { OnExpandedByUser(item, false); });
    // The timer serves as the context because it is destroyed with this class's members, so a
    // scroll bar change during the base destructor no longer gets here.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, &m_lateRebuild, [this] { SaveFirstVisibleLabel(); });
    Trees().insert(Trees().begin(), this);
}

CXTree::~CXTree()
{
    std::erase(Trees(), this);
}

const std::vector<CXTree*>& CXTree::AllTrees()
{
    return Trees();
}

void CXTree::SetDirty(bool dirty)
{
    m_dirty = dirty;
    if (!dirty)
        return;
    // The old items are still shown, but FindItem must not return them any more.
    m_itemOfObject.clear();
    // A zero timer merges repeated calls into one rebuild. EndUpdate takes care of a frozen tree
    // and showEvent of a hidden one.
    if (IsUnfrozen() && isVisible())
        m_lateRebuild.start(0);
}

void CXTree::BeginUpdate()
{
    // Only the outermost update saves the scroll position; a nested one could save a position the
    // rebuild has already disturbed.
    if (m_freezeCount++ == 0) {
        m_restoreScroll = false;
        m_savedScroll = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    }
}

void CXTree::EndUpdate()
{
    // The count stays at 1 during the rebuild, so updates nested in Populate go to 2 and back
    // without starting another. After two calls of BeginUpdate, the first EndUpdate only lowers
    // the count and the second does the work.
    if (m_freezeCount == 1) {
        // A hidden tree stays dirty until it shows: a large movie would be listed again at every change, unseen.
        if (m_dirty && isVisible())
            Rebuild();
        if (m_restoreScroll)
            RestoreScrollPosition();
    }
    m_freezeCount = std::max(0, m_freezeCount - 1);
}

void CXTree::RefreshNow()
{
    SetDirty(true);
    if (IsUnfrozen())
        UpdateNow();
}

void CXTree::UpdateNow()
{
    // Rebuild switches this off while it runs, so a call made from Populate can't clear the
    // half-built tree.
    if (!m_populateEnabled)
        return;
    BeginUpdate();
    if (m_freezeCount == 1 && m_dirty)
        Rebuild();
    EndUpdate();
}

void CXTree::Rebuild()
{
    if (!m_populateEnabled)
        return;
    const CRedrawLock lock(this);
    const QScopedValueRollback populating(m_populateEnabled, false);
    const QScopedValueRollback quiet(m_expandingQuietly, true);
    setRootIsDecorated(AllowsExpandCollapse());
    setItemsExpandable(AllowsExpandCollapse());
    clear();
    m_itemOfObject.clear();
    // Cleared before Populate, because a dirty tree records no objects in the map and ignores
    // selection requests. If Populate marks the tree dirty again, that mark survives.
    m_dirty = false;
    {
        const QScopedValueRollback assembling(m_assembling, true);
        Populate();
    }
    ApplyAssembledSelection();
}

void CXTree::ApplyAssembledSelection()
{
    const std::unordered_set<const Item*> selected = std::exchange(m_assembledSelection, {});
    Item* current = std::exchange(m_assembledCurrent, nullptr);
    // Neighbouring rows make one range.
    QItemSelection selection;
    std::vector<Item*> parents{invisibleRootItem()};
    while (!parents.empty()) {
        Item* parent = parents.back();
        parents.pop_back();
        int first = -1;
        // The loop runs one past the last child, where child() gives null and so closes a run that
        // reaches the end. With rows 1, 2, 3 and 5 of six selected, the ranges are 1 to 3 and 5 to
        // 5.
        for (int row = 0; row <= parent->childCount(); ++row) {
            Item* child = parent->child(row);
            const bool isSelected = child && selected.contains(child);
            if (isSelected && first < 0)
                first = row;
            if (!isSelected && first >= 0) {
                selection.select(indexFromItem(parent->child(first)), indexFromItem(parent->child(row - 1)));
                first = -1;
            }
            if (child && child->childCount() > 0)
                parents.push_back(child);
        }
    }
    if (!selection.isEmpty())
        selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The Select flag adds the current item without clearing the ranges just selected.
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::Select);
}

bool CXTree::IsItemSelected(const Item* item) const
{
    if (m_assembling)
        return m_assembledSelection.contains(item);
    return item && item->isSelected();
}

bool CXTree::HasSelectedItems() const
{
    return m_assembling ? !m_assembledSelection.empty() : selectionModel()->hasSelection();
}

int CXTree::GetSelectionCount() const
{
    return m_assembling ? static_cast<int>(m_assembledSelection.size()) : static_cast<int>(selectedItems().size());
}

void CXTree::SetItemSelected(Item* item, bool selected)
{
    if (!m_assembling)
        item->setSelected(selected);
    else if (selected)
        m_assembledSelection.insert(item);
    else
        m_assembledSelection.erase(item);
}

void CXTree::RestoreScrollPosition()
{
    // Layout is otherwise delayed, and the scroll bars would clamp the saved values to an outdated
    // range.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(m_savedScroll.y());
    if (const Item* selected = GetFirstSelectedItem(); selected && visualItemRect(selected).isValid())
        scrollToItem(selected);
    // Set last, since scrolling to the selected item can also move the view sideways.
    horizontalScrollBar()->setValue(m_savedScroll.x());
}

CXTree::Item* CXTree::FindItem(const CObject* object) const
{
    const auto found = m_itemOfObject.find(object);
    return found != m_itemOfObject.end() ? found->second : nullptr;
}

CObject* CXTree::GetItemObject(const Item* item) const
{
    // A dirty tree's items may hold pointers to objects that are gone, so none is handed out.
    return item && !m_dirty ? StoredObject(*item) : nullptr;
}

CXTree::Item* CXTree::GetFirstSelectedItem() const
{
    if (m_dirty)
        return nullptr;
    if (m_assembling) {
        if (IsItemSelected(m_assembledCurrent))
            return m_assembledCurrent;
        Item* item = GetNextItemInTree(nullptr);
        while (item && !IsItemSelected(item))
            item = GetNextItemInTree(item);
        return item;
    }
    // The current item comes first if it is selected, even when another selected item stands above
    // it. Without a selection the iterator yields null.
    if (IsItemSelected(currentItem()))
        return currentItem();
    return *QTreeWidgetItemIterator(const_cast<CXTree*>(this), QTreeWidgetItemIterator::Selected);
}

CXTree::Item* CXTree::GetNextItemInTree(const Item* item) const
{
    if (!item)
        return topLevelItem(0);
    // Given A with children B and C, followed by D, the walk goes A, B, C, D. After C the loop
    // climbs to A and takes its next sibling.
    if (item->childCount() > 0)
        return item->child(0);
    // The model remembers where an item was found among its siblings, so that a walk over all items stays linear;
    // an iterator that starts at an item would search for it among its siblings at every step.
    for (; item; item = item->parent()) {
        const Item* parent = item->parent() ? item->parent() : invisibleRootItem();
        if (const int next = indexFromItem(item).row() + 1; next < parent->childCount())
            return parent->child(next);
    }
    return nullptr;
}

bool CXTree::IsItemInside(const Item* item, const Item* ancestor)
{
    // An item isn't inside itself, because the search starts at its parent. A null ancestor stops
    // the loop at the top-level item, and the result is still false.
    while (item && item->parent() != ancestor)
        item = item->parent();
    return item && ancestor;
}

QString CXTree::FormatLabel(CObject*, const QString& text) const
{
    return QString(text).replace(u'\r', u' ').replace(u'\n', u' ');
}

CXTree::ItemState CXTree::GetInsertState(CObject* object, const Item* parent) const
{
    return {.bold = parent == nullptr, .expanded = !AllowsExpandCollapse() || IsObjectExpanded(object)};
}

CXTree::Item* CXTree::InsertPlainItem(Item* parent, const QString& text, const QIcon& icon, ItemState state,
                                      bool selected, CObject* data)
{
    auto* item = new Item({text});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, kTreeObjectRole, QVariant::fromValue(static_cast<void*>(data)));
    if (!icon.isNull())
        item->setIcon(0, icon);
    if (state.bold) {
        QFont bold = font();
        bold.setBold(true);
        item->setFont(0, bold);
    }
    (parent ? parent : invisibleRootItem())->addChild(item);
    // Expansion belongs to the view, so the item has to be in the tree first.
    if (state.expanded) {
        const QScopedValueRollback quiet(m_expandingQuietly, true);
        item->setExpanded(true);
    }
    if (selected && (AllowsMultiSelect() || !HasSelectedItems()))
        SetItemSelected(item, true);
    // If an object is listed more than once, the map keeps the item inserted last.
    if (data && !m_dirty)
        m_itemOfObject[data] = item;
    return item;
}

CXTree::Item* CXTree::InsertObjectItem(Item* parent, CObject* object, bool selected, bool applySelection,
                                       bool withChildren)
{
    const QIcon icon = UsesItemImages() ? GetObjectImage(object) : QIcon();
    // Selection is passed as false here because SelectInsertedItem must first look at the parent's
    // selection.
    Item* item = InsertPlainItem(parent, FormatLabel(object, GetObjectLabel(object)), icon,
                                 GetInsertState(object, parent), false, object);
    if (selected && applySelection)
        SelectInsertedItem(item, object);
    if (withChildren) {
        // Children come after the item's own selection, so that a selected child can take it over.
        // They are told of `selected` even when applySelection is false.
        OnObjectInserted(parent, object, item, selected);
        m_restoreScroll = true;
    }
    return item;
}

// A selected child takes the selection over from its parent.
void CXTree::SelectInsertedItem(Item* item, CObject* object)
{
    // The item above may be a plain one that stands for no object, so the item of the object's own
    // parent is checked as well.
    const bool parentWasSelected =
        item->parent() && (IsItemSelected(item->parent()) || IsItemSelected(FindItem(GetParentObject(object))));
    if (parentWasSelected)
        SelectOnlyItem(item);
    else
        AddItemToSelection(item);
}

void CXTree::ForgetItem(const Item* item)
{
    // An object listed twice may be mapped to its other item, and that entry has to stay.
    if (FindItem(StoredObject(*item)) == item)
        m_itemOfObject.erase(StoredObject(*item));
    m_assembledSelection.erase(item);
    if (m_assembledCurrent == item)
        m_assembledCurrent = nullptr;
    for (int i = 0; i < item->childCount(); ++i)
        ForgetItem(item->child(i));
}

void CXTree::DeleteItem(Item* item)
{
    // Must come before the delete, which takes the children along and would leave dangling
    // pointers in the map and the noted selection.
    ForgetItem(item);
    delete item;
}

void CXTree::SetItemLabel(Item* item, const QString& text)
{
    item->setText(0, FormatLabel(GetItemObject(item), text));
}

void CXTree::SelectOnlyItem(Item* item)
{
    DeselectAllItems();
    if (m_dirty || !item)
        return;
    if (m_assembling) {
        m_assembledSelection.insert(item);
        m_assembledCurrent = item;
        return;
    }
    setCurrentItem(item, 0, QItemSelectionModel::Select);
    // During an update the row's position isn't final; RestoreScrollPosition can bring the
    // selection into view at the end.
    if (IsUnfrozen() && visualItemRect(item).isValid())
        scrollToItem(item);
}

void CXTree::AddItemToSelection(Item* item)
{
    if (m_dirty || !item || IsItemSelected(item))
        return;
    // Joining an existing selection leaves the current item alone, while SelectOnlyItem also makes
    // the item current.
    if (AllowsMultiSelect() && HasSelectedItems())
        SetItemSelected(item, true);
    else
        SelectOnlyItem(item);
}

void CXTree::DeselectItem(Item* item)
{
    if (m_dirty || !IsItemSelected(item))
        return;
    SetItemSelected(item, false);
    // With the last selected item gone, this clears the current item too.
    if (!HasSelectedItems())
        DeselectAllItems();
}

void CXTree::DeselectAllItems()
{
    if (m_dirty)
        return;
    if (m_assembling) {
        m_assembledSelection.clear();
        m_assembledCurrent = nullptr;
    } else {
        selectionModel()->clear();
    }
}

void CXTree::ToggleItemSelection(Item* item)
{
    if (IsItemSelected(item))
        DeselectItem(item);
    else
        AddItemToSelection(item);
}

void CXTree::ExtendSelectionTo(Item* target)
{
    if (m_dirty || !target || !AllowsMultiSelect() || !HasSelectedItems())
        return;
    // The range starts at the first selected item or at the target, whichever comes first. With
    // row 1 selected and target 4, rows 1 to 4 are selected. With row 4 selected and target 1, the
    // range runs down to the next selected row, again 1 to 4.
    Item* start = GetNextItemInTree(nullptr);
    while (start != target && !IsItemSelected(start))
        start = GetNextItemInTree(start);
    if (start == target && IsItemSelected(target))
        return;
    for (Item* item = start; item; item = GetNextItemInTree(item)) {
        // Worked out before the item is selected below, or each item would look like the end of
        // the range.
        const bool isLast = item != start && (start == target ? IsItemSelected(item) : item == target);
        SetItemSelected(item, true);
        if (isLast)
            break;
    }
}

void CXTree::showEvent(QShowEvent* event)
{
    UpdateNow();
    QTreeWidget::showEvent(event);
}

CTreeUpdateGuard::CTreeUpdateGuard(CXTree* tree) : m_tree(tree)
{
    if (m_tree)
        m_tree->BeginUpdate();
}

CTreeUpdateGuard::~CTreeUpdateGuard()
{
    // The pointer turns null if the tree was destroyed during the update.
    if (m_tree)
        m_tree->EndUpdate();
}

void CTreeRedrawFreeze::Begin()
{
    for (CXTree* tree : Trees())
        m_guards.emplace_back(tree);
}

void CTreeRedrawFreeze::Flush()
{
    // Dropping the guards ends their updates, which rebuilds visible dirty trees unless another
    // update still holds them. Begin then freezes all trees again, including any created since.
    m_guards.clear();
    RepaintAllTreesNow();
    Begin();
}

void RefreshAllTrees()
{
    MarkTreesDirty([](const CXTree& tree) { return tree.IsDocumentTree(); });
}

void RefreshNonObjectTrees()
{
    MarkTreesDirty([](const CXTree& tree) { return tree.IsDocumentTree() && !tree.IsOutlineTree(); });
}

void RepaintAllTreesNow()
{
    // Paints at once instead of waiting for the event loop, so Flush shows its result in the
    // middle of an edit.
    for (CXTree* tree : Trees())
        tree->viewport()->repaint();
}

} // namespace zanvo
