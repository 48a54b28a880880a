/*
 * Drives dialogs, property sheets, drag detection, remembered prompts, folder and tip dialogs and
 * layout lists through widgets and synthetic events, then checks what they show, store or report.
 * Where a call blocks in an event loop of its own, the test first queues what will happen inside
 * it, with WhenOpened or a zero timer, and makes the call afterwards. Small local types record
 * what reaches them or stand in for a store. What has to outlast a dialog is checked by making a
 * second one, which can know it only from outside the first.
 */
#include "framework/WidgetTesting.h"
#include "framework/dialogs/FolderDialog.h"
#include "framework/dialogs/ProgressDlg.h"
#include "framework/dialogs/SheetDialog.h"
#include "framework/script/ScriptEdit.h"
#include "framework/standard/EditGuideDlg.h"
#include "framework/standard/HiddenMessagesDialog.h"
#include "framework/standard/LayoutDialogs.h"
#include "framework/standard/TipOfTheDay.h"
#include "framework/window/DetectDrag.h"
#include "framework/window/WindowPrompts.h"
#include "platform/Clock.h"
#include "platform/HiddenMessages.h"
#include "platform/Progress.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTreeWidget>

namespace zanvo {
namespace {

// The value a SizePage edits. The initial 1 lies inside the page's range of 1 to 9, so an
// untouched page passes validation.
struct Size {
    int size = 1;
    bool operator==(const Size&) const = default;
};

// A page with one number field. The field is labelled with the page's title, which is how
// ControlOf finds it when several of these pages are in one dialog. The page edits the caller's
// Size, so a test reads the applied value from its own variable.
class SizePage : public CXPropertyPage {
public:
    SizePage(const QString& title, Size& size) : CXPropertyPage(title)
    {
        // The tests type 12 to be refused and 2 or 3 to be taken.
        m_form.Add(title, &Size::size).Require(1, 9);
        m_form.Edit(size);
    }

private:
    // Initialised after the base class, so the page it is handed is already a constructed
    // CXPropertyPage.
    Form<Size> m_form{this};
};

// Closing a dialog by its OK button leaves the pointer where the button was, and no word that it left the button.
TEST(Dialog, APromptInTheStatusBarGoesWithItsDialog)
{
    // Keeps the last status text it was sent. It starts as "idle", so an empty text later proves
    // that something cleared it, and an unchanged "idle" proves that nothing was sent.
    struct StatusHost : FrameworkHost {
        StatusHost() { Install(); }
        void ShowStatus(const QString& text) override { status = text; }
        QString status = u"idle"_qs;
    } host;
    CXDialog dialog(u"Settings"_qs);
    QPushButton& ok = *dialog.Button(QDialogButtonBox::Ok);
    ok.setStatusTip(u"Apply any change and close the dialog"_qs);
    ShowActive(dialog);
    // Sent by hand in place of the pointer entering the button, since the test moves no real
    // pointer.
    QStatusTipEvent tip(ok.statusTip());
    QApplication::sendEvent(&ok, &tip);
    EXPECT_EQ(host.status, ok.statusTip());
    dialog.accept();
    EXPECT_EQ(host.status, QString());

    // A dialog that put nothing there leaves the status bar alone.
    host.status = u"idle"_qs;
    // The same dialog is shown again, so this also fails if the prompt of the first showing is
    // remembered and cleared a second time.
    ShowActive(dialog);
    dialog.reject();
    EXPECT_EQ(host.status, u"idle"_qs);
}

// A control's identifier finds its prompt and tip in the string table, and a right click asks for help on the control
// under the pointer by that identifier and the dialog's.
TEST(Dialog, EveryControlHasTheTipAndHelpOfItsIdentifier)
{
    // Notes what the help request carried. The identifiers start at -1 because 0 is a real answer,
    // given for the group box further down.
    struct HelpHost : FrameworkHost {
        HelpHost() { Install(); }
        void ShowContextHelp(QWidget& on, int id, int contextId) override
        {
            control = &on;
            controlId = id;
            contextHelpId = contextId;
        }
        QWidget* control = nullptr;
        int controlId = -1;
        int contextHelpId = -1;
    } host;
    constexpr int kBoxId = 4711;
    // One table entry holds both texts: what stands before the line break becomes the status
    // prompt and what follows it the tool tip. The check on the box joins the two with a slash to
    // compare them at once.
    SetTextReplacements({{{kBoxId, u"Shows the start page when the program starts\nThe box"_qs}}, {}});
    CXDialog dialog(u"Settings"_qs);
    dialog.SetHelpId(5156);
    auto* group = new QGroupBox(u"Group"_qs);
    auto* box = new QCheckBox(u"Box"_qs);
    auto* list = new CComboboxButton({{0, u"One"_qs}});
    auto* script = new CXComboBoxForScript;
    auto* rows = new QVBoxLayout(group);
    rows->addWidget(box);
    rows->addWidget(list);
    rows->addWidget(script);
    dialog.AddWidget(group);
    SetControlId(*box, kBoxId);
    QPushButton& ok = *dialog.Button(QDialogButtonBox::Ok);
    EXPECT_EQ(box->statusTip() + u'/' + box->toolTip(), "Shows the start page when the program starts/The box");
    EXPECT_EQ(ok.accessibleDescription(), "Apply any change and close the dialog");
    EXPECT_EQ(dialog.Button(QDialogButtonBox::Cancel)->statusTip(), "Ignore any changes and close the dialog");
    ShowActive(dialog);

    // Qt offers an ignored context menu event to the parent widgets in turn, so the result tells
    // whether the control or something around it, such as the dialog, took the click.
    const auto rightClick = [](QWidget& on, QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, on.mapToGlobal(at));
        QApplication::sendEvent(&on, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(rightClick(*box, {2, 2}));
    EXPECT_EQ(host.control, box);
    EXPECT_EQ(host.controlId, kBoxId);
    // The dialog's help number is the high word with the top bit set, and the control's identifier
    // the low word: 5156 is 0x1424, which becomes 0x9424, and 4711 is 0x1267. The cast is needed
    // because the value is beyond the positive range of int.
    EXPECT_EQ(host.contextHelpId, static_cast<int>(0x94241267u));
    EXPECT_EQ(ControlHelpText(*box), "Shows the start page when the program starts\nThe box");
    EXPECT_TRUE(rightClick(ok, {2, 2}));
    EXPECT_EQ(host.controlId, kIdOk);
    // The same high word as for the box, with the OK button's identifier 1 in the low word.
    EXPECT_EQ(host.contextHelpId, static_cast<int>(0x94240001u));
    EXPECT_EQ(ControlHelpText(ok), "Apply any change and close the dialog");
    // Lists and script boxes leave the click to the dialog, where a menu of their own would hide the help.
    SetControlId(*list, kIdYes);
    // For the script box the click goes to the line edit inside it, as that is the widget under
    // the pointer, yet help must be asked about the box as a whole.
    for (QWidget* field : {static_cast<QWidget*>(list), static_cast<QWidget*>(script->lineEdit())}) {
        // Cleared in each round, so the control of an earlier click cannot satisfy the check.
        host.control = nullptr;
        EXPECT_TRUE(rightClick(*field, {4, 4}));
        EXPECT_EQ(host.control, field == list ? field : script);
    }
    // The frame of the group is no control with an identifier, but help is still asked about what lies there.
    EXPECT_TRUE(rightClick(*group, {1, group->height() - 2}));
    EXPECT_EQ(host.control, group);
    EXPECT_EQ(host.controlId, 0);

    host.control = nullptr;
    // The two positions disagree on purpose. The local one is the dialog's own corner, but the
    // global one lies 4 pixels left of its edge, so the click is refused only if the global
    // position decides.
    QContextMenuEvent outside(QContextMenuEvent::Mouse, {}, dialog.mapToGlobal(QPoint(-4, 2)));
    QApplication::sendEvent(&dialog, &outside);
    EXPECT_FALSE(outside.isAccepted());
    EXPECT_EQ(host.control, nullptr);
    // The replacements are not tied to any object here, so they are taken back by hand, or later
    // tests could read this test's text.
    SetTextReplacements({});
}

// A sheet without pages holds a CXPropertyPagePlacebo, which HasRealPages does not count. The
// first real page takes its place, so the count after adding "A" is 1 and not 2, and it returns
// when the last real page goes.
TEST(PropertySheet, IsNeverEmptyAndHidesASingleTab)
{
    Size size;
    CXPropertySheet sheet;
    sheet.SetHideSingleTab(true);
    sheet.show();
    EXPECT_FALSE(sheet.HasRealPages());
    EXPECT_TRUE(sheet.AddPageOfClass<SizePage>("A", size));
    // Refused although the title differs: the class alone decides here. AddPage has no such rule,
    // as the next test adds two pages of this class.
    EXPECT_FALSE(sheet.AddPageOfClass<SizePage>("B", size));
    EXPECT_EQ(sheet.count(), 1);
    EXPECT_FALSE(sheet.tabBar()->isVisible());

    sheet.AddPageOfClass<HiddenMessagesDialog>();
    EXPECT_TRUE(sheet.tabBar()->isVisible());
    EXPECT_TRUE(sheet.ActivatePageOfClass(typeid(HiddenMessagesDialog)));
    // The active page is of the other class, so it stays active, and the tab bar hides again
    // because one tab is left.
    sheet.RemovePagesOfClass(typeid(SizePage));
    EXPECT_EQ(sheet.GetActivePageClass(), typeid(HiddenMessagesDialog));
    EXPECT_FALSE(sheet.tabBar()->isVisible());
    sheet.RemoveAllPages();
    EXPECT_EQ(sheet.GetActivePageClass(), typeid(CXPropertyPagePlacebo));
    EXPECT_TRUE(sheet.GetActivePage()->isVisible());
}

TEST(PropertySheet, HandsBackThePagesItRemovesFromAnIndex)
{
    Size size;
    CXPropertySheet sheet;
    auto* first = new SizePage("A", size);
    auto* second = new SizePage("B", size);
    sheet.AddPage(first);
    sheet.AddPage(second);
    // Takes out the pages from the index on and passes their ownership to the caller. With two
    // pages, index 1 yields just the second and leaves the first in the sheet.
    std::vector<std::unique_ptr<CXPropertyPage>> removed = sheet.RemovePagesFrom(1);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].get(), second);
    EXPECT_EQ(sheet.Pages(), std::vector<CXPropertyPage*>{first});
    // The assignment replaces the old vector, which deletes the second page. The sheet no longer
    // refers to it by then.
    removed = sheet.RemovePagesFrom(0);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].get(), first);
    EXPECT_EQ(sheet.GetActivePageClass(), typeid(CXPropertyPagePlacebo));
    // The sheet becomes the owner again, so the unique_ptr has to let go, or the page would be
    // deleted twice.
    sheet.AddPage(removed[0].release());
    EXPECT_EQ(sheet.GetActivePage(), first);
}

