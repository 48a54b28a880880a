/*
 * Checks the exchange between an effect and the pages of its property sheet: which pages it
 * offers, what loading puts into a page and what applying stores. The usual path is to let
 * EditPage change some page values, then to read the settings directly or through a freshly loaded
 * page. Stored and shown values differ in unit, reference point and angle convention, so many
 * tests follow a number both ways. Some pages also depend on the effects before this one or on the
 * movie's sound settings, which the tests therefore set up first.
 */
#include "effects/EffectFixture.h"
#include "effects/EffectOptions.h"
#include "effects/pages/CommonPages.h"
#include "effects/pages/PageExchange.h"
#include "effects/simple/EffectBlur.h"
#include "effects/text/TextEffectWithCameraObj.h"
#include "model/symbol/SpriteObj.h"

namespace zanvo {
namespace {

using enum EffectPageId;

class EffectPagesTest : public EffectFixture {
protected:
    // Custom editing is a switch outside the fixture. Left on by one test, it would change the
    // pages that later tests see.
    ~EffectPagesTest() override { SetCustomEditing(false); }

    CSymbolObj& box = AddCentredBox();
};

TEST_F(EffectPagesTest, EachKindChoosesItsPages)
{
    EXPECT_EQ(Append(box, kAddRemove).GetPages(), EffectPageList{});
    EXPECT_EQ(Append(box, kAddPlace).GetPages(), EffectPageList{Start});
    // The same move effect offers an audio page when its target is a sound.
    EXPECT_EQ(Append(*AddNamed<TestSound>(Scene(), {}), kAddMove).GetPages(), (EffectPageList{End, Easing, Audio}));

    CEffectObj& camera = *AddEffectAt<CTextEffectWithCameraObj>(box, 5, 5);
    EXPECT_EQ(camera.GetPages(), (EffectPageList{Camera, Cascade}));
    // The extra tabs bring the common pages, but the start page needs an effect that does not
    // continue from the previous one, hence the next line.
    EnableShowMoreTabs();
    camera.SetContinueFromPrevious(false);
    EXPECT_EQ(camera.GetPages(), (EffectPageList{Camera, Cascade, Start, End, Easing}));
    EXPECT_EQ(Append(box, kAddRepeatFrames).GetPages(), EffectPageList{RepeatFrames});

    DisableShowMoreTabs();
    // The custom page needs a row to show, so one empty row is enough here.
    camera.EditSettings().customParameters.resize(1);
    camera.SetOnlyCustomPage(true);
    EXPECT_EQ(camera.GetPages(), EffectPageList{Custom});
    kOptionAllowAuthoring.Set(true);
    // While custom editing is on, the restriction to the custom page no longer hides the effect's
    // own pages, and the defining page comes first.
    SetCustomEditing(true);
    EXPECT_EQ(camera.GetPages(), (EffectPageList{EditCustom, Custom, Camera, Cascade}));

    // A page of a kind that the effect does not have is refused for loading and for applying. Both
    // calls run, since the second is skipped only if the first succeeds.
    EffectPage<BlurValues> foreign;
    EXPECT_FALSE(camera.LoadPage(foreign) || camera.ApplyPage(foreign));
}

TEST_F(EffectPagesTest, PagesAppliedAsLoadedChangeNothing)
{
    // The values are awkward on purpose: a skewed matrix, and a contrast of 0.07, which times 100
    // is not exactly 7 in binary floating point. Showing and storing them again must not count as
    // a change.
    CEffectObj& effect = *AddEffectAt<CTextEffectWithCameraObj>(AddLetters(), 0, 7);
    effect.SetEndFromMatrix({1, 0.3, 0.2, 2, 333, 777}, false);
    effect.EditSettings().video.start.contrast = 0.07;
    // Loads and applies a page of each given type with an edit that does nothing. The fold stops
    // at the first page that reports a change.
    const auto applies = [&]<class... Values>(Values...) { return (EditPage<Values>(effect, [](auto&) {}) || ...); };
    EXPECT_FALSE(applies(StartPageValues(), EndPageValues(), EasingPageValues(), AudioPageValues(), VideoPageValues(),
                         CustomPageValues(), EditCustomPageValues(), CascadePageValues(), CameraSettings()));
    EXPECT_FALSE(effect.ApplySheetHeader(effect.GetSheetHeader()));
    EXPECT_FALSE(effect.TakeSettingsChanged());
}

TEST_F(EffectPagesTest, TheHeaderRenamesAndPushesLaterEffectsBack)
{
    CEffectObj& first = Append(box, kAddMove);
    const CEffectObj& second = Append(box, kAddMove);
    // CON is a reserved device name on Windows and gets an underscore in front. The new duration
    // of 15 moves the following effect to frame 15.
    EXPECT_TRUE(first.ApplySheetHeader({.name = "CON", .duration = 15, .continueFromPrevious = false}));
    EXPECT_EQ(first.GetName(), "_CON");
    EXPECT_EQ(second.GetStartFrame(), 15);
    EXPECT_TRUE(first.UsesStartSet() && first.TakeSettingsChanged());
}

TEST_F(EffectPagesTest, AnEndPageClearsTheStartSetThatTheEffectDoesNotUse)
{
    CEffectObj& move = Append(box, kAddMove);
    for (const bool continues : {true, false}) {
        // Name and duration are passed back as they are, so that continuing is the one thing the
        // header changes.
        move.ApplySheetHeader(
            {.name = move.GetName(), .duration = move.GetDuration(), .continueFromPrevious = continues});
        // The position goes straight into the effect, past the pages; applying the end page
        // unchanged then decides whether it may stay.
        move.SetStartPosition({200, 0}, false);
        EditPage<EndPageValues>(move, [](auto&) {});
        EXPECT_EQ(move.IsStartSetDefault(), continues);
    }
}

TEST_F(EffectPagesTest, TransformPagesShowTheReferencePointAndUprightAngles)
{
    box.SetRefPointType(kRefCustom, false);
    // Twenty raw units make one unit on the page, so this reference point lies at 20 and 10.
    box.SetCustomRefPointRaw({400, 200});
    CEffectObj& place = Append(box, kAddPlace);
    EXPECT_TRUE(EditPage<StartPageValues>(place, [](auto& page) {
        page.positionMode = kModeSetX | kModeAddY;
        page.position = {150, 5};
        page.angleMode = kModeSetBoth;
        page.angles = {30, 30};
    }));
    // X is set as an absolute place: 150 on the page less the reference point's 20 is stored as
    // 130. Y is an offset in add mode and stays 5.
    EXPECT_EQ(place.GetSettings().end.position, CDoublePoint(130, 5));
    // The page shows an unskewed turn as two equal angles, while the settings hold the direction
    // of the Y axis, 90 degrees further on.
    EXPECT_EQ(place.GetSettings().end.angles, CDoublePoint(30, 120));
    // For a placing effect the start page edits the end set; the start set remains untouched.
    EXPECT_TRUE(place.IsStartSetDefault());
    EXPECT_EQ(PageOf<StartPageValues>(place).position, CDoublePoint(150, 5));
    EXPECT_EQ(PageOf<StartPageValues>(place).optionMask, kDisableOrientation);
    EXPECT_EQ(PageOf<StartPageValues>(Append(box, kAddFadeIn)).optionMask, kDisableAlpha | kDisableOrientation);
}

TEST_F(EffectPagesTest, EveryVolumeChoiceComesBack)
{
    CSymbolObj& sound = *AddNamed<TestSound>(Scene(), {});
    // The effect before ends at half volume, which is what comes in to the effect under test. That
    // is where the 50s in the table come from.
    Append(sound, kAddMove).EditSettings().sound.end = {0.5, 0.5};
    CEffectObj& effect = Append(sound, kAddMove);
    // Rows are in the order of the pattern numbers, with start left, start right, end left and end
    // right in each. A new pattern needs its row at the matching place.
    const std::array<double, 4> shown[] = {{50, 50, 50, 50}, {100, 100, 100, 100}, {0, 0, 0, 0},     {50, 50, 100, 100},
                                           {50, 50, 0, 0},   {50, 0, 50, 0},       {0, 50, 0, 50},   {50, 0, 0, 50},
                                           {0, 50, 50, 0},   {25, 100, 25, 100},   {50, 50, 75, 75}, {25, 100, 75, 75}};
    for (int pattern = 0; pattern <= kEnvelopeFromTo; ++pattern) {
        // The volumes matter to the patterns that take them from the page. In the last row 140 is
        // limited to 100, and the linked end channels both show 75 instead of 75 and 5.
        EditPage<AudioPageValues>(effect,
                                  [&](AudioPageValues& page) { page = {false, pattern, false, true, 25, 140, 75, 5}; });
        const auto page = PageOf<AudioPageValues>(effect);
        EXPECT_EQ(page.pattern, pattern);
        EXPECT_EQ((std::array{page.startLeft, page.startRight, page.endLeft, page.endRight}), shown[pattern])
            << pattern;
    }

    effect.EditSettings().sound = SoundEnvelope::FadeIn();
    EffectPage<AudioPageValues> page;
    // A fade in is also a ramp to 100%. Where both patterns fit, loading keeps the one the page
    // already has.
    page.pattern = kEnvelopeRampTo;
    effect.LoadPage(page);
    EXPECT_EQ(page.pattern, kEnvelopeRampTo);

    // A free envelope whose start carries on shows the volume that comes in, never a negative percentage, so that
    // applying the page unchanged keeps the sound as it was.
    effect.EditSettings().sound = {{SoundEnvelope::kUnchanged, 0.6}, {0.2, 0.8}};
    effect.LoadPage(page);
    EXPECT_EQ(page.pattern, kEnvelopeFromTo);
    // The left start has no volume of its own and shows the incoming 50; the other three are the
    // stored values as percentages.
    EXPECT_EQ((std::array{page.startLeft, page.startRight, page.endLeft, page.endRight}),
              (std::array<double, 4>{50, 60, 20, 80}));

    // Shown for a mono sound, the right channel becomes the left.
    effect.EditSettings().sound = {{0.4, 0.6}, {0.2, 0.8}};
    // Both flags are cleared first, so that finding them set afterwards shows that loading did it.
    page.startLinked = page.endLinked = false;
    Movie().SetSoundSettings({.channelsIndex = 1});
    effect.LoadPage(page);
    // Loading the page writes to the effect here, not just to the page: for a mono sound the left
    // values are copied over the right ones.
    EXPECT_EQ(effect.GetSettings().sound, (SoundEnvelope{{0.4, 0.4}, {0.2, 0.2}}));
    EXPECT_TRUE(page.startLinked && page.endLinked);
}

// Over within a frame.
class ClickSound : public TestSound {
public:
    using TestSound::TestSound;
    // Short enough that the sound does not lengthen the clip it is placed in, which the test below
    // relies on.
    double GetSoundDuration() const override { return 0.01; }
};

TEST_F(EffectPagesTest, InAClipOfOneFrameTheSoundEndsAsItStarts)
{
    auto& clip = *AddNamed<CSpriteObj>(Scene(), "clip");
    CSymbolObj& sound = *AddNamed<ClickSound>(clip, {});
    CEffectObj& effect = Append(sound, kAddMove);
    effect.SetDuration(1);
    // The rest of the test has meaning only if neither the sound nor its effect has stretched the
    // clip beyond one frame.
    ASSERT_EQ(clip.GetFrameCount(), 1);
    EXPECT_TRUE(IsInSingleFrameTimeline(effect));
    effect.EditSettings().sound = {{0.4, 0.6}, {0.2, 0.8}};
    EffectPage<AudioPageValues> page;
    page.startLinked = page.endLinked = false;
    effect.LoadPage(page);
    // There is no later frame in which to reach the end volumes, so the start's 40 and 60 are
    // shown at the end as well, in place of 20 and 80.
    EXPECT_EQ((std::array{page.startLeft, page.startRight, page.endLeft, page.endRight}),
              (std::array<double, 4>{40, 60, 40, 60}));
    EXPECT_TRUE(page.startLinked && page.endLinked);
    EXPECT_FALSE(IsInSingleFrameTimeline(Append(box, kAddMove)));
}

TEST_F(EffectPagesTest, TheVideoPageClampsAndShowsWhatIsInForce)
{
    CEffectObj& first = Append(box, kAddMove);
    // A value is stored only if its box is ticked: the quality of 50 and the contrast of 40 are
    // dropped. Those that are stored are limited, 70000 to 65535 and a hue of 200 to 180, and
    // percentages become fractions, 30 to 0.3.
    EXPECT_TRUE(EditPage<VideoPageValues>(first, [](auto& page) {
        page.keyframeIntervalBox = true;
        page.keyframeInterval = 70000;
        page.keyframeQuality = 50;
        page.start.hue = {true, 200};
        page.start.saturation = {true, 30};
        page.start.contrast = {false, 40};
        page.end.backgroundColor = {true, 0x0000FF};
    }));
    EXPECT_EQ(first.GetSettings().videoEncoding, VideoEncodingOverrides{.keyframeInterval = 65535});
    EXPECT_EQ(first.GetSettings().video.start, (VideoPicture{.saturation = 0.3, .hue = 180}));

    // An effect with no video values of its own shows those left in force by the effect before it,
    // with the boxes unticked. The quality shows 8, since the 50 was never stored.
    const auto next = PageOf<VideoPageValues>(Append(box, kAddMove));
    EXPECT_FALSE(next.keyframeIntervalBox);
    EXPECT_EQ(next.keyframeInterval, 65535);
    EXPECT_EQ(next.keyframeQuality, 8);
    EXPECT_EQ(next.end, (PicturePageValues{{false, 0xFF}, {}, {}, {false, 30}, {false, 180}, {false, 100}}));

    // An undefined colour is stored as the one shown, marked by its top byte.
    EXPECT_TRUE(EditPage<VideoPageValues>(first, [](auto& page) { page.start.backgroundColor = {false, 0x123456}; }));
    EXPECT_EQ(static_cast<quint32>(first.GetSettings().video.start.backgroundColor), 0xFF123456u);
    EXPECT_FALSE(first.GetSettings().video.start.HasBackgroundColor());
}

TEST_F(EffectPagesTest, ExpressionsFollowTheDurationAndEachOther)
{
    auto& effect = *AddEffectAt<CTextEffectWithCameraObj>(AddLetters(), 0, 10);
    EditPage<CameraSettings>(effect, [](auto& page) {
        page.zoom.end = 7;
        // The key is looked up from the field's address, which ties the expression to the field
        // without spelling the key out.
        page.expressions[ParameterTable::Of(page).GetKeyOf(&page.roll.end)] = "_eduration*2";
        page.expressions["_camerarotatestart"] = "_camerarotateend + _camerazoomend + _coverlap";
        // For a yes or no value the result is cut to a whole number, so 0.9 counts as no.
        page.expressions["_cameraisperspective"] = "0.9";
        // This expression is incomplete; it must leave the zoom start at 0 and not disturb the
        // others.
        page.expressions["_camerazoomstart"] = "1 +";
    });
    // The new duration alone has to bring the results up to date: the roll's end becomes 30 * 2 =
    // 60, and its start, which refers to that end, becomes 60 + 7 + 3 = 70.
    effect.SetDuration(30);
    EXPECT_EQ(effect.GetCamera().roll, (AnimatedValue{70, 0, 60}));
    EXPECT_FALSE(effect.GetCamera().perspective);
    EXPECT_EQ(effect.GetCamera().zoom.start, 0);

    EditPage<CameraSettings>(effect, [](auto& page) {
        page.roll.end = 1;
        // Assigning the map discards the earlier expressions, so the 1 typed for the roll's end
        // stays. The two new ones refer to each other and must end without a result, leaving 0.
        page.expressions = {{"_cameraxposend", "_camerayposend"}, {"_camerayposend", "_cameraxposend"}};
    });
    EXPECT_EQ(effect.GetCamera().roll.end, 1);
    EXPECT_EQ(effect.GetCamera().position.x.end, 0);
}

TEST_F(EffectPagesTest, CustomParametersDriveKeys)
{
    auto& effect = *AddEffectAt<CTextEffectWithCameraObj>(box, 0, 10);
    // The expression uses names that no row defines yet; they are resolved once the rows below
    // exist.
    effect.GetExpressions().SetExpression("_camerarotateend", "on ? tint : 1");
    EditPage<EditCustomPageValues>(effect, [](auto& page) {
        page.rows[0].name = "_camerazoomend";
        page.rows[1].name = "on";
        page.rows[1].type = kCustomCheck;
        page.rows[2].name = "tint";
        page.rows[2].type = kCustomColor;
    });
    EditPage<CustomPageValues>(effect, [](auto& page) {
        // With a duration of 10 this gives 40 for the key that the row is named after.
        page.rows[0].valueText = "4*_eduration";
        page.rows[1].checked = true;
        page.rows[2].color = 0xFF0000;
        page.rows[5].valueText = "no such row";
    });
    // The rows that the defining page has given a type are all kept.
    EXPECT_EQ(effect.GetSettings().customParameters.size(), size_t(kCustomPageRows));
    EXPECT_EQ(effect.GetCamera().zoom.end, 40);
    // The ticked box counts as true, so the expression yields the colour as a plain number.
    EXPECT_EQ(effect.GetCamera().roll.end, 0xFF0000);

    // Editing a definition must not reset the value entered for that row on the other page.
    EditPage<EditCustomPageValues>(effect, [](auto& page) { page.rows[2].prompt = "Tint"; });
    EXPECT_EQ(PageOf<CustomPageValues>(effect).rows[2].color, 0xFF0000U);
}

TEST_F(EffectPagesTest, CustomValuesAreTextsThatReplaceTheKeysOwnExpressions)
{
    auto& effect = *AddEffectAt<CTextEffectWithCameraObj>(box, 0, 10);
    effect.EditSettings().customParameters = {{"On", "on", kCustomCheck, 0, 0, "0"},
                                              {"Tint", "tint", kCustomColor, 0, 0, "255"},
                                              {"Zoom", "_camerazoomend", kCustomEdit, 0, 0, "40"}};
    // The expression deliberately disagrees with the row's 40, which shows whether applying the
    // page has touched it.
    effect.GetExpressions().SetExpression("_camerazoomend", "3");
    // Without an edit nothing is passed on from the rows, so the 3 survives.
    EXPECT_FALSE(EditPage<CustomPageValues>(effect, [](auto&) {}));
    EXPECT_FALSE(effect.TakeSettingsChanged());
    EXPECT_EQ(effect.GetExpression("_camerazoomend"), "3");

    // Once something is changed, all rows take effect, also the zoom row that was not edited: its
    // 40 replaces the 3. The text in the fifth row is dropped, as only three rows exist.
    EXPECT_TRUE(EditPage<CustomPageValues>(effect, [](auto& page) {
        page.rows[0].checked = true;
        page.rows[1].color = 0xFF0000;
        page.rows[4].valueText = "beyond the rows";
    }));
    EXPECT_TRUE(effect.TakeSettingsChanged());
    // This refers to the effect's own vector and so shows the later edits too, including its
    // growth to the full number of rows.
    const auto& rows = effect.GetSettings().customParameters;
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].valueText, "1");
    // Values are kept as decimal text: 0xFF0000 is 16711680.
    EXPECT_EQ(rows[1].valueText, "16711680");
    EXPECT_EQ(effect.GetExpression("_camerazoomend"), "40");
    EXPECT_EQ(effect.GetCamera().zoom.end, 40);
    const CustomPageValues shown = PageOf<CustomPageValues>(effect);
    EXPECT_TRUE(shown.rows[0].checked);
    EXPECT_EQ(shown.rows[1].color, 0xFF0000U);

