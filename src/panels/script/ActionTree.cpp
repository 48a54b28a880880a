/*
 * Builds the outline of a movie's symbols with the events of their scripts and colours the items
 * by what the scripts hold. Populate starts at the document, and the overridden hooks then decide
 * which children appear, add the event items and colour what was inserted. ColourItem stores the
 * error mark in the item, and the delegate reads it back while painting, so both depend on the
 * same data role. A changed script marks the tree dirty, while RefreshColours repaints the
 * existing items without rebuilding them.
 */
#include "panels/script/ActionTree.h"

#include "framework/commands/EditCommandIds.h"
#include "framework/script/ScriptEditorSettings.h"
#include "framework/views/TreeItemDelegate.h"
#include "model/DocObj.h"
#include "model/symbol/SymbolObj.h"
#include "panels/PanelContext.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/workspace/ObjectMenus.h"
#include "stage/workspace/Workspace.h"

#include <QMenu>

namespace zanvo {

namespace {

constexpr QColor kObjectWithEventsColour(0, 0, 255);
// Written by ColourItem and read by the delegate. An item without a value reads as false and is
// painted as usual.
constexpr int kMarkedRole = kTreeFirstFreeRole;

// A selected item that is marked for an error shows the error colours the other way round.
class MarkedItemDelegate : public TreeItemDelegate {
public:
    using TreeItemDelegate::TreeItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Works on a copy, so the changed palette holds for this one item.
        QStyleOptionViewItem shown(option);
        if (index.data(kMarkedRole).toBool()) {
            const ScriptEditorSettings& settings = GetScriptEditorSettings();
            // Qt paints a selected item with the highlight colours instead of the item's own
            // brushes, so without this the error colours would vanish on selection.
            shown.palette.setColor(QPalette::Highlight, settings.GetColour(ScriptEditorSettings::ErrorText));
            shown.palette.setColor(QPalette::HighlightedText,
                                   settings.GetColour(ScriptEditorSettings::ErrorBackground));
        }
        TreeItemDelegate::paint(painter, shown, index);
    }
};

} // namespace

CActionTree::CActionTree(QWidget* parent) : CZanvoTree(parent)
{
    // setItemDelegate takes no ownership, so the tree is made the delegate's parent.
    setItemDelegate(new MarkedItemDelegate(this));
    QFont font = this->font();
    // The hint has to be set first, because defaultFamily picks the family that fits it.
    font.setStyleHint(QFont::Monospace);
    font.setFamily(font.defaultFamily());
    setFont(font);
}

void CActionTree::Populate()
{
    CDocObj* movie = PanelContext::GetDocObj();
    if (!movie)
        return;
    SetRoot(movie);
    AddChildItems(*movie, nullptr);
}

bool CActionTree::ShowsZanvoChildren(const CZanvoObj& object) const
{
    // Concealed children are still walked when something below them is exposed, as that object
    // could not be reached otherwise.
    return !object.IsTextObj() && (!object.AreChildrenConcealed() || object.HasExposedDescendant());
}

bool CActionTree::ShowsChild(const CZanvoObj&, const CZanvoObj& child) const
{
    // Event items do not depend on this filter: OnObjectInserted adds them itself.
    return child.IsSymbolObj();
}

void CActionTree::OnObjectInserted(Item* parent, CObject* object, Item* item, bool selected)
{
    CZanvoObj* inserted = AsZanvo(object);
    if (!inserted)
        return;
    if (auto* symbol = dynamic_cast<CSymbolObj*>(inserted)) {
        const CScriptEditBatch batch(symbol);
        // A concealed script hides its events, but the symbol keeps its own item.
        if (!symbol->IsScriptConcealed()) {
            for (CEventObj* event : symbol->Events())
                InsertObjectItem(item, event, symbol->GetEventList().IsChildSelected(event));
        }
    }
    CZanvoTree::OnObjectInserted(parent, object, item, selected);
    ColourItem(*item, *inserted);
}

