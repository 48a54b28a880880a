#include "model/symbol/StageFixture.h"
#include "script/objects/ZSObjectWithExpressions.h"

namespace zanvo {
namespace {

using EffectObjTest = DocumentFixture;

TEST_F(EffectObjTest, TimingIsReadAndWrittenByName)
{
    CEffectObj effect;
    effect.SetStartFrame(5);
    effect.SetDuration(0);
    EXPECT_EQ(effect.GetDisplayName(), "unknown; Frame: 6");
    effect.SetNamedProperty("duration", 10);
    effect.SetNamedProperty("endFrame", 20);
    effect.SetName("a/b");
    EXPECT_EQ(effect.GetDisplayName(), "a_b; Type: unknown; Duration: 10 from 12 to 21");

    PlacingEffect instant;
    instant.SetDuration(4);
    EXPECT_EQ(instant.GetEndFrame(), 1);
}

TEST_F(EffectObjTest, TheStageStaysWithinASelectedEffect)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 1, 1});
    CEffectObj* effect = AddEffectAt(*box, 10, 10);
    box->SelectEffectPosition(0);
    EXPECT_EQ(Scene().GetCurrentFrame(), 19);
    effect->SetDuration(4);
    EXPECT_EQ(Scene().GetCurrentFrame(), 13);
    Scene().SetCurrentFrame(10, false);
    effect->SetDuration(2);
    EXPECT_EQ(Scene().GetCurrentFrame(), 10);
}

TEST_F(EffectObjTest, TheStartSetIsKeptOnlyWhileItIsUsed)
{
    CEffectObj effect;
    effect.SetStartPosition({20, 20}, false);
    EXPECT_TRUE(effect.IsStartSetDefault());

    effect.SetContinueFromPrevious(false);
    EffectTransformSet& start = effect.EditSettings().start;
    start = {.positionMode = kModeSetX | kModeAddY, .position = {1, 2}, .angles = {360, 450}};
    effect.SetStartFromMatrix({2, 0, 0, 2, 100.4, 999}, true);
    EXPECT_EQ(start.position, CDoublePoint(5, 2));
    EXPECT_EQ(start.scale, CDoublePoint(200, 200));
    EXPECT_EQ(start.angles, CDoublePoint(360, 450));
    effect.SetStartFromMatrix(CMatrix3::Rotation(120), false);
    EXPECT_EQ(start.angles, CDoublePoint(120, 210));

    effect.SetNamedProperty("continueFromPrevious", true);
    EXPECT_TRUE(effect.IsStartSetDefault());
}

TEST_F(EffectObjTest, AnEffectThatDoesNotMoveGrowsAboutTheReferencePoint)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    EffectTransformSet& end = AddEffectAt(*box, 0, 1)->EditSettings().end;
    end = {.scaleMode = kModeSetBoth, .scale = {200, 200}};
    EXPECT_EQ(box->GetMatrixAtFrame(0).TransformRect(box->GetBounds()).ToRect(), (IntRect{-100, -50, 300, 150}));
}

TEST_F(EffectObjTest, ColourTransformsComeBackAsTheyWereSet)
{
    CEffectObj effect;
    for (int multiplier = -256; multiplier <= 512; ++multiplier) {
        const CColorTransform color(multiplier, multiplier, 1, 255, 4, -3, 2, 1);
        effect.SetEndColorTransform(color);
        ASSERT_EQ(effect.GetEndColorTransform(), color) << multiplier;
        ASSERT_EQ(effect.IsVisibleAtEnd(), multiplier > 0);
    }
    effect.EditSettings().end = {.alphaMode = kModeSubtractX, .alphaPercent = 100};
    EXPECT_FALSE(effect.IsVisibleAtEnd());
}

