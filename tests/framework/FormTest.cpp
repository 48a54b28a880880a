/*
 * Drives a form of labelled fields bound to struct members by simulated keys, clicks and focus
 * changes, then compares what arrived in the bound object. In the fixture, Open reads from the
 * boxes in selection; a write copies the box back, counts itself and reloads the page, and undo
 * steps are counted separately. Comparing the two counters tells a skipped edit from a repeated
 * one. The last two tests bind the same fields to a dialog, where OK writes, and to stored
 * options.
 */
#include "framework/form/Form.h"

#include "framework/WidgetTesting.h"
#include "framework/dialogs/Dialog.h"
#include "framework/dialogs/PropertyPage.h"
#include "framework/script/EditPopup.h"

#include <QMenu>

namespace zanvo {
namespace {

// The values have gaps, so a row of the choice list is not the same number as the value: the
// second row, index 1, must store 5.
enum class Fit { None, Width = 5, Both = 9 };

struct Box {
    double width = 200;
    double height = 100;
    uint8_t count = 1;
    bool locked = false;
    Fit fit = Fit::None;
    QString name;
    QString widthFormula;
    // Compares every member, the doubles exactly, so one comparison in a test also proves that the
    // fields it did not edit kept their values.
    bool operator==(const Box&) const = default;
};

void AddBoxFields(Form<Box>& form)
{
    // The handler gets the edited values and those from before the edit, and scales the height by
    // the ratio of the widths. A locked 200 x 100 box set to width 100 gets height 100 * 100 / 200
    // = 50. The old width is the divisor, so it must not be zero.
    form.Add("Width", &Box::width).Range(1, 999).Formula(&Box::widthFormula).OnChange([](Box& v, const Box& before) {
        if (v.locked)
            v.height = before.height * v.width / before.width;
    });
    form.Add("Height", &Box::height).EnabledIf([](const Box& v) { return !v.locked; });
    // No range is given here; the limit comes from the uint8_t member, which is why 300 ends up as
    // 255.
    form.Add("Count", &Box::count);
    form.Add("Locked", &Box::locked);
    form.AddChoice("Fit", &Box::fit, {{Fit::None, "None"}, {Fit::Width, "Width"}, {Fit::Both, "Both"}});
    form.Add("Name", &Box::name);
}

class FormTest : public testing::Test {
protected:
    // Without a session, separate edits count as separate undo steps. Tests may change selection
    // before or after this call, because the objects callback reads the member anew when it is
    // asked.
    void Open(UndoSession* session = nullptr, bool showMixed = false)
    {
        AddBoxFields(form);
        form.Edit<Box>({.objects = [this] { return selection; },
                        .read = [](Box& box) { return box; },
                        .write =
                            [this](Box& box, const Box& values, const Box&) {
                                box = values;
                                ++writes;
                                // Loads the page while the form is still in the middle of a
                                // commit, so the tests also cover a form that is refreshed by its
                                // own write.
                                page.Load();
                            },
                        .recordUndo = [this](auto&) { ++undoSteps; },
                        .session = session,
                        .showMixed = showMixed});
        ShowActive(page);
    }

    NumberEdit* Number(const QString& label) { return ControlOf<NumberEdit>(page, label); }

    Box first;
    // One third has no exact decimal text. If the form wrote back the displayed height instead of
    // leaving it alone, the exact comparison would notice.
    Box second{.width = 50, .height = 1.0 / 3, .name = "second"};
    std::vector<Box*> selection{&first};
    int writes = 0;
    int undoSteps = 0;
    CXPropertyPage page;
    // Declared after the page it is given, so it is built later and destroyed earlier than that
    // page.
    Form<Box> form{&page};
};

TEST_F(FormTest, CommitsOnEnterFocusLossAndClickButNotWhileTyping)
{
    Open();
    TypeInto(Number("Width"), "50");
    EXPECT_EQ(writes, 0);
    QTest::keyClick(Number("Width"), Qt::Key_Return);
    EXPECT_EQ(first.width, 50);
    // A second Enter with unchanged text must not add an undo step.
    QTest::keyClick(Number("Width"), Qt::Key_Return);
    EXPECT_EQ(undoSteps, 1);

    TypeInto(ControlOf(page, "Name"), "box");
    Number("Width")->setFocus();
    EXPECT_EQ(first.name, "box");

    ControlOf<QCheckBox>(page, "Locked")->click();
    EXPECT_TRUE(first.locked);
    EXPECT_FALSE(Number("Height")->isEnabled());
    // Down moves the choice from its first row to its second and commits at once. Together with
    // width, name and the check box that makes four undo steps.
    QTest::keyClick(ControlOf(page, "Fit"), Qt::Key_Down);
    EXPECT_EQ(first.fit, Fit::Width);
    EXPECT_EQ(undoSteps, 4);
}

// Enter with Ctrl, Shift or Alt is left to the field; Enter alone applies and leaves the caret in the field. Leaving a
// field by Tab applies once, though writing loads the page again while the focus is moving.
TEST_F(FormTest, OnlyAPlainEnterAppliesAndTabAppliesOnce)
{
    Open();
    TypeInto(Number("Width"), "50");
    for (const Qt::KeyboardModifier key : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier}) {
        QTest::keyClick(Number("Width"), Qt::Key_Return, key);
        EXPECT_EQ(writes, 0) << key;
    }
    QTest::keyClick(Number("Width"), Qt::Key_Return);
    EXPECT_EQ(first.width, 50);
    EXPECT_TRUE(Number("Width")->hasFocus());

