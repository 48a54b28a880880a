#include "effects/EffectObj.h"
#include "model/output/ExportFixture.h"

#include <set>

namespace zanvo {
namespace {

using PlacementOutput = ExportFixture;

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

// Moves every element of its target down by 20 pixels, as a letter effect moves letters.
class PosingEffect : public ComplexEffect {
public:
    using ComplexEffect::ComplexEffect;
    bool RenderFrame(CSwf& swf, int, const Placement& placement) override
    {
        CSymbolObj& target = *GetTarget();
        for (CSymbolObj* element : target.Symbols()) {
            CMatrix3 moved = element->GetMatrix();
            moved.Translate({0, 400});
            target.WriteElement(swf, *element, {moved, {}}, placement);
        }
        return true;
    }
};

// A container that is always written element by element, as a text made of shapes is.
class SplitObject : public CSymbolObj {
public:
    using CSymbolObj::CSymbolObj;
    bool IsExportable(const CSwf*) const override { return true; }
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
    EXPECT_EQ(DescribeFrames(Export()), "+||-|+||");
}

// Its parent's sprite shows it wherever it lies; a frame of the timeline would not.
TEST_F(PlacementOutput, InsideASpriteAnObjectCountsAsInsideTheMovieArea)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    CGraphicObj* square = AddSquare(*group, {50, 50});
    square->GetPlaceInfo().written.matrix = CMatrix3::Translation({-100000, 0});
    EXPECT_FALSE(square->IsWithinStage());
    group->GetPlaceInfo().spriteId = 3;
    EXPECT_TRUE(square->IsWithinStage());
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
    EXPECT_EQ(DescribeFrames(swf.GetMovieBytes()), "++|--+|m|m|");
    // The report cuts the name to the width of its column.
    QString report;
    swf.ShowSizeReport([&](const QString& text) { report = text; });
    EXPECT_TRUE(report.contains("Movie Clip #1 - [pair as effect")) << report.toStdString();
}

// However they are wrapped, objects whose reference point lies off their origin show where they were drawn: a drawn
// shape keeps its origin where it was drawn, a group moves its origin onto the point; either plain, with a script,
// clickable, in a movie clip, stretched, and a shape written at a coarser scale.
TEST_F(PlacementOutput, ObjectsStayWhereTheyWereDrawnWhateverTheirReferencePoint)
{
    enum Kind { Plain, Scripted, Clickable, Clip, ScriptedClip };
    struct Case {
        Kind kind;
        bool onShape; // the reference point is the shape's, else the group's
        int refPoint;
        CMatrix3 groupMatrix; // twips
        double scaleX;        // of the shape
        bool wide;            // the shape is written at a coarser scale, narrowed to fit
        QRectF shown;         // pixels
    };
    const CMatrix3 moved = CMatrix3::Translation({400, 200});
    const CMatrix3 stretched(2, 0, 0, 1, -800, 0);
    const QRectF square(60, 50, 20, 20);
    const QRectF wideBar(20, 40, 175, 20);
    const Case cases[] = {
        {Plain, false, kRefTopLeft, moved, 1, false, square},
        {Plain, true, kRefTopLeft, moved, 1, false, square},
        {Plain, true, kRefCustom, stretched, 1, false, {40, 40, 40, 20}},
        {Scripted, false, kRefTopLeft, moved, 1, false, square},
        {Scripted, true, kRefCustom, stretched, 2, false, {20, 40, 80, 20}},
        {Scripted, true, kRefBottomRight, moved, 1, false, square},
        {Clickable, false, kRefTopLeft, moved, 1, false, square},
        {Clickable, true, kRefBottomRight, stretched, 2, false, {20, 40, 80, 20}},
        {Clip, false, kRefCustom, stretched, 2, false, {20, 40, 80, 20}},
        {Clip, true, kRefTopLeft, moved, 1, false, square},
        {ScriptedClip, false, kRefBottomRight, moved, 2, false, {50, 50, 40, 20}},
        {ScriptedClip, true, kRefTopLeft, moved, 2, false, {50, 50, 40, 20}},
        {ScriptedClip, false, kRefTopLeft, CMatrix3(), 1, true, wideBar},
        {Scripted, true, kRefCenter, CMatrix3(), 1, true, wideBar},
        {Plain, true, kRefBottomRight, CMatrix3(), 1, true, wideBar},
    };
    for (const Case& c : cases) {
        const auto row = &c - cases;
        while (Scene().GetChildCount() > 0)
            Scene().DeleteChildAt(0);
        CSymbolObj* group = c.kind == Clip || c.kind == ScriptedClip ? AddNamed<CSpriteObj>(Scene(), "group")
                                                                     : AddNamed(Scene(), "group");
        CGraphicObj* shape = nullptr;
        if (c.wide) {
            shape = AddBox(*group, {0, 0, 70000, 400});
            shape->SetMatrix(CMatrix3(0.05, 0, 0, 1, 400, 800));
        } else {
            shape = AddSquare(*group, {50, 50});
            shape->SetMatrix(CMatrix3(c.scaleX, 0, 0, 1, 1000, 1000));
        }
        group->SetMatrix(c.groupMatrix);
        CSymbolObj& owner = c.onShape ? static_cast<CSymbolObj&>(*shape) : *group;
        if (c.kind == Scripted || c.kind == ScriptedClip)
            owner.SetScriptText("onSelfEvent (load) { _alpha = 100; }");
        if (c.kind == Clickable)
            owner.SetScriptText("on (press) { stop(); }");
        owner.SetRefPointType(c.refPoint, false);
        if (c.refPoint == kRefCustom)
            owner.SetCustomRefPoint({700, -300}, false);
        if (c.onShape)
            ASSERT_NE(owner.GetRefPoint(), CDoublePoint()) << "case " << row;

        Play();
        if (c.wide)
            EXPECT_GT(shape->GetPlaceInfo().exportScale, 1) << "case " << row;
        const QImage shown[] = {player.Render(), StagePicture()};
        for (const QImage& picture : shown) {
            const char* where = &picture == shown ? "" : " on the stage";
            const QRect inside = c.shown.toRect().adjusted(2, 2, -3, -3);
            const QRect outside = c.shown.toRect().adjusted(-2, -2, 2, 2);
            for (const QPoint point : {inside.topLeft(), inside.bottomRight(), inside.center()})
                EXPECT_EQ(picture.pixel(point), kShownRed)
                    << "case " << row << " at " << point.x() << "," << point.y() << where;
            for (const QPoint point : {outside.topLeft(), outside.bottomRight()})
                EXPECT_EQ(picture.pixel(point), kShownWhite)
                    << "case " << row << " at " << point.x() << "," << point.y() << where;
        }
    }
}

// An effect that starts afresh puts the elements back where they were drawn. The sprite that gathered them for the
// effect before is kept when it shows them there, and made again when an effect had moved them.
TEST_F(PlacementOutput, StartingAfreshGathersTheElementsAgainOnlyWhenTheyWereMoved)
{
    for (const bool posed : {false, true}) {
        while (Scene().GetChildCount() > 0)
            Scene().DeleteChildAt(0);
        CSymbolObj* group = AddNamed(Scene(), "pair");
        for (const double x : {10, 40})
            AddSquare(*group, {x, 20});
        if (posed)
            AddEffectAt<PosingEffect>(*group, 0, 2);
        else
            AddEffectAt<ComplexEffect>(*group, 0, 2);
        AddEffectAt(*group, 2, 1);
        AddEffectAt(*group, 3, 1)->EditSettings().resetAtStart = true;
        const QByteArray movie = Export();
        EXPECT_EQ(DescribeFrames(movie), posed ? "++|--+||-++|" : "++|--+|||") << "posed " << posed;
        EXPECT_EQ(CountTags(movie, TagCode::DefineSprite), posed ? 2 : 1) << "posed " << posed;

        Play();
        Step(2);
        EXPECT_EQ(Pixel(10, 40) == kShownRed, posed) << "posed " << posed;
        Step();
        EXPECT_EQ(Pixel(10, 20), kShownRed) << "posed " << posed;
        EXPECT_EQ(Pixel(40, 20), kShownRed) << "posed " << posed;
        EXPECT_EQ(Pixel(10, 40), kShownWhite) << "posed " << posed;
    }
}

// An object is defined where its first effect begins, even one that takes it away.
TEST_F(PlacementOutput, AnObjectIsDefinedWhereItsFirstEffectBegins)
{
    CGraphicObj* square = AddSquare(Scene(), {50, 50});
    AddEffectAt<RemovingEffect>(*square, 1, 1);
    AddEffectAt(*square, 3, 1);
    int frame = 0;
    int definedAt = -1;
    ForEachTag(TagsOf(Export()), [&](const TagView& tag) {
        frame += tag.code == TagCode::ShowFrame;
        if ((tag.code == TagCode::DefineShape || tag.code == TagCode::DefineShape2 ||
             tag.code == TagCode::DefineShape3) &&
            definedAt < 0)
            definedAt = frame;
    });
    EXPECT_EQ(definedAt, 1);
}

// A container whose elements stand one by one counts, for each, the depths that the element's own elements take.
TEST_F(PlacementOutput, TheDepthsOfElementsMakeRoomForTheirOwnElements)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    CGraphicObj* single = AddSquare(*group, {10, 20});
    auto* split = AddNamed<SplitObject>(*group, "split");
    CGraphicObj* lower = AddSquare(*split, {40, 20});
    CGraphicObj* upper = AddSquare(*split, {70, 20});
    AddEffectAt<ComplexEffect>(*group, 0, 2);
    CSwf swf;
    EXPECT_EQ(group->CountChildrenDepths(swf, 5), 10);
    EXPECT_EQ(group->GetPlaceInfo().assignedDepth, 5);
    EXPECT_EQ(split->GetPlaceInfo().assignedDepth, 6);
    EXPECT_EQ(lower->GetPlaceInfo().assignedDepth, 7);
    EXPECT_EQ(upper->GetPlaceInfo().assignedDepth, 8);
    EXPECT_EQ(single->GetPlaceInfo().assignedDepth, 9);
}

