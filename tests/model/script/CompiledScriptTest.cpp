/*
 * Compiles small scripts for the versions from 4 to 9, plays them, and compares what they trace,
 * or the pixels and sound they produce, with what is expected. Most programs take one path:
 * Actions wraps the compiled script in a tag, Stage builds the clips it works on, Traced plays
 * both and reads the trace variable, and ExpectPrograms repeats this for a range of versions.
 * Operands uses the same path to hold a folded expression against one computed at run time, while
 * Streamed keeps a movie alive so that scripts and clock steps can alternate. The recorded
 * warnings are shared by all runs, so helpers take them out as they check them. One test also
 * compares random programs with what node prints.
 */
#include "media/ExternalObj.h"
#include "model/output/ExportFixture.h"
#include "model/script/RandomScripts.h"
#include "platform/Clock.h"
#include "player/VideoFixtures.h"
#include "script/Compiling.h"
#include "script/ScriptHost.h"
#include "swf/actions/TraceChannel.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

// Scripts compiled for each version and run in the player.
namespace zanvo::testswf {
namespace {

// This is the default upper bound of a Program, so raising it plays each program without its own
// last version in the new version too. The lists of versions in
// EveryVersionThatCompilesAScriptPlaysItAlike are written out and have to be extended with it.
constexpr int kLastVersion = 9;

// An event of a clip that has nothing but actions.
class Event : public ScriptHost {
public:
    // The lookups answer with nothing, so a script compiled against this host finds no scenes or
    // sounds through it, while frame labels are accepted whatever their name.
    QString GetOwnerPathName() const override { return {}; }
    bool RegisterFrameLabel(const QString&, bool) override { return true; }
    std::optional<ScriptScene> FindScene(const QString&) override { return {}; }
    std::unique_ptr<ScriptSound> FindSound(const QString&) override { return {}; }
    void RecordFSCommand(const QString&) override {}
    // The positions are only collected here. Actions patches them once the whole script is
    // compiled, because the place they lead to, the code just after the script, is not known
    // earlier.
    bool AddEndJump(int position) override
    {
        endJumps.push_back(position);
        return true;
    }

