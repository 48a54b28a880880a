#pragma once

#include "framework/commands/Menus.h"

#include <functional>
#include <optional>

class QMenuBar;

namespace zanvo {

// The menu bar. Each menu is built from its table whenever it opens.
class MainMenus {
public:
    struct Lists {
        std::function<MenuItems()> movies;
        std::function<MenuItems()> layouts;
        std::function<MenuItems()> toolbars;
    };

    MainMenus(QMenuBar& bar, Lists lists);

    // Without a movie there are fewer menus, and shorter ones.
    void ShowFor(bool hasMovie);

private:
    void AddMenu(const QString& caption, std::function<MenuItems()> items, void (*adjust)(QMenu&) = nullptr);

    QMenuBar& m_bar;
    Lists m_lists;
    std::optional<bool> m_hasMovie;
};

// Fills a menu whose items run their commands. An item with a caption of its own keeps it.
void FillCommandMenu(QMenu& menu, const MenuItems& items);

// The commands that can be given keys and buttons, sorted by the menu that they are in.
struct CommandCategory {
    QString name;
    std::vector<CommandId> commands;
};
std::vector<CommandCategory> CommandCategories();

} // namespace zanvo