TEST_F(EffectObjTest, AnEffectOnASoundIsNamedAfterItsEnvelope)
{
    auto* sound = AddNamed<TestSound>(Scene(), "sound");
    CEffectObj* effect = AddEffectAt(*sound, 0, 5);
    const std::pair<SoundEnvelope, QString> cases[] = {
        {{}, "Unchanged"},
        {{{1, 1}, {1, 1}}, "Reset to 100%"},
        {{{0.5, 0.5}, {0.5, 0.5}}, "unknown"},
        {{{-1, -1}, {1, 1}}, "Fade in"},
        {{{0, -1}, {0, -1}}, "Right channel only"},
        {{{-1, 0}, {0, -2}}, "Pan left to right"},
        {{{-1, -1}, {0.3, 0.3}}, "Ramp to 30%"},
        {{{0.1, 0.1}, {0.2, 0.9}}, "From 10% to 20%:90%"},
        {{{0.5, 0.25}, {-1, -1}}, "Jump to 50%:25%"},
    };
    for (const auto& [envelope, name] : cases) {
        effect->EditSettings().sound = envelope;
        EXPECT_EQ(effect->GetName(), name);
    }
    Movie().SetSoundSettings({.channelsIndex = 1});
    EXPECT_EQ(effect->GetName(), "Jump to 50%");
}

TEST(EffectRecordTest, EverySettingSurvives)
{
    CEffectObj effect;
    effect.SetStartFrame(3);
    effect.SetDuration(9);
    effect.SetContinueFromPrevious(false);
    effect.SetStartFromMatrix({1, 2, 3, 4, 5, 6}, false);
    effect.SetEndColorTransform({1, 2, 3, 4, 5, 6, 7, 8});
    effect.SetEasing(kEaseVideo, {2, false, true});
    effect.GetExpressions().SetExpression("a", "1 + 2");
    EffectSettings& settings = effect.EditSettings();
    settings.customParameters = {{"Speed", "speed", kCustomSlider, 1, 9, "4"}};
    settings.sound = {{0.1, 0.2}, {0.3, 0.4}};
    settings.video = {{1, 0.1, 0.2, 0.3, 4, 0.5}, {6, 0.7, 0.8, 0.9, 10, 1}};
    settings.videoEncoding = {true, false, true, 1, 2, 3, 4, 5, 6, true};

    CEffectObj loaded;
    LoadInto(loaded, Stored(effect));
    EXPECT_EQ(loaded.GetSettings(), settings);
    EXPECT_EQ(loaded.GetLastFrame(), 11);
    EXPECT_EQ(loaded.GetExpressions().GetExpression("a"), "1 + 2");
    ExpectEveryCutFails(Stored(effect), [](CArchive& ar) { CEffectObj().Serialize(ar); });

    effect.SetDurationRaw(std::numeric_limits<int>::max());
    EXPECT_THROW(LoadInto(loaded, Stored(effect)), CArchiveException);
}

TEST(EffectRecordTest, TheEarliestModesAreConverted)
{
    CArchive ar;
    CEffectObj().CZanvoObj::Serialize(ar);
    ar << quint8(4) << 2 << 5;
    ar << 0 << 0.0 << 0.0 << 1 << 7.0 << 8.0;       // positions
    ar << 1 << 0 << 0.0 << 0.0 << 2 << 50.0 << 0.0; // uniform end scale
    ar << 1 << 0 << 0.0 << 0.0 << 2 << 30.0 << 0.0; // uniform end angles
    ar << 0 << 0.0 << 0 << 0.0;                     // alpha
    ar << 0 << 0 << 0 << 1;                         // page mask, uniform start flags, reset at start
    CEffectObj effect;
    LoadInto(effect, ar.Data());
    const EffectSettings& settings = effect.GetSettings();
    EXPECT_EQ(settings.end,
              (EffectTransformSet{kModeAddBoth, {7, 8}, kModeSetBoth, {50, 50}, kModeSetBoth, {30, 120}}));
    EXPECT_TRUE(settings.resetAtStart && settings.continueFromPrevious && !settings.smoothMotionPathAtKeyframe);
}

} // namespace
} // namespace zanvo
