/*
 * Checks scenes and movie clips: their names, frame counts, options and labels, and how redraws,
 * masks, undo and sound settings pass between a timeline and what holds it. Many options are set
 * and read by name, the way scripts do it, with PropertyOf answering nullopt for a property the
 * object does not have. Names are cleaned when they are set, so lookups use the cleaned form. New
 * clips take defaults from the stored profile, which setters on another clip can change.
 */
#include "model/symbol/StageFixture.h"
#include "model/symbol/SymbolEditor.h"
#include "platform/Options.h"
#include "script/objects/ZSValue.h"

#include <QCoreApplication>

namespace zanvo {
namespace {

using SceneObjTest = DocumentFixture;
using SpriteObjTest = DocumentFixture;

class DeviceText : public CSymbolObj {
public:
    using CSymbolObj::CSymbolObj;
    bool IsDrawnWithDeviceFont() const override { return true; }
};

std::optional<CZSValue> PropertyOf(CZanvoObj& object, const QString& name)
{
    CZSValue value;
    return object.GetNamedProperty(name, value) ? std::optional(value) : std::nullopt;
}

TEST_F(SceneObjTest, OnlyTheFirstSceneHasAFrameWhileEmpty)
{
    CSceneObj& first = Scene();
    CSceneObj* second = AddNamed<CSceneObj>(Movie(), "1/a.b");
    // A name may not start with a digit or hold a slash or dot, so one underscore goes in front
    // and one replaces each of those characters.
    EXPECT_EQ(second->GetName(), "_1_a_b");
    EXPECT_EQ(std::pair(first.GetFrameCount(), second->GetFrameCount()), std::pair(1, 0));
    CGraphicObj* box = AddBox(*second, {0, 0, 1, 1});
    EXPECT_EQ(second->GetFrameCount(), 1);
    AddEffectAt(*box, 5, 10);
    // Ten frames from 5 end at 14, which makes 15 counted from 0; the empty frames before the
    // effect count too.
    EXPECT_EQ(PropertyOf(*second, "totalFrames"), CZSValue(15));
    EXPECT_NE(first.GetLoadEventName(), second->GetLoadEventName());
}

TEST_F(SceneObjTest, ScriptsChangeOptionsByName)
{
    const std::pair<QString, CZSValue> values[] = {
        {"clickLinkUrl", u"page.html"},
        {"clickLinkFrame", u"_blank"},
        {"clickAdvance", true},
        {"labelScene", true},
        {"anchor", true},
        {"overlap", 3},
        {"firstFrame", 7},
        {"currentFrame", 9},
        {"backgroundColor", 0x40000000},
    };
    for (const auto& [name, value] : values) {
        EXPECT_TRUE(Scene().SetNamedProperty(name, value));
        EXPECT_EQ(PropertyOf(Scene(), name), value) << name.toStdString();
    }
    // The high byte 0x40, 64 of 255, is the opacity of black. Over white that leaves 255 - 64 =
    // 191 in each channel.
    EXPECT_EQ(Scene().GetBackgroundColor(true), CColor(191, 191, 191));
    Scene().SetNamedProperty("currentFrame", -5);
    EXPECT_EQ(Scene().GetCurrentFrame(), kNoFrame);

    Scene().SetNamedProperty("stopAtEnd", true);
    EXPECT_TRUE(Scene().GetStopAtEnd());
    // The loop has left clickAdvance on and overlap at 3, and stopAtEnd has just been set, so all
    // three have something to lose when the scene becomes a background.
    Scene().SetNamedProperty("background", true);
    const SceneOptions& options = Scene().GetOptions();
    EXPECT_FALSE(options.stopAtEnd || options.clickAdvance || options.overlap);
    EXPECT_EQ(PropertyOf(*AddNamed<CSpriteObj>(Scene(), "clip"), "clickLinkUrl"), std::nullopt);
}

TEST_F(SceneObjTest, ASceneIsFoundByItsLabelAcrossTheMovie)
{
    CSceneObj& first = Scene();
    CSceneObj* second = AddNamed<CSceneObj>(Movie(), "2nd act");
    // The output frame is set by hand, as nothing is exported here. The search answers with it
    // once the scene carries a label, and ignores case. Later 2nd-act is cleaned to the same
    // label, which ends its being unique.
    second->GetSceneOutput().swfFrame = 40;
    EXPECT_EQ(first.FindMovieFrameLabel("_2ND_act").frame, kNoFrame);
    second->SetLabelScene(true);
    EXPECT_EQ(first.FindMovieFrameLabel("_2ND_act").frame, 40);
    AddNamed<CSceneObj>(Movie(), "2nd-act")->SetLabelScene(true);
    EXPECT_FALSE(first.FindMovieFrameLabel("_2nd_act").unique);
}

TEST_F(SceneObjTest, AFrameScriptLabelWinsOverTheScenesOwn)
{
    CSceneObj* scene = AddNamed<CSceneObj>(Movie(), "intro");
    scene->SetLabelScene(true);
    EXPECT_EQ(scene->FindFrameLabel("INTRO").frame, 0);
    scene->SetScriptText("onFrame (5) { setLabel('intro'); }");
    const FrameLabelMatch declared = scene->FindFrameLabel("intro");
    // The script's label on frame 4 takes the place of the scene's own at 0 and does not count as
    // a duplicate of it. Two script labels do clash, whatever the case of their letters: the first
    // is answered and unique turns false.
    EXPECT_EQ(std::pair(declared.frame, declared.unique), std::pair(4, true));
    scene->SetScriptText("onFrame (5) { setLabel('intro'); } onFrame (8) { setLabel('Intro'); }");
    const FrameLabelMatch twice = scene->FindFrameLabel("intro");
    EXPECT_EQ(std::pair(twice.frame, twice.unique), std::pair(4, false));
}

// A scene's load variable must not change hands when the scenes are put in another order.
TEST_F(SceneObjTest, TheLoadVariableStaysWithItsScene)
{
    const CSceneObj& first = Scene();
    CSceneObj* second = AddNamed<CSceneObj>(Movie(), "second");
    const QString firstName = first.GetLoadEventName();
    const QString secondName = second->GetLoadEventName();
    EXPECT_TRUE(firstName.startsWith("_load"));
    ASSERT_TRUE(Movie().MoveChildUp(Movie().GetChildPosition(second)));
    EXPECT_EQ(first.GetLoadEventName(), firstName);
    EXPECT_EQ(second->GetLoadEventName(), secondName);
}

// A timeline that fills the stage is redrawn in every view; a clip shown in place only where it lies.
TEST_F(SceneObjTest, InvalidatingATimelineOnTheStageUpdatesEveryView)
{
    struct Views : DocumentObserver {
        void OnUpdateViews(ViewHint) override { updates += 'U'; }
        void OnInvalidateStage() override { updates += 'S'; }
        void OnInvalidateObject(const CZanvoObj&, bool) override { updates += 'O'; }
        QString updates;
    } views;
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    document.AddObserver(views);
    Scene().Invalidate();
    const QString scene = std::exchange(views.updates, {});
    clip->Invalidate();
    document.RemoveObserver(views);
    EXPECT_EQ(scene, "SU");
    EXPECT_EQ(views.updates, "O");
}

TEST_F(SceneObjTest, ACopyHasGuidesOfItsOwn)
{
    Scene().AddGuideLine(false, 200, true);
    auto copy = std::make_unique<CSceneObj>(Scene(), nullptr);
    EXPECT_EQ(*copy->GetGuideLine(0), (CGuideLine{false, 200}));
    // If the two shared their guides, this change or the reset after it would reach the scene's
    // line at 200.
    copy->GetGuideLine(0)->position = 1;
    copy.reset();
    EXPECT_EQ(Scene().GetGuideLine(0)->position, 200);
    EXPECT_EQ(Scene().GetGuideLine(1), nullptr);
    document.Undo();
    EXPECT_EQ(Scene().GetGuideLineCount(), 0);
}

TEST_F(SpriteObjTest, NewClipsTakeTheUsersDefaults)
{
    CSpriteObj fresh(nullptr);
    EXPECT_TRUE(!fresh.GetStopAtEnd() && fresh.GetShowCheckerboard() && fresh.IsTargetable());
    // This setter and the next also store their values as defaults for new clips, as the clip
    // called next shows. Loop stored as 0 turns its stop at the end on.
    fresh.SetShowCheckerboard(false);
    fresh.SetBackgroundColor({1, 2, 3});
    WriteProfileInt(u"Sprite", u"Loop", 0);
    WriteProfileInt(u"Soundtrack", u"BitsADPCM", 3);
    CSpriteObj next(nullptr);
    EXPECT_TRUE(next.GetStopAtEnd() && !next.GetShowCheckerboard());
    EXPECT_EQ(next.GetBackgroundColor(false), CColor(1, 2, 3));
    EXPECT_EQ(next.GetAdpcmBits(), 3);
    next.SetName("1 up");
    EXPECT_EQ(next.GetName(), "_1_up");
    // A word reserved by the script language gets its underscore behind it, where a leading digit
    // gets one in front.
    next.SetName("break");
    EXPECT_EQ(next.GetName(), "break_");
}

TEST_F(SpriteObjTest, AScriptWritingWhatAPropertyAlreadyReadsChangesNothing)
{
    // The symbol editor shows no checkerboard whatever its own setting, which stays as it is.
    CSymbolEditor editor(nullptr);
    EXPECT_TRUE(editor.SetNamedProperty("checkerboardBackground", false));
    editor.SetNamedProperty("masked", true);
    // 7 is the fallback passed in, so getting it back means nothing was stored. Writing false
    // still counts as a success, because the property exists and already reads false.
    EXPECT_EQ(GetProfileInt(u"Sprite", u"ShowCheckerboardBgnd", 7), 7);
    EXPECT_TRUE(editor.IsMasked());
    CSymbolEditor other(nullptr);
    EXPECT_TRUE(other.CSpriteObj::GetShowCheckerboard());
}

TEST_F(SpriteObjTest, AnInstanceIsMaskedAndMeasuredLikeItsSymbol)
{
    CSpriteObj* symbol = AddNamed<CSpriteObj>(Library(), "window");
    AddBox(*symbol, {0, 0, 1000, 1000});
    AddBox(*symbol, {100, 100, 200, 200});
    CSpriteObj* instance = AddInstance(Scene(), "window");
    EXPECT_EQ(instance->GetBounds(), CDoubleRect(0, 0, 1000, 1000));
    // Set through the instance, the mask lands on the symbol, and the second box limits both to
    // {100, 100, 200, 200}. The symbol's stage bounds still measure its full content, 1000 wide.
    instance->SetNamedProperty("masked", true);
    EXPECT_TRUE(symbol->IsMasked());
    EXPECT_EQ(instance->GetBounds(), CDoubleRect(100, 100, 200, 200));
    EXPECT_EQ(symbol->GetBoundsInParent(), CDoubleRect(100, 100, 200, 200));
    EXPECT_EQ(symbol->GetStageBounds(0, true, false).Width(), 1000);
    EXPECT_FALSE(instance->SupportsEvents());

    // The symbol now holds an instance of itself, so measuring has to stop somewhere instead of
    // recursing without end.
    AddInstance(*symbol, "window");
    EXPECT_NO_FATAL_FAILURE(instance->GetBounds());
    EXPECT_FALSE(instance->IsTriangle());
}

TEST_F(SpriteObjTest, ADeviceFontCannotMaskAndIsReportedOnce)
{
    CSpriteObj* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    AddNamed<DeviceText>(*clip, "text");
    clip->SetMasked(true);
    // Not while the question is asked, which happens while the stage paints, but once that is done.
    EXPECT_FALSE(clip->UsesMask() || clip->UsesMask());
    EXPECT_TRUE(Recorded().messages.empty());
    QCoreApplication::processEvents();
    // Asking again after the message has been given must not queue a second one, so the events are
    // run once more before counting.
    EXPECT_FALSE(clip->UsesMask());
    QCoreApplication::processEvents();
    ASSERT_EQ(Recorded().messages.size(), 1U);
    EXPECT_TRUE(Recorded().messages[0].text.contains("Movie Clip 'clip' is a device font"));
}

TEST_F(SpriteObjTest, OpeningAndClosingCanBeUndone)
{
    CSpriteObj* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    clip->SetCurrentFrame(4, false);
    clip->Collapse();
    EXPECT_EQ(clip->GetCurrentFrame(), kNoFrame);
    SetOptionOpenSpriteOnDoubleClick(true);
    clip->SetExpanded(true);
    EXPECT_TRUE(clip->IsTimelineShown());
    EXPECT_EQ(clip->GetRefPointType(), kRefOrigin);
    document.Undo();
    // Looked up afresh, as clip may no longer point to what the document holds after the undo.
    const CSymbolObj* restored = Movie().GetFirstChild()->GetSymbolAtPosition(0);
    EXPECT_FALSE(restored->IsExpanded() || restored->IsTimelineShown());
}

TEST_F(SpriteObjTest, SoundSettingsComeFromTheMovieOrTheNearestClipThatHasItsOwn)
{
    using Sound = SoundExportSettings;
    CSpriteObj outer(nullptr);
    CSpriteObj* inner = AddNamed<CSpriteObj>(outer, "inner");
    const auto rateFor = [&](int choice, int compression) {
        outer.SetOwnSoundSettings(
            {.encoding = {.compression = compression, .sampleRateIndex = choice}, .useParentSettings = false});
        return inner->GetSampleRate();
    };
    // The same index 1 gives 5512 for ADPCM but 11025 for MP3. With no sounds to go by yet, the
    // lowest choice ends at 44100 and the highest at 11025, the opposite of what their names
    // suggest.
    EXPECT_EQ(rateFor(1, Sound::kAdpcm), 5512);
    EXPECT_EQ(rateFor(1, Sound::kMp3), 11025);
    EXPECT_EQ(rateFor(Sound::kLowest, Sound::kMp3), 44100);
    EXPECT_EQ(rateFor(Sound::kHighestSampleRate, Sound::kMp3), 11025);
    AddNamed<TestSound>(*inner, "a");
    AddNamed<TestSound>(*inner, "b")->format = {11025, 1, 1};
    // Now b has 11025 and a keeps TestSound's own format at 22050, so the lowest and highest
    // choices follow real sounds.
    EXPECT_EQ(rateFor(Sound::kLowest, Sound::kAdpcm), 11025);
    EXPECT_EQ(rateFor(Sound::kHighestSampleRate, Sound::kAdpcm), 22050);
    EXPECT_EQ(inner->GetChannels(), 2);
    EXPECT_FALSE(inner->IsEightBitSound());

    outer.SetParent(&Scene());
    // With a movie above it, the movie's settings win, though outer still holds ADPCM settings of
    // its own.
    EXPECT_EQ(inner->GetSoundCompression(), Sound::kMp3);
    EXPECT_EQ(inner->GetSampleRateIndex(), Movie().GetSoundSettings().sampleRateIndex);
    EXPECT_EQ(CSceneObj().GetSampleRate(), 0);
}

} // namespace
} // namespace zanvo
