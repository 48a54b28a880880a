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
             {"\"http://x/\"&page", "\"http://x/\" add page"},
             {"\"it's\"&a&'/*'&b", "\"it's\" add a add '/*' add b"},
             {"\"a\\\"&\"&b", "\"a\\\"&\" add b"},
             {"nearTarget(m)&NEARTARGET(m)&isNearTarget(m)", "isNearTarget(m) add isNearTarget(m) add isNearTarget(m)"},
             {"NEARTARGET(m)", "NEARTARGET(m)"},
         })
        EXPECT_EQ(ConvertOldOperators(before, nullptr), after);
}

TEST(OldScripts, ComputedMembersAndLetterCase)
{
    for (const auto& [before, after] : Cases{
             {"a.[b] + a.(f(b))", "a[b] + a[f(b)]"},
             {"(b).x + [b].x + (c)[1]", "eval(b).x + eval(b).x + eval(c)[1]"},
             {"f(b).x + (1 + 2) * a.(", "f(b).x + (1 + 2) * a["},
             {"_X + MATH.sin(e) + Null + Function + '_X'", "_x + Math.sin(e) + Null + Function + '_X'"},
         })
        EXPECT_EQ(ConvertOldExpressionSyntax(before, nullptr), after);
}

TEST(OldScripts, EachChangedLineIsReportedOnce)
{
    ChangeReport report;
    for (int pass = 0; pass < 2; ++pass)
        ConvertOldOperators("a = 1;\r\n  if (x&y) {\r\n}\r\nb&c", &report);
    EXPECT_EQ(report.changedScripts, (ChangeReport::Changes{{"if (x&y) {", "if (x add y) {"}, {"b&c", "b add c"}}));
}

} // namespace
} // namespace zanvo
