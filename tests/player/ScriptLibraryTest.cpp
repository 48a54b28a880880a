/*
 * Checks what the script library gives for strings, arrays, objects, clips, maths, dates, colours
 * and the stage. Short action lists run in a player, and the traced text is compared with the
 * expected one; the tables compare the warnings as well, so an entry without one also states that
 * the call is silent. Rows of a table share one movie, and several use a variable that an earlier
 * row has set, so their order matters. Where a result shows outside the script, the test also
 * reads a pixel or the cursor.
 */
#include "platform/Clock.h"
#include "player/ScriptFixtures.h"

#include <QScopeGuard>

namespace zanvo::testswf {
namespace {

// Traces the names that for-in lists, last first, down to the null.
QString Enumeration(Scripted& movie, const Code& object)
{
    // A copy of the top name is compared with null, and the If jumps once they are equal. Only six
    // bytes follow it, the Trace and the loop's Jump, so an offset of 900 leads past the end of
    // the code and ends the loop. Any other name is traced, which removes it and brings up the
    // next.
    const Code listNames = Seq(A::PushDuplicate, nullptr, A::Equals2, Code(A::If, U16(900)), A::Trace);
    return movie.Run(Seq(object, A::Enumerate2, Forever(listNames)));
}

TEST(ScriptLibrary, StringMethodsAndGlobalFunctions)
{
    // Bounds of substring are swapped when reversed, so (3, 1) reads from 1 up to 3 and gives
    // "el", while negative starts of substr and slice count from the end. A search for an empty
    // text finds nothing. In base 16, -1 is shown as an unsigned 32-bit number, and an unusable
    // base such as 1 falls back to decimal with a warning. The parse functions stop at the first
    // character that doesn't fit, so "1.5e1x" is 15.
    ExpectCases(6, {
                       {Method("ÄBC", "toLowerCase"), "äbc"},
                       {Method("", "toUpperCase"), ""},
                       {Method("héllo", "charCodeAt", {1}), "233"},
                       {Method("hello", "charAt", {5}), ""},
                       {Method("hello", "substring", {3, 1}), "el"},
                       {Method("hello", "substr", {-3, 2}), "ll"},
                       {Method("hello", "slice", {-3}), "llo"},
                       {Method("hello", "indexOf", {"l", 3}), "3"},
                       {Method("hello", "indexOf", {"l", 9}), "-1"},
                       {Method("hello", "lastIndexOf", {"l"}), "3"},
                       {Method("hello", "lastIndexOf", {""}), "-1"},
                       {Method("a", "concat", {1, Array({2, 3})}), "a12,3"},
                       {Method(Method("one,two,,four", "split", {","}), "join", {"|"}), "one|two||four"},
                       {Method("a,b,c", "split", {",", 2}), "a,b"},
                       {Member(Method("abc", "split", {""}), "length"), "3"},
                       {Member(1234, "length"), "4"},
                       {Method("a", "charAt"), "undefined", "6005 charAt"},
                       {Method(-1, "toString", {16}), "ffffffff"},
                       {Method(255, "toString", {1}), "255", "6045 toString"},
                       {Call("parseInt", {"0x1F", 16}), "31"},
                       {Call("parseInt", {"12abc"}), "12"},
                       {Call("parseFloat", {"1.5e1x"}), "15"},
                   });
    // Version 5 differs in splitting by an empty text: the whole text stays one element, where
    // version 6 gives one per character.
    ExpectCases(5, {{Member(Method("abc", "split", {""}), "length"), "1"}, {Call("parseInt", {"0x1F"}), "31"}});
}

TEST(ScriptLibrary, Arrays)
{
    // Shows the method's result, a slash and then the array, so one text tells both what came back
    // and what was changed. The array is made anew for every call: pop gives "9/b,10". Nothing
    // before the slash means that the result has no text.
    const auto after = [](const char* method, const std::vector<Code>& arguments) {
        return Seq(Set("a", Array({"b", 10, 9})), Method(Var("a"), method, arguments), "/", A::StringAdd, Var("a"),
                   A::StringAdd);
    };
    // InitObject takes the count of name and value pairs from the top, here 1.
    const auto named = [](const char* name) { return Seq("name", name, 1, A::InitObject); };
    // A single argument to New is a length, but in a literal it is an element. Sorting compares
    // texts, so 10 comes before 9; given a function, sort neither calls it nor moves anything. The
    // name "03" is no index and adds no element, and deleting an element leaves a gap. An array
    // inside itself prints as nothing, and setting index 2000000000 doesn't lengthen it. The last
    // rows build on the array "a" left by the rows before them.
    ExpectCases(
        6,
        {
            {Member(New("Array", {3}), "length"), "3"},
            {Array({3}), "3"},
            {Call("Array"), "undefined", "'Array' is a constructor function - invalid call"},
            {after("push", {1, 2}), "5/b,10,9,1,2"},
            {after("unshift", {1, 2}), "5/1,2,b,10,9"},
            {after("pop", {}), "9/b,10"},
            {after("shift", {1}), "b/10,9", "6182 shift"},
            {after("reverse", {}), "9,10,b/9,10,b"},
            {after("concat", {Array({1, 2}), 3}), "b,10,9,1,2,3/b,10,9"},
            {after("slice", {-2}), "10,9/b,10,9"},
            {after("splice", {1, 0, "x"}), "/b,x,10,9"},
            // The returned part takes both bounds as given: slice(-1, 0) is empty, while the last element goes.
            {after("splice", {-1, 1}), "/b,10"},
            {after("splice", {-2, 1}), "10/b,9"},
            {after("splice", {1}), "/b,10,9", "6182 splice"},
            {after("sort", {}), "/10,9,b"},
            {after("sort", {Function("", {}, Trace("called"))}), "/b,10,9"},
            {Seq(Set("a", Array({named("z"), named("y")})), Method(Var("a"), "sortOn", {"name"}),
                 Member(Member(Var("a"), 0), "name")),
             "y"},
            // A field is compared only where both elements have it; else the elements' own texts are.
            {Seq(Set("a", Array({named("z"), "a"})), Method(Var("a"), "sortOn", {"name"}), Member(Var("a"), 1)), "a"},
            {Seq(Set("a", Array({"b", "a"})), Method(Var("a"), "sortOn", {"name"}), Var("a")), "a,b"},
            {Seq(Set("a", Array({})), SetMember(Var("a"), 2, "x"), SetMember(Var("a"), "03", "y"), Var("a")), ",,x"},
            {Seq(Var("a"), 2, A::Delete, Var("a")), ",,"},
            {Seq(SetMember(Var("a"), 1, Var("a")), SetMember(Var("a"), 2000000000, 1), Var("a")), ",,"},
            {Seq(Set("o", New("Object")), SetMember(Var("o"), "pop", Member(Var("a"), "pop")), Method(Var("o"), "pop")),
             "undefined", "'pop' being called on a non-array object - ignored"},
        });
}

TEST(ScriptLibrary, ObjectsIgnoreCaseAndListNamesByBucket)
{
    Scripted movie;
    // The name is stored with outer spaces and capitals on purpose: the checks below find it as
    // "myprop".
    movie.Load(DoAction(Seq(Set("o", New("Object")), SetMember(Var("o"), " MyProp ", 1))));
    // The built-in names are listed along with the object's own, and the new name doesn't stand at
    // an end, so the order isn't that of creation.
    EXPECT_EQ(Enumeration(movie, Var("o")),
              "myprop|registerclass|__proto__|unwatch|watch|addproperty|constructor|tostring|valueof");
    // The row that makes the object its own prototype comes last, because it spoils "o" for
    // others. Looking up a missing name there would go round forever; it ends with undefined and a
    // warning.
    ExpectCases(movie, {
                           {Member(Var("o"), "myprop"), "1"},
                           {Method(Var("o"), "toString"), "[Object object]"},
                           {Method(Var("o"), "watch"), "undefined", "6081 watch"},
                           {New("Object", {5}), "5", "6052 Object"},
                           {Seq(SetMember(Var("o"), "__proto__", Var("o")), Member(Var("o"), "_none")), "undefined",
                            "__proto__ cycle detected"},
                       });
}

TEST(ScriptLibrary, AClipListsVariablesThenChildren)
{
    Scripted movie;
    movie.Load(Sprite(1, 1, ShowFrame()) + Place(1, 1, {.name = "child"}) + DoAction(Seq(Set("B", 1), Set("a", 2))));
    // The trace runs backwards, so the list itself is B, a, child. Variables of a clip keep their
    // capitals here, unlike the object's names above.
    EXPECT_EQ(Enumeration(movie, Var("this")), "child|a|B");
}

TEST(ScriptLibrary, Math)
{
    const auto math = [](const char* name, const std::vector<Code>& arguments) {
        return Method(Var("Math"), name, arguments);
    };
    // Halves round upwards, so -2.5 gives -2. With one argument max gives 0 and a warning, not
    // that argument. An empty text counts as not a number, and 10 to the power 400 overflows to
    // infinity. RandomNumber stays below its limit, so a limit of 1 can only give 0.
    ExpectCases(6, {
                       {math("round", {-2.5}), "-2"},
                       {math("atan2", {1, -1}), "2.35619449019234"},
                       {math("max", {1, "x"}), "NaN"},
                       {math("max", {1}), "0", "6005 max"},
                       {math("isNaN", {""}), "true"},
                       {math("isFinite", {math("pow", {10, 400})}), "false"},
                       {Seq(math("random", {}), math("random", {}), A::Equals), "false"},
                       {Seq(1, A::RandomNumber), "0"},
                   });
}

TEST(ScriptLibrary, Dates)
{
    // The old zone is captured before it is replaced below, and put back however the test ends. An
    // empty value is restored by unsetting the variable.
    const QScopeGuard restore([zone = qgetenv("TZ")] {
        zone.isEmpty() ? qunsetenv("TZ") : qputenv("TZ", zone);
        tzset();
    });
    // In this notation the sign is reversed: CST-8 lies eight hours ahead of UTC, so 06:09 reads
    // as 14:09, and getTimezoneOffset gives -480.
    qputenv("TZ", "CST-8");
    // Holds the clock still, since the cases compare whole seconds and even milliseconds.
    FixClock(QDateTime({2026, 12, 19}, {6, 9, 41, 250}, Qt::UTC));
    const Code date = Var("d");
    // The second row sets "d", and setMonths then moves it for the rows after. Months count from
    // 0, so 12 is January of the next year. A day beyond the month's end runs on: 30 February 1999
    // is 2 March. Two-digit years belong to the 1900s. A year of 2050 gives "BAD DATE". The last
    // row is one day, 86400000 milliseconds, plus 5.
    ExpectCases(6, {
                       {Call("Date"), "Sat Dec 19 14:09:41 GMT+0800 2026"},
                       {Seq(Set("d", New("Date")), Method(date, "getUTCHours")), "6"},
                       {Method(date, "getTimezoneOffset"), "-480"},
                       {Method(New("Date", {date}), "getTime"), "1797660581250"},
                       {Seq(Method(date, "setMonths", {12}), date), "Tue Jan 19 14:09:41 GMT+0800 2027"},
                       {Method(date, "setMonth", {1}), "undefined", "6005 setMonth"},
                       {Method(date, "getYear"), "undefined"},
                       {Seq(Method(date, "setFullYear", {2050}), date), "BAD DATE"},
                       {Method(New("Date", {99, 1, 30}), "getDate"), "2"},
                       {Method(Var("Date"), "UTC", {1970, 0, 2, 0, 0, 0, 5}), "86400005"},
                   });
}

TEST(ScriptLibrary, ColorRepaintsItsClipAndOutlivesIt)
{
    Scripted movie;
    // The first frame shows a red box inside clip "a" and makes a Color for it; the second removes
    // the clip while the variable "c" stays.
    movie.Load(Box(1, {0, 0, 50, 50}, kRed) + Sprite(2, 1, Place(1, 1) + ShowFrame()) + Place(1, 2, {.name = "a"}) +
                   DoAction(Set("c", New("Color", {Var("a")}))) + ShowFrame() + Remove(1),
               6, 2);
    EXPECT_EQ(PixelOf(movie.player, 5, 5), kRed);
    const Code color = Var("c");
    // A Color made from another Color acts on the same clip, so what the new one sets is read back
    // through "c". One made without a target warns on creation and again on use, and the two
    // warnings are joined by a bar.
    ExpectCases(movie,
                {
                    {Seq(Method(color, "setTransform", {Seq("ra", 50, 1, A::InitObject)}),
                         Member(Method(color, "getTransform"), "ra")),
                     "50"},
                    {Seq(Method(New("Color", {color}), "setRGB", {0x0080FF}), Method(color, "getRGB")), "0x0080ff"},
                    {Method(New("Color"), "getRGB"), "0",
                     "6182 Color|'getRGB' being called on a non-color object - invalid call"},
                });
    // The colour set by the script has to reach the drawn picture, not just the value read back.
    EXPECT_EQ(PixelOf(movie.player, 5, 5), qRgb(0, 0x80, 0xFF));
    movie.player.StepFrame();
    // With the clip gone, setRGB changes nothing, so the colour reads as 0 and not as the 1 just
    // given.
    EXPECT_EQ(movie.Value(Seq(Method(color, "setRGB", {1}), Method(color, "getRGB"))), "0x000000");
}

TEST(ScriptLibrary, StageKeyAndMouse)
{
    Scripted movie;
    // The window is larger than the movie, so that the two can be told apart below.
    movie.Load({}).player.OnSize({300, 200});
    movie.host.heldKey = 37;
    const Code stage = Var("Stage");
    // The same width is read twice: 100, the movie's own, while it is scaled, and 300, the
    // window's, after noScale. Names are taken in any case and read back in a fixed form, so "tr"
    // becomes "RT"; the opposite sides in "LR" leave nothing.
    ExpectCases(movie, {
                           {Member(stage, "width"), "100"},
                           {Seq(SetMember(stage, "scaleMode", "NOSCALE"), Member(stage, "scaleMode")), "noScale"},
                           {Member(stage, "width"), "300"},
                           {Seq(SetMember(stage, "align", "tr"), Member(stage, "align")), "RT"},
                           {Seq(SetMember(stage, "align", "LR"), Member(stage, "align")), ""},
                           {Member(stage, "depth"), "undefined", "6011 depth"},
                           {Method(Var("Key"), "isDown", {37}), "true"},
                           {Method(Var("Key"), "isDown", {38}), "false"},
                           {Method(Var("Mouse"), "hide"), "true"},
                       });
    // The last row hid the pointer, and the player must report that outside the script too.
    EXPECT_EQ(movie.player.CursorKind(), PlayerCursor::Hidden);
}

} // namespace
} // namespace zanvo::testswf
