/*
 * Tests the single controls of the kit and the drawing, icon and placement helpers they rest on.
 * Most tests set a value in code, act on the control with simulated clicks or keys, and then
 * compare its value with the number of Committed signals. Controls that open a popup hold the
 * caller until it closes, so what is to be done in the popup is given to WhenOpened before the
 * click that opens it. Tests that change something shared by the whole program, such as the
 * palette or the handlers for links, put it back at their end.
 */
#include "framework/WidgetTesting.h"
#include "framework/commands/CommandRegistry.h"
#include "framework/controls/CharChooser.h"
#include "framework/controls/ChoiceControls.h"
#include "framework/controls/FillTypeButtons.h"
#include "framework/controls/FlatControls.h"
#include "framework/controls/HandlesCtrl.h"
#include "framework/controls/Links.h"
#include "framework/controls/MenuButton.h"
#include "framework/look/Drawing.h"
#include "framework/look/Icons.h"
#include "framework/look/Look.h"
#include "framework/look/ToolTips.h"
#include "framework/window/Placement.h"
#include "framework/window/Pointer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionComboBox>

namespace zanvo {
namespace {

TEST(Placement, ADropdownStaysOnTheDesktop)
{
    const QRect desktop(0, 0, 800, 600);
    // The popup is 100 by 50. The first anchor has room, so the popup hangs below it at y = 120.
    // At x = 750 it would reach 850, past 800, so its right edge is lined up with the anchor's:
    // 750 + 20 - 100 = 670. At y = 570 it would end at 640, past 600, so it goes above: 570 - 50 =
    // 520. The last anchor starts left of the desktop and the popup is moved to 0.
    const std::pair<QRect, QPoint> cases[] = {{{100, 100, 20, 20}, {100, 120}},
                                              {{750, 100, 20, 20}, {670, 120}},
                                              {{100, 570, 20, 20}, {100, 520}},
                                              {{-30, 100, 20, 20}, {0, 120}}};
    for (const auto& [anchor, corner] : cases)
        EXPECT_EQ(DropdownRect({100, 50}, anchor, desktop).topLeft(), corner);
}

TEST(Drawing, ASwatchShowsAlphaInsideItsMargin)
{
    QImage image(20, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    // The colour is red with an alpha of 0, so inside nothing but the two tones of the chequered
    // ground may show, while the margin shows the same colour opaque.
    DrawColourSwatch(painter, image.rect(), QColor(255, 0, 0, 0));
    std::set<QRgb> inside;
    // Columns 2 to 17 lie within the margin. Collecting them in a set checks both that the two
    // tones occur and that no third one does.
    for (int x = 2; x < 18; ++x)
        inside.insert(image.pixel(x, 10));
    EXPECT_EQ(image.pixel(1, 10), qRgb(255, 0, 0));
    EXPECT_EQ(inside, (std::set{qRgb(192, 192, 192), qRgb(255, 255, 255)}));
}

TEST(Look, IconsCursorsAndTipsAreFound)
{
    EXPECT_FALSE(Icon("edit-copy").pixmap(kIconSize).isNull());
    EXPECT_FALSE(Icon("fill-linked").pixmap(kIconSize).isNull());
    EXPECT_EQ(Cursor("scroll-up").hotSpot(), QPoint(12, 12));

    QWidget control;
    // A line break splits the text into the prompt for the status bar and the tip. Without one the
    // text serves as both, and a break at the very start leaves the prompt empty.
    SetTip(&control, "Prompt\nTip");
    EXPECT_EQ(control.statusTip() + "/" + control.toolTip(), "Prompt/Tip");
    SetTip(&control, "Both");
    EXPECT_EQ(control.statusTip() + "/" + control.toolTip(), "Both/Both");
    SetTip(&control, "\nOnly a tip");
    EXPECT_EQ(control.statusTip() + "/" + control.toolTip(), "/Only a tip");
    EXPECT_EQ(GetToolTipText(kIdSheetTabs), "Select a page by clicking on the tabs");
    EXPECT_EQ(GetToolTipText(kIdWizardFinish), "Finish this process");
    // An id with no text gives an empty string, which callers can show as no tip at all.
    EXPECT_EQ(GetToolTipText(0xFFFF), QString());
}

// An icon is read when first drawn or asked about, and then draws, sizes and names itself as the picture would.
TEST(Look, AnIconDrawsAsItsPictureWouldInEveryMode)
{
    for (const char* name : {"fill-linked", "close-movie-clip"}) {
        SCOPED_TRACE(name);
        const QIcon icon = Icon(name);
        const QIcon picture(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
        // Two empty pictures would be equal in every check below, so the reference has to be real
        // first.
        ASSERT_FALSE(picture.isNull());
        EXPECT_FALSE(icon.isNull());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            for (const int side : {16, 24, 48}) {
                EXPECT_EQ(icon.actualSize(QSize(side, side), mode), picture.actualSize(QSize(side, side), mode));
                EXPECT_EQ(icon.pixmap(side, mode).toImage(), picture.pixmap(side, mode).toImage());
                const auto painted = [&](const QIcon& drawn) {
                    // The image is 6 pixels wider than the icon is tall, so that the alignment to
                    // the right shows: an icon that ignored it would be painted further left and
                    // differ from the picture.
                    QImage image(side + 6, side, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    drawn.paint(&painter, image.rect(), Qt::AlignRight, mode);
                    return image;
                };
                EXPECT_EQ(painted(icon), painted(picture));
            }
        }
    }
    // An unknown name has to be noticed even though icons are read late: asking isNull() must look
    // for the picture instead of promising one.
    EXPECT_TRUE(Icon("no-icon-has-this-name").isNull());
    EXPECT_TRUE(Icon("no-icon-has-this-name").pixmap(kIconSize).isNull());
}

// A desktop that turns dark while the program runs has its icons drawn again in its ink: the icon theme's dark
// variant, and the program's own in the desktop's text colour. Back in the light, they are as they were.
TEST(Look, IconsFollowTheDesktopIntoTheDarkAndBack)
{
    ApplyLook(*qApp);
    const QPalette light = QApplication::palette();
    // Gives the lightness of the lightest fully opaque pixel. Half-transparent pixels at the edges
    // of strokes are skipped, as their colour is not reliably that of the ink. An icon with no
    // opaque pixel gives 0, so the checks for more than 200 also fail on an empty picture.
    const auto lightest = [](const QIcon& icon) {
        const QImage image = icon.pixmap(kIconSize).toImage().convertToFormat(QImage::Format_ARGB32);
        int most = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() == 255)
                    most = std::max(most, pixel.lightness());
            }
        }
        return most;
    };
    const QIcon own = Icon("break-into-pieces");
    const QIcon themed = Icon("edit-copy");
    const int ownInLight = lightest(own);
    const int themedInLight = lightest(themed);
    // Both icons have to start with dark ink, or turning light later would prove nothing. This
    // comes before the palette is changed, so a failure here leaves the program's palette alone.
    ASSERT_LT(std::max(ownInLight, themedInLight), 100);

