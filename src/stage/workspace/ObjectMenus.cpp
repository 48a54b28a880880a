#include "stage/workspace/ObjectMenus.h"

#include "model/symbol/SymbolObj.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/workspace/Workspace.h"

#include <QMenu>

#include <map>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_EDIT_LINKED_SYMBOL, 0, "Edit Lin&ked '%1'");
ZANVO_TEXT(IDS_MENU_LIBRARY, 0, "&Library");

using Suppliers = std::map<CommandId, std::function<MenuItems()>>;

Suppliers& RegisteredSuppliers()
{
    static Suppliers suppliers = {
        {ID_EFFECTS_PLACEHOLDER, nullptr}, {ID_PRESET_EFFECTS_PLACEHOLDER, nullptr}, {ID_EVENTS_PLACEHOLDER, nullptr}};
    return suppliers;
}

// A placeholder has no caption, which tells it from the first real entry of its range.
MenuItems Expand(const MenuItems& items, const Suppliers& suppliers)
{
    MenuItems expanded;
    for (const MenuItem& item : items) {
        const auto supplier = item.text.isEmpty() ? suppliers.find(item.id) : suppliers.end();
        if (supplier == suppliers.end()) {
            expanded.push_back(item);
            expanded.back().children = Expand(item.children, suppliers);
        } else if (supplier->second) {
            Suppliers others = suppliers;
            others.erase(item.id);
            std::ranges::move(Expand(supplier->second(), others), std::back_inserter(expanded));
        }
    }
    return expanded;
}

void NameLinkedSymbol(QMenu& menu, const CZanvoObj* object)
{
    QAction* item = FindMenuCommand(menu, ID_EDIT_LINKED);
    if (item && object && object->HasLinkName())
        item->setText(IDS_EDIT_LINKED_SYMBOL(QString(object->GetLinkName()).replace(u'&', u"&&"_qs)));
}

bool IsInsideOpenClip(const CZanvoObj& object)
{
    const CZanvoObj* clip = object.GetParent();
    while (clip && !clip->IsSpriteObj())
        clip = clip->GetParent();
    return clip && clip->IsExpanded();
}

} // namespace

bool RegisterMenuPlaceholder(CommandId placeholder, std::function<MenuItems()> items)
{
    RegisteredSuppliers()[placeholder] = std::move(items);
    return true;
}

MenuItems ExpandPlaceholders(const MenuItems& items)
{
    return Expand(items, RegisteredSuppliers());
}

MenuItem LibraryMenu()
{
    return Submenu(IDS_MENU_LIBRARY, {ID_ADD_TO_LIBRARY_DIALOG, ID_BREAK_LINK, ID_EDIT_LINKED, kSeparator,
                                      ID_LINK_TO_SYMBOL, ID_CHANGE_LINK});
}

void AdjustLibraryMenu(QMenu& menu)
{
    for (const CommandId id :
         {ID_ADD_TO_LIBRARY_DIALOG, ID_BREAK_LINK, ID_CHANGE_LINK, ID_EDIT_LINKED, ID_LINK_TO_SYMBOL}) {
        if (!Commands().State(id).enabled)
            RemoveMenuCommand(menu, id);
    }
    if (const CDocObj* movie = GetWorkspace().GetActiveDocObj())
        NameLinkedSymbol(menu, movie->GetCurrentSymbol());
}

void PrepareObjectMenu(QMenu& menu, const CZanvoObj* object, const QWidget* owner, ContextMenuOptions options)
{
    UpdateMenuCommandUI(menu, owner);
    const CDocObj* movie = GetWorkspace().GetActiveDocObj();
    if (object && movie && !object->IsSpriteObj() && !movie->IsSymbolEditorOpen() && !IsInsideOpenClip(*object)) {
        if (QAction* close = FindMenuCommand(menu, ID_CLOSE_MOVIE_CLIP))
            close->setEnabled(false);
    }
    NameLinkedSymbol(menu, object);
    const auto* placed = object ? object->AsSymbol() : nullptr;
    if (GetWorkspace().IsPanelShowing(placed && placed->HasEffects() ? PanelId::Effect : PanelId::Properties))
        RemoveMenuCommand(menu, ID_EDIT_PROPERTIES);
    if (options.removeDisabled)
        RemoveDisabledMenuItems(menu, options.keepDisabled);
}

CommandId ShowObjectMenu(const MenuItems& items, QPoint screenPoint, QWidget* owner, const CZanvoObj* object,
                         ContextMenuOptions options)
{
    QMenu menu(owner);
    AddMenuItems(menu, ExpandPlaceholders(items));
    PrepareObjectMenu(menu, object, owner, std::move(options));
    return ShowContextMenu(menu, screenPoint, owner, {.updateCommands = false});
}

} // namespace zanvo
