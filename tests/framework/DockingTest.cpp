/*
 * Puts a DockArea with five panels through drags, double-clicks, menus and stored layouts, and
 * compares the result as a short text of its groups. The fixture gives each test the same starting
 * layout in a shown window, and helpers turn a panel number into a tab position on the screen. A
 * panel's content is made when the area first asks for it, so the map of contents also tells which
 * panels have been shown. Menus block, so what is done in them is registered before the signal
 * that opens them.
 */
#include "framework/WidgetTesting.h"
#include "framework/commands/CommandMap.h"
#include "framework/commands/CommandRegistry.h"
#include "framework/commands/Menus.h"
#include "framework/docking/DockArea.h"
#include "framework/docking/Slider.h"
#include "framework/docking/TabControlBar.h"

#include <QBoxLayout>
#include <QEventLoop>
#include <QJsonArray>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTimer>

namespace zanvo {
namespace {

// The values are the digits in the text that Groups() builds, so they must stay single digits in
// this order. The stage is the panel that cannot be undocked.
enum Panel { kStage, kFirst, kSecond, kThird, kLoose };

ZANVO_COMMAND(ID_TEST_PANEL_ACTION, 70101, "Does what the panel allows\nPanel Action\n&Panel Action");

class DockingTest : public testing::Test {
protected:
    DockingTest()
    {
        // The callback runs when the area needs the content, not here. A panel behind another has
        // no entry in the map yet, and contents.at throws for it. The loop variable is captured by
        // value because the callback outlives the loop.
        for (const int id : {kStage, kFirst, kSecond, kThird, kLoose})
            area.AddPanel(id, QString::number(id), [this, id] { area.SetContent(id, contents[id] = new QWidget); });
        area.resize(780, 560);
        area.SetLayout(FirstLayout());
        ShowActive(area);
    }

    // Groups() gives this as "C0 R12 T3 ~4". The first group names no side and lands at the right.
    // The hidden panel 4 keeps its group, since being hidden is stored apart from the place.
    static DockLayout FirstLayout()
    {
        DockLayout layout(kStage);
        layout.AddGroup({.panels = {kFirst, kSecond}});
        layout.AddGroup({.panels = {kThird}, .side = DockSide::Top});
        layout.AddGroup({.panels = {kLoose}, .floating = true, .floatRect = {20, 20, 120, 100}});
        layout.SetHidden(kLoose, true);
        return layout;
    }

    // "R12" is a group at the right with panels 1 and 2; a floating one is marked "~".
    QString Groups() const
    {
        QStringList groups;
        for (const DockGroup& group : area.Layout().Groups()) {
            // The side's number picks the letter, so the string must follow the order of DockSide:
            // side 0 is "L", side 2 is "R".
            groups << QString(group.floating ? '~' : "LTRBC"[static_cast<int>(group.side)]);
            for (const int panel : group.panels)
                groups.last() += QString::number(panel);
        }
        return groups.join(u' ');
    }

    // The centre of the panel's tab in screen coordinates. It relies on the tabs being in the same
    // order as the bar's panels. The result is good only until the layout changes.
    QPoint TabCentre(int panel) const
    {
        const XTabControlBar& bar = *area.BarOf(panel);
        const auto index = std::ranges::find(bar.Panels(), panel, &XDockingPanel::Id) - bar.Panels().begin();
        return bar.TabBar().mapToGlobal(bar.TabBar().tabRect(static_cast<int>(index)).center());
    }

