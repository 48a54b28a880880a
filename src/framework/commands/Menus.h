#pragma once

#include "framework/commands/CommandMap.h"

#include <QPoint>
#include <QString>

#include <set>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace zanvo {

// One entry of a menu table: a command, a choice with a caption of its own, a submenu or a separator.
struct MenuItem {
    MenuItem(CommandId command) : id(command) {}
    MenuItem(CommandId command, QString caption) : id(command), text(std::move(caption)) {}

    CommandId id;
    QString text;
    std::vector<MenuItem> children;
    // For a submenu of the menu bar: items per column, or 0 for one column.
    int columnRows = 0;
};

using MenuItems = std::vector<MenuItem>;

constexpr CommandId kSeparator = kNoCommand;
MenuItem Submenu(const QString& caption, MenuItems items);
// The folders and files of a folder, in balanced columns once there are many.
MenuItem FileTreeSubmenu(const QString& caption, MenuItems items);

// For popups: the items belong to the menu and only carry their ids.
void AddMenuItems(QMenu& menu, const MenuItems& items);
QAction* AddMenuItem(QMenu& menu, CommandId id, const QString& caption = {});

struct PopupOptions {
    // Takes each item's state from the command's handler, starting at the owner.
    bool updateCommands = true;
    bool removeDisabled = false;
};

void PrepareMenuForPopup(QMenu& menu, const QWidget* owner, PopupOptions options);
// Shows the menu and answers the chosen id without running it; kNoCommand when it was dismissed.
CommandId TrackPopupCommand(QMenu& menu, QPoint screenPoint, const QWidget* owner, PopupOptions options = {});
CommandId TrackPopupCommandNoUpdate(QMenu& menu, QPoint screenPoint);
// Shows the menu and runs the chosen command, starting at `owner`.
CommandId ShowContextMenu(QMenu& menu, QPoint screenPoint, QWidget* owner, PopupOptions options = {});
CommandId ShowContextMenu(const MenuItems& items, QPoint screenPoint, QWidget* owner, PopupOptions options = {});

// All of these descend into submenus.
void UpdateMenuCommandUI(QMenu& menu, const QWidget* target = nullptr);
void TidyMenuSeparators(QMenu& menu);
void RemoveDisabledMenuItems(QMenu& menu, const std::set<CommandId>& keep = {});
void RemoveMenuCommand(QMenu& menu, CommandId id);
int ReplaceInMenuTexts(QMenu& menu, const QString& text, const QString& replacement);
void CopyMenuItems(QMenu& target, const QMenu& source);
// A position beyond the end appends.
void InsertMenuItems(QMenu& target, int position, const QMenu& source, bool withSeparators);
bool MenusHaveSameCommands(const QMenu& first, const QMenu& second,
                           std::span<const std::pair<CommandId, CommandId>> equivalents = {});

QAction* FindMenuCommand(const QMenu& menu, CommandId id);
QAction* FindMenuItemByText(const QMenu& menu, const QString& caption, Qt::CaseSensitivity sensitivity);
// The position of the top-level item or submenu that holds the command; -1 when none does.
int FindMenuCommandPosition(const QMenu& menu, CommandId id);
QString GetMenuCommandText(const QMenu& menu, CommandId id);
// The commands exclude each other, and show as the choices of one radio group.
void GroupMenuChoices(QMenu& menu, std::initializer_list<CommandId> ids);
bool CheckAndEnableMenuCommand(QMenu& menu, CommandId id, bool checked, bool enabled = true);

} // namespace zanvo