    // An emptied value removes the expression of that name instead of storing an empty one.
    EditPage<CustomPageValues>(effect, [](auto& page) { page.rows[2].valueText.clear(); });
    EXPECT_FALSE(effect.GetExpressions().HasExpression("_camerazoomend"));
    EditPage<EditCustomPageValues>(effect, [](auto& page) { page.rows[0].prompt = "Lit"; });
    EXPECT_EQ(rows.size(), size_t(kCustomPageRows));
    EXPECT_EQ(rows[1].valueText, "16711680");
}

TEST_F(EffectPagesTest, AnEffectIsNamedAsAFileCanBe)
{
    CEffectObj& blur = *AddEffectAt<CEffectBlur>(box, 0, 10);
    // Names are stored so that they can serve as file names: a reserved Windows device name gets
    // an underscore in front, and leading dots are replaced one by one.
    for (const auto& [name, stored] : {std::pair{"Soft", "Soft"}, {"CON", "_CON"}, {"..soft", "__soft"}}) {
        blur.SetName(name);
        EXPECT_EQ(blur.CZanvoObj::GetName(), stored);
    }
    // The name an effect would show anyway is stored as empty, so GetName falls back to the
    // descriptive one.
    blur.SetName(blur.GetDescriptiveName());
    EXPECT_TRUE(blur.CZanvoObj::GetName().isEmpty());
    EXPECT_EQ(blur.GetName(), "Blur");
}

} // namespace
} // namespace zanvo