    static void Drag(QWidget& widget, QPoint from, QPoint to)
    {
        // The three events go to the widget where the drag began, even when the target is over
        // another one. The local position is worked out anew for each, in case the widget has
        // moved in between.
        for (const auto& [type, point] : {std::pair(QEvent::MouseButtonPress, from), std::pair(QEvent::MouseMove, to),
                                          std::pair(QEvent::MouseButtonRelease, to)}) {
            QMouseEvent event(type, widget.mapFromGlobal(point), point, Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(&widget, &event);
        }
        // Lets the area finish its layout, so that positions and groups can be read right after
        // the drag.
        QApplication::processEvents();
    }

    void DragTab(int panel, QPoint to) { Drag(area.BarOf(panel)->TabBar(), TabCentre(panel), to); }

    void DoubleClickTab(int panel)
    {
        QTabBar& tabs = area.BarOf(panel)->TabBar();
        QTest::mouseDClick(&tabs, Qt::LeftButton, {}, tabs.mapFromGlobal(TabCentre(panel)));
    }

    DockArea area;
    // Only for looking the widgets up; nothing here deletes them.
    std::map<int, QWidget*> contents;
};

TEST_F(DockingTest, WhereATabIsDroppedDecidesWhereItGoes)
{
    const QRect stage(area.BarOf(kStage)->mapToGlobal(QPoint()), area.BarOf(kStage)->size());
    // Panel 2 starts behind panel 1 at the right. On another tab it joins that group, near the
    // lower right corner it gets a second group at the right, at the stage's left edge one at the
    // left, and over the middle of the stage it floats. The points are worked out once and stay
    // good because each round restores the same layout.
    const std::pair<QPoint, const char*> cases[] = {
        {TabCentre(kThird), "C0 R1 T32 ~4"},
        {TabCentre(kStage), "C02 R1 T3 ~4"},
        {area.mapToGlobal(area.rect().bottomRight() - QPoint(50, 50)), "C0 R1 R2 T3 ~4"},
        {{stage.left() + 5, stage.center().y()}, "C0 R1 T3 ~4 L2"},
        {stage.center(), "C0 R1 ~2 T3 ~4"},
    };
    for (const auto& [point, groups] : cases) {
        area.SetLayout(FirstLayout());
        // The tabs must be in place before DragTab asks where the tab is.
        QApplication::processEvents();
        DragTab(kSecond, point);
        EXPECT_EQ(Groups(), groups);
        EXPECT_TRUE(contents.at(kSecond)->isVisible());
        // Panel 1 is left alone in its group and must be in front there.
        EXPECT_TRUE(contents.at(kFirst)->isVisible());
    }
}

// Content dragged from one panel can reach another that shares its place: holding it over that tab brings it forward.
TEST_F(DockingTest, SomethingDraggedOverATabBringsItsPanelForward)
{
    QTabBar& tabs = area.BarOf(kFirst)->TabBar();
    // Starts on the other tab, so a change to index 1 can only come from the dragging.
    tabs.setCurrentIndex(0);
    QMimeData data;
    data.setText(u"content"_qs);
    const QPoint over = tabs.tabRect(1).center();
    QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&tabs, &enter);
    QDragMoveEvent move(over, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&tabs, &move);
    EXPECT_FALSE(move.isAccepted()) << "nothing is dropped on the tab itself";
    // The tab changes only after the pointer has been held for a while. The 10 seconds are a
    // limit, and the wait ends as soon as it happens.
    EXPECT_TRUE(QTest::qWaitFor([&tabs] { return tabs.currentIndex() == 1; }, 10000));
    EXPECT_EQ(area.BarOf(kFirst)->CurrentPanel()->Id(), kSecond);
}

TEST_F(DockingTest, AFloatedPanelFindsItsWayBackAndTheStageStays)
{
    // Panel 2 is behind panel 1, so nothing has asked for its content yet.
    EXPECT_FALSE(contents.contains(kSecond));
    DoubleClickTab(kSecond);
    EXPECT_TRUE(area.BarOf(kSecond)->isWindow());
    DoubleClickTab(kSecond);
    // The second double-click returns it to the same group and the same position in it.
    EXPECT_EQ(Groups(), "C0 R12 T3 ~4");

    WhenOpened<QMenu>([](QMenu& menu) { menu.actions().front()->trigger(); });
    emit area.BarOf(kFirst)->MenuRequested(kFirst, {});
    // The first menu item floats the whole group, so panel 2 goes along with panel 1.
    EXPECT_EQ(Groups(), "C0 ~12 T3 ~4");

    // Three ways to move the stage away are tried, by drag, double-click and hiding, and it must
    // still be visible after them.
    DragTab(kStage, TabCentre(kThird));
    DoubleClickTab(kStage);
    area.HidePanels({kStage});
    EXPECT_EQ(Recorded().LastText(), "The layout panel cannot be undocked");
    EXPECT_TRUE(contents.at(kStage)->isVisible());
}

TEST_F(DockingTest, APanelsMenuNamesItAndOffersOnlyWhatItCanDo)
{
    const auto menuTexts = [this](int panel) {
        QStringList texts;
        WhenOpened<QMenu>([&texts](QMenu& menu) {
            for (const QAction* action : menu.actions())
                texts << action->text();
        });
        emit area.BarOf(panel)->MenuRequested(panel, {});
        return texts;
    };
    // The title of the content names the panel in its menu. The ampersand has to be doubled there,
    // as Qt takes a single one for the mark of a shortcut letter.
    contents.at(kThird)->setWindowTitle("Tone & Tint");
    EXPECT_EQ(menuTexts(kThird), (QStringList{"Float Tone && Tint Panel", "Dock Tone && Tint Panel with Layout",
                                              "Hide Tone && Tint Panel"}));
    // Once the panel floats, the first item changes from Float to Dock.
    DoubleClickTab(kThird);
    ASSERT_TRUE(area.BarOf(kThird)->isWindow());
    EXPECT_EQ(menuTexts(kThird), (QStringList{"Dock Tone && Tint Panel", "Dock Tone && Tint Panel with Layout",
                                              "Hide Tone && Tint Panel"}));
}

// The panel's own items are greyed by the panel, and separators it leaves doubled are tidied away.
TEST_F(DockingTest, APanelsOwnItemsAreGreyedByThePanel)
{
    bool allowed = false;
    CommandMap commands(contents.at(kThird));
    // The condition is asked when the menu opens, so changing the variable between the rounds is
    // enough.
    commands.Add(ID_TEST_PANEL_ACTION, [] {}).EnabledIf([&allowed] { return allowed; });
    QObject::connect(&area, &DockArea::PanelMenuOpening, &area, [](int, QMenu& menu) {
        // Three separators are added and one is to be left in the finished menu.
        menu.addSeparator();
        menu.addSeparator();
        AddMenuItem(menu, ID_TEST_PANEL_ACTION);
        menu.addSeparator();
    });
    for (const bool enabled : {false, true}) {
        allowed = enabled;
        // Starts as the wrong answer, like the -1 below, so the checks fail if the menu never
        // opens.
        bool shownEnabled = !enabled;
        int separators = -1;
        WhenOpened<QMenu>([&](QMenu& menu) {
            shownEnabled = FindMenuCommand(menu, ID_TEST_PANEL_ACTION)->isEnabled();
            separators = static_cast<int>(std::ranges::count_if(menu.actions(), &QAction::isSeparator));
            menu.close();
        });
        emit area.BarOf(kThird)->MenuRequested(kThird, {});
        EXPECT_EQ(shownEnabled, enabled);
        EXPECT_EQ(separators, 1);
    }
}

TEST_F(DockingTest, APanelHiddenWhileItsMenuIsOpenStillFloats)
{
    WhenOpened<QMenu>([this](QMenu& menu) {
        // The item is triggered when the panel is no longer shown. It must still change the
        // panel's place, which is seen when the panel is shown again.
        area.HidePanels({kThird});
        menu.actions().front()->trigger();
    });
    emit area.BarOf(kThird)->MenuRequested(kThird, {});
    EXPECT_EQ(Groups(), "C0 R12 ~3 ~4");
    area.ShowPanel(kThird);
    EXPECT_TRUE(contents.at(kThird)->isVisible());
    EXPECT_TRUE(area.BarOf(kThird)->isWindow());
}

TEST_F(DockingTest, AFloatingPanelGrowsToShowControlsThatAppear)
{
    area.ShowPanel(kLoose);
    XTabControlBar& bar = *area.BarOf(kLoose);
    ASSERT_TRUE(bar.isWindow());
    auto* row = new QHBoxLayout(contents.at(kLoose));
    auto* wide = new QWidget;
    wide->setMinimumSize(300, 20);
    // A hidden widget does not count towards the layout's minimum size, so the window starts
    // narrower than 300.
    wide->hide();
    row->addWidget(wide);
    QApplication::processEvents();
    const QSize before = bar.size();
    ASSERT_LT(before.width(), 300);

    wide->show();
    // Wider than 300, since the bar needs some room around the content. The growth comes through
    // the event loop, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.width() > 300; }, 10000));
    EXPECT_EQ(bar.height(), before.height());

    // Docked, the side keeps its size and the panel scrolls.
    DoubleClickTab(kLoose);
    ASSERT_FALSE(area.BarOf(kLoose)->isWindow());
    const int docked = area.BarOf(kLoose)->width();
    wide->setMinimumWidth(2000);
    // Work done in the first round may queue more, so a second one follows before the width is
    // found unchanged.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(area.BarOf(kLoose)->width(), docked);
}

TEST_F(DockingTest, AFoldedSideComesBackAtItsSize)
{
    XSlider& slider = area.SliderOf(DockSide::Right);
    const QPoint grip = slider.mapToGlobal(QPoint(2, 10));
    // The side lies at the right, so dragging its slider 30 pixels to the left makes it 30 wider.
    const int width = area.BarOf(kFirst)->width() + 30;
    Drag(slider, grip, grip - QPoint(30, 0));
    EXPECT_EQ(area.BarOf(kFirst)->width(), width);

    QTest::mouseClick(&slider, Qt::LeftButton, {}, slider.ButtonRect().center());
    // The area is resized while the side is folded, so the width must come back from what was
    // remembered and not from the old geometry.
    area.resize(790, 580);
    // The stage takes the whole width but for the slider, which stays to unfold the side again.
    EXPECT_EQ(area.BarOf(kStage)->width(), 790 - XSlider::kThickness);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, slider.ButtonRect().center());
    EXPECT_EQ(area.BarOf(kFirst)->width(), width);
}

TEST_F(DockingTest, TabsAndSlidersTakeNewDesktopColoursAtOnce)
{
    // Grabbing paints the widget afresh, so this sees the colours it would use now.
    const auto pixel = [](QWidget& widget, QPoint point) { return widget.grab().toImage().pixelColor(point); };
    XTabControlBar& bar = *area.BarOf(kFirst);
    const QRect current = bar.TabBar().tabRect(bar.TabBar().currentIndex());
    const QPoint middle(current.center().x(), current.top() + 1);
    XSlider& slider = area.SliderOf(DockSide::Right);
    const QPoint line(slider.width() / 2 - 1, 2);
    const QColor lightTab = pixel(bar.TabBar(), middle);
    const QColor lightSlider = pixel(slider, line);

    QPalette dark = area.palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        dark.setColor(role, QColor(0x30, 0x30, 0x34));
    dark.setColor(QPalette::Shadow, QColor(0x50, 0x20, 0x20));
    area.setPalette(dark);
    // The current tab shades up from the face; the slider's inner lines from the desktop's dark shadow.
    const QColor darkTab = pixel(bar.TabBar(), middle);
    EXPECT_LT(darkTab.lightness(), 80);
    EXPECT_LT(darkTab.lightness(), lightTab.lightness());
    EXPECT_GT(pixel(bar.TabBar(), {middle.x(), current.bottom() - 1}).lightness(), darkTab.lightness());
    EXPECT_NE(pixel(slider, line), lightSlider);
    // The shadow set above is the only reddish colour of the three, the others having equal red
    // and green, so more red than green shows that the line is made from it.
    EXPECT_GT(pixel(slider, line).red(), pixel(slider, line).green());
}

TEST_F(DockingTest, HidePanelsTakesAndReturnsFloatingOnesToo)
{
    area.ShowPanel(kLoose);
    for (const bool shown : {false, true}) {
        area.ToggleHidePanels();
        EXPECT_NE(area.ArePanelsHidden(), shown);
        for (const int panel : {kFirst, kThird, kLoose})
            EXPECT_EQ(contents.at(panel)->isVisible(), shown);
    }
    // Panel 4 is hidden on its own while the panels are already away, so bringing them back must
    // leave it out.
    area.ToggleHidePanels();
    area.HidePanels({kLoose});
    area.ToggleHidePanels();
    EXPECT_FALSE(area.IsPanelVisible(kLoose));
}

// A field that loses the focus as its panel goes may show a box, whose event loop runs the deletions that are due.
class RunsAnEventLoopWhenHidden : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void hideEvent(QHideEvent*) override
    {
        QEventLoop loop;
        // Queued before the loop starts, as exec() would not return without it.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

// Hiding the panels drops the bars of both floating groups.
TEST_F(DockingTest, PanelsOutliveTheBarsThatHidePanelsDrops)
{
    DockLayout layout(kStage);
    layout.AddGroup({.panels = {kFirst, kSecond}});
    layout.AddGroup({.panels = {kThird}, .floating = true, .floatRect = {200, 20, 120, 100}});
    layout.AddGroup({.panels = {kLoose}, .floating = true, .floatRect = {20, 20, 120, 100}});
    area.SetLayout(layout);
    QApplication::processEvents();
    // Made after the panels are on screen, so each needs its own show(); a child that was never
    // shown would get no hide event.
    for (const int panel : {kFirst, kThird, kLoose})
        (new RunsAnEventLoopWhenHidden(contents.at(panel)))->show();
    for (const bool shown : {false, true}) {
        area.ToggleHidePanels();
        // The contents are looked up through plain pointers, so they must have survived the bars
        // that held them.
        for (const int panel : {kFirst, kThird, kLoose})
            EXPECT_EQ(contents.at(panel)->isVisible(), shown);
    }
}

TEST_F(DockingTest, AStoredLayoutIsMadeWhole)
{
    QJsonObject json = FirstLayout().ToJson();
    // Every entry has something wrong: the stage is at the left, panel 1 is listed twice, 99 is no
    // panel, 77 no side, and the last is no group. The stage returns to the centre and panel 2
    // joins it, panel 1 stays at the left once, and the unmentioned panel 3 is added floating and
    // hidden.
    json["groups"] = QJsonArray{QJsonObject{{"side", 0}, {"panels", QJsonArray{kFirst, kStage, kFirst, 99}}},
                                QJsonObject{{"side", 77}, {"panels", QJsonArray{kSecond}}}, "nonsense"};
    area.SetLayout(DockLayout::FromJson(json, FirstLayout()).value());
    EXPECT_EQ(Groups(), "C02 L1 ~3 ~4");
    EXPECT_FALSE(area.IsPanelVisible(kThird));
    // An empty object gives no layout at all, not the one passed as the second argument.
    EXPECT_FALSE(DockLayout::FromJson({}, FirstLayout()));
}

} // namespace
} // namespace zanvo
