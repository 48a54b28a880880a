#include "effects/EffectObj.h"
#include "model/output/ExportFixture.h"
#include "swf/writer/PlaceFlags.h"

namespace zanvo {
namespace {

using PlacementOutput = ExportFixture;

// The placements of the main timeline, joined by '|' at each frame: "+" places, "m" moves, "c" changes something else
// and "-" removes.
QString DescribePlacements(const QByteArray& movie)
{
    QString text;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == TagCode::ShowFrame)
            text += u'|';
        else if (tag.code == TagCode::RemoveObject2)
            text += u'-';
        else if (tag.code == TagCode::PlaceObject2)
            text += tag.body[0] & kPlaceHasCharacter ? u'+' : tag.body[0] & kPlaceHasMatrix ? u'm' : u'c';
    });
    return text;
}

class ComplexEffect : public CEffectObj {
public:
    using CEffectObj::CEffectObj;
    bool IsComplex() const override { return true; }
};

// Shows nothing of its target while it runs.
class BlankEffect : public CEffectObj {
public:
    using CEffectObj::CEffectObj;
    bool RenderFrame(CSwf&, int, const Placement&) override { return true; }
};

TEST_F(PlacementOutput, WhetherAnEffectLeavesTheObjectToStandAsAWhole)
{
    enum class Next { None, Plain, Resetting, Complex };
    struct Case {
        bool clickable;
        Next next;
        int nextStart; // the effect before runs over frames 0 and 1
        bool atLastFrame;
        bool expected;
    };
    const Case cases[] = {
        {true, Next::None, 0, true, true},        {false, Next::None, 0, true, false},
        {true, Next::None, 0, false, false},      {false, Next::Plain, 2, true, true},
        {false, Next::Resetting, 2, true, false}, {false, Next::Complex, 2, true, false},
        {true, Next::Complex, 3, true, true},     {false, Next::Complex, 3, true, false},
    };
    CSwf swf;
    for (const Case& c : cases) {
        CGraphicObj* square = AddSquare(Scene(), {50, 50});
        if (c.clickable)
            square->SetScriptText("on (press) { stop(); }");
        CEffectObj* effect = AddEffectAt(*square, 0, 2);
        if (c.next == Next::Complex)
            AddEffectAt<ComplexEffect>(*square, c.nextStart, 2);
        else if (c.next != Next::None)
            AddEffectAt(*square, c.nextStart, 2)->EditSettings().resetAtStart = c.next == Next::Resetting;
        EXPECT_EQ(square->NeedsRemoveBeforeEffect(swf, c.atLastFrame ? 1 : 0, *effect), c.expected)
            << "clickable " << c.clickable << ", next " << int(c.next) << " at " << c.nextStart;
    }

    CGraphicObj* square = AddSquare(Scene(), {50, 50});
    square->SetScriptText("on (press) { stop(); }");
    EXPECT_FALSE(square->NeedsRemoveBeforeEffect(swf, 0, *AddEffectAt<RemovingEffect>(*square, 0, 1)));
}

// The button that stands for a clickable object is taken away when an effect begins that shows nothing of it; at the
// effect's end, with another one next, the object stands as a whole again.
TEST_F(PlacementOutput, AnEffectThatShowsNothingTakesAwayTheButton)
{
    CGraphicObj* square = AddSquare(Scene(), {50, 50});
    square->SetScriptText("on (press) { stop(); }");
    AddEffectAt(*square, 0, 2);
    AddEffectAt<BlankEffect>(*square, 2, 2);
    AddEffectAt(*square, 4, 1);
    EXPECT_EQ(DescribePlacements(Export()), "+||-|+||");
}

// Its parent's sprite shows it wherever it lies; a frame of the timeline would not.
TEST_F(PlacementOutput, InsideASpriteAnObjectCountsAsInsideTheMovieArea)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    CGraphicObj* square = AddSquare(*group, {50, 50});
    square->GetPlaceInfo().written.matrix = CMatrix3::Translation({-100000, 0});
    EXPECT_FALSE(square->IsInsideMovieArea());
    group->GetPlaceInfo().spriteId = 3;
    EXPECT_TRUE(square->IsInsideMovieArea());
}

TEST_F(PlacementOutput, AGroupThatIsWrittenElementByElementTakesADepthForEach)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    for (const double x : {10, 40, 70})
        AddSquare(*group, {x, 20});
    EXPECT_EQ(group->CountDepths(nullptr), 1);
    AddEffectAt<ComplexEffect>(*group, 0, 2);
    EXPECT_EQ(group->CountDepths(nullptr), 4);
    group->SetScriptText("onSelfEvent (load) { stop(); }");
    EXPECT_EQ(group->CountDepths(nullptr), 1);
}

// Scattered element by element, the group is gathered into one sprite to be moved on as a whole.
TEST_F(PlacementOutput, AGroupLeftByAnEffectElementByElementIsGatheredForTheNextOne)
{
    CSymbolObj* group = AddNamed(Scene(), "pair");
    for (const double x : {10, 40})
        AddSquare(*group, {x, 20});
    AddEffectAt<ComplexEffect>(*group, 0, 2);
    AddMoveTo(*group, 2, 2, {1000, 0});
    SwfExportOptions options = MakeExportOptions(Movie());
    options.outputPath = MoviePath();
    CSwf swf(Movie(), options);
    ASSERT_TRUE(swf.IsMovieReady());
    EXPECT_EQ(DescribePlacements(swf.GetMovieBytes()), "++|--+|m|m|");
    // The report cuts the name to the width of its column.
    const QString report = swf.BuildSizeReport();
    EXPECT_TRUE(report.contains("Movie Clip #1 - [pair as effect")) << report.toStdString();
}

} // namespace
} // namespace zanvo