    // Belongs to one compilation: the positions refer to the action buffer being written at the
    // time, so a new Event is made for each script.
    JumpList endJumps;
};

// Runs the script on top of a name and a value, so that "balanced" is set only if it leaves the stack as it was.
QByteArray Actions(int version, const QString& script)
{
    // The code runs in three parts: push the name and the value, run the script, set the variable.
    // If the script left an extra 5 on the stack, the set would take 5 as the value and "yes" as
    // the name, and "balanced" would keep its "no".
    TestActions actions(version);
    // The results are read from what the scripts trace, so tracing has to be switched on before
    // the script is compiled.
    actions.GetActionOptions().includeTracing = true;
    Event event;
    // The name carries the path of the root, so the variable is set there whatever clip is the
    // target when the script ends. Traced reads it from the root.
    actions.PushString("_level0:balanced");
    actions.PushString("yes");
    // The end jumps are patched before the set is written, so a script that ends early still
    // arrives at the set and is checked for balance like one that runs to its end.
    actions.Compile(script, &event).PatchAllHere(event.endJumps);
    actions.ActionSetVariable();
    return Tag(TagCode::DoAction, actions.Take());
}

// The stage holds `mc` at (10, 20) with five frames and the clip `inner`, and `other` at (40, 60). All are boxes
// of 10 pixels. twice(n) doubles, and counts its calls.
QByteArray Stage(int version)
{
    // The first frame of a sprite gets this stop, so its later frames are reached only when a
    // script sends the sprite there.
    const QByteArray stop = DoAction(A::Stop);
    // Version 4 has no function values, so there the function is the labelled second frame of a
    // sprite named "_", which reads its argument from _root._0. The trace after the return is a
    // check of its own: if the return did not end the frame, "late" would turn up in the output of
    // each version 4 program that calls twice.
    const QByteArray twice =
        version > 4 ? Actions(version, "twice = function (n) { _root.calls++; return 2 * n; };")
                    : Sprite(5, 2,
                             stop + ShowFrame() + Label("twice") +
                                 Actions(4, "_root.calls++; return 2 * _root._0; trace('late');") + ShowFrame()) +
                          Place(9, 5, {.name = "_"});
    // The clip mc shows frames 1 to 3, then carries the label "four" on frame 4 and ends with
    // frame 5. Place takes the depth first and the character second, so sprite 2 serves both as
    // inner and as other. The counter is set to 0 ahead of the definition of twice, and the
    // closing ShowFrame puts what follows into the second frame.
    return Box(1, {0, 0, 10, 10}, kRed) + Sprite(2, 1, Place(1, 1) + ShowFrame()) +
           Sprite(3, 5, Place(1, 2, {.name = "inner"}) + stop + ShowFrame(3) + Label("four") + ShowFrame(2)) +
           Place(1, 3, {.matrix = At(10, 20), .name = "mc"}) + Place(2, 2, {.matrix = At(40, 60), .name = "other"}) +
           DoAction(Set("calls", "0")) + twice + ShowFrame();
}

// What the script traces, separated by blanks.
template <class Player = ControlPlayer>
QString Traced(int version, const QString& script)
{
    // A fresh movie is made for each call, so variables, moved clips and the call counter of one
    // program cannot reach the next.
    ScriptedIn<Player> movie;
    // The script lies in the second of two frames. By the time it runs, the first frame has placed
    // the clips and defined twice, and the root reports 2 as its number of frames.
    movie.Load(Stage(version) + Actions(version, script) + DoAction(A::Stop), version, 2);
    // This has to come before the step that plays the script, or it would overwrite the "yes" that
    // the script's tag sets.
    movie.Run(Set("balanced", "no"));
    movie.player.StepFrame();
    // Taking the lines out, not just reading them, keeps a warning of this run from failing the
    // next one as well. Warnings from compiling the script are among them, since it was compiled
    // for the Load above.
    EXPECT_EQ(std::exchange(Recorded().warningLines, {}), QStringList());
    EXPECT_EQ(movie.Value(Var("balanced")), "yes");
    QString traced = movie.Value(Var(kTraceVariable.toUtf8().constData()));
    // Each traced value is followed by a separator, so "9" and "5" arrive here as "9 5 " and lose
    // the last blank. A script that traced nothing gives an empty string, from which nothing may
    // be chopped.
    return traced.replace(kTraceSeparator, " ").chopped(traced.isEmpty() ? 0 : 1);
}

// As Traced, with booleans as version 4 prints them.
template <class Player = ControlPlayer>
QString Played(int version, const QString& script)
{
    // The replacement works on the whole text, not on single values, so expected results write 1
    // and 0 even where "true" would be part of a longer text. Tests that need the words themselves
    // call Traced.
    return Traced<Player>(version, script).replace("true", "1").replace("false", "0");
}

// Both version bounds are included. A row with a first version alone runs from there to the last
// version, and a row such as {..., 4, 4} runs in version 4 only.
struct Program {
    // Only the pointer is kept, so a script that is put together at run time must stay alive in
    // its own buffer until the table has been played.
    const char* script;
    // The values are separated by single blanks, as Played returns them.
    // FoldedOperatorsGiveWhatThePlayerComputes does not read this field, so its rows leave it out,
    // or give "" to get at the version bounds behind it.
    const char* traced;
    int firstVersion = 4;
    int lastVersion = kLastVersion;
};

void ExpectPrograms(std::initializer_list<Program> programs)
{
    for (const auto& [script, traced, firstVersion, lastVersion] : programs) {
        // The script is compiled anew for each version, so the same source has to give the same
        // text from whatever actions that version offers.
        for (int version = firstVersion; version <= lastVersion; ++version) {
            // The checks inside Traced know nothing of the table, so this is what ties a failed
            // balance or warning check to its script and version.
            SCOPED_TRACE(std::string(script) + " in version " + std::to_string(version));
            EXPECT_EQ(Played(version, script), traced);
        }
    }
}

// Besides results, the rows check that operands run as often as they should. In f && twice(1) and
// t || twice(1) the call is skipped and the counter stays 0; a call whose result is multiplied by
// 0, raised to 0 or dropped by void still counts, which gives 4 after four calls.
TEST(CompiledScripts, Operators)
{
    // Two rows traced: with a = 17 and b = 5, a % (a % b + b) is 17 % 7 = 3, which fails if the
    // nested remainder disturbs the outer one. Shifting -16 right by 28 without sign gives 15;
    // then & 6 gives 6, | 1 gives 7, ^ 2 gives 5, << 2 gives 20 and >> 1 gives 10.
    ExpectPrograms({
        {"a = 7; b = 2; trace(a + b); trace(a - b); trace(a * b); trace(a / b); trace(-a % b); trace(+a);",
         "9 5 14 3.5 -1 7"},
        {"a = 17; b = 5; trace(a % (a % b + b)); a %= b; trace(a);", "3 2"},
        {"d = 3; n = 8; trace(7 % d); trace(n % 3); trace(-7 % d);", "1 2 -1"},
        // Or-ing in 0 is no store to skip: it cuts off the fraction.
        {"var n:Number = 2.5; n |= 0; trace(n); var m:Number = -3.5; m ^= 0; trace(m);", "2 -3", 5},
        {"a = 1; b = 2; trace(a add b); trace('1' plus b); trace('n' + a); var s:String = a; s += b; trace(s);",
         "12 3 n1 12"},
        {"a = 1; b = 2; trace(a < b); trace(a > b); trace(a <= a); trace(a >= b); trace(a == b); trace(a != b);",
         "1 0 1 0 0 1"},
        {"a = '10'; b = '9'; trace(a lt b); trace(a gt b); trace(a le a); trace(a ge b); trace(a eq b); trace(a ne b);",
         "1 0 1 0 0 1"},
        {"t = 1; f = 0; trace(t && f); trace(f || t); trace(!f); if (!(t && f) && (f || t)) trace('y'); trace(f ? 'a' "
         ": 'b');",
         "0 1 1 y b"},
        {"t = 1; f = 0; f && twice(1); t || twice(1); trace(calls); t && twice(1); f || twice(1); trace(calls);",
         "0 2"},
        {"trace(twice(1) * 0); trace(pow(twice(1), 0)); x = void twice(1); trace((twice(1), calls));", "0 1 4"},
        {"i = 1; trace(i++); trace(++i); trace(i--); trace(--i); trace(j = i *= 6); i /= 2; i -= 1; trace(i + j);",
         "1 3 3 1 6 8"},
        {"x = 'a'; n = 5; trace(typeof x); trace(typeof n); trace(n is Number); trace(x is Number); trace(n as "
         "Number);",
         "string number 1 0 5"},
        {"x = 1; delete x; trace(x is void); n = 'y'; eval(n) = 4; eval(n)++; set('z', y); trace(eval('z'));", "1 5"},
        {"a = 12; b = 10; trace(a & b); trace(a | b); trace(a ^ b); trace(~a); trace(a << 2); trace(-a >> 2); trace((a "
         "/ b) | 0);",
         "8 14 6 -13 48 -3 1", 5},
        {"a = -16; a >>>= 28; trace(a); a &= 6; a |= 1; a ^= 2; a <<= 2; a >>= 1; trace(a); trace(twice(1) & 0); "
         "trace(calls);",
         "15 10 0 1", 5},
    });
}

// Leaving a loop or a switch early is the delicate part, because values may still wait on the
// stack at that moment. The balance check in Traced finds a break, continue or return that leaves
// them there, even when the traced text is right.
TEST(CompiledScripts, ControlFlow)
{
    // In the long switch, i = 0 falls from "z" into "o", i = 1 enters at "o", i = 2 meets
    // max(twice(1), 1) and continues without the dot, i = 3 gives "t", and i = 4 takes the default
    // although that stands before later cases. In the nested for-in the inner loop breaks after
    // one member, so the three members of mc raise n from 3 to 6.
    ExpectPrograms({
        {"for (i = 0; i < 4; i++) { if (i == 0) trace('a'); else if (i == 1) continue; else if (false) trace('x'); "
         "else trace(i); }",
         "a 2 3"},
        {"i = 0; while (1 < 2) { if (++i > 2) break; trace(i); } for (;;) break;", "1 2"},
        {"i = 5; do { trace(i); if (i++ == 5) continue; trace('b'); } while (i < 7);", "5 6 b"},
        {"for (i = 0; i < 5; i++) { switch (i) { case 0: trace('z'); case 1: trace('o'); break; default: trace('d'); "
         "break;"
         " case max(twice(1), 1): continue; case 3: trace('t'); } trace('.'); }",
         "z o . o . t . d ."},
        {"s = 'b'; switch (s) { case 'a': trace(1); break; case 'b': trace(2); } switch (s) { case 'c': trace(3); }",
         "2"},
        {"mc.a = 1; mc.b = 2; n = 0; for (var k in mc) if (k != 'inner') n += mc[k]; trace(n); for (k in mc) for (j in "
         "mc) { n++; break; } trace(n);",
         "3 6", 5},
        {"o = {a: 1, b: 2}; f = function () { for (i in o) for (j in o) return 5; }; trace(1 + f() + f());", "11", 5},
    });
}

// Calls nested in arguments have to keep the outer call's operands apart from the inner one's.
// That matters most in version 4, where twice reads its argument from one fixed variable.
TEST(CompiledScripts, FunctionsAndDeclarations)
{
    // In the first row twice(twice(3)) + twice(1) is 12 + 2 = 14 after three calls, and two more
    // calls make the counter 5. A declared type converts the value: n:Number set from '4' gives n
    // + n = 8, not "44". A parameter or local named like a constant hides it inside the function,
    // so the last trace of c is still 1.
    ExpectPrograms({
        {"trace(twice(twice(3)) + twice(1)); trace(_root.twice(twice(2))); trace(calls);", "14 8 5"},
        {"n = 'twice'; trace((n)(4)); const c = 2; const c = c + 1; trace(c); trace(eval('c' add n.substr(0, 0)));",
         "8 3 3"},
        {"v = '4'; var n:Number = v; var b:Boolean = v; var v; var to = 1; trace(n + n); trace(b); trace(v); "
         "trace(to);",
         "8 1 4 1"},
        {"var i:int; var b:Boolean; var a:Array; trace(i); trace(typeof b); trace(typeof a);", "0 boolean null", 5},
        {"f = function (n) { return n < 2 ? 1 : n * f(n - 1); }; trace(f(5));", "120", 5},
        {"const c = 1; f = function (c) { return c; }; g = function () { var c = 3; return c; }; trace(f(2)); "
         "trace(g()); trace(c);",
         "2 3 1", 5},
        {"a = [twice]; o = {list: a}; trace(a[0](1)); trace(o.list[0](2));", "2 4", 5},
    });
}

// Version 4 has its own rows, which assign elements without creating an array first; the rows from
// version 5 on use real arrays and objects with methods and prototypes.
TEST(CompiledScripts, ArraysAndObjects)
{
    // An index with a side effect must run once, also in a compound assignment. With elements 1
    // and 5, a[i++] += pow(twice(1), 2) stores 1 + 4 = 5 in element 0 and moves i to 1. Then
    // a[i++]++ traces 5 and leaves 6, and a[i++] = 8 ends with i at 3, so the joined text is 568
    // followed by 3.
    ExpectPrograms({
        {"for (i = 0; i < 3; i++) a[i] = i * i; a[1] += 5; trace(a[1]); trace(a[i - 1]); mc.b = a; i = 1; trace(a[i]++ "
         "+ a[1]);",
         "6 4 13", 4, 4},
        {"i = 1; a[i][2] = 5; mc.b[i] = 6; trace(a[1][i + 1]); trace(mc.b[1]);", "5 6", 4, 4},
        {"i = 0; a[0] = 1; a[1] = 5; a[i++] += pow(twice(1), 2); trace(a[i++]++); trace(a[i++] = twice(4)); trace(a[0] "
         "add a[1] add i);",
         "5 8 563", 4, 4},
        {"i = 0; a = [1, 5]; a[i++] += pow(twice(1), 2); trace(a[i++]++); trace(a[i++] = twice(4)); trace(a.join('') "
         "add i);",
         "5 8 5683", 5},
        {"a = [3, 1]; a.push(2); a.sort(); trace(a.join('-')); trace(a.length); "
         "trace(a.slice(1).concat([7]).join(''));",
         "1-2-3 3 237", 5},
        {"o = {p: {q: {r: 1}}}; o.p.q.r += 2; o.default = 4; trace(o.p.q.r + o.default); delete o.p.q; trace(typeof "
         "o.p.q);",
         "7 undefined", 5},
        {"C = function (v) { this.v = v; this.v++; }; C.prototype.get = function () { return this.v; }; n = {C: C};"
         " trace((new C(1)).get()); o = new C(4); trace(o.get()); trace(o instanceof C); trace(n instanceof C); "
         "trace(o is Object);",
         "2 5 1 0 1", 5},
        // The chain is climbed past the nearest prototype, and ends where it ends.
        {"C = function () {}; D = function () {}; D.prototype = new C(); k = new D(); trace(k instanceof C);"
         " trace(k instanceof D); trace(new C() instanceof D); trace(k instanceof Object); trace(k instanceof Array);",
         "1 1 0 1 0", 5},
    });
}

// Clips are reached by name, by path, through eval and through brackets, and each way has to read
// and write the same clip. Changes made by one statement are mostly read back through another way
// in the same row.
TEST(CompiledScripts, Clips)
{
    // The distances come from Stage: other is 30 across and 40 down from mc, so exactly 50 away. A
    // radius of 50 is near and 49 is not, so the limit itself counts; as a box, 30 by 50 is near
    // and 50 by 39 is not. From the root, mc is about 22.4 away, hence 22 fails and 23 succeeds.
    ExpectPrograms({
        {"mc._x += 5; mc.inner.v = 1; mc.inner.v++; this.w = 3; trace(mc._x); trace(mc.inner.v); trace(this.w); "
         "trace(mc.inner._parent._y);",
         "15 2 3 20"},
        {"n = 'mc'; _root[n].v = 1; this[n]._y = 7; eval(n).inner.w = 2; trace(mc.v add mc._y add "
         "_root['mc'].inner.w); trace(_root['n']);",
         "172 mc"},
        {"i = 0; n = 'mc'; eval(n.substr(i++))._x += 1; eval(n.substr(i++ - 1)).v++; trace(mc._x); trace(i);", "11 2"},
        {"v = 1; tellTarget (mc) { v = 2; tellTarget (inner) v = 3; _root['other'].v = v; this.stop(); trace(_name); } "
         "trace(v add mc.v add mc.inner.v add other.v);",
         "mc 1232"},
        {"tellTarget ('mc') gotoAndStop(3); trace(mc._currentframe); mc.nextFrame(); trace(mc._currentframe); "
         "mc.prevFrameAndStop(); trace(mc._currentframe);",
         "3 4 3", 4, 4},
        {"mc.skipFrameAndStop(3); trace(mc._currentframe); n = 'mc'; _root[n].skipFrameAndStop(-2); "
         "trace(mc._currentframe);",
         "4 2"},
        {"mc.gotoAndStop(-2); trace(mc._currentframe); n = 'mc'; eval(n).gotoAndStop(-1); trace(mc._currentframe); "
         "mc.gotoAndStop('four'); trace(mc._currentframe);",
         "4 5 4", 4, 4},
        {"setProperty('mc', _x, 3); trace(getProperty('mc', _x)); trace(mc.getProperty(_y)); "
         "trace(getProperty(_totalframes));",
         "3 20 2"},
        {"n = -1; trace(mc.frameLoaded(2)); trace(mc.frameLoaded(-1)); trace(frameLoaded(1) + 1); "
         "trace(mc.percentLoaded()); trace(percentLoaded());",
         "1 1 2 100 100"},
        {"c = mc.duplicateMovieClip('b', 3); d = duplicateSprite('mc/inner', 'e', 1); trace(getProperty(c, _target)); "
         "trace(getProperty(d, _target));"
         " removeSprite('b'); duplicateSprite('other', 'b', 4); trace(b._x);",
         "/b /mc/e 40"},
        // Only what is known as the script is compiled is written out; the rest waits in registers.
        {"n = 'mc/inner'; k = 'f'; i = 2; c = duplicateMovieClip(n, k, i); trace(getProperty(c, _target)); "
         "d = duplicateMovieClip('other', k add 1, i + 1); trace(getProperty(d, _target)); "
         "tellTarget ('mc') { e = duplicateMovieClip('g', 6); trace(getProperty(e, _target)); }",
         "/mc/f /f1 /g"},
        {"r = 50; trace(mc.isNearTarget('other', r)); trace(mc.isNearTarget('other', 49)); "
         "trace(mc.isNearTarget('other', 30, r));"
         " trace(mc.isNearTarget('other', r, 39)); trace(mc.isNearTarget('other')); other._x = 15; other._y = 25; "
         "trace(mc.isNearTarget('other')); trace(mc.isNearThis(23));",
         "1 0 1 0 0 1 1"},
        // From the root at (0, 0) the clip mc lies 10 across and 20 down.
        {"trace(isNearTarget('mc', 10, 20)); trace(isNearTarget('mc', 10, 19)); h = 9; v = 20; "
         "trace(isNearTarget('mc', h, v)); trace(mc.isNearThis(h + 1, v)); trace(isNearTarget('mc', 22)); "
         "r = 23; trace(isNearTarget('mc', r)); n = 'mc'; trace(isNearTarget(n, 10, v));",
         "1 0 0 1 0 1 1"},
    });
}

// These rows need at least version 5, and those with strict comparison, exceptions or later
// methods start at 6 or 7.
TEST(CompiledScripts, FullLanguage)
{
    // In the with row, v++ raises the member from 1 to 2 and leaves the outer v at 2, so o.v + v
    // is 4. In the try row the thrown text is not an F, so the inner catch is passed over, its
    // finally traces "f", and the outer catch then traces "x".
    ExpectPrograms({
        {"a = 1; b = '1'; trace(a === b); trace(a !== b); trace(a === 1);", "0 1 1", 6},
        {"o = {v: 1}; v = 2; with (o) { v++; trace(v); } trace(o.v + v);", "2 4", 5},
        // What is traced goes to a variable of the root, which a block on the root must not hide.
        {"with (_root) { trace('in'); with (mc) trace(_currentframe); } trace('out');", "in 1 out", 5},
        {"f = function (n) { return n <= 1 ? 1 : n * arguments.callee(n - 1); }; trace(f(4)); "
         "g = function () { n = 0; for (k in arguments) n++; return n; }; trace(g(7, 8));",
         "24 2", 5},
        {"F = function () {}; try { try { throw 'x'; } catch (e:F) { trace('typed'); } finally { trace('f'); } } catch "
         "(e) { trace(e); }",
         "f x", 7},
        {"o = {a: 1, b: 2}; n = 0; for (k in o) n += o[k]; trace(n); var u:Number; trace(u);", "3 NaN", 5},
        {"n = {C: function (v) { this.v = v; }}; o = new n.C(4); trace(o.v); trace((function (x) { return x; })(3));",
         "4 3", 5},
        {"x = 'x'; trace(isNan(x)); trace(isFinite(x)); s = ''; trace(!s); trace('a' + null);", "1 0 1 anull", 7},
        // String gives a text for a comparison and an array too, which cannot be numbers.
        {"n = 2; trace(String(n > 1).length); a = [1, 2]; trace(String(a).length); trace(String(n) + 1);", "4 3 21", 5},
        {"tellTarget ('mc') gotoAndStop(3); mc.nextFrame(); trace(mc._currentframe); mc.gotoAndStop(2); "
         "trace(mc._currentframe);",
         "4 2", 5},
        // Where the built-in player differs from the standard, the control gives the standard result.
        {"a = [3, 1, 2]; a.sort(function (x, y) { return y - x; }); trace(a.join('-')); n = 0; for (k in a) n++; "
         "trace(n); d = new Date(2000, 0, 15); d.setMonth(5); trace(d.getMonth()); o = {}; for (k in o) n++; "
         "for (k in Math) n++; trace(n);",
         "3-2-1 3 5 3", 5},
        // for-in lists the object's own members, then what scripts added to its prototypes that these do not hide.
        {"C = function () { this.own = 1; }; C.prototype.m = function () {}; C.prototype.p = 2; c = new C(); c.m = 0; "
         "s = ''; for (k in c) s += k + '-'; trace(s);",
         "m-own-p-", 5},
        // The global functions that compile to calls by name.
        {"trace(getDepth()); tellTarget ('mc') { swapDepths(5); trace(getDepth()); p = {x: 1, y: 2}; localToGlobal(p); "
         "trace(p.x add ',' add p.y); globalToLocal(p); trace(p.x); gotoAndStop(3); nextFrame(); trace(_currentframe); "
         "prevFrame(); trace(_currentframe); gotoAndPlay(2); stop(); trace(_currentframe); }",
         "-16384 5 11,22 1 4 3 2", 6},
        {"trace(getBytesLoaded() == getBytesTotal()); trace(isNan('x')); trace(isFinite(1)); trace(parseInt('12px')); "
         "trace(parseInt('ff', 16)); trace(parseFloat('1.5e1')); trace(percentLoaded()); trace(toString(12, 2)); "
         "createEmptyMovieClip('e', 7); trace(typeof(e)); trace(e.getDepth());",
         "1 1 1 12 255 15 100 1100 movieclip 7", 6},
    });
}

// A watcher runs in the middle of an assignment, so the rows trace both what it is handed and what
// is stored afterwards.
TEST(CompiledScripts, FieldsAndWatchesMadeByScripts)
{
    // For o.n = 5 the watcher sees the name n, the old 1, the new 5 and the extra '!', and its
    // result 6 is stored over the 10 that it assigned itself. On the clip, mc.v = 2 stores 20, so
    // the next call, from inside the clip, gets 20 as the old value and 3 as the new. Replacing 2
    // to 4 in "><hello" gives "><Jllo"; the reversed range 4 to 2 changes nothing.
    ExpectPrograms({
        {"createTextField('t', 3, 5.5, 6, 80, 20); t.text = 'hi'; trace(t._x add ',' add t._y); trace(t._width); "
         "trace(t.text add t.length); trace(t.type); trace(t.multiline); trace(typeof(t));",
         "5,6 80 hi2 dynamic 0 object", 6},
        {"r = createTextField('t', 3, 0, 0, 10, 10); trace(r == t); createTextField('u', 3, 0, 0, 10, 10); "
         "trace(typeof(t)); trace(u._name);",
         "1 undefined u", 8},
        // The caret follows what was put in.
        {"createTextField('t', 3, 0, 0, 50, 20); t.text = 'hello'; t.replaceSel('>'); t.replaceSel('<'); "
         "trace(t.text); t.replaceText(2, 4, 'J'); t.replaceText(4, 2, 'no'); trace(t.text); trace(t.getDepth()); "
         "trace(t.addListener({})); t.removeTextField(); trace(typeof(t));",
         "><hello ><Jllo 3 1 undefined", 7},
        {"f = new TextFormat('Arial', 14, 0xFF0000); trace(f.font add f.size add f.color); trace(f.bold); "
         "trace(f instanceof TextFormat); createTextField('t', 3, 0, 0, 50, 20); t.textColor = 0x00FF00; "
         "g = t.getTextFormat(); trace(g.color); trace(g.size); trace(g.align add g.leftMargin add g.bold); "
         "trace(g.tabStops.length); trace(t.getNewTextFormat(0, 1) instanceof TextFormat);",
         "Arial1416711680 null 1 65280 18 left00 0 1", 6},
        // The watcher gives what is stored; it may change it, and runs once in a nested assignment.
        {"o = {n: 1}; f = function (p, old, v, x) { trace(p add old add v add x); this.n = v * 2; return v + 1; }; "
         "trace(o.watch('n', f, '!')); o.n = 5; trace(o.n); o.unwatch('n'); o.n = 7; trace(o.n); "
         "for (k in o) trace(k); trace(o.unwatch('n'));",
         "1 n15! 6 7 n 0", 6},
        {"o = {}; o.watch('m', function (p, old, v) { trace(typeof(old)); return v; }); o.m = 1; o.m = 2; "
         "trace(o.watch('q')); trace(mc.inner._parent.watch('v')); trace(mc.watch('_x', function () {}));",
         "undefined number 0 0 0", 6},
        // A clip's variable, set as a member or from inside the clip.
        {"mc.v = 1; trace(mc.watch('v', function (p, old, v) { trace(p add old add v); return v * 10; })); mc.v = 2; "
         "trace(mc.v); tellTarget ('mc') { v = 3; } trace(mc.v); mc.unwatch('v'); mc.v = 4; trace(mc.v); "
         "n = 0; for (k in mc) n += k == 'v'; trace(n);",
         "1 v12 20 v203 30 4 1", 6},
    });
}

// Measures in pixels depend on the system's fonts, so they are compared.
TEST(CompiledScripts, FieldsMeasuredAndFormattedByScripts)
{
    // A format read over several characters holds null where they differ: after characters 1 and 2
    // are set to size 8 the whole text has no single size, while character 0 still gives 40. In
    // the HTML text with condenseWhite off, the letter a, six characters of space and break around
    // b, and c make a length of 9; condensed, one blank remains between a and b and the length is
    // 5.
    ExpectPrograms({
        {"createTextField('t', 3, 10, 10, 100, 20); t.text = 'hello'; w = t.textWidth; "
         "trace(w > 10 && w < 100 && t.textHeight > 5 && t.textHeight < 30); t.autoSize = 'right'; "
         "trace(Math.round(t._width) == w + 4); t.autoSize = true; trace(t.autoSize); "
         "t.autoSize = 'bogus'; trace(t.autoSize); f = new TextFormat(); f.size = 40; f.color = 0xFF; f.bold = true; "
         "t.setTextFormat(f); trace(t.textWidth > 2 * w); g = t.getTextFormat(); trace(g.size add g.color add g.bold); "
         "w = t.textWidth; t.setTextFormat(1, 3, new TextFormat('x', 8)); trace(t.getTextFormat().size); "
         "trace(t.getTextFormat(0).size add t.getTextFormat(1, 3).size add t.getTextFormat(2).color); "
         "trace(t.textWidth < w); t.replaceText(0, 1, 'J'); t.replaceSel('!'); trace(t.text); "
         "trace(t.getTextFormat(0).size add t.getTextFormat(2).size add t.getTextFormat(5).size); "
         "t.setTextFormat(0, 2, new TextFormat(null, 8)); t.setTextFormat(4, 6, new TextFormat(null, 8)); "
         "trace(t.getTextFormat().size); t.text = 'new'; trace(t.getTextFormat(2).size);",
         "1 1 left none 1 402551 null 408255 1 J!ello 40840 8 40", 6},
        {"createTextField('t', 3, 0, 0, 100, 20); t.setNewTextFormat(new TextFormat(null, 30, 0x00FF00)); "
         "trace(t.getNewTextFormat().size add t.getTextFormat().size); t.text = 'new'; trace(t.textColor); "
         "t.setNewTextFormat(new TextFormat(null, 12)); t.replaceSel('x'); trace(t.getTextFormat().size); "
         "t.background = true; t.backgroundColor = 0xFF0000; t.borderColor = 66; "
         "trace(t.background add t.backgroundColor add ',' add t.borderColor); t.restrict = 'a-z^q'; "
         "trace(t.restrict); t.restrict = null; trace(t.restrict);",
         "3030 65280 30 116711680,66 a-z^q null", 6},
        // The tags of an HTML field format its characters.
        {"createTextField('h', 5, 0, 0, 200, 40); h.html = true; h.htmlText = '<p align=\"center\"><font "
         "color=\"#FF0000\" size=\"20\" face=\"_sans\">Red</font> <b>bold</b> <i>it</i></p>'; trace(h.text); "
         "a = h.getTextFormat(0); b = h.getTextFormat(4); c = h.getTextFormat(9); "
         "trace(a.color add ',' add a.size add ',' add b.bold add ',' add b.color add ',' add c.italic add ',' add "
         "b.italic); trace(h.getTextFormat().align add h.getTextFormat(0, 3).size add h.getTextFormat().size); "
         "h.htmlText = '<p align=\"right\">a</p><p>b</p>'; trace(h.getTextFormat(0).align add "
         "h.getTextFormat(2).align add h.getTextFormat().align); h.setTextFormat(2, 3, new TextFormat()); "
         "f = new TextFormat(); f.align = 'center'; h.setTextFormat(2, 3, f); trace(h.getTextFormat(0).align add "
         "h.getTextFormat(2).align);",
         "Red bold it 16711680,20,1,0,1,0 center20null rightleftnull rightcenter", 6},
        {"createTextField('h', 5, 0, 0, 200, 40); h.html = true; h.htmlText = 'a \\n\\n  b<br>c'; trace(h.length); "
         "h.condenseWhite = true; trace(h.condenseWhite); h.htmlText = 'a \\n\\n  b<br>c'; trace(h.length); "
         "f = TextField.getFontList(); trace(f.length > 0 && typeof(f[0]) == 'string');",
         "9 1 5 1", 6},
        // Each line is as high as its own characters need.
        {"createTextField('m', 6, 0, 0, 200, 50); m.multiline = true; m.text = 'Big\\rsmall\\rsmall\\rsmall'; "
         "f = new TextFormat(); f.size = 40; m.setTextFormat(f); h = m.textHeight; trace(m.maxscroll); "
         "m.setTextFormat(4, 21, new TextFormat(null, 10)); trace(m.textHeight < h / 2); trace(m.maxscroll); "
         "m.scroll = 2; trace(m.bottomScroll);",
         "4 1 2 4", 6},
        {"createTextField('u', 4, 0, 0, 30, 20); u.text = 'a long line of text that does not fit'; "
         "m = u.maxhscroll; trace(m > 0); u.hscroll = 10000; trace(u.hscroll > 0 && u.hscroll <= m); u.hscroll = 0; "
         "trace(u.hscroll); u.wordWrap = true; trace(u.maxhscroll);",
         "1 1 0 0", 6},
    });
}

// The script gives only the second W a colour and a size, so the picture must hold both colours,
// one beside the other, in a single field.
TEST(CompiledScripts, CharactersOfAFieldTakeTheirOwnColours)
{
    ScriptedIn<ControlPlayer> movie;
    movie.Load(Actions(6, "createTextField('t', 1, 0, 0, 100, 40); t.text = 'WW'; f = new TextFormat(); "
                          "f.color = 0xFF0000; f.size = 24; t.setTextFormat(1, 2, f);") +
                   DoAction(A::Stop),
               6);
    movie.player.StepFrame();
    const QImage picture = movie.player.Render();
    // firstRed starts at the width and lastDark at 0, the values that the first pixel found will
    // replace. They would satisfy the final comparison even if nothing had been drawn, which is
    // why both colours are counted too.
    int red = 0;
    int dark = 0;
    int firstRed = picture.width();
    int lastDark = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The scan covers the area of the field, 100 by 40, one pixel at a time.
            const QRgb pixel = picture.pixel(x, y);
            // The wide gaps between the limits leave out the blended pixels at the edges of the
            // letters, which are neither clearly red nor clearly dark and would blur the border
            // between the two.
            if (qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80)
                ++red, firstRed = std::min(firstRed, x);
            else if (qRed(pixel) < 80 && qGreen(pixel) < 80 && qBlue(pixel) < 80)
                ++dark, lastDark = std::max(lastDark, x);
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(dark, 20);
    // The last dark column lies left of the first red one, so the colour begins exactly with the
    // second character.
    EXPECT_LT(lastDark, firstRed);

    // Each paragraph of an HTML field has its own alignment.
    movie.Run(Seq(Set("t.html", true), Set("t.multiline", true), Set("t.htmlText", "<p align='right'>W</p><p>W</p>")));
    const QImage aligned = movie.player.Render();
    // Each span starts inside out, left at 100 and right at 0, so the first dark pixel of a line
    // sets both ends.
    std::array<std::pair<int, int>, 2> spans{std::pair(100, 0), std::pair(100, 0)};
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (qRed(aligned.pixel(x, y)) < 80) {
                // Row 20 divides the two lines of text: the comparison gives index 0 for the first
                // paragraph above it and index 1 for the second. The binding is a reference, so
                // the span itself is widened.
                auto& [left, right] = spans[size_t(y >= 20)];
                left = std::min(left, x), right = std::max(right, x);
            }
        }
    }
    // In a field 100 wide the W aligned to the right must begin beyond 70, and the one in the
    // second paragraph, which names no alignment, must end before 30. The setting of the first
    // paragraph must therefore not carry over.
    EXPECT_GT(spans[0].first, 70);
    EXPECT_LT(spans[1].second, 30);
}