// Inside a sprite being written the object and its elements start off the display list, the object keeping its depth;
// afterwards all is as before, but for what the object carries of a flattened container.
TEST_F(PlacementOutput, TheOutputStateOfASpriteBeingWrittenIsPutBackAfterIt)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    CGraphicObj* square = AddSquare(*group, {10, 20});
    CPlaceInfo& outer = group->GetPlaceInfo();
    outer.placementId = 4;
    outer.assignedDepth = outer.currentDepth = 7;
    outer.childDepthCounter = 9;
    outer.framePlaced = true;
    square->GetPlaceInfo().currentDepth = 8;
    group->PushPlacement(true);
    EXPECT_EQ(outer.assignedDepth, 7);
    EXPECT_EQ(outer.currentDepth, 0);
    EXPECT_EQ(outer.childDepthCounter, 1);
    EXPECT_FALSE(outer.framePlaced);
    EXPECT_EQ(square->GetPlaceInfo().currentDepth, 0);
    outer.placementId = 5;
    outer.flattenedOwn.matrix = CMatrix3::Translation({20, 0});
    group->PopPlacement(true);
    EXPECT_EQ(outer.placementId, 4);
    EXPECT_EQ(outer.currentDepth, 7);
    EXPECT_EQ(outer.childDepthCounter, 9);
    EXPECT_TRUE(outer.framePlaced);
    EXPECT_EQ(square->GetPlaceInfo().currentDepth, 8);
    EXPECT_EQ(outer.flattenedOwn.matrix, CMatrix3::Translation({20, 0}));
}

