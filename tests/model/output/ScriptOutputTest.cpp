/*
 * Builds small movies in memory, exports them to SWF and checks what becomes of the scripts on
 * scenes, clips, shapes and buttons. Some tests walk the tags of the exported bytes and compare
 * counts, character numbers, depths and button records. Others play the movie, click or step
 * through it, and compare single pixels and the traces, which TakeTraces joins with a bar and
 * hands over once. Play shows the movie as it stands at that moment, so objects, scripts and
 * settings have to be in place before it. Tests on the fixture with a version parameter expect the
 * same result from each version.
 */
#include "effects/simple/EffectBlur.h"
#include "model/output/ExportFixture.h"
#include "model/symbol/ButtonObj.h"
#include "script/objects/ZSObjectBase.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/DefineButton.h"

namespace zanvo {
namespace {

using ScriptOutput = ExportFixture;

// The version is set in the constructor, before a test body adds objects or exports. A test on
// this fixture should therefore not set a version of its own, or its runs would no longer differ.
class ScriptOutputByVersion : public ExportFixture, public testing::WithParamInterface<int> {
protected:
    ScriptOutputByVersion() { Movie().SetSwfVersion(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Swf, ScriptOutputByVersion, testing::Values(4, 5, 6));

} // namespace

// The scene's function is called from a frame handler, while the square's handlers see the
// square's own _name and _x, without any path.
TEST_P(ScriptOutputByVersion, HandlersAndFunctionsRunInTheirObject)
{
    Scene().SetScriptText("function twice(n) { return n * 2; }\nonFrame (1) { trace(twice(21)); }");
    CGraphicObj* square = AddSquare(Scene(), {50, 50});
    square->SetName("box");
    square->SetScriptText("onSelfEvent (load) { trace(_name); }\nonSelfEvent (enterFrame) { _x += 30; trace(_x); }");
    Play();
    EXPECT_EQ(TakeTraces(), "42|box");
    // The square starts at 50 and the handler adds 30 before it traces, so two steps give 80 and
    // 110. Play itself runs load but no enterFrame, or its traces would have held a number after
    // the name.
    Step(2);
    EXPECT_EQ(TakeTraces(), "80|110");
    EXPECT_EQ(Pixel(110, 50), kShownRed);
    EXPECT_THAT(Recorded().warningLines, testing::IsEmpty());
}

TEST_P(ScriptOutputByVersion, AButtonShowsItsStatesAndRunsItsEvents)
{
    auto* button = AddNamed<CButtonObj>(Scene(), {});
    button->CreateStates();
    // With the automatic over state off, what the pointer brings up is the Over state filled
    // below; its blue tells it from the red Up state.
    button->SetAutoOverState(false);
    AddSquare(*button->GetState(ButtonState::Up), {50, 50});
    AddSquare(*button->GetState(ButtonState::Over), {50, 50}, kShownBlue);
    button->SetScriptText("on (press) { trace(\"down\"); }\non (release) { trace(\"up\"); }");
    Play();
    EXPECT_EQ(Pixel(50, 50), kShownRed);
    player.MouseMove(50, 50, false);
    EXPECT_EQ(Pixel(50, 50), kShownBlue);
    Click(50, 50);
    // The square reaches from 40 to 60, so this click misses the button. It adds no trace, but it
    // takes the pointer away, which brings back the red Up state for the last check.
    Click(90, 50);
    EXPECT_EQ(TakeTraces(), "down|up");
    EXPECT_EQ(Pixel(50, 50), kShownRed);
}

// The records of every DefineButton2 of a movie, as states, character and depth.
std::vector<std::vector<std::array<int, 3>>> ButtonRecordsOf(const QByteArray& movie)
{
    std::vector<std::vector<std::array<int, 3>>> buttons;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code != TagCode::DefineButton2)
            return;
        CDefineButton2 button;
        CSwfArchive archive(tag.body.toByteArray());
        EXPECT_TRUE(button.ReadSwf(archive));
        // A tag gets its own list even if it holds no records, so the outer index is the button's
        // place in the movie. ButtonsAreNumberedBeforeOrAfterTheirHitBoxes relies on that to pair
        // the records with character numbers.
        auto& records = buttons.emplace_back();
        for (const SButtonRecord& record : button.GetRecords())
            records.push_back({record.states, record.characterId, record.depth});
    });
    return buttons;
}