// The field spans 20 to 60 across and 30 to 40 down, and the points below are chosen against those
// edges.
TEST(CompiledScripts, AFieldsBackgroundAndBorderHaveTheirColours)
{
    ScriptedIn<ControlPlayer> movie;
    movie.Load(Actions(6, "createTextField('t', 1, 20, 30, 40, 10); t.background = true; t.backgroundColor = "
                          "0xFF0000; t.border = true; t.borderColor = 0x0000FF;") +
                   DoAction(A::Stop),
               6);
    movie.player.StepFrame();
    const QImage picture = movie.player.Render();
    // The middle of the field shows the background exactly, as it has no text yet.
    EXPECT_EQ(picture.pixel(40, 35), kRed);
    // This point lies on the top edge, where the thin border may blend with what is beside it,
    // hence the wide tolerance.
    EXPECT_THAT(picture.pixel(40, 30), IsNearColor(kBlue, 100));
    EXPECT_EQ(picture.pixel(10, 35), kWhite);

    // Fitted to a short text, it keeps its right side and grows to the height of a line.
    movie.Run(Seq(Set("t.autoSize", "right"), Set("t.text", "i"), Set("t.border", false)));
    const QImage fitted = movie.player.Render();
    // Still inside near the right side at 60, which the field keeps while it shrinks around one
    // letter.
    EXPECT_EQ(fitted.pixel(58, 33), kRed);
    // Row 42 is below the former bottom at 40, so red here shows that the height has grown.
    EXPECT_EQ(fitted.pixel(58, 42), kRed);
    // Column 25 was inside before. With the right side fixed, the narrower field has drawn its
    // left side in past it.
    EXPECT_EQ(fitted.pixel(25, 33), kWhite);
}

