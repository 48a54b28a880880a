#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidgetAction>

#include <vector>

namespace zanvo {

// Items per column for a menu of `count` files and folders, so that the menu is about eight times as tall as it is
// wide; 0 when they stay in one column.
int BalancedMenuRows(int count);

// A menu whose items stand in columns of a given height. Qt's menus break into columns only once they outgrow the
// screen, so the items are drawn, as menu items, by one widget inside the menu. The items stay the menu's own
// while it is closed, so that whatever prepares a menu before it opens sees them as usual.
class CColumnMenu : public QMenu {
    Q_OBJECT

public:
    explicit CColumnMenu(const QString& title, QWidget* parent = nullptr);

    // Each time the menu opens, its items stand in columns of `rows` items each.
    void ArrangeInColumns(int rows);
    // While the menu is open.
    int ItemCount() const;
    QAction* ItemAt(int index) const;
    // In the coordinates of the menu.
    QRect ItemRect(int index) const;
    // As a click: a submenu opens, a command closes the menus and runs.
    void ActivateItem(int index);

signals:
    // An item of the columns, or of a submenu opened from them, was chosen; the menus have closed. A popup run by
    // `exec` learns its answer from this, since the columns are not the menu's own items.
    void Chosen(QAction* action);

private:
    class Grid;
    friend class Grid;

    void InitItemOption(QStyleOptionMenuItem* option, const QAction* action) const { initStyleOption(option, action); }
    void Arrange();
    void Restore();
    // Closes this menu and those it was opened from, and tells each column menu among them.
    void Close(QAction* chosen);

    QPointer<Grid> m_grid;
    QPointer<QWidgetAction> m_holder;
    std::vector<QPointer<QAction>> m_items;
    int m_rows = 0;
};

} // namespace zanvo