// A button made of a shape shows the shape; the shape is its hit area too when it is filled, else a black box of its
// bounds is.
TEST_F(ScriptOutput, AShapeWithMouseEventsBecomesAButtonThatShowsIt)
{
    struct Case {
        bool filled;
        bool hotspot;
        std::vector<std::array<int, 2>> records; // states and depth
    };
    // The state numbers are sums of bits: 7 covers the visible states and 8 the hit area. A filled
    // shape does both in one record, 7 + 8 = 15. An outline needs 7 for itself and 8 for the box.
    // A hotspot shows nothing, so 8 alone remains, filled or not.
    const Case cases[] = {
        {true, false, {{15, 1}}},
        {false, false, {{7, 1}, {8, 1}}},
        {true, true, {{8, 1}}},
        {false, true, {{8, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filled " << c.filled << ", hotspot " << c.hotspot);
        // The previous case's shape has to go, since the test takes the first button of the export
        // and asserts that there is no other.
        while (Scene().GetChildCount() > 0)
            Scene().DeleteChildAt(0);
        auto square = std::make_unique<CGraphicObj>(&Scene());
        CShapeWithStyle& layer = square->GetShapeCore().AddShape();
        const EdgeStyles styles =
            c.filled ? EdgeStyles{.fill1 = layer.Fills().AddSolidFill(CColor(255, 0, 0))}
                     : EdgeStyles{.line = layer.Lines().Add(std::make_unique<CLineStyle>(CColor(255, 0, 0), 40))};
        // Coordinates are twips, 20 to the pixel: 800 by 800 around the origin, moved to (1000,
        // 1000), covers the pixels from 30 to 70.
        layer.AddRectangle({-400, -400, 400, 400}, styles);
        square->SetPosition({1000, 1000});
        square->SetMakeHotspot(c.hotspot);
        square->SetScriptText("on (press) { trace(\"hit\"); }");
        Scene().InsertChildFirst(std::move(square));

        const auto buttons = ButtonRecordsOf(Export());
        ASSERT_EQ(buttons.size(), 1u);
        // The character numbers are dropped, because they depend on what else the movie defines;
        // states and depths do not.
        std::vector<std::array<int, 2>> records;
        for (const auto& [states, id, depth] : buttons[0])
            records.push_back({states, depth});
        EXPECT_EQ(records, c.records);
        Play();
        // The middle of an outline is no part of the shape, but of the button.
        Click(50, 50);
        EXPECT_EQ(TakeTraces(), "hit");
        // Pixel 30 is the left edge of the square. The fill begins there, and the line, 40 twips
        // or 2 pixels wide, runs over it, so one position serves both kinds of shape.
        EXPECT_EQ(Pixel(30, 50), c.hotspot ? kShownWhite : kShownRed);
    }

    // Equal buttons share one definition.
    Scene().DeleteChildAt(0);
    // The two squares differ in position alone, which belongs to the placement and not to the
    // button, so one definition can serve both. Each still has to answer its own click.
    AddSquare(Scene(), {150, 50})->SetScriptText("on (press) { trace(\"same\"); }");
    AddSquare(Scene(), {100, 50})->SetScriptText("on (press) { trace(\"same\"); }");
    EXPECT_EQ(ButtonRecordsOf(Export()).size(), 1u);
    Play();
    Click(150, 50);
    Click(100, 50);
    EXPECT_EQ(TakeTraces(), "same|same");
}

// The invisible button of a clickable clip takes its number before the box that is its hit area; the button that shows
// an outline takes its number after its parts.
TEST_F(ScriptOutput, ButtonsAreNumberedBeforeOrAfterTheirHitBoxes)
{
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    AddSquare(*clip, {50, 50});
    clip->SetScriptText("on (press) { trace(\"clip\"); }");
    auto outline = std::make_unique<CGraphicObj>(&Scene());
    CShapeWithStyle& layer = outline->GetShapeCore().AddShape();
    layer.AddRectangle({-400, -400, 400, 400},
                       {.line = layer.Lines().Add(std::make_unique<CLineStyle>(CColor(255, 0, 0), 40))});
    outline->SetPosition({3000, 1000});
    outline->SetScriptText("on (press) { trace(\"outline\"); }");
    Scene().InsertChildFirst(std::move(outline));

    // Both scans below read this one export in tag order, so an index means the same button in
    // both lists. A button's character number is the first two bytes of its tag, low byte first.
    const QByteArray movie = Export();
    std::vector<std::pair<int, std::vector<std::array<int, 3>>>> buttons;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == TagCode::DefineButton2)
            buttons.emplace_back(static_cast<quint8>(tag.body[0]) | static_cast<quint8>(tag.body[1]) << 8,
                                 std::vector<std::array<int, 3>>());
    });
    const auto records = ButtonRecordsOf(movie);
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(buttons.size(), 2u);
    for (std::size_t index = 0; index < records.size(); ++index) {
        const int button = buttons[index].first;
        // The number of records tells the buttons apart: the clip's has just the hit box, the
        // outline's has the shape and then the hit box. Within a record, index 1 is the character
        // number.
        if (records[index].size() == 1) {
            EXPECT_GT(records[index][0][1], button) << "the clip's hit box";
        } else {
            ASSERT_EQ(records[index].size(), 2u);
            EXPECT_LT(records[index][1][1], button) << "the outline's hit box";
        }
    }
    Play();
    Click(50, 50);
    Click(150, 50);
    EXPECT_EQ(TakeTraces(), "clip|outline");
}

