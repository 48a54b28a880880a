/*
 * Popup menus are built from tables, prepared, shown and asked for the chosen command. Each item
 * built from a table carries its command number as action data, and most searches and changes go
 * through two recursive helpers that look only at items that are neither separators nor submenus.
 * Before a popup opens, command states are updated, disabled items are removed if asked for, and
 * separators are tidied, in that order. The context menu functions then post the choice instead of
 * running it on the spot.
 */
#include "framework/commands/Menus.h"

#include "framework/commands/ColumnMenu.h"
#include "framework/commands/CommandRegistry.h"
#include "framework/look/Icons.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QStatusTipEvent>

#include <algorithm>

namespace zanvo {

namespace {

// Searches depth first in menu order, so the first match wins, even one deep in an earlier
// submenu. The entry that opens a submenu is never matched itself.
template <class Predicate>
QAction* FindItem(const QMenu& menu, Predicate matches)
{
    for (QAction* action : menu.actions()) {
        if (action->menu()) {
            if (QAction* found = FindItem(*action->menu(), matches))
                return found;
        } else if (!action->isSeparator() && matches(*action)) {
            return action;
        }
    }
    return nullptr;
}

// `visit` may remove the item that it is given.
template <class Visit>
void ForEachItem(QMenu& menu, Visit visit)
{
    // `actions` returns a list of its own, so a removal by `visit` does not disturb the loop.
    for (QAction* action : menu.actions()) {
        if (action->menu())
            ForEachItem(*action->menu(), visit);
        else if (!action->isSeparator())
            visit(menu, *action);
    }
}

QMenu* AddSubmenu(QMenu& menu, const MenuItem& item)
{
    if (item.columnRows <= 0)
        return menu.addMenu(item.text);
    // `addMenu` does not take ownership of a menu that it is given, so the parent set here is what
    // deletes it.
    auto* submenu = new CColumnMenu(item.text, &menu);
    submenu->ArrangeInColumns(item.columnRows);
    menu.addMenu(submenu);
    return submenu;
}

// An entry with an id is an item; without one, an empty text means a separator and a caption means
// a submenu. `addItem` is bound to one menu, so `fillSubmenu` has to start afresh for each nested
// menu.
template <class AddItem>
void Fill(QMenu& menu, const MenuItems& items, AddItem addItem, void (*fillSubmenu)(QMenu&, const MenuItems&))
{
    for (const MenuItem& item : items) {
        if (item.id != kNoCommand)
            addItem(item);
        else if (item.text.isEmpty())
            menu.addSeparator();
        else
            fillSubmenu(*AddSubmenu(menu, item), item.children);
    }
}

// Inserts in front of `before`, or at the end when it is null. The copy is a snapshot: later
// changes to the source item do not reach it. Shortcuts and action groups are not carried over.
void InsertCopy(QMenu& target, QAction* before, const QAction& source)
{
    if (source.isSeparator()) {
        target.insertSeparator(before);
    } else if (source.menu()) {
        auto* submenu = new QMenu(source.text(), &target);
        CopyMenuItems(*submenu, *source.menu());
        target.insertMenu(before, submenu);
    } else {
        auto* copy = new QAction(source.icon(), source.text(), &target);
        copy->setData(source.data());
        copy->setStatusTip(source.statusTip());
        copy->setEnabled(source.isEnabled());
        copy->setCheckable(source.isCheckable());
        copy->setChecked(source.isChecked());
        target.insertAction(before, copy);
    }
}

// An unchecked item also stops being checkable, so it looks like a plain item again. Answers false
// when there is no item to change.
bool CheckAndEnable(QAction* action, bool checked, bool enabled)
{
    if (!action)
        return false;
    action->setCheckable(checked);
    action->setChecked(checked);
    action->setEnabled(enabled);
    return true;
}

} // namespace

// The caption must not be empty: without an id and a text, the entry would be taken for a
// separator and its children ignored.
MenuItem Submenu(const QString& caption, MenuItems items)
{
    MenuItem item(kNoCommand, caption);
    item.children = std::move(items);
    return item;
}

MenuItem FileTreeSubmenu(const QString& caption, MenuItems items)
{
    MenuItem item = Submenu(caption, std::move(items));
    // Only direct children count towards the rows; the contents of nested submenus do not.
    item.columnRows = BalancedMenuRows(static_cast<int>(item.children.size()));
    return item;
}

void AddMenuItems(QMenu& menu, const MenuItems& items)
{
    const auto addItem = [&menu](const MenuItem& item) { AddMenuItem(menu, item.id, item.text); };
    Fill(menu, items, addItem, AddMenuItems);
}

QAction* AddMenuItem(QMenu& menu, CommandId id, const QString& caption)
{
    QAction* action = menu.addAction(Icon(Commands().Info(id).icon), caption.isEmpty() ? CommandCaption(id) : caption);
    action->setData(id);
    // An item with a caption of its own gets no prompt, since the command's prompt is set only
    // along with the command's usual caption.
    if (caption.isEmpty())
        action->setStatusTip(CommandPrompt(id));
    return action;
}

// The order matters: removal goes by the enabled state that the update has just set, and tidying
// clears up what the removal leaves. Without the update, the state that the items already have
// decides.
void PrepareMenuForPopup(QMenu& menu, const QWidget* owner, PopupOptions options)
{
    if (options.updateCommands)
        UpdateMenuCommandUI(menu, owner);
    if (options.removeDisabled)
        RemoveDisabledMenuItems(menu);
    TidyMenuSeparators(menu);
}

CommandId TrackPopupCommand(QMenu& menu, QPoint screenPoint, const QWidget* owner, PopupOptions options)
{
    // Alt would close the menu as soon as it is released.
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier))
        return kNoCommand;
    PrepareMenuForPopup(menu, owner, options);
    // Preparation can remove every item, and then nothing is shown.
    if (menu.isEmpty())
        return kNoCommand;
    // A popup is a window of its own, so the prompts of its items would stop there short of the status bar.
    const auto showPrompt = [&menu](const QString& prompt) {
        if (QWidget* parent = menu.parentWidget()) {
            QStatusTipEvent tip(prompt);
            QCoreApplication::sendEvent(parent, &tip);
        }
    };
    const QMetaObject::Connection hovered = QObject::connect(
        &menu, &QMenu::hovered, &menu, [showPrompt](QAction* action) { showPrompt(action->statusTip()); });
    // Items standing in columns are not their menu's own, so `exec` cannot answer them.
    QPointer<QAction> inColumns;
    // The search covers submenus at any depth but not the menu itself, which is therefore added
    // separately.
    QList<CColumnMenu*> columnMenus = menu.findChildren<CColumnMenu*>();
    if (auto* columns = qobject_cast<CColumnMenu*>(&menu))
        columnMenus.append(columns);
    std::vector<QMetaObject::Connection> chosenInColumns;
    for (CColumnMenu* columns : columnMenus)
        chosenInColumns.push_back(QObject::connect(columns, &CColumnMenu::Chosen, &menu,
                                                   [&inColumns](QAction* action) { inColumns = action; }));
    // `exec` runs its own event loop until the menu closes, so the connections made above do their
    // work during this call.
    QAction* chosen = menu.exec(screenPoint);
    if (!chosen)
        chosen = inColumns;
    // These handlers write to a local variable by reference, so they must not outlive this call
    // when the caller keeps the menu.
    for (const QMetaObject::Connection& connection : chosenInColumns)
        QObject::disconnect(connection);
    QObject::disconnect(hovered);
    // An empty prompt clears the last one from the status bar.
    showPrompt({});
    return CommandOf(chosen);
}