// No text or background is set, so the border alone has to show the field's place and size.
TEST(CompiledScripts, ACreatedFieldShowsAtItsPlace)
{
    ScriptedIn<ControlPlayer> movie;
    movie.Load(Actions(6, "createTextField('t', 1, 20, 30, 40, 10); t.border = true;") + DoAction(A::Stop), 6);
    movie.player.StepFrame();
    const QImage picture = movie.player.Render();
    // One point on the middle of each side: top, left, right and bottom of a field 40 by 10 at
    // (20, 30).
    for (const auto& [x, y] : {std::pair(40, 30), {20, 35}, {60, 35}, {40, 40}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_THAT(picture.pixel(x, y), IsNearColor(kBlack, 100));
    }
    // The inside, then points left of, above and to the right of the field, must keep the white of
    // the stage. The first would catch a border drawn as a filled box.
    for (const auto& [x, y] : {std::pair(40, 35), {10, 35}, {40, 20}, {70, 35}})
        EXPECT_EQ(picture.pixel(x, y), kWhite);
}

// The same drawing is checked twice: by the sizes and hits that scripts can ask for, and by the
// pixels that the player shows.
TEST(CompiledScripts, ClipsDrawnByScripts)
{
    // The square runs from 10 to 50 and from 10 to 40 in the clip's own coordinates. The clip is
    // moved by 10, so on the stage it covers 20 to 60 across.
    const QString square = "createEmptyMovieClip('d', 1); d._x = 10; d.lineStyle(2, 0x0000FF, 100); "
                           "d.beginFill(0xFF0000); d.moveTo(10, 10); d.lineTo(50, 10); d.lineTo(50, 40); "
                           "d.lineTo(10, 40); d.endFill(); ";
    // Held in a named variable because the table keeps just a pointer to the text, which has to
    // last until ExpectPrograms returns. The line of width 2 adds 1 on each side, so 40 by 30
    // measures 42 by 32, and in the root xMin is 10 - 1 + 10 = 19.
    const QByteArray measured =
        (square + "trace(d._width add ',' add d._height); b = d.getBounds(_root); trace(b.xMin add ',' add b.yMax); "
                  "trace(d.hitTest(40, 25, true)); trace(d.hitTest(15, 25, true)); d.clear(); trace(d._width);")
            .toUtf8();
    // In the second program the control point at (20, 30) sets the height to 30, although the
    // curve itself does not reach that far. Moving to (100, 100) without drawing leaves the width
    // at 20.
    ExpectPrograms({
        {measured.constData(), "42,32 19,41 1 0 0", 6},
        // An unended fill is closed; a curve counts with its control point; arguments that are not numbers draw
        // nothing.
        {"createEmptyMovieClip('e', 1); e.beginFill(0x00FF00, 50); e.lineTo(20, 0); e.curveTo(20, 30, 0, 10); "
         "e.lineTo('x', 5); trace(e._width add ',' add e._height); e.moveTo(100, 100); trace(e._width);",
         "20,30 20", 6},
    });
    ScriptedIn<ControlPlayer> movie;
    movie.Load(Actions(6, square +
                              "createEmptyMovieClip('g', 2); m = {matrixType: 'box', x: 0, y: 60, w: 100, h: 20, "
                              "r: 0}; g.beginGradientFill('linear', [0xFF0000, 0x0000FF], [100, 100], [0, 255], m); "
                              "g.moveTo(0, 60); g.lineTo(100, 60); g.lineTo(100, 80); g.lineTo(0, 80); g.endFill();") +
                   DoAction(A::Stop),
               6);
    movie.player.StepFrame();
    // The picture is rendered for each question, so a point read after a change shows the change.
    const auto at = [&movie](int x, int y) { return movie.player.Render().pixel(x, y); };
    EXPECT_EQ(at(40, 25), kRed);
    // On the top line of the square, which is drawn around y = 10 in blue.
    EXPECT_THAT(at(40, 10), IsNearColor(kBlue, 60));
    // Column 15 is inside the square in its own coordinates but outside once the clip is moved, so
    // this fails if _x is ignored.
    EXPECT_EQ(at(15, 25), kWhite);
    // The gradient box is as wide as the drawn bar, 0 to 100, so the left end must be nearly the
    // first colour and the right end nearly the second. The tolerance covers the few steps already
    // taken at columns 2 and 97.
    EXPECT_THAT(at(2, 70), IsNearColor(kRed, 20));
    EXPECT_THAT(at(97, 70), IsNearColor(kBlue, 20));
    EXPECT_EQ(at(50, 85), kWhite);
}

// A clip that masks another is shown only as that one's mask, until the mask is taken away.
TEST(CompiledScripts, AMaskSetByAScript)
{
    // The square is 60 by 60 and the mask 30 by 30 in the same corner. With the mask set, (45, 45)
    // is no longer hit and (15, 15) still is; after setMask(null) the first point is hit again.
    // The mask itself can be hit throughout, though it is not drawn.
    ExpectPrograms(
        {{"createEmptyMovieClip('d', 1); d.beginFill(0xFF0000); d.moveTo(0, 0); d.lineTo(60, 0); "
          "d.lineTo(60, 60); d.lineTo(0, 60); createEmptyMovieClip('m', 2); m.beginFill(0); "
          "m.lineTo(30, 0); m.lineTo(30, 30); m.lineTo(0, 30); d.setMask(m); trace(d.hitTest(45, 45, true)); "
          "trace(d.hitTest(15, 15, true)); trace(m.hitTest(15, 15, true)); d.setMask(null); "
          "trace(d.hitTest(45, 45, true));",
          "0 1 0 1", 6}});
    // Here the mask is given by its path as a text, where the program above passes the clip
    // itself. It is also moved by 10, so it covers 10 to 40 across.
    ScriptedIn<ControlPlayer> movie;
    movie.Load(Actions(6, "createEmptyMovieClip('d', 1); d.beginFill(0xFF0000); d.moveTo(0, 0); d.lineTo(60, 0); "
                          "d.lineTo(60, 60); d.lineTo(0, 60); createEmptyMovieClip('m', 2); m.beginFill(0); "
                          "m.lineTo(30, 0); m.lineTo(30, 30); m.lineTo(0, 30); m._x = 10; d.setMask('_root.m');") +
                   DoAction(A::Stop),
               6);
    movie.player.StepFrame();
    const auto at = [&movie](int x, int y) { return movie.player.Render().pixel(x, y); };
    EXPECT_EQ(at(20, 15), kRed);
    // Left of the moved mask, though well inside the square.
    EXPECT_EQ(at(5, 15), kWhite);
    EXPECT_EQ(at(50, 50), kWhite);
    // The mask now covers 40 to 70, without a new call to setMask: it has to be followed as it
    // moves.
    movie.Run(Set("m._x", 40));
    EXPECT_EQ(at(20, 15), kWhite);
    EXPECT_EQ(at(50, 15), kRed);
    // The call leaves its result on the stack, and the Pop removes it, since nothing uses it.
    movie.Run(Seq(Method(Var("d"), "setMask", {nullptr}), A::Pop));
    // Outside the mask in both directions, so the square is shown whole again.
    EXPECT_EQ(at(5, 50), kRed);
    // The former mask is drawn as a clip of its own again, black and above the square because its
    // depth is higher.
    EXPECT_EQ(at(45, 15), kBlack);
}

// Scripts with the clip commands and the later statements: each version either refuses one when compiling or plays
// it to the same lines. Versions 4 and 5 compile === as ==, so the comparisons here give the same either way.
TEST(CompiledScripts, EveryVersionThatCompilesAScriptPlaysItAlike)
{
    // By hand: the label gives frame 4; the drag holds copy within 50 to 60, so its x becomes 50;
    // other stays at 40; inside with, y becomes 7 and the frame 2, which makes the two comparisons
    // 1 and 0. This part leaves the copy in place for the code appended to it.
    const QString clips =
        "duplicateMovieClip('mc', 'copy', 5); copy.gotoAndPlay('four'); trace(copy._currentframe); "
        "startDrag('copy', true, 50, 50, 60, 60); trace(copy._x); stopDrag(); other.startDrag(false); "
        "trace(other._x); stopDrag(); with (copy) { _y = 7; gotoAndPlay(2); } trace(copy._y === 7); "
        "trace(copy._currentframe !== 2); ";
    // Kept apart from the part above so that guarded can run between them, while the copy still
    // exists.
    const QString removal = "removeMovieClip('copy'); trace(copy._x === undefined); trace(mc.inner._parent === mc);";
    // The first throw is skipped because y is 7, so "kept" is traced before the second one, and
    // "done" follows the handler.
    const QString guarded = "try { if (copy._y !== 7) throw 'moved'; trace('kept'); throw 'thrown'; } catch (e) { "
                            "trace(e); } finally { trace('done'); } ";
    const struct {
        QString script;
        const char* traced;
        // The versions in ascending order that must accept the script. A version that refuses one
        // of these fails the test, and so does a version that accepts one not listed.
        QList<int> versions;
    } scripts[] = {
        {clips + removal, "4 50 40 1 0 1 1", {4, 5, 6, 7, 8, 9}},
        {clips + guarded + removal, "4 50 40 1 0 kept thrown done 1 1", {7, 8, 9}},
    };
    for (const auto& [script, traced, versions] : scripts) {
        QList<int> compiled;
        for (int version = 4; version <= kLastVersion; ++version) {
            SCOPED_TRACE(script.toStdString() + " in version " + std::to_string(version));
            // Only warnings of the next compilation may decide whether the version refuses the
            // script, so older ones are cleared first.
            ClearReportedWarnings();
            // Compiled for its warnings alone; the bytes are dropped, and Played compiles the
            // script again.
            Actions(version, script);
            // A warning counts as a refusal. The lines are taken out here because a refusal is no
            // failure, and left behind they would fail the warning check of the next version that
            // plays.
            if (!std::exchange(Recorded().warningLines, {}).isEmpty())
                continue;
            compiled << version;
            EXPECT_EQ(Played(version, script), traced);
        }
        // Checked after the loop, so one message shows the full set of versions that compiled the
        // script.
        EXPECT_EQ(compiled, versions) << script.toStdString();
    }
}

// Gives bare code that a running movie can execute, without the tag and the balance check that
// Actions adds. The warnings are cleared first and taken out afterwards, so the check concerns
// this script alone, and its text is printed on failure.
Code Compiled(const QString& script, int version)
{
    ClearReportedWarnings();
    TestActions actions(version);
    actions.GetActionOptions().includeTracing = true;
    Code code;
    code.bytes = actions.Compile(script).Take();
    EXPECT_EQ(std::exchange(Recorded().warningLines, {}), QStringList()) << script.toStdString();
    return code;
}

// Unlike Traced, which plays a script once and is done, this keeps the movie between calls, so a
// test can alternate scripts with passing time and look at the traces of each step.
struct Streamed : Controlled {
    // A Video named v at the origin, of 160 by 120, with no frames of its own, and a first frame that runs the script.
    explicit Streamed(const QString& script, int version = 7) : version(version)
    {
        // The movie lies beside the streams that it plays, which are all that it may read.
        host.baseFolder = TestPath();
        // The first frame plays while loading, so the traces of the script can be read as soon as
        // the object is built. The stop keeps later frames from running the script again.
        Load(VideoStream(1, 0, kFlvCodecH263, 160, 120) + Place(1, 1, {.name = "v"}) +
                 Tag(TagCode::DoAction, Compiled(script, version).bytes) + DoAction(A::Stop),
             version);
    }

    QString Do(const QString& script)
    {
        // Runs at once, without a step of the clock or the movie, so the traces returned are those
        // that the script causes right away, together with any not yet collected.
        Run(Compiled(script, version));
        return Traces();
    }

    // Lets the clock run for the time, then plays a frame.
    QString Wait(int milliseconds)
    {
        // The clock moves first, so the frame played next finds the new time and reports the
        // events that have fallen due.
        AdvanceClock(milliseconds);
        player.StepFrame();
        return Traces();
    }

    // What the scripts traced since the last call, one line each.
    QString Traces()
    {
        // The bytes are kept in a variable because their pointer is used twice, to read and to
        // reset.
        const QByteArray variable = kTraceVariable.toUtf8();
        const QString traced = Value(Var(variable.constData()));
        // Emptied after reading, so the next call returns newer lines only. Without it each
        // expected text would have to repeat the earlier ones.
        Run(Set(variable.constData(), ""));
        // The separator after the last line would give an empty piece at the end, which is
        // dropped: two traced lines become "a|b". An empty traced line vanishes in the same way.
        return traced.split(kTraceSeparator, Qt::SkipEmptyParts).join(u'|');
    }

    // Later scripts are compiled for the version that the movie was loaded with, as Do passes it
    // on.
    int version;
};

// Follows one file of 64 by 48 and 0.6 seconds through start, pause, seek, end and close. Time
// moves only through Wait, so each expected time can be added up by hand, and the steps depend on
// the ones before them.
TEST(CompiledScripts, NetStreamPlaysAFileIntoAVideo)
{
    const QString path = MakeFlv("stream.flv");
    Streamed movie("nc = new NetConnection(); nc.onStatus = function (i) { trace(i.code); }; trace(nc.connect(null)); "
                   "ns = new NetStream(nc); ns.onStatus = function (i) { trace(i.level + ' ' + i.code); }; "
                   "ns.onMetaData = function (m) { trace('meta ' + m.width + 'x' + m.height + ' ' + m.duration); }; "
                   "v.attachVideo(ns); ns.setBufferTime(2); ns.play('" +
                   path + "'); trace(ns.bufferTime + ' ' + (ns.bytesTotal > 0) + ' ' + ns.time);");
    // The script's own traces, up to the time 0, stand before those of the handlers: events are
    // delivered after the script that caused them, which is why handlers set after connect would
    // still hear it.
    EXPECT_EQ(movie.Traces(), "true|2 true 0|NetConnection.Connect.Success|status NetStream.Play.Start|meta 64x48 0.6");
    // The middle of the video, which is 160 by 120. The first picture shows before the clock has
    // moved.
    EXPECT_THAT(PixelOf(movie.player, {80, 60}), IsNearColor(kRed, 20));
    // The size is now that of the file, 64 + 48 = 112, and no longer that of the Video's
    // definition.
    EXPECT_EQ(movie.Do("trace(v.width + v.height);"), "112");
    EXPECT_EQ(movie.Wait(100), "status NetStream.Buffer.Full");
    EXPECT_EQ(movie.Do("trace(ns.time);"), "0.1");
    EXPECT_EQ(movie.Wait(300), "");
    // 400 milliseconds have passed, by which time the file has changed from red to green.
    EXPECT_THAT(PixelOf(movie.player, {80, 60}), IsNearColor(kGreen, 20));

    // Paused, the time stands; a seek goes to the key frame before it.
    EXPECT_EQ(movie.Do("ns.pause();"), "status NetStream.Pause.Notify");
    EXPECT_EQ(movie.Wait(500) + movie.Do("trace(ns.time);"), "0.4");
    // The key frame before 0.25 is the one at 0, so the time read next is 0 and the picture is red
    // again.
    EXPECT_EQ(movie.Do("ns.seek(0.25);"), "status NetStream.Seek.Notify");
    EXPECT_EQ(movie.Do("trace(ns.time);"), "0");
    EXPECT_THAT(PixelOf(movie.player, {80, 60}), IsNearColor(kRed, 20));
    EXPECT_EQ(movie.Do("ns.pause(false);"), "status NetStream.Unpause.Notify");
    // From 0, one second goes past the end at 0.6, so the three closing events arrive together, in
    // this order.
    EXPECT_EQ(movie.Wait(1000),
              "status NetStream.Buffer.Flush|status NetStream.Play.Stop|status NetStream.Buffer.Empty");
    // The time stays at the length of the file and does not follow the clock to 1.
    EXPECT_EQ(movie.Do("trace(ns.time);"), "0.6");
    // A further frame brings nothing, so the closing events are not repeated.
    EXPECT_EQ(movie.Wait(100), "");
    movie.Do("ns.close(); v.clear();");
    EXPECT_EQ(movie.Wait(100), "");
    // Closing the stream and clearing the Video together must take the last picture away.
    EXPECT_EQ(PixelOf(movie.player, {80, 60}), kWhite);
    EXPECT_EQ(movie.host.warnings, QStringList());
}

// A clip class written the way an exported external video is: a sprite with its Video "_video", whose class keeps a
// stream and forwards its events to the clip.
TEST(CompiledScripts, AClipClassPlaysAStreamIntoItsVideo)
{
    const QString path = MakeFlv("class.flv");
    // In the stream's handlers "this" is the stream, so the clip is stored in it as mc to be
    // reached from there. The class is registered before attachMovie, so that the new clip gets
    // its prototype, and the two onPlay handlers are set before load starts the events that call
    // them.
    const QString flvClass =
        "_global.FLV = function () {}; FLV.prototype = new MovieClip(); "
        "FLV.prototype.__get__playheadTime = function () { return this._ns.time; }; "
        "FLV.prototype.__set__playheadTime = function (t) { this.seek(t); }; "
        "FLV.prototype.addProperty('playheadTime', FLV.prototype.__get__playheadTime, "
        "FLV.prototype.__set__playheadTime); "
        "FLV.prototype.load = function (url) { this._nc = new NetConnection(); this._nc.connect(null); "
        "this._ns = new NetStream(this._nc); this._ns.mc = this; "
        "this._ns.onMetaData = function (info) { this.mc.totalTime = info.duration; "
        "this.mc.videoWidth = info.width; }; "
        "this._ns.onStatus = function (info) { if (info.code == 'NetStream.Play.Start') this.mc.onPlayStart(); "
        "if (info.code == 'NetStream.Play.Stop') this.mc.onPlayStop(); }; this._video.attachVideo(this._ns); "
        "this.attachAudio(this._ns); this._sound = new Sound(this); this._ns.play(url); }; "
        "FLV.prototype.seek = function (t) { this._ns.seek(t); }; "
        "Object.registerClass('flv', FLV); attachMovie('flv', 'p', 1); "
        "p.onPlayStart = function () { trace('start ' + (this instanceof FLV)); }; "
        "p.onPlayStop = function () { trace('stop ' + this.totalTime + ' ' + this.videoWidth); }; "
        "p.load('" +
        path + "'); trace(p.playheadTime);";
    ScriptedIn<ControlPlayer> played;
    played.host.baseFolder = TestPath();
    // Character 2 is the sprite that holds the video, and the export gives this one character the
    // name "flv", under which the script registers the class and attaches the clip.
    played.Load(VideoStream(1, 0, kFlvCodecH263, 64, 48) + Sprite(2, 1, Place(1, 1, {.name = "_video"}) + ShowFrame()) +
                    Tag(TagCode::ExportAssets, U16(1) + U16(2) + Text("flv")) +
                    Tag(TagCode::DoAction, Compiled(flvClass, 7).bytes) + DoAction(A::Stop),
                7);
    // Reads and then empties the trace variable, as Streamed::Traces does, so each call gives only
    // the lines since the last.
    const auto traces = [&played] {
        const QByteArray variable = kTraceVariable.toUtf8();
        const QString traced = played.Value(Var(variable.constData()));
        played.Run(Set(variable.constData(), ""));
        return traced.split(kTraceSeparator, Qt::SkipEmptyParts).join(u'|');
    };
    EXPECT_EQ(traces(), "0|start true");
    EXPECT_THAT(PixelOf(played.player, {32, 24}), IsNearColor(kRed, 20));
    // One second is longer than the file, so a single step is enough to bring the stop event.
    AdvanceClock(1000);
    played.player.StepFrame();
    // The length and width were stored in the clip by onMetaData, so this also shows that the
    // metadata came before the stop.
    EXPECT_EQ(traces(), "stop 0.6 64");
    EXPECT_THAT(PixelOf(played.player, {32, 24}), IsNearColor(kGreen, 20));
    // The assignment goes through the property's setter to seek, and reading it back goes through
    // the getter to the stream's time. That is why 0.1 comes back as 0, the key frame before it.
    played.Run(Seq(Set("p.playheadTime", 0.1)));
    EXPECT_EQ(played.Value(Var("p.playheadTime")), "0");
    EXPECT_THAT(PixelOf(played.player, {32, 24}), IsNearColor(kRed, 20));
    EXPECT_EQ(played.TakeWarnings(), "");
}

// A movie that the program exports with an external video, played in the control.
class ExportedVideo : public ExportFixture {};

TEST_F(ExportedVideo, AnExternalVideoPlaysItsFileThroughItsClass)
{
    // The address is set while the object is still held here, because InsertChildFirst takes over
    // its ownership and the pointer is empty afterwards.
    auto external = std::make_unique<CExternalObj>(&Scene());
    external->SetUrl(MakeFlv("external.flv"));
    Scene().InsertChildFirst(std::move(external));
    // Stopping the movie on frame 2 shows that the video goes on by itself: five steps later the
    // picture has changed although the movie stands still.
    Scene().SetScriptText("onFrame (2) { stop(); }");
    Play();
    Step(2);
    EXPECT_THAT(Pixel(40, 30), IsNearColor(kRed, 20));
    Step(5);
    EXPECT_THAT(Pixel(40, 30), IsNearColor(kGreen, 20));
    EXPECT_EQ(Recorded().warningLines, QStringList());
}

// The stream's sound plays in the clip that it is attached to, at the clip's volume.
TEST(CompiledScripts, AStreamsSoundPlaysInItsClip)
{
    // Uncompressed, MP3 and ADPCM sound each have to give the same loudness after decoding.
    for (const char* codec : {"pcm_s16le", "libmp3lame", "adpcm_swf"}) {
        SCOPED_TRACE(codec);
        const QString path = TestPath(QString("sound-%1.flv").arg(codec));
        // The rest of the test has nothing to play without the file, so a failing ffmpeg ends it
        // here.
        ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                               "sine=frequency=441:sample_rate=44100:duration=3", "-c:a", codec, "-ar",
                                               "44100", "-f", "flv", path}),
                  0);
        Streamed movie("ns = new NetStream(new NetConnection()); attachAudio(ns); s = new Sound(this); "
                       "ns.play('" +
                       path + "');");
        // The loudest sample of the next buffer; the sine is an eighth of the full scale.
        const auto heard = [&movie] {
            // Two channels are interleaved in one buffer, hence twice the number of samples.
            std::vector<int16_t> stereo(2 * kMixBufferSamples);
            movie.player.Mixer().Pull(stereo);
            // The comparison widens to int before taking the absolute value, as the lowest 16-bit
            // value, -32768, has no positive counterpart in 16 bits.
            return std::abs(*std::ranges::max_element(stereo, {}, [](int16_t v) { return std::abs(int(v)); }));
        };
        // The first buffer is passed over, so the reference level is measured on the second.
        heard();
        const int full = heard();
        // An eighth of 32768 is 4096. The margin of about a tenth allows for what the lossy codecs
        // change.
        EXPECT_NEAR(full, 4096, 400);
        movie.Do("s.setVolume(50);");
        // Compared with the level measured before, not with a fixed number, so a codec's own
        // deviation cancels out. For 4096 it accepts 2048 give or take 409.
        EXPECT_NEAR(heard(), full / 2, full / 10);
        movie.Do("ns.pause(true);");
        EXPECT_EQ(heard(), 0);
        // Playing is resumed in the same script that detaches the sound, so the silence that
        // follows is due to the detaching and not to the pause.
        movie.Do("ns.pause(false); attachAudio(null);");
        EXPECT_EQ(heard(), 0);
    }
}

