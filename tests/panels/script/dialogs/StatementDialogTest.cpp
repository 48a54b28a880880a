/*
 * Checks statement by statement how edits in a dialog turn into script text. A line is opened
 * through the fixture, a control is found by its label and changed, and the text last applied to
 * the owner is compared with the expected line. Typed values need an explicit apply, while buttons
 * and lists apply by themselves once events are processed. Since applying parses the text anew, a
 * test with several steps continues from the result of the previous one.
 */
#include "framework/controls/ChoiceControls.h"
#include "model/MovieBuilding.h"
#include "model/symbol/SceneObj.h"
#include "panels/script/dialogs/ArgumentList.h"
#include "panels/script/dialogs/DialogFixture.h"
#include "panels/script/dialogs/DialogKit.h"
#include "statements/Statements.h"

#include <QComboBox>

namespace zanvo {
namespace {

class StatementDialogEdits : public DialogFixture {
protected:
    // The field to type into: the text field of a marked field or of a box.
    QWidget* Field(const QString& label)
    {
        // The label may lead to a compound control, and keys have to go to the text field inside
        // it.
        QWidget* control = Find(label);
        if (auto* marked = dynamic_cast<MarkedEdit*>(control))
            return &marked->Edit();
        // A box that cannot be typed into has no line edit; it falls through and is returned
        // itself.
        if (auto* box = dynamic_cast<QComboBox*>(control); box && box->lineEdit())
            return box->lineEdit();
        return control;
    }

    // Types into the field and applies, as leaving the field does.
    void Type(const QString& label, const QString& text)
    {
        TypeInto(Field(label), text);
        dialog->ApplyAndUpdate();
    }

    void Choose(const QString& label, int index)
    {
        auto* list = Find<QComboBox>(label);
        list->setCurrentIndex(index);
        // Qt sends activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand to make the dialog react.
        emit list->activated(index);
        Settle();
    }