CommandId TrackPopupCommandNoUpdate(QMenu& menu, QPoint screenPoint)
{
    return TrackPopupCommand(menu, screenPoint, nullptr, {.updateCommands = false});
}

CommandId ShowContextMenu(QMenu& menu, QPoint screenPoint, QWidget* owner, PopupOptions options)
{
    const CommandId chosen = TrackPopupCommand(menu, screenPoint, owner, options);
    // Posting lets this call return first, so the handler does not run while the menu is still on
    // the stack of the overload below.
    if (chosen != kNoCommand)
        Commands().Post(chosen, owner);
    return chosen;
}

CommandId ShowContextMenu(const MenuItems& items, QPoint screenPoint, QWidget* owner, PopupOptions options)
{
    QMenu menu(owner);
    AddMenuItems(menu, items);
    return ShowContextMenu(menu, screenPoint, owner, options);
}

void UpdateMenuCommandUI(QMenu& menu, const QWidget* target)
{
    ForEachItem(menu, [target](QMenu&, QAction& action) {
        // Items without a command keep the state they have. The present text is passed as the
        // usual caption, so a caption of the item's own is kept as the starting point.
        if (const CommandId id = CommandOf(&action); id != kNoCommand)
            ApplyCommandState(action, Commands().State(id, target), action.text());
    });
}

// Removes leading, trailing and doubled separators as well as empty submenus. `previous` is the
// last entry kept: from separator, Cut, separator, separator, Copy, separator, the loop drops the
// first and the fourth, and the check after it drops the last, leaving Cut, separator, Copy.
void TidyMenuSeparators(QMenu& menu)
{
    QAction* previous = nullptr;
    for (QAction* action : menu.actions()) {
        // Submenus come first, because one that holds nothing but separators becomes empty only by
        // being tidied.
        if (action->menu())
            TidyMenuSeparators(*action->menu());
        const bool isEmptySubmenu = action->menu() && action->menu()->actions().isEmpty();
        if (isEmptySubmenu || (action->isSeparator() && (!previous || previous->isSeparator())))
            menu.removeAction(action);
        else
            previous = action;
    }
    if (previous && previous->isSeparator())
        menu.removeAction(previous);
}

