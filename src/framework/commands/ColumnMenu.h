#pragma once

#include <QMenu>

#include <vector>

namespace zanvo {

// Items per column for a menu of `count` files and folders, so that the menu is about eight times as tall as it is
// wide; 0 when they stay in one column.
int BalancedMenuRows(int count);

// A menu whose items stand in columns of a given height. Qt's menus break into columns only once they outgrow the
// screen, so the items are drawn, as menu items, by one widget inside the menu.
class CColumnMenu : public QMenu {
public:
    explicit CColumnMenu(const QString& title, QWidget* parent = nullptr);

    // Takes the items that the menu holds into columns of `rows` items each.
    void ArrangeInColumns(int rows);
    int ItemCount() const;
    QAction* ItemAt(int index) const;
    // In the coordinates of the menu.
    QRect ItemRect(int index) const;
    // As a click: a submenu opens, a command closes the menus and runs.
    void ActivateItem(int index);

private:
    class Grid;
    friend class Grid;

    void InitItemOption(QStyleOptionMenuItem* option, const QAction* action) const { initStyleOption(option, action); }

    Grid* m_grid = nullptr;
};

} // namespace zanvo