// Inside the sprite of a group, each element keeps room for the copies that its effects place below it.
TEST_F(ScriptOutput, ElementsOfAGroupSpriteKeepRoomForTheDepthsOfTheirEffects)
{
    CSymbolObj* group = AddNamed(Scene(), "g");
    group->SetScriptText("onSelfEvent (load) { trace(_name); }");
    CGraphicObj* blurred = AddSquare(*group, {40, 40});
    AddEffectAt<CEffectBlur>(*blurred, 0, 1);
    AddSquare(*group, {60, 40}, kShownBlue);
    // Without copies the expected depths would be a plain 1, 2, 3 and prove nothing, hence the
    // assertion that there are some. With 4 copies, for example, the blurred square would stand at
    // 2 + 4 = 6 and the blue one at 7.
    const int copies = blurred->GetEffectDepthsBefore(nullptr);
    ASSERT_GT(copies, 0);

    std::vector<std::vector<int>> sprites;
    ForEachTag(TagsOf(Export()), [&](const TagView& sprite) {
        if (sprite.code != TagCode::DefineSprite)
            return;
        std::vector<int>& depths = sprites.emplace_back();
        // Four bytes, the character number and the frame count, precede the tags of a sprite. In a
        // placement, the depth follows one byte of flags.
        ForEachTag(sprite.BodyFrom(4), [&](const TagView& tag) {
            if (tag.code == TagCode::PlaceObject2)
                depths.push_back(qFromLittleEndian<quint16>(tag.body.data() + 1));
        });
    });
    // The handlers' sprite, then the elements from the bottom up.
    EXPECT_THAT(sprites, testing::Contains(std::vector<int>{1, 2 + copies, 3 + copies}));
    Play();
    EXPECT_EQ(TakeTraces(), "g");
}

