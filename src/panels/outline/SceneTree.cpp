/*
 * Fills an outline tree with the edited movie or symbol, and turns clicks, drags and menus on its
 * rows into changes of the document. Populate picks the root and the base tree makes the rows from
 * it; a changed document only marks them dirty. RowDelegate works out font, colour and switches
 * from the object at each paint, so a change of state needs a repaint, not new rows. ColumnRect
 * places the switches for painting and for the mouse alike. A press on a switch keeps what it
 * changed in m_toggled, so that a double click, which follows a press, can take it back.
 */
#include "panels/outline/SceneTree.h"

#include "framework/views/TreeItemDelegate.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/SymbolEditor.h"
#include "panels/PanelContext.h"
#include "panels/library/ComponentsTree.h"
#include "panels/library/ContentTree.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/timeline/RowToggles.h"
#include "stage/view/StageMenus.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/ObjectMenus.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_OUTLINE_EMPTY, 7037, "empty");
ZANVO_TEXT(IDS_UNDO_EXPAND_SYMBOL, 0, "Expand Symbol");

// ColumnRect places a column by the numeric value of its flag, not by its position here, so the
// three columns fill their 60 pixels only while these flags have the values 0 to 2.
constexpr RowFlag kColumns[] = {RowFlag::Hide, RowFlag::Lock, RowFlag::Outline};
constexpr int kColumnsWidth = std::size(kColumns) * CSceneTree::kColumnWidth;

// Null gives false, so callers need not test for an object first. True implies that AsSymbol() is
// not null, which paint relies on when it dereferences it.
bool HasColumns(const CZanvoObj* object)
{
    const CSymbolObj* placed = object ? object->AsSymbol() : nullptr;
    return placed && placed->IsVisual() && !placed->IsSceneObj() && !placed->IsExpanded();
}

// What only makes sense on the stage.
bool IsStageItem(const MenuItem& item)
{
    constexpr CommandId kStageOnly[] = {ID_EDIT_PASTE_HERE,
                                        ID_SHOW_RULERS,
                                        ID_SHOW_GRID,
                                        ID_LOCK_GUIDES,
                                        ID_SNAP_TO_GUIDES,
                                        ID_ZOOM_IN,
                                        ID_EDIT_GUIDE,
                                        ID_INSERT_HORIZONTAL_GUIDE_HERE,
                                        ID_INSERT_VERTICAL_GUIDE_HERE};
    // The search goes down into submenus, and a match there removes the whole submenu: one holding
    // ID_ZOOM_IN goes together with all its other entries.
    return std::ranges::count(kStageOnly, item.id) > 0 || std::ranges::any_of(item.children, IsStageItem);
}

} // namespace

// Shows the state of an object in the font of its name, and draws its switches.
class CSceneTree::RowDelegate : public TreeItemDelegate {
public:
    explicit RowDelegate(CSceneTree& tree) : TreeItemDelegate(&tree), m_tree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Item* item = m_tree.itemFromIndex(index);
        const CZanvoObj* object = m_tree.GetItemZanvo(item);
        QStyleOptionViewItem name = option;
        if (HasColumns(object)) {
            // The name ends one pixel before the first switch, so that a long one is not drawn
            // beneath them.
            name.rect.setRight(m_tree.ColumnRect(item, RowFlag::Hide).left() - 1);
            const std::pair<RowFlag, decltype(&DrawShowToggle)> toggles[] = {{RowFlag::Hide, DrawShowToggle},
                                                                             {RowFlag::Lock, DrawLockToggle},
                                                                             {RowFlag::Outline, DrawOutlineToggle}};
            for (const auto& [flag, draw] : toggles) {
                const QRect column = m_tree.ColumnRect(item, flag);
                // The largest square that fits, centred in the column: in a row 16 pixels high it
                // has a side of 16 and leaves about 2 of the 20 pixels free on either side.
                const int side = std::min(column.width(), column.height());
                QRect square(0, 0, side, side);
                square.moveCenter(column.center());
                draw(*painter, square, option.palette.base().color(), option.palette.dark().color(),
                     *object->AsSymbol(), false);
            }
        }
        TreeItemDelegate::paint(painter, name, index);
    }

    // An object without a name shows its kind, which is not what there is to edit.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const CZanvoObj* object = m_tree.GetItemZanvo(m_tree.itemFromIndex(index));
        editor->setProperty("text", object ? object->GetName() : QString());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills in the option first, so that the font and colour set below are not
        // overwritten by it.
        TreeItemDelegate::initStyleOption(option, index);
        const CZanvoObj* object = m_tree.GetItemZanvo(m_tree.itemFromIndex(index));
        option->font.setItalic(!object || !object->HasName());
        // Only the object's own exclusion strikes the name out. Exclusion by an object around it
        // shows as grey, through IsGreyed.
        option->font.setStrikeOut(object && object->GetExcludedOwn());
        if (!object || IsGreyed(*object))
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Disabled, QPalette::Text));
    }