    QPalette dark(QColor(0x31, 0x36, 0x3b), QColor(0x2a, 0x2e, 0x32));
    dark.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
    // The same two QIcon objects are drawn again below and are not fetched anew, because the
    // controls of a running program keep the icons they were given.
    QApplication::setPalette(dark);
    EXPECT_GT(lightest(own), 200);
    EXPECT_GT(lightest(themed), 200);
    QApplication::setPalette(light);
    EXPECT_EQ(lightest(own), ownInLight);
    EXPECT_EQ(lightest(themed), themedInLight);
}

// A list narrowed to line up with others shows a long name of the user's own cut with an ellipsis, not clipped.
TEST(ComboboxButton, ALongChoiceIsShownWithAnEllipsisWithinTheField)
{
    const QString name = u"A_gradient_with_a_long_name"_qs;
    // The entries carry values and not positions: the second one is chosen by 4. It also has an
    // icon, which takes room away from its text.
    CComboboxButton list({{0, u"None"_qs}, {4, name, u"fill-linked"_qs}});
    list.setFixedWidth(92);
    // The list is never shown, so its style and font have to be settled by hand before any text is
    // measured.
    list.ensurePolished();
    list.SetValue(0);
    EXPECT_EQ(list.ShownText(), u"None"_qs);

    list.SetValue(4);
    const QString shown = list.ShownText();
    EXPECT_TRUE(shown.endsWith(u'\u2026')) << shown.toStdString();
    // Without the ellipsis, the rest must be an unbroken beginning of the name, which rules out a
    // cut in the middle.
    EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
    QStyleOptionComboBox option;
    option.initFrom(&list);
    // The room for the text is asked of the style itself, as the width of the frame and the arrow
    // differs from one style to another.
    const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
    EXPECT_LE(list.fontMetrics().horizontalAdvance(shown) + list.iconSize().width(), field.width());

    list.setFixedWidth(400);
    EXPECT_EQ(list.ShownText(), name);
}

TEST(MenuButton, KeepsItsChoiceUntilAnotherIsMade)
{
    CMenuButton button;
    const QSignalSpy committed(&button, &CMenuButton::Committed);
    button.SetShowSelection(true);
    button.AddItem("Red");
    AddMenuItems(button.Menu(), {Submenu("More", {{7, "Teal"}, {8, "Navy"}})});
    // The search ignores case and goes into submenus. Navy lies in "More", the second entry of the
    // top level, so the committed position is 1 and not a count over all items.
    EXPECT_TRUE(button.SelectItemByText("navy"));
    EXPECT_EQ(button.GetCommittedPosition(), 1);

    // The menu opens and nothing is chosen, which must keep Navy and send no signal. Choosing by
    // code above did not count as a commit either.
    WhenOpened<QMenu>([](QMenu&) {});
    button.click();
    EXPECT_EQ(button.text(), "Navy");
    EXPECT_EQ(committed.count(), 0);

    WhenOpened<QMenu>([](QMenu& menu) {
        menu.setActiveAction(menu.actions()[0]);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    QTest::keyClick(&button, Qt::Key_Down);
    // An item added without an id gets one from kFirstItemId on, and "Red" is the first of these.
    EXPECT_EQ(button.Value(), CMenuButton::kFirstItemId);
    EXPECT_EQ(button.text(), "Red");
    EXPECT_EQ(committed.count(), 1);
}

TEST(MenuButton, TypedKeysFindTheItemTheyBeginAndEnterChoosesNothingWhenNoneBeginsSo)
{
    CMenuButton button;
    button.SetTypeAhead(true);
    for (const char* level : {"10%", "25%", "100%", "150%", "1000%"})
        button.AddItem(level);
    const QSignalSpy committed(&button, &CMenuButton::Committed);
    // The first item that begins with the typed text wins: "1" finds "10%" at 0, "100" finds
    // "100%" at 2, and only a further 0 leads on to "1000%" at 4. With -1 no item begins so, as
    // for "10x", where a match on the first two letters must not count.
    const struct {
        const char* typed;
        int chosen;
    } cases[] = {{"100", 2}, {"15", 3}, {"1000", 4}, {"1", 0}, {"2", 1}, {"5000", -1}, {"10x", -1}, {"abc", -1}};
    for (const auto& [typed, chosen] : cases) {
        // Every round starts from 25%, so a wrong choice cannot be hidden by what the round before
        // left behind.
        button.SelectByPosition(1);
        WhenOpened<QMenu>([typed = typed](QMenu& menu) {
            QTest::keyClicks(&menu, typed);
            QTest::keyClick(&menu, Qt::Key_Return);
            // When nothing matches, Enter may leave the menu open. It has to be closed here, or
            // the key press below that opened it would not return.
            if (menu.isVisible())
                QTest::keyClick(&menu, Qt::Key_Escape);
        });
        const qsizetype before = committed.count();
        QTest::keyClick(&button, Qt::Key_Down);
        // The comparison adds 1 when a choice is expected and 0 otherwise, so a failed search may
        // not send a signal.
        EXPECT_EQ(committed.count(), before + (chosen >= 0)) << typed;
        EXPECT_EQ(button.GetCommittedPosition(), chosen >= 0 ? chosen : 1) << typed;
    }

    // Text that found nothing must not block the arrow keys: Down goes to the first item, and
    // Enter then takes it.
    WhenOpened<QMenu>([](QMenu& menu) {
        QTest::keyClicks(&menu, "abc");
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    QTest::keyClick(&button, Qt::Key_Down);
    EXPECT_EQ(button.GetCommittedPosition(), 0);
}

TEST(TypeButton, ReleasingOnAChoicePicksItAndAPressOutsideDoesNot)
{
    CGradientTypeButton button;
    ShowActive(button);
    WhenOpened([](QWidget& popup) {
        // The point lies outside the popup, and the press there closes it without touching the
        // value.
        QTest::mousePress(&popup, Qt::LeftButton, {}, {200, 200});
        EXPECT_FALSE(popup.isVisible());
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.Value(), CGradientTypeButton::kLinear);

    // Only a release is sent, as when the button is pressed, the pointer is dragged to a choice
    // and let go. The height is taken from the popup, so the point stays within its lowest choice.
    WhenOpened([](QWidget& popup) { QTest::mouseRelease(&popup, Qt::LeftButton, {}, {10, popup.height() - 8}); });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.Value(), CGradientTypeButton::kRadial);
    // The popup takes the release that the button was waiting for, so the button must be let up
    // separately or it would stay drawn as pressed.
    EXPECT_FALSE(button.isDown());
}

TEST(CharChooser, PicksTheCharacterOfTheCellClicked)
{
    CCursorCharButton button;
    button.SetValue('A');
    // Moving over a cell is no choice: the value is still 'A' after the popup has gone.
    WhenOpened([](QWidget& popup) { QTest::mouseMove(&popup, CCharChooserDlg::CellRect('z').center()); });
    button.click();
    EXPECT_EQ(button.Value(), 'A');

    // The click at (14, 148) picks value 128, which is shown as the euro sign. The value is thus a
    // code of the Windows-1252 page and not a Unicode one, where 128 is a control character.
    WhenOpened([](QWidget& popup) { QTest::mouseClick(&popup, Qt::LeftButton, {}, {9 + 5, 11 + 6 * 22 + 5}); });
    button.click();
    EXPECT_EQ(button.Value(), 128);
    EXPECT_EQ(button.text(), "€");
}

TEST(Handles, OnlyADifferentHandleIsReported)
{
    CHandlesCtrl handles(5);
    const QSignalSpy committed(&handles, &CHandlesCtrl::Committed);
    // Without a position the click lands in the middle, on handle 5, which is already chosen and
    // so sends nothing. The second click lands at the lower left, handle 7, and accounts for the
    // one signal.
    QTest::mouseClick(&handles, Qt::LeftButton);
    QTest::mouseClick(&handles, Qt::LeftButton, {}, {2, handles.height() - 2});
    EXPECT_EQ(handles.Value(), 7);
    EXPECT_EQ(committed.count(), 1);
}

TEST(HtmlCtrl, LinksRunCommandsAndOpenOnlyWebAndMail)
{
    // Stands in for the desktop: this widget has a slot that takes an address.
    QTextBrowser desktop;
    QSignalSpy opened(&desktop, &QTextBrowser::highlighted);
    // The file scheme is caught too, so that a file link that got through would show up as a
    // second call instead of reaching the real desktop.
    for (const char* scheme : {"https", "file"})
        QDesktopServices::setUrlHandler(scheme, &desktop, "highlighted");
    int runs = 0;
    CommandMap map(CommandScope::Frame);
    map.Add(70010, [&] { ++runs; });
    CHtmlCtrl page;
    page.SetCommands({{"open", 70010}});

    // One link can hold several steps. The command name is matched without regard to case, and the
    // address runs to the end of the link, so the & between a=1 and b=2 belongs to it and starts
    // no new step.
    page.FollowLink("app:Open&url:https://example.org/?a=1&b=2");
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    for (const char* link : {"url:file:///bin/sh", "url:/bin/sh", "smb://host/tool"})
        page.FollowLink(link);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].toUrl(), QUrl("https://example.org/?a=1&b=2"));
    // Each of the three refused links tells the user so with one message of its own.
    EXPECT_EQ(Recorded().messages.size(), 3u);
    for (const char* scheme : {"https", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// The start page goes away when one of its links opens a movie, with the pointer still on the link.
TEST(HtmlCtrl, ALinksWordsLeaveTheStatusBarWithThePage)
{
    struct StatusHost : FrameworkHost {
        StatusHost() { Install(); }
        void ShowStatus(const QString& text) override { status = text; }
        QString status;
    } host;
    CHtmlCtrl page;
    ShowActive(page);
    // The signal is sent by hand, as if the pointer had come to rest on a link. Once the page is
    // hidden no further signal will say that the pointer has left, so hiding has to clear the text
    // itself.
    emit page.highlighted(QUrl(u"url:https://example.org/"_qs));
    ASSERT_FALSE(host.status.isEmpty());
    page.hide();
    EXPECT_EQ(host.status, QString());
}

TEST(RadioGroup, OneButtonIsOnWhicheverWayItIsChosen)
{
    RadioGroup group(ByPosition({"a", "b"}), RadioGroup::Style::Stacked);
    group.show();
    group.SetValue(1);
    group.Button(0)->click();
    EXPECT_FALSE(group.Button(1)->isChecked());
    // A second click on the button that is on must not turn it off, as the group always keeps one
    // chosen.
    group.Button(0)->click();
    EXPECT_TRUE(group.Button(0)->isChecked());
    // A value set in code has to turn the other button off just as a click does.
    group.SetValue(1);
    EXPECT_FALSE(group.Button(0)->isChecked());
    EXPECT_EQ(group.Value(), 1);
}

TEST(MixedCheck, AMixedSwitchLooksNeitherOnNorOffAndClicksAndKeysDecideIt)
{
    CMixedCheck check("format-text-bold", {});
    check.show();
    std::vector<QImage> looks;
    // The looks are kept in the order off, on, mixed, so index 2 is the mixed one that has to
    // differ from both.
    for (const int value : {0, 1, CMixedCheck::kMixedCheck}) {
        check.SetValue(value);
        EXPECT_EQ(check.Value(), value);
        looks.push_back(check.grab().toImage());
    }
    EXPECT_NE(looks[2], looks[0]);
    EXPECT_NE(looks[2], looks[1]);

    struct Case {
        std::function<void()> act;
        int value;
    };
    // A click on a mixed switch turns it on, while plus and minus name the result directly. No way
    // of acting leads back to the mixed state.
    const Case cases[] = {{[&] { check.click(); }, 1},
                          {[&] { QTest::keyClicks(&check, "+"); }, 1},
                          {[&] { QTest::keyClicks(&check, "-"); }, 0}};
    for (const Case& c : cases) {
        check.SetValue(CMixedCheck::kMixedCheck);
        // The spy is made after the value is set, so it counts only what the click or key sends.
        QSignalSpy committed(&check, &CMixedCheck::Committed);
        c.act();
        EXPECT_EQ(check.Value(), c.value);
        EXPECT_EQ(committed.count(), 1);
    }
}

} // namespace
} // namespace zanvo
