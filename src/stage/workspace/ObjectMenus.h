#pragma once

#include "framework/commands/Menus.h"

#include <functional>
#include <set>

namespace zanvo {

class CZanvoObj;

// Supplies the entries that take the place of a placeholder id whenever a menu that holds it opens. At file scope:
//     const bool kRegistered = RegisterMenuPlaceholder(ID_EFFECTS_PLACEHOLDER, [] { return MenuItems{Submenu(...)}; });
bool RegisterMenuPlaceholder(CommandId placeholder, std::function<MenuItems()> items);
// Supplied entries may hold other placeholders. Those for effects, presets and events vanish without a supplier.
MenuItems ExpandPlaceholders(const MenuItems& items);

// The Library menu of the main window, which the library button of an object's page offers as well.
MenuItem LibraryMenu();
// Drops the library commands that do not apply, and names the linked symbol in Edit Linked.
void AdjustLibraryMenu(QMenu& menu);
struct ContextMenuOptions {
    // Else the commands that do not apply stay, greyed.
    bool removeDisabled = true;
    // Stay, greyed, even when the others go.
    std::set<CommandId> keepDisabled = {};
};
// Leaves only the commands that apply to the object, which may be null.
void PrepareObjectMenu(QMenu& menu, const CZanvoObj* object, const QWidget* owner = nullptr,
                       ContextMenuOptions options = {});
// Expands, prepares and shows the menu, and runs the chosen command.
CommandId ShowObjectMenu(const MenuItems& items, QPoint screenPoint, QWidget* owner, const CZanvoObj* object,
                         ContextMenuOptions options = {});

} // namespace zanvo
