/*
 * Works out how many rows a long menu needs and shows its items in columns through one grid
 * widget. When the menu is about to show, Arrange moves its actions into a Grid held by a single
 * QWidgetAction; after it has hidden, a queued call to Restore puts them back. The grid does its
 * own layout, painting, mouse and key handling, and sends choices to Close, which hides the chain
 * of menus and emits Chosen. The query methods answer from the grid, so they have content only
 * while it exists.
 */
#include "framework/commands/ColumnMenu.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

#include <cmath>

namespace zanvo {

namespace {

constexpr int kItemsPerColumnAtMost = 32;
constexpr int kSplitAbove = 16;
// Rows per column for each column.
constexpr int kTallness = 8;

// Rounds up, so that a partly filled last column still counts: 100 items in 3 columns need 34
// rows.
int RowsFor(int count, int columns)
{
    return (count + columns - 1) / columns;
}

} // namespace

// Starts from the fewest columns that keep each one within the limit, then moves the column count
// until rows and eight times the columns cross. For 40 items it starts with 2 columns of 20; 16 is
// less than 20, so it takes 3 columns of 14, and 24 is no longer less, so the answer is 14. Up to
// 31 items the first division gives one column and the answer is 0.
int BalancedMenuRows(int count)
{
    int columns = count / kItemsPerColumnAtMost + 1;
    int rows = RowsFor(count, columns);
    if (count > kSplitAbove && columns > 1) {
        for (int wide = kTallness * columns; wide > rows && columns > 1; wide -= kTallness)
            rows = RowsFor(count, --columns);
        if (columns > 1) {
            for (int wide = kTallness * columns; wide < rows; wide += kTallness)
                rows = RowsFor(count, ++columns);
        }
    }
    return columns > 1 ? rows : 0;
}

// Draws the items as the style draws menu items, and answers the mouse and the keys as a menu does.
class CColumnMenu::Grid : public QWidget {
public:
    // At least one row is kept because Layout steps from column to column by `m_rows` and would
    // never advance with 0.
    Grid(CColumnMenu& menu, std::vector<QAction*> items, int rows)
        : QWidget(&menu), m_menu(menu), m_items(std::move(items)), m_rows(std::max(rows, 1))
    {
        // Without tracking, move events would come only while a button is held, and nothing would
        // light up under the mouse.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        Layout();
        // A plain submenu closes itself when one of its items is chosen; the menus it was opened from follow.
        for (QAction* action : m_items) {
            // A column menu among the submenus is left out, since its own Close already walks up
            // through its parent menus.
            if (QMenu* submenu = action->menu(); submenu && !qobject_cast<CColumnMenu*>(submenu))
                connect(submenu, &QMenu::triggered, this, [this, submenu](QAction* chosen) {
                    submenu->hide();
                    m_menu.Close(chosen);
                });
        }
    }

    int Count() const { return static_cast<int>(m_items.size()); }
    QAction* At(int index) const { return index >= 0 && index < Count() ? m_items[size_t(index)] : nullptr; }
    QRect Rect(int index) const { return index >= 0 && index < Count() ? m_rects[size_t(index)] : QRect(); }

