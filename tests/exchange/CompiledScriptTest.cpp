/*
 * Compiles small scripts for a range of movie versions, plays the bytes in a test player and
 * compares what they trace with a fixed text. PlayedAfter does the work: it compiles the script,
 * wraps it in a tag, loads it as a frame and reads the trace variable back.
 * ExpectSameOnEveryVersion runs a table of programs through it, from the first version that can
 * express them up to 9, so the tests proper are little more than such tables. Version 4 is the odd
 * one out: it has 1 and 0 for booleans, and is played both with and without the clip of math
 * routines that MathSupportClip builds.
 */
#include "player/ScriptFixtures.h"
#include "script/Compiling.h"
#include "swf/actions/MathLibrary.h"
#include "swf/actions/TraceChannel.h"

namespace zanvo {
namespace {

using testswf::Controlled;
using testswf::Scripted;

// The clip /_mth as a version-4 movie carries it: a stop, then one routine a frame.
QByteArray MathSupportClip()
{
    // The stop keeps the clip on its first frame, or it would run through the routines by itself.
    // The zero byte ends the list of actions.
    QByteArray frames = testswf::Tag(TagCode::DoAction, testswf::U8(int(ActionCode::Stop)) + testswf::U8(0));
    for (const SupportRoutine& routine : kSupportRoutines) {
        // A fresh set of actions for every routine, so that the bytes of one do not end up in the
        // next. The table holds pointers to member functions, hence the call through the object.
        TestActions actions(4, true);
        (actions.*routine.write)();
        // ShowFrame comes first because it closes the frame before: the first one ends the stop
        // frame, and the routine at index 0 lands in frame 2, the one at index 1 in frame 3.
        frames += testswf::ShowFrame() + testswf::Tag(TagCode::DoAction, actions.Take());
    }
    constexpr int kClipId = 1;
    // One frame more than there are routines, for the stop frame. The ShowFrame added here closes
    // the frame of the last routine. The instance name is the path without its leading slash.
    return testswf::Sprite(kClipId, int(std::size(kSupportRoutines)) + 1, frames + testswf::ShowFrame()) +
           testswf::Place(1, kClipId, {.name = kMathClipPath.mid(1).toUtf8()});
}

// Compiles the script for one version as for a preview, plays it after the tags as the first frame of a movie of that
// version and gives what it traced, one line after another. With the math library, version 4 calls the routines of
// the clip.
QString PlayedAfter(const QByteArray& tags, int version, const QString& script, bool withMathLibrary = false)
{
    TestActions actions(version, true);
    // Has to be set before Compile, which decides by it whether to call the clip or to write the
    // computation out. It must also agree with the clip being put into the frame below, or the
    // calls would find no routine.
    actions.GetActionOptions().mathSupport = withMathLibrary;
    actions.Compile(script);
    // The given tags and the clip stand before the script, so that what the script refers to has
    // been placed by the time it runs.
    const QByteArray frame =
        tags + (withMathLibrary ? MathSupportClip() : QByteArray()) + testswf::Tag(TagCode::DoAction, actions.Take());
    // Traced text is collected in a variable of the movie, which is why it can be read after
    // playing like any other value.
    const testswf::Code traced = testswf::Var(kTraceVariable.toUtf8().constData());
    QStringList lines =
        (version < 5 ? Scripted().Load(frame, version).Value(traced) : Controlled().Load(frame, version).Value(traced))
            .split(kTraceSeparator);
    // A separator follows every traced line, so the split leaves an empty last piece that is no
    // line. Empty lines in the middle stay: tracing 'a', '' and 'b' gives "a||b". With nothing
    // traced, the split still has one empty piece to remove.
    lines.removeLast();
    return lines.join(u'|');
}

// For scripts that need nothing on the stage: the frame holds only the script, and the math clip
// if asked for.
QString Played(int version, const QString& script, bool withMathLibrary = false)
{
    return PlayedAfter({}, version, script, withMathLibrary);
}

// One row of a table. The script is played on firstVersion and every later one up to 9, and traced
// holds the expected lines joined by '|'.
struct Program {
    int firstVersion;
    const char* script;
    const char* traced;
    // What version 4 traces where it differs: its booleans are 1 and 0.
    const char* tracedInVersion4 = nullptr;
};

// A mismatch is reported with the script and version and does not stop the loop, so one run shows
// every version that differs.
void ExpectSameOnEveryVersion(std::initializer_list<Program> programs)
{
    for (const Program& program : programs) {
        for (int version = program.firstVersion; version <= 9; ++version) {
            const QString expected =
                version == 4 && program.tracedInVersion4 ? program.tracedInVersion4 : program.traced;
            EXPECT_EQ(Played(version, program.script), expected) << program.script << " in version " << version;
            // Version 4 has two ways to compute a math call, in place or through the clip, and
            // both must trace the same text.
            if (version == 4 && QByteArray(program.script).contains('('))
                EXPECT_EQ(Played(version, program.script, true), expected) << program.script << " with the library";
        }
        EXPECT_EQ(Recorded().warningLines, QStringList()) << program.script;
        // Cleared even after a failure, so that the warnings of one script are not counted against
        // the next.
        Recorded().warningLines.clear();
    }
}

// Covers arithmetic, comparison, bits, short circuits and side effects. A script may be folded
// while it is compiled or computed while it plays; the traced text has to be the same.
TEST(CompiledScripts, Operators)
{
    // Some rows need a closer look. In -16 >>>= 28 the value is taken as unsigned, which leaves
    // the top four bits, 15, while >>= 2 keeps the sign and gives -4. With a = 1 and b = 0, a && b
    // traces its right operand 0, but b && a ends at its left side and traces false. The counters
    // prove what ran: of the four n++ behind && and || two take place, f() * 0 must still call f,
    // and a[i++] += 10 must raise i once only.
    ExpectSameOnEveryVersion({
        {4, "trace(1 + 2 * 3 - 8 / 4); trace(7 % 3); trace(-(2 - 5));", "5|1|3"},
        {4, "a = 6; b = 4; trace(a > b); trace(a <= b); trace(a == 6); trace(a != b);", "true|false|true|true",
         "1|0|1|1"},
        {5, "a = 5; trace(a & 3); trace(a | 2); trace(a ^ 1); trace(a << 2); trace(-16 >> 2); trace(~a);",
         "1|7|4|20|-4|-6"},
        {5, "a = -16; a >>>= 28; trace(a); b = -16; b >>= 2; trace(b);", "15|-4"},
        {4, "s = 'ab' add 'cd'; trace(s); trace('x' eq 'x'); trace('a' lt 'b');", "abcd|true|true", "abcd|1|1"},
        {4, "a = 1; b = 0; trace(a && b); trace(b && a); trace(a || b); trace(!a);", "0|false|true|false", "0|0|1|0"},
        {4, "n = 0; a = 0; a && n++; a || n++; b = 1; b || n++; b && n++; trace(n);", "2"},
        {5, "n = 0; f = function () { n = n + 1; }; a = 0; a && f(); a || f(); trace(n);", "1"},
        {5, "n = 0; f = function () { n = n + 1; return 2; }; x = f() * 0; trace(x); trace(n);", "0|1"},
        {4, "i = 0; i++; ++i; i += 3; i -= 1; i *= 2; trace(i); trace(i--); trace(i);", "8|8|7"},
        {4, "trace(5 > 3 ? 'yes' : 'no'); x = 100000 * 100000; trace(x);", "yes|10000000000"},
        {4, "x = 0.1234; trace(x * 10000); y = 1.5e-7; trace(y); z = 1e21; trace(z); w = 1234.5; trace(w * 2);",
         "1234|1.5e-7|1e21|2469"},
        {5, "a = [1, 2]; i = 0; a[i++] += 10; trace(a[0]); trace(a[1]); trace(i);", "11|2|1"},
        {5, "trace(typeof 1); trace(typeof 'a'); trace(1 + '2'); trace('3' * 2);", "number|string|12|6"},
    });
}

TEST(CompiledScripts, Loops)
{
    // The while row skips 3 by continue and leaves at 5, hence 1, 2, 4. In the nested loops break
    // ends the inner one only, so each i appears with j = 0. Leaving a for-in early is the
    // delicate case, by return as well as by break: in 1 + g(...) the loop runs once and the sum
    // must be 2, so no leftover name may become an operand of the +.
    ExpectSameOnEveryVersion({
        {4, "s = 0; for (i = 1; i <= 4; i++) s += i; trace(s);", "10"},
        {4, "i = 0; while (i < 10) { i++; if (i == 3) continue; if (i == 5) break; trace(i); }", "1|2|4"},
        {4, "i = 0; do { trace(i); i += 2; } while (i < 5);", "0|2|4"},
        {4, "for (i = 0; i < 3; i++) { for (j = 0; j < 3; j++) { if (j == 1) break; trace(i add j); } }", "00|10|20"},
        {5, "o = new Object(); o.a = 1; n = 0; for (k in o) n += o[k]; trace(n);", "1"},
        {5, "f = function (o) { for (k in o) return k; return 'none'; }; trace(f({b: 2})); trace(f({}));", "b|none"},
        // A break leaves the names not yet visited on the stack until the loop's way out drops them.
        {5, "g = function (o) { n = 0; for (k in o) { n++; break; } return n; }; trace(1 + g({a: 1, b: 2, c: 3}));",
         "2"},
    });
}

TEST(CompiledScripts, Switch)
{
    // Case labels without a body share the next one: 3 gives 'few' and 'b' traces 2. With x = 2
    // the row without a break in case 2 falls through to 'c', where the break keeps 'd' out. The
    // first row returns from within the switch inside a function, which has to leave nothing
    // behind for the later calls.
    ExpectSameOnEveryVersion({
        {5,
         "f = function (x) { switch (x) { case 1: return 'one'; case 2: case 3: return 'few'; default: return 'many'; "
         "} };"
         " trace(f(1)); trace(f(3)); trace(f(9));",
         "one|few|many"},
        {4,
         "x = 'b'; switch (x) { case 'a': trace(1); break; case 'b': case 'c': trace(2); break; default: trace(3); }",
         "2"},
        {4,
         "x = 2; switch (x) { case 1: trace('a'); case 2: trace('b'); case 3: trace('c'); break; case 4: "
         "trace('d'); }",
         "b|c"},
    });
}

TEST(CompiledScripts, Functions)
{
    // Nested calls must keep their arguments apart: add(add(1, 2), add(3, 4)) is 3 + 7. A var
    // inside a function leaves the outer v at 5. In the last row the parameter n hides the
    // constant n: f(3) is 6, where putting the constant in its place would give 10, while outside
    // the function n is still 5.
    ExpectSameOnEveryVersion({
        {5, "add = function (a, b) { return a + b; }; trace(add(2, 3)); trace(add(add(1, 2), add(3, 4)));", "5|10"},
        {5, "fact = function (n) { if (n <= 1) return 1; return n * fact(n - 1); }; trace(fact(6));", "720"},
        {5, "f = function (x) { return x * 2; }; trace(f(21));", "42"},
        {5, "g = function () { var v = 1; return v; }; v = 5; trace(g()); trace(v);", "1|5"},
        {5, "const n = 5; f = function (n) { return n * 2; }; trace(f(3)); trace(n * 1);", "6|5"},
    });
}

TEST(CompiledScripts, ArraysAndObjects)
{
    // Setting only a[2] makes the length 3, as it is the highest index plus one and not the number
    // of values set. In the last row this is the new object in the constructor as well as in the
    // method found through the prototype, so twice() sees x = 4.
    ExpectSameOnEveryVersion({
        {5, "a = [3, 1, 2]; trace(a.length); a.push(4); trace(a.join('-')); trace(a[1]);", "3|3-1-2-4|1"},
        {5, "a = new Array(); a[2] = 'x'; trace(a.length);", "3"},
        {5, "o = {x: 1, y: 'two'}; trace(o.x); trace(o.y); o.z = o.x + 1; trace(o.z);", "1|two|2"},
        {5,
         "P = function (x) { this.x = x; }; P.prototype.twice = function () { return this.x * 2; }; p = new P(4); "
         "trace(p.twice());",
         "8"},
    });
}

TEST(CompiledScripts, ClipsAndCommands)
{
    // The scripts run on the main timeline, so v, this.v and _root.v are one variable. frameLoaded
    // is asked with a literal and with a variable, as the compiler knows only the first in
    // advance. In the with row a exists in o and is changed there, while b does not and is created
    // outside. For exceptions the order counts: finally traces 'left' before the returned 'none'
    // or the thrown 5 arrives, and an error that no typed clause takes leaves f before its last
    // return.
    ExpectSameOnEveryVersion({
        {4, "_x = 10; _x += 5; trace(_x); _alpha = 50; trace(_alpha); trace(_currentframe); trace(_totalframes);",
         "15|50|1|1"},
        {4, "_root.v = 3; trace(_root.v); trace(v); set('w', 4); trace(w); trace(eval('w') + 1);", "3|3|4|5"},
        {4, "_y = 7; trace(_root._y); trace(this._y); _root._y = 2; trace(_y);", "7|7|2"},
        {4, "this.v = 3; trace(v); v = 4; trace(this.v); this.v += 1; trace(v);", "3|4|5"},
        // Changes that store nothing leave the two version names their values.
        {4, "trace(($export += 0) == $export); trace(($version += '') == $version);", "true|true", "1|1"},
        {4,
         "n = -1; trace(_root.frameLoaded(1)); trace(_root.frameLoaded(-1)); trace(_root.frameLoaded(n)); "
         "trace(_root.percentLoaded());",
         "true|true|true|100", "1|1|1|100"},
        {6,
         "this.createEmptyMovieClip('a', 1); x = a.duplicateMovieClip('b', 2); trace(x._name); "
         "trace(a.frameLoaded(-1)); n = 2; trace(a.frameLoaded(n));",
         "b|true|false"},
        {5, "o = {a: 1}; with (o) { a = 2; b = a + 1; } trace(o.a); trace(b);", "2|3"},
        {6, "trace(1 === 1); trace(1 === '1'); trace(1 !== '1'); trace(null === undefined);", "true|false|true|false"},
        {7, "try { throw 'x'; trace('never'); } catch (e) { trace('caught ' add e); } finally { trace('done'); }",
         "caught x|done"},
        {7,
         "f = function (n) { try { if (n) throw n; return 'none'; } finally { trace('left'); } }; "
         "try { trace(f(0)); f(5); } catch (e) { trace(e); }",
         "left|none|left|5"},
        // A typed clause takes only instances of its class, even one whose value is 0; the rest go on.
        {7,
         "Err = function (m) { this.m = m; }; try { throw new Err('x'); } catch (e:Err) { trace('Err ' add e.m); } "
         "catch (e) { trace('other'); } try { throw 5; } catch (e:Err) { trace('Err'); } catch (e) { trace(e); }",
         "Err x|5"},
        {7,
         "Zero = function () {}; Zero.prototype.valueOf = function () { return 0; }; try { throw new Zero(); } "
         "catch (e:Zero) { trace('zero'); } catch (e) { trace('lost'); }",
         "zero"},
        {7,
         "f = function () { try { throw 'q'; } catch (e:Number) { return 'num'; } return 'none'; }; "
         "try { f(); } catch (e) { trace('again ' add e); }",
         "again q"},
    });
}

// Version 5's duplicateMovieClip answers nothing; the copy is found as the source's sibling by its name.
TEST(CompiledScripts, AnswersTheCopyOfAClip)
{
    // A sprite with a single empty frame, placed under the name "a", is all the scripts need as a
    // source to copy.
    const QByteArray clip = testswf::Sprite(1, 1, testswf::ShowFrame()) + testswf::Place(1, 1, {.name = "a"});
    for (int version = 5; version <= 7; ++version) {
        // The name 'b' comes out of a variable and is known only while playing, 'c' is a literal.
        // Both ways must lead to the copy itself, with the same parent as the source, and the
        // source must keep its name.
        EXPECT_EQ(PlayedAfter(clip, version,
                              "n = 'b'; x = a.duplicateMovieClip(n, 2); trace(x._name); trace(x._parent == a._parent); "
                              "trace(a._name); y = a.duplicateMovieClip('c', 3); trace(y == c);"),
                  "b|true|a|true")
            << "in version " << version;
    }
    // Version 4 answers the copy's path, whether its name is known as the script is compiled or not.
    EXPECT_EQ(PlayedAfter(clip, 4,
                          "x = a.duplicateMovieClip('b', 2); trace(x); n = 'c'; trace(a.duplicateMovieClip(n, 3)); "
                          "trace(_root.a.duplicateMovieClip('d', 4)); trace(duplicateMovieClip('a', 'e', 5)); "
                          "trace(getProperty(x, _name));"),
              "/b|/c|/d|/e|b");
    // Checked once for both halves, so neither the loop over the versions nor the version 4 script
    // may warn.
    EXPECT_EQ(Recorded().warningLines, QStringList());
}

// Version 4 computes these with routines of its own, so they are traced rounded.
TEST(CompiledScripts, Math)
{
    // Results are scaled before rounding to compare some decimals: sin(1) is 0.841 and traces 841.
    // In approach(10, 20, 0.25) the factor is the share of the distance that remains, 20 - 10 *
    // 0.25 = 17.5; 0.5 alone would not tell this from the share covered. Random values are tested
    // by their range, except where only one result is possible, as with randomInt(1) or chance(0).
    // The nested calls, such as distance(0, 0, abs(a) + 1, pow(2, 2)) = 5, need each routine to
    // leave the arguments already computed for the outer one alone.
    ExpectSameOnEveryVersion({
        {4,
         "a = -3; b = 2; c = 5; trace(abs(a)); trace(abs(b)); trace(max(b, c, 3)); trace(min(4, b, 8)); "
         "trace(sign(a)); trace(sign(a - a)); trace(sign(c)); trace(min(a)); trace(max(a, b));",
         "3|2|5|2|-1|0|1|-3|2"},
        {4,
         "b = 2; n = 9; trace(round(pow(b, 10))); trace(pow(b, 3)); trace(pow(b, -1)); trace(pow(n, 0.5)); "
         "trace(round(pow(n, -0.5) * 300)); trace(round(pow(b, b + 1))); trace(pow(b, 0)); trace(sqrt(n + 7));",
         "1024|8|0.5|3|100|8|1|4"},
        {4, "x = 1.2; h = 2.5; trace(ceil(x)); trace(floor(-x)); trace(round(h)); trace(round(-x));", "2|-2|3|-1"},
        {4, "x = 1; trace(round(sin(x) * 1000)); trace(round(cos(x) * 1000)); trace(round(tan(x) * 1000));",
         "841|540|1557"},
        {4, "h = 0.5; trace(round(asin(h) * 1000)); trace(round(acos(h) * 1000)); trace(round(atan(h * 2) * 1000));",
         "524|1047|785"},
        {4, "x = 1; trace(round(atan2(x, -x) * 1000)); trace(round(exp(x) * 1000)); trace(round(log(x * 10) * 1000));",
         "2356|2718|2303"},
        {4,
         "x = 1000; d = 30; trace(round(log10(x))); trace(round(sindeg(d) * 1000)); "
         "trace(round(cosdeg(d * 2) * 1000));",
         "3|500|500"},
        {4,
         "d = 45; h = 0.5; trace(round(tandeg(d) * 1000)); trace(round(asindeg(h))); trace(round(acosdeg(h))); "
         "trace(round(atandeg(h * 2))); trace(round(atan2deg(h, h)));",
         "1000|30|60|45|45"},
        {4,
         "p = PI; x = 15; trace(degrees(p)); trace(round(radians(180) * 1000)); trace(clamp(x, 0, 10)); "
         "trace(clamp(-x, 0, 10)); lo = 2; hi = 4; trace(clamp(3, lo, hi)); trace(clamp(x, lo, 20));",
         "180|3142|10|0|3|15"},
        {4,
         "a = 10; b = 20; x = 3; trace(approach(a, b, 0.5)); trace(approach(a, 20, 0.25)); "
         "trace(distance(0, 0, x, 4)); trace(distancesq(1, 1, x + 1, 5));",
         "15|17.5|5|25"},
        {4,
         "r = random(5); trace(r >= 0 && r < 5); r = randomRange(2, 3); trace(r >= 2 && r <= 3); "
         "trace(chance(100)); trace(chance(0)); u = random(); trace(u >= 0 && u < 1); n = randomInt(3); "
         "trace(n == int(n) && n >= 0 && n < 3); trace(randomInt(1));",
         "true|true|true|false|true|true|0", "1|1|1|0|1|1|0"},
        {4,
         "a = -2; b = 7; trace(pow(abs(a), 3)); trace(max(min(a, b), abs(a) + 1, sign(b))); "
         "trace(clamp(abs(a) * 10, min(a, b), max(a, b))); trace(distance(0, 0, abs(a) + 1, pow(2, 2)));",
         "8|3|7|5"},
        {5, "trace(Math.max(2, 9)); trace(Math.floor(Math.PI)); trace(Math.round(Math.SQRT2 * 100));", "9|3|141"},
    });
}

TEST(CompiledScripts, Strings)
{
    // Positions differ by form: substring(s, 2, 3) counts from 1 and takes a length, so 'Hello'
    // gives 'ell', while s.substring(1, 3) counts from 0 and takes an end, giving 'el'. Negative
    // values differ too: slice and substr count them from the end, substring takes them as 0 and
    // swaps its bounds if needed, so 'abcdef'.substring(1, -1) is 'a'. Starts beyond either end
    // are cut to the string. Nothing between two bars in an expected text is an empty string that
    // was traced.
    ExpectSameOnEveryVersion({
        {4, "s = 'Hello'; trace(length(s)); trace(substring(s, 2, 3)); trace(s.length);", "5|ell|5"},
        {4, "s = 'Hello'; trace(s.toUpperCase()); trace(s.toLowerCase()); trace(s.charAt(1));", "HELLO|hello|e"},
        {4, "s = 'Hello'; trace(s.substr(1, 3)); trace(s.substring(1, 3)); trace(s.indexOf('l'));", "ell|el|2"},
        {4, "trace(chr(65)); trace(ord('A')); trace(int(3.7)); trace(String(12) add 'x'); trace(Number('42') + 1);",
         "A|65|3|12x|43"},
        {4,
         "s = 'Hello'; n = 1; trace(charAt(s, 0)); trace(charAt(s, n)); trace(charCodeAt(s, 4)); "
         "trace(concat(s, '-', 1));",
         "H|e|111|Hello-1"},
        {4,
         "s = 'banana'; trace(indexOf(s, 'an')); trace(indexOf(s, 'an', 2)); trace(lastIndexOf(s, 'an')); "
         "trace(lastIndexOf(s, 'an', 2)); trace(indexOf(s, 'x')); trace(s.lastIndexOf('a'));",
         "1|3|3|1|-1|5"},
        {4,
         "n = 2; trace(indexOf('banana', 'an', n)); trace(lastIndexOf('banana', 'an', n + 1)); "
         "trace(indexOf('banana', 'x', n)); trace(lastIndexOf('ab', 'abc', n));",
         "3|3|-1|-1"},
        {4,
         "s = 'abcdef'; trace(slice(s, 2)); trace(slice(s, 1, 3)); trace(slice(s, -2)); trace(substr(s, 2)); "
         "trace(substr(s, 1, 2)); trace(s.slice(1, -1)); trace(s.substr(-3, 2)); trace(s.substring(4, 1));",
         "cdef|bc|ef|cdef|bc|bcde|de|bcd"},
        {4,
         "s = 'abcdef'; n = -10; m = 10; trace(s.slice(n)); trace(s.slice(-3, -1)); trace(s.slice(4, 2)); "
         "trace(s.substr(n, 2)); trace(s.substr(2, -1)); trace(s.substr(m)); trace(s.substring(n, 2)); "
         "trace(s.substring(-1, -5)); trace(s.substring(1, -1)); trace(s.substring(m));",
         "abcdef|de||ab|||ab||a|"},
        {4,
         "s = 'MiXed'; trace(toLowerCase(s)); trace(toUpperCase(s)); trace(mblength(s)); trace(mbord('B')); "
         "trace(mbchr(67)); trace(fromCharCode(72, 105));",
         "mixed|MIXED|5|66|C|Hi"},
        {4,
         "s = '  pad  '; trace('[' add trim(s) add ']'); trace('[' add trimLeft(s) add ']'); "
         "trace('[' add trimRight(s) add ']'); trace('[' add trim('') add ']');",
         "[pad]|[pad  ]|[  pad]|[]"},
        {4,
         "s = 'Hello'; trace(toUpperCase(s.substr(1, indexOf(s, 'l')))); "
         "trace(slice(s, indexOf(s, 'l'), lastIndexOf(s, 'l') + 1)); trace(s.charAt(indexOf(s, 'o')).toUpperCase()); "
         "trace(substr(trim('  ' add s), charCodeAt('1', 0) - 48, length(trim(s)) - 3));",
         "EL|ll|O|el"},
        {4,
         "s = 'hello'; n = -3; k = 3; trace(s.slice(0, -100)); trace(s.indexOf('h', n)); trace(s.indexOf('l', k)); "
         "trace(s.lastIndexOf('l', k)); trace('[' add s.substr(1, n) add ']'); t = '  a b  '; "
         "trace('[' add t.trim() add ']'); u = '   '; trace('[' add u.trim() add ']');",
         "|0|3|3|[]|[a b]|[]"},
        {5, "s = 'a,b,c'; trace(s.split(',').length); trace(s.lastIndexOf(',')); trace(s.charCodeAt(0));", "3|3|97"},
    });
}

} // namespace
} // namespace zanvo
