/*
 * Feeds hand-assembled action bytecode to the script interpreter and checks values, traces,
 * warnings and host messages. The helpers Seq, Var, Call and the like put code together;
 * ExpectCases compares each piece's result, and the warnings it raised, with the expected text.
 * Where cases share one Scripted movie, they run in order and see what the earlier ones left
 * behind. The tests go from number formats and operators through functions, frames and limits on
 * runaway scripts to replacing parts of the language by a ScriptDialect.
 */
#include "platform/CodePage.h"
#include "player/ScriptFixtures.h"
#include "player/script/ScriptContext.h"

namespace zanvo::testswf {
namespace {

using testing::ElementsAre;

TEST(ScriptValues, NumbersKeepFifteenDigits)
{
    const std::pair<double, const char*> cases[] = {
        {-0.0, "0"},    {1.0 / 3, "0.333333333333333"}, {0.1 + 0.2, "0.3"},       {0.0001, "0.0001"},
        {1e15, "1e15"}, {0.0000015, "1.5e-6"},          {-HUGE_VAL, "-Infinity"}, {kNotANumber, "NaN"},
    };
    for (const auto& [number, text] : cases) {
        // Fifteen digits turn the sum of 0.1 and 0.2, really 0.30000000000000004, into "0.3".
        // Negative zero loses its sign, and small or large values switch to an exponent without
        // padding.
        EXPECT_EQ(FormatNumber(number), text);
        // The text must also parse back to the same number. The fallback 7 matches none of the
        // texts, so a failed parse shows up.
        EXPECT_EQ(FormatNumber(ParseNumber(text, true).Or(7)), text);
    }
}

TEST(ScriptValues, ParsesIntegersAndPrefixes)
{
    const std::tuple<const char*, bool, int, bool> cases[] = {
        {"0x1F", true, 31, true},     {"0x1F", false, 0, false},
        {"017", true, 15, true},      {"017", false, 17, true},
        {"-12abc", true, -12, false}, {"+", true, 0, false},
        {" 1", true, 0, false},       {"2147483648", true, 214748364, false},
    };
    // On failure the value still holds what was read up to the offending character: "-12abc" gives
    // -12, and "2147483648" stops before the digit that would overflow 32 bits. With prefixes,
    // "017" is octal, 15; without them it is 17.
    for (const auto& [text, prefixes, value, ok] : cases) {
        EXPECT_EQ(ParseInteger(text, prefixes).value, value) << text;
        EXPECT_EQ(ParseInteger(text, prefixes).ok, ok) << text;
    }
    // A number with a fraction is decimal despite its leading zero, and one too large for an
    // integer is still read in full as a double.
    EXPECT_EQ(ParseNumber("010.5", true).Or(0), 10.5);
    EXPECT_EQ(ParseNumber("2147483648", true).Or(0), 2147483648.0);
}

TEST(Interpreter, Operators)
{
    // Two strings compare as text, so "10" is less than "9", while a number on one side makes the
    // comparison numeric. Shift counts wrap at 32, making 33 a shift by 1, and integers wrap at
    // 2^32. The emoji counts as two UTF-16 units in the length of 5. Constant 2 lies outside the
    // pool of two and adds nothing to "b", and popping an empty stack does no harm to the Not that
    // follows.
    ExpectCases(6, {
                       {Seq(7, 2, A::Subtract), "5"},
                       {Seq(1, 0, A::Divide), "#ERROR#"},
                       {Seq(-7, 4, A::Modulo), "-3"},
                       {Seq("0x10", 1, A::Add), "17"},
                       {Seq("1", 2, A::Add2), "12"},
                       {Seq(true, 2.5, A::Add2), "3.5"},
                       {Seq("10", "9", A::Less2), "true"},
                       {Seq("10", 9, A::Less2), "false"},
                       {Seq("b", "a", A::StringGreater), "true"},
                       {Seq(-1, 0, A::BitURShift), "4294967295"},
                       {Seq(1, 33, A::BitLShift), "2"},
                       {Seq(4294967297.5, A::ToInteger), "1"},
                       {Seq(true, A::ToNumber), "1"},
                       {Seq("x", A::ToNumber), "NaN"},
                       {Seq(false, "!", A::StringAdd), "false!"},
                       {Seq("1", 2, A::StackSwap, A::TypeOf), "string"},
                       {Seq(New("Object"), A::TypeOf), "object"},
                       {Seq(Var("this"), A::TypeOf), "movieclip"},
                       {Seq(5, Code(A::StoreRegister, U8(4)), A::Pop, Code(A::Push, U8(4) + U8(4))), "5"},
                       {Seq(Code(A::ConstantPool, U16(2) + Text("a") + Text("b")),
                            Code(A::Push, U8(8) + U8(1) + U8(9) + U16(2)), A::StringAdd),
                        "b"},
                       {Seq("añb😀", A::StringLength), "5"},
                       {Seq("añb", 2, 1, A::StringExtract, A::CharToAscii), "241"},
                       {Seq(0x4E2D, A::AsciiToChar), "中"},
                       {Seq(Code(A::Pop), A::Not), "true"},
                   });
    ExpectCases(5, {{Seq("0x10", 1, A::Add), "NaN"}, {Seq(Var("Key"), A::TypeOf), "undefined"}});
    // Version 4 reads the leading digits of "12abc", answers comparisons with 0 or 1 and has no
    // "this", which is reported as a variable not found.
    ExpectCases(4, {{Seq("12abc", 1, A::Add), "13"}, {Seq(2, 1, A::Less), "0"}, {Var("this"), "", "6011 this"}});
}

TEST(Interpreter, LooseEquality)
{
    const auto equals = [](const Code& a, const Code& b) { return Seq(a, b, A::Equals2); };
    // Booleans become numbers first, so true differs from "2" and "abc" becomes NaN, unequal to
    // anything. Two strings compare as text, hence "1.0" is not "1". An array becomes text against
    // a string, but two arrays are equal only if they are the same object.
    ExpectCases(6, {
                       {equals(nullptr, Undefined()), "true"},
                       {equals(nullptr, false), "false"},
                       {equals("1", true), "true"},
                       {equals(true, "2"), "false"},
                       {equals("abc", false), "false"},
                       {equals("1.0", 1), "true"},
                       {equals("1.0", "1"), "false"},
                       {equals(kNotANumber, kNotANumber), "false"},
                       {equals(Array({1, 2}), "1,2"), "true"},
                       {equals(Array({1}), Array({1})), "false"},
                   });
}

TEST(Interpreter, DoubleByteTextBeforeVersion6)
{
    // Code page 932 is Japanese, where 0x82 starts a character of two bytes. The plain operations
    // count bytes and the MB ones count characters; 33440 is 0x82A0, and a lead byte alone gives
    // no character.
    kAnsiCodePage.Set(932);
    ExpectCases(5, {
                       {Seq("a\x82\xA0", A::StringLength), "3"},
                       {Seq("a\x82\xA0", A::MBStringLength), "2"},
                       {Seq("a\x82\xA0", 2, 1, A::MBStringExtract, A::MBCharToAscii), "33440"},
                       {Seq(0x82A0, A::MBAsciiToChar), "あ"},
                       {Seq(0x82, A::AsciiToChar), ""},
                   });
}

TEST(Interpreter, FunctionsHaveLocalsAndConstructObjects)
{
    Scripted movie;
    // The offset of the If that uses this code is its exact size in bytes: when n is 0 the jump
    // skips the whole recursion and lands on the return of 1. Changing this sequence is harmless,
    // since the size is taken from it.
    const Code recurse = Seq(Var("n"), Call("factorial", {Seq(Var("n"), A::Decrement)}), A::Multiply, A::Return);
    // The variable "local" must vanish with the constructor's call. In "shadow" the parameter is
    // named like the method on p, and the member has to win, so passing factorial still gives 4.
    movie.Load(DoAction(Seq(
        Function("factorial", {"n"},
                 Seq(Var("n"), A::Not, Code(A::If, U16(int(recurse.bytes.size()))), recurse, 1, A::Return)),
        Function("Point", {"x"}, Seq("local", 1, A::DefineLocal, SetMember(Var("this"), "x", Var("x")))),
        SetMember(Member(Var("Point"), "prototype"), "get", Function("", {}, Seq(Member(Var("this"), "x"), A::Return))),
        Function("shadow", {"get"}, Seq(Method(Var("p"), "get"), A::Return)), Set("p", New("Point", {4})))));
    ExpectCases(movie, {
                           {Call("factorial", {5}), "120"},
                           {Var("local"), "undefined", "6011 local"},
                           {Method(Var("p"), "get"), "4"},
                           {Call("shadow", {Var("factorial")}), "4"},
                           {Seq(Var("p"), Var("Point"), A::InstanceOf), "true"},
                           {Seq(Var("p"), Var("Array"), A::InstanceOf), "false"},
                           {Seq(Var("this"), Var("MovieClip"), A::InstanceOf), "true"},
                           {New("Missing"), "null", "6003 Missing"},
                           {Call("missing"), "0"},
                           {Method(Var("p"), "missing"), "undefined", "6005 missing"},
                           {Member(3, "x"), "undefined", "6067 x"},
                       });
}

TEST(Interpreter, AFunctionActsOnItsOwnClipFromVersion6)
{
    for (const auto& [version, target] : {std::pair(5, "/"), {6, "/a"}}) {
        Scripted movie;
        // The function is created by the script of clip "a" but stored on the root and called from
        // there. Its result names the clip it works on: the caller's in version 5, the one that
        // defined it in version 6.
        const Code define = Set("/:where", Function("", {}, Seq("", 11, A::GetProperty, A::Return)));
        movie.Load(Sprite(1, 1, DoAction(define) + ShowFrame()) + Place(1, 1, {.name = "a"}), version);
        EXPECT_EQ(movie.Value(Call("where")), target);
    }
}

TEST(Interpreter, DeleteAlwaysLeavesAResult)
{
    Scripted movie;
    movie.Load(DoAction(Seq(Set("o", Seq("k", 1, 1, A::InitObject)), Set("v", 1))));
    // Delete takes two values and leaves exactly one, or "below" would not be what StringAdd joins
    // to the result. The first case removes "k" under the name "K", so names ignore case and the
    // second case finds nothing left to delete.
    ExpectCases(movie, {
                           {Seq("below", Var("o"), "K", A::Delete, A::StringAdd), "belowtrue"},
                           {Seq(Var("o"), "k", A::Delete), "false"},
                           {Seq(nullptr, "k", A::Delete), "false", "6066 k"},
                           {Seq("v", A::Delete2), "true"},
                           {Seq("v", A::Delete2), "false"},
                       });
}

TEST(Interpreter, GoingBackRunsOnlyTheTargetsScriptOnce)
{
    QByteArray frames;
    for (int frame = 1; frame <= 4; ++frame)
        frames += DoAction(Trace(frame)) + ShowFrame();
    Scripted movie;
    // GotoFrame counts from 0, so 2 means the third frame, and its script runs again without those
    // of frames 1 and 2 that lead up to it.
    movie.Load(frames + DoAction(Seq(Trace(5), Code(A::GotoFrame, U16(2)))), 6, 5);
    // Four steps reach the fifth frame; the remaining ones show that the jump leaves the movie
    // stopped, since nothing more is traced.
    for (int step = 0; step < 7; ++step)
        movie.player.StepFrame();
    EXPECT_EQ(movie.Traced(), "1|2|3|4|5|3");
}

TEST(Interpreter, CallsAFrameAndGoesOn)
{
    Scripted movie;
    movie.Load(ShowFrame() + Label("sub") + DoAction(Trace("in")) + ShowFrame() + DoAction(Seq(3, A::Call)), 4, 3);
    // The label is found whatever its case, a frame without actions does nothing, and frame 9,
    // which does not exist, is passed over. The calls leave the playhead alone, as the check of
    // currentFrame shows.
    EXPECT_EQ(movie.Run(Seq("/:SUB", A::Call, 1, A::Call, 9, A::Call, Trace("after"))), "in|after");
    EXPECT_EQ(movie.player.Root().currentFrame, 0);
    // The script of frame 3 calls its own frame, so the call would go on without end. It is cut
    // off with one message, and the calling script continues.
    EXPECT_EQ(movie.Run(Seq(3, A::Call, Trace("survived"))), "survived");
    EXPECT_THAT(movie.host.errors, ElementsAre(LoadResString(7435)));
}

TEST(Interpreter, WaitsForFramesThatAreNotLoaded)
{
    // Frame 1, counted from 0, is the second. While it is not loaded, two actions are skipped,
    // which is the push and the trace of "loaded".
    const Code wait = Seq(Code(A::WaitForFrame, U16(1) + U8(2)), Trace("loaded"), Trace("end"));
    const QByteArray file = Movie(ShowFrame() + Box(1, {0, 0, 9, 9}, kRed) + ShowFrame(), {.frames = 2});
    Scripted movie;
    const auto stream = movie.player.BeginLoad();
    // The missing ten bytes include the end of the second frame, so just the first counts as
    // loaded until they arrive.
    movie.player.StreamWrite(*stream, file.chopped(10));
    EXPECT_EQ(movie.Run(wait), "end");
    movie.player.StreamWrite(*stream, file.last(10));
    EXPECT_EQ(movie.Run(wait), "loaded|end");
    // A label in place of a frame number is reported with a warning.
    movie.Run(Seq("label", Code(A::WaitForFrame2, U8(1))));
    EXPECT_EQ(movie.TakeWarnings(), "6020 label");
}

TEST(Interpreter, RunawayScriptsStopWithOneMessage)
{
    const Code twice = Seq(Call("f"), A::Pop, Call("f"), A::Pop);
    // The four scripts run away in different ways: a bare loop; a function that calls itself
    // twice, whose calls double with each level; a string that doubles each round; and a loop of
    // few actions in which each turns a million elements into text. Counting actions alone would
    // catch the last two late or not at all.
    const Code scripts[] = {
        Forever({}),
        Seq(Function("f", {}, twice), twice),
        Seq("x", Forever(Seq(A::PushDuplicate, A::StringAdd))),
        Seq(Set("a", New("Array", {1000000})), Forever(Seq(Var("a"), A::ToString, A::Pop))),
    };
    for (const Code& script : scripts) {
        Scripted movie;
        // The second list waits in the same frame and the third belongs to the next, and neither
        // may run once a script has been stopped.
        movie.Load(DoAction(script) + DoAction(Trace("next")) + ShowFrame() + DoAction(Trace("later")), 6, 2);
        movie.player.StepFrame();
        EXPECT_EQ(movie.Traced(), "");
        // An assertion rather than an expectation, because the next line reads the first error and
        // needs it to exist.
        ASSERT_THAT(movie.host.errors, ElementsAre(LoadResString(7436)));
        EXPECT_TRUE(movie.host.errors[0].startsWith("The maximum number of actions"));
    }
}

TEST(Interpreter, EndlessRecursionEndsAt256Levels)
{
    Scripted movie;
    // The counter goes up before the function calls itself, so n tells how many calls got in. The
    // call after the 255th is refused with a warning, and the script goes on to read n.
    movie.Load(DoAction(Seq(Set("n", 0), Function("f", {}, Seq(Set("n", Seq(Var("n"), A::Increment)), Call("f"))))));
    ExpectCases(movie, {{Seq(Call("f"), Var("n")), "255", "6075 f"}});
}

TEST(Interpreter, TheHostCanWithdrawThePermit)
{
    Scripted movie;
    // Without the permit the script does not run at all, and that is not reported as an error.
    movie.Load({}).player.playerRunPermit = false;
    EXPECT_EQ(movie.Value(1), "");
    EXPECT_THAT(movie.host.errors, ElementsAre());
}

TEST(Interpreter, MalformedCodeEndsItsListOnly)
{
    Code cutRecord = Trace("never");
    // This byte is the low half of the first record's length, so the record now claims more bytes
    // than the list holds.
    cutRecord.bytes[1] = char(200);
    // The jumps lead before the start and past the end of the list, and the function claims a body
    // longer than what is left. Each of these ends its own list, so "never" stays untraced while
    // the next list still runs.
    const Code lists[] = {Code(A::Jump, U16(-900)), Code(A::Jump, U16(900)), cutRecord,
                          Code(A::DefineFunction, Text("f") + U16(0) + U16(900))};
    for (const Code& list : lists) {
        Scripted movie;
        // The With finds an empty stack and covers no bytes, and even so the trace behind it must
        // run.
        movie.Load(DoAction(Seq(list, Trace("never"))) + DoAction(Seq(Code(A::With, U16(0)), Trace("next"))));
        EXPECT_EQ(movie.Traced(), "next");
    }
    // The count is cut to 1024 and reported, so a huge number in the bytecode does not become a
    // huge array.
    ExpectCases(6, {{Member(Seq(0x7FFFFFFF, A::InitArray), "length"), "1024", "6182 [..]"}});
}

TEST(Interpreter, ListsActionsAndTheStack)
{
    Scripted movie;
    movie.Load({}).host.tracesActions = true;
    const Code code = Seq(Set("a", Seq(1, 2.5, A::Add2)), A::Stop);
    EXPECT_EQ(movie.Run(code), "::TARGET=\"/\"|::setVariable \"a\",\"3.5\"|::stop");
    movie.host.tracesStack = true;
    // The stack is listed from the top down. The null pushed first stays at the far end, which
    // shows that the call removes its name, object, count and argument and leaves just "b".
    movie.Run(Seq(nullptr, Method("ab", "charAt", {1}), -2, A::ToInteger));
    // A call is listed twice, once before it runs and once with the stack it leaves. The push of
    // the method's name is matched by any text.
    EXPECT_THAT(movie.host.lines.last(6),
                ElementsAre("::push(\"ab\") -> \"ab\", 1, 1, NULL", testing::_, "::callMethod ab.charAt(1)",
                            "::callMethod ab.charAt(1) -> \"b\", NULL", "::push(-2) -> -2, \"b\", NULL",
                            "::int -2 -> -2, \"b\", NULL"));
}

TEST(Interpreter, PlayersKeepTheirOwnObjects)
{
    Scripted kept;
    kept.Load(DoAction(Set("_global.a", Array({1, 2}))));
    // The second player is created while the first still holds its _global, so a shared one would
    // show the array here. The check after it makes sure that the first player's array survived.
    EXPECT_EQ(Scripted().Load({}).Value(Var("a")), "undefined");
    EXPECT_EQ(kept.Value(Method(Var("a"), "join", {"+"})), "1+2");
}

// Each problem that a script may run into has a report of its own, with its message and whether it counts as an error.
TEST(Interpreter, EachScriptProblemIsReportedWithItsMessageAndWhetherItCounts)
{
    struct Row {
        ScriptReport report;
        int messageId;
        bool counted;
    };
    const Row rows[] = {
        {&ScriptEngine::ReportUnknownClass, 6003, true},       {&ScriptEngine::ReportUnknownFunction, 6005, false},
        {&ScriptEngine::ReportCannotLoadMovie, 6010, false},   {&ScriptEngine::ReportNotFound, 6011, true},
        {&ScriptEngine::ReportNameClash, 6019, true},          {&ScriptEngine::ReportFrameLabelInIfLoaded, 6020, true},
        {&ScriptEngine::ReportBadRadix, 6045, true},           {&ScriptEngine::ReportBadArgumentValue, 6052, true},
        {&ScriptEngine::ReportBooleanHasNoMember, 6063, true}, {&ScriptEngine::ReportNullLeftOfDot, 6066, true},
        {&ScriptEngine::ReportNumberHasNoMember, 6067, true},  {&ScriptEngine::ReportStringHasNoMember, 6069, true},
        {&ScriptEngine::ReportUndefinedLeftOfDot, 6070, true}, {&ScriptEngine::ReportRecursionLimit, 6075, true},
        {&ScriptEngine::ReportUrlLeadingSpaces, 6080, true},   {&ScriptEngine::ReportNotSupportedInPlayer, 6081, false},
        {&ScriptEngine::ReportTooManyArguments, 6182, true},
    };
    for (const int version : {5, 6}) {
        Scripted movie;
        movie.Load({}, version);
        ScriptEngine& engine = movie.player.Scripts();
        // The subject is UTF-8 from version 6 on, and in the code page before.
        const QString subject = version == 6 ? QStringLiteral(u"caf\u00e9") : QStringLiteral(u"caf\u00c3\u00a9");
        for (const Row& row : rows) {
            SCOPED_TRACE(row.messageId);
            (engine.*row.report)(nullptr, "caf\xc3\xa9");
            // Exactly one report has to be added by each call. This stops the test otherwise,
            // since back() below would read an older report or none.
            ASSERT_EQ(movie.host.reports.size(), size_t(&row - rows + 1));
            const ScriptWarning& report = movie.host.reports.back();
            EXPECT_EQ(report.messageId, row.messageId);
            EXPECT_EQ(report.subject, subject);
            EXPECT_EQ(report.countAsError, row.counted);
        }
        // This report has no message number: the complete text is built into the subject, and the
        // id stays 0.
        engine.ReportLoadedVersionTooHigh(nullptr, "next.swf", version, 8);
        const ScriptWarning& report = movie.host.reports.back();
        EXPECT_EQ(report.messageId, 0);
        EXPECT_EQ(report.subject, QString("ERROR: loaded movie version 8 is higher than currently playing version %1\n"
                                          "  URL='next.swf'")
                                      .arg(version));
        EXPECT_TRUE(report.countAsError);
    }
}

TEST(Interpreter, CalledScriptsKeepTheCallersLocation)
{
    // Whoever knows which statement runs sets its location; here a native function stands in for it.
    ScriptDialect dialect = ScriptDialect::BuiltIn();
    dialect.globalFunctions.push_back({"locate", [](ScriptCall& call) {
                                           WarningLocation at{.statement = call.engine.ToWide(call.Text(0))};
                                           call.engine.GetPlayer().Host().SetScriptLocation(at);
                                           return ScriptValue();
                                       }});
    // Returns the current location as a string, so that a script can trace it before and after a
    // call.
    dialect.globalFunctions.push_back(
        {"where", [](ScriptCall& call) {
             return ScriptValue::String(call.engine.ToBytes(call.engine.GetPlayer().Host().ScriptLocation().statement));
         }});
    Scripted movie;
    // The dialect is set before loading, because the first frame's script runs on load and is to
    // see the added functions.
    movie.player.Scripts().SetDialect(dialect);
    const auto located = [](const char* name) {
        return Seq(Trace(Call("where")), Call("locate", {name}), A::Pop, Trace(Call("where")));
    };
    movie.Load(DoAction(Function("f", {}, located("inner"))) + ShowFrame() + DoAction(located("frame 2")), 6, 2);
    // A location left over from before must not be seen by the script that starts next, whose
    // first trace is empty.
    movie.host.location.statement = "compiled earlier";
    const Code outer =
        Seq(Trace(Call("where")), Call("locate", {"outer"}), A::Pop, Call("f"), A::Pop, Trace(Call("where")),
            Seq(2, A::Call), Trace(Call("where")), Code(A::GetURL, Text("FSCommand:go") + Text("")));
    // Called code starts without a location: the function and the called frame trace an empty one,
    // then their own. After each of them the caller's "outer" is back, and the FSCommand is sent
    // with it too.
    EXPECT_EQ(movie.Run(outer), "||inner|outer||frame 2|outer|FSCOMMAND cmd=\"go\" arg=\"\"");
    EXPECT_THAT(movie.host.commandLocations, ElementsAre("outer"));
    // Once the script has ended the location is empty, and the earlier "compiled earlier" does not
    // return.
    EXPECT_EQ(movie.host.location.statement, "");
    movie.Run(Seq(Call("locate", {"last"}), A::Pop));
    // A location set by the script's last statement is cleared as well, so it cannot be taken for
    // that of whatever comes next.
    EXPECT_EQ(movie.host.location.statement, "");
}

TEST(Dialect, AddsActionsMethodsAndInheritedAccessors)
{
    ScriptDialect dialect = ScriptDialect::BuiltIn();
    dialect.standardObjects = true;
    // Throwing just hands the value to the engine. A thrown value ends the script that calls
    // "fail" without a result, and the case after it checks that the engine then runs the next
    // script normally.
    dialect.SetAction(A::Throw, [](ScriptContext& context) { context.engine.thrown = context.Pop(); });
    // The name of an existing clip method is used on purpose: the dialect's own must win.
    dialect.clipMethods.push_back({"stop", [](ScriptCall&) { return ScriptValue::String("replaced"); }});
    // The method defines a property on the object it is called on, from a name, a getter and a
    // setter.
    dialect.SetClass({.name = "Widget",
                      .methods = {{"expose", [](ScriptCall& call) {
                                       call.self->DefineProperty({call.Text(0), {}, call.Object(1), call.Object(2)});
                                       return ScriptValue();
                                   }}}});
    // Clips get the methods of Widget when they are bound, which is how a property defined on
    // Widget's prototype can be reached through "this" of the timeline.
    dialect.onDisplayObjectBound = [](ScriptEngine& engine, SObjectInstance& clip) {
        engine.InstallMethods(clip, "Widget");
    };
    // Asked for names that are found nowhere, so "nothing" yields "nothing?" in place of
    // undefined.
    dialect.resolveMissing = [](ScriptEngine&, SObjectInstance&, const QByteArray& name) {
        return ScriptValue::String(name + '?');
    };

    Scripted movie;
    movie.player.Scripts().SetDialect(dialect);
    // The getter adds 1 to what the setter kept, so writing 4 and reading 5 proves that both ran
    // instead of a plain member being stored.
    const Code getter = Function("", {}, Seq(Member(Var("this"), "kept"), A::Increment, A::Return));
    const Code setter = Function("", {"v"}, SetMember(Var("this"), "kept", Var("v")));
    movie.Load(DoAction(Seq(Method(Member(Var("Widget"), "prototype"), "expose", {"size", getter, setter}),
                            Function("adder", {"n"}, Seq(Function("", {}, Seq(Var("n"), A::Return)), A::Return)),
                            Set("closure", Call("adder", {8})))));
    // The closure still reads n after "adder" has returned. Enumerating leaves a null below the
    // names, and swapping brings it to the top, where its type "null" is joined to "myKey", whose
    // capital letter is kept.
    ExpectCases(movie, {
                           {Call("stop"), "replaced"},
                           {Seq(Set("size", 4), Member(Var("this"), "size")), "5"},
                           {Call("closure"), "8"},
                           {Var("nothing"), "nothing?"},
                           {Seq("myKey", 1, 1, A::InitObject, A::Enumerate2, A::StackSwap, A::TypeOf, A::StringAdd),
                            "myKeynull"},
                           {Method(Array({2, 1}), "join"), "2,1"},
                           {Seq(Function("fail", {}, Seq(1, A::Throw)), Call("fail")), ""},
                           {"recovered", "recovered"},
                       });
}

} // namespace
} // namespace zanvo::testswf
