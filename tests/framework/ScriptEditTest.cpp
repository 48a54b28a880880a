/*
 * The script edit field and the script combo box are driven here by key events and setters, and
 * their text, caret, focus, font or colour is compared with what is expected. Most cases are
 * tables of text before, key and text after, with the caret written into the text; SetWithCaret
 * and WithCaret translate between that notation and a real field. Validity checks go through
 * OneObjectContext, whose answers a test can steer. The font and colour tests also change
 * process-wide state, the text replacements and the double-click interval, and put it back at
 * their end.
 */
#include "framework/script/ScriptEdit.h"
#include "framework/script/ScriptEditorSettings.h"

#include "framework/WidgetTesting.h"
#include "framework/dialogs/PropertyPage.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>

namespace zanvo {
namespace {

// "|" marks the caret.
void SetWithCaret(CXEditForScript& edit, QString text)
{
    // The position is taken before the mark is removed, so it is valid in the remaining text:
    // "ab|" gives 2 and "ab". The text needs a mark, since indexOf would otherwise return -1.
    const int caret = static_cast<int>(text.indexOf(u'|'));
    edit.setPlainText(text.remove(caret, 1));
    // The cursor is moved after setPlainText, because setting the text puts the caret back to the
    // start.
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(caret);
    edit.setTextCursor(cursor);
}

QString WithCaret(const CXEditForScript& edit)
{
    // A line break counts as one position in the document and as one character in Value(), so the
    // caret position serves as an index into the text.
    return edit.Value().insert(edit.textCursor().position(), u'|');
}

// A dialog that knows one object; event scripts with "bad" in them are no valid scripts of it.
struct OneObjectContext : ScriptCheckContext {
    // The context's own address serves as the object. With hasObject off the result is null, which
    // the colour test uses to show that the same text is then no longer invalid.
    const void* GetCheckedObject() const override { return hasObject ? this : nullptr; }
    QString CheckAsEventScript(const QString& text) const override
    {
        // An empty answer means that the script is valid; any other text is the objection to it.
        return text.contains(u"bad"_qs) ? u"Not an event script"_qs : QString();
    }
    bool hasObject = true;
};

// Fields indent with blanks, and tabs in a line's indentation reach the next multiple of 8 columns.
TEST(ScriptEdit, KeysIndent)
{
    // Return copies the indentation in columns and adds one step after an open brace: two blanks
    // and a tab reach column 8, so the next line gets 8 blanks. On an empty line the indentation
    // comes from the text above. A closing brace moves to the indentation of the line with its
    // opening brace, passing over pairs and braces in strings or comments, but stays put if text
    // precedes it on its line or no brace is open.
    const struct {
        const char* before;
        Qt::Key key;
        const char* after;
    } cases[] = {
        {"    if (a) {|", Qt::Key_Return, "    if (a) {\n        |"},
        {"    if (a) {| }", Qt::Key_Return, "    if (a) {\n        |\n    }"},
        {"{|}", Qt::Key_Return, "{\n    |\n}"},
        {"|}", Qt::Key_Return, "\n|}"},
        {"  \tx;|", Qt::Key_Return, "  \tx;\n        |"},
        {"  x;\n|", Qt::Key_Return, "  x;\n\n  |"},
        {"|x", Qt::Key_Return, "\n|x"},
        {"ab|", Qt::Key_Tab, "ab  |"},
        {"abcd|", Qt::Key_Tab, "abcd    |"},
        {"  f {\n   g { }\n '{' /* { */ // {\n     |", Qt::Key_BraceRight, "  f {\n   g { }\n '{' /* { */ // {\n  }|"},
        {"\tf {\n|", Qt::Key_BraceRight, "\tf {\n        }|"},
        {"  f {\n     x |", Qt::Key_BraceRight, "  f {\n     x }|"},
        {"x\n   |", Qt::Key_BraceRight, "x\n   }|"},
    };
    // The expected texts are written for a step of 4: Tab after "ab" adds two blanks, and after
    // "abcd" a whole step of four.
    GetScriptEditorSettings().indentWidth = 4;
    CXEditForScript edit(5);
    // The rows with Tab need this mode, as in the other modes Tab leaves the field.
    edit.SetAcceptEventScript();
    for (const auto& test : cases) {
        SetWithCaret(edit, test.before);
        QTest::keyClick(&edit, test.key);
        EXPECT_EQ(WithCaret(edit), test.after) << test.before;
    }
}

// Ctrl and an arrow stop only at the starts of words, and an identifier with "_" is one word.
TEST(ScriptEdit, WordsAreThoseOfTheScriptLanguage)
{
    // A move to the right skips the dot or the " = " as well as the word, so from "my_var.|x" it
    // lands on the 1. A line's end is a stop of its own: from there the caret goes to the start of
    // the next line, and from a line's start back to the end of the one before.
    const struct {
        const char* before;
        Qt::Key key;
        const char* after;
    } cases[] = {
        {"|my_var.x = 1", Qt::Key_Right, "my_var.|x = 1"},
        {"my_var.|x = 1", Qt::Key_Right, "my_var.x = |1"},
        {"a = (b|\nc", Qt::Key_Right, "a = (b\n|c"},
        {"my_var.x|", Qt::Key_Left, "my_var.|x"},
        {"my_var.|x", Qt::Key_Left, "|my_var.x"},
        {"a\n|b", Qt::Key_Left, "a|\nb"},
        {"|a", Qt::Key_Left, "|a"},
    };
    CXEditForScript edit(3);
    for (const auto& test : cases) {
        SetWithCaret(edit, test.before);
        QTest::keyClick(&edit, test.key, Qt::ControlModifier);
        EXPECT_EQ(WithCaret(edit), test.after) << test.before;
    }
    SetWithCaret(edit, "|ab cd");
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    // The selection includes the blank, because the move ends at the start of "cd" and not at the
    // end of "ab".
    EXPECT_EQ(edit.textCursor().selectedText(), "ab ");
}

TEST(ScriptEdit, AModeSetterEndsTheEventScriptMode)
{
    QWidget window;
    auto* edit = new CXEditForScript(5, &window);
    // The second field gives Tab somewhere to go once it no longer indents.
    auto* next = new QLineEdit(&window);
    // A widget has focus only in an active window, so the checks of hasFocus depend on this.
    ShowActive(window);
    for (const auto setMode : {&CXEditForScript::SetAcceptAny, &CXEditForScript::SetAcceptExpression,
                               &CXEditForScript::SetAcceptStatements}) {
        // Going back to event script mode in every pass makes each setter prove by itself that it
        // ends the mode.
        edit->SetAcceptEventScript();
        edit->setFocus();
        SetWithCaret(*edit, "ab|");
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(WithCaret(*edit), "ab  |");
        EXPECT_TRUE(edit->hasFocus());
        (edit->*setMode)();
        // The text stays as the first Tab left it, and the focus moves on instead.
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(WithCaret(*edit), "ab  |");
        EXPECT_TRUE(next->hasFocus());
    }
}

TEST(ScriptEdit, ARightClickIsLeftToTheParent)
{
    struct HelpHost : FrameworkHost {
        // Installing the host on construction makes it the one that is asked for help before the
        // page exists.
        HelpHost() { Install(); }
        void ShowContextHelp(QWidget& control, int, int) override { helpFor = &control; }
        QWidget* helpFor = nullptr;
    } host;
    CXPropertyPage page(u"Page"_qs);
    auto* edit = new CXEditForScript(3);
    page.AddWidget(edit);
    ShowActive(page);
    const QPoint inside(4, 4);
    // The event goes to the viewport, the widget that lies under the mouse in a scrolling field,
    // yet the help must name the field itself.
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, edit->viewport()->mapToGlobal(inside));
    // A menu of the field's own would wait for a choice.
    QTimer::singleShot(0, qApp, [] {
        // The timer is set before the event is sent, so it can fire inside the event loop that a
        // popup would run. Without a popup it does nothing.
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    QApplication::sendEvent(edit->viewport(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(host.helpFor, edit);
}

TEST(ScriptEdit, TheScriptFontIsTheOneTheStringTableNames)
{
    // QFontInfo gives the family really in use, where the system font may carry an alias that
    // would not compare equal.
    const QString fixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    // The replacement comes before the field is built, since the field is expected to have the
    // script font from the start.
    SetTextReplacements({{{IDS_SCRIPT_EDITOR_FONT.id, fixed}}, {}});
    CXEditForScript edit;
    EXPECT_EQ(edit.font().family(), fixed);
    edit.SetScriptFont(false);
    EXPECT_NE(edit.font().family(), fixed);
    SetTextReplacements({});
}

TEST(ScriptEdit, InvalidTextTurnsRedAfterAPauseOnlyWhileTheFieldHasAContext)
{
    const int usualPause = QApplication::doubleClickInterval();
    // The pause before a check follows the double-click interval, so one millisecond keeps the
    // waits short.
    QApplication::setDoubleClickInterval(1);
    OneObjectContext context;
    CXEditForScript edit;
    const auto becomes = [&edit](const QColor& colour) {
        // The colour changes from within the event loop, so it is polled while events are
        // processed; false means that the time ran out.
        return QTest::qWaitFor([&] { return edit.palette().text().color() == colour; });
    };
    TypeInto(&edit, "a + (b");
    // Fifty milliseconds are many times the pause set above, so a check would have shown by now.
    EXPECT_FALSE(QTest::qWaitFor([&] { return edit.IsInvalid(); }, 50)) << "no context, no check";
    edit.SetCheckContext(&context);
    EXPECT_TRUE(becomes(kInvalidScriptColour));
    QTest::keyClick(&edit, ')');
    EXPECT_TRUE(becomes(kValidScriptColour));
    // This is a statement and no expression, so it is red in the expression mode and passes once
    // anything is accepted.
    TypeInto(&edit, "if (a) b = 1;");
    EXPECT_TRUE(becomes(kInvalidScriptColour));
    edit.SetAcceptAny();
    EXPECT_TRUE(becomes(kValidScriptColour));
    edit.SetAcceptExpression();
    EXPECT_TRUE(becomes(kInvalidScriptColour));
    edit.EnableChecking(false);
    EXPECT_TRUE(becomes(kValidScriptColour));
    // Checking is on again before the mode changes, so that the next valid colour comes from the
    // context's answer.
    edit.EnableChecking(true);

    // An event script is the context's to judge.
    edit.SetAcceptEventScript();
    EXPECT_TRUE(becomes(kValidScriptColour));
    TypeInto(&edit, "on (press) { bad }");
    EXPECT_TRUE(becomes(kInvalidScriptColour));
    context.hasObject = false;
    // CheckNow does not wait for the pause, so the result can be read at once.
    edit.CheckNow();
    EXPECT_FALSE(edit.IsInvalid());
    QApplication::setDoubleClickInterval(usualPause);
}

TEST(ScriptCombo, IsColouredOnlyInScriptModeAndWhenChecking)
{
    CXComboBoxForScript combo;
    combo.SetValue("(a");
    combo.EnableChecking(true);
    // Checking alone does not colour the unclosed "(a"; script mode must be on too.
    EXPECT_NE(combo.lineEdit()->palette().text().color(), kInvalidScriptColour);
    combo.SetScriptMode(true);
    EXPECT_EQ(combo.lineEdit()->palette().text().color(), kInvalidScriptColour);
    combo.EnableChecking(false);
    EXPECT_EQ(combo.lineEdit()->palette().text().color(), kValidScriptColour);
    combo.EnableChecking(true);
    combo.SetValue("(a)");
    EXPECT_EQ(combo.lineEdit()->palette().text().color(), kValidScriptColour);

    // With inContext the context decides, so "a +" passes and "bad" fails. Without it the text is
    // parsed, and asStatements lets "a = 1; b = 2;" through, which is no expression.
    const struct {
        bool inContext;
        bool asStatements;
        const char* text;
        bool invalid;
    } cases[] = {
        {false, false, "a = 1; b = 2;", true},
        {false, true, "a = 1; b = 2;", false},
        {false, true, "a +", true},
        {true, false, "a +", false},
        {true, false, "bad", true},
    };
    OneObjectContext context;
    combo.SetCheckContext(&context);
    for (const auto& test : cases) {
        combo.SetCheckModes(test.inContext, test.asStatements);
        combo.SetValue(test.text);
        EXPECT_EQ(combo.IsInvalid(), test.invalid) << test.text;
    }
}

TEST(ScriptEdit, MenuTextsLoseTheirPlaceholders)
{
    // Blanks around the placeholders go as well. A menu caption doubles an ampersand to show one,
    // so four of them insert two.
    const std::pair<const char*, const char*> cases[] = {
        {"eval({string})", "eval(|)"}, {"{cond} ? {then} : {else}", "?|:"}, {"&&&& { and }", "&&|"}};
    CXEditForScript edit;
    for (const auto& [caption, expected] : cases) {
        edit.clear();
        edit.InsertMenuText(caption);
        EXPECT_EQ(WithCaret(edit), expected);
    }
    // A field of one line drops line breaks and turns a tab into a blank; the field built with 3
    // below keeps "\r\n" as "\n" but also drops the lone "\r".
    edit.SetValue("a\r\n+\tb\rc");
    EXPECT_EQ(edit.Value(), "a+ bc");
    CXEditForScript lines(3);
    lines.SetValue("a\r\nb\rc");
    EXPECT_EQ(lines.Value(), "a\nbc");
}

} // namespace
} // namespace zanvo
