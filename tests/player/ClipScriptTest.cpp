/*
 * Runs small scripts against a movie with nested clips and checks paths, properties, geometry,
 * duplication, removal and dragging. NestedClips builds the movie, Scripted loads and plays it,
 * and ExpectCases compares the result of each script, with the reports it causes as an optional
 * third value. The cases of one list share one movie, so variables, names and positions left by
 * one case are there for the next, and their order matters.
 */
#include "player/ScriptFixtures.h"
#include "player/movie/Timeline.h"
#include "player/script/Variables.h"

namespace zanvo::testswf {
namespace {

// The clip "a" at (10, 20) holds the clip "b", a disc of 20 pixels at (5, 5).
QByteArray NestedClips(const Code& scriptOfB = {})
{
    // Shape 1 is the disc, sprite 2 is "b" and sprite 3 is "a". The offsets add up, so on the root
    // "b" begins at (15, 25).
    return Shape(1, {0, 0, 20, 20}, {SolidFill(kRed)}, {}, Path().Styles(1).Ellipse({0, 0, 20, 20})) +
           Sprite(2, 1, Place(1, 1) + DoAction(scriptOfB) + ShowFrame()) +
           Sprite(3, 1, Place(1, 2, {.matrix = At(5, 5), .name = "b"}) + ShowFrame()) +
           Place(1, 3, {.matrix = At(10, 20), .name = "a"});
}

// A second name reads the value back by another path or through a related property.
Code SetThenGet(const char* name, const Code& value, const char* readName = nullptr)
{
    return Seq(Set(name, value), Var(readName ? readName : name));
}

TEST(ClipScripts, PathsReachVariables)
{
    Scripted movie;
    // The script of "b" sets one variable in its own clip and one in its parent, and the paths
    // below look for both.
    movie.Load(NestedClips(Seq(Set("v", "inner"), Set("../:up", Var("_parent._name")))));
    ExpectCases(movie,
                {
                    {Var("a.b.v"), "inner"},
                    {Var("/A/b:V"), "inner"},
                    {Var("_level0/a:up"), "a"},
                    {Var("a/b"), "_level0.a.b"},
                    {Member(Member(Var("_root"), "a"), "_target"), "/a"},
                    {Seq(Set("held", Var("a.b")), Set("held", Var("a.b")), Var("held.v")), "inner"},
                    {Seq(Set("o", New("Object")), SetThenGet("o.k", 3)), "3"},
                    {Seq(Code(A::SetTarget, Text("a/b")), Var("v"), Code(A::SetTarget, Text(""))), "inner"},
                    {Seq(Code(A::SetTarget, Text("x")), Set("v", 1), A::Stop, Code(A::SetTarget, Text("")), Var("v")),
                     "undefined", "6007 x|6011 v"},
                    {Var("x:v"), "undefined", "6007 x"},
                    {Seq("a/b/v", 0, A::GetProperty), "undefined", "6180 a/b/v"},
                    // A variable holding a clip counts where more names follow it, or where a variable is read, and
                    // not as the last name of a target.
                    {Seq(Set("held", Var("a.b")), Var("_root.held.v")), "inner"},
                    {Seq(Code(A::SetTarget, Text("_root.held")), Var("v"), Code(A::SetTarget, Text(""))), "undefined",
                     "6180 _root.held|6011 v"},
                    {Seq(Code(A::SetTarget, Text("_root.a")), Var("_name"), Code(A::SetTarget, Text(""))), "a"},
                    {Var("$version"), "ZANVO 6,0,0,0"},
                    {Var("a:$version"), "undefined", "6011 $version"},
                    {SetThenGet("a", 1), "1", "6019 a"},
                });
    // In version 7 names are case-sensitive, so "A" does not find "a".
    ExpectCases(Scripted().Load(NestedClips(), 7), {{Var("A._x"), "undefined", "6007 A"}});
    // In version 4 a dotted name is just a name: the value reads back, yet the clip's own "v" is
    // missing and reads as an empty text.
    ExpectCases(Scripted().Load(NestedClips(), 4), {{SetThenGet("a.b.v", 1), "1"}, {Var("a/b:v"), "", "6011 v"}});
}

TEST(ClipScripts, ATimelineVariableWithoutAValueIsDeleted)
{
    Scripted movie;
    movie.Load(NestedClips());
    STimeline& timeline = *movie.player.Root().rootObject->timeline;
    SetTimelineVariable(timeline, "v", ScriptValue::String("kept"));
    SetTimelineVariable(timeline, "w", ScriptValue::String("gone"));
    // No value means deletion, and "W" finds "w" because case is ignored.
    SetTimelineVariable(timeline, "W", std::nullopt);
    EXPECT_EQ(timeline.variables.FindVariable("v")->text, "kept");
    EXPECT_EQ(timeline.variables.FindVariable("w"), nullptr);
}

TEST(ClipScripts, Properties)
{
    Scripted movie;
    movie.Load(NestedClips());
    // The reference stays valid through the renaming below, which keeps the object at depth 1.
    const FixedMatrix& matrix = movie.player.Root().rootObject->FindObject(1)->placement.matrix;
    movie.player.MouseMove(50, 50, false);
    // The mouse at 50 is 35 from the origin of "b" at 15. A width of 50 for a clip 20 wide makes a
    // scale of 250. Junk leaves the position at 1.15, and the last case renames "a" to "c".
    ExpectCases(movie, {
                           {Var("a.b._xmouse"), "35"},
                           {SetThenGet("a._x", 1.15), "1.15"},
                           {SetThenGet("a._x", "junk"), "1.15"},
                           // Not a number is not 0: the clip shows.
                           {Seq(Set("a._visible", 0), SetThenGet("a._visible", "junk")), "1"},
                           {SetThenGet("a._alpha", 50), "50"},
                           {SetThenGet("a._width", 50, "a._xscale"), "250"},
                           {SetThenGet("a._xscale", 250.01), "250"},
                           {SetThenGet("a._xscale", -50), "-50"},
                           {SetThenGet("a._rotation", 270), "-90"},
                           // A turn keeps the scales by their size alone.
                           {Var("a._xscale"), "50"},
                           {SetThenGet("_quality", "best", "_highquality"), "2"},
                           {SetThenGet("a._name", "c", "c.b._target"), "/c/b"},
                       });
    // Half the width turned by -90 degrees puts -1/2 into the second value, and the untouched
    // height puts 1 into the third. The position is in twentieths of a pixel: 1.15 makes 23 and 20
    // makes 400.
    EXPECT_TRUE(MatricesNear(matrix, {0, -kFixedOne / 2, kFixedOne, 0, 23, 400}, 2));
    // A scale of 0 wipes the angle from the matrix, yet the turn by -90 has to be back when the
    // scale is.
    movie.Run(Seq(Set("c._xscale", 0), Set("c._xscale", 100)));
    EXPECT_NEAR(matrix.b, -kFixedOne, 2);

    Scripted old;
    old.Load(NestedClips(), 4);
    // In version 4 a mirrored clip reads as a scale of 50 turned by 180 degrees.
    ExpectCases(
        old, {{Seq("a", 2, -50, A::SetProperty, "a", 2, A::GetProperty), "50"}, {Seq("a", 10, A::GetProperty), "180"}});
}

TEST(ClipScripts, GeometryMethods)
{
    Scripted movie;
    movie.Load(NestedClips());
    const Code b = Var("a.b");
    // On the root "b" covers 15 to 35 across and 25 to 45 down. The point (16, 26) lies in that
    // rectangle but outside the disc, which only the third argument notices. localToGlobal changes
    // "p" in place to (16.5, 25), so the next case gets 25 - 20 = 5. An empty clip's bounds begin
    // at 134217727 twentieths of a pixel.
    ExpectCases(movie, {
                           {Method(b, "hitTest", {16, 26}), "true"},
                           {Method(b, "hitTest", {16, 26, true}), "false"},
                           {Method(b, "hitTest", {25, 35, true}), "true"},
                           {Method(b, "hitTest", {"/a"}), "true"},
                           {Method(b, "hitTest", {"none"}), "0", "6007 none"},
                           {Member(Method(b, "getBounds"), "xMax"), "20"},
                           {Member(Method(b, "getBounds", {Var("_root")}), "yMin"), "25"},
                           {Seq(Set("p", Seq("x", 1.5, "y", 0, 2, A::InitObject)),
                                Method(b, "localToGlobal", {Var("p")}), Var("p.x")),
                            "16.5"},
                           {Seq(Method(Var("a"), "globalToLocal", {Var("p")}), Var("p.y")), "5"},
                           {Member(Method(Call("createEmptyMovieClip", {"e", 1}), "getBounds"), "xMin"), "6710886.35"},
                       });
}

TEST(ClipScripts, DuplicatesSwapsAndRemoves)
{
    Scripted movie;
    movie.Load(NestedClips());
    // A clip placed by the timeline is not removed by script, but the duplicate is, and the
    // variable "copy" then leads nowhere. In the cloning case "e" takes the depth of "d" while "d"
    // is the target, so the actions after it do not run. The last case finds "e" at the position
    // of "a".
    ExpectCases(movie, {
                           {Seq(Set("copy", Method(Var("a"), "duplicateMovieClip", {"c", 3})), Var("c.b._x")), "5"},
                           {Seq(Method(Var("c"), "swapDepths", {7}), Method(Var("c"), "getDepth")), "7"},
                           {Call("duplicateMovieClip", {"level", 1}), "undefined"},
                           {Seq("a", A::RemoveSprite, "c", A::RemoveSprite, Var("a")), "_level0.a"},
                           {Seq(SetMember(Var("copy"), "v", 1), Member(Var("copy"), "_x")), "undefined", "6011 v"},
                           {Method(Var("copy"), "stop"), "undefined", "6005 stop"},
                           {Seq("a", "d", 16384, A::CloneSprite, Code(A::SetTarget, Text("d")), "", "e", 16384,
                                A::CloneSprite, "unreached"),
                            ""},
                           {Var("e._y"), "20"},
                       });
}

TEST(ClipScripts, AClipMayRemoveItselfWhileItsScriptRuns)
{
    // The first actions send the root to its second frame, where "a" is removed together with the
    // "b" whose script is running. The remaining actions must still run to the end, which the
    // trace proves.
    const Code script = Seq("/:2", Code(A::GotoFrame2, U8(0)), Set("v", 1), A::Play, Call("stop"), Trace("done"));
    Scripted movie;
    movie.Load(NestedClips(script) + ShowFrame() + Remove(1), 6, 2);
    EXPECT_EQ(movie.Traced(), "done");
    EXPECT_TRUE(movie.player.Root().rootObject->children.empty());
}

TEST(ClipScripts, AButtonStartsAConstrainedDrag)
{
    constexpr int kPress = 1 << int(ButtonTransition::OverUpToOverDown);
    // The limits come first, left, top, right and bottom, then 1 to apply them, 0 to keep the
    // distance between clip and mouse, and the clip's name.
    const Code drag = Seq(0, 0, 40, 90, 1, 0, "a", A::StartDrag, Trace(Var("this")));
    Scripted movie;
    movie.Load(NestedClips() + Box(8, {0, 0, 10, 10}, kBlue) + Button(9, {8, 8, 8}, {{kPress, drag.bytes}}) +
               Place(2, 9));
    movie.player.MouseDown(5, 5);
    EXPECT_EQ(movie.Traced(), "_level0");
    // The press at (5, 5) left "a" 5 to the right and 15 below the mouse. That would give (100,
    // 30), and the limit cuts 100 to 40.
    movie.player.MouseMove(95, 15, true);
    movie.Run(A::EndDrag);
    // After the drag has ended this move must not change the position.
    movie.player.MouseMove(0, 0, false);
    EXPECT_EQ(movie.Run(Seq(Trace(Var("a._x")), Trace(Var("a._y")))), "40|30");
}

} // namespace
} // namespace zanvo::testswf
