/*
 * Turns mouse, keyboard and label-editor events into selection, folding, dragging and renaming,
 * mostly in place of QTreeWidget's own handling. A press is classified by HitTest and either
 * selects at once through SelectByKeys or is stored in m_press, which the move and release
 * handlers then turn into a drag or a late selection. Selecting can rebuild the tree, so item
 * pointers are not used after SelectByKeys unless they are looked up again. Renaming starts from a
 * timer or a key and is applied only when the editor has closed.
 */
#include "framework/views/Tree.h"

#include "framework/look/Icons.h"
#include "framework/views/TreeItemDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace zanvo {

namespace {

bool IsNavigationKey(int key)
{
    // Qt numbers Home, End, the four arrows, Page Up and Page Down consecutively, so one range
    // covers them.
    return key >= Qt::Key_Home && key <= Qt::Key_PageDown;
}

} // namespace

CXTree::Hit CXTree::HitTest(const Item* item, QPoint point) const
{
    if (!item)
        return Hit::Nothing;
    // The item's rectangle begins after the indentation, so x is negative over the branch area.
    // With an indentation of 20, a folder gives Button at x = -5 and Icon at x = -25.
    const int x = point.x() - visualItemRect(item).left();
    if (x < 0)
        return x >= -indentation() && item->childCount() > 0 && AllowsExpandCollapse() ? Hit::Button : Hit::Icon;
    return !item->icon(0).isNull() && x < kTreeIconWidth ? Hit::Icon : Hit::Label;
}

// Like the two handlers below, returns false so that OnItemPressed goes on to prepare a drag or a
// rename; true would end the press there.
bool CXTree::SelectOnlyFromClick(Item* item, CObject*)
{
    SelectOnlyItem(item);
    return false;
}

bool CXTree::ToggleFromClick(Item* item, CObject*)
{
    ToggleItemSelection(item);
    return false;
}

bool CXTree::ExtendFromClick(Item* item, CObject*)
{
    ExtendSelectionTo(item);
    return false;
}

// The item may be gone afterwards: selecting in the document rebuilds trees.
bool CXTree::SelectByKeys(Item* item, Qt::KeyboardModifiers keys)
{
    const auto batch = Host().BeginUpdate(SelectionChangesDocument());
    CObject* object = GetItemObject(item);
    // The order decides combinations: Ctrl+Shift toggles. Shift in a tree without multiple
    // selection falls through to a plain selection.
    if (keys.testFlag(Qt::ControlModifier))
        return ToggleFromClick(item, object);
    if (keys.testFlag(Qt::AltModifier))
        return AltClick(item, object);
    if (keys.testFlag(Qt::ShiftModifier) && AllowsMultiSelect())
        return ExtendFromClick(item, object);
    return SelectOnlyFromClick(item, object);
}

void CXTree::mousePressEvent(QMouseEvent* event)
{
    // A new press cancels a rename still waiting from the click before.
    m_renameTimer.stop();
    m_press.reset();
    UpdateNow();
    if (event->button() != Qt::LeftButton || m_dirty)
        return;
    m_dragAnchor = event->position().toPoint();
    Item* item = itemAt(m_dragAnchor);
    const Hit hit = HitTest(item, m_dragAnchor);
    if (hit == Hit::Button) {
        const CTreeUpdateGuard guard(this);
        item->setExpanded(!item->isExpanded());
    } else if (hit != Hit::Nothing) {
        OnItemPressed(item, event->modifiers(), hit == Hit::Label);
    }
}