    // An index of -1, as IndexAt gives for empty space or a separator, finds no action and does
    // nothing.
    void Activate(int index)
    {
        QAction* action = At(index);
        if (!action || action->isSeparator() || !action->isEnabled())
            return;
        if (QMenu* submenu = action->menu()) {
            OpenSubmenu(index, submenu);
            return;
        }
        // The menus are hidden and Chosen is emitted before the command runs, so a dialog it opens
        // does not compete with an open popup.
        m_menu.Close(action);
        action->trigger();
    }

protected:
    QSize sizeHint() const override { return m_size; }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int index = 0; index < Count(); ++index) {
            QStyleOptionMenuItem option = Option(index);
            option.rect = m_rects[size_t(index)];
            if (index == m_hover)
                option.state |= QStyle::State_Selected;
            style()->drawControl(QStyle::CE_MenuItem, &option, &painter, &m_menu);
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override { Hover(IndexAt(event->position().toPoint()), true); }
    void leaveEvent(QEvent*) override
    {
        // While a submenu is set, its item stays highlighted although the mouse has left the grid
        // to reach it.
        if (!m_submenu)
            Hover(-1, false);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            Activate(IndexAt(event->position().toPoint()));
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Nothing highlighted is -1, which is raised to 0 so that the steps below start from a
        // real position.
        const int current = std::max(m_hover, 0);
        switch (event->key()) {
        case Qt::Key_Up: Hover(Step(current, -1), false); break;
        case Qt::Key_Down: Hover(Step(current, 1), false); break;
        // Left and Right move by a whole column, which is `m_rows` places in the list: with 14
        // rows, Right goes from item 3 to item 17. In the first column, Left closes the menu only
        // if it was opened from another one.
        case Qt::Key_Left:
            if (current >= m_rows)
                Hover(current - m_rows, false);
            else if (qobject_cast<QMenu*>(m_menu.parentWidget()))
                m_menu.hide();
            break;
        case Qt::Key_Right:
            if (At(current) && At(current)->menu())
                Activate(current);
            else if (current + m_rows < Count())
                Hover(current + m_rows, false);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: Activate(current); break;
        case Qt::Key_Escape: m_menu.hide(); break;
        default: QWidget::keyPressEvent(event);
        }
    }

private:
    QStyleOptionMenuItem Option(int index) const
    {
        QStyleOptionMenuItem option;
        m_menu.InitItemOption(&option, m_items[size_t(index)]);
        return option;
    }

    // Fills the list column by column. Every row has the height of the tallest item, and each
    // column the width of its widest. With 5 items in 2 rows of height 20, the columns start at
    // items 0, 2 and 4, item 3 lies at y = 20, and the grid is 40 high. The rectangles are
    // appended in item order, so one index serves both lists; a second call would append them
    // again.
    void Layout()
    {
        std::vector<QSize> sizes;
        int height = 0;
        for (int index = 0; index < Count(); ++index) {
            const QStyleOptionMenuItem option = Option(index);
            const QSize text(option.fontMetrics.horizontalAdvance(option.text), option.fontMetrics.height());
            sizes.push_back(style()->sizeFromContents(QStyle::CT_MenuItem, &option, text, &m_menu));
            height = std::max(height, sizes.back().height());
        }
        int x = 0;
        for (int first = 0; first < Count(); first += m_rows) {
            int width = 0;
            for (int index = first; index < std::min(first + m_rows, Count()); ++index)
                width = std::max(width, sizes[size_t(index)].width());
            for (int index = first; index < std::min(first + m_rows, Count()); ++index)
                m_rects.emplace_back(x, (index - first) * height, width, height);
            x += width;
        }
        m_size = QSize(x, std::min(m_rows, Count()) * height);
        setMinimumSize(m_size);
    }

    int IndexAt(QPoint point) const
    {
        for (int index = 0; index < Count(); ++index) {
            if (m_rects[size_t(index)].contains(point))
                return m_items[size_t(index)]->isSeparator() ? -1 : index;
        }
        return -1;
    }

    // The next item up or down that is not a separator; `from` itself at the end.
    int Step(int from, int direction) const
    {
        for (int index = from + direction; index >= 0 && index < Count(); index += direction) {
            if (!m_items[size_t(index)]->isSeparator())
                return index;
        }
        return from;
    }

    // A submenu opens as soon as the mouse reaches its item, and closes when it moves on.
    void Hover(int index, bool byMouse)
    {
        // Moves within the same item stop here, so they do not pop its submenu up again.
        if (index == m_hover)
            return;
        m_hover = index;
        // Only reaching another item closes the submenu; moving to empty space or a separator
        // gives -1 and leaves it open.
        if (m_submenu && At(index) && At(index)->menu() != m_submenu)
            m_submenu->hide();
        // Keys only highlight an item with a submenu; Right, Enter or Space opens it through
        // Activate.
        if (QAction* action = At(index); byMouse && action && action->menu() && action->isEnabled())
            OpenSubmenu(index, action->menu());
        if (QAction* action = At(index))
            action->hover();
        update();
    }

    void OpenSubmenu(int index, QMenu* submenu)
    {
        // `popup` returns at once, unlike `exec`, so the grid goes on handling events while the
        // submenu is open.
        m_submenu = submenu;
        submenu->popup(mapToGlobal(m_rects[size_t(index)].topRight()));
    }

    CColumnMenu& m_menu;
    std::vector<QAction*> m_items;
    std::vector<QRect> m_rects;
    QSize m_size;
    int m_rows;
    int m_hover = -1;
    QPointer<QMenu> m_submenu;
};

CColumnMenu::CColumnMenu(const QString& title, QWidget* parent) : QMenu(title, parent)
{
    // With no rows set the menu opens as a plain QMenu.
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (m_rows > 0)
            Arrange();
    });
    // Once closed, the menu holds its items again; not at once, since a choice in the columns closes it.
    connect(this, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The menu may have been opened again before this queued call runs; its new grid
                // must then stay.
                if (!isVisible())
                    Restore();
            },
            Qt::QueuedConnection);
    });
}