private:
    CSceneTree& m_tree;
};

CSceneTree::CSceneTree(QWidget* parent) : CZanvoTree(parent)
{
    setItemDelegate(new RowDelegate(*this));
    // Drag events arrive at the viewport of a scroll area, which hands them on to the handlers
    // here, so both widgets have to accept drops.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void CSceneTree::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends no moves to a widget that ignored the enter, so the same test has to be made here;
    // it also shows the line at once.
    dragMoveEvent(event);
}

void CSceneTree::dragMoveEvent(QDragMoveEvent* event)
{
    const CDocObj* movie = PanelContext::GetDocObj();
    if (movie && AcceptsContentDrop(*movie, *event->mimeData())) {
        // Below all rows the index is invalid although content is being dragged, which is why the
        // state of the drag is passed along separately.
        SetDropHighlight(indexAt(event->position().toPoint()), true);
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        SetDropHighlight({}, false);
        event->ignore();
    }
}

void CSceneTree::dragLeaveEvent(QDragLeaveEvent* event)
{
    SetDropHighlight({}, false);
    event->accept();
}

void CSceneTree::SetDropHighlight(const QModelIndex& index, bool dragging)
{
    // Moves within one row cause no repaint. Comparing the index alone would miss a drag that
    // enters below the rows, where the index is invalid both before and after.
    if (index == m_dropHighlight && dragging == m_dragging)
        return;
    m_dropHighlight = index;
    m_dragging = dragging;
    viewport()->update();
}

QRect CSceneTree::GetDropLineRect() const
{
    if (!m_dragging)
        return {};
    QModelIndex row = m_dropHighlight;
    if (!row.isValid()) {
        // Below the rows the content goes after the last one.
        row = indexAt({0, viewport()->height() - 1});
        // Starts from the row at the bottom edge, or from the top one if there is space below, and
        // steps down until no row is left. With five rows of 20 pixels in a viewport 300 high, it
        // starts at the first row and ends at the fifth, whose line covers y 98 and 99. A tree
        // without rows leaves the index invalid, and there is no line.
        for (QModelIndex below = row.isValid() ? row : indexAt({0, 0}); below.isValid(); below = indexBelow(below))
            row = below;
    }
    if (!row.isValid())
        return {};
    const QRect rect = visualRect(row);
    return {0, rect.bottom() - 1, viewport()->width(), 2};
}

void CSceneTree::paintEvent(QPaintEvent* event)
{
    // The rows are painted first, or they would cover the line.
    CZanvoTree::paintEvent(event);
    if (const QRect line = GetDropLineRect(); !line.isEmpty())
        QPainter(viewport()).fillRect(line, Qt::black);
}

void CSceneTree::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the line has to be removed here, before any of
    // the ways out.
    SetDropHighlight({}, false);
    CDocObj* movie = PanelContext::GetDocObj();
    if (!movie)
        return event->ignore();
    // A row without an object of its own stands for the object of the row above it.
    CZanvoObj* target = nullptr;
    // Climbs until a row has an object: a drop on an "empty" row reaches the object that contains
    // it. A drop below all rows leaves the target null.
    for (const Item* item = itemAt(event->position().toPoint()); item && !target; item = item->parent())
        target = GetItemZanvo(item);
    CZanvoObj* placed = DropContent(*movie, *event->mimeData(), std::nullopt, target);
    if (!placed)
        placed = DropComponent(*movie, *event->mimeData(), std::nullopt);
    if (placed) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // The tree has to take in the new object before its row can be looked up and scrolled to.
        RefreshNow();
        if (const Item* item = FindItem(placed))
            scrollToItem(item);
    } else {
        event->ignore();
    }
}

