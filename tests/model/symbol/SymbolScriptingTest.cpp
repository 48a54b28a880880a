/*
 * Checks what scripts see and change when they address a placed object: its placement, fills,
 * strokes, auto shape points, and the commands that break it up or add items to it. Most cases run
 * script text in a scope whose `this` is an object of the document, then compare the answers as
 * one string and the stored model directly. Two unit systems meet throughout: scripts mostly speak
 * in pixels, while the model holds twips, 20 to the pixel. Statements change the document for
 * good, so later runs within a test build on earlier ones. A separate case covers the table of
 * shared script objects and needs no document.
 */
#include "model/object/ScriptInterface.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/StageFixture.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSObject.h"
#include "script/objects/ZSScope.h"
#include "shapes/FillAssets.h"
#include "text/TextFixture.h"

namespace zanvo {
namespace {

// Gives each test a scene with one box and a way to run script on it. Statements and expressions
// share one scope, so a `var` declared in the first part can be read in the second. The next call
// starts with a new scope, and only what was stored in the document carries over. Expressions are
// split at semicolons and therefore cannot contain one.
class SymbolScripting : public DocumentFixture {
protected:
    // Runs the statements with the box as `this`, then gives the expressions joined by blanks.
    QString Run(const QString& statements, const QString& expressions)
    {
        CZSScope scope;
        scope.Init(box->GetScriptObject(), CZSGlobal::GetGlobal().get());
        scope.ExecuteStatements(statements);
        QStringList values;
        for (const QString& expression : expressions.split(u';')) {
            const CZSValue value = scope.EvaluateExpression(expression);
            values << (value.IsUndefined() ? "undefined" : value.ToString());
        }
        // Every run must also stay free of warnings, even when a statement writes a value that the
        // property ignores.
        EXPECT_EQ(Recorded().warningLines, QStringList());
        return values.join(u' ');
    }