TEST(PropertySheet, TheCaptionIsTheActivePagesTitle)
{
    Size size;
    CXPropertySheet sheet;
    // Only a fallback: it stays out of sight while the active page has a title and appears once
    // that title is emptied at the end of this part.
    sheet.SetCaption(u"Effects"_qs);
    auto* page = new SizePage("A", size);
    sheet.AddPage(page);
    sheet.AddPage(new SizePage("B", size));
    EXPECT_EQ(sheet.windowTitle(), "A");
    sheet.SetActivePage(1);
    EXPECT_EQ(sheet.windowTitle(), "B");
    sheet.SetActivePage(page);
    // The page is already active, so the caption has to follow a change of title as well as a
    // change of page.
    page->SetPageTitle({});
    EXPECT_EQ(sheet.windowTitle(), "Effects");

    // A dialog of pages is captioned so as well.
    CPropertySheetWithTree dialog("Sizes", nullptr, CPropertySheetWithTree::Look::Tabs);
    dialog.AddPage(new SizePage("C", size));
    dialog.AddPage(new SizePage("D", size));
    EXPECT_EQ(dialog.windowTitle(), "C");
    // The page is switched on the inner sheet, not through the dialog, and the dialog's own window
    // title must still follow.
    dialog.Sheet().SetActivePage(1);
    EXPECT_EQ(dialog.windowTitle(), "D");
}

