/*
 * Feeds script text through the parser and checks the tree, the message or the tree's answers that
 * come out; the ScriptErrors tests call the raising functions directly. Most tests are tables:
 * text goes through Parse, which yields a tree, or through ErrorOf, which yields a message. They
 * share one kept script error, and the first one raised stays until it is cleared or reported.
 * Tests that raise errors or drive the parser themselves therefore clear it first, and tests that
 * name an error source set it back to empty, so that nothing reaches the next test.
 */
#include "script/ScriptErrors.h"
#include "script/ScriptParsing.h"
#include "script/lexer/ScriptTokenStream.h"
#include "script/parser/ScriptParser.h"
#include "script/tree/Access.h"
#include "script/tree/BinaryOperators.h"
#include "script/tree/Names.h"
#include "script/tree/Statements.h"
#include "support/TestSupport.h"
#include "swf/Swf.h"

namespace zanvo {
namespace {

ScriptNode Parse(const QString& text, ScriptSyntax syntax = ScriptSyntax::Expression)
{
    CScriptSource source(text);
    source.Preprocess("main");
    CScriptTokenStream stream(&source);
    return ParseScriptTree(stream, syntax, true);
}

// Gives "none" for text that parses, so one string comparison covers success and failure. The kept
// error is left in place on failure, which lets a caller go on to read its offset from
// GetScriptError().
QString ErrorOf(const QString& text)
{
    return ParseScriptText(text, ScriptSyntax::Statements) ? "none" : GetScriptError().message;
}

// The grouping of a tree: operands in parentheses, argument lists in brackets.
QString Shape(const ScriptNode& node)
{
    // The cast also takes a null node and yields null, so a failed parse and a leaf both leave
    // through the return below, as "failed" and as the token text.
    const auto* unary = dynamic_cast<const CScript_Unary*>(node.get());
    if (!unary)
        return node ? node->GetTokenText() : "failed";
    // Operators are not written out, just operands: "a - b" becomes "(a b)", and "-x++--" becomes
    // "(((x)))", one pair for each of its three unary operators.
    QStringList parts{Shape(unary->GetOperand1())};
    // Has to come before the binary and ternary checks, because it returns with the bracketed
    // form. The first operand is what is called or subscripted, so "f(new C, d)" gives "[f [new C]
    // d]".
    if (const auto* call = dynamic_cast<const CScript_ArgPlusNary*>(unary)) {
        for (const ScriptNode& argument : call->GetArguments())
            parts.append(Shape(argument));
        return u'[' + parts.join(u' ') + u']';
    }
    if (const auto* binary = dynamic_cast<const CScript_Binary*>(unary))
        parts.append(Shape(binary->GetOperand2()));
    // This check follows the binary one without an else, because a ternary passes both: "c ? d :
    // e" takes d from the binary step and e from this one, giving "(c d e)".
    if (const auto* ternary = dynamic_cast<const CScript_Ternary*>(unary))
        parts.append(Shape(ternary->GetOperand3()));
    return u'(' + parts.join(u' ') + u')';
}

// Precedence and associativity show as nesting. Subtraction groups to the left, so "a - b - c * d"
// is "((a b) (c d))", while assignment groups to the right, so "a = b += c" is "(a (b c))". The
// comma binds loosest and ends up outermost.
TEST(ScriptParser, GroupsExpressions)
{
    // Some rows pin more than grouping. Math.PI becomes a number during parsing while x.PI stays a
    // member access. eval(x) is a unary node, but o.eval(x) is a method call on o. Array and
    // object literals show their opening bracket as first operand, so [1] reads "[[ 1]". In the
    // last row (c) counts as an argument of its own behind b++, with no comma between them.
    const std::pair<const char*, const char*> cases[] = {
        {"a = b += c, d", "((a (b c)) d)"},
        {"a - b - c * d", "((a b) (c d))"},
        {"a || b AND c && d", "(a (b (c d)))"},
        {"a | b ^ c & d == e < f << g add h", "(a (b (c (d (e (f (g h)))))))"},
        {"a ? b : c ? d : e", "(a b (c d e))"},
        {"-x++--", "(((x)))"},
        {"a.b.c", "((a b) c)"},
        {"a.b(1)[2]", "(a [[b 1] 2])"},
        {"a[1, 2](x)", "[[a 1 2] x]"},
        {"new a.C(x).y", "([new (a C) x] y)"},
        {"f(new C, d)", "[f [new C] d]"},
        {"{a: [1], 'b': {}}", "[{ a [[ 1] b [{]]"},
        {"eval(x).y + o.eval(x)", "(((x) y) (o [eval x]))"},
        {"Math.PI + x.PI", "(3.14159265358979 (x PI))"},
        {"a[0](b++ (c), d)", "[[a 0] (b) (c) d]"},
    };
    for (const auto& [text, shape] : cases)
        EXPECT_EQ(Shape(Parse(text)), shape) << text;
}

// Just the absence of an error is checked here, not the tree. Rows with several statements put
// related forms side by side, so a failure names the whole row rather than the form that broke.
TEST(ScriptParser, AcceptsEveryStatementForm)
{
    // A line break can end a statement, as in "x = 1\ny = 2" and "return\nx". A trailing comma is
    // accepted in "var a, ;", although NamesTheFirstError refuses it in "[1,]". The continue
    // inside a switch passes because a while surrounds the switch; without that loop it is an
    // error.
    for (const char* text : {"",
                             ";",
                             "{}",
                             "x = 1\ny = 2",
                             "TRACE('x')",
                             "void f()",
                             "return\nx",
                             "throw e",
                             "var a, ;",
                             "var this;",
                             "var x:* = 5, n:Number = 1 + 2, o:Foo = new Foo, _x; const k = 1",
                             "if (a) b(); else if (c) d(); else e();",
                             "for (;;) break; for (var i = 0; i < 3; i++) continue; for (var k in o) {} for (k in o);",
                             "while (x == 1); do x++; while (x < 3)",
                             "while (1) switch (x) { case 1: continue; default: break }",
                             "try {} catch (e:Error) {} catch (f:*) {} catch (g) {} finally {}",
                             "tellTarget (a) with (b) { c() }",
                             "f = function (a:Number, b:*):String { return a }",
                             "setLabelAnchor('a'); preloadContent(); stopSound('s')",
                             "for (;;) playSound('s', true, 50, 2, false, false, 'Fade In')",
                             "x = 's' && y"})
        EXPECT_EQ(ErrorOf(text), "none") << text;
}

// Messages are compared in full, so a change in wording, quoting or in which check fires first
// breaks a row. A found text of '' means that the script ended there.
TEST(ScriptParser, NamesTheFirstError)
{
    // Equality does not chain: in "x = a == b == c" the expression is complete after b, so the
    // second == stands where a terminator belongs. Static types are checked while parsing, which
    // is why "var n:Number = 'x';" fails without being run. The row "x = {a}" expects no error and
    // sits beside "x = {a b}" to show that a key may go without a value.
    const std::pair<const char*, const char*> cases[] = {
        {"x = 1 +", "Expecting 'string or numeric expression' but found '' after '+'"},
        {"x = a AND 's';", "Expecting 'boolean expression' but found ';' after AND"},
        {"x = a == b == c", "Expecting ';' or '}' but found '=='"},
        {"x = a ? b;", "Expecting ':' but found ';'"},
        {"x = a ?", "Expecting 'string or numeric expression' but found '' after '='"},
        {"x = a[0](b c)", "Expecting ')' but found c"},
        {"x = a[0](b", "Expecting ')'"},
        {"x = {a: 1", "Expecting '}'"},
        {"f = function x", "Expecting '(' but found x"},
        {"f = function (a) x", "Expecting '{' but found x after ')'"},
        {"x = a.;", "Unexpected ';'"},
        {"x = a.", "Expecting 'variable, property or method' but found '' after '.'"},
        {"x = a.true", "Unexpected true"},
        {"x = [1,]", "Unexpected ']'"},
        {"x = {a}", "none"},
        {"x = {a b}", "Expecting '}' but found b"},
        {"f(1", "Expecting ')'"},
        {"x = 'a'()", "Expecting Function but found String"},
        {"x = eval()", "Expecting 'string expression' but found ')'"},
        {"x = 'open", "String with unmatched quotes"},
        {"x = @", "@"},
        {"x;", "Expecting '= or (' but found ';'"},
        {"f() }", "Unexpected '}'"},
        {"-", "Unexpected EOF"},
        {"{ f()", "Expecting ';' or '}'"},
        {"if (a = 1) {}", "Expecting condition but found assignment"},
        {"if ('s') {}", "Expecting 'boolean expression' but found ')' after s"},
        {"if (a)", "Expecting statement but found '' after ')'"},
        {"while (a) with (o) break;", "Unexpected break"},
        {"switch (x) { case 1: continue; }", "Unexpected continue"},
        {"switch (x) { y = 1; }", "Expecting 'case/default' but found y"},
        {"switch (x) { default: default: }", "Unexpected default"},
        {"switch (_name) { case 1: }", "Expecting String but found uint after ':'"},
        {"do f(); until (x)", "Expecting while but found until"},
        {"for (*;;) {}", "Unexpected '*'"},
        {"for (var a, b in o) {}", "Expecting a variable"},
        {"try {} catch (e) {} catch (f) {}", "Expecting ';' or '}' but found '{'"},
        {"try {} catch (e : new X) {}", "Expecting 'string or numeric expression' but found ')' after X"},
        {"try {} catch (e : Object.x) {}", "Expecting ')' but found '.'"},
        {"if (a) stopSound('s')", "Cannot have playSound or stopSound inside a conditional or loop"},
        {"setLabel(a);", "Unexpected ';' after ')'"},
        {"playSound('s', 1);", "Unexpected ';' after ')'"},
        {"var 5;", "Expecting a variable but found 5"},
        {"var true;", "Expecting a variable"},
        {"var a = ;", "Expecting 'string or numeric expression' but found ';' after ';'"},
        {"var n:Number = 'x';", "Expecting Number but found String"},
        {"var n:Number = null;", "Expecting Number but found Object"},
        {"f = function (a:5) {}", "Expecting 'string or numeric expression' but found ')' after 5"},
        {"var x:5 = 1;", "Expecting 'string or numeric expression' but found '=' after 5"},
        {"const 5;", "Expecting a variable but found 5"},
        {"var a = 1, 2;", "Expecting ';' or '}' but found 2"},
        {"for (var 5;;) {}", "Expecting ';' but found 5"},
        {"for (var i = 0; i = 3; i++) {}", "Expecting condition but found assignment"},
    };
    // The error is not cleared between rows, so each ErrorOf call has to start afresh; a message
    // left from the row before would otherwise win, as the first error is the one kept.
    for (const auto& [text, message] : cases)
        EXPECT_EQ(ErrorOf(text), message) << text;
}

// The kept offset lies just behind the offending token: y is at 6 in "x = 1 y = 2", so the offset
// is 7. ErrorOf must run first, since the second check reads the error it leaves.
TEST(ScriptParser, LocatesAMissingTerminator)
{
    EXPECT_EQ(ErrorOf("x = 1 y = 2"), "Expecting ';' or '}' but found y");
    EXPECT_EQ(GetScriptError().script.offset, 7);
}

// The subscript's type error is found once the closing bracket has been read. That bracket is at
// 14 in the text, and the offset just behind it is 15.
TEST(ScriptParser, LocatesAWrongSubscriptAtItsBracket)
{
    EXPECT_EQ(ErrorOf("x = (void 0)[0];"), "Expecting Object but found void");
    EXPECT_EQ(GetScriptError().script.offset, 15);
}

// How case matters depends on the name. _x and _X are the same property, yet _Root is a plain
// variable where _root is a property. For level names the prefix "_level" needs something behind
// it, which need not be a number: _levelfoo is a property and _level is not. Literals and class
// names count in their exact case.
TEST(ScriptParser, ReadsNamesByTheirExactSpelling)
{
    enum Reading { Property, Variable, Literal, Class };
    const std::pair<const char*, Reading> cases[] = {
        {"_x", Property},
        {"_X", Property},
        {"_root", Property},
        {"_level0", Property},
        {"_levelfoo", Property},
        {"_xmouseglobal", Property},
        {"_XMOUSEGLOBAL", Property},
        {"_Root", Variable},
        {"_level", Variable},
        {"_foo", Variable},
        {"True", Variable},
        {"NULL", Variable},
        {"Undefined", Variable},
        {"true", Literal},
        {"null", Literal},
        {"newline", Literal},
        {"Array", Class},
        {"array", Variable},
    };
    for (const auto& [text, reading] : cases) {
        const ScriptNode node = Parse(text);
        // A null node would be dereferenced below, so this has to be an ASSERT; it leaves the test
        // at once, and the rows behind it are not run.
        ASSERT_TRUE(node) << text;
        // Variable is the remainder: it stands for a node that is no property, no literal and no
        // type name, and is not tested for directly.
        const Reading found = node->IsProperty()                                  ? Property
                              : node->IsLiteral()                                 ? Literal
                              : dynamic_cast<const CScript_TypeName*>(node.get()) ? Class
                                                                                  : Variable;
        EXPECT_EQ(found, reading) << text;
    }
}

// Follows a parse error through to the recorded warning, including the two ways of shortening long
// text. The bad token sits on the second line, behind a \r\n, so the line count is checked too.
TEST(ScriptParser, ReportsTheLineOfTheError)
{
    ClearScriptError();
    SetScriptErrorSource("Scene_1::onFrame");
    EXPECT_FALSE(Parse("a = 1;\r\nb = 2 " + QString(100, u'c') + ";\r\nd = 3;", ScriptSyntax::Statements));
    // Reset before the expectations, so the source name is gone whether they hold or not.
    SetScriptErrorSource({});
    const QString report = "Expecting ';' or '}' but found '" + QString(77, u'c') + "...' in script:\r\n" +
                           "Scene_1::onFrame\r\nmain, line 2: b = 2 " + QString(60, u'c') + "...";
    EXPECT_THAT(Recorded().warningLines, testing::ElementsAre(report));
    // Nothing clears the error after the failed parse, so the empty message shows that reporting
    // it used it up.
    EXPECT_EQ(GetScriptError().message, "");
}

TEST(ScriptErrors, QuoteTheirArgumentsAndKeepTheFirst)
{
    // A plain word stays bare, while a space, a bracket or an empty text brings quotes. Text that
    // already has a quote at both ends is left alone; "'a" has just the opening one, so it gets a
    // full pair and becomes "''a'".
    const std::pair<const char*, const char*> quoted[] = {{"abc", "abc"},         {"a b", "'a b'"}, {"", "''"},
                                                          {"\"a b\"", "\"a b\""}, {"'x'", "'x'"},   {")", "')'"},
                                                          {"'a", "''a'"}};
    for (const auto& [text, expected] : quoted)
        EXPECT_EQ(QuoteForMessage(text), expected) << text;

    // The second raise and the second context must both be dropped. Later failures often follow
    // from the first, so the first is the one worth showing.
    ClearScriptError();
    RaiseScriptError(IDS_SCRIPT_DUPLICATE_LABEL, QString("a b"));
    RaiseScriptError(IDS_SCRIPT_UNEXPECTED, QString("x"));
    SetScriptErrorContext("first");
    SetScriptErrorContext("second");
    // Every argument is quoted, also where the message has quotes of its own.
    EXPECT_EQ(GetScriptError().message, "There is more than one frame labelled ''a b''");
    EXPECT_EQ(GetScriptError().context, "first");

    // Cutting comes before quoting: 100 letters become 77 plus "...", and the dots then make the
    // text need quotes, which a bare run of letters does not. A run of 79 passes whole and
    // unquoted. The raises are stored as functions so that they run one at a time in the loop, not
    // while the table is being built.
    const std::pair<std::function<void()>, QString> raises[] = {
        {[] { RaiseScriptError(IDS_SCRIPT_UNEXPECTED, QString(100, u'a')); },
         "Unexpected '" + QString(77, u'a') + "...'"},
        {[] { RaiseScriptError(IDS_SCRIPT_UNEXPECTED, QString(79, u'a')); }, "Unexpected " + QString(79, u'a')},
        {[] { RaiseScriptError2(IDS_SCRIPT_UNEXPECTED_AFTER, "a b", ""); }, "Unexpected 'a b' after ''"},
        {[] { RaiseScriptError3(IDS_SCRIPT_EXPECTING_BUT_FOUND_AFTER, "x", "1", ")"); },
         "Expecting x but found 1 after ')'"},
    };
    for (const auto& [raise, message] : raises) {
        // Without this the message of the first row would be kept for every later row.
        ClearScriptError();
        raise();
        EXPECT_EQ(GetScriptError().message, message);
    }
    ClearScriptError();
}

// Compares what one kept error looks like in the report with a line, with a prefix, and without a
// position.
TEST(ScriptErrors, ReportTheKeptErrorAtItsLine)
{
    const QString text = "a = 1;\nb = 2;\n";
    // Raises two errors so that the report also proves that x, the first, is the one kept. Taking
    // the warning off the record leaves the list as it was before the call.
    const auto report = [&](int offset, int line, const QString& prefix) {
        ClearScriptError();
        RaiseUnexpected("x");
        RaiseUnexpected("y");
        ReportScriptError({"main", offset, line}, prefix, text);
        return Recorded().warningLines.takeLast();
    };
    SetScriptErrorSource("Scene_1");
    // An empty prefix puts nothing between message and location, hence "xmain", and the source
    // name is left out as well. With IDS_SCRIPT_IN_SCRIPT in the next check, "Scene_1" appears on
    // a line of its own. Offset 9 there is the "=" of the second line, which starts at 7.
    EXPECT_EQ(report(0, 1, {}), "Unexpected xmain, line 1: a = 1;");
    EXPECT_EQ(report(9, 2, IDS_SCRIPT_IN_SCRIPT), "Unexpected x in script:\r\nScene_1\r\nmain, line 2: b = 2;");
    // With -1 for offset and line there is no location to name, so the whole text is printed,
    // without its last line break.
    EXPECT_EQ(report(-1, -1, {}), "Unexpected xa = 1;\nb = 2;");

    // Without a prefix the source line is left out.
    ClearScriptError();
    RaiseUnexpected("z");
    ReportScriptErrorText(text);
    EXPECT_EQ(Recorded().warningLines.takeLast(), "Unexpected za = 1;\nb = 2;");
    SetScriptErrorSource({});
    // Reporting has to empty the kept error by itself, as ClearScriptError is not called after the
    // report.
    EXPECT_EQ(GetScriptError().message, "");
}

// Ties each raising function to its exact wording, and shows how optional parts behave: the
// "after" part appears when a second argument is given, and RaiseExpectedStringExpression with an
// empty text drops "but found" altogether.
TEST(ScriptErrors, RaiseEachMessageByItsName)
{
    // A type local to this test is accepted as an owner, so RaiseEventNotAllowed needs no
    // particular class, just a GetPathName it can call.
    struct Owner {
        QString GetPathName() const { return "Scene 1.Sprite 1"; }
    };
    const Owner owner;
    // The owner is captured by reference and so must be declared before the table and live as long
    // as it. The null owner is cast because a bare nullptr has no type to deduce from; its path
    // name comes out as ''.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { RaiseExpectingNumber("f"); }, "Function or method f was expecting a value to be a number"},
        {[] { RaiseExpectingString("f"); }, "Function or method f was expecting a value to be a string"},
        {[] { RaiseWrongArgumentCount("f"); },
         "Function or method f doesn't have the correct number of values between the ()"},
        {[] { RaiseBadRadix("parseInt"); }, "Base for parseInt must be between 2 and 36 inclusive"},
        {[&] { RaiseEventNotAllowed("press", &owner); }, "Cannot have a press event in 'Scene 1.Sprite 1'"},
        {[] { RaiseEventNotAllowed("press", static_cast<const Owner*>(nullptr)); }, "Cannot have a press event in ''"},
        {[] { RaiseExpectingButFound("a", "b c"); }, "Expecting a but found 'b c'"},
        {[] { RaiseExpecting("x"); }, "Expecting x"},
        {[] { RaiseExpectedNumeric("x"); }, "Expecting 'numeric expression' but found x"},
        {[] { RaiseExpectedBoolean("x", "y"); }, "Expecting 'boolean expression' but found x after y"},
        {[] { RaiseExpectedStringExpression(""); }, "Expecting 'string expression'"},
        {[] { RaiseExpectedQuotedString("x"); }, "Expecting 'quoted string' but found x"},
        {[] { RaiseExpectedTarget("x"); }, "Expecting 'target expression' but found x"},
        {[] { RaiseExpectedStringOrNumeric("x", "("); },
         "Expecting 'string or numeric expression' but found x after '('"},
        {[] { RaiseExpectedStatement("x"); }, "Expecting statement but found x"},
        {[] { RaiseExpectedCommaOrParen("x"); }, "Expecting ',' or ')' but found x"},
        {[] { RaiseExpectedSemicolonOrBrace("x"); }, "Expecting ';' or '}' but found x"},
        {[] { RaiseExpectedOpenParen("x"); }, "Expecting '(' but found x"},
        {[] { RaiseExpectedCloseParen("x", "y"); }, "Expecting ')' but found x after y"},
        {[] { RaiseExpectedOpenBrace("x"); }, "Expecting '{' but found x"},
        {[] { RaiseExpectedCloseBrace("x"); }, "Expecting '}' but found x"},
        {[] { RaiseExpectedCloseBracket("x"); }, "Expecting ']' but found x"},
        {[] { RaiseExpectedSemicolon("x"); }, "Expecting ';' but found x"},
        {[] { RaiseConditionIsAssignment(); }, "Expecting condition but found assignment"},
        {[] { RaiseConditionIsAssignment("x"); }, "Expecting condition but found assignment after x"},
        {[] { RaiseStatementTooDeep("x"); }, "Statement too deeply nested at x"},
        {[] { RaiseExpressionTooComplex("x"); }, "Expression too complex at x"},
        {[] { RaiseExpectingVariable("5"); }, "Expecting a variable but found 5"},
        {[] { RaiseExpectingProperty("x"); }, "Expecting a property but found x"},
        {[] { RaiseExpectingWritableProperty("x"); }, "Expecting a writable property but found x"},
        {[] { RaiseUnexpected(";"); }, "Unexpected ';'"},
        {[] { RaiseUnexpectedAfter(";", ")"); }, "Unexpected ';' after ')'"},
        {[] { RaiseReservedObjectName("this"); }, "ERROR: Object name 'this' is a reserved keyword and not allowed"},
        {[] { RaiseSoundNotFound("s"); }, "Cannot find sound s in content"},
        {[] { RaiseDuplicateFrameLabel("a"); }, "There is more than one frame labelled 'a'"},
        {[] { SetScriptErrorVariableExpected(); }, "Expecting a variable"},
        {[] { SetScriptErrorPropertyExpected(); }, "Expecting a property"},
    };
    for (const auto& [raise, message] : cases) {
        // The last two rows set their message through other functions, but they too begin with no
        // kept error, like the rest.
        ClearScriptError();
        raise();
        EXPECT_EQ(GetScriptError().message, message);
    }
    ClearScriptError();
}

// Deeply nested script must end in an error message. A parser that recurses without a bound could
// exhaust the stack on such input and take the program down.
TEST(ScriptParser, BoundsEveryKindOfNesting)
{
    const auto nested = [](int depth) { return "x = " + QString(depth, u'(') + "1" + QString(depth, u')'); };
    // Inside "x = ", 19 parentheses pass and the 20th is one too many; the error names the token
    // reached then, the 1. Blocks have a separate, larger bound of 40.
    EXPECT_EQ(ErrorOf(nested(19)), "none");
    EXPECT_EQ(ErrorOf(nested(20)), "Expression too complex at 1");
    EXPECT_EQ(ErrorOf(QString(40, u'{') + QString(40, u'}')), "none");
    // The 41 braces are left unclosed on purpose: the depth error has to come before the parser
    // notices that the text ends too early.
    EXPECT_EQ(ErrorOf(QString(41, u'{')), "Statement too deeply nested at '{'");
    // A long flat sum is not deep nesting in the script, although its tree leans 500 levels to the
    // left. It must pass, while the same piece repeated 50,000 times below must not.
    EXPECT_EQ(ErrorOf("x = " + QString("a + ").repeated(500) + "a"), "none");

    // Each piece opens a level in a different construct, so a bound missing from one of them shows
    // up under its own name. Most of these texts are also unfinished, and the bound has to be hit
    // first. Just the start of the message is compared, as the token named behind it differs from
    // piece to piece.
    for (const char* piece : {"[", "!", "a = ", "a + ", "a && ", "a.", "a[", "f(", "a ? b : ", "{a:", "a, ", "new a[",
                              "function(", "function(a:", "eval("})
        EXPECT_TRUE(ErrorOf("x = " + QString(piece).repeated(50'000)).startsWith("Expression too complex")) << piece;
    // These are suffixes, which lengthen a chain behind x rather than open something inside it, so
    // they go straight after the name: "x()()()" and so on.
    for (const char* piece : {"++ ", "()", "[0]"})
        EXPECT_TRUE(ErrorOf("x" + QString(piece).repeated(50'000)).startsWith("Expression too complex")) << piece;
}

// A statement's text is its own source without the terminator or the space before it, and a
// compound statement's text is just its header. That is why the else branch reads "else" and not
// "d()", and why with reads "with (e)".
TEST(ScriptParser, GivesStatementsTheirTextAndLine)
{
    const ScriptNode tree = Parse("a = 1 ;\nif (b) c();\nelse d();\nwith (e) f();", ScriptSyntax::Statements);
    // Casting to a reference throws on a wrong node type, so a changed tree ends the test instead
    // of reading through a null pointer. The references point into the tree, which has to stay in
    // scope.
    const ScriptNodes& statements = dynamic_cast<CScript_Semicolon&>(*tree).GetItems();
    const auto& clauses = dynamic_cast<CScript_IfElse&>(*statements[1]).GetClauses();
    EXPECT_EQ(statements[0]->GetText(), "main, line 1: a = 1");
    EXPECT_EQ(clauses[0].condition->GetText(), "main, line 2: if (b)");
    EXPECT_EQ(clauses[1].body->GetText(), "main, line 3: else");
    EXPECT_EQ(statements[2]->GetText(), "main, line 4: with (e)");

    // A for-in header is the text of its initialiser, a declaration or a name, and of the loop.
    const ScriptNode loops = Parse("x = 1;\nfor (var k in o) {}\nfor (k in o) {}", ScriptSyntax::Statements);
    const ScriptNodes& items = dynamic_cast<CScript_Semicolon&>(*loops).GetItems();
    // With var, the loop comes as a pair: the declaration first, then the loop itself, and both
    // carry the header's text. Without var the statement is the loop node alone, as the third item
    // shows.
    const auto& declared = dynamic_cast<CScript_Comma&>(*items[1]);
    EXPECT_EQ(declared.GetOperand1()->GetText(), "main, line 2: for (var k in o)");
    EXPECT_EQ(declared.GetOperand2()->GetText(), "main, line 2: for (var k in o)");
    const auto& named = dynamic_cast<CScript_ForIn&>(*items[2]);
    EXPECT_EQ(named.GetOperand1()->GetText(), "main, line 3: for (k in o)");
    EXPECT_EQ(named.GetText(), "main, line 3: for (k in o)");
}

// After an error the parser must stand at the start of the next statement, so that parsing could
// go on from there.
TEST(ScriptParser, PassesOverTheRestOfAFailedStatement)
{
    // A semicolon is passed over and so is a line break, but a closing brace that the failed
    // statement did not open stays as the next token. When the error lies within a block, the
    // whole block is skipped: "{ a = 1 b c } d = 2" goes on at d. With no closing brace the skip
    // runs to the end, where the token text is empty.
    const struct {
        const char* text;
        const char* next;
        const char* message;
    } cases[] = {
        {"x = 1 y = 2; z = 3", "z", "Expecting ';' or '}' but found y"},
        {"x = 1 y\nz = 3", "z", "Expecting ';' or '}' but found y"},
        {"x = 1 y }", "}", "Expecting ';' or '}' but found y"},
        {"{ a = 1 b c } d = 2", "d", "Expecting ';' or '}' but found b"},
        {"{ a = 1; 5 c; } d = 2", "d", "Expecting '= or (' but found c"},
        {"{ a = 1 ) b", "", "Expecting ';' or '}' but found ')'"},
    };
    for (const auto& [text, next, message] : cases) {
        // The parser is driven directly here, without ErrorOf, so the error of the previous row
        // has to be cleared by hand.
        ClearScriptError();
        CScriptSource source(text);
        source.Preprocess("main");
        CScriptTokenStream stream(&source);
        CScriptParser parser(stream);
        EXPECT_FALSE(parser.ParseStatement()) << text;
        // Read from the stream and not from the parser, as the two share one position.
        EXPECT_EQ(stream.GetToken().GetText(), next) << text;
        // Skipping must not disturb the error: the message is still the one that made the
        // statement fail.
        EXPECT_EQ(GetScriptError().message, message) << text;
    }
}

TEST(ScriptParser, ReadsANameFromText)
{
    // The type behind the colon is dropped. In the next line two results are joined, so both the
    // number and the empty text have to give an empty name.
    EXPECT_EQ(ParseNameFromText("b:Number"), "b");
    EXPECT_EQ(ParseNameFromText("3") + ParseNameFromText(""), "");
    // Only the first operand is read.
    EXPECT_EQ(ParseNameFromText("a.b"), "a");
    // A text that does not read leaves its error for whoever reports next.
    ClearScriptError();
    EXPECT_EQ(ParseNameFromText("@"), "");
    EXPECT_FALSE(GetScriptError().message.isEmpty());
}

// "var x, y, z" parses as ((x, y), z), so the last name hangs directly on the outer comma and the
// earlier ones lie deeper on its left side. A single statement comes back as itself, not wrapped
// in a CScript_Semicolon.
TEST(ScriptParser, ChainsDeclaredNamesToTheLeft)
{
    // Returns a text for a wrong node type as well, so a mistake shows as a readable mismatch and
    // not as a crash.
    const auto describe = [](const ScriptNode& node) {
        const auto* var = dynamic_cast<const CScript_Var*>(node.get());
        return var ? var->GetDeclaredName() + u':' + var->GetTypeName() : QString("not a declaration");
    };
    const ScriptNode list = Parse("var x, y:Number = 2, z:*;", ScriptSyntax::Statements);
    const auto* outer = dynamic_cast<const CScript_Comma*>(list.get());
    ASSERT_TRUE(outer);
    const auto* inner = dynamic_cast<const CScript_Comma*>(outer->GetOperand1().get());
    ASSERT_TRUE(inner);
    // The type "*" is stored as an empty name, the same as no type at all, so z reads "z:" just
    // like x.
    EXPECT_EQ(describe(inner->GetOperand1()) + u' ' + describe(inner->GetOperand2()) + u' ' +
                  describe(outer->GetOperand2()),
              "x: y:Number z:");
    EXPECT_EQ(describe(Parse("const k = 1;", ScriptSyntax::Statements)), "k:");
}

// An empty type means that it is not known. "x + 1" stays unknown because + may add or join,
// whereas "'a' + x" must be a String, and the word operators plus and add settle the matter
// whatever their operands are.
TEST(ScriptTree, KnowsStaticTypes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"7", "uint"},
        {"1 + 2.5", "Number"},
        {"'a' + x", "String"},
        {"x + 1", ""},
        {"x plus y", "Number"},
        {"x add y", "String"},
        {"a._NAME", "String"},
        {"_visible", "Boolean"},
        {"_level0", "MovieClip"},
        {"_Root", ""},
        {"_xmouseglobal", "Number"},
        {"x ? y : 's'", "String"},
        {"x = 's'", "String"},
        {"x -= y", "Number"},
        {"floor(x)", "int"},
        {"FLOOR(x)", ""},
        {"slice([1], 0)", "Array"},
        {"new a.B()", "a.B"},
        {"getProperty(t, _x)", "Number"},
        {"(void x)", "void"},
        {"round(x)", "Number"},
        {"length(s)", "uint"},
        {"isNan(x)", "Boolean"},
        {"substring(s, 1)", "String"},
        {"(f(), 's')", "String"},
        {"concat(x, 1)", ""},
    };
    // The type is asked for without a context, and so without a movie version; names of calls must
    // then match in exact case, which leaves FLOOR(x) unknown.
    for (const auto& [text, type] : cases)
        EXPECT_EQ(Parse(text)->GetStaticTypeAlone(), type) << text;
    // Below version 7 the names of calls ignore case.
    const CScriptCodeContext version6{.version = 6};
    EXPECT_EQ(Parse("FLOOR(x)")->GetStaticType(&version6), "int");
}

// A node of a given static type.
class Typed : public CScript {
public:
    explicit Typed(QString type) : m_type(std::move(type)) {}
    // Ignores the context, so the tests can pass nullptr, and leaves the matching itself to the
    // methods inherited from CScript, which are what is being tested.
    QString GetStaticType(const CScriptCodeContext*) const override { return m_type; }

private:
    QString m_type;
};

// Widening goes one way: uint counts as int and as Number, but Number does not count as int or
// uint. An unknown type on either side matches, except that void is refused even when one of the
// wanted types is empty; void matches just void.
TEST(ScriptTree, MatchesStaticTypesWithWidening)
{
    const struct {
        const char* type;
        const char* a;
        const char* b;
        bool either;
        bool ofA;
    } cases[] = {
        {"uint", "Number", "Number", true, true},  {"uint", "int", "String", true, true},
        {"int", "Boolean", "Number", true, false}, {"String", "Boolean", "Number", false, false},
        {"void", "Object", "", false, false},      {"void", "void", "void", true, true},
        {"", "String", "void", true, true},        {"MovieClip", "Object", "String", true, true},
        {"MovieClip", "", "", true, true},         {"Number", "int", "uint", false, false},
        {"String", "void", "String", true, false}, {"int", "uint", "Boolean", false, false},
    };
    for (const auto& [type, a, b, either, ofA] : cases) {
        // One node answers both questions. For int against Boolean and Number the pair matches
        // through Number, while the check against Boolean alone fails.
        const Typed node(type);
        EXPECT_EQ(node.IsOfEitherType(nullptr, a, b), either) << type << " in " << a << ", " << b;
        EXPECT_EQ(node.IsOfType(nullptr, a), ofA) << type << " as " << a;
    }
}

// The question is whether a value could be a Boolean, so the untyped x passes. A string or a
// number has a known type that rules it out.
TEST(ScriptTree, TestsStaticTypesForBooleans)
{
    const std::pair<const char*, bool> cases[] = {
        {"1 < 2", true}, {"!x", true}, {"x", true}, {"'s'", false}, {"1", false}};
    for (const auto& [text, canBe] : cases)
        EXPECT_EQ(Parse(text)->CanBeBoolean(nullptr), canBe) << text;
}

// Names ignore case when the movie is version 6 and are exact in version 7. Without a movie the
// exact comparison applies.
TEST(ScriptTree, ComparesNamesByTheWritersVersion)
{
    CSwf version6;
    version6.SetVersion(6);
    CSwf version7;
    version7.SetVersion(7);
    const std::tuple<const CSwf*, const char*, const char*, bool> cases[] = {{&version6, "Abs", "abs", true},
                                                                             {&version7, "Abs", "abs", false},
                                                                             {nullptr, "Abs", "abs", false},
                                                                             {&version7, "abs", "abs", true},
                                                                             {&version6, "abs", "absx", false}};
    for (const auto& [writer, a, b, equal] : cases) {
        EXPECT_EQ(ScriptNamesEqual(QString(a), QString(b), writer), equal) << a << " " << b;
        // The ordering has to agree with equality for the same movie; a sorted lookup would
        // otherwise miss names that ScriptNamesEqual takes for the same.
        EXPECT_EQ(ScriptNamesCompare(QString(a), QString(b), writer) == 0, equal) << a << " " << b;
    }
    // Unequal names need a true order and not just a nonzero result.
    EXPECT_LT(ScriptNamesCompare(u"abs", u"b", &version7), 0);
}

TEST(ScriptTree, StoresNothingAndEvaluatesNothingWithoutAScope)
{
    ClearScriptError();
    CScriptCodeContext context;
    // A node with no evaluation of its own would report that it cannot be evaluated.
    const CScript node;
    // The plain base node has nowhere to store the value, and this must pass silently: the context
    // stays valid and no error is kept.
    node.AssignValue(context, 1);
    EXPECT_TRUE(context.valid);
    EXPECT_TRUE(GetScriptError().message.isEmpty());
}

// Constant means that the value can be known without running the script. "void x" qualifies
// because x is discarded, but "void f()" does not, since the call itself matters. "x && 0" and
// "f() * 0" are not constant either, whatever the zero suggests.
TEST(ScriptTree, KnowsWhatIsConstant)
{
    const CScriptCodeContext version6{.version = 6};
    const CScriptCodeContext version7{.version = 7};
    for (const char* text : {"max(1, 2) * -PI", "Key.SPACE", "true ? 1 : 2", "void x", "$export"})
        EXPECT_TRUE(Parse(text)->IsConstant(&version7)) << text;
    for (const char* text : {"x && 0", "Math.max(1, 2)", "key.SPACE", "random(5)", "void f()", "f() * 0", "[1]"})
        EXPECT_FALSE(Parse(text)->IsConstant(&version6)) << text;
    // The version decides again: MAX and $EXPORT are recognised in version 6, where case is
    // ignored, and MAX is an unknown call in version 7. The class in key.SPACE above is not
    // recognised even in version 6.
    EXPECT_TRUE(Parse("MAX($EXPORT)")->IsConstant(&version6));
    EXPECT_FALSE(Parse("MAX(1)")->IsConstant(&version7));
}

// An empty result means that the expression names no target, as with the property in "a._x".
// Member access turns into slashes, so "_root.a.b" is "/a/b". Constant parts are worked out first:
// "h[1 + 1]" gives "h[2]" in version 4, while a subscript like h[1] gives no path in version 5.
// The version also decides whether this is "." or "this".
TEST(ScriptTree, KnowsTargetPaths)
{
    const std::tuple<const char*, int, const char*> cases[] = {{"_root.a.b", 4, "/a/b"},
                                                               {"_parent.a", 5, "../a"},
                                                               {"_level1.a", 5, "_level1/a"},
                                                               {"this", 4, "."},
                                                               {"a._x", 5, ""},
                                                               {"eval('a' + 1)", 5, "a1"},
                                                               {"this['clip']", 4, "clip"},
                                                               {"h[1 + 1]", 4, "h[2]"},
                                                               {"h[1]", 5, ""},
                                                               {"_levelX", 6, "_levelX"},
                                                               {"_x", 6, ""},
                                                               {"this", 5, "this"}};
    for (const auto& [text, version, path] : cases) {
        const CScriptCodeContext context{.version = version};
        EXPECT_EQ(Parse(text)->GetTargetPath(&context), path) << text;
    }
}

// "a > b" is the same as "b < a", so it can be swapped in version 5 and is left as written from
// version 6 in these rows. "a <= 1" is the negation of "1 < a" and is still swapped in version 7.
// The word operator gt is not swapped there.
TEST(ScriptTree, SwapsOperandsWhereTheMovieHasNoGreaterThan)
{
    const std::tuple<const char*, int, bool> cases[] = {
        {"a > b", 5, true}, {"a > b", 6, false}, {"a <= 1", 7, true}, {"a < b", 5, false}, {"a gt 1", 7, false}};
    for (const auto& [text, version, reversed] : cases)
        EXPECT_EQ(dynamic_cast<CScript_Comparison&>(*Parse(text)).IsReversed({.version = version}), reversed) << text;
}

} // namespace
} // namespace zanvo