TEST(CompiledScripts, AStreamThatCannotBeHadSaysSo)
{
    // A path without a file and a file that holds something else must be reported in the same way.
    for (const QString& url : {TestPath("missing.flv"), MakeTestFile("not.flv", "FWS no video")}) {
        Streamed movie("ns = new NetStream(new NetConnection()); ns.onStatus = function (i) { trace(i.level + ' ' + "
                       "i.code); }; ns.play('" +
                       url + "'); trace(ns.time);");
        // The call to play does not fail on the spot: the script goes on to trace the time 0, and
        // the error arrives as an event afterwards.
        EXPECT_EQ(movie.Traces(), "0|error NetStream.Play.StreamNotFound");
        EXPECT_EQ(movie.Wait(100), "");
    }
    // A server is never reached.
    Streamed movie("nc = new NetConnection(); nc.onStatus = function (i) { trace(i.code); }; "
                   "trace(nc.connect('rtmp://host/app'));");
    EXPECT_EQ(movie.Traces(), "false|NetConnection.Connect.Failed");
    // The refusal is also recorded as a warning. It is expected here, so it is taken out and
    // compared.
    EXPECT_EQ(movie.TakeWarnings(), "6081 connect");
}

// Expressions whose operands are marked with '#', so that they can be tried as constants and through variables.
struct Operands {
    // For "#2# + #'3'#" this gives folded = "2 + '3'", setUp = "var v0 = 2; var v1:String = '3'; "
    // and computed = "v0 + v1". The marks have to come in pairs, and an operand cannot contain the
    // mark itself. What stands outside the marks remains a constant in both forms.
    explicit Operands(QString expression) : folded(QString(expression).remove(u'#'))
    {
        static const QRegularExpression operand("#([^#]*)#");
        // Each pass replaces the first marked operand that is left, so the names are numbered from
        // left to right and the loop ends when no pair of marks remains.
        for (int number = 0; expression.contains(operand); ++number) {
            const QRegularExpressionMatch match = operand.match(expression);
            const QString name = "v" + QString::number(number);
            // Version 4 has only the declaration to tell a text from a number.
            setUp +=
                "var " + name + (match.captured(1).startsWith(u'\'') ? ":String = " : " = ") + match.captured(1) + "; ";
            expression.replace(match.capturedStart(), match.capturedLength(), name);
        }
        computed = expression;
    }

