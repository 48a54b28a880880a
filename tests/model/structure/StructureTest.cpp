/*
 * Checks grouping, wrapping, converting, linking, merging, breaking apart and importing of objects
 * on a stage. The tests of looks place shapes or texts in Scene(), record the movie as a Film, run
 * a command and let ExpectPlays record again and compare frame by frame. Others read the tree
 * itself: order, selection, names, positions, bounds and the frames of effects. Where one body
 * runs several cases in a loop, it mostly goes back to a known scene between them, with
 * document.Undo() after a command on the document or with DetachAllChildren(). Coordinates in
 * matrices are twips, 20 to a pixel, while AddSquare takes pixels.
 */
#include "effects/simple/SimpleEffects.h"
#include "media/LegacySound.h"
#include "media/MediaContentObj.h"
#include "model/editing/LinkCommands.h"
#include "model/editing/StructureCommands.h"
#include "model/output/ExportFixture.h"
#include "model/structure/ImportedFrame.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/StageFixture.h"
#include "script/objects/ZSValue.h"
#include "support/RecordingPrompts.h"
#include "support/TestSupport.h"
#include "text/TextFixture.h"
#include "text/fonts/SwfFont.h"

#include <QElapsedTimer>

#include <functional>

namespace zanvo {
namespace {

// Both the length of the effects and the number of frames that Record takes by default, so a film
// follows the moves over their whole length.
constexpr int kFrames = 10;
using Film = std::vector<QImage>;

class StructureTest : public ExportFixture {
protected:
    // An oblong, so that a wrong turn shows.
    CGraphicObj* AddTurned(const CDoublePoint& pixels, QRgb color, double degrees = 30)
    {
        CGraphicObj* shape = AddSquare(Scene(), pixels, color);
        // The factors 1.5 and 0.7 make the 20 pixel square 30 by 14 pixels. The position is read
        // into the last factor before SetMatrix replaces the matrix, so the shape stays at the
        // point it was added at.
        shape->SetMatrix(CMatrix3::Scaling(1.5, 0.7)
                             .Concatenated(CMatrix3::Rotation(degrees))
                             .Concatenated(CMatrix3::Translation(shape->GetPosition())));
        return shape;
    }

    // One move is absolute and ends at an angle, the other relative with a whole turn.
    void AddAnimatedPair()
    {
        CEffectObj* absolute = AddEffectAt<CEffectTransform>(*AddTurned({40, 30}, kShownRed), 0, kFrames);
        // In twips: the red shape goes from pixel (40, 30) to pixel (120, 70).
        absolute->SetEndPosition({2400, 1400}, false);
        absolute->EditSettings().end.angleMode = kModeSetBoth;
        absolute->EditSettings().end.angles = {100, 190};
        CGraphicObj* second = AddTurned({150, 40}, kShownBlue, -50);
        EffectTransformSet& relative = AddEffectAt<CEffectTransform>(*second, 0, kFrames)->EditSettings().end;
        // The values are added to the start: 3 pixels to the left, 1 down and one full turn. A
        // turn of 360 ends at the angle it began with, so code that kept only the end matrix would
        // lose the turning, and only the frames in between would tell.
        relative.positionMode = relative.angleMode = kModeAddBoth;
        relative.position = {-60, 20};
        relative.angles = {360, 360};
        // The commands under test work on the selection, so both objects are selected before a
        // test goes on. A test that needs only one selects again.
        Scene().SelectAllChildren();
    }

    Film Record(int frames = kFrames)
    {
        // Play comes first, so each film begins at the start of the movie as it now stands, and a
        // frame is drawn before the step to the next: film[0] is the first frame. copy() gives
        // each picture its own pixels, whatever the player draws afterwards.
        Play();
        Film film;
        for (int frame = 0; frame < frames; ++frame, Step())
            film.push_back(player.Render().copy());
        return film;
    }

    // Edges may fall a fraction of a pixel apart.
    void ExpectPlays(const Film& expected)
    {
        // The expected film sets the number of frames, so a test that recorded one frame compares
        // one. A failing ASSERT leaves only this method; the calling test goes on.
        const Film film = Record(static_cast<int>(expected.size()));
        for (std::size_t frame = 0; frame < film.size(); ++frame) {
            // Counts the pixels that should not be white. Without a minimum, two empty frames
            // would pass as equal and a command that lost its objects before both recordings would
            // go unseen.
            int ink = 0;
            int wrong = 0;
            for (int y = 0; y < film[frame].height(); ++y) {
                for (int x = 0; x < film[frame].width(); ++x) {
                    const QRgb want = expected[frame].pixel(x, y);
                    const QRgb got = film[frame].pixel(x, y);
                    ink += want != kShownWhite;
                    // A pixel that goes from white to pure red differs by 255 in blue and counts
                    // as wrong; one that is half covered differs by about 128 and passes. Green is
                    // not compared, so a new colour used in these tests must differ in red or
                    // blue.
                    wrong += std::abs(qRed(want) - qRed(got)) > 160 || std::abs(qBlue(want) - qBlue(got)) > 160;
                }
            }
            ASSERT_GT(ink, 50);
            ASSERT_EQ(wrong, 0) << "frame " << frame;
        }
    }