    // The caret is still in the field after Enter, so typing can go on. The write of 60 is the
    // second one; a third would mean that the reload during the focus change had committed the
    // text again.
    TypeInto(Number("Width"), "60");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(first.width, 60);
    EXPECT_FALSE(Number("Width")->hasFocus());
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(undoSteps, 2);
}

TEST_F(FormTest, WritesOnlyTheEditedFieldToEverySelectedObjectInOneStep)
{
    first.locked = true;
    // The unlocked box comes first and the locked one last. Each keeps its own other values, and
    // the width handler runs on each box separately: the second keeps its height of one third, the
    // first shrinks to 50.
    selection = {&second, &first};
    Open();
    EnterInto(Number("Width"), "100");
    EXPECT_EQ(second, (Box{.width = 100, .height = 1.0 / 3, .name = "second"}));
    EXPECT_EQ(first, (Box{.width = 100, .height = 50, .locked = true}));
    EXPECT_EQ(undoSteps, 1);
}

TEST_F(FormTest, ClampsNumbersAndRefusesOtherText)
{
    Open();
    EnterInto(Number("Width"), "5000");
    EXPECT_EQ(Number("Width")->text(), "999");
    // 6000 is clamped to 999, which the box already holds, so this adds no undo step. The two
    // steps counted below are the first width and the count.
    EnterInto(Number("Width"), "6000");
    EnterInto(Number("Count"), "300");
    EXPECT_EQ(first.count, 255);
    EXPECT_EQ(undoSteps, 2);

    // Text that is no number is reported once and replaced by the last good value, with nothing
    // written.
    EnterInto(Number("Width"), "wide");
    EXPECT_EQ(Recorded().LastText(), "Please enter a number.");
    EXPECT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Number("Width")->text(), "999");
    EXPECT_EQ(undoSteps, 2);
}

TEST_F(FormTest, MixedFieldsShowDashesAndStayUntouched)
{
    second.locked = true;
    selection = {&first, &second};
    Open(nullptr, true);
    EXPECT_EQ(Number("Width")->text(), "---");
    EXPECT_EQ(Number("Count")->text(), "1");
    EXPECT_EQ(ControlOf<QCheckBox>(page, "Locked")->checkState(), Qt::PartiallyChecked);

    // The first box already has height 100, so only the second is written. Its width stays 50
    // although it is locked, as the ratio handler belongs to the width field. The dashes left in
    // Width must not be taken for bad input, hence no message.
    EnterInto(Number("Height"), "100");
    EXPECT_EQ(second, (Box{.width = 50, .height = 100, .locked = true, .name = "second"}));
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(Recorded().messages.empty());
}

TEST_F(FormTest, TypingSurvivesARefreshButNeverReachesAnotherSelection)
{
    Open();
    TypeInto(Number("Width"), "7");
    page.Load();
    EXPECT_EQ(Number("Width")->text(), "7");

    // The selection changes without a reload, so the typed 7 still stands in the field when Enter
    // arrives. The form has to notice the other object, drop the text and show that object's width
    // of 50.
    selection = {&second};
    QTest::keyClick(Number("Width"), Qt::Key_Return);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(Number("Width")->text(), "50");

    selection.clear();
    page.Load();
    EXPECT_FALSE(Number("Width")->isEnabled());
}

TEST_F(FormTest, ASessionMakesOneStepPerSelection)
{
    UndoSession session;
    Open(&session);
    EnterInto(Number("Width"), "10");
    EnterInto(Number("Width"), "20");
    EXPECT_EQ(undoSteps, 1);
    // Two edits of the first box shared one step; another selection opens the next step within the
    // same session.
    selection = {&second};
    page.Load();
    EnterInto(Number("Width"), "30");
    EXPECT_EQ(undoSteps, 2);
}

