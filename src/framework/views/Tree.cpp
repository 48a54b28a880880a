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
    m_itemOfObject.clear();
    if (IsUnfrozen() && isVisible())
        m_lateRebuild.start(0);
}

void CXTree::BeginUpdate()
{
    if (m_freezeCount++ == 0) {
        m_restoreScroll = false;
        m_savedScroll = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    }
}

void CXTree::EndUpdate()
{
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
    m_dirty = false;
    Populate();
}

void CXTree::RestoreScrollPosition()
{
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(m_savedScroll.y());
    if (const Item* selected = GetFirstSelectedItem(); selected && visualItemRect(selected).isValid())
        scrollToItem(selected);
    horizontalScrollBar()->setValue(m_savedScroll.x());
}

CXTree::Item* CXTree::FindItem(const CObject* object) const
{
    const auto found = m_itemOfObject.find(object);
    return found != m_itemOfObject.end() ? found->second : nullptr;
}

CObject* CXTree::GetItemObject(const Item* item) const
{
    return item && !m_dirty ? StoredObject(*item) : nullptr;
}

CXTree::Item* CXTree::GetFirstSelectedItem() const
{
    if (m_dirty)
        return nullptr;
    if (IsItemSelected(currentItem()))
        return currentItem();
    return *QTreeWidgetItemIterator(const_cast<CXTree*>(this), QTreeWidgetItemIterator::Selected);
}

CXTree::Item* CXTree::GetNextItemInTree(const Item* item) const
{
    return item ? *++QTreeWidgetItemIterator(const_cast<Item*>(item)) : topLevelItem(0);
}

bool CXTree::IsItemInside(const Item* item, const Item* ancestor)
{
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
    if (state.expanded) {
        const QScopedValueRollback quiet(m_expandingQuietly, true);
        item->setExpanded(true);
    }
    if (selected && (AllowsMultiSelect() || !selectionModel()->hasSelection()))
        item->setSelected(true);
    if (data && !m_dirty)
        m_itemOfObject[data] = item;
    return item;
}

CXTree::Item* CXTree::InsertObjectItem(Item* parent, CObject* object, bool selected, bool applySelection,
                                       bool withChildren)
{
    const QIcon icon = UsesItemImages() ? GetObjectImage(object) : QIcon();
    Item* item = InsertPlainItem(parent, FormatLabel(object, GetObjectLabel(object)), icon,
                                 GetInsertState(object, parent), false, object);
    if (selected && applySelection)
        SelectInsertedItem(item, object);
    if (withChildren) {
        OnObjectInserted(parent, object, item, selected);
        m_restoreScroll = true;
    }
    return item;
}

// A selected child takes the selection over from its parent.
void CXTree::SelectInsertedItem(Item* item, CObject* object)
{
    const bool parentWasSelected =
        item->parent() && (IsItemSelected(item->parent()) || IsItemSelected(FindItem(GetParentObject(object))));
    if (parentWasSelected)
        SelectOnlyItem(item);
    else
        AddItemToSelection(item);
}

void CXTree::ForgetItem(const Item* item)
{
    if (FindItem(StoredObject(*item)) == item)
        m_itemOfObject.erase(StoredObject(*item));
    for (int i = 0; i < item->childCount(); ++i)
        ForgetItem(item->child(i));
}

void CXTree::DeleteItem(Item* item)
{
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
    setCurrentItem(item, 0, QItemSelectionModel::Select);
    if (IsUnfrozen() && visualItemRect(item).isValid())
        scrollToItem(item);
}

void CXTree::AddItemToSelection(Item* item)
{
    if (m_dirty || !item || item->isSelected())
        return;
    if (AllowsMultiSelect() && selectionModel()->hasSelection())
        item->setSelected(true);
    else
        SelectOnlyItem(item);
}

void CXTree::DeselectItem(Item* item)
{
    if (m_dirty || !IsItemSelected(item))
        return;
    item->setSelected(false);
    if (!selectionModel()->hasSelection())
        DeselectAllItems();
}

void CXTree::DeselectAllItems()
{
    if (!m_dirty)
        selectionModel()->clear();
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
    if (m_dirty || !target || !AllowsMultiSelect() || !selectionModel()->hasSelection())
        return;
    Item* start = GetNextItemInTree(nullptr);
    while (start != target && !start->isSelected())
        start = GetNextItemInTree(start);
    if (start == target && target->isSelected())
        return;
    for (Item* item = start; item; item = GetNextItemInTree(item)) {
        const bool isLast = item != start && (start == target ? item->isSelected() : item == target);
        item->setSelected(true);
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
    for (CXTree* tree : Trees())
        tree->viewport()->repaint();
}

} // namespace zanvo
