#include "framework/script/ScriptEdit.h"

#include "framework/WidgetTesting.h"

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
        {"    if (a) {| }", Qt::Key_Return, "    if (a) {\n        |\n    }"},
        {"  \tx;|", Qt::Key_Return, "  \tx;\n        |"},
        {"|x", Qt::Key_Return, "\n|x"},
        {"ab|", Qt::Key_Tab, "ab  |"},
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
