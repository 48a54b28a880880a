/*
 * Checks what script text evaluates and compiles to, mostly through tables of script texts paired
 * with expected results. Fixture tests pass a text through Run, which evaluates it against a fresh
 * scope and turns the value or the warning into one comparable string. Others parse a text into a
 * tree and call its separate evaluation entry points, or drive the constant helpers and the
 * compile passes directly. Warnings and the current script error live outside the tests' own
 * objects, so the order of clearing, running and checking matters.
 */
#include "platform/CodePage.h"
#include "script/ScriptCompilation.h"
#include "script/ScriptErrors.h"
#include "script/ScriptEvaluation.h"
#include "script/lexer/ScriptTokenStream.h"
#include "script/objects/ZSFunction.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSScope.h"
#include "script/parser/ScriptParser.h"
#include "script/tree/Access.h"
#include "script/tree/Names.h"
#include "support/TestSupport.h"
#include "swf/Swf.h"

namespace zanvo {
namespace {

using Cases = std::initializer_list<std::pair<const char*, const char*>>;

// Holds the two objects that scripts run against: global, and self, which a script sees as this
// and in which its plain variables land. Each test gets a new pair, but cases within one test
// share them.
class ScriptEvaluation : public testing::Test {
protected:
    // The value, with a text in quotes; or the message of the error.
    QString Run(const QString& text, int version = 0, ScriptSyntax syntax = ScriptSyntax::Expression)
    {
        CZSScope scope;
        scope.Init(self, global.get());
        CScriptCodeContext context{.version = version, .scope = &scope};
        ClearReportedWarnings();
        // The recorder outlives a single run, so a warning left from an earlier case would
        // otherwise be taken for this one's result.
        Recorded().warningLines.clear();
        const CZSValue value = EvaluateScriptText(text, syntax, context, true);
        // A warning takes precedence over the value. Only the text before the first " in " is
        // kept, so "cannot evaluate in expression: ..." becomes "cannot evaluate". An expected
        // message must therefore not contain that separator itself; "36 inclusive" is fine,
        // because no space follows the "in".
        if (!Recorded().warningLines.isEmpty())
            return Recorded().warningLines.last().section(" in ", 0, 0);
        // The quotes keep a text apart from a number that prints alike: '1' + 2 gives '12' with
        // quotes, while 1 + 2 gives a bare 3. They also separate the text 'undefined' from the
        // undefined value.
        return value.IsString()      ? u'\'' + value.ToString() + u'\''
               : value.IsUndefined() ? "undefined"
                                     : value.ToString();
    }

    void Expect(Cases cases, int version = 0, ScriptSyntax syntax = ScriptSyntax::Expression)
    {
        for (const auto& [text, result] : cases) {
            // Variables stored by one case must not reach the next. This also wipes properties a
            // test has put on self, so tests that prepare self call Run directly.
            self->RemoveAllProperties();
            EXPECT_EQ(Run(text, version, syntax), result) << text;
        }
    }