// Submenu entries are not tested for being disabled; they go only when nothing is left in them.
void RemoveDisabledMenuItems(QMenu& menu, const std::set<CommandId>& keep)
{
    ForEachItem(menu, [&keep](QMenu& holder, QAction& action) {
        if (!action.isEnabled() && !keep.contains(CommandOf(&action)))
            holder.removeAction(&action);
    });
    TidyMenuSeparators(menu);
}

// Removes every occurrence, not just the first. `removeAction` only takes an item out of the menu;
// the action itself lives on until its owner deletes it.
void RemoveMenuCommand(QMenu& menu, CommandId id)
{
    ForEachItem(menu, [id](QMenu& holder, QAction& action) {
        if (CommandOf(&action) == id)
            holder.removeAction(&action);
    });
    TidyMenuSeparators(menu);
}

// The group is exclusive by default and belongs to the menu. Ids that the menu does not hold are
// skipped.
void GroupMenuChoices(QMenu& menu, std::initializer_list<CommandId> ids)
{
    auto* group = new QActionGroup(&menu);
    for (const CommandId id : ids) {
        if (QAction* action = FindMenuCommand(menu, id)) {
            action->setCheckable(true);
            action->setActionGroup(group);
        }
    }
}

// Counts occurrences, not items: replacing "x" in the single item "x to x" answers 2. Captions of
// submenus are left alone.
int ReplaceInMenuTexts(QMenu& menu, const QString& text, const QString& replacement)
{
    int count = 0;
    ForEachItem(menu, [&](QMenu&, QAction& action) {
        count += static_cast<int>(action.text().count(text));
        action.setText(action.text().replace(text, replacement));
    });
    return count;
}

void CopyMenuItems(QMenu& target, const QMenu& source)
{
    for (const QAction* action : source.actions()) {
        // Looked up anew for each entry, so a target that already ends in a separator does not get
        // a second one from the source.
        const bool followsSeparator = !target.actions().isEmpty() && target.actions().constLast()->isSeparator();
        if (!action->isSeparator() || !followsSeparator)
            InsertCopy(target, nullptr, *action);
    }
}

// Inserting X at position 1 of A, B with separators gives A, separator, X, separator, B. At either
// end of the menu the outer separator is left out.
void InsertMenuItems(QMenu& target, int position, const QMenu& source, bool withSeparators)
{
    // `value` answers null for a position beyond the end, and inserting before null appends.
    QAction* before = target.actions().value(position);
    if (withSeparators && position != 0 && !target.actions().isEmpty())
        target.insertSeparator(before);
    for (const QAction* action : source.actions())
        InsertCopy(target, before, *action);
    if (withSeparators && before)
        target.insertSeparator(before);
}

// Compares entry by entry in order, so menus of different length differ. Captions and states do
// not matter, and a pair of equivalents holds in both directions.
bool MenusHaveSameCommands(const QMenu& first, const QMenu& second,
                           std::span<const std::pair<CommandId, CommandId>> equivalents)
{
    return std::ranges::equal(first.actions(), second.actions(), [equivalents](QAction* a, QAction* b) {
        if (a->menu() || b->menu())
            return a->menu() && b->menu() && MenusHaveSameCommands(*a->menu(), *b->menu(), equivalents);
        const CommandId idA = CommandOf(a);
        const CommandId idB = CommandOf(b);
        return idA == idB || std::ranges::any_of(equivalents, [idA, idB](const auto& pair) {
                   return pair == std::pair(idA, idB) || pair == std::pair(idB, idA);
               });
    });
}

QAction* FindMenuCommand(const QMenu& menu, CommandId id)
{
    return FindItem(menu, [id](const QAction& action) { return CommandOf(&action) == id; });
}

// The whole text is compared, mnemonic mark included: "Copy" does not find "&Copy".
QAction* FindMenuItemByText(const QMenu& menu, const QString& caption, Qt::CaseSensitivity sensitivity)
{
    return FindItem(menu, [&](const QAction& action) { return action.text().compare(caption, sensitivity) == 0; });
}

int FindMenuCommandPosition(const QMenu& menu, CommandId id)
{
    const QList<QAction*> actions = menu.actions();
    for (int position = 0; position < actions.size(); ++position) {
        const QMenu* submenu = actions[position]->menu();
        // A submenu answers for everything below it: a command two levels down in the second entry
        // gives position 1.
        if (submenu ? FindMenuCommand(*submenu, id) != nullptr : CommandOf(actions[position]) == id)
            return position;
    }
    return -1;
}

QString GetMenuCommandText(const QMenu& menu, CommandId id)
{
    const QAction* action = FindMenuCommand(menu, id);
    return action ? action->text() : QString();
}

bool CheckAndEnableMenuCommand(QMenu& menu, CommandId id, bool checked, bool enabled)
{
    return CheckAndEnable(FindMenuCommand(menu, id), checked, enabled);
}

} // namespace zanvo
