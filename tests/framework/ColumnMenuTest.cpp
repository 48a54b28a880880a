#include "framework/commands/ColumnMenu.h"
#include "framework/WidgetTesting.h"

namespace zanvo {
namespace {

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
    QMenu* folder = menu.addMenu("Folder");
    folder->addAction("Inside");
    menu.ArrangeInColumns(BalancedMenuRows(41));
    ASSERT_EQ(menu.ItemCount(), 41);
    EXPECT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.ItemRect(13).x(), menu.ItemRect(0).x());
    EXPECT_GT(menu.ItemRect(13).y(), menu.ItemRect(0).y());
    EXPECT_GT(menu.ItemRect(14).x(), menu.ItemRect(0).x());
    EXPECT_EQ(menu.ItemRect(14).y(), menu.ItemRect(0).y());
    EXPECT_EQ(menu.ItemAt(40)->menu(), folder);

    menu.popup({100, 100});
    menu.ActivateItem(20);
    EXPECT_EQ(run, 20);
    EXPECT_FALSE(menu.isVisible());
}

} // namespace
} // namespace zanvo
