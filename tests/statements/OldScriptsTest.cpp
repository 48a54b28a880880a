#include "statements/OldScripts.h"

#include "model/movie/ChangeReport.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

using Cases = std::initializer_list<std::pair<const char*, const char*>>;

TEST(OldScripts, OperatorsChangeOutsideStringsAndComments)
{
    for (const auto& [before, after] : Cases{
             {"a & b && c", "a  add  b && c"},
             {"'a&b' /* & */ // a&b\n&", "'a&b' /* & */ // a&b\n add "},
             // A comment opener inside a string or a line comment begins nothing.
             {"\"http://x/\"&page", "\"http://x/\" add page"},
             {"// a /* b\n&c", "// a /* b\n add c"},
             {"\"it's\"&a&'/*'&b", "\"it's\" add a add '/*' add b"},
             // Old strings have no escapes: a doubled quote stays inside, a backslash does not.
             {"'it''s&'&b", "'it''s&' add b"},
             {"\"a\\\"&\"&b", "\"a\\\" add \"&b"},
             {"nearTarget(m)&NEARTARGET(m)&isNearTarget(m)", "isNearTarget(m) add isNearTarget(m) add isNearTarget(m)"},
             {"x & NEARTARGET(m)", "x  add  isNearTarget(m)"},
             {"NEARTARGET(m)", "NEARTARGET(m)"},
             // Only the name itself, and only with something after it.
             {"linearTarget(m)&_nearTarget&nearTargets&a.nearTarget(m)&nearTarget",
              "linearTarget(m) add _nearTarget add nearTargets add a.isNearTarget(m) add nearTarget"},
         })
        EXPECT_EQ(ConvertOldOperators(before, nullptr), after);
}

TEST(OldScripts, ComputedMembersAndLetterCase)
{
    for (const auto& [before, after] : Cases{
             {"a.[b] + a.(f(b))", "a[b] + a[f(b)]"},
             {"(b).x + [b].x + (c)[1]", "eval(b).x + eval(b).x + eval(c)[1]"},
             {"f(b).x + (1 + 2) * a.(", "f(b).x + (1 + 2) * a["},
             // A stray character does not end an operand either.
             {"@(b).x", "@eval(b).x"},
             {"_X + MATH.sin(e) + Null + Function + '_X'", "_x + Math.sin(e) + Null + Function + '_X'"},
             // A property name is lowered whole, not only up to its first lower-case letter.
             {"_xScale = _X_SCALE", "_xscale = _X_SCALE"},
         })
        EXPECT_EQ(ConvertOldExpressionSyntax(before, nullptr), after);
}

TEST(OldScripts, EachChangedLineIsReportedOnce)
{
    ChangeReport report;
    for (int pass = 0; pass < 2; ++pass) {
        ConvertOldOperators("if (x & y) {", &report);
        ConvertOldOperators("a = 1;\r\n  if (x&y) {\r\n}\r\nb&c", &report);
    }
    EXPECT_EQ(report.changedScripts,
              (ChangeReport::Changes{
                  {"if (x & y) {", "if (x  add  y) {"}, {"if (x&y) {", "if (x add y) {"}, {"b&c", "b add c"}}));
}

TEST(OldScripts, TheReportListsChangedScriptsAfterTheOtherCorrections)
{
    ChangeReport report;
    report.unlinkedInstances.emplace_back("a", "b");
    ConvertOldOperators("if (x & y) {", &report);
    EXPECT_EQ(report.ToText(),
              "This movie has been modified so that it functions correctly.\n"
              "\nThese instances showed the symbol they are part of and were emptied:\n* 'a' in 'b'\n"
              "\nThis movie uses script that will no longer\nwork and has made the following changes:\n"
              "* Changed script\n    if (x & y) {\n  to\n    if (x  add  y) {\n");
    EXPECT_EQ(ChangeReport().ToText(), "");
}

// Texts whose lines do not pair up: each difference is reported with the visible part of its line.
TEST(OldScripts, AChangeIsWidenedToItsLine)
{
    for (const auto& [before, after, changes] :
         std::initializer_list<std::tuple<QString, QString, ChangeReport::Changes>>{
             {"a\n  b = 1;  \nc", "a\n  b = 2;  \nc", {{"b = 1;", "b = 2;"}}},
             {"x\ny", "x\ny\nz", {{"", "z"}}},
             {"p = 1;\nq = 2;", "p = 1;", {{"q = 2;", ""}}},
             {"f(a); g(b);\nh", "f(A); g(B);\nH", {{"f(a); g(b);", "f(A); g(B);"}, {"h", "H"}}},
         }) {
        SCOPED_TRACE(before.toStdString());
        ChangeReport report;
        RecordScriptChange(before, after, &report);
        EXPECT_EQ(report.changedScripts, changes);
    }
}

} // namespace
} // namespace zanvo
