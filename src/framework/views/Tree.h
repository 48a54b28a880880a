#pragma once

#include "framework/FrameworkHost.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class QMenu;

namespace zanvo {

class CObject;

// The choices that AddFoldMenuItems offers.
enum TreeFoldCommand : int {
    kTreeCollapseAll = 33650,
    kTreeExpandAll = 33651,
    kTreeCollapseOthers = 33652,
    kTreeExpandOthers = 33653,
    kTreeReload = 33654,
};

// The base of every tree. Its items mirror objects and are rebuilt lazily: a tree that is dirty shows stale
// items, ignores selection requests and answers null to every lookup until its outermost update ends.
class CXTree : public QTreeWidget, public CXGetDocument {
public:
    using Item = QTreeWidgetItem;

    // How an item first appears.
    struct ItemState {
        bool bold = false;
        bool expanded = false;
    };

    explicit CXTree(QWidget* parent = nullptr);
    ~CXTree() override;

    // Newest first.
    static const std::vector<CXTree*>& AllTrees();

    virtual bool IsDocumentTree() const { return true; }
    virtual bool IsOutlineTree() const { return false; }
    virtual bool UsesItemImages() const { return false; }
    // A folder item goes with its last child.
    virtual bool RemovesEmptyParents() const { return false; }

    // The items are to be built again; a tree may know reasons of its own.
    virtual bool IsDirty() const { return m_dirty; }
    virtual void SetDirty(bool dirty);
    bool IsUnfrozen() const { return m_freezeCount <= 0; }
    void BeginUpdate();
    void EndUpdate();
    // Rebuilds at once, or when the update in progress ends.
    void RefreshNow();
    void UpdateNow();

    Item* FindItem(const CObject* object) const;
    CObject* GetItemObject(const Item* item) const;
    Item* GetFirstSelectedItem() const;
    int GetSelectionCount() const;
    // Parents before their children; null gives the first item.
    Item* GetNextItemInTree(const Item* item) const;
    static bool IsItemInside(const Item* item, const Item* ancestor);

    bool IsItemSelected(const Item* item) const;
    void SelectOnlyItem(Item* item);
    void AddItemToSelection(Item* item);
    void DeselectItem(Item* item);
    void ToggleItemSelection(Item* item);
    void ExtendSelectionTo(Item* target);
    void DeselectAllItems();

    // Neither of these reports back through OnItemExpanded.
    void SetItemExpanded(Item* item, bool expanded);
    void ExpandAll();
    // Every folder item takes the state; with `others`, the hit item takes the other one and its ancestors stay.
    void ExpandFolders(Item* hit, bool expanded, bool others);
    // Collapse All, Expand All, Collapse All Others and Expand All Others (these two for a folder item), then Reload.
    static void AddFoldMenuItems(QMenu& menu, const Item* hit);
    // True when the choice folded or unfolded the items; Reload is left to the caller.
    bool RunFoldCommand(int choice, Item* hit);
    void SetItemLabel(Item* item, const QString& text);
    void EditItemLabel(Item* item);

    // Applies the expansion stored under `settingsId`, and with `remember` keeps storing it.
    void RestoreExpansionStates(int settingsId, bool remember = true);

protected:
    // What a subclass supplies.
    virtual void Populate() {}
    virtual QString GetObjectLabel(CObject*) const { return {}; }
    virtual QString FormatLabel(CObject* object, const QString& text) const;
    virtual QIcon GetObjectImage(CObject*) const { return {}; }
    virtual CObject* GetParentObject(CObject*) const { return nullptr; }
    virtual bool IsObjectExpanded(CObject*) const { return false; }
    virtual ItemState GetInsertState(CObject* object, const Item* parent) const;
    // Inserts the object's children.
    virtual void OnObjectInserted(Item* /*parent*/, CObject*, Item*, bool /*selected*/) {}

    virtual bool AllowsMultiSelect() const { return true; }
    virtual bool AllowsExpandCollapse() const { return false; }
    virtual bool AllowsRename() const { return false; }
    virtual bool CanRenameItem(const Item* item) const { return item != nullptr; }
    virtual bool SupportsDragReorder() const { return false; }
    // Which of the user's actions run in an update batch of the document.
    virtual bool SelectionChangesDocument() const { return false; }
    virtual bool ExpandChangesDocument() const { return false; }
    virtual bool RenameChangesDocument() const { return false; }