    // Must stay declared before self: members are initialised in declaration order, and self is
    // built from this pointer.
    CSmartHandle<CZSGlobal> global = MakeScriptObject<CZSGlobal>();
    ScriptObjectHandle self = MakeScriptObject<CZSObject>(global.get());
};

TEST_F(ScriptEvaluation, FoldsOperators)
{
    // Results very near zero become 0: in doubles 0.3 - 0.1 - 0.2 leaves about -2.8e-17. Shift
    // counts wrap at 32, so 1 << 33 equals 1 << 1. Bitwise precedence is &, then ^, then |: ~5 & 6
    // is 2, 8 ^ 1 is 9, and 2 | 9 is 11. The words plus and add force a numeric sum and a joined
    // text, and lt compares as text, which puts 10 before 9.
    Expect({{"0.3 - 0.1 - 0.2", "0"},
            {"1e-11 / 5", "0"},
            {"5 / 0", "Infinity"},
            {"0 / 0", "NaN"},
            {"-7 % 3", "-1"},
            {"'3' - 1", "2"},
            {"'1' + 2", "'12'"},
            {"'1' plus 2", "3"},
            {"1 add 2", "'12'"},
            {"1 << 33", "2"},
            {"-8 >> 1", "-4"},
            {"~5 & 6 | 8 ^ 1", "11"},
            {"-true", "-1"},
            {"+'5'", "5"},
            {"'10' < '9'", "true"},
            {"10 < 9", "false"},
            {"10 lt 9", "true"},
            {"2 >= 2", "true"},
            {"2 > 2", "false"},
            {"0/0 >= 1", "true"},
            {"1 <> true", "false"},
            {"1 eq '1'", "true"},
            {"0 || 5", "5"},
            {"1 and 0", "0"},
            {"0 ? 1 : (2, 3)", "3"},
            {"typeof null", "'null'"},
            {"Key.Q + Key.n5 + Key.enter", "179"},
            {"_parent", "'..'"},
            {"unknown", "undefined"},
            {"function() {}", "cannot evaluate"}});
}

TEST_F(ScriptEvaluation, FoldsToWhatAPlayingMovieComputes)
{
    // Arithmetic is done in doubles and does not wrap at 32 bits, while bit operators do:
    // 4294967297 is 2^32 + 1, so | 0 leaves 1. The factor 1e-11 keeps its value inside a product,
    // although a quotient that small becomes 0 in the test above.
    Expect({{"100000 * 100000", "10000000000"},
            {"2147483647 + 1", "2147483648"},
            {"-2147483647 - 2", "-2147483649"},
            {"-1 >>> 0", "4294967295"},
            {"4294967297 | 0", "1"},
            {"1e-11 * 1e20", "1000000000"},
            {"1 == '1'", "true"},
            {"1 === true", "false"},
            {"1 === 2 / 2", "true"},
            {"null == undefined", "true"},
            {"null == 0", "false"},
            {"!''", "true"},
            {"!undefined", "true"},
            {"{} ? 1 : 2", "1"}});
    // The trailing 4 is the script version. A text counts by its leading digits, so '12abc' * 2 is
    // 24, and true joins a text as 1.
    Expect({{"'12abc' * 2", "24"}, {"'' + true", "'1'"}, {"$EXPORT", "4"}}, 4);
    // Checked after the version 4 cases, since the flag is global and must read true once they
    // have run.
    EXPECT_TRUE(ScriptSwf5Semantics);
}

// A run that does not reset keeps the error kept before it and leaves its own syntax error unreported; the
// failure of the evaluation itself is reported either way.
TEST_F(ScriptEvaluation, ReportsSyntaxErrorsOnlyWhenItResetsTheErrors)
{
    CZSScope scope;
    scope.Init(self, global.get());
    CScriptCodeContext context{.scope = &scope};
    Recorded().warningLines.clear();
    ClearScriptError();
    SetScriptErrorMessage("earlier");
    EXPECT_TRUE(EvaluateScriptText("1 +", ScriptSyntax::Expression, context, false).IsUndefined());
    EXPECT_EQ(GetScriptError().message, "earlier");
    EXPECT_TRUE(Recorded().warningLines.isEmpty());

    // With no earlier error kept, a failing call is reported even though the run does not reset.
    ClearScriptError();
    EvaluateScriptText("max()", ScriptSyntax::Expression, context, false);
    ASSERT_EQ(Recorded().warningLines.size(), 1);
    EXPECT_TRUE(Recorded().warningLines[0].startsWith("Function or method max"))
        << Recorded().warningLines[0].toStdString();
    EXPECT_TRUE(Recorded().warningLines[0].contains(" in expression:\r\n"));

    // EvaluateExpressionText is called with an error already kept and must still report its own
    // syntax error, unlike the first run above.
    SetScriptErrorMessage("earlier");
    EXPECT_TRUE(EvaluateExpressionText("1 +", context).IsUndefined());
    ASSERT_EQ(Recorded().warningLines.size(), 2);
    EXPECT_TRUE(Recorded().warningLines[1].startsWith("Expecting")) << Recorded().warningLines[1].toStdString();
    // The context is shared with the failing runs above, so its valid flag is set again before a
    // text that has to succeed.
    context.valid = true;
    // The value of a statement list is that of its last expression: b = 2 * 3.
    EXPECT_EQ(EvaluateStatementsText("a = 2; b = a * 3", context).ToInt(), 6);
}

TEST_F(ScriptEvaluation, RunsStatements)
{
    // Cases worth tracing: y takes 1 before x becomes 2, then ++x gives 3, so add joins '13'. -8
    // is 0xFFFFFFF8, and an unsigned shift by 28 leaves 15. A constant's name is not replaced as a
    // key or after a dot, so eval('k') * o.k is 3 * 4. In o.a[i++] += 10 the index is evaluated
    // once: element 0 becomes 11 and i ends at 1.
    Expect({{"x = 1; y = x++; z = y add ++x", "'13'"},
            {"x = -8; x >>>= 28", "15"},
            {"s = 0; for (i = 1; i <= 4; i++) s += i", "10"},
            {"i = 0; while (i < 3) i++; do i *= 2; while (i < 5)", "6"},
            {"x = 2; if (x == 1) r = 'a'; else if (x == 2) r = 'b'; else r = 'c'", "'b'"},
            {"s = ''; for (var k in [1, 2, 3, 4]) s += k", "'3012'"},
            {"try { x = 1 } catch (e) { x = 5 } finally { x += 1 }", "2"},
            {"switch (5) { case 1: a = 1; case 2: a += 2; }", "3"},
            {"const k = 3; o = {k: 4}; r = eval('k') * o.k", "12"},
            {"const k = 1; const k = k + 1; r = k * 1", "2"},
            {"eval('a' + 1) = 7; r = a1", "7"},
            {"o = {p: {q: {}}}; o.p.q.r = 5; r = o.p.q.r", "5"},
            {"o = {a: [1, 2]}; i = 0; o.a[i++] += 10; r = o.a add i", "'[11,2]1'"},
            {"const s = 'x'; var n:Number = s", "Expecting Number but found String"},
            {"r = eval('nothing')", "cannot evaluate"}},
           0, ScriptSyntax::Statements);
}

TEST_F(ScriptEvaluation, StopsWhatWouldNeverEnd)
{
    constexpr const char* kTooLong = "cannot evaluate - the script runs too long";
    // The loops strain different things. The first only spins, while s += s doubles a text each
    // turn: from 2 characters, 30 turns make 2^31, so a limit on turns alone could come too late.
    // The last loop does end, through break, and yields no value, hence the shorter message.
    Expect({{"for (;;);", kTooLong},
            {"s = 'ab'; do s += s; while (true)", kTooLong},
            {"while (true) a = [a, a]", kTooLong},
            {"while (true) break", "cannot evaluate"}},
           0, ScriptSyntax::Statements);
}

TEST_F(ScriptEvaluation, CallsNativeMethodsOnTheirObject)
{
    const auto shape = MakeScriptObject<CZSObject>(global.get());
    shape->SetProperty("size", 10);
    // The function reads size from its this object, which lets the call below show which object it
    // was given.
    shape->SetProperty("grow", MakeScriptObject<CZSFunctionNative>(global.get(), [](CZSScope* scope, auto& arguments) {
                           return scope->GetThis()->Get("size").Add(arguments[0]);
                       }));
    self->SetProperty("shape", shape);
    self->SetProperty("size", 1);
    // The argument is looked up on self and this is shape, so the sum is 10 + 1. With this as self
    // it would be 2; with the argument looked up on shape, 20.
    EXPECT_EQ(Run("this.shape.grow(size)"), "11");
    // A missing method gives undefined without a warning, since Run would have returned the
    // warning's text instead.
    EXPECT_EQ(Run("shape.absent()"), "undefined");
}

TEST_F(ScriptEvaluation, ComputesMathFunctions)
{
    // Rounding hides floating-point noise in the degree functions: 0.5 + 0.5 + 1 gives 200, and 90
    // + 60 + 45 + 90 gives 285. A half rounds upwards, so round(-1.5) is -1. The chain of random
    // calls holds only conditions that must be false for whatever number is drawn, which keeps the
    // result stable.
    Expect({{"Math.abs(-2) + sign(-0.5)", "1"},
            {"Math.PI == radians(degrees(PI))", "true"},
            {"round(100 * (sindeg(30) + cosdeg(60) + tandeg(45)))", "200"},
            {"round(asindeg(1) + acosdeg(0.5) + atandeg(1) + atan2deg(1, 0))", "285"},
            {"sin(asin(0.5)) + cos(acos(0.25)) + tan(atan(2)) + atan2(0, 1)", "2.75"},
            {"ceil(1.2) add floor(-1.2) add round(-1.5)", "'2-2-1'"},
            {"pow(2, -3) + pow(4, 0.5) + sqrt(9)", "5.125"},
            {"log(exp(2)) + log10(1000)", "5"},
            {"clamp(5, 0, 3) add clamp(-1, 0, 3) add max(1, 7, 2) add min(4, 2)", "'3072'"},
            {"approach(10, 0, 0.25)", "2.5"},
            {"distance(1, 1, 4, 5) + distancesq(0, 0, 1, 2)", "10"},
            {"chance(0) or !chance(101) or random() > 1 or randomInt(0) or randomRange(10, 20) < 10", "false"},
            {"max()", "Function or method max doesn't have the correct number of values between the ()"},
            {"sin('a')", "Function or method sin was expecting a value to be a number"}});
}

TEST_F(ScriptEvaluation, ComputesStringFunctions)
{
    // The two forms of substring differ. The method takes zero-based start and end and swaps them
    // when reversed, so (3, 1) gives 'el'; the function takes a one-based start and a length, so
    // (2, 3) gives 'ell'. Positions past the end yield an empty text or 0, not a warning.
    Expect({{"'hello'.charAt(1).toUpperCase()", "'E'"},
            {"'hello'.charAt(9)", "''"},
            {"charCodeAt('hello', 9)", "0"},
            {"'hello'.slice(-3)", "'llo'"},
            {"slice('hello', 3, 1)", "''"},
            {"'hello'.substr(-4, 3)", "'ell'"},
            {"'hello'.substring(3, 1)", "'el'"},
            {"substring('hello', 2, 3)", "'ell'"},
            {"'hello'.indexOf('l', 3)", "3"},
            {"'hello'.indexOf('')", "0"},
            {"'aaa'.lastIndexOf('aa')", "1"},
            {"lastIndexOf('abab', 'b', 2)", "1"},
            {"'A'.concat(1, 'B').toLowerCase()", "'a1b'"},
            {"fromCharCode(72, 105) + chr(33)", "'Hi!'"},
            {"trim(' a ') + trimLeft(' b ') + trimRight(' c ')", "'ab  c'"},
            {"trim(5)", "Function or method trim was expecting a value to be a string"},
            {"length(12)", "Function or method length was expecting a value to be a string"},
            {"mbord(true)", "Function or method mbord was expecting a value to be a string"}});
}

TEST_F(ScriptEvaluation, CountsCodePageBytesBeforeVersion6)
{
    // In code page 936 the character is the two bytes 214 and 208. ord gives the first byte, mbord
    // gives 214 * 256 + 208 = 54992, and chr(214) is half a character, so it yields nothing.
    kAnsiCodePage.Set(936);
    Expect({{"length('中')", "2"},
            {"mblength('中')", "1"},
            {"ord('中')", "214"},
            {"mbord('中')", "54992"},
            {"mbchr(54992)", "'中'"},
            {"chr(214)", "''"}},
           5);
    // From version 6 on the same functions count characters and use Unicode values; 20013 is
    // U+4E2D.
    Expect({{"length('中')", "1"}, {"ord('中')", "20013"}, {"chr(20013)", "'中'"}}, 6);
}

TEST_F(ScriptEvaluation, ComputesConversions)
{
    // int cuts towards zero. A leading 0 means octal here, so '-010' is -8, and parseInt('0x1F',
    // 16) + parseInt('010') is 31 + 8.
    Expect({{"int('3.9') add int(-3.9)", "'3-3'"},
            {"Number('0x1F') add Number('-010')", "'31-8'"},
            {"parseFloat('1.5kg')", "1.5"},
            {"parseInt('0x1F', 16) + parseInt('010')", "39"},
            {"toString(255, 16)", "'ff'"},
            {"String(1.5) + (2).toString()", "'1.52'"},
            {"isNan('abc') && !isNan('5')", "true"},
            {"isFinite(1 / 0)", "false"},
            {"Boolean(2)", "true"},
            {"getVersion()", "'ZANVO 4,0,0,0'"},
            {"parseInt('12', 40)", "Base for parseInt must be between 2 and 36 inclusive"}},
           6);
    // Prefixes depend on the version: hexadecimal text is not a number in version 5, and in
    // version 4 a leading 0 is plain decimal.
    Expect({{"Number('0x1F')", "NaN"}}, 5);
    Expect({{"parseInt('010.9')", "10"}}, 4);
}

// Parses one expression into a tree. The source and the stream end with this call, so the tree
// must stay usable without them.
ScriptNode Parsed(const QString& text)
{
    CScriptSource source(text);
    source.Preprocess();
    CScriptTokenStream stream(&source);
    return CScriptParser(stream).ParseExpression();
}

TEST_F(ScriptEvaluation, BuildsArraysAndObjectsFromTheirInitialisers)
{
    Expect({{"a = [1, 'b']; r = a.length add a[1]", "'2b'"}, {"o = {a: 1, b: 2}; r = o.a + o.b", "3"}}, 0,
           ScriptSyntax::Statements);
    // Only names can be keys: any other key leaves the object empty, and its values are not computed.
    CZSScope scope;
    scope.Init(self, global.get());
    CScriptCodeContext context{.scope = &scope};
    const auto id = [](const char* name) { return std::make_shared<CScript_Id>(name); };
    const auto assignment = Parsed("x = 1");
    // Built by hand as alternating keys and values: a: 2, then 3: (x = 1). The second key is no
    // name, so even the valid a is dropped, and x staying unset shows that the assignment never
    // ran.
    const CScript_Method keyedByNumber(id("{"), {id("a"), Parsed("2"), Parsed("3"), assignment});
    const CZSValue object = keyedByNumber.Evaluate(context);
    ASSERT_TRUE(object.IsObject());
    EXPECT_TRUE(object.ToObject()->Get("a").IsUndefined());
    EXPECT_TRUE(self->Get("x").IsUndefined());
    // A key without a value gives undefined rather than an empty object.
    EXPECT_TRUE(CScript_Method(id("{"), {id("a")}).Evaluate(context).IsUndefined());
}

// Outside a movie a sum follows its operands' types: _x is a number, _name a text, x of no known type.
TEST_F(ScriptEvaluation, ASumFollowsTheTypesOfItsOperands)
{
    // The stored values have the opposite kind to what their names suggest, so the name visibly
    // decides: _x holds the text 5 yet adds to 6, and _name holds the number 2 yet joins to '21'.
    const std::pair<const char*, const char*> cases[] = {
        {"_x + 1", "6"}, {"_name + 1", "'21'"}, {"x + 1", "'51'"}, {"_x + x", "'55'"}, {"_name += 1", "'21'"}};
    for (const auto& [text, result] : cases) {
        // Set up anew for each case, because _name += 1 stores its result.
        self->RemoveAllProperties();
        self->SetProperty("_x", QString("5"));
        self->SetProperty("_name", 2);
        self->SetProperty("x", QString("5"));
        EXPECT_EQ(Run(text), result) << text;
    }
    EXPECT_EQ(Run("2 + 3").toStdString(), "5");
}

TEST_F(ScriptEvaluation, ADetachedEvaluationNeitherReadsNorStores)
{
    self->SetProperty("x", 5);
    // An assignment still yields its value; a prefix step yields what the place holds after it.
    const std::pair<const char*, const char*> cases[] = {
        {"x", "undefined"}, {"x = 3", "3"}, {"x++", "undefined"}, {"++x", "undefined"}, {"1, 2 + x", "2"}};
    for (const auto& [text, result] : cases) {
        const CZSValue value = Parsed(text)->EvaluateDetached();
        // ToString drops the difference between text and number, so these results carry no quotes,
        // unlike those of Run.
        EXPECT_EQ(value.IsUndefined() ? "undefined" : value.ToString(), result) << text;
    }
    // Neither x = 3 nor the two steps may have reached the object.
    EXPECT_EQ(self->Get("x").ToInt(), 5);
}

TEST_F(ScriptEvaluation, CommaEvaluatesBothSidesTheSameWay)
{
    CZSScope scope;
    scope.Init(self, global.get());
    CScriptCodeContext context{.scope = &scope};
    self->SetProperty("x", 1);
    // The context does have a scope, but this entry point must ignore it on both sides of the
    // comma: x is neither stored nor read.
    EXPECT_TRUE(Parsed("x = 2, x")->EvaluateWithoutScope(context).IsUndefined());
    EXPECT_EQ(self->Get("x").ToInt(), 1);
    // Here the left side does store, so the right side reads 1 + 2.
    EXPECT_EQ(Parsed("x += 2, x")->EvaluateNamed(context, "unused").ToInt(), 3);

    const auto holder = MakeScriptObject<CZSObject>(global.get());
    holder->SetProperty("y", 7);
    self->SetProperty("o", holder);
    const ScriptNode object = Parsed("o");
    // Both sides look y up in the holder. If the right side fell back to the scope, y would be
    // undefined there instead of giving 7 + 1.
    EXPECT_EQ(Parsed("y, y + 1")->EvaluateInObject(context, object).ToInt(), 8);
    EXPECT_EQ(Parsed("y")->EvaluateOn(context, "", object).ToInt(), 7);
    // Without an object the lookup falls back to the scope, where x is 3 by now.
    EXPECT_EQ(Parsed("x")->EvaluateOn(context, "", nullptr).ToInt(), 3);
    // x holds a number, so there is no object to look in.
    EXPECT_TRUE(Parsed("y")->EvaluateInObject(context, Parsed("x")).IsUndefined());
}

TEST_F(ScriptEvaluation, ADeclaredConstantCountsOnlyWhileItsValueIsConstant)
{
    CZSScope scope;
    scope.Init(self, global.get());
    self->SetProperty("v", 2);
    CScriptCodeContext context{.scope = &scope};
    // k rests on the variable v, so it yields undefined although v is 2, and the context stays
    // valid. c is a plain 4 and counts both by name and through eval.
    context.constants.insert("k", Parsed("v + 1"));
    context.constants.insert("c", Parsed("4"));
    for (const char* text : {"k", "eval('k')"}) {
        EXPECT_TRUE(Parsed(text)->Evaluate(context).IsUndefined()) << text;
        EXPECT_TRUE(context.valid) << text;
    }
    EXPECT_EQ(Parsed("c + eval('c')")->Evaluate(context).ToInt(), 8);
}

TEST(ConstantText, AnswersOnlyForConstantsAndReportsNothing)
{
    // Without a place for the value, a constant is not evaluated, so a call that would fail still answers.
    for (const char* text : {"1 + 2", "max()", "sin('x')"})
        EXPECT_TRUE(EvaluateConstantText(text)) << text;
    CZSValue value;
    // Asking for the value forces the evaluation, and the failing call then makes the answer
    // false.
    EXPECT_FALSE(EvaluateConstantText("max()", &value));
    for (const char* text : {"", "x"})
        EXPECT_FALSE(EvaluateConstantText(text)) << text;

    EXPECT_EQ(EvaluateConstantInt("1 + 2"), 3);
    EXPECT_EQ(EvaluateConstantString("'a' + 1"), "a1");
    // The text need not end with the constant.
    EXPECT_EQ(EvaluateConstantInt("1 2"), 1);
    // This form wants a whole number from a complete, valid text: 2.5 is not cut to 2 and '3' is
    // not converted.
    for (const char* text : {"", "x", "2.5", "'3'", "1 +", "max()", "$export"})
        EXPECT_FALSE(EvaluateConstantInt(text)) << text;
    // Nothing is cleared in this test beforehand, so it relies on a recorder that starts out
    // empty.
    EXPECT_TRUE(Recorded().warningLines.isEmpty());
}

// Unlike the exact forms above, any number answers with its integer part and only a string answers as text.
TEST(ConstantText, TriesANumberOrAStringByTheValuesKind)
{
    // An empty optional means the helper must decline. true and the variable x are declined by
    // both.
    struct Case {
        const char* text;
        std::optional<int> integer;
        std::optional<QString> string;
    };
    const Case cases[] = {
        {"2.5", 2, std::nullopt},        {"1 + 2", 3, std::nullopt},           {"'3'", std::nullopt, "3"},
        {"'a' + 1", std::nullopt, "a1"}, {"true", std::nullopt, std::nullopt}, {"x", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryEvaluateInteger(c.text), c.integer) << c.text;
        EXPECT_EQ(TryEvaluateString(c.text), c.string) << c.text;
    }
}

TEST(ScriptCompilation, ReportsErrorsOnceWithTheKindOfScript)
{
    ClearScriptError();
    CSwf swf;
    CScriptSource source("x = ");
    source.Preprocess("main");
    CScriptTokenStream stream(&source);
    // The export pass meets the syntax error but only keeps it, returning 0 without a warning.
    EXPECT_EQ(RunScriptExportPass(stream, &swf, nullptr), 0);
    EXPECT_TRUE(Recorded().warningLines.isEmpty());
    // The scans leave the error for the compile that follows them.
    CScriptSource fine("stop();");
    fine.Preprocess("other");
    CScriptTokenStream fineStream(&fine);
    ScriptLabelScan scan;
    RunScriptLabelPass(fineStream, scan, nullptr);
    EXPECT_TRUE(scan.callsStop);
    EXPECT_TRUE(GetScriptError().message.endsWith("after '='"));

    // The same stream is read again from the start. The compile now reports the kept error, so two
    // passes over the faulty text give one line.
    EXPECT_EQ(CompileScriptStatements(stream, swf, nullptr), 0);
    CompileScriptValue("sin(1, 2)", swf, nullptr);
    // The stream points at this source, so changing the text in place is enough to compile
    // something else through it.
    source.SetText(";");
    source.Preprocess("main");
    // The text itself is valid; the error flag set on the output is what makes this compile report
    // a failure.
    swf.SetOutputError(true);
    CompileScriptStatements(stream, swf, nullptr);

    const QStringList& lines = Recorded().warningLines;
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("after '=' in script:\r\n\r\nmain, line 1: x = "));
    EXPECT_TRUE(lines[1].endsWith("() in expression:\r\n\r\nsin(1, 2)"));
    EXPECT_TRUE(lines[2].contains("too long or complex in '' in statement:\r\n"));
}

// The compiles run in the context as it is given: in its pass, and without a writer when it has none.
TEST(ScriptCompilation, RunsInTheContextAsGiven)
{
    CScriptSource empty(";");
    empty.Preprocess("main");
    CScriptTokenStream emptyStream(&empty);
    // With no writer the compile produces nothing and returns 0, yet this is no failure: valid
    // stays true and the pass is not switched to Compile.
    CScriptCodeContext unwritten{.pass = ScriptPass::Label};
    EXPECT_EQ(CompileScriptStatements(emptyStream, unwritten), 0);
    EXPECT_TRUE(unwritten.valid);
    EXPECT_EQ(unwritten.pass, ScriptPass::Label);

    CSwf swf;
    CScriptCodeContext writing = CScriptCodeContext::For(&swf, nullptr);
    EXPECT_GT(CompileScriptValue("a + 1", writing), 0);
    EXPECT_EQ(writing.pass, ScriptPass::Compile);

    // A scan with a context leaves what it found there.
    CScriptSource declared("var a, b; setLabel('x'); stop();");
    declared.Preprocess("main");
    CScriptTokenStream declaredStream(&declared);
    CScriptCodeContext scan;
    // The result is the number of declared variables, and their names are kept in order of
    // declaration.
    EXPECT_EQ(RunScriptVariablePass(declaredStream, scan), 2);
    EXPECT_EQ(scan.variables, QStringList({"a", "b"}));
    // The label pass reuses the stream the variable pass has read, so a pass must begin at the
    // start of the text. It also sets the context's pass to Label.
    RunScriptLabelPass(declaredStream, scan);
    EXPECT_EQ(scan.pass, ScriptPass::Label);
    EXPECT_EQ(scan.labels, QStringList({"x"}));
    EXPECT_TRUE(scan.callsStop);
}

} // namespace
} // namespace zanvo
