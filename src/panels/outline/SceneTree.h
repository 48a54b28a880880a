#pragma once

#include "model/editing/RowFlags.h"
#include "panels/outline/ObjectTree.h"

namespace zanvo {

// The outline of the movie: its scenes and their objects, each with switches for hiding, locking and outlines.
class CSceneTree : public CZanvoTree {
public:
    static constexpr int kColumnWidth = 20;

    explicit CSceneTree(QWidget* parent = nullptr);

    // In the viewport; null for a row without switches.
    QRect ColumnRect(const Item* item, RowFlag flag) const;
    // Left out of the export by an object around it, or outside the timeline that is being edited.
    static bool IsGreyed(const CZanvoObj& object);
    // The row that content dragged over the outline would be dropped on, or null.
    const Item* GetDropHighlight() const
    {
        return m_dropHighlight.isValid() ? itemFromIndex(m_dropHighlight) : nullptr;
    }
    // In the viewport: the line under the row that content dragged over the outline goes after, or under the last
    // row while it is below them all. Empty while nothing is dragged over the outline.
    QRect GetDropLineRect() const;

protected:
    void Populate() override;
    QIcon GetObjectImage(CObject* object) const override;
    void OnObjectInserted(Item* parent, CObject* object, Item* item, bool selected) override;
    void OnObjectExpanded(CObject* object, bool expanded) override;
    void OnLabelEdited(Item* item, const QString& text) override;
    void OnDoubleClick(Item* item, CObject* object) override;
    void ShowContextMenu(Item* item, QPoint screenPoint) override;
    void OnUpdateViews(ViewHint hint) override;
    void ShowSelection() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Content dragged from the library goes next to the object it is dropped on.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class RowDelegate;

    std::optional<RowFlag> ColumnAt(QPoint point) const;

    // What the last press has changed, for a double click to take back.
    ToggledObjects m_toggled;
    QPersistentModelIndex m_dropHighlight;
    bool m_dragging = false;
    void SetDropHighlight(const QModelIndex& index, bool dragging);
};

} // namespace zanvo