// The variable where exists twice, as "scene" in the timeline and as "self" in each object that
// has the load handler. What a handler traces thus tells where it ran. The press comes before the
// release, which gives the order "scene|self".
TEST_P(ScriptOutputByVersion, OnRunsInTheTimelineAndOnSelfEventInTheObject)
{
    Scene().SetScriptText("onFrame (1) { where = \"scene\"; }");
    const QString on = "on (press) { trace(where); }\n";
    const QString self = "onSelfEvent (load) { where = \"self\"; }\nonSelfEvent (release) { trace(where); }";
    AddSquare(Scene(), {20, 50})->SetScriptText(on);
    AddSquare(Scene(), {50, 50})->SetScriptText(on + self);
    CSymbolObj* group = AddNamed(Scene(), {});
    AddSquare(*group, {80, 50});
    group->SetScriptText(on);
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    AddSquare(*clip, {110, 50});
    clip->SetScriptText(on + self);
    auto* button = AddNamed<CButtonObj>(Scene(), "button");
    button->CreateStates();
    AddSquare(*button->GetState(ButtonState::Up), {140, 50});
    button->SetScriptText(on + self);
    CGraphicObj* hotspot = AddSquare(Scene(), {170, 50});
    hotspot->SetScriptText(on);
    hotspot->SetMakeHotspot(true);

    Play();
    const std::pair<int, QString> expected[] = {{20, "scene"},       {50, "scene|self"},  {80, "scene"},
                                                {110, "scene|self"}, {140, "scene|self"}, {170, "scene"}};
    for (const auto& [x, traces] : expected) {
        // The squares stand 30 pixels apart and reach 10 pixels from their middle, so a click 8
        // pixels off the middle still hits the one meant and none of its neighbours. The hotspot
        // at 170 answers too, though its pixel stays white.
        Click(x + 8, 58);
        EXPECT_EQ(TakeTraces(), traces) << x;
        EXPECT_EQ(Pixel(x + 8, 58), x == 170 ? kShownWhite : kShownRed) << x;
    }
}

TEST_P(ScriptOutputByVersion, PhysicsMovesByTheClock)
{
    Configure([](SwfExportSettings& settings) { settings.physicsSupport = settings.swf4PropertyEmulation = true; });
    CGraphicObj* square = AddSquare(Scene(), {20, 20});
    square->SetUsesPhysics(true);
    square->SetScriptText("onSelfEvent (load) { _vx = 100; _ay = 1000; _vxscale = 100; _fxscale = 5; }\n"
                          "onSelfEvent (enterFrame) { if (_age > 0.25) trace(int(_x + 0.5) + \" \" + int(_y + 0.5) + "
                          "\" \" + int(_xscale)); }");
    Play();
    Step(3);
    // The numbers fit two updates of 0.1 seconds. At speed 100, x goes 20, 30, 40. The speed of y
    // grows to 100 and then 200, adding 10 and 20 to reach 50. Friction 5 halves the scaling speed
    // to 50 and then 25, adding 5 and 2.5, and int cuts 107.5 to 107.
    EXPECT_EQ(TakeTraces(), "40 50 107");
}

TEST_F(ScriptOutput, ScriptsSeeTheReferencePointAsThePosition)
{
    CGraphicObj* square = AddSquare(Scene(), {50, 50});
    square->SetScriptText("onSelfEvent (load) { trace(_x); _xscale = 200; }");
    // Moving the reference point leaves the square where it is, from 40 to 60, but _x becomes 40.
    // Doubling the width from that corner gives 40 to 80. Scaled about its middle it would reach
    // from 30 to 70, and both pixel checks would fail.
    square->SetRefPointType(kRefTopLeft, false);
    Play();
    EXPECT_EQ(TakeTraces(), "40");
    EXPECT_EQ(Pixel(38, 50), kShownWhite);
    EXPECT_EQ(Pixel(78, 50), kShownRed);
}

TEST_F(ScriptOutput, ComponentParametersReachTheirClip)
{
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    clip->GetParameterValues()->SetProperty("Speed", 7);
    // The same value is read under both names. The sum is 14 only if it arrives as a number; two
    // strings would join to "77".
    clip->SetScriptText("onSelfEvent (load) { trace(parameters.Speed + properties.Speed); }");
    Play();
    EXPECT_EQ(TakeTraces(), "14");
}