void CSceneTree::Populate()
{
    CDocObj* movie = PanelContext::GetDocObj();
    if (!movie)
        return;
    // The cast gives both branches a common type. The root gets no row here: its children are
    // added without a parent item.
    SetRoot(movie->IsSymbolEditorOpen() ? static_cast<CZanvoObj*>(movie->GetSymbolEditor()) : movie);
    AddChildItems(*GetRoot(), nullptr);
}

void CSceneTree::OnUpdateViews(ViewHint hint)
{
    if (hint != ViewHint::None)
        SetDirty(true);
}

// A movie clip may hold the timeline that is edited, which decides the rows that are greyed.
void CSceneTree::ShowSelection()
{
    CZanvoTree::ShowSelection();
    const CDocObj* movie = PanelContext::GetDocObj();
    // A repaint is enough, since IsGreyed is asked anew for each row that is painted.
    if (const CSymbolObj* current = movie ? movie->GetCurrentSymbol() : nullptr; current && current->IsSpriteObj())
        viewport()->update();
}

void CSceneTree::OnObjectInserted(Item* parent, CObject* object, Item* item, bool selected)
{
    CZanvoTree::OnObjectInserted(parent, object, item, selected);
    const CZanvoObj& inserted = *AsZanvo(object);
    // Checked after the base has handled the row, so that children it may have added count. The
    // "empty" row stands only under an object that can be expanded and shows its children, but has
    // none.
    if (item->childCount() == 0 && inserted.AllowsExpand() && ShowsZanvoChildren(inserted) &&
        !inserted.AreChildrenConcealed())
        InsertPlainItem(item, IDS_OUTLINE_EMPTY, {}, {});
}

QIcon CSceneTree::GetObjectImage(CObject* object) const
{
    if (kOptionShowFormatting.Get()) {
        // The picture is made in device pixels and drawn in logical ones: an icon of 16 at a ratio
        // of 2 gets 32 by 32 pixels. If no preview is drawn, the base's image is used, as it is
        // with the option off.
        QPixmap picture(iconSize() * devicePixelRatio());
        picture.setDevicePixelRatio(devicePixelRatio());
        picture.fill(Qt::transparent);
        if (QPainter painter(&picture); AsZanvo(object)->DrawPreview(painter, {{}, iconSize()})) {
            // Painting must end before the picture is returned, because the painter would
            // otherwise still be active on it while the icon is made.
            painter.end();
            return picture;
        }
    }
    return CZanvoTree::GetObjectImage(object);
}

bool CSceneTree::IsGreyed(const CZanvoObj& object)
{
    // While a timeline is edited, it, everything inside it and everything around it keep their
    // colour; a sibling of the timeline turns grey. Without one, only exclusion counts.
    const CSceneObj* timeline = PanelContext::GetEditingTimelineWithFrames();
    return object.IsExcludedIndirectly(nullptr) ||
           (timeline && !timeline->IsSelfOrAncestorOf(&object) && !object.IsSelfOrAncestorOf(timeline));
}

void CSceneTree::OnObjectExpanded(CObject* object, bool expanded)
{
    CZanvoObj* placed = AsZanvo(object);
    // An object already in that state is left alone, which avoids an undo step that changes
    // nothing.
    if (!placed || placed->IsExpanded() == expanded)
        return;
    // The undo state has to be recorded before the change. Objects that are not symbols expand
    // without an undo step.
    if (placed->AsSymbol())
        placed->RecordUndo(IDS_UNDO_EXPAND_SYMBOL, UndoKind::ViewChange);
    placed->SetExpanded(expanded);
    placed->UpdateAllViews();
}

void CSceneTree::OnLabelEdited(Item* item, const QString& text)
{
    CZanvoTree::OnLabelEdited(item, text.trimmed());
}

QRect CSceneTree::ColumnRect(const Item* item, RowFlag flag) const
{
    if (!HasColumns(GetItemZanvo(item)))
        return {};
    // The columns stand at the right edge of the viewport, whatever the indent of the row. In a
    // viewport 300 wide they start at 240, and a flag of value 1 covers x 260 to 279.
    const QRect row = visualItemRect(item);
    return {viewport()->width() - kColumnsWidth + static_cast<int>(flag) * kColumnWidth, row.top(), kColumnWidth,
            row.height()};
}