    // The scene must hold a symbol, as the pointer is not checked. AddSquare puts each new object
    // at the head of the list, so this is the newest one, or the container that has taken its
    // place; AppendChild adds at the other end.
    CSymbolObj& Top() { return *Scene().GetSymbolAtPosition(0); }
};

TEST_F(StructureTest, RebuildingAnimatedObjectsLeavesThePlayedMovieUnchanged)
{
    AddAnimatedPair();
    Top().SetRefPointType(kRefCenter, true);
    const Film before = Record();
    // Each change starts from the same selected pair and returns whether it worked. Those with two
    // steps need both to succeed, so a failing first step is not hidden by the second.
    const std::pair<const char*, std::function<bool(CDocObj&)>> changes[] = {
        {"group", [](CDocObj& movie) { return GroupAsGroup(movie, true); }},
        {"group and ungroup", [](CDocObj& movie) { return GroupAsGroup(movie, true) && UngroupSelection(movie); }},
        {"clip", GroupAsMovieClip},
        {"clip and ungroup", [](CDocObj& movie) { return GroupAsMovieClip(movie) && UngroupSelection(movie); }},
        {"button", GroupAsButton},
        {"each a clip, effects inside", [](CDocObj& movie) { return ConvertToMovieClip(movie, true, true); }},
        {"each a clip, effects outside", [](CDocObj& movie) { return ConvertToMovieClip(movie, false, false); }},
        {"each a button, effects inside", [](CDocObj& movie) { return ConvertToButton(movie, true, true); }},
        {"each a button, effects outside", [](CDocObj& movie) { return ConvertToButton(movie, false, false); }},
        {"pieces", [](CDocObj& movie) { return BreakIntoPieces(movie, {.columns = 2, .rows = 2, .expand = 5}); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(change(Movie()));
        ExpectPlays(before);
        // Some cases run two commands, so one Undo would not be enough. The pair itself was added
        // without a command and stays, which gives the next case the same movie to start from.
        while (document.CanUndo())
            document.Undo();
    }
}

TEST_F(StructureTest, UngroupingATurnedAndMirroredClipKeepsThePathsOfItsObjects)
{
    AddAnimatedPair();
    // Nothing is undone between the two passes: the second wraps the two objects that the first
    // ungrouping left selected, so their paths have to come through a turn and then a mirroring.
    for (const CMatrix3& turn : {CMatrix3::Rotation(20), CMatrix3::Scaling(-0.8, 0.8)}) {
        GroupAsMovieClip(Movie());
        // Top() is the new clip by now. The film is taken after the turn, since it is the turned
        // clip whose look has to survive the ungrouping.
        Top().SetMatrix(turn.Concatenated(Top().GetMatrix()));
        const Film before = Record();
        ASSERT_TRUE(UngroupSelection(Movie()));
        EXPECT_EQ(Scene().GetSelection().size(), 2U);
        ExpectPlays(before);
    }
}

TEST_F(StructureTest, AnObjectWhoseAnchorIsOffItsOriginConvertsAndLinksInPlace)
{
    AddAnimatedPair();
    // The second object was put in front of the first, so place 1 is the red shape with the
    // absolute move.
    Scene().SelectChildAt(1);
    Movie().GetCurrentSymbol()->SetRefPointType(kRefTopLeft, true);
    const Film before = Record();
    ConvertToMovieClip(Movie(), false, true);
    ExpectPlays(before);
    // The object is brought back as it was, so that linking starts from the same state as the
    // conversion and can be held against the same film.
    document.Undo();

    ASSERT_TRUE(AddObjectsToLibrary(Movie(), std::array{Movie().GetCurrentSymbol()}));
    // The drawing now lives once in the library. What stays on the stage only names it as its
    // master and has no children of its own, yet it must play the same.
    ASSERT_EQ(Library().GetChildCount(), 1);
    EXPECT_EQ(Movie().GetCurrentSymbol()->GetMasterSymbol(), Library().GetFirstChild());
    EXPECT_FALSE(Movie().GetCurrentSymbol()->HasChildren());
    ExpectPlays(before);
    // Breaking the link brings the drawing back from the library, so the current symbol is a shape
    // again. It is asked for anew each time, because these commands may put another object in its
    // place.
    BreakLink(Movie());
    EXPECT_TRUE(Movie().GetCurrentSymbol()->IsGraphicObj());
    ExpectPlays(before);
}

// Effects that move to the new button still turn about the point they turned about.
TEST_F(StructureTest, AnObjectWhoseAnchorIsOffItsCentreConvertsToAButtonInPlace)
{
    AddAnimatedPair();
    Scene().SelectChildAt(1);
    Movie().GetCurrentSymbol()->SetRefPointType(kRefTopLeft, true);
    // Taken after the reference point was moved, because that point is what the effect turns about
    // and so decides the path that has to be kept.
    const Film before = Record();
    ASSERT_TRUE(ConvertToButton(Movie(), false, true));
    ASSERT_TRUE(Movie().GetCurrentSymbol()->IsButtonObj());
    ExpectPlays(before);
}

TEST_F(StructureTest, AWrappingClipFindsBothPointsOnItsOwnBoxAndKeepsThemThere)
{
    CGraphicObj* shape = AddTurned({40, 30}, kShownRed, 45);
    shape->SetRefPointType(kRefTopLeft, false);
    shape->SetReshapeRefPointType(kRefTopLeft);
    // Read before the wrapping, while the shape still stands in the scene, to have a place on the
    // stage to compare the clip with.
    const CDoubleRect seen = shape->GetStageBounds(0, true, false);

    CSymbolObj* clip = shape->WrapInMovieClip(true, true, false);
    ASSERT_NE(clip, shape);
    // The clip lays its origin on the point that it takes over, so both points are simply its
    // origin.
    EXPECT_EQ(clip->GetRefPointType(), kRefOrigin);
    EXPECT_EQ(clip->GetReshapeRefPointType(), kRefOrigin);
    // The turned shape's own corner lies inside the clip's upright box, so it would show here.
    const CDoubleRect box = clip->GetBounds();
    EXPECT_NEAR(box.Left(), 0, 0.5);
    EXPECT_NEAR(box.Top(), 0, 0.5);
    EXPECT_NEAR(clip->GetReshapeRefPoint().x, 0, 0.5);
    EXPECT_NEAR(clip->GetReshapeRefPoint().y, 0, 0.5);
    const CDoubleRect after = clip->GetStageBounds(0, true, false);
    EXPECT_NEAR(after.Left(), seen.Left(), 1);
    EXPECT_NEAR(after.Top(), seen.Top(), 1);
}

// What each selected object became is selected in the end, the last one current; a skipped object is not.
TEST_F(StructureTest, ConvertingEachSelectedObjectSelectsWhatItMade)
{
    using Convert = std::function<bool(CSymbolObj&)>;
    const std::pair<const char*, Convert> conversions[] = {
        {"clips", [](CSymbolObj& owner) { return owner.WrapSelection(true, true, true); }},
        {"buttons", [](CSymbolObj& owner) { return owner.ConvertSelection(true, true, true); }},
    };
    for (const auto& [name, convert] : conversions) {
        SCOPED_TRACE(name);
        // Each square goes to the head of the list, so they end up in the order 20, 50, 80: place
        // 2 is the one added first, at 80.
        for (const double x : {80, 50, 20})
            AddSquare(Scene(), {x, 50});
        // An object whose children are read-only is passed over, so this one must come out as the
        // same kind of object and not be selected.
        Scene().GetSymbolAtPosition(2)->SetReadOnlyChildren(true);
        Scene().SelectAllChildren();
        // Place 0 is current before the conversion. The check below then shows that the current
        // object moved on to what was made last, at place 1.
        Scene().MakeCurrentChild(Scene().GetSymbolAtPosition(0));
        ASSERT_TRUE(convert(Scene()));
        EXPECT_FALSE(Scene().GetSymbolAtPosition(0)->IsGraphicObj() || Scene().GetSymbolAtPosition(1)->IsGraphicObj());
        ASSERT_EQ(Scene().GetSelection().size(), 2U);
        EXPECT_EQ(Scene().GetSelection().front(), Scene().GetSymbolAtPosition(1));
        EXPECT_TRUE(Scene().GetSymbolAtPosition(2)->IsGraphicObj());
        EXPECT_FALSE(Scene().IsChildSelected(Scene().GetSymbolAtPosition(2)));
        // The two conversions share one scene, so it is emptied for the next; the places 0 to 2
        // would otherwise mean other objects.
        Scene().DetachAllChildren();
    }
}

// Effect positions are whole twips. With the effects kept on the object, the new clip or button stands on the whole
// twip nearest to the object, which keeps the fraction: the object stays where it was drawn and its path where it ran.
TEST_F(StructureTest, AnObjectKeepingItsEffectsStaysOnItsPathToTheFractionOfATwip)
{
    using Convert = std::function<bool(CSymbolObj&)>;
    const std::pair<const char*, Convert> conversions[] = {
        {"clip", [](CSymbolObj& owner) { return owner.WrapSelection(true, true, false); }},
        {"button", [](CSymbolObj& owner) { return owner.ConvertSelection(true, true, false); }},
    };
    for (const auto& [name, convert] : conversions) {
        SCOPED_TRACE(name);
        CGraphicObj* square = AddSquare(Scene(), {50, 50});
        // Both fractions are eighths, which binary numbers hold exactly, so the sums below can be
        // compared with EXPECT_EQ. The nearest whole twip is 1000 on both axes, which leaves 0.375
        // and -0.375 for the square inside its holder.
        const CDoublePoint position(1000.375, 999.625);
        square->SetPosition(position);
        const CDoublePoint end(2400, 1400);
        AddEffectAt<CEffectTransform>(*square, 0, kFrames)->SetEndPosition(end, false);
        Scene().SelectAllChildren();
        ASSERT_TRUE(convert(Scene()));
        // The effect stays on the square and is now counted from the holder: with the holder at
        // (1000, 1000), the end at (2400, 1400) has to read (1400, 400) for the path to run where
        // it ran.
        const CDoublePoint holder = Top().GetPosition();
        EXPECT_EQ(holder + square->GetPosition(), position);
        EXPECT_EQ(holder + square->GetFirstEffect()->GetSettings().end.ApplyToPosition({}), end);
        Scene().DetachAllChildren();
    }
}

// Breaking a link makes a copy of the symbol only in a movie that is open for editing.
TEST_F(StructureTest, ALinkBrokenOutsideAnEditorLeavesAnEmptyClip)
{
    AddSquare(Scene(), {50, 50});
    Scene().SelectAllChildren();
    ASSERT_TRUE(AddObjectsToLibrary(Movie(), std::array{Movie().GetCurrentSymbol()}));
    CSymbolObj* instance = Movie().GetCurrentSymbol();
    ASSERT_TRUE(instance->HasLinkName());
    // Without a document the movie is not open for editing. The document is put back straight
    // after the call and before the checks, because a failing ASSERT leaves the test at once and
    // would leave the movie without it.
    Movie().SetDocument(nullptr);
    CZanvoObj* result = instance->SetLinkName({});
    Movie().SetDocument(&document);
    ASSERT_EQ(result, instance);
    EXPECT_TRUE(instance->IsSpriteObj() && !instance->HasChildren() && !instance->HasLinkName());
}

TEST_F(StructureTest, GroupingKeepsTheOrderAndPlaceInTheList)
{
    // Each square goes to the head, so adding d, c, b, a gives a list that reads a, b, c, d.
    for (const char* name : {"d", "c", "b", "a"})
        AddSquare(Scene(), {50, 50})->SetName(name);
    // An object without a name reads as a star, which marks where the new group stands among the
    // named squares.
    const auto names = [](const CZanvoObj& owner) {
        QString joined;
        for (const CZanvoObj* child : owner.ChildrenOf())
            joined += child->HasName() ? child->GetName() : "*";
        return joined;
    };
    Scene().GetTimelineView().firstRow = 3;
    // Given as d before b, yet the group holds them as b, d: the order comes from the list and not
    // from the selection.
    Scene().SelectObjects(std::array{Scene().GetChildAt(3), Scene().GetChildAt(1)});
    const CSymbolObj* group = Scene().GroupAsGroup();
    EXPECT_EQ(names(Scene()), "a*c");
    EXPECT_EQ(names(*group), "bd");
    EXPECT_EQ(group->GetPosition(), CDoublePoint(1000, 1000));
    EXPECT_EQ(Scene().GetTimelineView().firstRow, 2);
    EXPECT_TRUE(Scene().UngroupSelection(false));
    // Both objects go in where the group stood, right after a. So d does not go back behind c, and
    // the list reads a, b, d, c rather than as it did at first.
    EXPECT_EQ(names(Scene()), "abdc");
    // A symbol that holds nothing, asked to come apart with no parent and no place, has to refuse.
    EXPECT_FALSE(Scene().AppendChild(std::make_unique<CSymbolObj>(&Scene()))->Ungroup(nullptr, kNoPosition));
}

// The container takes the row of the first object it gathers, so a timeline that showed that row first still does;
// a first row below the container moves up once for each object gathered.
TEST_F(StructureTest, GroupingLowersTheFirstRowShownOnlyForRowsAfterTheContainer)
{
    struct Case {
        int firstRow;
        int expected;
    };
    // The container lands on row 1, so the first rows 0 and 1 stay. With two objects gathered, 3
    // becomes 1 and 4 becomes 2. Row 2 would come to 0 by that count but has to end at 1, the
    // container's own row.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}}) {
        SCOPED_TRACE(c.firstRow);
        for (int index = 0; index < 4; ++index)
            AddSquare(Scene(), {50.0 + 20 * index, 50});
        Scene().GetTimelineView().firstRow = c.firstRow;
        // Two neighbours in the middle are gathered, which leaves one row above the container and
        // one below it.
        Scene().SelectObjects(std::array{Scene().GetChildAt(1), Scene().GetChildAt(2)});
        const CSymbolObj* group = Scene().GroupAsGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(Scene().GetChildPosition(group), 1);
        EXPECT_EQ(Scene().GetTimelineView().firstRow, c.expected);
        Scene().DetachAllChildren();
    }
}

// Whoever protected an object's children decides whether they come apart, so the command leaves such a group whole
// even beside one that it ungroups.
TEST_F(StructureTest, TheUngroupCommandLeavesAGroupWithReadOnlyChildrenWhole)
{
    // New squares go to the head, so places 0 and 1 are the two just added, and a group made
    // earlier moves down without being gathered again.
    const auto addGroup = [&](double x) {
        AddSquare(Scene(), {x, 50});
        AddSquare(Scene(), {x + 30, 50});
        Scene().SelectObjects(std::array{Scene().GetChildAt(0), Scene().GetChildAt(1)});
        return Scene().GroupAsGroup();
    };
    CSymbolObj* guarded = addGroup(50);
    addGroup(150);
    // Set only after the grouping, so that it protects the finished group and does not get in the
    // way of building it.
    guarded->SetReadOnlyChildren(true);
    Scene().SelectAllChildren();

    ASSERT_TRUE(UngroupSelection(Movie()));
    // The guarded group counts as one and the other has become its two squares. The command still
    // returns true, since one of the two came apart.
    EXPECT_EQ(Scene().GetChildCount(), 3);
    EXPECT_EQ(guarded->GetParent(), &Scene());
    EXPECT_EQ(guarded->GetChildCount(), 2);
}

TEST_F(StructureTest, AGroupOnATimelineMovesThePathsOfASoundtrackButNotItsPlace)
{
    AddSquare(Scene(), {50, 50});
    AddSquare(Scene(), {150, 50});
    auto* soundtrack = Scene().AppendChild(std::make_unique<CSoundtrackObj>(&Scene()));
    // The soundtrack has a path but no place of its own, so the two can be told apart after the
    // grouping.
    const CEffectObj* path = AddMoveTo(*soundtrack, 0, kFrames, {500, 300});
    Scene().SelectObjects(std::array<CZanvoObj*, 3>{Scene().GetChildAt(0), Scene().GetChildAt(1), soundtrack});

    const CSymbolObj* group = Scene().GroupAsGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(soundtrack->GetParent(), group);
    // The position stays zero, while the end of the path has the group's position taken off.
    // Counted from the stage, the path still ends at (500, 300).
    EXPECT_EQ(soundtrack->GetPosition(), CDoublePoint());
    EXPECT_EQ(path->GetSettings().end.ApplyToPosition({}), CDoublePoint(500, 300) - group->GetPosition());
}

TEST_F(StructureTest, UngroupingTakesOnlyTheObjectAtTheGivenPlace)
{
    AddSquare(Scene(), {50, 50});
    AddSquare(Scene(), {150, 50});
    Scene().SelectAllChildren();
    CSymbolObj* group = Scene().GroupAsGroup();
    // Appended behind the group, so it serves both as a wrong parent and as a mark for the place
    // where the squares come out.
    CSymbolObj* other = Scene().AppendChild(std::make_unique<CSymbolObj>(&Scene()));
    ASSERT_EQ(Scene().GetChildPosition(group), 0);

    // The caller has to name both the right parent and the group's place in it. With either one
    // wrong, Ungroup must return false before it has touched the tree, which the two counts below
    // confirm.
    EXPECT_FALSE(group->Ungroup(&Scene(), 1));
    EXPECT_FALSE(group->Ungroup(other, 0));
    EXPECT_EQ(Scene().GetChildCount(), 2);
    EXPECT_EQ(group->GetChildCount(), 2);
    EXPECT_TRUE(group->Ungroup(&Scene(), 0));
    EXPECT_EQ(Scene().GetChildCount(), 3);
    // The two squares took the place of the group at the head, so what followed it still follows
    // them.
    EXPECT_EQ(Scene().GetChildAt(2), other);
}

TEST_F(StructureTest, UngroupingChainsTheEffectsOfTheParent)
{
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    AddEffectAt<CEffectTransform>(*clip, 0, 10);
    CEffectObj* second = AddEffectAt<CEffectTransform>(*clip, 10, 5);
    AddSquare(*clip, {50, 50});
    clip->SelectAllChildren();
    CSymbolObj* group = clip->GroupAsGroup();
    ASSERT_NE(group, nullptr);
    // Frame 4 lies inside the ten frames of the first effect. It is set after the grouping, so
    // only the ungrouping can have moved the start back to 10, where the first effect ends.
    second->SetStartFrame(4);

    EXPECT_TRUE(group->Ungroup(clip, 0));
    EXPECT_EQ(second->GetStartFrame(), 10);
    // The flag is up only while the effects are being moved; left standing, it would show that the
    // rearranging never finished.
    EXPECT_FALSE(clip->IsRearrangingEffects());
}

TEST_F(StructureTest, ShapesAndTextsMergeIntoOneShapeAndComeApartAgain)
{
    AddTurned({40, 60}, kShownRed);
    AddTurned({50, 60}, kShownBlue);
    AddTextTo(Scene(), "Ab c", 40).SetSelectionColor({255, 0, 0});
    Scene().SelectAllChildren();
    GroupAsGroup(Movie(), true);
    // An empty clip cannot go into a drawn shape. It has to stay in the scene and bring up the
    // message that is checked below.
    Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene(), false));
    const Film before = Record(1);
    Scene().SelectAllChildren();
    // The message tells what was left beside the merged shape.
    class Watching : public RecordingPrompts {
    public:
        explicit Watching(const CSceneObj& scene) : m_scene(scene) {}
        Reply Show(const Message& message) override
        {
            // The count is taken before the message is passed on, so it shows the scene as the
            // user would find it while reading.
            childCounts.push_back(m_scene.GetChildCount());
            return RecordingPrompts::Show(message);
        }
        std::vector<int> childCounts;