    // The results at run time and when folded, as the player traces them.
    QStringList Play(int version) const
    {
        // Both forms run in one script and one player, with a traced "|" between them, so "5 | 5"
        // splits into two entries. Callers check that there are two before they use the second.
        // Booleans stay as the version prints them, since this does not go through Played.
        return Traced(version, setUp + "trace(" + computed + "); trace('|'); trace(" + folded + ");").split(" | ");
    }

    QString folded;
    QString setUp;
    QString computed;
};

// Each row has a known result, so the two forms may not merely agree on a wrong one. Functions and
// methods of the same name are joined in one expression to cover both spellings.
TEST(CompiledScripts, TextFunctionsAgreeFoldedAndAtRunTime)
{
    // A nested row by hand: indexOf('abc', 'b') is 1 and the length of 'bcde' is 4, so slice takes
    // "bcd" out of "abcdef"; then substr from max(1, 0) with length abs(-1) adds "b", which gives
    // "bcdb".
    const Program expressions[] = {
        {"charAt(#'hello'#, #1#) add #'hello'#.charAt(4) add charAt(#'hello'#, #9#)", "eo"},
        {"charCodeAt(#'AB'#, #1#) plus #'AB'#.charCodeAt(0)", "131"},
        {"concat(#'a'#, #1#, #'c'#) add #'d'#.concat('e')", "a1cde"},
        {"indexOf(#'hello'#, #'l'#) add indexOf(#'hello'#, 'l', #3#) add indexOf('hello', #'x'#)", "23-1"},
        {"#'hello'#.indexOf('h', #-4#) add #'aaa'#.lastIndexOf('aa', #99#)", "01", 4, 4},
        {"lastIndexOf(#'hello'#, #'l'#) add lastIndexOf(#'hello'#, 'l', #2#) add lastIndexOf(#'a'#, 'ab')", "32-1"},
        {"slice(#'hello'#, #-3#) add slice(#'hello'#, #1#, #-1#) add slice(#'hello'#, #3#, #1#) add #'hello'#.slice(0, "
         "-100)",
         "lloell"},
        {"substr(#'hello'#, #1#) add substr(#'hello'#, #-3#, #2#) add #'hello'#.substr(9)", "elloll"},
        {"substring(#'hello'#, #2#, #3#) add #'hello'#.substring(#4#, #1#) add #'hello'#.substring(-5, 2)", "ellellhe"},
        {"slice(#'abcdef'#, indexOf(#'abc'#, 'b'), length(substr(#'abcde'#, 1))) add #'abc'#.substr(max(#1#, 0), "
         "abs(#-1#))",
         "bcdb"},
        {"toUpperCase(#'a-z'#) add #'A-Z'#.toLowerCase()", "A-Za-z"},
        {"'<' add trim(#' \\ta b! '#) add trimLeft(#' c '#) add #' d '#.trimRight() add trim(#'  '#) add trim(#''#) "
         "add '>'",
         "<a b!c  d>"},
        {"length(#'abc'#) add mblength(#'ab'#) add #'a'#.length add ord(#'A'#) add mbord(#'B'#)", "3216566"},
        {"chr(#65#) add mbchr(#66#) add fromCharCode(#67#, #68#) add String.fromCharCode(#69#)", "ABCDE"},
        {"int(#-3.9#) add Number(#'12'#) add parseInt(#'7'#) add parseFloat(#'1.5'#) add String(#4#) add toString(#5#)",
         "-31271.545"},
        {"Boolean(#2#) add isNan(#'x'#) add isNan(#3#) add isFinite(#3#) add isFinite(#'abc'#)", "11010", 4, 4},
        {"toString(#255#, 16) add parseInt(#'ff'#, #16#)", "ff255", 5},
    };
    // The run-time and the folded result are both compared with the same text, in one list of two.
    for (const auto& [expression, result, firstVersion, lastVersion] : expressions) {
        for (int version = firstVersion; version <= lastVersion; ++version)
            EXPECT_EQ(Operands(expression).Play(version), QStringList(2, result))
                << expression << " in version " << version;
    }
}