bool CActionTree::IsMarkedForError(CZanvoObj& object)
{
    if (!GetScriptEditorSettings().checkWhileTyping)
        return false;
    CSymbolObj* owner = object.FindSymbolAncestor();
    if (!owner || owner->IsScriptValid())
        return false;
    // Take a script with two events and an error at offset 40, inside the second: only the second
    // event's item is marked. With an offset of -1, or one outside the events, no failing event is
    // found and the symbol's item and both event items are marked.
    const int offset = owner->GetScriptState().errorPosition;
    const CEventObj* failing = offset >= 0 ? owner->FindEventAtScriptPosition(offset) : nullptr;
    if (!failing)
        return true;
    // Only the failing event's item is marked, and an item outside every event only when there are none.
    const CZanvoObj* event = object.FindEventAncestor();
    return event ? event == failing : !owner->HasEvents();
}

void CActionTree::ColourItem(Item& item, CZanvoObj& object)
{
    const ScriptEditorSettings& settings = GetScriptEditorSettings();
    const bool marked = IsMarkedForError(object);
    // Stored in both cases, so that a mark from an earlier error is cleared as well.
    item.setData(0, kMarkedRole, marked);
    if (marked) {
        item.setForeground(0, settings.GetColour(ScriptEditorSettings::ErrorText));
        item.setBackground(0, settings.GetColour(ScriptEditorSettings::ErrorBackground));
        return;
    }
    // An empty brush gives the item back the default background after an error has gone.
    item.setBackground(0, QBrush());
    if (object.IsEventObj()) {
        item.setForeground(0, QBrush());
        return;
    }
    const CSymbolObj* owner = object.FindSymbolAncestor();
    item.setForeground(0, owner && owner->HasEvents() ? QBrush(kObjectWithEventsColour)
                                                      : palette().brush(QPalette::Disabled, QPalette::Text));
}

void CActionTree::RefreshColours()
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (CZanvoObj* object = GetItemZanvo(*it))
            ColourItem(**it, *object);
    }
}

void CActionTree::OnScriptChanged(CSymbolObj&)
{
    // A rebuild is asked for and not just new colours, since an edit can add or remove events and
    // with them items.
    SetDirty(true);
}

void CActionTree::ShowContextMenu(Item* item, QPoint screenPoint)
{
    CDocObj* movie = PanelContext::GetDocObj();
    if (!movie)
        return;
    // A click beside the items stands for the current symbol.
    CZanvoObj* object = item ? GetItemZanvo(item) : movie->GetCurrentSymbol();
    if (!object || !object->FindSymbolAncestor())
        return;
    // The clicked object is selected first so that the commands act on it. An item already
    // selected is left alone, which keeps a selection of several objects.
    if (item && !item->isSelected() && object->GetParent()) {
        const CDocUpdateBatch batch(object);
        object->GetParent()->SelectChildObject(object);
    }
    if (GetWorkspace().IsTextBeingEdited())
        movie->EndDirectEditing();
    QMenu menu(this);
    AddMenuItems(menu, ExpandPlaceholders({ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR, kSeparator,
                                           ID_EVENTS_PLACEHOLDER}));
    UpdateMenuCommandUI(menu, this);
    // Beside the items only pasting makes sense. This follows UpdateMenuCommandUI, which would
    // otherwise set the enabled states over it, and for the same reason the menu is tracked
    // without a further update.
    if (!item || !movie->GetCurrentSymbol()) {
        for (const CommandId id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR}) {
            if (QAction* action = FindMenuCommand(menu, id))
                action->setEnabled(false);
        }
    }
    if (const CommandId chosen = TrackPopupCommandNoUpdate(menu, screenPoint); chosen != kNoCommand)
        Commands().Run(chosen, this);
}

void CActionTree::OnDeleteKey()
{
    // Calling an empty std::function throws, so the key does nothing until the panel has set the
    // handler.
    if (onDeleteKey)
        onDeleteKey();
}

} // namespace zanvo
