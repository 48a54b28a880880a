/*
 * Checks the behaviour that statement dialogs share: loading, storing back, applying on Tab, and
 * letting clicks through. A line is parsed into a statement held by the test owner, the dialog
 * found for it is loaded, and a change goes back through the owner, which records the new text and
 * parses it again. The owner's list of applied texts therefore tells whether a dialog wrote
 * something, and an empty list is as much a result as a full one.
 */
#include "framework/script/ScriptEdit.h"

#include "panels/script/dialogs/DialogFixture.h"
#include "statements/Statements.h"
#include <QComboBox>
#include <QLineEdit>

namespace zanvo {
namespace {

using StatementDialogs = DialogFixture;

// One line for each class that has a dialog, with values that differ from the defaults.
const char* const kEditedLines[] = {
    "x += 10;",
    "const PI : Number = 3.14;",
    "trace((a + 1) * 2);",
    "if (chance(30)) {",
    "if (a && b) {",
    "if (ball.isNearTarget(goal._target,5,6)) {",
    "if (clip.frameLoaded(\"end\")) {",
    "else if (k > 1) {",
    "while (n > 0) {",
    "for (i = 0; i < 10; i++) {",
    "for (var k in obj) {",
    "with (a.b) {",
    "switch (x) {",
    "case 2:",
    "catch (e : Error) {",
    "throw new Error(\"x\");",
    "return (a + 1) * 2;",
    "setLabelAnchor('say \"hi\"');",
    "// note",
    "/*a\nb*/",
    "menu.play();",
    "stop();",
    "_root.clip.gotoAndPlay(n + 1);",
    "gotoAndStop(\"intro\");",
    "gotoSceneAndStop(\"<next scene>\",2);",
    "skipFrameAndPlay(n+1);",
    "tellTarget (_parent.other) {",
    "if (_droptarget==bin._target) {",
    "a.duplicateMovieClip(\"b\" + n,n);",
    "a.removeMovieClip()",
    "clip.startDrag(true,1,2,3,4);",
    "playSound(\"boom\",true,50.5,3);",
    "preloadContent();",
    "_root.menu.call(\"intro\");",
    "a.f((1 + 2) * 3,[4, 5],\"x,y\");",
    "getURL(url,\"\",\"POST\");",
    "fscommand(name,\"1\");",
    "javascript(s);",
    "mailTo(\"a@b.c\",\"\",subject,\"Hi\\n\");",
    "_root.holder.loadMovie(\"a.swf\",'GET');",
    "loadVariablesNum(\"d.txt\",n + 1,'POST');",
    "unloadMovieNum(3);",
    "break;",
    "foo(1) + 2;",
};

TEST_F(StatementDialogs, EachLoadsItsStatementAndStoresItBackUnchanged)
{
    for (const QString line : kEditedLines) {
        SCOPED_TRACE(line.toStdString());
        Open(line);
        // The base is the text that the parsed statement writes, not the line itself, because a
        // line may be spelled differently, for example without its closing semicolon.
        const QString before = owner.Statement().GetScriptText();
        EXPECT_FALSE(dialog->StoreToStatement(true));
        // The return value may be true as long as nothing was applied; what counts is that no text
        // reaches the owner.
        EXPECT_FALSE(dialog->ApplyAndUpdate() && !owner.applied.isEmpty());
        EXPECT_EQ(owner.Statement().GetScriptText(), before);
        // The list is not cleared between lines, so one unwanted write makes this fail for the
        // later lines too. The first trace reported names the culprit.
        EXPECT_TRUE(owner.applied.isEmpty());
    }
}

// With a single field Tab has nowhere to go, so it applies the edit as one undo step and the focus
// stays.
TEST_F(StatementDialogs, TabInADialogOfOneFieldApplies)
{
    Open("if (a) {");
    auto* condition = Find<CXNoColourEditForScript>("if (");
    TypeInto(condition, "b > 1");
    QTest::keyClick(condition, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(owner.applied, QStringList{"if (b > 1) {"});
    EXPECT_EQ(owner.undoSteps, 1);
    // Applying replaced the statement object by a newly parsed one, so it is fetched afterwards; a
    // reference taken before the Tab would dangle.
    EXPECT_EQ(owner.Statement<CActionIf>().condition, "b > 1");
    EXPECT_EQ(condition->Value(), "b > 1");
    EXPECT_TRUE(condition->hasFocus());
}

TEST_F(StatementDialogs, ABoxWithATextFieldIsOneField)
{
    Open("tellTarget (a) {");
    // An editable box contains a line edit. If the two counted as separate fields, Tab would move
    // on instead of applying.
    auto* target = Find<QComboBox>("Target:");
    TypeInto(target->lineEdit(), "b");
    QTest::keyClick(target->lineEdit(), Qt::Key_Tab);
    Settle();
    EXPECT_EQ(owner.applied.value(0), "tellTarget (b) {");
}

TEST_F(StatementDialogs, TabInADialogOfSeveralFieldsMovesOn)
{
    Open("for (i = 0; i < 10; i++) {");
    auto* first = Find<CXNoColourEditForScript>("for (");
    // This dialog has more than one field, so Tab passes the focus along and must leave the script
    // alone.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    Settle();
    EXPECT_FALSE(first->hasFocus());
    EXPECT_TRUE(owner.applied.isEmpty());
}

TEST_F(StatementDialogs, WithoutAStatementOfItsClassADialogChangesNothing)
{
    for (const char* className : {"CActionIf", "CActionGotoFrame", "CActionCallFunction", "CEventObj"}) {
        SCOPED_TRACE(className);
        // With no owner there is neither a statement nor an event to ask for, so loading, storing
        // and applying must all cope with a null owner.
        std::unique_ptr<CActionSubDlg> orphan(FindStatementDialog(className)(nullptr, nullptr));
        orphan->Load();
        EXPECT_FALSE(orphan->StoreToStatement(true));
        EXPECT_FALSE(orphan->GetStatement());
        orphan->ApplyToScript(true);
    }
    // Here an owner exists but holds a while statement, which the dialog for CActionIf must not
    // take for its own.
    owner.SetLine("while (n) {");
    std::unique_ptr<CActionSubDlg> other(FindStatementDialog("CActionIf")(&owner, nullptr));
    other->Load();
    EXPECT_FALSE(other->StoreToStatement(true));
    EXPECT_TRUE(owner.applied.isEmpty());
    // A class name without a dialog yields an empty factory, so callers have to test the result
    // before they call it.
    EXPECT_FALSE(FindStatementDialog("CActionWait"));
}

TEST_F(StatementDialogs, AClickBesideTheFieldsReachesThePanelBehind)
{
    struct Behind : QWidget {
        void mousePressEvent(QMouseEvent* event) override { pressedAt = event->position().toPoint(); }
        // This start value lies outside the widget, so a click that never arrives cannot pass for
        // a hit.
        QPoint pressedAt{-1, -1};
    } behind;
    behind.resize(500, 300);
    Open("if (a) {");
    dialog->setParent(&behind);
    dialog->move(10, 20);
    ShowActive(behind);
    // The click falls 5 pixels inside the dialog's lower right corner, and the parent receives it
    // in its own coordinates. For a dialog of 420 by 120 placed at 10,20 that is 415,115 in the
    // dialog and 425,135 behind it.
    QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, {dialog->width() - 5, dialog->height() - 5});
    EXPECT_EQ(behind.pressedAt, QPoint(10 + dialog->width() - 5, 20 + dialog->height() - 5));
    // The dialog is now a child of the local widget, which deletes its children when it goes out
    // of scope. Releasing it first keeps the fixture's pointer from deleting it a second time.
    dialog.reset();
}

} // namespace
} // namespace zanvo