    private:
        const CSceneObj& m_scene;
    } prompts(Scene());
    const CGraphicObj* merged = nullptr;
    {
        // The inner block bounds the time in which these prompts answer: the scope ends right
        // after the command, before the checks.
        const PromptsScope scope(prompts);
        merged = GroupSelectionAsShape(Movie(), false);
    }
    // Two shapes and the three letters of "Ab c", whose blank draws nothing, give five layers.
    EXPECT_EQ(merged->GetShapeCore().GetLayerCount(), 5);
    EXPECT_EQ(Scene().GetChildCount(), 2);
    EXPECT_TRUE(prompts.LastText().startsWith("Any buttons"));
    // One message, shown when only the merged shape and the clip were left: the merging was
    // finished before the user was told.
    EXPECT_EQ(prompts.childCounts, std::vector{2});
    ExpectPlays(before);

    ASSERT_TRUE(UngroupSelection(Movie()));
    // The five layers come out as five shapes beside the clip. Each has a single layer, so the one
    // at the head has nothing more to break into.
    EXPECT_EQ(Scene().GetChildCount(), 6);
    EXPECT_FALSE(Top().BreakApart());
    ExpectPlays(before);
}

// The shape itself stays, holding its last layer, at the head of a group that takes over everything else it had.
TEST_F(StructureTest, AShapeOfThreeLayersBreaksIntoAGroupThatKeepsTheShape)
{
    AddTurned({40, 60}, kShownRed);
    AddTurned({80, 60}, kShownBlue);
    AddTurned({60, 100}, kShownRed);
    Scene().SelectAllChildren();
    CGraphicObj* shape = GroupSelectionAsShape(Movie(), false);
    ASSERT_EQ(shape->GetShapeCore().GetLayerCount(), 3);
    // Kept as a pointer, so that the check below can tell whether the layer itself stayed in the
    // shape or a copy took its place.
    const CShapeWithStyle* lastLayer = shape->GetShapeCore().GetLayer(2);
    shape->SetName("art");
    shape->SetScriptText("on (press) { stop(); }");
    AddEffectAt<CEffectTransform>(*shape, 0, kFrames)->SetEndPosition({2400, 1400}, false);
    // Moves the shape off the whole twips, so the group and its parts have to deal with a fraction
    // and still play as before.
    shape->SetPosition(shape->GetPosition() + CDoublePoint(0.3, 0.3));
    // A shape with the same three layers but no parent has nowhere to put a group, so BreakApart
    // must refuse.
    CGraphicObj loose;
    loose.GetShapeCore().CopyFrom(shape->GetShapeCore());
    EXPECT_FALSE(loose.BreakApart());
    const Film before = Record();

    Scene().SelectAllChildren();
    ASSERT_TRUE(BreakIntoShapes(Movie()));
    CSymbolObj& group = Top();
    ASSERT_TRUE(group.IsGroupObj());
    EXPECT_EQ(group.GetName(), "art");
    EXPECT_TRUE(group.HasEffects());
    EXPECT_TRUE(group.HasButtonEvents());
    // The group of a broken shape is closed, unlike the one that a text leaves, which lies open
    // for a click on its letters.
    EXPECT_FALSE(group.IsExpanded());
    ASSERT_EQ(group.GetChildCount(), 3);
    EXPECT_EQ(group.GetSymbolAtPosition(0), shape);
    EXPECT_EQ(shape->GetShapeCore().GetLayer(0), lastLayer);
    // The group turns about the middle of what it holds, where its origin now lies.
    EXPECT_EQ(group.GetRefPointType(), kRefCustom);
    // The result is false when there is nothing to move, which shows that the origin is at the
    // reference point already.
    EXPECT_FALSE(group.MoveOriginToRefPoint());
    for (const CSymbolObj* part : group.Symbols()) {
        ASSERT_TRUE(part->IsGraphicObj());
        EXPECT_EQ(static_cast<const CGraphicObj*>(part)->GetShapeCore().GetLayerCount(), 1);
        // Name, effects and events belong to the group alone. Left on the shape as well, the
        // effect would run twice and the handler would answer twice.
        EXPECT_FALSE(part->HasName() || part->HasEffects() || part->HasEvents());
        // Each part has its origin at its own middle, to within one twip, so it can be turned in
        // place.
        EXPECT_LT(part->GetBounds().GetCenter().Length(), 1.0);
    }
    ExpectPlays(before);

    document.Undo();
    Scene().SelectAllChildren();
    // The same shape again, but ungrouped and not broken apart: its layers go straight into the
    // scene with no group around them.
    ASSERT_TRUE(UngroupSelection(Movie()));
    EXPECT_EQ(Scene().GetChildCount(), 3);
    EXPECT_TRUE(std::ranges::all_of(Scene().Symbols(), &CSymbolObj::IsGraphicObj));
    EXPECT_FALSE(Top().BreakApart());
}

// One drawn shape has no tint of its own, so a tinted shape, or a tinted group, stays beside it as it was.
TEST_F(StructureTest, TintedObjectsStayBesideTheMergedShape)
{
    const CColorTransform blue(256, 0, 0, 0, 0, -255, 0, 255);
    for (const bool inGroup : {false, true}) {
        SCOPED_TRACE(inGroup ? "group" : "shape");
        AddSquare(Scene(), {50, 50});
        CSymbolObj* tinted = AddSquare(Scene(), {150, 50});
        if (inGroup) {
            Scene().SelectChildObject(tinted);
            // Only the second square is selected, so the group holds just that one. A failed
            // grouping gives null, which the ASSERT reports before the pointer is used.
            tinted = GroupAsGroup(Movie(), true) ? Movie().GetCurrentSymbol() : nullptr;
            ASSERT_TRUE(tinted && tinted->IsGroupObj());
        }
        // Set after the grouping, so in the second pass the tint is on the group and the square
        // within has none: looking at the shapes alone would miss it.
        tinted->SetColorTransform(blue);
        Scene().SelectChildObject(tinted);
        // With nothing but the tinted object selected, there is nothing to merge and the command
        // is not on offer.
        EXPECT_FALSE(CanGroupAsShape(Movie()));
        Scene().SelectAllChildren();
        // Taken after the tint was set, since the tinted look is what has to stay.
        const Film before = Record(1);
        RecordingPrompts prompts;
        {
            const PromptsScope scope(prompts);
            ASSERT_NE(GroupSelectionAsShape(Movie(), false), nullptr);
        }
        EXPECT_TRUE(prompts.LastText().startsWith("Any buttons"));
        ASSERT_EQ(Scene().GetChildCount(), 2);
        EXPECT_NE(Scene().GetChildPosition(tinted), kNoPosition);
        EXPECT_EQ(tinted->GetColorTransform(), blue);
        ExpectPlays(before);
        Scene().DetachAllChildren();
    }
}

// Each piece keeps only the styles its edges use: fills in the order its edges first use them, each its own even when
// two are alike, and alike lines as one.
TEST_F(StructureTest, APieceKeepsOnlyTheStylesItsEdgesUse)
{
    CGraphicObj* shape = AddSquare(Scene(), {50, 50});
    CShapeWithStyle& layer = *shape->GetShapeCore().GetLayer(0);
    // The square's own edges and fills go first, so that the numbers below count from 1 for the
    // first style added here.
    layer.Clear();
    layer.Fills().RemoveAll();
    const CColor blue(0, 0, 255);
    // Fills 1 to 4 are red, blue, green and blue. Duplicates::Allow keeps the second blue as a
    // fill of its own; otherwise number 4 would not exist.
    for (const CColor& color : {CColor(255, 0, 0), blue, CColor(0, 255, 0), blue})
        layer.Fills().Add(std::make_unique<CFillSolid>(color), Duplicates::Allow);
    for (int line = 0; line < 2; ++line)
        layer.Lines().Add(std::make_unique<CLineStyle>(CColor(0, 0, 0), 20), Duplicates::Allow);
    layer.AddRectangle({0, 0, 400, 400}, {.line = 2, .fill1 = 4});
    layer.AddRectangle({600, 0, 1000, 400}, {.line = 1, .fill1 = 2});
    CShapeWithStyle& top = shape->GetShapeCore().AddShape();
    top.AddRectangle({0, 600, 400, 1000}, {.fill1 = top.Fills().AddSolidFill(CColor(255, 0, 0))});
    Scene().SelectAllChildren();
    ASSERT_TRUE(BreakIntoShapes(Movie()));

    // The object keeps the last layer at the head; the first layer's piece follows.
    ASSERT_EQ(Top().GetChildCount(), 2);
    const auto* piece = static_cast<const CGraphicObj*>(Top().GetSymbolAtPosition(1));
    ASSERT_TRUE(piece->IsGraphicObj());
    const CShapeWithStyle& kept = *piece->GetShapeCore().GetLayer(0);
    ASSERT_EQ(kept.Fills().GetCount(), 2);
    ASSERT_EQ(kept.Lines().GetCount(), 1);
    std::vector<EdgeStyles> styles;
    // Notes a style only when it differs from that of the edge before, so each rectangle gives one
    // entry instead of one for each of its edges.
    kept.ForEachEdge([&](const CEdge& edge) {
        if (styles.empty() || styles.back() != edge.Styles())
            styles.push_back(edge.Styles());
    });
    EXPECT_EQ(styles, (std::vector<EdgeStyles>{{.line = 1, .fill1 = 1}, {.line = 1, .fill1 = 2}}));
    for (int fill = 1; fill <= 2; ++fill)
        EXPECT_EQ(static_cast<const CFillSolid*>(kept.Fills().Get(fill))->GetColor(), blue);
}

TEST_F(StructureTest, EqualFillsCancelWhereTheyOverlapOnlyWhenAsked)
{
    AddSquare(Scene(), {50, 50});
    CGraphicObj* spare = AddSquare(Scene(), {60, 50});
    // No edge uses this fill. It shows whether the styles were tidied: the layers as they are hold
    // 1 + 2 = 3 fills, one merged layer holds a single one.
    spare->GetShapeCore().GetLayer(0)->Fills().AddSolidFill(CColor(1, 2, 3));
    Scene().SelectAllChildren();
    for (const bool empty : {false, true}) {
        const CGraphicObj* merged = GroupSelectionAsShape(Movie(), empty);
        // Layers are taken as they are; only their merging into one keeps just the styles in use.
        int fills = 0;
        for (const auto& layer : merged->GetShapeCore().GetLayers())
            fills += layer->Fills().GetCount();
        EXPECT_EQ(fills, empty ? 1 : 3);
        Play();
        // The squares reach from 40 to 60 and from 50 to 70, so pixel 55 lies in both and turns
        // empty when equal fills cancel. Pixel 65 lies only in the second and stays red either
        // way.
        EXPECT_EQ(Pixel(55, 50), empty ? kShownWhite : kShownRed);
        EXPECT_EQ(Pixel(65, 50), kShownRed);
        // Brings back the two separate squares, so that the second pass merges the same objects
        // with the other setting.
        document.Undo();
    }
}

TEST_F(StructureTest, ATextBreaksIntoLettersThatLookTheSame)
{
    // Six characters, but the blank and the line break draw nothing, so four letters come out. The
    // second line, the other colour and the turn each give a letter something to lose.
    CTextObj& text = AddTextTo(Scene(), "Ab c\rD", 30);
    text.SetColorInRange({1, 2}, {0, 0, 255});
    text.SetName("title");
    text.SetScriptText("on (press) { stop(); }");
    text.SetMatrix(CMatrix3::Rotation(10).Concatenated(text.GetMatrix()));
    Scene().SelectAllChildren();
    const Film before = Record(1);
    ASSERT_TRUE(BreakIntoLetters(Movie()));
    EXPECT_EQ(Top().GetChildCount(), 4);
    // Name and handlers go to the group, so a script that calls the text by its name still finds
    // something there.
    EXPECT_EQ(Top().GetName(), "title");
    EXPECT_TRUE(Top().HasButtonEvents());
    ExpectPlays(before);
}

// Each letter's box is as wide as the ink of its glyph; a field keeps at least the width of its line.
TEST_F(StructureTest, EachLetterBoxIsAsWideAsItsGlyph)
{
    CTextObj& text = AddTextTo(Scene(), "Wi", 40);
    std::vector<double> inks;
    for (const CCharObj* letter : text.GetLetters())
        inks.push_back(letter->GetGlyph()->GetCore().GetBounds().Width() * text.GetLetterScale(*letter) / 20);
    // Given the scene as its parent but never added to it: the letters are built only to be
    // measured and the text stays where it is.
    CSymbolObj group(&Scene());
    ASSERT_TRUE(group.BuildLettersFromText(text, false));
    ASSERT_EQ(group.GetChildCount(), 2);
    for (int index = 0; index < 2; ++index)
        EXPECT_NEAR(static_cast<const CTextObj*>(group.GetSymbolAtPosition(index))->GetStageBoxWidth(), inks[index],
                    0.05);
}

TEST_F(StructureTest, BlanksBecomeLettersOnlyWhenAskedFor)
{
    const CTextObj& text = AddTextTo(Scene(), "a b", 30);
    // The text is read through a const reference and not changed, so both passes can build from
    // it.
    for (const auto& [keepEmpty, letters] : {std::pair{false, 2}, std::pair{true, 3}}) {
        CSymbolObj group(&Scene());
        ASSERT_TRUE(group.BuildLettersFromText(text, keepEmpty));
        EXPECT_EQ(group.GetChildCount(), letters) << keepEmpty;
    }
}

// The letters are what the user goes on to work with: the group they come in lies open, so a click goes on into it.
TEST_F(StructureTest, ATextBrokenApartLeavesItsLettersOpenToAClick)
{
    const auto breakInto = [](CDocObj& movie, bool shapes) {
        return shapes ? BreakIntoShapes(movie) : BreakIntoLetters(movie);
    };
    for (const bool shapes : {false, true}) {
        SCOPED_TRACE(shapes ? "shapes" : "letters");
        AddTextTo(Scene(), "II", 60);
        Scene().SelectAllChildren();
        ASSERT_TRUE(breakInto(Movie(), shapes));
        CSymbolObj& group = Top();
        ASSERT_TRUE(group.IsGroupObj());
        EXPECT_TRUE(group.IsExpanded());
        for (const CSymbolObj* letter : group.Symbols()) {
            const CDoublePoint middle = letter->GetStageBounds(0, false, false).GetCenter();
            // The search goes one level at a time: the scene finds the group, and only the open
            // group finds the letter in it.
            EXPECT_EQ(Scene().FindObjectAtPoint(0, middle), &group);
            EXPECT_EQ(group.FindObjectAtPoint(0, middle), letter);
        }
        document.Undo();
        ASSERT_TRUE(Top().IsTextObj());
        Scene().DetachAllChildren();
    }
}

// The group that a text breaks into is a new one and turns about its middle, whichever command made it; one that takes
// over the text's effects keeps the point that they turned the text about.
TEST_F(StructureTest, ATextBreaksIntoAGroupThatTurnsAboutItsMiddleUnlessItTakesEffects)
{
    // The same rule is checked for three commands, each with and without an effect. A command that
    // built its group in its own way would fail under its own name.
    const struct {
        const char* name;
        std::function<bool(CDocObj&)> run;
    } commands[] = {
        {"letters", &BreakIntoLetters},
        {"shapes", &BreakIntoShapes},
        {"pieces", [](CDocObj& movie) { return BreakIntoPieces(movie, {.columns = 2, .rows = 2}); }},
    };
    for (const auto& [name, run] : commands) {
        for (const bool withEffect : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << (withEffect ? " with an effect" : ""));
            CTextObj& text = AddTextTo(Scene(), "HW", 60);
            if (withEffect)
                AddEffectAt<CEffectTransform>(text, 0, kFrames);
            // Read from the text while it still exists; the command puts a group in its place.
            const CDoublePoint textPoint = text.GetRefPointOnStage();
            Scene().SelectAllChildren();
            ASSERT_TRUE(run(Movie()));
            CSymbolObj& group = Top();
            ASSERT_TRUE(group.IsGroupObj());
            if (withEffect) {
                // Both points are taken on the stage, because text and group have coordinates of
                // their own. Less than a twip may lie between them.
                EXPECT_LT(group.GetRefPointOnStage().DistanceTo(textPoint), 1);
            } else {
                EXPECT_EQ(group.GetRefPointType(), kRefCustom);
                // Without effects nothing ties the group to the old point, so it turns about the
                // middle of its box; both values here are in the group's own coordinates.
                EXPECT_LT(group.GetRefPoint().DistanceTo(group.GetBounds().GetCenter()), 1);
            }
            document.Undo();
            ASSERT_TRUE(Top().IsTextObj());
            Scene().DetachAllChildren();
        }
    }
}