    // Each answers whether it has dealt with the click completely, so that no drag or rename follows.
    virtual bool SelectOnlyFromClick(Item* item, CObject* object);
    virtual bool ToggleFromClick(Item* item, CObject* object);
    virtual bool ExtendFromClick(Item* item, CObject* object);
    virtual bool AltClick(Item* item, CObject* object) { return SelectOnlyFromClick(item, object); }
    virtual void OnDoubleClick(Item* item, CObject* object);
    // The label changes only if this calls SetItemLabel.
    virtual void OnLabelEdited(Item* item, const QString& text) { OnRenameObject(GetItemObject(item), text); }
    virtual void OnRenameObject(CObject*, const QString&) {}
    virtual void OnItemExpanded(Item* item, bool expanded) { OnObjectExpanded(GetItemObject(item), expanded); }
    virtual void OnObjectExpanded(CObject*, bool) {}
    // `item` is null for the empty area.
    virtual void ShowContextMenu(Item* /*item*/, QPoint /*screenPoint*/) {}
    virtual void OnDeleteKey() {}
    virtual void OnBringForwardKey() {}
    virtual void OnSendBackwardKey() {}
    virtual void OnBeginDrag(Qt::KeyboardModifiers, QPoint /*anchor*/) {}
    virtual void OnDragMove(Qt::KeyboardModifiers, QPoint) {}
    virtual void OnEndDrag(Qt::KeyboardModifiers keys, QPoint point) { OnDragMove(keys, point); }

    // A null parent is the top level.
    Item* InsertObjectItem(Item* parent, CObject* object, bool selected, bool applySelection = true,
                           bool withChildren = true);
    Item* InsertPlainItem(Item* parent, const QString& text, const QIcon& icon, ItemState state, bool selected = false,
                          CObject* data = nullptr);
    // Deletes the item with all below it.
    void DeleteItem(Item* item);
    // Where the drag began; a subclass moves it along with the items it reorders.
    QPoint& DragAnchor() { return m_dragAnchor; }

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    enum class Hit { Nothing, Button, Icon, Label };

    // The left button is down on an item, and it is not yet known whether that is a click or a drag.
    struct Press {
        Qt::KeyboardModifiers keys;
        bool selectOnRelease = false;
        bool renameOnRelease = false;
        bool dragging = false;
    };

    void Rebuild();
    bool HasSelectedItems() const;
    void SetItemSelected(Item* item, bool selected);
    void ApplyAssembledSelection();
    void RestoreScrollPosition();
    void SelectInsertedItem(Item* item, CObject* object);
    void ForgetItem(const Item* item);
    Hit HitTest(const Item* item, QPoint point) const;
    bool SelectByKeys(Item* item, Qt::KeyboardModifiers keys);
    void OnItemPressed(Item* item, Qt::KeyboardModifiers keys, bool onLabel);
    void StartRenameTimer();
    void RenameFirstSelected();
    bool HandleCommandKey(const QKeyEvent& event, bool run);
    void OnExpandedByUser(Item* item, bool expanded);
    void SaveExpansionStates();
    void SaveFirstVisibleLabel();

    std::unordered_map<const CObject*, Item*> m_itemOfObject;
    // While a rebuild lists the items, what it selects is only noted, and selected at once when the list is
    // whole: every selected row would otherwise be looked at again for every row inserted after it.
    bool m_assembling = false;
    std::unordered_set<const Item*> m_assembledSelection;
    Item* m_assembledCurrent = nullptr;
    int m_freezeCount = 0;
    bool m_dirty = true;
    bool m_populateEnabled = true;
    bool m_restoreScroll = false;
    QPoint m_savedScroll;
    // Expansion that the program makes is not reported as the user's.
    bool m_expandingQuietly = false;
    std::optional<int> m_expansionSettingsId;
    QTimer m_lateRebuild;
    QTimer m_renameTimer;
    std::optional<Press> m_press;
    QPoint m_dragAnchor;
    QPersistentModelIndex m_renamedIndex;
    std::optional<QString> m_editedLabel;
};

// Holds one tree, which may be null, in an update.
class CTreeUpdateGuard {
public:
    explicit CTreeUpdateGuard(CXTree* tree);
    CTreeUpdateGuard(const CTreeUpdateGuard&) = delete;
    CTreeUpdateGuard& operator=(const CTreeUpdateGuard&) = delete;
    ~CTreeUpdateGuard();

private:
    QPointer<CXTree> m_tree;
};

// Holds all trees in an update, so that an edit rebuilds each of them once.
class CTreeRedrawFreeze {
public:
    CTreeRedrawFreeze() { Begin(); }

    // Shows the state reached so far.
    void Flush();

private:
    void Begin();

    std::deque<CTreeUpdateGuard> m_guards;
};

void RefreshAllTrees();
void RefreshNonObjectTrees();
void RepaintAllTreesNow();

} // namespace zanvo