// Functions are combined with weights of 1, 10 and 100, so a wrong part can be told from the sum.
TEST(CompiledScripts, MathAgreesFoldedAndAtRunTime)
{
    // For example, clamp gives 3 + 10 * 2 + 100 * 1 = 123, and the rounding row gives 4 + 10 * -4
    // + 100 * 3 = 264, with round(2.5) going up to 3.
    const std::pair<const char*, double> expressions[] = {
        {"abs(#-2#) + Math.abs(#3#)", 5},
        {"sin(#-8#)", std::sin(-8)},
        {"cos(#2.5#)", std::cos(2.5)},
        {"tan(#-2#)", std::tan(-2)},
        {"sindeg(#210#) + 10 * cosdeg(#60#) + 100 * tandeg(#45#)", 104.5},
        {"asin(#0.5#) + 10 * acos(#0.5#)", std::asin(0.5) + 10 * std::acos(0.5)},
        {"atan(#-3#) + 10 * atan2(#1#, #-2#)", std::atan(-3) + 10 * std::atan2(1, -2)},
        {"asindeg(#0.5#) + acosdeg(#0#) + atandeg(#1#) + atan2deg(#1#, #-1#)", 300},
        {"degrees(#PI#) + radians(#180#)", 180 + std::numbers::pi},
        {"ceil(#3.2#) + 10 * floor(#-3.2#) + 100 * round(#2.5#)", 264},
        {"exp(#2.5#)", std::exp(2.5)},
        {"log(#20#) + log10(#1000#)", std::log(20) + 3},
        {"sqrt(#2#) + sqrt(#0#)", std::sqrt(2)},
        {"pow(#2#, 3) + pow(#2#, -2) + pow(#9#, 0.5) + pow(#4#, -0.5) + pow(#7#, 1)", 18.75},
        {"pow(#-2#, #3#) + pow(#4#, 2.5) + pow(#0#, #2#)", 24},
        {"max(#1#, #5#, min(#9#, #7#, #8#), #2#) + max(#3#)", 10},
        {"clamp(#5#, 0, #3#) + 10 * clamp(#-1#, #2#, 3) + 100 * clamp(#1#, abs(#0#), sqrt(#9#))", 123},
        {"sign(#-0.5#) + 10 * sign(#0#) + 100 * sign(#4#)", 99},
        {"approach(#10#, #2#, #0.25#) + approach(#10#, 0, #0.5#)", 9},
        {"distance(#1#, #2#, #4#, abs(#6#)) + distancesq(#0#, #0#, #1#, #2#)", 10},
    };
    for (const auto& [expression, result] : expressions) {
        for (int version = 4; version <= kLastVersion; ++version) {
            SCOPED_TRACE(std::string(expression) + " in version " + std::to_string(version));
            const QStringList results = Operands(expression).Play(version);
            // Ends the test when a form produced no separate result, since the loop below would
            // otherwise check too little.
            ASSERT_EQ(results.size(), 2);
            for (const QString& text : results)
                EXPECT_NEAR(text.toDouble(), result, std::abs(result) * (version == 4 ? 5e-4 : 1e-12));
        }
    }
    // In version 4 asin is approximate, least so in the middle of its range: at 1 the row expects
    // 1407 where the exact value would give 1570. The random row accepts any draw within the
    // limits and a sum between 10 and 40 over 50 draws, whose mean would be 25.
    ExpectPrograms({
        {"x = 1; trace(int(1000 * asin(x))); x = -2.5; trace(round(x));", "1407 -3", 4, 4},
        // Before version 7 a function's name may be written in any case, and the method keeps it.
        {"x = 4; trace(SQRT(x) + Abs(-x));", "6", 4, 6},
        {"ok = 1; sum = 0; low = 5; for (i = 0; i < 50; i++) { r = random(); n = randomInt(3); g = randomRange(low, "
         "6); sum += r;"
         " if (r < 0 || r >= 1 || n != int(n) || n > 2 || g < 5 || g > 6 || chance(0) || !chance(100)) ok = 0; }"
         " trace(ok); trace(sum > 10 && sum < 40);",
         "1 1"},
    });
}