// A field shows its box, but blanks give no letter to break out: the field stays.
TEST_F(StructureTest, AFieldOfBlanksStaysWholeWhenBrokenApart)
{
    for (const auto breakApart : {&BreakIntoLetters, &BreakIntoShapes}) {
        CTextObj& field = AddTextTo(Scene(), "  ");
        field.SetDynamicText();
        Scene().SelectAllChildren();
        // What counts is the object left behind. The comparison of addresses below shows that it
        // is the field itself and not a new one that looks like it.
        breakApart(Movie());
        ASSERT_EQ(Scene().GetChildCount(), 1);
        EXPECT_EQ(&Top(), &field);
        Scene().DetachAllChildren();
    }
}

TEST_F(StructureTest, ATextComesApartAsOneShape)
{
    CTextObj& text = AddTextTo(Scene(), "I  I", 40);
    text.SetName("title");
    text.SetTargetable(true);
    text.SetOutlineOnly(true);
    Scene().SelectAllChildren();
    const Film before = Record(1);
    // One cut down the middle of the text misses both letters; cutting each letter would halve it.
    ASSERT_TRUE(BreakIntoPieces(Movie(), {.columns = 2, .rows = 1}));
    // Counted once through the whole tree and once among the direct children. Two both times means
    // that the pieces lie directly in the group, with no group for each letter between.
    int pieces = 0;
    Top().ForEachObject([&](const CZanvoObj& part) { pieces += part.IsGraphicObj(); });
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(Top().GetChildCount(), 2);
    EXPECT_EQ(Top().GetName(), "title");
    ExpectPlays(before);
    document.Undo();
    ASSERT_TRUE(Top().IsTextObj());

    // After the undo the text is reached through Top() again rather than through the earlier
    // reference, which may no longer name the object in the scene.
    static_cast<CTextObj&>(Top()).SetText("I");
    Scene().SelectAllChildren();
    const Film letter = Record(1);
    ASSERT_TRUE(BreakIntoShapes(Movie()));
    // A single letter needs no group: the shape takes the place of the text and with it the name
    // and the settings made above.
    EXPECT_TRUE(Top().IsGraphicObj());
    EXPECT_EQ(Top().GetName(), "title");
    EXPECT_TRUE(Top().IsTargetable());
    EXPECT_TRUE(Top().GetOutlineOnlyOwn());
    ExpectPlays(letter);
    document.Undo();

    // Now the same single letter has an effect, and that is enough to ask for a group, which
    // carries it.
    AddEffectAt<CEffectTransform>(Top(), 0, kFrames);
    Scene().SelectAllChildren();
    ASSERT_TRUE(BreakIntoShapes(Movie()));
    EXPECT_TRUE(Top().IsGroupObj());
    EXPECT_TRUE(Top().HasEffects());
}

