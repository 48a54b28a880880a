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
    const int caret = static_cast<int>(text.indexOf(u'|'));
    edit.setPlainText(text.remove(caret, 1));
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(caret);
    edit.setTextCursor(cursor);
}

QString WithCaret(const CXEditForScript& edit)
{
    return edit.Value().insert(edit.textCursor().position(), u'|');
}

TEST(ScriptEdit, KeysIndent)
{
    const struct {
        const char* before;
        Qt::Key key;
        const char* after;
    } cases[] = {
        {"    if (a) {|", Qt::Key_Return, "    if (a) {\n        |"},
        {"    if (a) {| }", Qt::Key_Return, "    if (a) {\n        | }"},
        {"  \tx;|", Qt::Key_Return, "  \tx;\n    |"},
        {"|x", Qt::Key_Return, "\n|x"},
        {"ab|", Qt::Key_Tab, "ab    |"},
        {"  f {\n   g { }\n '{' /* { */ // {\n     |", Qt::Key_BraceRight, "  f {\n   g { }\n '{' /* { */ // {\n  }|"},
        {"  f {\n     x |", Qt::Key_BraceRight, "  f {\n     x }|"},
        {"x\n   |", Qt::Key_BraceRight, "x\n   }|"},
    };
    CXEditForScript edit(5);
    edit.SetAcceptEventScript({});
    for (const auto& test : cases) {
        SetWithCaret(edit, test.before);
        QTest::keyClick(&edit, test.key);
        EXPECT_EQ(WithCaret(edit), test.after);
    }
}

TEST(ScriptEdit, AModeSetterEndsTheEventScriptMode)
{
    QWidget window;
    auto* edit = new CXEditForScript(5, &window);
    auto* next = new QLineEdit(&window);
    ShowActive(window);
    for (const auto setMode : {&CXEditForScript::SetAcceptAny, &CXEditForScript::SetAcceptExpression,
                               &CXEditForScript::SetAcceptStatements}) {
        edit->SetAcceptEventScript({});
        edit->setFocus();
        SetWithCaret(*edit, "ab|");
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(WithCaret(*edit), "ab    |");
        EXPECT_TRUE(edit->hasFocus());
        (edit->*setMode)();
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(WithCaret(*edit), "ab    |");
        EXPECT_TRUE(next->hasFocus());
    }
}

TEST(ScriptEdit, ARightClickIsLeftToTheParent)
{
    struct HelpHost : FrameworkHost {
        HelpHost() { Install(); }
        bool ShowContextHelp(int, QWidget* control) override
        {
            helpFor = control;
            return true;
        }
        QWidget* helpFor = nullptr;
    } host;
    CXPropertyPage page(u"Page"_qs);
    auto* edit = new CXEditForScript(3);
    page.AddWidget(edit);
    ShowActive(page);
    const QPoint inside(4, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, edit->viewport()->mapToGlobal(inside));
    // A menu of the field's own would wait for a choice.
    QTimer::singleShot(0, qApp, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    QApplication::sendEvent(edit->viewport(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(host.helpFor, edit);
}

TEST(ScriptEdit, TheScriptFontIsTheOneTheStringTableNames)
{
    const QString fixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    SetTextReplacements({{{IDS_SCRIPT_EDITOR_FONT.id, fixed}}, {}});
    CXEditForScript edit;
    EXPECT_EQ(edit.font().family(), fixed);
    edit.SetScriptFont(false);
    EXPECT_NE(edit.font().family(), fixed);
    SetTextReplacements({});
}

TEST(ScriptEdit, InvalidTextTurnsRedAfterAPause)
{
    const int usualPause = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(1);
    CXEditForScript edit;
    const auto becomes = [&edit](const QColor& colour) {
        return QTest::qWaitFor([&] { return edit.palette().text().color() == colour; });
    };
    TypeInto(&edit, "a + (b");
    EXPECT_TRUE(becomes(kInvalidScriptColour));
    QTest::keyClick(&edit, ')');
    EXPECT_TRUE(becomes(kValidScriptColour));
    TypeInto(&edit, "if (a) b = 1;");
    EXPECT_TRUE(becomes(kInvalidScriptColour));
    edit.SetAcceptAny();
    EXPECT_TRUE(becomes(kValidScriptColour));
    edit.SetAcceptExpression();
    EXPECT_TRUE(becomes(kInvalidScriptColour));
    QApplication::setDoubleClickInterval(usualPause);
}

TEST(ScriptCombo, IsColouredOnlyInScriptMode)
{
    CXComboBoxForScript combo;
    combo.SetValue("(a");
    EXPECT_NE(combo.lineEdit()->palette().text().color(), kInvalidScriptColour);
    combo.SetScriptMode(true);
    EXPECT_EQ(combo.lineEdit()->palette().text().color(), kInvalidScriptColour);
    combo.SetValue("(a)");
    EXPECT_EQ(combo.lineEdit()->palette().text().color(), kValidScriptColour);
}

TEST(ScriptEdit, MenuTextsLoseTheirPlaceholders)
{
    const std::pair<const char*, const char*> cases[] = {
        {"eval({string})", "eval(|)"}, {"{cond} ? {then} : {else}", "?|:"}, {"&&&& { and }", "&&|"}};
    CXEditForScript edit;
    for (const auto& [caption, expected] : cases) {
        edit.clear();
        edit.InsertMenuText(caption);
        EXPECT_EQ(WithCaret(edit), expected);
    }
    edit.SetValue("a\r\n+\tb");
    EXPECT_EQ(edit.Value(), "a+ b");
}

} // namespace
} // namespace zanvo