// There is no list of right answers here: the player's own result at run time is the measure, and
// the folded constant must match it to the last character. A row may therefore hold cases where
// versions differ from one another.
TEST(CompiledScripts, FoldedOperatorsGiveWhatThePlayerComputes)
{
    // The rows gather the edges where folding can easily go astray: texts used as numbers, null
    // and undefined, division by zero, results near the rounding limit, positions outside a text,
    // and booleans turned into text. Rows that start at 5 use operators or values that are not
    // compared in version 4.
    const Program expressions[] = {
        {"#100000# * #100000#"},
        {"#2147483647# + #1#"},
        {"#-2147483647# - #5#"},
        {"#7# / #2#"},
        {"#-7# % #3#"},
        {"#5.5# % #2#"},
        {"#'1'# + #2#"},
        {"#'3'# * #'4'#"},
        {"#1# plus #'2'#"},
        {"#1.5# add #true#"},
        {"-#'4'#"},
        {"#1# == #'1'#"},
        {"#'a'# == #'b'#"},
        {"#'10'# < #'9'#"},
        {"#10# < #'9'#", "", 5},
        {"#true# + #1#"},
        {"!#''#", "", 4, 4},
        {"!#'0'#"},
        {"!#'a'#"},
        {"#1# && #5#"},
        {"#0# || #3#"},
        {"#0# && #5#"},
        {"#2# || #0#"},
        {"#'0'# ? 1 : 2"},
        {"#null# == #undefined#"},
        {"#null# + #1#"},
        {"#undefined# + #1#"},
        {"#'a'# + #undefined#"},
        {"typeof #1#"},
        {"typeof #'a'#"},
        {"typeof #null#", "", 5},
        {"typeof #true#", "", 5},
        {"#1.0e21# * #10#"},
        {"#'a'# * #2#"},
        {"#'a'# >= #1#", "", 5},
        {"#-1# >>> #0#", "", 5},
        {"#1# << #33#", "", 5},
        {"~#2.7#", "", 5},
        {"#4294967297.0# & #3#", "", 5},
        {"Boolean(#'a'#)"},
        {"Boolean(#0.5#)"},
        {"int(#'3.9'#)"},
        {"Number(#'0x1F'#)"},
        {"Number(#'-010'#)"},
        {"Number(#'1x'#)"},
        {"parseInt(#'12px'#)"},
        {"parseInt(#'x'#)"},
        {"parseFloat(#'x'#)"},
        {"parseInt(#'0x1F'#)"},
        {"charCodeAt(#'a'#, #5#)"},
        {"charAt(#'a'#, #5#)"},
        {"charAt(#'ab'#, #-1#) add charAt(#'ab'#, #-9#) add charCodeAt(#'ab'#, #-1#) add charCodeAt(#'ab'#, #2#)"},
        {"indexOf(#'ab'#, #''#)"},
        {"substr(#'hello'#, #1#, #-2#)"},
        {"substring(#'hello'#, #2#, #-1#)"},
        {"toString(#-255#, #16#)", "", 5},
        {"round(#-2.5#)"},
        {"toUpperCase(#'\u00e9a'#) add toLowerCase(#'\u00c9A'#)"},
        {"lastIndexOf(#'aaaa'#, #'aa'#) add lastIndexOf(#'abab'#, #'ab'#, #1#) add indexOf(#'abc'#, #'c'#, #-5#)"},
        {"substring(#'hello'#, #0#, #2#) add substring(#'hello'#, #-3#, #9#) add substr(#'hello'#, #-9#, #2#)"},
        {"slice(#'hello'#, #-9#, #2#) add concat(#'a'#, #2.5#) add length(#''#) add trim(#'\\t'#)"},
        {"chr(#233#) add ord(#'\u00e9'#) add length(#'\u00e9'#) add mbchr(#233#) add mbord(#'\u00e9'#)"},
        {"round(#2.5#) add round(#-0.4#) add round(#-7#)"},
        {"atan2(#0#, #0#)"},
        {"atan2(#1#, #0#) add atan2(#-1#, #0#) add atan2(#0#, #-1#)"},
        {"atan2deg(#0#, #0#)"},
        {"sin(#1#)"},
        {"cos(#1#)"},
        {"tan(#1#)"},
        {"sindeg(#30#) add cosdeg(#60#) add tandeg(#45#)"},
        {"asin(#0.5#) add acos(#0.5#) add atan(#2#)"},
        {"asindeg(#1#) add acosdeg(#0#) add atandeg(#1#)"},
        {"sqrt(#2#) add sqrt(#9#)"},
        {"exp(#1#) add log(#10#) add log10(#100#)"},
        {"pow(#2#, 0.5) add pow(#-2#, 3) add pow(#3#, 2) add pow(#2#, -2) add pow(#1.1#, 12)"},
        {"pow(#2#, #0.5#) add pow(#-2#, #3#) add pow(#1.1#, #12#) add pow(#2#, #-0.5#)", "", 5},
        {"pow(#1.1#, #9#) add pow(#0.7#, #7#) add pow(#3.3#, #-3#) add pow(#1.7#, #5#) add pow(#-0.3#, #8#)", "", 5},
        {"exp(#0.1#) add log(#0.3#) add log10(#7#) add sqrt(#0.2#) add atan2deg(#3#, #7#) add acosdeg(#0.3#)", "", 5},
        {"distance(#0.1#, #0.2#, #0.7#, #1.3#) add approach(#0.3#, #0.1#, #0.7#) add degrees(#0.3#) add radians(#33#)"},
        {"ceil(#3.2#) add ceil(#3#) add ceil(#-3.2#) add floor(#-3.2#) add floor(#-3#) add floor(#3.7#)"},
        {"clamp(#5#, #0#, #3#) add clamp(#-1#, #0#, #3#) add clamp(#2#, #0#, #3#)"},
        {"clamp(#undefined#, #0#, #3#)"},
        {"sign(#undefined#) add sign(#0# / #0#) add clamp(#1#, #0# / #0#, #3#) add abs(#undefined#)", "", 5},
        {"approach(#undefined#, #1#, #2#) add degrees(#undefined#) add distancesq(#undefined#, #1#, #2#, #3#)", "", 5},
        {"pow(#undefined#, 2) add pow(#undefined#, 12) add min(#undefined#) add radians(#undefined#)", "", 5},
        {"abs(#-2#) add sign(#-0.5#) add sign(#0#) add approach(#10#, #0#, #0.25#)"},
        {"degrees(#1#) add radians(#90#)"},
        {"distance(#0#, #0#, #3#, #4#) add distancesq(#1#, #2#, #4#, #6#) add distance(#0#, #0#, #1#, #1#)"},
        {"max(#1#, #5#, #2#) add min(#4#, #-1#, #3#)"},
        {"max(#1#, #0# / #0#) add min(#1#, #0# / #0#) add max(#0# / #0#, #1#) add min(#2#, #1#, #0# / #0#)", "", 5},
        {"parseInt(#'ff'#)"},
        {"parseFloat(#'abc'#)"},
        {"String(#1# > #0#)"},
        {"String(!#1#)"},
        {"String(#1# < #2#).length"},
        {"String(#1# > #0#) + 1"},
        {"String(#1# || #0#) + 1"},
        {"#'x'# + #undefined#"},
        {"isFinite(#'abc'#)"},
        {"isFinite(#'1e999'#)"},
        {"Number(#true#) + 'x'"},
        {"Boolean(#'0'#)"},
        {"Boolean(#''#)"},
        {"Boolean(#'0.5'#)"},
        {"#undefined# < #1#"},
        {"#undefined# >= #1#"},
        {"-#undefined#"},
        {"#null# * #2#"},
        {"#undefined# add #'y'#"},
        {"#undefined# == #0#"},
        {"parseFloat(#'  -1.5e3x'#)"},
        {"parseInt(#'  -0x1Fg'#)"},
        {"parseInt(#'017'#)"},
        {"parseInt(#'019'#)"},
        {"parseInt(#''#)"},
        {"parseInt(#'z'#, #36#)", "", 5},
        {"parseInt(#'0x10'#, #16#)", "", 5},
        {"toString(#'255'#, #16#)", "", 5},
        {"toString(#true#, #16#)", "", 5},
        {"String(#null#)"},
        {"#'0'# ? #'a'# : #'b'#"},
        {"#0.3# - #0.1# - #0.2#"},
        {"#1e-11# * #1e20#"},
        {"#1e-11# / #5#"},
        {"#1e-11# * #2#"},
        {"#1e-11# - #0#"},
        {"#1e-11# + #0#"},
        {"#0.1# * #3# - #0.3#"},
        {"#5# / #0# + #1#"},
        {"#5# / #0# add #1#"},
        {"#5# / #0#"},
        {"#0# / #0#"},
        {"-#true#"},
        {"#2147483647# * #2#"},
        {"'aaaa'.lastIndexOf(#'aa'#)"},
        {"#'aaa'#.lastIndexOf('aa')"},
        {"int(#-3.9#)"},
        {"toString(#255#, #2#)", "", 5},
        {"substr(#'hello'#, #-3#, #2#)"},
        {"slice(#'hello'#, #-3#)"},
        {"String(#undefined#)"},
        {"abs(#undefined#)"},
        {"Number(#undefined#)"},
        {"int(#undefined#)"},
        {"max(#undefined#, #1#)"},
        {"concat(#'a'#, #undefined#)"},
        {"length(#undefined#)"},
        {"#undefined# < #'a'#"},
        {"!#undefined#"},
        {"typeof #undefined#"},
        {"typeof #'1.50'#"},
        {"length(#null#)"},
        {"Boolean(#undefined#)"},
        {"isNan(#undefined#)"},
        {"toUpperCase(#undefined#)"},
        {"charCodeAt(#undefined#, #0#)"},
        {"#null#.length"},
        {"trim(#null#)"},
        {"trimLeft(#undefined#)"},
        {"toString(#undefined#)"},
        {"concat(#undefined#, #'a'#)"},
        {"indexOf(#null#, #'u'#)"},
        {"#'b'# > #'a'#"},
        {"#'10'# > #'9'#"},
        {"#2# <= #'2'#"},
        {"#'a'# != #'a'#"},
        {"#1# === #'1'#", "", 6},
        {"#1# !== #1.0#", "", 6},
        {"#'a'# lt #'b'#"},
        {"#'b'# gt #'ab'#"},
        {"#10# le #9#"},
        {"#'x'# ge #'x'#"},
        {"#1# eq #'1'#"},
        {"#1# ne #1.0#"},
        {"void #3#"},
        {"+#'7'#"},
        {"#-9# >> #1#", "", 5},
        {"#6# ^ #3#", "", 5},
        {"#6# | #9#", "", 5},
        {"#'3'# + #4# * #2#"},
        {"#7# - #'2'# - #'1'#"},
        {"(#1#, #'2'#)"},
        {"(#1#, #2#) + #3#"},
        {"targetPath(#'a'#)"},
        {"typeof (#1# > #0#)"},
        {"!#0# + #1#"},
        {"String(#'a'# < #'b'#) + #1#"},
        {"String(!#'x'#).length"},
        {"String(#0# && #1#) + #1#"},
        {"#undefined# + #'x'#"},
        {"#undefined# - #1#"},
        {"#null# + #'x'#"},
        {"#'x'# add #null#"},
        {"#null# == #''#"},
        {"#null# eq #''#"},
        {"#null# < #'a'#"},
        {"typeof #null#"},
        {"concat(#null#, #'a'#)"},
        {"length(#null#) + #1#"},
        {"#null# ? 1 : 2"},
        {"Number(#1# > #0#) + #1#"},
        {"String(#2# || #0#)"},
        {"(#2# || #0#) + #1#"},
        {"int(#1# < #2#) + #1#"},
    };
    for (const auto& [expression, unused, firstVersion, lastVersion] : expressions) {
        for (int version = firstVersion; version <= lastVersion; ++version) {
            const QStringList results = Operands(expression).Play(version);
            // Both entries are read below, so the test stops here if the output did not split into
            // two.
            ASSERT_EQ(results.size(), 2);
            EXPECT_EQ(results[1], results[0]) << expression << " in version " << version;
        }
    }
}

// What node prints for each program, a line each, with numbers written to the 15 digits that the player keeps.
QStringList PrintedByNode(const QString& node, const QStringList& programs)
{
    // trace rounds to 15 digits and turns the text back into a number, which drops trailing zeros:
    // 0.1 + 0.2 is printed as 0.3, not as 0.30000000000000004 or 0.300000000000000.
    QString script = "var out = [];\n"
                     "function trace(v) {\n"
                     "    if (typeof v === 'number' && isFinite(v) && v !== 0) v = Number(v.toPrecision(15));\n"
                     "    out.push(String(v));\n"
                     "}\n"
                     "var programs = [\n";
    // Each program becomes a function of its own, so variables declared with var in one do not
    // show in the next.
    for (const QString& program : programs)
        script += "function () { " + program + " },\n";
    // The values are joined by blanks, the form in which Traced returns them. An exception is
    // caught and printed as text, so a failing program still gives its line and the later ones
    // keep their places.
    script += "];\n"
              "programs.forEach(function (program) {\n"
              "    out = [];\n"
              "    try { program(); } catch (e) { out.push('uncaught:' + e); }\n"
              "    console.log(out.join(' '));\n"
              "});\n";
    QProcess run;
    run.start(node, {MakeTestFile("programs.js", script.toUtf8())});
    EXPECT_TRUE(run.waitForFinished(60'000)) << qPrintable(run.errorString());
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    // Each program's line ends in a newline, so "1\n2\n" splits into "1", "2" and an empty piece,
    // which is removed next.
    QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(u'\n');
    lines.removeLast();
    return lines;
}

// ZANVO_RANDOM_SCRIPTS and ZANVO_RANDOM_SCRIPT_SEED choose another run, which replays alike on any machine.
TEST(CompiledScripts, RandomProgramsPrintWhatAnEcmaScriptEnginePrints)
{
    // The comparison needs node on the search path; without it the test is skipped, not failed.
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty())
        GTEST_SKIP() << "node is not installed";
    constexpr int kPrograms = 250;
    const int count = qEnvironmentVariableIsSet("ZANVO_RANDOM_SCRIPTS")
                          ? qEnvironmentVariableIntValue("ZANVO_RANDOM_SCRIPTS")
                          : kPrograms;
    // An unset variable reads as 0, so the usual run takes the seeds 0 to 249.
    const int firstSeed = qEnvironmentVariableIntValue("ZANVO_RANDOM_SCRIPT_SEED");
    QStringList programs;
    // The seed alone determines a program, and the seeds are consecutive, so the seed of a program
    // is firstSeed plus its index.
    for (int seed = firstSeed; seed < firstSeed + count; ++seed)
        programs.append(RandomScript(static_cast<std::uint32_t>(seed)).Program());
    // All programs go to node in one run, which avoids starting a process for each of them.
    const QStringList printed = PrintedByNode(node, programs);
    // Results are matched by index below. If a program printed a line too many, the pairs after it
    // would be shifted, so nothing is compared then.
    ASSERT_EQ(printed.size(), programs.size());
    // The player writes an exponent from 1e15 on and below 1e-5, and keeps a number to 15 digits where node keeps 17.
    static const QRegularExpression apart("\\de[+-]?\\d|[1-9](\\.?\\d){14}");
    int compared = 0;
    for (int index = 0; index < programs.size(); ++index) {
        const QString traced = Traced(7, programs[index]);
        // Either side may show an exponent or 15 digits while the other does not, so both are
        // searched. A value such as 0.333333333333333 leaves its whole program out; 0.25 does not.
        if (printed[index].contains(apart) || traced.contains(apart))
            continue;
        ++compared;
        // The seed in the message is enough to replay one failure: set it as the first seed and
        // the number of scripts to 1.
        EXPECT_EQ(traced, printed[index]) << "seed " << firstSeed + index << ": " << programs[index].toStdString();
    }
    // Guards against a run that passes because nearly everything was left out. Of 250 programs at
    // least 226 must have been compared.
    EXPECT_GT(compared, count * 9 / 10);
}

} // namespace
} // namespace zanvo::testswf