    // Reading the last entry of an empty list is not allowed, so a word that is no statement
    // stands for "no text applied" and shows up in the failure message.
    QString Applied() const { return owner.applied.isEmpty() ? QString("nothing") : owner.applied.back(); }
};

// One row of the table: the line to open, the label of the field, the text typed there and the
// line expected afterwards.
struct TypedCase {
    const char* line;
    const char* label;
    const char* typed;
    const char* applied;
};

TEST_F(StatementDialogEdits, ATypedValueBecomesTheStatementsText)
{
    // Some rows also pin down how text is cleaned or quoted. The label "1st.scene" becomes
    // "_1st_scene", a URL holding double quotes is written in single ones, and an emptied return
    // value leaves a bare "return;".
    const TypedCase cases[] = {
        {"if (a) {", "if (", "b > 1", "if (b > 1) {"},
        {"while (n > 0) {", "while (", "k", "while (k) {"},
        {"with (a.b) {", "with (", "c", "with (c) {"},
        {"switch (x) {", "switch (", "y", "switch (y) {"},
        {"case 2:", "case", "3", "case 3:"},
        {"throw e;", "Exception to throw:", "f", "throw f;"},
        {"return x;", "return", "", "return;"},
        {"for (i = 0; i < 10; i++) {", "for (", "j = 1", "for (j = 1; i < 10; i++) {"},
        {"catch (e) {", "Type:", "Error", "catch (e : Error) {"},
        {"setLabel(\"a\");", "Label:", "1st.scene", "setLabel(\"_1st_scene\");"},
        {"x = 1;", "Value:", "y + 2", "x = y + 2;"},
        {"x = 1;", "Name:", "a.b.c", "a.b.c = 1;"},
        {"var n;", "Value:", "3", "var n = 3;"},
        {"trace(a);", "trace (", "b", "trace(b);"},
        {"if (chance(30)) {", "Chance:", "50", "if (chance(50)) {"},
        {"clip.startDrag(false);", "Lock to centre:", "true", "clip.startDrag(true);"},
        {"a.duplicateMovieClip(\"b\",1);", "Depth:", "5", "a.duplicateMovieClip(\"b\",5);"},
        {"getURL(\"a.html\",\"\");", "URL:", "b \"x\".html", "getURL('b \"x\".html',\"\");"},
        {"fscommand(\"quit\");", "Argument:", "1", "fscommand(\"quit\",1);"},
        {"mailTo(\"a\",\"\",\"\",\"\");", "Subject:", "Hi", "mailTo(\"a\",\"\",\"Hi\",\"\");"},
        {"_root.menu.call(\"intro\");", "Frame:", "end", "_root.menu.call(\"end\");"},
        {"f(1);", "Function:", "g", "g(1);"},
        {"f(1);", "Target:", "_root.m", "_root.m.f(1);"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Applied() reads the last entry, so without this a case that applies nothing would be
        // compared with the text of the case before it.
        owner.applied.clear();
        Open(c.line);
        Type(c.label, c.typed);
        EXPECT_EQ(Applied(), c.applied);
    }
}

TEST_F(StatementDialogEdits, AFreeStatementIsTakenAsTyped)
{
    Open("var n;");
    // The statement is built directly and takes the place of the parsed one. The dialog opened
    // above belongs to the old statement, so it is replaced before anything else is done with it.
    owner.SetStatement(std::make_unique<CActionStatement>());
    dialog.reset(FindStatementDialog("CActionStatement")(&owner, nullptr));
    dialog->Load();
    ShowActive(*dialog);
    TypeInto(dialog->findChild<CXNoColourEditForScript*>(), "stop()");
    dialog->ApplyAndUpdate();
    // The typed text had no semicolon; it is added when the statement is written.
    EXPECT_EQ(Applied(), "stop();");
}

TEST_F(StatementDialogEdits, AnAssignedPathNamesTheTargetAndAPropertyIsPicked)
{
    Open("x = 1;");
    Type("Name:", "a.b.c");
    // The path is split at its last dot: "a.b.c" gives the target "a.b" and the name "c".
    EXPECT_EQ(owner.Statement().GetTarget(), "a.b");
    EXPECT_EQ(owner.Statement<CActionAssign>().name, "c");
    Open("x = 1;");
    Type("Name:", ".x");
    // With nothing before the dot there is no target to split off, and the dot has to survive in
    // the text.
    EXPECT_EQ(Applied(), ".x = 1;");

    Choose("Operation:", 6); // ++
    EXPECT_EQ(owner.Statement<CActionAssign>().operation, AssignOperator::Increment);
    // An increment takes no value, so the field is switched off.
    EXPECT_FALSE(Field("Value:")->isEnabled());
}

TEST_F(StatementDialogEdits, AnOldTextAssignmentStaysAnAssignment)
{
    Open("x = 1;");
    // The operation is set on the statement itself and the dialog loaded again to show it. It
    // appears as a plain assignment, and editing the value writes one: "x = 2;".
    owner.Statement<CActionAssign>().operation = AssignOperator::SetText;
    dialog->Load();
    EXPECT_EQ(Find<CComboboxButton>("Operation:")->currentText(), "= (set value)");
    Type("Value:", "2");
    EXPECT_EQ(Applied(), "x = 2;");
}

TEST_F(StatementDialogEdits, ABlockCommentBecomesLineComments)
{
    Open("/*a\nb*/");
    // Showing a block comment must not convert it; that happens when the other kind is clicked.
    // Each of its two lines then gets its own slashes.
    EXPECT_FALSE(dialog->StoreToStatement(true));
    Find<QAbstractButton>("End-of-line comment")->click();
    Settle();
    EXPECT_EQ(Applied(), "//a\n//b");
}

TEST_F(StatementDialogEdits, TheElseConditionIsEditedOnlyForElseIf)
{
    Open("else {");
    auto* condition = dialog->findChild<CXNoColourEditForScript*>();
    EXPECT_FALSE(condition->isEnabled());
    Find<QAbstractButton>("else if (")->click();
    Settle();
    // The condition is still empty at this point, and the statement is applied even so. Its field
    // becomes usable with the same click.
    EXPECT_EQ(Applied(), "else if () {");
    EXPECT_TRUE(condition->isEnabled());
}

TEST_F(StatementDialogEdits, TheForInFormTakesAVariableAndAnObject)
{
    const auto invalidity = [this] {
        std::vector<bool> invalid;
        for (CXNoColourEditForScript* edit : dialog->findChildren<CXNoColourEditForScript*>()) {
            // The check is run at once, so the flags read next belong to the present text. The
            // fields come in the order in which the dialog holds them, which is the order of the
            // expected values.
            edit->CheckNow();
            invalid.push_back(edit->IsInvalid());
        }
        return invalid;
    };
    Open("for (var i = 0; i < 3; i++) {");
    EXPECT_EQ(invalidity(), std::vector({false, false, false}));
    Open("for (var k in items) {");
    EXPECT_EQ(invalidity(), std::vector({false, false, false}));
    // The object of a for-in is a value, not a declaration.
    Open("for (var k in var j) {");
    // "var j" would be fine as a first part, but as the object to loop over it is marked, and the
    // other two fields stay valid.
    EXPECT_EQ(invalidity(), std::vector({false, false, true}));
}

TEST_F(StatementDialogEdits, AMovieLoadsIntoALevelOrAClip)
{
    Open("loadMovieNum(\"a.swf\",2);");
    // A level of -1 means that no level is used, so the statement turns from the numbered form
    // into the one for a clip. Choosing the first entry of "Load into:" goes the other way and
    // starts at level 0.
    Type("Level:", "-1");
    EXPECT_EQ(Applied(), "loadMovie(\"a.swf\");");
    Open("loadMovie(\"a.swf\");");
    Choose("Load into:", 0);
    EXPECT_EQ(Applied(), "loadMovieNum(\"a.swf\",0);");
}

TEST_F(StatementDialogEdits, PickingATypeOrAWindowApplies)
{
    Open("catch (e : T) {");
    auto* types = dialog->findChild<CMenuButton*>();
    ASSERT_TRUE(types);
    types->SelectByPosition(0);
    // Selecting by position does not stand for a finished choice here, so the signal for one is
    // sent by hand. The first type in the menu is "*".
    emit types->Committed();
    Settle();
    EXPECT_EQ(Applied(), "catch (e : *) {");
}

TEST_F(StatementDialogEdits, AnExpressionIsWrittenAsItStands)
{
    Open("javascript(\"alert(1)\");");
    auto* marked = Find<MarkedEdit>("JavaScript:");
    // The toggle turns the quoted text into an expression: the same characters are written without
    // their quotes.
    marked->ExpressionToggle()->click();
    Settle();
    EXPECT_EQ(Applied(), "javascript(alert(1));");
}

TEST_F(StatementDialogEdits, ArgumentsAreAddedEmptyAndRemoved)
{
    Open("f();");
    auto* arguments = dialog->findChild<ArgumentEditor*>();
    ASSERT_TRUE(arguments);
    arguments->Add();
    Settle();
    // A new argument counts from the moment it is added, and an empty one is written as an empty
    // string.
    EXPECT_EQ(Applied(), "f(\"\");");
    // The added row is still being edited, so the editor is closed before the values are replaced
    // under it.
    arguments->List().EndEdit();
    arguments->SetValue({"1"});
    arguments->Remove();
    Settle();
    EXPECT_EQ(Applied(), "f();");
    // After the last argument is gone, no row is left to select, which is reported as -1.
    EXPECT_EQ(arguments->SelectedRow(), -1);
}

TEST_F(StatementDialogEdits, AGotoLabelIsCleanedAndASkipOfOneBackIsPrevFrame)
{
    Open("clip.gotoAndStop(\"intro\");");
    TypeInto(&dialog->findChild<MarkedEdit*>()->Edit(), "1st.x");
    dialog->ApplyAndUpdate();
    // A label has to be a valid name: a leading digit gets an underscore before it, and the dot
    // becomes one.
    EXPECT_EQ(Applied(), "clip.gotoAndStop(\"_1st_x\");");

    Find<QAbstractButton>("Skip frames")->click();
    Settle();
    // The field is looked up again after the switch, since the first one found need not be the
    // same as before. One frame back has a statement of its own, and the target "clip" and the
    // stop both carry over.
    TypeInto(&dialog->findChild<MarkedEdit*>()->Edit(), "-1");
    dialog->ApplyAndUpdate();
    EXPECT_EQ(Applied(), "clip.prevFrameAndStop();");
    EXPECT_FALSE(Find<QAbstractButton>("A frame of a scene")->isEnabled());
}

TEST_F(StatementDialogEdits, AGotoToASceneStartsWithTheFirstScene)
{
    // The scene gets a name so that the default written by the dialog can be recognised.
    Scene().SetName("Intro");
    Open("clip.gotoAndPlay(2);");
    Find<QAbstractButton>("A frame of a scene")->click();
    Settle();
    EXPECT_EQ(Applied(), "gotoSceneAndPlay(\"Intro\",2);");
    // The form with a scene has no target, so "clip" is dropped. Going back does not restore it:
    // the text then names the current scene.
    EXPECT_EQ(owner.Statement().GetTarget(), "");
    Find<QAbstractButton>("A frame of a target")->click();
    Settle();
    EXPECT_EQ(Applied(), "gotoSceneAndPlay(\"<current scene>\",2);");
}

TEST_F(StatementDialogEdits, TheSceneListOffersOnlyTheNeighboursThatExist)
{
    Scene().SetName("Intro");
    for (const char* name : {"Middle", "End"})
        Movie().AppendChild(std::make_unique<CSceneObj>(&Movie()))->SetName(name);
    const auto listed = [this](const QString& line) {
        Open(line);
        QComboBox* scenes = nullptr;
        // The target field is a TextCombo too, so it has to be left out to arrive at the list of
        // scenes.
        for (auto* box : dialog->findChildren<TextCombo*>()) {
            if (!dynamic_cast<TargetChooser*>(box))
                scenes = box;
        }
        QStringList items;
        for (int index = 0; index < scenes->count(); ++index)
            items << scenes->itemText(index);
        return items;
    };
    const QStringList all{"Intro", "Middle", "End", "<first scene>", "<last scene>"};
    // The current scene is the first of three, so it has a next one but no previous one. With
    // index 2 current it is the reverse, and with index 1 both are offered.
    EXPECT_EQ(listed("gotoSceneAndPlay(\"End\",1);"), all + QStringList{"<next scene>"});
    Movie().SelectChildAt(2);
    EXPECT_EQ(listed("gotoSceneAndPlay(\"Intro\",1);"), all + QStringList{"<previous scene>"});
    Movie().SelectChildAt(1);
    EXPECT_EQ(listed("gotoSceneAndPlay(\"Intro\",1);"), (all + QStringList{"<previous scene>", "<next scene>"}));
}

TEST_F(StatementDialogEdits, TheLoadedTestNamesATargetOrAScene)
{
    Scene().SetName("Intro");
    Open("if (clip.frameLoaded(3)) {");
    // The text is compared with the scene names regardless of case and written as the scene spells
    // it. "other" matches no scene, so it is taken as a target and the statement changes back.
    Type("Target or scene:", "intro");
    EXPECT_EQ(Applied(), "if (sceneFrameLoaded(\"Intro\",3)) {");
    EXPECT_EQ(owner.Statement<CActionIfFrameLoaded>().GetSceneText(), "Intro");
    Type("Target or scene:", "other");
    EXPECT_EQ(Applied(), "if (other.frameLoaded(3)) {");
}

TEST_F(StatementDialogEdits, ADuplicateNameIsQuotedUnlessAnExpression)
{
    Open("a.duplicateMovieClip(\"b\",1);");
    Find<MarkedEdit>("New name:")->ExpressionToggle()->click();
    Settle();
    // As an expression the name is written bare, so b is evaluated when the script runs instead of
    // being the name itself.
    EXPECT_EQ(Applied(), "a.duplicateMovieClip(b,1);");
}

TEST_F(StatementDialogEdits, DragBoundsAreEditedOnlyWhenConstrained)
{
    Open("startDrag(_target,false);");
    EXPECT_FALSE(Field("Left:")->isEnabled());
    Find<QAbstractButton>("Constrain to rectangle")->click();
    Settle();
    // Constraining adds all four bounds at once, still empty, which leaves four commas after
    // "false".
    EXPECT_EQ(Applied(), "startDrag(_target,false,,,,);");
    EXPECT_TRUE(Field("Left:")->isEnabled());
}

TEST_F(StatementDialogEdits, NearDistancesFollowTheCriterion)
{
    Open("if (isNearThis()) {");
    Find<QAbstractButton>("Distance")->click();
    Settle();
    // The criterion decides how many distances are written: one, two or none. New ones start at 0,
    // and going back to the bounding box removes them.
    EXPECT_EQ(Applied(), "if (isNearThis(0)) {");
    Find<QAbstractButton>("X,Y distance")->click();
    Settle();
    EXPECT_EQ(Applied(), "if (isNearThis(0,0)) {");
    Find<QAbstractButton>("Bounding box")->click();
    Settle();
    EXPECT_EQ(Applied(), "if (isNearThis()) {");
}

} // namespace
} // namespace zanvo
