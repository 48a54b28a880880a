#pragma once

#include "framework/views/Tree.h"
#include "model/ZanvoObj.h"
#include "stage/workspace/Observers.h"

namespace zanvo {

// A tree whose items are objects of the active movie. It follows their names, icons and removal by itself.
class CObjectTree : public CXTree, protected ActiveMovieObserver {
public:
    using CXTree::CXTree;

    // Null for an item that shows no object of the movie.
    CZanvoObj* GetItemZanvo(const Item* item) const { return AsZanvo(GetItemObject(item)); }
    CZanvoObj* GetSelectedZanvo() const { return GetItemZanvo(GetFirstSelectedItem()); }

protected:
    static CZanvoObj* AsZanvo(CObject* object) { return dynamic_cast<CZanvoObj*>(object); }

    // Whether the tree has to be built again when the object's children change.
    virtual bool ShowsObject(const CZanvoObj&) const { return true; }
    QString GetObjectLabel(CObject* object) const override;
    QIcon GetObjectImage(CObject* object) const override;
    CObject* GetParentObject(CObject* object) const override;

    void OnObjectChanged(CZanvoObj& object) override;
    void OnChildrenChanged(CZanvoObj& parent) override;
    void OnObjectRemoving(CZanvoObj& object) override;
    void OnMovieReplacing() override { SetDirty(true); }
};

// A tree of placed objects that shares selection, expansion, names and order with the movie. A subclass's Populate
// calls SetRoot and then AddChildItems.
class CZanvoTree : public CObjectTree {
public:
    explicit CZanvoTree(QWidget* parent = nullptr);

    CZanvoObj* GetRoot() const { return m_root; }
    void SetDirty(bool dirty) override;
    bool IsOutlineTree() const override { return true; }
    bool UsesItemImages() const override { return true; }

protected:
    void SetRoot(CZanvoObj* root) { m_root = root; }
    // Of an object that conceals its children, only those that are exposed get an item, however deep they lie.
    void AddChildItems(CZanvoObj& object, Item* parent, bool exposedOnly = false);
    virtual bool ShowsZanvoChildren(const CZanvoObj& object) const { return !object.IsTextObj(); }
    virtual bool ShowsChild(const CZanvoObj& /*parent*/, const CZanvoObj& /*child*/) const { return true; }
    // Selects the items of what is selected in the movie.
    virtual void ShowSelection();
    void ShowSelectionWithin(const CZanvoObj& object);

    bool ShowsObject(const CZanvoObj& object) const override;
    bool IsObjectExpanded(CObject* object) const override;
    void OnObjectInserted(Item* parent, CObject* object, Item* item, bool selected) override;

    bool AllowsExpandCollapse() const override { return true; }
    bool AllowsRename() const override { return true; }
    bool CanRenameItem(const Item* item) const override;
    bool SupportsDragReorder() const override { return true; }
    bool SelectionChangesDocument() const override { return true; }
    bool ExpandChangesDocument() const override { return true; }
    bool RenameChangesDocument() const override { return true; }

    bool SelectOnlyFromClick(Item* item, CObject* object) override;
    bool ToggleFromClick(Item* item, CObject* object) override;
    bool ExtendFromClick(Item* item, CObject* object) override;
    void OnObjectExpanded(CObject* object, bool expanded) override;
    void OnRenameObject(CObject* object, const QString& name) override;
    void OnDeleteKey() override;
    void OnBringForwardKey() override;
    void OnSendBackwardKey() override;
    void OnBeginDrag(Qt::KeyboardModifiers, QPoint) override { m_reorderRecorded = false; }
    void OnDragMove(Qt::KeyboardModifiers keys, QPoint point) override;

    void OnObjectRemoving(CZanvoObj& object) override;
    void OnSelectionChanged(CZanvoObj& owner) override;
    void OnExpandedChanged(CZanvoObj& object) override;
    void OnBatchEnded() override { CatchUpWithSelection(); }

private:
    // False for an item whose object has no parent to be selected in.
    bool SelectInMovie(CObject* object, void (CZanvoObj::*select)(CZanvoObj*));
    void CatchUpWithSelection();

    WeakPtr<CZanvoObj> m_root;
    // Runs while the movie's selection is ahead of the items'; many changes are then shown at once.
    QTimer m_selectionPending;
    bool m_reorderRecorded = false;
};

} // namespace zanvo
