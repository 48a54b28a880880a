/*
 * Tests menus that spread their items over columns: the row count worked out for a number of
 * items, a column menu opened directly, and one reached as a submenu of a popup. A popup call
 * returns only once a choice is made or the menu closes, so the last test hands its actions to
 * WhenOpened first and then reads the command that the call answers.
 */
#include "framework/commands/ColumnMenu.h"
#include "framework/WidgetTesting.h"
#include "framework/commands/Menus.h"

namespace zanvo {
namespace {

// The expected figures fit ceil(sqrt(count / 8)) columns: 40 items give sqrt(5), so 3 columns, and
// 40 / 3 rounds up to 14 rows. One item more than 32 already asks for a third column, which is why
// the rows drop from 16 to 11.
TEST(ColumnMenu, ManyItemsStandInColumnsAboutEightTimesAsTallAsWide)
{
    // Below 32 items the menu keeps one column.
    const std::pair<int, int> cases[] = {{0, 0}, {16, 0}, {31, 0}, {32, 16}, {33, 11}, {40, 14}, {100, 25}, {300, 43}};
    for (const auto& [count, rows] : cases)
        EXPECT_EQ(BalancedMenuRows(count), rows) << count;
}

TEST(ColumnMenu, ItemsFillColumnsInOrderAndAClickRunsTheItem)
{
    CColumnMenu menu("Samples");
    int run = -1;
    for (int index = 0; index < 40; ++index) {
        QAction* action = menu.addAction(QString("Movie %1").arg(index));
        QObject::connect(action, &QAction::triggered, [&run, index] { run = index; });
    }
    menu.addSeparator();
    QMenu* folder = menu.addMenu("Folder");
    folder->addAction("Inside");
    // Nothing follows this separator, so it is left out on opening: 43 actions become 42 items.
    menu.addSeparator();
    // The 40 movies and the folder make 41, which gives 14 rows. Item 13 therefore ends the first
    // column and item 14 starts the second.
    menu.ArrangeInColumns(BalancedMenuRows(41));
    // Closed, the menu holds its items as any menu does.
    EXPECT_EQ(menu.actions().size(), 43);
    menu.popup({100, 100});
    // A separator stands between items only.
    ASSERT_EQ(menu.ItemCount(), 42);
    EXPECT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.ItemRect(13).x(), menu.ItemRect(0).x());
    EXPECT_GT(menu.ItemRect(13).y(), menu.ItemRect(0).y());
    EXPECT_GT(menu.ItemRect(14).x(), menu.ItemRect(0).x());
    EXPECT_EQ(menu.ItemRect(14).y(), menu.ItemRect(0).y());
    EXPECT_TRUE(menu.ItemAt(40)->isSeparator());
    EXPECT_EQ(menu.ItemAt(41)->menu(), folder);
    // Item 40 is the separator, and activating it must neither run anything nor close the menu.
    menu.ActivateItem(40);
    EXPECT_TRUE(menu.isVisible());

    menu.ActivateItem(20);
    EXPECT_EQ(run, 20);
    EXPECT_FALSE(menu.isVisible());
}

TEST(ColumnMenu, APopupAnswersWhatIsChosenInColumnsOrInASubmenuOpenedFromThem)
{
    constexpr CommandId kFirstFile = 40000;
    // The submenu takes position 0, so movie n stands at n + 1 and choosing item 26 answers
    // kFirstFile + 25.
    MenuItems files = {Submenu("Inner", {MenuItem(kFirstFile + 99, "Deep")})};
    for (int index = 0; index < 40; ++index)
        files.emplace_back(kFirstFile + index, QString("Movie %1").arg(index));
    QMenu menu;
    AddMenuItems(menu, {MenuItem(kFirstFile + 100, "Other"), FileTreeSubmenu("Folder", files)});
    const auto choose = [&menu](int index) {
        WhenOpened<QMenu>([index](QMenu& popup) {
            auto* columns = popup.findChild<CColumnMenu*>();
            ASSERT_NE(columns, nullptr);
            columns->popup({200, 200});
            ASSERT_EQ(columns->ItemCount(), 41);
            columns->ActivateItem(index);
            if (QMenu* inner = columns->ItemAt(0)->menu(); index == 0) {
                ASSERT_TRUE(inner->isVisible());
                inner->actions().first()->trigger();
            }
        });
        return TrackPopupCommandNoUpdate(menu, {100, 100});
    };
    EXPECT_EQ(choose(26), kFirstFile + 25);
    // Closed again, the menu offers its items to whatever prepares it, and answers a second choice.
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.findChild<CColumnMenu*>()->actions().size(), 41);
    EXPECT_EQ(choose(0), kFirstFile + 99);
}

} // namespace
} // namespace zanvo
