/*
 * Checks the helpers that look at script text without parsing it into a tree: pairing brackets,
 * splitting a call into target, name and arguments, and finding the statement around a caret.
 * Positions are character offsets into the text, and -1 stands for no partner.
 */
#include "script/lexer/TextScanners.h"

#include "support/TestSupport.h"

namespace zanvo {
namespace {

TEST(TextScanners, DelimitersMatchOutsideStringsAndComments)
{
    // The bracket at 1 pairs with 17 because the one at 9 is inside a string and the one at 14
    // inside a comment. Those at 18 and 20 have no partner, 0 is not a bracket, and 99 is past the
    // end.
    const QString text = "f(a(b), \")\" /*(*/)) (";
    for (const auto& [offset, partner] :
         {std::pair{1, 17}, {17, 1}, {3, 5}, {18, -1}, {20, -1}, {9, -1}, {0, -1}, {99, -1}})
        EXPECT_EQ(CScriptSource(text).FindMatchingDelimiter("(", ")", offset), partner) << offset;
}

TEST(TextScanners, SplitsACall)
{
    // The target ends at the last dot outside brackets, so f(1) stays part of the path and is not
    // taken for the call.
    const CallStatementParts parts = SplitCallStatementText("_root.clips[f(1)].gotoAndPlay( 5 );");
    EXPECT_TRUE(parts.hasCall);
    EXPECT_EQ(parts.targetPath, "_root.clips[f(1)]");
    EXPECT_EQ(parts.name.text, "gotoAndPlay");
    EXPECT_EQ(parts.arguments.GetValue().TryMakeInt(), 5);
    EXPECT_FALSE(SplitCallStatementText("f('a' + b)").arguments.literal);
    const CallStatementParts stop = SplitCallStatementText("stop()");
    EXPECT_EQ(stop.targetPath + '|' + stop.name.text + '|' + stop.arguments.text, "|stop|");
    // A statement that calls nothing keeps both parts literal.
    const CallStatementParts assignment = SplitCallStatementText("a.b = 1");
    EXPECT_FALSE(assignment.hasCall);
    EXPECT_EQ(assignment.targetPath + '|' + assignment.name.text, "a|b");
    EXPECT_TRUE(assignment.name.literal && assignment.arguments.literal);
}

TEST(TextScanners, FindsTheStatementAtTheCaret)
{
    // "|" marks the caret.
    const std::pair<QString, const char*> cases[] = {
        {"a = 1;\n|b = 2;", "b = 2"},
        {"a = 1;|\nb = 2;", "a = 1"},
        {"a = 1; |b = 2;", "b = 2"},
        {"a = 1\n  b = |2\nc", "b = 2"},
        {"a = 1 +\n |2;", "a = 1 +\n 2"},
        {"a;\n|\nb;", ""},
        {"  for (i = 0; i| < 3; i++) {", "  for (i = 0; i < 3; i++)"},
        {"a = 1 +\n\n|b;", "b"},
        {"f(function () { a; }, |1);", "f(function () { a; }, 1)"},
        {"{ a; |}", "}"},
        {"{ |stop() }", "stop()"},
        {"ca|se 1: a;", "case 1:"},
        {"case 1: var a:int = b ? |c : d;", "var a:int = b ? c : d"},
        {"a; // no|te\nb;", "// note"},
        {"/* c */ |a;", "a"},
        {"f(1 }\n|b;", "b"},
        {"a; b|", "b"},
    };
    for (const auto& [marked, statement] : cases) {
        // Nothing before the marker moves when it is removed, so its index is the caret's offset
        // in the cleaned text.
        const int caret = static_cast<int>(marked.indexOf(u'|'));
        EXPECT_EQ(CScriptSource(QString(marked).remove(caret, 1)).FindStatementAt(caret).text, statement)
            << marked.toStdString();
    }
    // The statement begins behind the last token of the one before; the selection takes its terminator.
    const StatementSpan span = CScriptSource("a = 1;\nb = 2;").FindStatementAt(7);
    // The statement starts at 5, right behind the 1 of the first line, so the semicolon and line
    // break lie before its text, which runs from 7 to 12. The selection ends at 13, behind the
    // second semicolon.
    EXPECT_EQ(std::tuple(span.statementStart, span.textStart, span.textEnd, span.selectionEnd),
              std::tuple(5, 7, 12, 13));
}

} // namespace
} // namespace zanvo
