/*
 * Plays the simple effects on a small stage and compares the pictures with values worked out by
 * hand. Most tests append effects to a centred box, alter them through EditSettings or their page
 * values, and call Play, whose frames run on past the last effect, so that the final picture shows
 * how the object is left. Others look at settings, records or blur images directly. Frames are
 * measured in pixels, boxes and matrices in twips, 20 to a pixel. Tests with several rounds on one
 * scene empty it first, or earlier objects would still be drawn.
 */
#include "effects/simple/SimpleEffects.h"
#include "effects/EffectFixture.h"
#include "effects/simple/EffectBlur.h"
#include "effects/simple/EffectRepeatFrames.h"
#include "effects/simple/EntranceEffects.h"
#include "effects/text/TextEffectWithCameraObj.h"

namespace zanvo {
namespace {

using SimpleEffectsTest = EffectFixture;

const QRect kBox(100, 50, 40, 20);

// Reads one channel at the middle of the box: 0 where the box is opaque and 255 where only the
// background shows, so an alpha of a gives about 255 x (1 - a).
int Paleness(const QImage& frame)
{
    return qGreen(frame.pixel(120, 60));
}

// The effect base's record of a new effect, followed by the given bytes.
QByteArray Record(const char* hex)
{
    CEffectObj base;
    base.SetDurationRaw(20);
    return Stored(base) + Hex(hex);
}

TEST_F(SimpleEffectsTest, FadesGoOnFromTheAlphaThatTheyFind)
{
    CSymbolObj& box = AddCentredBox();
    Append(box, kAddFadeIn, 4);
    EffectTransformSet& dim = Append(box, kAddMove, 1).EditSettings().end;
    dim.alphaMode = kModeSetBoth;
    dim.alphaPercent = 50;
    Append(box, kAddFadeOut, 2);
    const auto frames = Play();
    SaveContactSheet(frames, "fade");
    // The fade in reaches 25, 50, 75 and 100 per cent, the move sets 50, and the fade out goes
    // from there to 25 and 0. At 25 per cent the paleness is 255 x 0.75 = 191. The eighth value
    // belongs to the frame after the last effect.
    const int expected[] = {191, 127, 64, 0, 127, 191, 255, 255};
    ASSERT_EQ(frames.size(), std::size(expected));
    for (size_t frame = 0; frame < frames.size(); ++frame)
        EXPECT_NEAR(Paleness(frames[frame]), expected[frame], 2) << frame;
}

// A shape with a bitmap fill fades in to 255 of 256 steps of alpha.
TEST_F(SimpleEffectsTest, AFadeInOfABitmapFillStopsShortOfOpaque)
{
    CGraphicObj& shape = *AddBox(Scene(), {-400, -200, 400, 200});
    CShapeWithStyle& layer = shape.GetShapeCore().AddShape();
    layer.AddRectangle({0, 0, 200, 200}, {.fill0 = layer.Fills().Add(std::make_unique<CFillBitmap>())});
    // 255 / 256 is 99.609375 per cent. The plain box in the second round shows that the limit
    // comes from the fill and not from the fade.
    for (const auto& [target, full] : {std::pair<CSymbolObj*, double>(&shape, 99.609375), {&AddCentredBox(), 100}}) {
        CEffectObj& fade = Append(*target, kAddFadeIn, 4);
        fade.BeginEffect(nullptr, false);
        EXPECT_EQ(fade.GetSettings().start.alphaPercent, 0);
        EXPECT_EQ(fade.GetSettings().end.alphaPercent, full);
    }
}

// The in-or-out effects are visible at their end only when they come in and their end alpha leaves something to see.
TEST_F(SimpleEffectsTest, InEffectsWhoseEndAlphaIsNoneEndUnseen)
{
    for (const int command : {kAddFadeIn, kAddZoomIn, kAddSlideInFirst}) {
        SCOPED_TRACE(command);
        CEffectObj& effect = Append(AddCentredBox(), command, 4);
        EXPECT_TRUE(effect.IsVisibleAtEnd());
        EffectTransformSet& end = effect.EditSettings().end;
        end.alphaMode = kModeSetBoth;
        end.alphaPercent = 0;
        EXPECT_FALSE(effect.IsVisibleAtEnd());
    }
    // A zoom in that ends unseen therefore zooms out.
    CEffectObj& zoom = Append(AddCentredBox(), kAddZoomIn, 4);
    zoom.EditSettings().end.alphaMode = kModeSetBoth;
    zoom.EditSettings().end.alphaPercent = 0;
    zoom.BeginEffect(nullptr, false);
    // Start and end have changed places: the scale goes from 100 down to 0, although the command
    // was for a zoom in.
    EXPECT_EQ(zoom.GetSettings().start.scale, CDoublePoint(100, 100));
    EXPECT_EQ(zoom.GetSettings().end.scale, CDoublePoint());
}

// A new slide in starts opaque, whatever the object looked like before it; a slide out has no start of its own.
TEST_F(SimpleEffectsTest, ANewSlideInStartsOpaque)
{
    for (const bool out : {false, true}) {
        const CEffectSlide slide(nullptr, out, kSlideTopLeft);
        EXPECT_EQ(slide.GetSettings().start.alphaMode, out ? kModeKeep : kModeSetBoth) << out;
        EXPECT_EQ(slide.GetSettings().start.alphaPercent, out ? EffectTransformSet().alphaPercent : 100) << out;
    }
}

// Place and Remove last one frame whatever length they were given, and store that length.
TEST_F(SimpleEffectsTest, PlaceAndRemoveStoreOneFrame)
{
    CEffectHide hide;
    CEffectShow show;
    // Taken before the lengths are set, so that the comparison shows whether the 5 finds its way
    // into the record.
    const QByteArray plainHide = Stored(hide);
    const QByteArray plainShow = Stored(show);
    hide.SetDurationRaw(5);
    show.SetDurationRaw(5);
    EXPECT_EQ(Stored(hide), plainHide);
    EXPECT_EQ(Stored(show), plainShow);
    EXPECT_FALSE(hide.CanChangeDuration());
    EXPECT_EQ(hide.GetDuration(), 1);
}

TEST_F(SimpleEffectsTest, ZoomsGrowAndShrinkAboutTheReferencePoint)
{
    CSymbolObj& box = AddCentredBox();
    Append(box, kAddZoomIn, 4);
    Append(box, kAddZoomOut, 4);
    const auto frames = Play();
    SaveContactSheet(frames, "zoom");
    // Both zooms change by 25 per cent a frame, so frames 1 and 5 stand at 50 per cent: a box of
    // 20 by 10 about the same centre.
    EXPECT_EQ(InkOf(frames[1]), QRect(110, 55, 20, 10));
    EXPECT_EQ(InkOf(frames[3]), kBox);
    EXPECT_EQ(InkOf(frames[5]), QRect(110, 55, 20, 10));
    EXPECT_TRUE(InkOf(frames.back()).isNull());
}

TEST_F(SimpleEffectsTest, SlidesStartAndEndOnePixelOffTheStage)
{
    // The third field is the place of the box's centre off the stage. The stage measures 240 by
    // 120 and the box reaches 20 and 10 from its centre, so beyond the right edge it is 240 + 20 +
    // 1 = 261 and above the top 0 - 10 - 1 = -11.
    const struct {
        int command;
        const char* name;
        CDoublePoint away;
    } cases[] = {{35026, "Slide In From Right", {261, 60}},
                 {35028, "Slide In From Top Left", {-21, -11}},
                 {35030, "Slide Out To Bottom", {120, 131}},
                 {35037, "Slide Out To Top Right", {261, -11}}};
    for (const auto& [command, name, away] : cases) {
        Scene().DetachAllChildren();
        const CEffectObj& slide = Append(AddCentredBox(), command, 9);
        const auto frames = Play();
        SaveContactSheet(frames, name);
        const bool in = command < kAddSlideOutFirst;
        EXPECT_EQ(slide.GetName(), name);
        EXPECT_EQ((in ? slide.GetSettings().start : slide.GetSettings().end).position, away) << name;
        EXPECT_EQ(InkOf(frames.back()), in ? kBox : QRect()) << name;
        EXPECT_EQ(Play(), frames) << name;
    }
}

TEST_F(SimpleEffectsTest, ASlideInsideAMovieClipLeavesTheMoviesStage)
{
    CSpriteObj& clip = *AddNamed<CSpriteObj>(Scene(), "clip");
    CSymbolObj& box = *AddBox(clip, {-400, -200, 400, 200});
    // The clip stands at (120, 60) in pixels, and positions inside it count from there. To be off
    // the stage the box must reach (-21, -11) on the stage, which is (-141, -71) in the clip.
    clip.SetPosition({2400, 1200});
    const CEffectObj& slide = Append(box, GetSlideCommand(true, kSlideTopLeft));
    Play();
    EXPECT_EQ(slide.GetSettings().end.position, CDoublePoint(-141, -71));
}

TEST_F(SimpleEffectsTest, ALoadedSlideInStillShowsAnObjectThatHadFadedOut)
{
    CSymbolObj& box = AddCentredBox();
    Append(box, kAddFadeOut, 2);
    Append(box, kAddSlideInFirst, 2);
    // A copy takes the box's place. The fade out has left the alpha at 0, so the slide in shows
    // the object only if its own opaque start is carried over to the copy.
    Scene().SetChildAt(0, box.CloneObject());
    EXPECT_EQ(InkOf(Play().back()), kBox);
}

TEST_F(SimpleEffectsTest, PlaceAndRemoveSwitchTheObject)
{
    CSymbolObj& box = AddCentredBox();
    // The calls run from left to right and stop at the first failure. The box is placed at frame
    // 1, removed at 3 and placed again at 4; before its first placing it is not shown, hence the
    // leading dot.
    ASSERT_TRUE(box.AddShowEffect(1, false) && box.AddHideEffect(3, false) && box.AddShowEffect(4, false));
    QString shown;
    for (const QImage& frame : Play())
        shown += InkOf(frame) == kBox ? u'#' : u'.';
    EXPECT_EQ(shown, ".##.##");
}

// The fades cover frames 0 to 3 and the repeat starts at 4. Asked for 3 frames from -3, thus
// frames 1 to 3, it takes in the whole of the first fade: 4 frames from -4. Two rounds of 4 last 8
// frames, which moves the place effect to 12.
TEST_F(SimpleEffectsTest, RepeatFramesWidensToWholeEffectsAndPlaysThemAgain)
{
    CSymbolObj& box = AddCentredBox();
    Append(box, kAddFadeIn, 2);
    Append(box, kAddFadeOut, 2);
    CEffectObj& repeat = Append(box, kAddRepeatFrames);
    CEffectObj& place = Append(box, kAddPlace);
    EditPage<RepeatFramesValues>(repeat, [](auto& page) {
        page.firstFrame = -3;
        page.frameCount = 3;
        page.repeatCount = 2;
    });
    EXPECT_EQ(PageOf<RepeatFramesValues>(repeat), (RepeatFramesValues{-4, 4, 2}));
    EXPECT_EQ(place.GetStartFrame(), 12);
    EXPECT_FALSE(repeat.IsVisibleAtEnd());

    const auto frames = Play();
    SaveContactSheet(frames, "repeat");
    for (int frame = 4; frame < 12; ++frame)
        EXPECT_NEAR(Paleness(frames[frame]), Paleness(frames[frame % 4]), 1) << frame;
}

// A count cleared on the page follows from the length the effect had when the page was filled, widened range and all.
TEST_F(SimpleEffectsTest, ACountClearedOnTheRepeatPageFollowsFromTheLengthShown)
{
    // Zero stands for the cleared count, and the other one divides the length of 8: 8 / 4 gives 2
    // repeats, 8 / 2 gives 4 frames.
    for (const auto& [count, repeats] : {std::pair{4, 0}, {0, 2}}) {
        Scene().DetachAllChildren();
        CSymbolObj& box = AddCentredBox();
        Append(box, kAddFadeIn, 2);
        Append(box, kAddFadeOut, 2);
        CEffectObj& repeat = Append(box, kAddRepeatFrames);
        EditPage<RepeatFramesValues>(repeat, [](RepeatFramesValues& page) { page = {-3, 3, 2}; });
        ASSERT_EQ(repeat.GetDuration(), 8);
        EditPage<RepeatFramesValues>(repeat, [&](auto& page) {
            page.frameCount = count;
            page.repeatCount = repeats;
        });
        EXPECT_EQ(PageOf<RepeatFramesValues>(repeat), (RepeatFramesValues{-4, 4, 2})) << count << ' ' << repeats;
        EXPECT_EQ(repeat.GetDuration(), 8);
    }
}

// A start given before the effect stays relative; it cannot lie before the first frame.
TEST_F(SimpleEffectsTest, ARelativeRepeatStartComesBackRelative)
{
    // An effect at frame 20 can look back 5 frames, to 15. One at frame 3 would reach -2, so its
    // start is held at frame 0, which is shown as -3.
    const struct {
        int effectStart;
        int shown;
    } cases[] = {{20, -5}, {3, -3}};
    for (const auto& [effectStart, shown] : cases) {
        Scene().DetachAllChildren();
        CSymbolObj& box = AddCentredBox();
        CEffectObj& repeat = Append(box, kAddRepeatFrames);
        repeat.SetStartFrame(effectStart);
        EditPage<RepeatFramesValues>(repeat, [](RepeatFramesValues& page) { page = {-5, 2, 1}; });
        EXPECT_EQ(PageOf<RepeatFramesValues>(repeat).firstFrame, shown) << effectStart;
    }
}

// A repeat leaves letters as the last repeated frame shows them, also when they are clicked: the repeat replays that
// frame on them where they stand, so no sprite of them is gathered for it.
TEST_F(SimpleEffectsTest, TheLastRepeatedFrameShowsWhereTheRepeatedEffectLeftTheObject)
{
    for (const bool clickable : {false, true}) {
        Scene().DetachAllChildren();
        CSymbolObj& letters = AddLetters();
        if (clickable)
            letters.SetScriptText("on (press) { stop(); }");
        CEffectObj& spread = *AddEffectAt<CTextEffectWithCameraObj>(letters, 0, 3);
        // Twice the width and 2000 twips, or 100 pixels, to the right, which sets the last frame
        // clearly apart from the letters at rest.
        spread.SetEndFromMatrix({2, 0, 0, 1, 2000, 0}, false);
        CEffectObj& repeat = Append(letters, kAddRepeatFrames);
        EditPage<RepeatFramesValues>(repeat, [](RepeatFramesValues& page) { page = {0, 3, 1}; });
        const auto frames = Play();
        ASSERT_EQ(repeat.GetLastFrame(), 5);
        // The repeat covers frames 3 to 5 with one pass over frames 0 to 2. Frame 5 therefore
        // replays frame 2, and frame 6, after the repeat, must keep that picture.
        for (const int frame : {5, 6})
            EXPECT_EQ(InkOf(frames[frame]), InkOf(frames[2])) << "clickable " << clickable << " at " << frame;
    }
}

TEST_F(SimpleEffectsTest, RepeatsOfEachOtherAndWildCountsComeToAnEnd)
{
    CSymbolObj& box = AddCentredBox();
    CEffectObj& first = Append(box, kAddRepeatFrames);
    CEffectObj& second = Append(box, kAddRepeatFrames);
    const auto set = [](CEffectObj& effect, const RepeatFramesValues& values) {
        EditPage<RepeatFramesValues>(effect, [&](RepeatFramesValues& page) { page = values; });
    };
    set(second, {0, 2, 1});
    set(first, {second.GetStartFrame(), 2, 1});
    // By now each repeat covers the other, so finding out how one of them ends must not go round
    // in circles.
    EXPECT_TRUE(second.IsVisibleAtEnd());
    EXPECT_FALSE(Play().empty());
    for (const int count : {INT_MIN, 0, INT_MAX}) {
        set(second, {count, count, count});
        // Multiplying such counts would overflow an int, yet the length has to stay between one
        // frame and the greatest allowed.
        EXPECT_THAT(second.GetDuration(), testing::AllOf(testing::Ge(1), testing::Le(CEffectObj::kMaxFrame)));
    }
}

TEST_F(SimpleEffectsTest, BlursLeaveOnlyTheSharpObjectOrNothing)
{
    for (const int mode : {kBlurZoom, kBlurMirror, kBlurSlide}) {
        for (const bool startClear : {false, true}) {
            SCOPED_TRACE(testing::Message() << mode << ' ' << startClear);
            Scene().DetachAllChildren();
            CSymbolObj& target = startClear ? AddLetters() : AddCentredBox();
            const QImage sharp = Play().front();
            EditPage<BlurValues>(Append(target, kAddBlur, 9), [&](auto& page) {
                page.mode = mode;
                page.direction = mode == kBlurSlide ? 0 : 2;
                page.startClear = startClear;
            });
            const auto frames = Play();
            SaveContactSheet(frames, u"blur-%1-%2"_qs.arg(mode).arg(startClear));
            // In the middle of the nine frames the images must reach beyond the sharp object. At
            // the end, a blur that starts clear has left nothing, while the other kind must match
            // the sharp picture pixel for pixel.
            EXPECT_FALSE(InkOf(sharp).contains(InkOf(frames[4])));
            EXPECT_TRUE(startClear ? InkOf(frames.back()).isNull() : frames.back() == sharp);
        }
    }
}

TEST_F(SimpleEffectsTest, BlurImagesShareTheAlphaAndCloseIn)
{
    auto& blur = Append<CEffectBlur>(AddCentredBox(), kAddBlur);
    EXPECT_EQ(blur.GetImages(0, {}).back().color.alphaMul, 0);
    EditPage<BlurValues>(blur, [](auto& page) { page.fade = false; });
    auto images = blur.GetImages(0, {});
    ASSERT_EQ(images.size(), 6U);
    // The images widen in equal steps of 0.2 while their height stays: image 1 is 1.2 times as
    // wide and image 5 twice as wide.
    EXPECT_EQ(images[1].matrix, CMatrix3::Scaling(1.2, 1));
    EXPECT_EQ(images[5].matrix, CMatrix3::Scaling(2, 1));
    EXPECT_EQ(images[5].color.alphaMul, 82);

    EditPage<BlurValues>(blur, [](auto& page) { page.mode = kBlurMirror; });
    images = blur.GetImages(0, {});
    // Each image after the first needs a depth of its own, so the extra depths that the effect
    // announces must keep step with the images it makes.
    EXPECT_EQ(std::ssize(images), blur.GetExtraDepthCount(nullptr) + 1);
    EXPECT_EQ(images[2].matrix.GetTranslation(), CDoublePoint(-240, 0));

    // Sliding in from the left, the images start a stage side away and stop at the target's place; one that comes
    // from beyond it is held there.
    EditPage<BlurValues>(blur, [](auto& page) { page.mode = kBlurSlide; });
    const auto slidePlaces = [&](double x) {
        std::vector<double> places;
        for (const Placement& image : blur.GetImages(0, {CMatrix3::Translation({x, 0}), {}}))
            places.push_back(image.matrix.GetTranslation().x);
        return places;
    };
    EXPECT_THAT(slidePlaces(0),
                testing::Pointwise(testing::DoubleNear(1e-9), std::vector<double>{-400, -408, -416, -424, -432, -440}));
    // This place lies further out than the starting places above, so all the images stay on it
    // instead of jumping inwards.
    EXPECT_THAT(slidePlaces(-2000), testing::Each(-2000));

    EditPage<BlurValues>(blur, [](auto& page) { page.copies = INT_MAX; });
    EXPECT_EQ(PageOf<BlurValues>(blur).copies, BlurValues::kMaxCopies);
    // The first guess is exactly right here.
    EXPECT_NEAR(SolveTrailAlpha(1, 128), 128, 0.5);
}

TEST_F(SimpleEffectsTest, ReadsOldRecords)
{
    CEffectBlur blur;
    LoadInto(blur, Record("01 07000000 03000000 01000000 02000000 1e000000 01000000"));
    EXPECT_EQ(PageOf<BlurValues>(blur), (BlurValues{kBlurMirror, 2, true, 3, 30, {}, true}));

    CEffectFadeOut fade;
    LoadInto(fade, Record("01"));
    EXPECT_EQ(fade.GetName(), "Fade Out");
    // The name follows the stored direction and not the class: a CEffectFadeOut switched to come
    // in is copied as "Fade In".
    EditPage<FadeValues>(fade, [](auto& page) { page.out = false; });
    EXPECT_EQ(fade.CloneObject()->GetName(), "Fade In");

    CEffectZoom zoom;
    EXPECT_THROW(LoadInto(zoom, Record("02 00000000")), CArchiveException);
}

TEST_F(SimpleEffectsTest, OldPlayEffectsBecomeMovesAsLongAsTheSound)
{
    auto* sound = AddNamed<TestSound>(Scene(), "sound");
    auto play = std::make_unique<CEffectSoundPlay>();
    LoadInto(*play, Record("01 01 07000000"));
    sound->AppendEffect(std::move(play));
    // The upgrade replaces the play effect with a move, so the effects are fetched anew from the
    // sound afterwards instead of being kept from before.
    Movie().ForEachObject([](CZanvoObj& object) { object.UpgradeFromMovieVersion(50); });
    ASSERT_TRUE(dynamic_cast<CEffectTransform*>(sound->GetLastEffect()));
    EXPECT_EQ(sound->GetFirstEffect()->GetStartFrame(), 7);
    EXPECT_EQ(sound->GetFirstEffect()->GetDuration(), sound->GetMediaLengthInFrames());
}

} // namespace
} // namespace zanvo