void CXTree::OnItemPressed(Item* item, Qt::KeyboardModifiers keys, bool onLabel)
{
    // Worked out before SelectByKeys, which changes the selection and may delete the item. Only a
    // plain click on the label of an item that was already selected can rename.
    const bool mayRename = onLabel && item->isSelected() && !keys;
    const bool mayDrag = SupportsDragReorder() && !keys.testFlag(Qt::ShiftModifier);
    // Dragging a selected item takes the whole selection along, so the selection must not change yet.
    if (mayDrag && item->isSelected()) {
        m_press = Press{.keys = keys, .selectOnRelease = true, .renameOnRelease = mayRename};
        return;
    }
    if (SelectByKeys(item, keys))
        return;
    // The selection is already made here, so this press only allows a drag; releasing without one
    // does nothing more.
    if (mayDrag && selectionModel()->hasSelection())
        m_press = Press{.keys = keys};
    else if (mayRename)
        StartRenameTimer();
}

void CXTree::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton))
        m_press.reset();
    if (!m_press)
        return;
    const QPoint point = event->position().toPoint();
    if (!m_press->dragging) {
        // The distance must be exceeded, not just reached: with a start distance of 10, a move of
        // (6, 4) is still a click and (6, 5) starts the drag.
        if ((point - m_dragAnchor).manhattanLength() <= QApplication::startDragDistance())
            return;
        m_press->dragging = true;
        // The drag begins at the pressed point, and the same event then moves it on to the current
        // one.
        OnBeginDrag(event->modifiers(), m_dragAnchor);
    }
    OnDragMove(event->modifiers(), point);
}

void CXTree::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before any handler runs, so a handler that leads to further mouse events does not
    // meet the old press.
    const std::optional<Press> press = std::exchange(m_press, std::nullopt);
    if (!press)
        return;
    if (press->dragging) {
        OnEndDrag(event->modifiers(), event->position().toPoint());
        return;
    }
    // The item is looked up again at the pressed point, because the tree may have changed since.
    // The modifiers used are those of the press, not of the release.
    Item* item = press->selectOnRelease && !m_dirty ? itemAt(m_dragAnchor) : nullptr;
    if (item && !SelectByKeys(item, press->keys) && press->renameOnRelease)
        StartRenameTimer();
}

void CXTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_renameTimer.stop();
    Item* item = itemAt(event->position().toPoint());
    const Hit hit = HitTest(item, event->position().toPoint());
    if (hit == Hit::Button) {
        // Qt sends the second of two quick clicks as a double click, so it is passed on as a press
        // and the button toggles once per click.
        mousePressEvent(event);
    } else if (event->button() == Qt::LeftButton && !m_dirty && (hit == Hit::Icon || hit == Hit::Label)) {
        const CTreeUpdateGuard guard(this);
        OnDoubleClick(item, GetItemObject(item));
    }
}

void CXTree::OnDoubleClick(Item* item, CObject*)
{
    if (AllowsExpandCollapse() && item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
}

void CXTree::contextMenuEvent(QContextMenuEvent* event)
{
    m_renameTimer.stop();
    setFocus();
    UpdateNow();
    const bool byKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    Item* item = byKeyboard ? GetFirstSelectedItem() : itemAt(event->pos());
    if (item && !item->isSelected()) {
        // The object is noted first because selecting may rebuild the tree and leave item
        // dangling. The row is then found again by its object or, if it has none, by position; if
        // neither works, no menu opens.
        const CObject* object = GetItemObject(item);
        SelectByKeys(item, {});
        item = object ? FindItem(object) : itemAt(event->pos());
        if (!item)
            return;
        if (!item->isSelected())
            SelectOnlyItem(item);
    }
    ShowContextMenu(item, event->globalPos());
}

// Tells whether the key is a command of the tree, and carries it out only when run is true. The
// event handler asks with false, and keyPressEvent acts with true.
bool CXTree::HandleCommandKey(const QKeyEvent& event, bool run)
{
    const Qt::KeyboardModifiers keys = event.modifiers() & ~Qt::KeypadModifier;
    void (CXTree::*handler)() = nullptr;
    if (event.key() == Qt::Key_Delete)
        handler = &CXTree::OnDeleteKey;
    else if (event.key() == Qt::Key_Up && keys == Qt::ControlModifier)
        handler = &CXTree::OnBringForwardKey;
    else if (event.key() == Qt::Key_Down && keys == Qt::ControlModifier)
        handler = &CXTree::OnSendBackwardKey;
    else if (event.key() == Qt::Key_F2 && !keys && AllowsRename() && CanRenameItem(GetFirstSelectedItem()))
        handler = &CXTree::RenameFirstSelected;
    if (handler && run)
        (this->*handler)();
    return handler != nullptr;
}

bool CXTree::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && hasFocus()) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key here as a key press instead of
        // triggering a shortcut bound to it. Navigation keys with a modifier are left to
        // shortcuts.
        if (HandleCommandKey(key, false) || (IsNavigationKey(key.key()) && !(key.modifiers() & ~Qt::KeypadModifier))) {
            event->accept();
            return true;
        }
    }
    return QTreeWidget::event(event);
}