// Builds a mouse event at a point in the widget's coordinates. The global position is worked out
// from where the widget is now, so the call belongs after the widget is shown. The first button is
// the one that caused the event and the second argument those held down: a move has NoButton and
// LeftButton, a release LeftButton and NoButton.
QMouseEvent MouseAt(QEvent::Type type, const QWidget& widget, QPoint point, Qt::MouseButton button,
                    Qt::MouseButtons buttons)
{
    return QMouseEvent(type, point, widget.mapToGlobal(point), button, buttons, Qt::NoModifier);
}

// A press becomes a drag once the mouse leaves the distance with a button down. The event that ends the wait comes
// again afterwards.
TEST(DetectDrag, AnswersWhetherThePressBecomesADrag)
{
    // Notes just the three kinds of event that can end the wait, so painting and focus events do
    // not get into the comparison, and then handles them as usual.
    struct Recording : QWidget {
        bool event(QEvent* event) override
        {
            if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease ||
                event->type() == QEvent::KeyPress)
                seen.push_back(event->type());
            return QWidget::event(event);
        }
        std::vector<QEvent::Type> seen;
    };
    using Step = std::function<void(Recording&)>;
    const QPoint press(20, 20);
    // Gives the temporary event a name, since sendEvent needs its address.
    const auto send = [](QWidget& widget, QEvent&& event) { QApplication::sendEvent(&widget, &event); };
    const auto move = [&](QPoint by, Qt::MouseButtons buttons) {
        // Captured by value because the step is stored in the table and runs long after this
        // call's parameters are gone.
        return Step([=](Recording& widget) {
            send(widget, MouseAt(QEvent::MouseMove, widget, press + by, Qt::NoButton, buttons));
        });
    };
    const auto release = [&](Qt::MouseButton button) {
        return Step([=](Recording& widget) {
            send(widget, MouseAt(QEvent::MouseButtonRelease, widget, press, button, Qt::NoButton));
        });
    };
    const Step escape = [&](Recording& widget) {
        send(widget, QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    // Each case has the steps sent during the wait, the expected answer, and the one event the
    // widget should get afterwards. The distance used below is 4, so a move by (4, -4) still
    // waits, while 5 across or 5 upwards makes it a drag.
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool dragged;
        QEvent::Type last;
    } cases[] = {
        {"released in place", {release(Qt::LeftButton)}, false, QEvent::MouseButtonRelease},
        {"moved within the distance",
         {move({4, -4}, Qt::LeftButton), release(Qt::LeftButton)},
         false,
         QEvent::MouseButtonRelease},
        {"moved beyond it across",
         {move({4, 0}, Qt::LeftButton), move({5, 0}, Qt::LeftButton)},
         true,
         QEvent::MouseMove},
        {"moved beyond it upwards", {move({0, -5}, Qt::RightButton)}, true, QEvent::MouseMove},
        {"released by the right button", {release(Qt::RightButton)}, false, QEvent::MouseButtonRelease},
        {"Escape", {escape}, false, QEvent::KeyPress},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Recording widget;
        widget.resize(100, 100);
        ShowActive(widget);
        bool detecting = false;
        std::vector<QEvent::Type> seenWhileDetecting;
        // DetectDrag blocks in an event loop, so the steps are queued before it is called and run
        // inside it. If it ran no loop, detecting would still be false when it is checked.
        QTimer::singleShot(0, [&] {
            detecting = IsDetectingDrag();
            for (const Step& step : test.steps)
                step(widget);
            // Copied at the end of the steps, before DetectDrag returns, to tell what came through
            // during the wait from what arrives later.
            seenWhileDetecting = widget.seen;
        });
        EXPECT_EQ(DetectDrag(widget, press, 4, 4), test.dragged);
        EXPECT_TRUE(detecting);
        EXPECT_FALSE(IsDetectingDrag());
        // Smaller moves were taken; the ending one comes afterwards.
        EXPECT_TRUE(seenWhileDetecting.empty());
        // The ending event arrives only once the event loop runs again, so the list is compared
        // after this.
        QCoreApplication::processEvents();
        EXPECT_EQ(widget.seen, std::vector<QEvent::Type>{test.last});
        // A mouse grab left behind would send later clicks anywhere to this widget.
        EXPECT_NE(QWidget::mouseGrabber(), &widget);
    }
}