void CColumnMenu::ArrangeInColumns(int rows)
{
    m_rows = rows;
}

void CColumnMenu::Arrange()
{
    // A quick reopening can come before the queued Restore. The menu would then hold only the old
    // holder, and that would be taken for an item.
    Restore();
    std::vector<QAction*> shown;
    // A separator stands between items only.
    for (QAction* action : actions()) {
        // Every action is remembered, hidden ones and dropped separators too, so that Restore can
        // give back the full list in its order. Only `shown` is thinned out: A, separator, hidden
        // B, separator, C, separator becomes A, separator, C.
        m_items.emplace_back(action);
        if (!action->isVisible())
            continue;
        if (action->isSeparator() && (shown.empty() || shown.back()->isSeparator()))
            continue;
        shown.push_back(action);
    }
    if (!shown.empty() && shown.back()->isSeparator())
        shown.pop_back();
    for (QAction* action : actions())
        removeAction(action);
    m_grid = new Grid(*this, std::move(shown), m_rows);
    m_holder = new QWidgetAction(this);
    // The holder takes ownership of the grid, so deleting the holder in Restore deletes the grid
    // as well.
    m_holder->setDefaultWidget(m_grid);
    addAction(m_holder);
    setActiveAction(m_holder);
    // The menu itself now has a single action, so the arrow keys must go to the grid to move
    // between the items.
    m_grid->setFocus();
}

void CColumnMenu::Restore()
{
    // No holder means the items are already in the menu, which makes repeated calls harmless.
    if (!m_holder)
        return;
    removeAction(m_holder);
    m_holder->deleteLater();
    m_holder = nullptr;
    m_grid = nullptr;
    // An action deleted while the menu was open has become null here and is skipped.
    for (const QPointer<QAction>& action : std::exchange(m_items, {})) {
        if (action)
            addAction(action);
    }
}

void CColumnMenu::Close(QAction* chosen)
{
    // All menus are hidden before the first Chosen is emitted. The first walk ends at the first
    // parent that is not a menu; the second follows every ancestor, so an outer column menu also
    // reports a choice made in an inner one.
    for (QMenu* open = this; open; open = qobject_cast<QMenu*>(open->parentWidget()))
        open->hide();
    for (QObject* menu = this; menu; menu = menu->parent()) {
        if (auto* columns = qobject_cast<CColumnMenu*>(menu))
            emit columns->Chosen(chosen);
    }
}

int CColumnMenu::ItemCount() const
{
    return m_grid ? m_grid->Count() : 0;
}

QAction* CColumnMenu::ItemAt(int index) const
{
    return m_grid ? m_grid->At(index) : nullptr;
}

QRect CColumnMenu::ItemRect(int index) const
{
    // The grid counts from its own corner; adding its position gives the coordinates of the menu.
    return m_grid ? m_grid->Rect(index).translated(m_grid->pos()) : QRect();
}

void CColumnMenu::ActivateItem(int index)
{
    if (m_grid)
        m_grid->Activate(index);
}

} // namespace zanvo