// The frames of the events sprite: one that runs once, an empty one to loop back to, one that runs on every frame, and
// in version 4 a labelled one for each function.
TEST_F(ScriptOutput, TheEventsSpriteHasTheFramesItsCodeNeeds)
{
    struct Case {
        int version;
        bool parameters;
        QString script;
        int frames;
        int labels;
    };
    const QString enterFrame = "onSelfEvent (enterFrame) { x = 1; }";
    const QString function = "function twice(n) { return n * 2; }";
    // Parameters need the frame that runs once, and enterFrame needs the empty frame and the
    // repeating one, hence 1, 2, and 3 for both together. A function is set up in the frame that
    // runs once; version 4 adds its labelled frame.
    for (const Case& row : {Case{6, false, enterFrame, 2, 0}, Case{6, true, {}, 1, 0}, Case{6, true, enterFrame, 3, 0},
                            Case{5, false, function, 1, 0}, Case{4, false, function, 2, 1}}) {
        Configure([&](SwfExportSettings& settings) { settings.version = row.version; });
        auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
        AddSquare(*clip, {50, 50});
        if (row.parameters)
            clip->GetParameterValues()->SetProperty("Speed", 7);
        clip->SetScriptText(row.script);
        std::vector<std::pair<int, int>> withCode;
        ForEachTag(TagsOf(Export()), [&](const TagView& tag) {
            if (tag.code != TagCode::DefineSprite)
                return;
            int code = 0;
            int labels = 0;
            ForEachTag(tag.BodyFrom(4), [&](const TagView& inner) {
                code += inner.code == TagCode::DoAction;
                labels += inner.code == TagCode::FrameLabel;
            });
            // The clip's own sprite holds a shape and no actions, so sprites without code are left
            // out and the events sprite alone is compared. Its frame count follows the character
            // number.
            if (code > 0)
                withCode.emplace_back(qFromLittleEndian<quint16>(tag.body.data() + 2), labels);
        });
        EXPECT_EQ(withCode, (std::vector<std::pair<int, int>>{{row.frames, row.labels}}))
            << row.version << ' ' << row.parameters << ' ' << row.script.toStdString();
        Scene().DeleteChildAt(Scene().GetChildPosition(clip));
    }
}

TEST_F(ScriptOutput, AClickAdvancesTheSceneAndLabelsMakeAClipAButton)
{
    Scene().SetClickAdvance(true);
    Scene().SetStopAtEnd(true);
    auto* clip = AddNamed<CSpriteObj>(*AddNamed<CSceneObj>(Movie(), "Second"), "clip");
    AddSquare(*clip, {50, 50});
    AddEffectAt<PlacingEffect>(*AddSquare(*clip, {50, 50}, kShownBlue), 1, 1);
    clip->SetScriptText("onFrame (1) { setLabel(\"_up\"); stop(); }\nonFrame (2) { setLabel(\"_over\"); }");
    Movie().SetStopAtEnd(true);
    Movie().SetSwfVersion(4);
    Play();
    Step(2);
    EXPECT_EQ(Pixel(50, 50), kShownWhite);
    // Nothing lies under this point, and the first scene is empty, yet the click takes the movie
    // on to the second scene. From there the clip's labels, not a button object, make it turn blue
    // under the pointer.
    Click(150, 80);
    Step(3);
    EXPECT_EQ(Pixel(50, 50), kShownRed);
    player.MouseMove(50, 50, false);
    Step(3);
    EXPECT_EQ(Pixel(50, 50), kShownBlue);
}

TEST_F(ScriptOutput, Version4SupportClipsAnswerScripts)
{
    Configure([](SwfExportSettings& settings) {
        settings.version = 4;
        settings.mouseSupport = settings.sharedMathLibrary = settings.swf4PropertyEmulation = true;
    });
    CGraphicObj* square = AddSquare(Scene(), {50, 50});
    // Sixty turns of 7 degrees make 420, more than a full circle. The scales of 150 and 100 must
    // come back unchanged after that, so rounding may not build up in them.
    square->SetScriptText("onSelfEvent (press) { trace(_xmouseglobal); trace(Math.round(100 * Math.sindeg(30)));"
                          "trace(Math.round(Math.atan2deg(1, 1))); trace(Math.round(Math.sqrt(81)));"
                          "_xscale = 150; for (i = 0; i < 60; i++) _rotation += 7; trace(_xscale); trace(_yscale); }");
    Play();
    Click(55, 50);
    EXPECT_EQ(TakeTraces(), "55|50|45|9|150|100");
}