// A sheet inside a panel passes a drag begun on a tab and a double-click on one to the panel; a drag that the panel
// takes is no press on the tab.
TEST(PropertySheet, APanelsSheetPassesTabDragsAndDoubleClicksOn)
{
    // Notes the sheet's two tab events with the tab they concern. The result of event() is its
    // answer to the sheet: true means that the panel takes the drag, false that the sheet should
    // go on with the press.
    struct Panel : QWidget {
        bool event(QEvent* event) override
        {
            if (event->type() == SheetTabEvent::TabBeginDrag() || event->type() == SheetTabEvent::TabDoubleClick()) {
                const auto& tab = static_cast<const SheetTabEvent&>(*event);
                reports.emplace_back(event->type(), tab.Tab());
                return takesDrags;
            }
            return QWidget::event(event);
        }
        std::vector<std::pair<QEvent::Type, int>> reports;
        bool takesDrags = true;
    } panel;
    panel.resize(300, 200);
    Size size;
    auto* sheet = new CXPropertySheetModeless(&panel);
    sheet->resize(300, 200);
    sheet->AddPage(new SizePage("First", size));
    sheet->AddPage(new SizePage("Second", size));
    ShowActive(panel);
    QTabBar& tabs = *sheet->tabBar();
    // Read after the panel is shown, when the tabs have their places.
    const QPoint onSecond = tabs.tabRect(1).center();
    // Handling the press waits for the drag to be decided, so the move that decides it is queued
    // first. It goes 40 pixels down from the tab with the left button held. The last call delivers
    // what the wait put off.
    const auto pressAndDrag = [&] {
        QTimer::singleShot(0, [&] {
            QMouseEvent away = MouseAt(QEvent::MouseMove, tabs, onSecond + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
            QApplication::sendEvent(&tabs, &away);
        });
        QMouseEvent press = MouseAt(QEvent::MouseButtonPress, tabs, onSecond, Qt::LeftButton, Qt::LeftButton);
        QApplication::sendEvent(&tabs, &press);
        QCoreApplication::processEvents();
    };

    pressAndDrag();
    using Reports = std::vector<std::pair<QEvent::Type, int>>;
    EXPECT_EQ(panel.reports, (Reports{{SheetTabEvent::TabBeginDrag(), 1}}));
    EXPECT_EQ(sheet->currentIndex(), 0);

    // Not taken, the press goes on to the tab, and the keys to its page.
    panel.takesDrags = false;
    pressAndDrag();
    EXPECT_EQ(sheet->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), sheet->GetActivePage());

    // A drag that was turned down is in the list too, since the panel notes the event before it
    // answers.
    panel.reports.clear();
    QMouseEvent twice =
        MouseAt(QEvent::MouseButtonDblClick, tabs, tabs.tabRect(0).center(), Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(&tabs, &twice);
    EXPECT_EQ(panel.reports, (Reports{{SheetTabEvent::TabDoubleClick(), 0}}));

    // A sheet of its own keeps them.
    Panel owner;
    // A plain CXPropertySheet, not the modeless kind above, so its parent hears nothing. It is
    // declared after its owner and thus destroyed first, which takes it off the owner's list of
    // children before the owner deletes those.
    CXPropertySheet own(&owner);
    own.AddPage(new SizePage("Only", size));
    ShowActive(owner);
    QMouseEvent onOnly = MouseAt(QEvent::MouseButtonDblClick, *own.tabBar(), own.tabBar()->tabRect(0).center(),
                                 Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(own.tabBar(), &onOnly);
    EXPECT_TRUE(owner.reports.empty());
}

TEST(PropertySheet, ValidatingTheActivePageActivatesItAgain)
{
    // Counts how often the sheet makes this page active.
    struct CountingPage : SizePage {
        using SizePage::SizePage;
        void OnSetActive() override { ++activations; }
        int activations = 0;
    };
    Size size;
    CXPropertySheet sheet;
    auto* page = new CountingPage("A", size);
    sheet.AddPage(page);
    sheet.show();
    // Adding and showing the page may have activated it already, so the checks count from here.
    const int before = page->activations;
    EXPECT_TRUE(sheet.ValidateActivePage());
    EXPECT_EQ(page->activations, before + 1);
    TypeInto(ControlOf(sheet, "A"), "12");
    EXPECT_FALSE(sheet.ValidateActivePage());
    // A failed validation activates the page as well: one for the good value and one for the 12
    // make two.
    EXPECT_EQ(page->activations, before + 2);
}

TEST(SheetDialog, ABadPageCannotBeLeftAndOkAppliesAllPages)
{
    Size first;
    Size second;
    CPropertySheetWithTree dialog("Sizes");
    dialog.AddPage(new SizePage("A", first));
    dialog.AddPage(new SizePage("B", second), "More");
    dialog.AddApplyButton();
    ShowActive(dialog);
    auto* tree = dialog.findChild<QTreeWidget*>();

    TypeInto(ControlOf(dialog, "A"), "12");
    // Choosing another item means leaving page A, whose 12 is out of range. The dialog has to show
    // the message and put the tree's selection back on A.
    tree->setCurrentItem(tree->topLevelItem(1));
    // Runs what the refusal may have left to the event loop before the selection is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(Recorded().LastText(), "Please enter a number between 1 and 9.");
    EXPECT_EQ(tree->currentItem()->text(0), "A");

    TypeInto(ControlOf(dialog, "A"), "2");
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(dialog.Sheet().GetActivePageTitle(), "B");
    EXPECT_TRUE(dialog.Button(QDialogButtonBox::Apply)->isEnabled());
    // Leaving a page checks its value but does not store it: the 2 is still waiting for OK, and so
    // Apply is enabled.
    EXPECT_EQ(first.size, 1);
    EnterInto(ControlOf(dialog, "B"), "3");
    // Checks both pages at once: 2 * 10 + 3 is 23, and with sizes from 1 to 9 no other pair gives
    // that.
    EXPECT_EQ(first.size * 10 + second.size, 23);
    // The one message is that for the 12; the good values raised none.
    EXPECT_EQ(Recorded().messages.size(), 1u);
}

TEST(WindowPrompts, ATickedAnswerIsRepeatedUnseenAfterARestart)
{
    const auto ask = [] { return ShowHideableMessage(IDS_HIDEABLE_SCRIPT_ERROR, "Go on?", MessageButtons::YesNo); };
    OpenSettings(TestPath("settings.ini"));
    {
        WindowPrompts before({});
        const PromptsScope scope(before);
        // Registered before ask(), which does not return until the box is answered. The tick comes
        // first because the button closes the box.
        WhenOpened<QMessageBox>([](QMessageBox& box) {
            box.checkBox()->click();
            box.button(QMessageBox::No)->click();
        });
        EXPECT_EQ(ask(), Answer::No);
    }
    CloseSettings();

    // A new run: the settings file read again and the prompts made anew. A box that opened would answer Yes.
    OpenSettings(TestPath("settings.ini"));
    WindowPrompts prompts({});
    const PromptsScope scope(prompts);
    int boxes = 0;
    // With no interval the timer also runs inside a box's own event loop. Should a box open, it is
    // counted and closed, and the test fails instead of hanging.
    QTimer watch;
    watch.callOnTimeout([&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->button(QMessageBox::Yes)->click();
        }
    });
    watch.start(0);
    EXPECT_EQ(ask(), Answer::No);
    QCoreApplication::processEvents();
    // Stopped before the last ask() below, which is meant to open a box and has its own answer
    // waiting.
    watch.stop();
    EXPECT_EQ(boxes, 0);

    // A message that this version no longer has stays in the store, unlisted, whatever the page does.
    constexpr int kUnknownMessage = 999999;
    SetMessageState(kUnknownMessage, MessageState::Hidden);
    SetDefaultMessageAnswers();
    HiddenMessagesDialog page;
    page.Load();
    // The number of messages the page knows. The unknown one would raise it, and so does adding a
    // hideable message to the program.
    EXPECT_EQ(page.findChild<QListWidget*>()->count(), 8);
    page.Apply();
    // Applying an untouched page must keep the remembered answer, not reduce it to a plain hidden
    // state.
    EXPECT_EQ(GetMessageState(IDS_HIDEABLE_SCRIPT_ERROR.id), MessageState::HiddenAfterNo);
    ControlOf<QPushButton>(page, "Enable All")->click();
    // After this the known message opens its box again, as the last ask() shows, while the unknown
    // one keeps its state.
    page.Apply();
    EXPECT_EQ(GetMessageState(kUnknownMessage), MessageState::Hidden);
    WhenOpened<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    EXPECT_EQ(ask(), Answer::Yes);
    CloseSettings();
}

TEST(WindowPrompts, ProgressAppearsLateHoldsOffTimersAndCanBeCancelled)
{
    WindowPrompts prompts({});
    const PromptsScope scope(prompts);
    bool timerFired = false;
    QTimer timer;
    timer.callOnTimeout([&] { timerFired = true; });
    // Due as soon as timers are allowed to run, so it would fire if a progress step let them
    // through.
    timer.start(0);

    const ProgressScope progress("Working", true);
    EXPECT_TRUE(StepProgress("one", 0.1));
    EXPECT_FALSE(QApplication::activeModalWidget());
    // Moves the test's clock on instead of sleeping. The first step came too early for a dialog;
    // the second, a second later, opens it.
    AdvanceClock(1000);
    EXPECT_TRUE(StepProgress("two", 0.2));
    // The cast gives null both when no window is open and when it is of another kind, so one check
    // covers both.
    auto* dialog = dynamic_cast<CProgressDlg*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(timerFired);
    dialog->Button(QDialogButtonBox::Cancel)->click();
    // The click is only noted; the next step returns false, which is how the working code learns
    // that it should stop, and the dialog is gone by then.
    EXPECT_FALSE(StepProgress("three", 0.3));
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST(FolderDialog, OffersToCreateATypedFolder)
{
    // Makes the folder "folders" exist, while "folders/new" does not.
    MakeTestFile("folders/file");
    CXFolderDialog dialog(nullptr, "Folder", TestPath("folders"));
    ShowActive(dialog);
    EnterInto(dialog.findChild<QLineEdit*>(), "new");
    EXPECT_THAT(Recorded().LastText().toStdString(), testing::HasSubstr("does not exist"));
    EXPECT_TRUE(dialog.isVisible());
    // Entering the name led to the question and left the dialog open, so it is accepted once more.
    // The typed name is taken relative to the starting folder.
    dialog.accept();
    EXPECT_EQ(dialog.GetFolderPath(), TestPath("folders/new"));
    EXPECT_TRUE(QFileInfo(dialog.GetFolderPath()).isDir());
}

TEST(TipOfTheDay, GoesOnWhereItStoppedAndWrapsRound)
{
    // Five lines, of which two are tips: the comment, the empty line and the line that begins with
    // a space are passed over.
    const QString path = MakeTestFile("a.tip", "; comment\r\n\r\nOne\r\n indented\r\nTwo");
    QStringList tips;
    // Every round makes a new dialog, so the place reached must be kept outside it. The third
    // round finds the end of the file and starts again at "One".
    for (int run = 0; run < 3; ++run)
        tips.append(CXTipOfTheDayDialog(nullptr, path).Tip());
    EXPECT_EQ(tips.join(u' '), "One Two One");
    // With no tip in the file the search must still end, giving an empty text.
    EXPECT_EQ(CXTipOfTheDayDialog(nullptr, MakeTestFile("b.tip", "; nothing\n")).Tip(), "");
    EXPECT_TRUE(CXTipOfTheDayDialog(nullptr, TestPath("none.tip")).Tip().startsWith("Tips file does not exist"));
}

TEST(GuideDialog, RoundsThePositionAndRemembersTheBoxEvenAfterCancel)
{
    {
        CEditGuideDlg dialog({.position = 3});
        ShowActive(dialog);
        TypeInto(ControlOf(dialog, "Position"), "10.126");
        dialog.findChild<QCheckBox*>()->click();
        // Rounded to two decimals, 10.126 becomes 10.13. The comparison is exact, so the result
        // must be the same double as the literal.
        EXPECT_EQ(dialog.Position(), 10.13);
        // Closed by Cancel, yet the next dialog starts with the box ticked, so its state is stored
        // without waiting for OK.
        dialog.reject();
    }
    EXPECT_TRUE(CEditGuideDlg({}).IsAcrossScenes());
}

// A store of layouts in memory, with answers fixed where a test needs a certain case. Its members
// are open so that a test can read the outcome directly.
struct MemoryLayouts : SavedLayouts {
    QStringList LayoutNames() const override { return names; }
    QString CurrentLayoutName() const override { return current; }
    // Always changed, which shows as the asterisk behind the current layout's name in the list.
    bool IsLayoutChanged() const override { return true; }
    QString DefaultLayoutName() const override { return startUp; }
    void SetDefaultLayoutName(const QString& name) override { startUp = name; }
    // Always fails, to bring up the error message of the save dialog.
    bool SaveLayout(const QString&) override { return false; }
    void LoadLayout(const QString& name) override { current = name; }
    bool DeleteLayout(const QString& name) override { return names.removeOne(name); }
    void RestoreFactoryLayout() override {}
    // Refuses a name already in the list whatever its case: "Wide" cannot become "tall" while
    // "Tall" is there, so an overwrite has to delete that one first. The old name must be in the
    // list, as indexOf gives -1 otherwise.
    bool RenameLayout(const QString& name, const QString& newName) override
    {
        if (names.contains(newName, Qt::CaseInsensitive))
            return false;
        names[names.indexOf(name)] = current = newName;
        return true;
    }

    QStringList names{"Wide", "Tall"};
    QString current = "Wide";
    QString startUp;
};

TEST(LayoutDialogs, RenameOverwritesOnlyAfterYesAndAFailedSaveStaysOpen)
{
    MemoryLayouts layouts;
    EditSavedLayoutsDlg dialog(layouts, nullptr);
    // The click blocks until the name prompt closes, so its answer is registered first. The name
    // is captured by value because the callback runs later.
    const auto rename = [&](const QString& name) {
        WhenOpened([name](QWidget& prompt) { EnterInto(ControlOf(prompt, "Name"), name); });
        ControlOf<QPushButton>(dialog, "Rename...")->click();
    };
    Recorded().WillAnswer(Answer::Cancel);
    rename("tall");
    EXPECT_EQ(layouts.names, QStringList({"Wide", "Tall"}));
    Recorded().WillAnswer(Answer::Yes);
    rename("tall");
    // Yes deletes "Tall" and then renames "Wide", which leaves one entry in the case that was
    // typed.
    EXPECT_EQ(layouts.names, QStringList({"tall"}));
    // Clashes with nothing, so no answer is prepared for a question.
    rename("Broad");
    ControlOf<QPushButton>(dialog, "Make Default")->click();
    EXPECT_EQ(dialog.findChild<QListWidget*>()->item(0)->text(), "Broad (Default)*");

    SaveCurrentLayoutDlg save(layouts, nullptr);
    ShowActive(save);
    EnterInto(ControlOf(save, "Name"), "New");
    EXPECT_EQ(Recorded().LastText(), "There was an error saving the layout 'New'");
    // The dialog stays open after the failure, so the user can try another name.
    EXPECT_TRUE(save.isVisible());
}

} // namespace
} // namespace zanvo