// An element that the count of depths did not reach, as a letter laid out during the export, goes above the elements
// it did reach rather than onto one of their depths.
TEST_F(PlacementOutput, ElementsThatTheDepthCountDidNotReachGoAboveTheOthers)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    for (const double x : {10, 40})
        AddSquare(*group, {x, 20});
    AddEffectAt<ComplexEffect>(*group, 0, 2);
    CSwf swf;
    EXPECT_EQ(group->CountChildrenDepths(swf, 5), 8);
    for (const double x : {70, 100}) {
        CGraphicObj* late = AddSquare(Scene(), {x, 20});
        group->AppendChild(Scene().RemoveChildAt(Scene().GetChildPosition(late)));
    }
    group->WritePlacement(swf, {});
    std::set<int> depths;
    for (const CSymbolObj* element : group->Symbols()) {
        EXPECT_GT(element->GetPlaceInfo().currentDepth, 0);
        depths.insert(element->GetPlaceInfo().currentDepth);
    }
    EXPECT_EQ(depths, std::set<int>({6, 7, 8, 9}));
}

// A clickable object that an effect leaves as a group gets a new button around the group; the button written for it
// before shows it as it was.
TEST_F(PlacementOutput, TheButtonOfAnEffectGroupShowsTheGroup)
{
    auto* split = AddNamed<SplitObject>(Scene(), "split");
    for (const double x : {10, 40})
        AddSquare(*split, {x, 20});
    split->SetScriptText("on (press) { stop(); }");
    AddEffectAt(*split, 0, 2);
    AddEffectAt<PosingEffect>(*split, 2, 2);
    Play();
    EXPECT_EQ(Pixel(10, 20), kShownRed);
    Step(3);
    EXPECT_EQ(Pixel(10, 40), kShownRed);
    EXPECT_EQ(Pixel(40, 40), kShownRed);
    EXPECT_EQ(Pixel(10, 15), kShownWhite);
}

// An element that is itself written element by element stands on the timeline as a whole when its container places
// its elements one by one: its own elements were last placed inside the container's button.
TEST_F(PlacementOutput, AnElementInsideAnElementStandsAsAWhole)
{
    auto* outer = AddNamed<SplitObject>(Scene(), "outer");
    auto* inner = AddNamed<SplitObject>(*outer, "inner");
    for (const double x : {10, 40})
        AddSquare(*inner, {x, 20});
    outer->SetScriptText("on (press) { stop(); }");
    AddEffectAt(*outer, 0, 2);
    AddEffectAt<PosingEffect>(*outer, 2, 2);
    Play();
    EXPECT_EQ(Pixel(10, 20), kShownRed);
    Step(2);
    EXPECT_EQ(Pixel(10, 40), kShownRed);
    EXPECT_EQ(Pixel(40, 40), kShownRed);
}

} // namespace
} // namespace zanvo