TEST_F(ScriptOutput, ExposedButtonsGetTheirClassOnce)
{
    Movie().SetExposeSwf6Properties(true);
    for (const double x : {20, 60})
        AddSquare(Scene(), {x, 50})->SetScriptText(QString("onSelfEvent (press) { trace(%1); }").arg(x));
    const QByteArray movie = Export();
    EXPECT_EQ(CountTags(movie, TagCode::ExportAssets), 2);
    // Three init actions for two buttons fit one shared class and one registration for each
    // button; a class written twice would make four.
    EXPECT_EQ(CountTags(movie, TagCode::DoInitAction), 3);
}

// Set on the wrapper clip, the properties of a button reach the button inside.
TEST_F(ScriptOutput, AnExposedButtonAnswersThroughItsWrapper)
{
    Movie().SetExposeSwf6Properties(true);
    for (const auto& [name, x] : {std::pair("b", 50), std::pair("c", 150)}) {
        CGraphicObj* square = AddSquare(Scene(), {double(x), 50});
        square->SetName(name);
        square->SetTargetable(true);
        square->SetScriptText(QString("onSelfEvent (press) { trace('%1'); }").arg(name));
    }
    // Writing goes to the clip and reading to its _button, or the other way round, so a value kept
    // on the wrapper alone would be noticed. As b ends up disabled, the clicks below trace c only.
    Scene().SetScriptText("onFrame (1) { b.enabled = false; trace(b._button.enabled); trace(c.enabled); "
                          "trace(c.useHandCursor); c.useHandCursor = false; trace(c._button.useHandCursor); }");
    const QByteArray movie = Export();
    ASSERT_EQ(movie.size() > 3 ? movie[3] : 0, 6);
    Play();
    EXPECT_EQ(TakeTraces(), "false|true|true|false");
    for (const int x : {50, 150}) {
        Click(x, 50);
        Step();
    }
    EXPECT_EQ(TakeTraces(), "c");
}

TEST_F(ScriptOutput, AScriptThatIsTooLongFailsTheExportEvenInsideAClip)
{
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    AddSquare(*clip, {0, 0});
    // The if has to jump over its whole body, and a jump in SWF actions has a signed 16-bit
    // offset. That limits the body to 32767 bytes, which 3000 assignments exceed.
    clip->SetScriptText("onFrame (1) { if (a) {" + QString("x = y + 1.5;").repeated(3000) + "} }");
    AddSquare(Scene(), {20, 20});
    EXPECT_TRUE(Export().isEmpty());
    ASSERT_EQ(Recorded().messages.size(), 1U);
    // The object whose frame was being written when the script grew too long tells, once.
    EXPECT_THAT(Recorded().LastText().toStdString(), testing::ContainsRegex("too long.*'Scene_1/clip"));
}

TEST_F(ScriptOutput, AFaultInAScriptIsReportedAndTheExportGoesOn)
{
    Scene().SetScriptText("onFrame (1) { x = ; }\nonFrame (2) { trace(2); }");
    // Drawing the stage must not report the fault; the export that Play starts does. The second
    // frame's handler still runs, so one bad handler does not take the others with it.
    StagePicture();
    EXPECT_THAT(Recorded().warningLines, testing::IsEmpty());
    Play();
    Step();
    EXPECT_EQ(TakeTraces(), "2");
    EXPECT_FALSE(Recorded().warningLines.filter("in script:").isEmpty());
}

// The writers compile nothing for a kind of event that its owner cannot have; a scene's writer does not even look.
TEST_F(ScriptOutput, AnEventKindTheOwnerCannotHaveIsReportedWhileTheRestRuns)
{
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    AddSquare(*clip, {0, 0});
    for (CSymbolObj* owner : std::initializer_list<CSymbolObj*>{&Scene(), clip}) {
        SCOPED_TRACE(owner->GetPathName().toStdString());
        owner->SetScriptText("onFrame (1) { trace('runs'); }\non (changed) { trace('never'); }");
        Play();
        EXPECT_EQ(TakeTraces(), "runs");
        EXPECT_FALSE(
            Recorded().warningLines.filter("Cannot have a changed event in '" + owner->GetPathName() + "'").isEmpty())
            << Recorded().warningLines.join(u'|').toStdString();
        // The scene is still part of the movie when the clip has its turn. Its script and the
        // warnings are cleared so that the clip's round starts without them.
        owner->SetScriptText({});
        Recorded().warningLines.clear();
    }
}

} // namespace zanvo