// Measuring the group after each letter made this take minutes for a page of text.
TEST_F(StructureTest, ALongTextBreaksApartAtOnce)
{
    // Each "Zanvo " has five letters and a blank, so the text breaks into 5 * 200 = 1000 letters,
    // enough for a cost that grows with the square of the count to show.
    constexpr int kWords = 200;
    enum class Into { Shapes, Letters, Pieces };
    for (const Into into : {Into::Shapes, Into::Letters, Into::Pieces}) {
        SCOPED_TRACE(static_cast<int>(into));
        CTextObj& text = AddTextTo(Scene(), QString("Zanvo ").repeated(kWords), 20);
        text.SetFieldWidth(4000);
        const Film before = Record(1);
        // Started after the recording, so that only the breaking is measured and not the playing.
        QElapsedTimer timer;
        timer.start();
        // Called on the text itself and not as commands on the document, so there is no undo here
        // and the scene is emptied at the end of the pass.
        ASSERT_TRUE(into == Into::Shapes    ? text.BreakApart()
                    : into == Into::Letters ? text.BreakIntoLetters()
                                            : text.BreakIntoPieces({.columns = 2, .rows = 2}));
        EXPECT_LT(timer.elapsed(), 10'000 * kSanitizerSlowdown);
        // Where a cut runs through a letter, that gives two pieces.
        if (into == Into::Pieces)
            EXPECT_GE(Top().GetChildCount(), 5 * kWords);
        else
            EXPECT_EQ(Top().GetChildCount(), 5 * kWords);
        ExpectPlays(before);
        Scene().DetachAllChildren();
    }
}

TEST_F(StructureTest, AButtonTakesTheMouseHandlersAndDissolvesButtonsInsideIt)
{
    CSymbolObj* shape = AddSquare(Scene(), {50, 50});
    // The script has one handler of each kind: press is for the mouse, load belongs to the object.
    // The button takes the first and leaves the second with the shape.
    shape->SetScriptText("on (press) { stop(); }\nonSelfEvent (load) { x = 1; }");
    CButtonObj* inner = shape->ConvertTo(true, false);
    EXPECT_TRUE(inner->HasButtonEvents() && !inner->HasScriptEvents() && !inner->GetUseBoundingBox());
    EXPECT_TRUE(shape->HasScriptEvents() && !shape->HasButtonEvents());

    Scene().SelectAllChildren();
    CButtonObj* outer = Scene().GroupAsButton();
    int buttons = 0;
    outer->ForEachObject([&](const CZanvoObj& part) { buttons += part.IsButtonObj(); });
    EXPECT_EQ(buttons, 1);
    // A square of 20 pixels about (50, 50) reaches from 40 to 60, which is 800 to 1200 twips:
    // neither button has moved or widened it.
    EXPECT_EQ(outer->GetBoundsInParent(), CDoubleRect(800, 800, 1200, 1200));
}

TEST_F(StructureTest, GroupingAsAButtonKeepsEveryStateOfAButtonInside)
{
    auto* inner = AddNamed<CButtonObj>(Scene(), "inner");
    inner->CreateStates();
    // Over must not be made from Up here, so that its blue square is content of its own that could
    // get lost.
    inner->SetAutoOverState(false);
    AddSquare(*inner->GetState(ButtonState::Up), {50, 50});
    AddSquare(*inner->GetState(ButtonState::Over), {80, 50}, kShownBlue);
    AddSquare(Scene(), {20, 50});

    Scene().SelectAllChildren();
    CButtonObj* outer = Scene().GroupAsButton();
    ASSERT_NE(outer, nullptr);
    int buttons = 0;
    int shapes = 0;
    outer->ForEachObject([&](const CZanvoObj& part) {
        buttons += part.IsButtonObj();
        shapes += part.IsGraphicObj();
    });
    EXPECT_EQ(buttons, 1);
    // The plain square and the ones from Up and Over. Taking over only the state that shows would
    // leave two.
    EXPECT_EQ(shapes, 3);
    EXPECT_TRUE(outer->IsAutoState(ButtonState::Over) && outer->IsAutoState(ButtonState::Hit));
    // From the left edge of the plain square, (20 - 10) * 20 = 200, to the right edge of the one
    // in Over, (80 + 10) * 20 = 1800.
    EXPECT_EQ(outer->GetBoundsInParent(), CDoubleRect(200, 800, 1800, 1200));
}

TEST_F(StructureTest, ScenesBecomeClipsThatPlayInTurn)
{
    CDocObj source;
    // Three scenes of five frames, with a background in the middle: it has to stay while the scene
    // after it plays.
    for (const bool background : {false, true, false}) {
        CSceneObj* scene = source.AppendChild(std::make_unique<CSceneObj>(&source));
        scene->SetBackground(background);
        AddEffectAt<CEffectTransform>(*AddSquare(*scene, {}), 0, 5);
    }
    CSpriteObj& clip = *Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    ASSERT_TRUE(clip.ReplaceBy(source));
    std::vector<std::pair<int, bool>> spans;
    // The list has what lies on top at its head, so it is read backwards to meet the scenes in the
    // order they play.
    for (const CSymbolObj* part : clip.Symbols().Reversed())
        spans.emplace_back(part->GetFirstEffectStart(), part->GetLastEffect()->RemovesTarget());
    // Each clip begins where the one before ends. The first is taken off the stage for its
    // successor, the background stays, and the last has none after it to make room for.
    EXPECT_EQ(spans, (decltype(spans){{0, true}, {5, false}, {10, false}}));
}

// A scene of objects without effects still plays one frame, so its clip is on the stage for that frame.
TEST_F(StructureTest, ScenesWithoutEffectsBecomeClipsOfOneFrameEach)
{
    CDocObj source;
    for (int scene = 0; scene < 3; ++scene)
        AddSquare(*source.AppendChild(std::make_unique<CSceneObj>(&source)), {});
    CSpriteObj& clip = *Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    ASSERT_TRUE(clip.ReplaceBy(source));
    std::vector<std::pair<int, int>> spans;
    for (const CSymbolObj* part : clip.Symbols().Reversed()) {
        const CEffectObj* last = part->GetLastEffect();
        // For a clip that is removed, the last effect starts on the frame where it goes; -1 marks
        // one that stays.
        spans.emplace_back(part->GetFirstEffectStart(), last->RemovesTarget() ? last->GetStartFrame() : -1);
    }
    EXPECT_EQ(spans, (decltype(spans){{0, 1}, {1, 2}, {2, -1}}));
}

TEST_F(StructureTest, AnOffsetMovesTheObjectWhatWasWorkedOutForItAndItsPaths)
{
    CGraphicObj* square = AddSquare(Scene(), {10, 10});
    CEffectObj* move = AddEffectAt<CEffectTransform>(*square, 0, 5);
    move->SetEndPosition({900, 1000}, false);
    const CDoublePoint position = square->GetPosition();
    const CDoublePoint start = move->GetStartMatrix().GetTranslation();
    CPlaceInfo& output = square->GetPlaceInfo();
    // Three different places for matrices that normally agree, so that the checks below can tell
    // which are moved by the offset and which are worked out again from the object's position.
    output.written.matrix = CMatrix3::Translation({3, 4});
    output.atFrame.matrix = CMatrix3::Translation({5, 6});

    // A zero offset leaves every matrix alone.
    square->ApplyOffset({});
    EXPECT_EQ(square->GetPosition(), position);
    EXPECT_EQ(output.atFrame.matrix.GetTranslation(), CDoublePoint(5, 6));
    EXPECT_EQ(move->GetEndMatrix().GetTranslation(), CDoublePoint(900, 1000));

    const CDoublePoint offset(100, -50);
    square->ApplyOffset(offset);
    EXPECT_EQ(square->GetPosition(), position + offset);
    const std::vector<CDoublePoint> worked = {output.accumulated.matrix.GetTranslation(),
                                              output.written.matrix.GetTranslation(),
                                              output.atFrame.matrix.GetTranslation()};
    // The written matrix is moved from where it was, (3 + 100, 4 - 50), while the other two take
    // the object's new position: the (5, 6) put in above is gone.
    EXPECT_EQ(worked, (std::vector<CDoublePoint>{position + offset, {103, -46}, position + offset}));
    EXPECT_EQ(move->GetStartMatrix().GetTranslation(), start + offset);
    EXPECT_EQ(move->GetEndMatrix().GetTranslation(), CDoublePoint(1000, 950));
}

TEST_F(StructureTest, ImportedFramesBecomeEffectsOnATimelineAndGroupsElsewhere)
{
    // Describes one object on one frame, with x in pixels and y fixed at 1000 twips, the middle
    // line at pixel 50.
    const auto at = [](int depth, int id, double x) {
        const auto build = [id](CSymbolObj& parent) {
            // A helper puts its square into a parent, so a holder stands in for one. The square is
            // taken out again and given the real parent before the holder goes at the end of the
            // call; its owner is then whoever asked for it.
            CSymbolObj holder;
            AddSquare(holder, {}, id == 1 ? kShownRed : kShownBlue);
            auto square = StaticCast<CSymbolObj>(holder.RemoveChildAt(0));
            square->SetParent(&parent);
            return square;
        };
        return ImportedPlacement{depth, id, {CMatrix3::Translation({x * kTwipsPerPixel, 1000})}, build};
    };
    // Frame 0 has the red square alone, frame 1 adds the blue one below it and a script, and frame
    // 2 keeps only the blue one, moved to 90.
    const ImportedFrame frames[] = {{{at(5, 1, 20)}}, {{at(2, 2, 25), at(5, 1, 20)}, "trace(1);"}, {{at(2, 2, 90)}}};
    Scene().AddFramesFromImport(frames, false);
    // The same depth and id on following frames mean one object that goes on, so four placements
    // give two children.
    EXPECT_EQ(Scene().GetChildCount(), 2);
    EXPECT_EQ(Scene().GetEventAt(0)->GetFrame(), 1);
    const Film film = Record(3);
    // Red covers 10 to 30 and blue, while at 25, 15 to 35. So pixel 33 shows whether blue is there
    // at all, and pixel 22, where both lie, which is on top.
    EXPECT_EQ(film[0].pixel(33, 50), kShownWhite);
    EXPECT_EQ(film[1].pixel(22, 50), kShownRed);
    EXPECT_EQ(film[1].pixel(33, 50), kShownBlue);
    EXPECT_EQ(film[2].pixel(22, 50), kShownWhite);
    EXPECT_EQ(film[2].pixel(90, 50), kShownBlue);

    // A plain symbol has no timeline to spread the frames over, so each becomes a group of its
    // own, with the last at the head.
    CSymbolObj group;
    ASSERT_TRUE(group.AddFramesFromImport(frames, false));
    EXPECT_EQ(group.GetFirstChild()->GetName(), "Frame 3");
    // The box covers all frames together, from red's left edge at pixel 10 to blue's right edge at
    // pixel 100 on the last frame.
    EXPECT_EQ(group.GetBoundsInParent(), CDoubleRect(200, 800, 2000, 1200));
}

TEST_F(StructureTest, AnImportedClipHasItsOriginAtItsReferencePointAndNothingMoves)
{
    const ImportedFrame frames[] = {{{{1, 1, {CMatrix3::Translation({1000.5, 1000.25})}, [](CSymbolObj& parent) {
                                           CSymbolObj holder;
                                           AddSquare(holder, {});
                                           auto square = StaticCast<CSymbolObj>(holder.RemoveChildAt(0));
                                           square->SetParent(&parent);
                                           return square;
                                       }}}}};
    for (const int code : {kRefCustom, kRefTopLeft, kRefOrigin}) {
        CSpriteObj& clip = *Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
        // The clip itself stands between whole twips, which must not be mixed up with the rounding
        // of what is placed inside it.
        clip.SetMatrix(CMatrix3::Translation({10.5, 20.25}));
        clip.SetRefPointType(code, false);
        // The square of 20 pixels, placed on whole twips.
        const CDoublePoint centre = clip.GetPosition() + CDoublePoint(1001, 1000);
        ASSERT_TRUE(clip.AddFramesFromImport(frames, false));
        EXPECT_EQ(clip.GetBoundsInParent(),
                  CDoubleRect(centre - CDoublePoint(200, 200), centre + CDoublePoint(200, 200)))
            << code;
        EXPECT_EQ(clip.GetRefPointType(), code);
        // The point the clip was told to use and its origin fall together after the import, to the
        // nearest twip, so moving the origin there has nothing left to do.
        EXPECT_EQ(clip.GetRefPoint().Round(), CDoublePoint()) << code;
        EXPECT_FALSE(clip.MoveOriginToRefPoint());
        EXPECT_EQ(clip.GetCurrentFrame(), kNoFrame);
    }
}

TEST_F(StructureTest, ALongImportedTimelineKeepsThePlacementOfEveryFrame)
{
    // A square that moves, rests, changes colour and leaves the stage for a while, over many frames.
    constexpr int kFrames = 2000;
    const auto placementAt = [](int frame) {
        // In the first ten of every fifty frames the square rests: frame 57 takes the place of
        // frame 50, while frame 63 has its own. Runs without a move must keep their length in the
        // import.
        const int step = frame % 50 < 10 ? frame - frame % 50 : frame;
        CColorTransform color;
        color.redAdd = (frame / 30) % 2 == 0 ? 0 : 40;
        return Placement{CMatrix3::Translation({step * 7.0, 1000 + (step % 13) * 20.0}), color};
    };
    const auto leftStage = [](int frame) { return frame >= 300 && frame < 320; };
    std::vector<ImportedFrame> frames(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        // An entry with no placements stands for an empty stage; it stays in the list, so the
        // frames after it keep their numbers.
        if (leftStage(frame))
            continue;
        frames[frame].placements.push_back({1, 1, placementAt(frame), [](CSymbolObj& parent) {
                                                CSymbolObj holder;
                                                AddSquare(holder, {});
                                                auto square = StaticCast<CSymbolObj>(holder.RemoveChildAt(0));
                                                square->SetParent(&parent);
                                                return square;
                                            }});
    }
    QElapsedTimer clock;
    clock.start();
    Scene().AddFramesFromImport(frames, false);
    const qint64 took = clock.elapsed();
    // What comes back after leaving the stage is placed anew, on top.
    ASSERT_EQ(Scene().GetChildCount(), 2);
    const CSymbolObj& gone = *Scene().GetSymbolAtPosition(1);
    // The shift between a placement and the matrix of the built object, read once at frame 0. It
    // has to hold for every later frame and also for the object that comes back at 320.
    const CDoublePoint origin = gone.GetMatrixAtFrame(0).GetTranslation() - placementAt(0).matrix.GetTranslation();
    EXPECT_EQ(gone.GetLastEffect()->GetStartFrame(), 300);
    EXPECT_TRUE(gone.GetLastEffect()->RemovesTarget());
    EXPECT_EQ(Scene().GetSymbolAtPosition(0)->GetFirstEffectStart(), 320);
    // The first 400 frames are checked one by one, as they hold the absence and several rests and
    // changes of colour. After that every seventh is enough: 7 and 50 share no factor, so in time
    // each point of the fifty-frame round is met.
    for (int frame = 0; frame < kFrames; frame += frame < 400 ? 1 : 7) {
        if (leftStage(frame))
            continue;
        const CSymbolObj& square = *Scene().GetSymbolAtPosition(frame < 300 ? 1 : 0);
        ASSERT_EQ(square.GetMatrixAtFrame(frame).GetTranslation() - origin, placementAt(frame).matrix.GetTranslation())
            << frame;
        ASSERT_EQ(square.GetColorTransformAtFrame(frame), placementAt(frame).color) << frame;
    }
    // Each frame is added in about the same time, however many came before it: walking all the effects for each
    // took over five seconds here.
    EXPECT_LT(took, 2500);
}

TEST_F(StructureTest, ComponentScriptsCanRebuildTheirChildren)
{
    AddAnimatedPair();
    CSymbolObj& clip = *Scene().GroupSelectionIntoMovieClip();
    // The script works on the selection inside the clip, so the children have to be selected there
    // and not in the scene.
    clip.SelectAllChildren();
    // Each child first becomes a clip, then the clips are put into one group. The second call
    // relies on the first having left the new clips selected.
    clip.GetComponent().applyAfterScript = "convertSelection(\"MovieClips\"); groupSelection(\"group\");";
    clip.RunApplyAfterScript();
    ASSERT_EQ(clip.GetChildCount(), 1);
    EXPECT_TRUE(clip.GetFirstChild()->IsGroupObj() && clip.GetFirstChild()->GetFirstChild()->IsSpriteObj());
}

} // namespace
} // namespace zanvo