void CXTree::keyPressEvent(QKeyEvent* event)
{
    if (state() == EditingState || HandleCommandKey(*event, true))
        return;
    const CTreeUpdateGuard guard(this);
    const Item* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    // The base class moves the current item and the selection then follows it. Scrolling comes
    // first, since the item may be gone after SelectByKeys. The pointer in before is compared,
    // never followed.
    if (Item* item = currentItem(); item && item != before && !m_dirty) {
        scrollToItem(item);
        SelectByKeys(item, {});
    }
}

// The tip repeats a label that the tree is too narrow for.
bool CXTree::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto& help = *static_cast<QHelpEvent*>(event);
        const Item* item = itemAt(help.pos());
        if (item && item->toolTip(0).isEmpty()) {
            const QRect rect = visualItemRect(item);
            // A row starting at 40 with a hint of 180 needs 220, so it is cut in a viewport 200
            // wide. For a row that fits, the empty text hides a tip still showing.
            const bool isCut = rect.left() + sizeHintForIndex(indexFromItem(item)).width() > viewport()->width();
            const QString tip = QStringLiteral("<nobr>%1</nobr>").arg(item->text(0).toHtmlEscaped());
            QToolTip::showText(help.globalPos(), isCut ? tip : QString(), viewport(), rect);
            return true;
        }
    }
    return QTreeWidget::viewportEvent(event);
}

// Long enough to tell a second click from a double click.
void CXTree::StartRenameTimer()
{
    // A double-click interval of 400 ms gives a wait of 500 ms.
    if (AllowsRename())
        m_renameTimer.start(QApplication::doubleClickInterval() * 5 / 4);
}

void CXTree::RenameFirstSelected()
{
    EditItemLabel(GetFirstSelectedItem());
}

void CXTree::EditItemLabel(Item* item)
{
    if (!item || !AllowsRename() || !CanRenameItem(item))
        return;
    m_renamedIndex = indexFromItem(item);
    editItem(item);
}

// Keeps the text instead of writing it to the item, so closeEditor can still compare it with the
// old label. Cancelling commits nothing and leaves m_editedLabel empty.
void CXTree::commitData(QWidget* editor)
{
    if (const auto* edit = qobject_cast<QLineEdit*>(editor))
        m_editedLabel = edit->text();
}

// Renaming may rebuild the tree, so it waits until the editor is closed.
void CXTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint)
{
    const std::optional<QString> label = std::exchange(m_editedLabel, std::nullopt);
    // NoHint keeps the view from opening an editor on a neighbouring item. Anything committed
    // while the editor closes is dropped by the reset that follows.
    QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_editedLabel.reset();
    Item* item = itemFromIndex(std::exchange(m_renamedIndex, {}));
    if (!label || !GetItemObject(item) || *label == item->text(0))
        return;
    const auto batch = Host().BeginUpdate(RenameChangesDocument());
    const WaitCursor wait;
    OnLabelEdited(item, *label);
}

} // namespace zanvo