std::optional<RowFlag> CSceneTree::ColumnAt(QPoint point) const
{
    // A row without switches has null rectangles, which contain no point, so the result is empty
    // there.
    for (const RowFlag flag : kColumns) {
        if (ColumnRect(itemAt(point), flag).contains(point))
            return flag;
    }
    return std::nullopt;
}

void CSceneTree::mousePressEvent(QMouseEvent* event)
{
    // Pending changes go into the rows first, so that the item found under the pointer matches the
    // document.
    UpdateNow();
    m_toggled.clear();
    const QPoint point = event->position().toPoint();
    CZanvoObj* object = GetItemZanvo(itemAt(point));
    const std::optional<RowFlag> flag = ColumnAt(point);
    // Other buttons, and rows without an object, do not reach the base handler from here.
    if (!object || event->button() != Qt::LeftButton)
        return;
    if (!flag)
        CZanvoTree::mousePressEvent(event);
    else if (CSceneObj* timeline = PanelContext::GetEditingTimelineWithFrames();
             timeline && event->modifiers() & Qt::ControlModifier)
        m_toggled = ToggleRowFlag(*timeline, *flag, ToggleScope::Children);
    else
        m_toggled = ToggleRowFlag(*object, *flag,
                                  event->modifiers() & Qt::AltModifier ? ToggleScope::Solo : ToggleScope::Object);
}

void CSceneTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const std::optional<RowFlag> flag = ColumnAt(point);
    if (!flag || event->button() != Qt::LeftButton) {
        CZanvoTree::mouseDoubleClickEvent(event);
        return;
    }
    // Not null, since a flag is only found on a row whose object passed HasColumns.
    CZanvoObj* object = GetItemZanvo(itemAt(point));
    const CDocUpdateBatch batch(object);
    // The first press of the double click has already switched the object, for example hidden it;
    // this restores it before the properties open. The exchange empties m_toggled, so the same
    // change cannot be taken back twice.
    TakeBackToggle(std::exchange(m_toggled, {}), *flag);
    SelectObject(*object->GetDocObj(), object);
    Commands().Post(ID_OBJECT_PROPERTIES, this);
}

void CSceneTree::OnDoubleClick(Item* item, CObject* object)
{
    if (!object)
        return;
    const CDocUpdateBatch batch(GetDocument());
    // Rows at the top level skip the base's handling and are only selected.
    if (item->parent())
        CZanvoTree::OnDoubleClick(item, object);
    SelectObject(*GetDocument()->GetDocObj(), AsZanvo(object));
    GetDocument()->ShowSelectionPanels(true, false);
}

void CSceneTree::ShowContextMenu(Item* item, QPoint screenPoint)
{
    const CDocObj* movie = PanelContext::GetDocObj();
    // The menu follows the selection in the current scene rather than the clicked row: the
    // selected child symbol's own menu, else the selection menu if its container has something
    // selected, else the stage menu.
    if (!movie)
        return;
    // The tree has already selected an object whose row was not selected; one that was keeps its row selected and
    // gives up what is selected inside it, so that the menu acts on the object itself.
    if (CZanvoObj* clicked = GetItemZanvo(item); clicked && item->isSelected() && clicked->HasSelection()) {
        // The inner scope ends the batch before the selection is read below.
        const CDocUpdateBatch batch(clicked);
        clicked->DeselectAll();
    }
    const CSceneObj* scene = movie->GetCurrentScene();
    const CSymbolObj* container = scene ? scene->FindDeepestCurrentSymbol(false) : nullptr;
    const CSymbolObj* object = container ? container->GetCurrentChildSymbol() : nullptr;
    const int menuId = object                                   ? object->GetContextMenuId()
                       : container && container->HasSelection() ? kSelectionMenuId
                                                                : kStageMenuId;
    MenuItems items = GetObjectMenu(menuId);
    // Without a scene there is no stage, and the stage's own commands grey themselves; Paste Here needs a point on it.
    if (scene)
        std::erase_if(items, IsStageItem);
    else
        std::erase_if(items, [](const MenuItem& entry) { return entry.id == ID_EDIT_PASTE_HERE; });
    ShowObjectMenu(items, screenPoint, this, object, GetObjectMenuOptions(menuId));
}

} // namespace zanvo