    // 400 by 200 twips are 20 by 10 pixels. The reference point lies in the middle, so _x starts
    // at 10 and _y at 5. The initialiser runs after the base class is constructed, which is why
    // the scene can be used here.
    CGraphicObj* box = AddBox(Scene(), {0, 0, 400, 200}, "box");
};

TEST_F(SymbolScripting, PlacementIsInPixelsPerCentAndDegrees)
{
    // Writing width has no effect and text that is no number leaves _y at 5, while _yscale = 50
    // halves the height from 10 to 5.
    EXPECT_EQ(Run("this._x = 30; this._yscale = 50; this._alpha = 50; this.width = 1; this._y = 'no number';",
                  "this._x; this._y; this.width; this.height; this._alpha; this.depth"),
              "30 5 20 5 50 1");
    // _x is the place of the reference point and not the matrix translation: 30 pixels are 600
    // twips, the sum of the two.
    EXPECT_EQ(box->GetMatrix().Tx() + box->GetRefPoint().x, 600);
    EXPECT_EQ(box->GetColorTransform().alphaMul, 128);
    EXPECT_EQ(Run("this._skew = 20; this._rotation = 170;", "Math.round(this._skew); Math.round(this._rotation)"),
              "20 170");
    // A skew beyond a right angle reads back as written, not a whole turn away.
    EXPECT_EQ(Run("this._skew = 120;", "Math.round(this._skew); Math.round(this._rotation)"), "120 170");
    // Fields missing from the written object keep their values. The second write gives only ty, so
    // the scale of 200 per cent from the first and the _x of 30 survive it.
    EXPECT_EQ(Run("this.matrix = {a: 2, b: 0, c: 0, d: 1}; this.matrix = {ty: 7};", "this._xscale; this._x; this._y"),
              "200 30 7");
    // parameters.width stays undefined: the earlier write to width was dropped and not kept as a
    // parameter.
    EXPECT_EQ(Run("this.visible = false; this.script = 'on (press) {}'; this.addToLibraryAsCopy('kept');",
                  "this.hidden; this.hasEvents; this.events.length; this.parameters.width"),
              "true true 1 undefined");
    EXPECT_TRUE(Movie().FindLibrarySymbol("kept"));

    // A placement given as a matrix has no perspective, whatever the matrix had.
    box->SetMatrix(CMatrix3(1, 0, 0.5, 0, 1, 0, 0, 0, 2));
    Run("this.matrix = {tx: 3};", "this._x");
    // tx = 3 means 60 twips for the reference point, so the translation is 60 less that point's
    // offset.
    EXPECT_EQ(box->GetMatrix(), CMatrix3(1, 0, 0, 1, 60 - box->GetRefPoint().x, 0));
}

// The multiplier is a 16-bit number wherever a colour transform is written, so a larger one would come out wrapped.
TEST_F(SymbolScripting, AlphaIsAShareOf256KeptWithinSixteenBits)
{
    // The share is the percentage times 256 / 100, so 50 gives 128. The limits are symmetrical, at
    // 32767 either way, and reading back rounds: 32767 * 100 / 256 is about 12799.6 and shows as
    // 12800.
    const struct {
        const char* written;
        int multiplier;
        const char* read;
    } cases[] = {{"100", 256, "100"}, {"50", 128, "50"}, {"1e9", 32767, "12800"}, {"-1e9", -32767, "-12800"}};
    for (const auto& [written, multiplier, read] : cases) {
        SCOPED_TRACE(written);
        EXPECT_EQ(Run(QStringLiteral("this._alpha = %1;").arg(written), "this._alpha"), read);
        EXPECT_EQ(box->GetColorTransform().alphaMul, multiplier);
    }
}

TEST_F(SymbolScripting, QueriesAndCommandsWithoutAnAnswerGiveUndefined)
{
    // An unknown or missing kind for breakSelection answers undefined and not false. The written 7
    // and 2 read back in pixels, and the edges at 10 and 20 are those of the untouched box.
    EXPECT_EQ(Run("this.transformY = 7; this.referenceX = 2;",
                  "this.instanceType; this.breakSelection('foo'); this.breakSelection(); this._parent.ungroup(); "
                  "this.transformY; this.referenceX; this.bottom; this.right; this.depth"),
              "undefined undefined undefined undefined 7 2 10 20 1");
}

// The kind is read without regard to case; letters stay texts of one letter each, shapes are drawn shapes.
TEST_F(SymbolScripting, BreakSelectionBreaksTheSelectedTextsIntoLettersOrShapes)
{
    const struct {
        const char* kind;
        const char* answer;
        // Names the test that every resulting piece has to pass; null marks a kind that must leave
        // the text whole.
        bool (CZanvoObj::*piece)() const;
    } cases[] = {
        {"'Letters'", "true", &CZanvoObj::IsTextObj},
        {"'SHAPES'", "true", &CZanvoObj::IsGraphicObj},
        {"'pieces'", "undefined", nullptr},
    };
    for (const auto& [kind, answer, piece] : cases) {
        SCOPED_TRACE(kind);
        CSymbolObj* holder = AddNamed(Scene(), "holder");
        AddTextTo(*holder, "Hi", 40);
        holder->SelectAllChildren();
        CZSScope scope;
        scope.Init(holder->GetScriptObject(), CZSGlobal::GetGlobal().get());
        const CZSValue result = scope.EvaluateExpression(QStringLiteral("this.breakSelection(%1)").arg(kind));
        EXPECT_EQ(result.IsUndefined() ? "undefined" : result.ToString(), answer);
        const CZanvoObj* top = holder->GetFirstChild();
        if (!piece) {
            EXPECT_TRUE(top->IsTextObj());
        } else {
            // The text is replaced by a group with one piece for each letter, hence two for "Hi".
            // The assertion stops the test here if there is no group, as the lines below count on
            // its children.
            ASSERT_TRUE(top->AsSymbol()->IsGroupObj());
            EXPECT_EQ(top->GetChildCount(), 2);
            EXPECT_TRUE(std::ranges::all_of(top->ChildrenOf(), piece));
        }
        // Clears the scene for the next row. The fixture's box goes as well, so the rows must not
        // rely on it.
        Scene().DetachAllChildren();
    }
}

// A write is first compared with what the property shows: the same value stores nothing, so the effect that settles
// at the frame keeps what it leaves alone, and another value goes into that effect.
TEST_F(SymbolScripting, AWriteIsComparedWithWhatThePropertyShows)
{
    // The move covers 2000 twips, or 100 pixels, in frames 0 to 4. At frame 4 the box therefore
    // shows _x = 110, its own 10 plus 100, which is the value written first below.
    CEffectObj* move = AddMoveTo(*box, 0, 5, {2000, 0});
    Movie().SetEditMode(true);
    Scene().SetCurrentFrame(4, false);
    EXPECT_EQ(Run("this._x = 110; this._rotation = 0; this._xscale = 100;", "this._x"), "110");
    // Rotation and scale were written with the values already shown, so the effect still keeps
    // both instead of fixing them at its end.
    EXPECT_EQ(move->GetSettings().end.scaleMode, kModeKeep);
    EXPECT_EQ(move->GetSettings().end.angleMode, kModeKeep);

    EXPECT_EQ(Run("this._x = 120;", "this._x"), "120");
    // The effect stores the distance from the box's own place, in pixels: 120 less 10 is 110.
    EXPECT_EQ(move->GetSettings().end.position, CDoublePoint(110, 0));

    // The comparison is the value's own, which tells an integer from a number: the depth is an integer, so the number
    // 1 is another value, and a name that cannot be written leaves it to the object's parameters.
    EXPECT_EQ(Run("this.depth = Math.sqrt(1);", "this.depth; this.parameters.depth"), "1 1");
}

TEST_F(SymbolScripting, AnObjectWithoutAMasterTakesTheInstanceTypeButGivesNone)
{
    // The value is filled in advance to show that the call reports success for the box yet leaves
    // it untouched. The instance below does overwrite it.
    CZSValue value("kept");
    EXPECT_TRUE(box->GetNamedProperty("instanceType", value));
    EXPECT_EQ(value.ToString(), "kept");
    AddNamed<CSpriteObj>(Library(), "sky");
    auto* clip = AddInstance(Scene(), "sky");
    EXPECT_TRUE(clip->GetNamedProperty("instanceType", value));
    EXPECT_EQ(value.ToString(), "Movie Clip");

    CSymbolObj* state = AddNamed(Scene(), "state");
    EXPECT_EQ(state->GetTypeName(), "Group");
    state->SetButtonState(ButtonState::Over);
    EXPECT_EQ(state->GetTypeName(), "Button State");
}

TEST_F(SymbolScripting, AddItemPlacesASymbolOrACopyOfAnObjectIntoThisOne)
{
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    auto* sky = AddNamed<CSpriteObj>(Library(), "sky");
    AddBox(*sky, {0, 0, 100, 100}, "cloud");
    CZSScope scope;
    scope.Init(clip->GetScriptObject(), CZSGlobal::GetGlobal().get());
    // Without an item the answer is undefined; an item that cannot be placed gives false.
    EXPECT_TRUE(scope.EvaluateExpression("this.addItem({x: 10, y: 5})").IsUndefined());
    // A colour has no instance to place, and the selection stays where it was.
    clip->SetExpanded(false);
    Movie().MakeColorItem(std::make_shared<CSolidColor>(CColor(10, 20, 30, 40)), "red");
    EXPECT_EQ(scope.EvaluateExpression("this.addItem({x: 1, y: 1}, 'red')").ToString(), "false");
    EXPECT_FALSE(Scene().IsChildSelected(clip) || clip->IsExpanded());
    EXPECT_EQ(scope.EvaluateExpression("this.addItem({x: 10.02, y: 5}, 'sky')").ToString(), "true");
    EXPECT_EQ(scope.EvaluateExpression("this.addItem({x: 1, y: 1}, 'nothing')").ToString(), "false");
    // Passing an object places a copy of it. The checks below make sure that the box itself is
    // still in the scene.
    EXPECT_EQ(scope.EvaluateExpression("this.addItem({x: 30, y: 0}, _parent.box)").ToString(), "true");
    // Nothing goes into itself.
    EXPECT_EQ(scope.EvaluateExpression("this.addItem({x: 0, y: 0}, this)").ToString(), "false");

    ASSERT_EQ(clip->GetChildCount(), 2);
    // A later item goes in front of the earlier one, so the instance added first is now at index 1
    // and the copy at 0.
    auto* instance = clip->GetChildAt(1)->AsSymbol();
    EXPECT_EQ(instance->ResolveLinkChain(), sky);
    // The given point is where the item's reference point lands, rounded to whole twips: 10.02
    // pixels are 200.4 and become 200.
    EXPECT_EQ(instance->GetPosition() + instance->GetRefPoint(), CDoublePoint(200, 100));
    auto* copy = clip->GetChildAt(0)->AsSymbol();
    EXPECT_TRUE(copy->IsGraphicObj());
    EXPECT_NE(copy, box);
    EXPECT_EQ(box->GetParent(), &Scene());
    // Unlike the failed attempt with the colour, a successful one opens the clip and selects what
    // was added last.
    EXPECT_TRUE(clip->IsExpanded());
    EXPECT_EQ(Movie().GetCurrentSymbol(), copy);

    // A scene that takes an item becomes the current one.
    CSceneObj* first = &Scene();
    auto* second = AddNamed<CSceneObj>(Movie(), "second");
    // Adding a second scene does not switch to it; that happens only when an item is placed in it.
    EXPECT_EQ(&Scene(), first);
    scope.Init(second->GetScriptObject(), CZSGlobal::GetGlobal().get());
    EXPECT_EQ(scope.EvaluateExpression("this.addItem({x: 0, y: 0}, 'sky')").ToString(), "true");
    EXPECT_EQ(&Scene(), second);
    EXPECT_EQ(second->GetChildCount(), 1);
}

// As a project file may hold them.
TEST_F(SymbolScripting, ModesAreStoredAsTheNumbersGiven)
{
    // Nothing is clamped or refused: -4 and 77 read back as written, and 99 simply replaces the 5
    // before it.
    EXPECT_EQ(Run("this.referenceMode = 5; this.referenceMode = 99; this.transformMode = -4; this.preloadMode = 77;",
                  "this.referenceMode; this.transformMode; this.preloadMode"),
              "99 -4 77");
}

TEST_F(SymbolScripting, FillsAreReadAndReplaced)
{
    // Colours come back as signed 32-bit numbers, so an opaque one is negative: -65536 is
    // 0xFFFF0000.
    EXPECT_EQ(Run("", "this.fillCount(); this.getFill().style; this.getFill().color; this.getFill(0, 1).style"),
              "1 solid -65536 noFill");
    // Style names are read without regard to case. Three colours with two positions leave two
    // stops, so the third colour is dropped. No matrix was given, and the one read back has the
    // proportions of the box, 2 to 1.
    EXPECT_EQ(Run("this.setFill({style: 'RADIALgradient', colorArray: [1, 2, 3], posArray: [0, 255]});",
                  "this.getFill().style; this.getFill().colorArray; this.getFill().matrix.a; this.getFill().matrix.d"),
              "radialGradient [1,2] 2 1");
    // A matrix without a style changes the present fill, and only in the fields given: d stays 1
    // and ty stays 5.
    EXPECT_EQ(
        Run("this.setFill({matrix: {a: 3, tx: 1}}, 0, 0); var m = this.getFill().matrix;", "m.a; m.d; m.tx; m.ty"),
        "3 1 1 5");
    EXPECT_EQ(Run("this.setFill({style: 'noFill'});", "this.fillCount(); this.getShape()[0].contours[0][1].fill"),
              "0 undefined");
    // A solid fill can be set again after the fill was removed. The edge then points to index 0,
    // and -1 says that its other side has none.
    EXPECT_EQ(Run("this.setFill({style: 'solid', color: 255}); var edge = this.getShape()[0].contours[0][1];",
                  "this.getFill().color; edge.fill; edge.fill1; edge.x; edge.edgeType; edge.vertexType"),
              "255 0 -1 20 linear cusp");
}

TEST_F(SymbolScripting, AColourOnlyGoesToASolidFillAndAMatrixKeepsItsPerspective)
{
    CFillStyleArray& fills = box->GetShapeCore().GetLayer(0)->Fills();
    // A stipple uses the same class as a solid fill but has another type. Scripts get no colour
    // from it, and writing one must leave the stored colour alone.
    fills.Set(1, std::make_unique<CFillSolid>(CColor(0, 0, 255), FillType::Stipple));
    EXPECT_EQ(Run("this.setFill({color: 255});", "this.getFill().style; this.getFill().color"),
              "patternStipple undefined");
    EXPECT_EQ(static_cast<const CFillSolid*>(fills.Get(1))->GetColor(), CColor(0, 0, 255));

    fills.Set(1,
              std::make_unique<CFillBitmap>(nullptr, BitmapRepeat::Clipped, CMatrix3(1, 0, 0.5, 0, 1, 0.25, 0, 0, 1)));
    EXPECT_EQ(Run("this.setFill({matrix: {tx: 2}});", "this.getFill().style; this.getFill().matrix.tx"),
              "singleImage 2");
    // Elements 2 and 5 hold the perspective and stay, while element 6 takes the 2 pixels as 40
    // twips. A placement matrix written by a script loses its perspective instead.
    const CMatrix3::Elements& elements = fills.Get(1)->GetMatrix()->GetElements();
    EXPECT_EQ((std::array{elements[2], elements[5], elements[6]}), (std::array{0.5, 0.25, 40.0}));
    // Pixels are the product of the twips with 0.05, to the last bit.
    EXPECT_EQ(Run("this.setFill({matrix: {tx: 0.35}});", "this.getFill().matrix.tx == 7 * 0.05"), "true");
}

TEST(SharedScriptObjectsTest, MakesEachOnceAndLetsThemGoInTheReverseOrderOfTheirMaking)
{
    // Declared outside the block because it is read after the table is gone, and the deleters
    // still write to it while the table is being destroyed.
    std::vector<int> released;
    int made = 0;
    {
        SharedScriptObjects table;
        const auto get = [&](const void* key, int number) {
            // The number is captured by value since the deleter runs long after this call has
            // returned, when the parameter no longer exists.
            return table.Get(key, [&, number] {
                ++made;
                return ScriptObjectHandle(new CZSObject(), [&released, number](CZSObjectBase* object) {
                    released.push_back(number);
                    delete object;
                });
            });
        };
        // Keys in another order than the objects are made.
        const std::array<char, 3> keys{};
        // Locals are destroyed in reverse, so this handle goes before the table does. The table is
        // then the last holder, and its order of release is the one recorded.
        const ScriptObjectHandle first = get(&keys[2], 1);
        get(&keys[0], 2);
        get(&keys[1], 3);
        // Asking again with a known key must not run the maker: the object is the first one, and
        // neither the count nor the release list ever sees number 4.
        EXPECT_EQ(get(&keys[2], 4), first);
    }
    EXPECT_EQ(made, 3);
    EXPECT_EQ(released, (std::vector{3, 2, 1}));
}

TEST_F(SymbolScripting, StrokesAreReadAndReplaced)
{
    // 1.99 pixels are 39.8 twips, cut to 39, which read back as 1.95. Writing the stroke that was
    // just read must not lose another twip.
    EXPECT_EQ(Run("this.setStroke({style: 'dash', thickness: 1.99}); this.setStroke(this.getStroke());",
                  "this.getStroke().style; this.getStroke().thickness; this.getShape()[0].contours[0][1].stroke"),
              "dash 1.95 0");
    // Truncated toward zero, however close to the next twip.
    EXPECT_EQ(Run("this.setStroke({thickness: 1.99999999999999});", "this.getStroke().thickness"), "1.95");
    // The width is multiplied into pixels, to the last bit of what the multiplication gives.
    EXPECT_EQ(Run("this.setStroke({thickness: 0.15});",
                  "this.getStroke().thickness == 3 * 0.05; this.getStroke().thickness == 3 / 20"),
              "true false");
    EXPECT_EQ(Run("this.setStroke({custom: '--  -'});", "this.getStroke().style"), "custom");
    // The pattern text becomes run lengths that alternate between dash and gap: two dashes, two
    // blanks, one dash.
    EXPECT_EQ(box->GetShapeCore().GetFirstLineStyle()->GetDashes(), (DashPattern{2, 2, 1}));
    EXPECT_EQ(Run("this.setStroke({style: 'NOSTROKE'});", "this.strokeCount(); this.getStroke().style"), "0 noStroke");
}

TEST_F(SymbolScripting, AStrokeWithoutAValueIsStillTheBlackHairlineANewStrokeStartsAs)
{
    // An empty call still makes a stroke, with its defaults: -16777216 is 0xFF000000, opaque
    // black, and the thickness is 0.
    EXPECT_EQ(Run("this.setStroke();", "this.strokeCount(); this.getStroke().color; this.getStroke().thickness; "
                                       "this.getShape()[0].contours[0][4].stroke"),
              "1 -16777216 0 0");
    // Fills are not made without a kind.
    EXPECT_EQ(Run("this.setFill(); this.setFill(7, 0);", "this.fillCount(); this.getFill().color"), "1 -65536");
}

TEST_F(SymbolScripting, EveryRecordShowsItsVertexAndTheFillsOfItsSides)
{
    CShapeCore& core = box->GetShapeCore();
    CShapeWithStyle& layer = *core.GetLayer(0);
    // With the box's own fill these two make three, so the index 3 used below is valid.
    layer.Fills().AddSolidFill({0, 0, 255});
    layer.Fills().AddSolidFill({0, 255, 0});
    // Stored fill indices start at 1, with 0 for none, and scripts see them one lower. So fill0 =
    // 2 with fill1 = 0 reads as 1 and -1. Equal sides, 3 and 3, give fill 2 and leave fill1
    // undefined, while a missing fill0 leaves fill undefined. Vertex types 0, 1 and 2 read as
    // cusp, smooth and symmetrical; 5 has no name and gives undefined.
    const struct {
        int vertexType;
        EdgeStyles styles;
    } records[] = {{1, {.fill0 = 2, .fill1 = 0}}, {2, {.fill0 = 3, .fill1 = 3}}, {0, {}}, {5, {.line = 0, .fill1 = 1}}};
    // The index is raised before use, so the rows go to records 1 to 4 and record 0 is left as it
    // is.
    for (int index = 0; const auto& [vertexType, styles] : records) {
        CShapeRecord* record = layer.GetAt(++index);
        record->StoreVertexType(vertexType);
        record->AsEdge()->Styles() = styles;
    }
    core.AddShape().AddRectangle({0, 0, 100, 100}, {});
    // The first argument of getFill and fillCount picks the layer. Layer 1 is the rectangle added
    // without a fill, and there is no layer 2.
    EXPECT_EQ(Run("var e = this.getShape()[0].contours[0];",
                  "this.contourCount; this.getShape()[1].contours.length; this.getFill(1).style; this.fillCount(2); "
                  "e[1].vertexType; e[1].fill; e[1].fill1; e[2].vertexType; e[2].fill; e[2].fill1; "
                  "e[3].vertexType; e[3].fill; e[4].vertexType; e[4].fill; e[4].fill1"),
              "2 1 noFill undefined smooth 1 -1 symmetrical 2 undefined cusp undefined undefined undefined 0");
    core.MakeAutoShape(AutoShapeKind::Heart, {0, 0}, {2000, 2000});
    EXPECT_EQ(Run("", "this.autoshapeName; this.getAutoshapeCount()"), "Heart undefined");
}

TEST_F(SymbolScripting, AutoShapePointsGoBackWhereTheyCameFrom)
{
    EXPECT_EQ(Run("", "this.getAutoshapeCount(); this.getAutoshapePoints()"), "undefined undefined");
    CShapeCore& core = box->GetShapeCore();
    core.MakeAutoShape(AutoShapeKind::Star, {0, 0}, {2000, 2000});
    // Points pass through the pending matrix on their way out and back through its inverse on
    // their way in. The anchor (2000, 2000) therefore shows as (4000, 6000) with the scales 2 and
    // 3, and is unchanged after being written back.
    core.SetPendingMatrix(CMatrix3::Scaling(2, 3));
    EXPECT_EQ(Run("this.setAutoshapeCount(7); var p = this.getAutoshapePoints(); p[3] = {x: 50, y: -100};"
                  "this.setAutoshapePoints(p);",
                  "this.autoshapeName; this.getAutoshapeCount(); p[1].x; p[1].y"),
              "Star 7 4000 6000");
    EXPECT_EQ(core.GetLayer(0)->GetAt(1)->GetAnchor(), QPoint(2000, 2000));
    // The replaced point is not stored as a plain division by the scales, which would give about
    // (25, -33); the star ends up with (1500, 0).
    EXPECT_EQ(core.GetLayer(0)->GetAt(3)->GetAnchor(), QPoint(1500, 0));
}

} // namespace
} // namespace zanvo