TEST_F(FormTest, AFormulaIsEditedInAPopupAndLocksItsField)
{
    form.FormulasIf([] { return true; });
    Open();
    // Opens the formula editor by a context menu event sent straight to the field and returns the
    // widget that then has the focus. Later calls send the event to a disabled field, and the
    // popup must open there too, or a formula could not be removed again.
    const auto openPopup = [this] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, {2, 2}, Number("Width")->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(Number("Width"), &event);
        return QApplication::focusWidget();
    };
    EnterInto(openPopup(), "a*2");
    EXPECT_EQ(first.widthFormula, "a*2");
    EXPECT_FALSE(Number("Width")->isEnabled());

    QWidget* popup = openPopup();
    TypeInto(popup, "b");
    // Escape drops the typed text, so of the three popups only the first and the last count as
    // undo steps.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(first.widthFormula, "a*2");
    EnterInto(openPopup(), "");
    EXPECT_TRUE(Number("Width")->isEnabled());
    EXPECT_EQ(undoSteps, 2);
}

TEST_F(FormTest, ARightClickInAFormulaPopupOffersTheScriptOperators)
{
    form.FormulasIf([] { return true; });
    Open();
    QContextMenuEvent open(QContextMenuEvent::Mouse, {2, 2}, Number("Width")->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Number("Width"), &open);
    auto* popup = dynamic_cast<CXEditPopup*>(QApplication::focusWidget());
    // Stops the test here if something else has the focus, since the popup is dereferenced below.
    ASSERT_NE(popup, nullptr);
    QStringList titles;
    // Has to be registered before the click is sent: the titles are gathered while the menu is
    // open and checked straight after the event returns.
    WhenOpened<QMenu>([&titles](QMenu& menu) {
        for (const QAction* action : menu.actions())
            titles << action->text();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, {2, 2}, popup->viewport()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(popup->viewport(), &click);
    EXPECT_TRUE(titles.contains("&Functions")) << titles.join(u'|').toStdString();
    EXPECT_TRUE(titles.contains("&Paste")) << titles.join(u'|').toStdString();
}

TEST(FormInDialog, WritesOnceOnOkAndNeverOnCancel)
{
    // Both passes take the same steps up to the final key, so the difference in the result comes
    // from Enter or Escape alone.
    for (const bool ok : {true, false}) {
        Box box;
        int writes = 0;
        CXDialog dialog("Box");
        Form<Box> form(&dialog);
        AddBoxFields(form);
        form.Edit([&] { return box; }, [&](const Box& values) { box = values, ++writes; });
        form.AcceptIf([](const Box& v) { return !v.name.isEmpty(); });
        ShowActive(dialog);

        QPushButton* okButton = dialog.Button(QDialogButtonBox::Ok);
        EXPECT_FALSE(okButton->isEnabled());
        TypeInto(ControlOf(dialog, "Name"), "n");
        EXPECT_TRUE(okButton->isEnabled());
        TypeInto(ControlOf(dialog, "Width"), "x");
        TypeInto(ControlOf(dialog, "Height"), "5");
        // Leaving Width with bad text may already have been reported, so the list is emptied to
        // count just what the click on OK reports.
        Recorded().messages.clear();
        okButton->click();
        // A refused OK leaves the dialog open and puts the focus back on the field with the bad
        // text, not on Height, which was edited last.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Recorded().messages.size(), 1u);
        EXPECT_TRUE(ControlOf(dialog, "Width")->hasFocus());

        TypeInto(ControlOf(dialog, "Width"), "8");
        EXPECT_EQ(writes, 0);
        QTest::keyClick(QApplication::focusWidget(), ok ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(writes, ok ? 1 : 0);
        EXPECT_EQ(box, (ok ? Box{.width = 8, .height = 5, .name = "n"} : Box()));
    }
}

TEST(FormOfSettings, WritesOnlyTheSettingThatChanged)
{
    constexpr Option<double> kWidth{u"Test", u"Width", 12};
    constexpr Option<bool> kLocked{u"Test", u"Locked", false};
    CXPropertyPage page;
    Form<Box> form(&page);
    AddBoxFields(form);
    form.Store(&Box::width, kWidth);
    form.Store(&Box::locked, kLocked);
    ShowActive(page);
    EXPECT_EQ(ControlOf<NumberEdit>(page, "Width")->text(), "12");

    // Changes the option behind the form's back while the field still shows 12. If the click on
    // Locked stored all fields, 12 would overwrite the 40.
    kWidth.Set(40);
    ControlOf<QCheckBox>(page, "Locked")->click();
    EXPECT_TRUE(kLocked.Get());
    EXPECT_EQ(kWidth.Get(), 40);
}

} // namespace
} // namespace zanvo
