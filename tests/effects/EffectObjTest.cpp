/*
 * Checks effects attached to an object and effects standing alone, then the binary record an
 * effect is stored in. The first group runs on a document fixture: it puts boxes, clips and sounds
 * into a scene, gives them effects and reads back names, frames, matrices, undo steps and change
 * counts. The second group needs no document. It writes an effect to bytes, or lays out an old
 * record by hand, and loads the result into a fresh effect. Those hand-made records depend on the
 * exact order and type of the values written, because a reader consumes them in sequence.
 */
#include "effects/AddEffects.h"
#include "effects/EffectCommands.h"
#include "effects/ParameterTable.h"
#include "effects/letters/Effect3dSpin.h"
#include "effects/letters/Effect3dWave.h"
#include "effects/letters/EffectAlternate.h"
#include "effects/letters/EffectCartwheel.h"
#include "effects/letters/EffectExplode.h"
#include "effects/letters/EffectRevertText.h"
#include "effects/letters/EffectScaleLetter.h"
#include "effects/letters/EffectSnake.h"
#include "effects/letters/EffectSqueeze.h"
#include "effects/letters/EffectTypewriter.h"
#include "effects/letters/EffectWave.h"
#include "effects/simple/EffectBlur.h"
#include "effects/simple/EffectRepeatFrames.h"
#include "effects/simple/EntranceEffects.h"
#include "effects/simple/SimpleEffects.h"
#include "model/MovieBuilding.h"
#include "model/symbol/StageFixture.h"
#include "script/objects/ZSObjectWithExpressions.h"

#include <typeinfo>

namespace zanvo {
namespace {

using EffectObjTest = DocumentFixture;
using MakeEffect = std::function<std::unique_ptr<CEffectObj>()>;

// Returns a builder instead of an effect, so that one table can hold different effect classes and
// build an expected effect when its turn comes. Null is passed as the first constructor argument,
// ahead of those given here.
template <class Effect, class... Arguments>
MakeEffect Making(Arguments... arguments)
{
    // The arguments are captured by value because the builder outlives this call; a capture by
    // reference would dangle once the table is filled.
    return [=] { return std::make_unique<Effect>(nullptr, arguments...); };
}

// Each command of the effects menu makes its own kind of effect, set up as the command says; the ids between them
// make none and cannot be added.
TEST_F(EffectObjTest, EachEffectCommandMakesItsEffect)
{
    // The table is also the list of what may be added: an id without an entry, such as 35006, is
    // expected to make nothing. Fade and zoom have two entries of the same class, told apart by
    // their flag alone.
    std::map<int, MakeEffect> expected = {
        {35001, Making<CEffect3dSpin>()},     {35002, Making<CEffect3dWave>()},
        {35003, Making<CEffectAlternate>()},  {35004, Making<CEffectBlur>()},
        {35005, Making<CEffectCartwheel>()},  {35007, Making<CEffectExplode>()},
        {35008, Making<CEffectFade>(false)},  {35010, Making<CEffectFade>(true)},
        {35014, Making<CEffectHide>()},       {35018, Making<CEffectRepeatFrames>()},
        {35019, Making<CEffectRevertText>()}, {35020, Making<CEffectScaleLetter>()},
        {35021, Making<CEffectShow>()},       {35038, Making<CEffectSnake>()},
        {35040, Making<CEffectSqueeze>()},    {35043, Making<CEffectTypewriter>()},
        {35044, Making<CEffectWave>()},       {35045, Making<CEffectTransform>()},
        {35046, Making<CEffectZoom>(false)},  {35047, Making<CEffectZoom>(true)},
    };
    // The order is significant, as the index is added to the first id of a block. kSlideLeft has
    // index 3 and so belongs to 35025 in the first block and to 35033 in the second.
    constexpr int kDirections[] = {kSlideBottom, kSlideBottomLeft, kSlideBottomRight, kSlideLeft,
                                   kSlideRight,  kSlideTop,        kSlideTopLeft,     kSlideTopRight};
    for (int index = 0; index < 8; ++index) {
        // The two blocks of eight ids adjoin, 35022 to 35029 and 35030 to 35037, and differ in the
        // first argument of the slide.
        expected[35022 + index] = Making<CEffectSlide>(false, kDirections[index]);
        expected[35030 + index] = Making<CEffectSlide>(true, kDirections[index]);
    }
    CGraphicObj* box = AddBox(Scene(), {0, 0, 1, 1});
    // The range begins before the first id of the table and ends after the last, 35047, so the
    // borders of the menu are covered too.
    for (int command = 35000; command <= 35050; ++command) {
        const std::unique_ptr<CEffectObj> made = CreateEffect(command, box->GetEffectList());
        const auto entry = expected.find(command);
        // Whether a command may be added has to agree with what CreateEffect returns for it, so
        // both are held against the same table.
        EXPECT_EQ(box->CanAddEffect(command), entry != expected.end()) << command;
        if (entry == expected.end()) {
            EXPECT_FALSE(made) << command;
            continue;
        }
        // This has to stop the test, since the pointer is dereferenced below.
        ASSERT_TRUE(made) << command;
        const std::unique_ptr<CEffectObj> wanted = entry->second();
        // Through a reference to a polymorphic class typeid gives the dynamic type. Naming the
        // references first keeps the operand free of a call.
        const CEffectObj& madeEffect = *made;
        const CEffectObj& wantedEffect = *wanted;
        EXPECT_EQ(typeid(madeEffect), typeid(wantedEffect)) << command;
        // The type alone cannot tell 35008 from 35010, which both make a CEffectFade, so the
        // parameter values are compared as well.
        EXPECT_TRUE(ParameterTable::Of(*made).HasSameValues(ParameterTable::Of(*wanted))) << command;
        EXPECT_EQ(made->GetParent(), &box->GetEffectList()) << command;
    }
}

// Frames are counted from 0 inside and from 1 in the displayed name, which is why start frame 5
// reads as 6. An effect without a duration gets the short form of the name.
TEST_F(EffectObjTest, TimingIsReadAndWrittenByName)
{
    CEffectObj effect;
    effect.SetStartFrame(5);
    effect.SetDuration(0);
    EXPECT_EQ(effect.GetDisplayName(), "unknown; Frame: 6");
    effect.SetNamedProperty("duration", 10);
    // Setting the end frame moves the start and keeps the duration: with ten frames ending at 20
    // the effect starts at 11, shown as 12 to 21. The duration must therefore be set first for
    // these numbers to come out.
    effect.SetNamedProperty("endFrame", 20);
    // A slash is not kept in a name; it becomes an underscore.
    effect.SetName("a/b");
    EXPECT_EQ(effect.GetDisplayName(), "a_b; Type: unknown; Duration: 10 from 12 to 21");

    // Asking a PlacingEffect for four frames does not stretch it: its end frame remains 1.
    PlacingEffect instant;
    instant.SetDuration(4);
    EXPECT_EQ(instant.GetEndFrame(), 1);
}

TEST_F(EffectObjTest, TheStageStaysWithinASelectedEffect)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 1, 1});
    // The effect starts at frame 10 and lasts ten frames, so its last frame is 19, and selecting
    // it takes the stage there.
    CEffectObj* effect = AddEffectAt(*box, 10, 10);
    box->SelectEffectPosition(0);
    EXPECT_EQ(Scene().GetCurrentFrame(), 19);
    // Four frames from 10 end at 13. The stage stood at 19, now outside the effect, and is drawn
    // back to the new last frame.
    effect->SetDuration(4);
    EXPECT_EQ(Scene().GetCurrentFrame(), 13);
    // Frame 10 lies within the effect however short it becomes, so this time shortening it must
    // not move the stage.
    Scene().SetCurrentFrame(10, false);
    effect->SetDuration(2);
    EXPECT_EQ(Scene().GetCurrentFrame(), 10);
}

// Each object of a selection gets its effect in an undo step of its own, named after it, or after the movie clip
// that is open for editing; every step starts from the frame that was current.
TEST_F(EffectObjTest, AddingToASelectionIsUndoneObjectByObject)
{
    std::vector<CZanvoObj*> boxes;
    for (const QString& name : {u"a"_qs, u"b"_qs, u"c"_qs})
        boxes.push_back(AddBox(Scene(), {0, 0, 100, 100}, name));
    SelectObjectList(boxes);
    Scene().SetCurrentFrame(4, false);
    // An undo replaces the whole movie.
    const auto effectCounts = [&] {
        // The objects are looked up in the scene again on each call, since pointers taken before
        // an undo no longer lead into the current movie.
        std::vector<int> counts;
        for (const CSymbolObj* box : Scene().Symbols())
            counts.push_back(box->GetEffectList().GetChildCount());
        return counts;
    };
    const CStateList& undo = document.GetUndoList();
    // Building the scene may have left undo steps of its own, so the test counts from here and not
    // from zero.
    const int before = undo.GetUndoCount();

    ASSERT_TRUE(AddEffectToSelection(Movie(), kAddFadeIn, ReplaceEffect::Never));
    EXPECT_EQ(undo.GetUndoCount(), before + 3);
    // The pointers in boxes may still be used at this point; after the first undo below they must
    // not be.
    for (const CZanvoObj* box : boxes)
        EXPECT_EQ(box->AsSymbol()->GetFirstEffect()->GetStartFrame(), 4);
    // Steps are taken back last first. Undoing c leaves one effect on a and one on b, which gives
    // 1, 1, 0. The description is read before the undo, while the step is still on top.
    for (const auto& [name, left] : {std::pair{"c", std::vector{1, 1, 0}}, {"b", {1, 0, 0}}, {"a", {0, 0, 0}}}) {
        EXPECT_EQ(undo.GetUndoDescription(), u"Add effect to "_qs + QLatin1StringView(name));
        document.Undo();
        EXPECT_EQ(effectCounts(), left) << name;
    }

    // The clip is made after the undos, because they would have replaced the movie it belongs to.
    CSpriteObj& clip = *AddNamed<CSpriteObj>(Scene(), u"g"_qs);
    std::vector<CZanvoObj*> inside = {AddBox(clip, {0, 0, 10, 10}, u"d"_qs), AddBox(clip, {0, 0, 10, 10}, u"e"_qs)};
    // Selecting the clip as the scene's child opens it, so the selection that follows is one of
    // objects inside it.
    Scene().SelectChildObject(&clip);
    SelectObjectList(inside);
    const int withClip = undo.GetUndoCount();
    ASSERT_TRUE(AddEffectToSelection(Movie(), kAddFadeOut, ReplaceEffect::Never));
    EXPECT_EQ(undo.GetUndoCount(), withClip + 2);
    // Two objects still make two steps, but the description names the clip g and not d or e.
    EXPECT_EQ(undo.GetUndoDescription(), "Add effect within g");
}

// The audio easing changes what the movie plays, the video easing what the target's video looks like; the target
// hears of a change only, and of the removal of an effect.
TEST_F(EffectObjTest, TheTargetHearsOfChangesToWhatItPlays)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 1, 1});
    CEffectObj* effect = AddEffectAt(*box, 0, 10);
    // The first number counts changes of the movie, the second those of the box. They are compared
    // as a pair where neither may move.
    const auto counts = [&] { return std::pair(Movie().GetChangeCount(), box->GetChangeCount()); };
    auto before = counts();
    effect->SetEasingStartAudio(true);
    EXPECT_GT(counts().first, before.first);
    before = counts();
    // Neither call may be heard. The audio easing already has this value from SetEasingStartAudio,
    // and the position easing affects neither what is played nor the video's look.
    effect->SetEasing(kEaseAudio, {0, true, false});
    effect->SetEasing(kEasePosition, {3, true, true});
    EXPECT_EQ(counts(), before);
    effect->SetEasingAmountVideo(2);
    EXPECT_GT(counts().second, before.second);
    // Setting the amount leaves the two flags of the easing as they were, both off.
    EXPECT_EQ(effect->GetSettings().easing[kEaseVideo], (EffectEasing{2, false, false}));
    effect->ResetEasing();
    EXPECT_TRUE(effect->IsEasingDefault());

    // The counts are taken again so that the increase below can come from the removal alone, not
    // from resetting the easing.
    before = counts();
    box->RemoveAllEffects();
    EXPECT_GT(counts().first, before.first);
}

// What the end alpha leaves of an opaque target decides whether the target is still there after the effect.
TEST_F(EffectObjTest, AnEffectIsVisibleAtItsEndWhileSomeAlphaIsLeft)
{
    // The percentages sit on both sides of the border. Starting from 100, adding -100 leaves 0 and
    // hides the target, while adding -99 leaves 1 and shows it. In keep mode the percentage is
    // ignored, even at -300. The last case combines two mode bits; set to 50 or reduced by 50,
    // half the alpha is left either way.
    const struct {
        quint32 mode;
        double percent;
        bool visible;
    } cases[] = {{kModeKeep, -300, true},    {kModeSetX, 0, false},
                 {kModeSetX, 1, true},       {kModeAddX, -100, false},
                 {kModeAddX, -99, true},     {kModeSubtractX, 100, false},
                 {kModeSubtractX, 99, true}, {kModeSetX | kModeSubtractX, 50, true}};
    for (const auto& [mode, percent, visible] : cases) {
        // A new effect is used per case, so no mode or percentage carries over from the one
        // before.
        CEffectObj effect;
        effect.EditSettings().end.alphaMode = mode;
        effect.EditSettings().end.alphaPercent = percent;
        // The mode must come back bit for bit, the combined one of the last case included.
        EXPECT_EQ(effect.GetEndAlphaMode(), mode);
        EXPECT_EQ(effect.IsVisibleAtEnd(), visible) << mode << ' ' << percent;
    }
}

TEST_F(EffectObjTest, CopyingSettingsLeavesTheExpressionsBehind)
{
    CEffectObj source;
    source.SetName("Mine");
    source.SetStartFrame(4);
    source.SetDuration(7);
    // The start set holds values only while the effect does not continue from the previous one, so
    // this must come before the start colour is set.
    source.SetContinueFromPrevious(false);
    source.SetStartColorTransform({128, 256, 256, 256, 0, 10, 20, 30});
    source.EditSettings().customParameters = {{"Speed", "speed", kCustomSlider, 1, 9, "4"}};
    source.GetExpressions().SetExpression("speed", "2 * 3");
    // The source is marked as changed so that the check on the copy below means something: copying
    // must not hand this mark over.
    source.MarkSettingsChanged();

    CEffectObj copy;
    // The copy gets an expression of its own, to show that copying neither brings in the source's
    // expressions nor clears those already there.
    copy.GetExpressions().SetExpression("a", "1");
    copy.CopySettings(source);
    EXPECT_EQ(copy.GetSettings(), source.GetSettings());
    // Start frame 4 is shown as 5, and seven frames from there end at 11.
    EXPECT_EQ(copy.GetDisplayName(), "Mine; Type: unknown; Duration: 7 from 5 to 11");
    EXPECT_EQ(copy.GetExpression("speed"), "");
    EXPECT_EQ(copy.GetExpression("a"), "1");
    EXPECT_FALSE(copy.TakeSettingsChanged());
    // Copying an effect onto itself must leave its settings intact.
    copy.CopySettings(copy);
    EXPECT_EQ(copy.GetSettings(), source.GetSettings());
}

TEST_F(EffectObjTest, TheStartSetIsKeptOnlyWhileItIsUsed)
{
    // A new effect continues from the previous one, so the position given here leaves no trace in
    // the start set.
    CEffectObj effect;
    effect.SetStartPosition({20, 20}, false);
    EXPECT_TRUE(effect.IsStartSetDefault());

    effect.SetContinueFromPrevious(false);
    EffectTransformSet& start = effect.EditSettings().start;
    // X is set and Y is added, which gives the two coordinates different treatment when a matrix
    // is read. The angles carry a whole turn more than 0 and 90.
    start = {.positionMode = kModeSetX | kModeAddY, .position = {1, 2}, .angles = {360, 450}};
    effect.SetStartFromMatrix({2, 0, 0, 2, 100.4, 999}, true);
    // Twenty matrix units make one unit of position: 100.4 becomes 5.02 and is rounded to 5. Y is
    // in add mode, so 999 is ignored and the 2 stays.
    EXPECT_EQ(start.position, CDoublePoint(5, 2));
    EXPECT_EQ(start.scale, CDoublePoint(200, 200));
    // The matrix does not turn, which 360 and 450 already describe, so the whole turn is kept and
    // not reduced to 0 and 90.
    EXPECT_EQ(start.angles, CDoublePoint(360, 450));
    effect.SetStartFromMatrix(CMatrix3::Rotation(120), false);
    // A real rotation replaces both angles, with the Y axis 90 degrees ahead of the X axis: 120
    // and 210.
    EXPECT_EQ(start.angles, CDoublePoint(120, 210));

    // Going back to continuing clears the start set, also when it is done by property name.
    effect.SetNamedProperty("continueFromPrevious", true);
    EXPECT_TRUE(effect.IsStartSetDefault());
}

TEST_F(EffectObjTest, AnEffectThatDoesNotMoveGrowsAboutTheReferencePoint)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    // The effect lasts one frame, so frame 0 already shows its end set in full.
    EffectTransformSet& end = AddEffectAt(*box, 0, 1)->EditSettings().end;
    end = {.scaleMode = kModeSetBoth, .scale = {200, 200}};
    // The centre of the box, 100 and 50, stays where it is. Doubling the size gives 400 by 200
    // around it, which is -100 to 300 across and -50 to 150 down.
    EXPECT_EQ(box->GetMatrixAtFrame(0).TransformRect(box->GetBounds()).ToRect(), (IntRect{-100, -50, 300, 150}));
}

TEST_F(EffectObjTest, ColourTransformsComeBackAsTheyWereSet)
{
    CEffectObj effect;
    // The range covers negative multipliers and values above 256. The comparison is exact, so no
    // conversion may shift a multiplier by even 1 on its way through the settings. The target is
    // visible from 1 on and hidden at 0 and below.
    for (int multiplier = -256; multiplier <= 512; ++multiplier) {
        const CColorTransform color(multiplier, multiplier, 1, 255, 4, -3, 2, 1);
        effect.SetEndColorTransform(color);
        ASSERT_EQ(effect.GetEndColorTransform(), color) << multiplier;
        ASSERT_EQ(effect.IsVisibleAtEnd(), multiplier > 0);
    }
    // Assigning a whole new end set drops what the last round of the loop left there; subtracting
    // all of the alpha hides the target.
    effect.EditSettings().end = {.alphaMode = kModeSubtractX, .alphaPercent = 100};
    EXPECT_FALSE(effect.IsVisibleAtEnd());
}

TEST_F(EffectObjTest, AnEffectOnASoundIsNamedAfterItsEnvelope)
{
    auto* sound = AddNamed<TestSound>(Scene(), "sound");
    CEffectObj* effect = AddEffectAt(*sound, 0, 5);
    // Start and end each hold a left and a right value. Equal channels are named by one
    // percentage, different ones by two, as in 20%:90%. Negative entries are markers, not volumes:
    // an end of 0.3 after a start of -1 is a ramp, while a start of 0.5 before an end of -1 is a
    // jump.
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
    // The last envelope of the table is still set, so the order of the table matters here. With
    // this channel setting the right channel's 25% drops out of the name.
    Movie().SetSoundSettings({.channelsIndex = 1});
    EXPECT_EQ(effect->GetName(), "Jump to 50%");
}

TEST(EffectRecordTest, EverySettingSurvives)
{
    CEffectObj effect;
    effect.SetStartFrame(3);
    effect.SetDuration(9);
    // The start set must be in use before it is filled, or its values would not be kept and could
    // not be checked in the record.
    effect.SetContinueFromPrevious(false);
    effect.SetStartFromMatrix({1, 2, 3, 4, 5, 6}, false);
    effect.SetEndColorTransform({1, 2, 3, 4, 5, 6, 7, 8});
    effect.SetEasing(kEaseVideo, {2, false, true});
    effect.GetExpressions().SetExpression("a", "1 + 2");
    // Neighbouring fields get different values where they can, so that two fields swapped between
    // writing and reading show up.
    EffectSettings& settings = effect.EditSettings();
    settings.customParameters = {{"Speed", "speed", kCustomSlider, 1, 9, "4"}};
    settings.sound = {{0.1, 0.2}, {0.3, 0.4}};
    settings.video = {{1, 0.1, 0.2, 0.3, 4, 0.5}, {6, 0.7, 0.8, 0.9, 10, 1}};
    settings.videoEncoding = {true, false, true, 1, 2, 3, 4, 5, 6, true};

    CEffectObj loaded;
    LoadInto(loaded, Stored(effect));
    EXPECT_EQ(loaded.GetSettings(), settings);
    // Nine frames from frame 3 end at 11.
    EXPECT_EQ(loaded.GetLastFrame(), 11);
    EXPECT_EQ(loaded.GetExpressions().GetExpression("a"), "1 + 2");
    // A record that is cut short must be refused, wherever the cut falls, and not be loaded in
    // part.
    ExpectEveryCutFails(Stored(effect), [](CArchive& ar) { CEffectObj().Serialize(ar); });

    // Start frame 3 plus the largest int does not fit into an int, so loading must throw instead
    // of overflowing.
    effect.SetDurationRaw(std::numeric_limits<int>::max());
    EXPECT_THROW(LoadInto(loaded, Stored(effect)), CArchiveException);
}

TEST(EffectRecordTest, TheEarliestModesAreConverted)
{
    CArchive ar;
    // The base class writes its part first, then the version byte and the frames follow. The
    // literals below are the layout: 0 writes an integer and 0.0 a double, so one cannot stand in
    // for the other.
    CEffectObj().CZanvoObj::Serialize(ar);
    ar << quint8(4) << 2 << 5;
    ar << 0 << 0.0 << 0.0 << 1 << 7.0 << 8.0;       // positions
    // The leading 1 makes the scale uniform, so the stored second value of 0 is replaced by the
    // first, giving 50 and 50. The line after does the same for angles, but the Y axis follows 90
    // degrees on: 30 gives 30 and 120.
    ar << 1 << 0 << 0.0 << 0.0 << 2 << 50.0 << 0.0; // uniform end scale
    ar << 1 << 0 << 0.0 << 0.0 << 2 << 30.0 << 0.0; // uniform end angles
    ar << 0 << 0.0 << 0 << 0.0;                     // alpha
    ar << 0 << 0 << 0 << 1;                         // page mask, uniform start flags, reset at start
    CEffectObj effect;
    LoadInto(effect, ar.Data());
    const EffectSettings& settings = effect.GetSettings();
    EXPECT_EQ(settings.end,
              (EffectTransformSet{kModeAddBoth, {7, 8}, kModeSetBoth, {50, 50}, kModeSetBoth, {30, 120}}));
    // Version 4 stores no flag for continuing. As no start mode is set, the effect is taken to
    // continue.
    EXPECT_TRUE(settings.resetAtStart && settings.continueFromPrevious && !settings.smoothMotionPathAtKeyframe);
}

// Where the version byte of a stored effect is, and what follows it.
qsizetype VersionOffset()
{
    // The offset is the length of a new effect's base part. It holds for effects whose base part
    // is equally long; the tests that use it set no name.
    CArchive ar;
    CEffectObj().CZanvoObj::Serialize(ar);
    return ar.Data().size();
}

TEST(EffectRecordTest, SwitchedOffGroupsAreLeftOutWithTheirValues)
{
    CEffectObj effect;
    // Values are filled in but no mode or easing flag is switched on, so they have no effect and
    // the groups can be left out of the record.
    EffectSettings& settings = effect.EditSettings();
    settings.continueFromPrevious = false;
    settings.start.position = {5, 6};
    settings.start.alphaPercent = 50;
    settings.easing[kEaseScale].amount = 30;
    const QByteArray bytes = Stored(effect);
    // Frames, option mask, reset at start, then four flags before the start set's.
    const qsizetype startFlag = VersionOffset() + 1 + 4 * sizeof(qint32) + 4;
    // The offset comes to 21 bytes past the start of the version byte: the byte itself, four
    // integers of four bytes and four flags.
    EXPECT_EQ(bytes[startFlag], 1);
    EXPECT_EQ(bytes[startFlag + 1], 1);
    EXPECT_EQ(bytes[startFlag + 2], 1);

    CEffectObj loaded;
    LoadInto(loaded, bytes);
    // The values of a group that is left out are lost on purpose: loading gives the defaults,
    // while the choice not to continue survives.
    EXPECT_EQ(loaded.GetSettings().start, EffectTransformSet());
    EXPECT_EQ(loaded.GetSettings().easing[kEaseScale].amount, 0);
    EXPECT_FALSE(loaded.GetSettings().continueFromPrevious);
}

// A record of before version 11 with a start position of the given mode.
QByteArray EarlyRecord(int version, int startPositionMode, bool continues)
{
    // All modes other than the start position's are 0, so that mode is the one hint about
    // continuing that an old record gives.
    CArchive ar;
    CEffectObj().CZanvoObj::Serialize(ar);
    ar << quint8(version) << 0 << 5;
    ar << startPositionMode << 1.0 << 2.0 << 0 << 0.0 << 0.0; // positions
    ar << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0;                 // scales
    ar << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0;                 // angles
    ar << 0 << 0.0 << 0 << 0.0;                               // alpha
    ar << 0 << 0 << 0 << 0;                                   // page mask, reset at start, colour modes
    for (int term = 0; term < 8; ++term)
        ar << 0;
    for (int term = 0; term < 6 + 5; ++term)
        ar << 0.0;
    for (int flag = 0; flag < 10; ++flag)
        ar << 0;
    ar << 1 << 0 << 0; // smooth path, orient to path, orient override
    // The flag is part of the layout from version 10 on; in a record of version 9 it would be a
    // surplus integer.
    if (version >= 10)
        ar << int(continues);
    return ar.Data();
}

TEST(EffectRecordTest, ContinuingIsReadFromVersion10AndGuessedBefore)
{
    struct Case {
        int version;
        int startPositionMode;
        bool stored;
        bool continues;
    };
    // Mode and stored flag are paired so that they point in opposite directions. Version 9 must go
    // by the mode and ignores the stored column, as EarlyRecord writes no flag there; version 10
    // must go by the flag even where the mode suggests otherwise.
    for (const auto& [version, mode, stored, continues] :
         {Case{9, kModeKeep, false, true}, Case{9, kModeSetBoth, true, false}, Case{10, kModeKeep, false, false},
          Case{10, kModeSetBoth, true, true}}) {
        CEffectObj effect;
        LoadInto(effect, EarlyRecord(version, mode, stored));
        EXPECT_EQ(effect.GetSettings().continueFromPrevious, continues) << version << " " << mode;
        EXPECT_TRUE(effect.GetSettings().smoothMotionPathAtKeyframe);
        EXPECT_EQ(effect.GetDuration(), 5);
    }
}

TEST(EffectRecordTest, AUniformStartAngleOfVersion4TurnsTheYAxisUpright)
{
    CArchive ar;
    CEffectObj().CZanvoObj::Serialize(ar);
    ar << quint8(4) << 0 << 5;
    ar << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0;       // positions
    ar << 0 << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0;  // end scale flag, scales
    ar << 0 << 2 << 30.0 << 0.0 << 0 << 0.0 << 0.0; // end angle flag, angles
    ar << 0 << 0.0 << 0 << 0.0;                     // alpha
    // Unlike the end flags, which precede their groups, the uniform flags of the start set come
    // after the page mask. The second one applies to the 30 stored above, so the Y angle is
    // derived as 120 and the stored 0 is ignored.
    ar << 0 << 0 << 1 << 0;                         // page mask, uniform start scale and angles, reset at start
    CEffectObj effect;
    LoadInto(effect, ar.Data());
    EXPECT_EQ(effect.GetSettings().start.angleMode, kModeSetBoth);
    EXPECT_EQ(effect.GetSettings().start.angles, CDoublePoint(30, 120));
}

TEST(EffectRecordTest, TheOldFadeInEnvelopeIsReadAsOneBeforeVersion21)
{
    // This envelope is replaced by FadeIn() when read from version 20 and kept as it stands from
    // version 21.
    const SoundEnvelope old{{0, 0}, {SoundEnvelope::kIncoming, SoundEnvelope::kIncoming}};
    CEffectObj effect;
    effect.EditSettings().sound = old;
    QByteArray bytes = Stored(effect);
    // With both sets and the easing left out, versions 20 to 22 are laid out alike.
    for (const auto& [version, sound] : {std::pair{20, SoundEnvelope::FadeIn()}, std::pair{21, old}}) {
        bytes[VersionOffset()] = char(version);
        CEffectObj loaded;
        LoadInto(loaded, bytes);
        EXPECT_EQ(loaded.GetSettings().sound, sound) << version;
    }
}

// One count covers all six fields of a row; rows are read as stored, empty ones at the end too, and the numbers are
// there from version 15 on. Written again, a row read without numbers has 0 in their place.
TEST(EffectRecordTest, CustomRowsKeepTheirBytesInEveryVersion)
{
    // Empty rows stand in the middle and at the end, and one row has numbers but no texts, so
    // neither kind may be skipped or trimmed.
    const std::vector<CustomParameter> rows = {
        {"Size", "size", kCustomSlider, 1, 9, "4"}, {}, {"", "", kCustomColor, -3, 7, ""}, {}};
    CEffectObj effect;
    effect.SetDurationRaw(10);
    effect.EditSettings().customParameters = rows;
    // Builds the expected bytes independently of the effect's own writer. The numbers lie between
    // the prompt and the value text, so a row without them is not simply a shorter one.
    const auto block = [](const std::vector<CustomParameter>& of, bool numbers) {
        CArchive ar;
        ar.WriteInt(static_cast<int>(of.size()));
        for (const CustomParameter& row : of) {
            ar.WriteString(row.name);
            ar.WriteString(row.prompt);
            if (numbers)
                ar << row.type << row.minimum << row.maximum;
            ar.WriteString(row.valueText);
        }
        ar.WriteInt(0); // no expressions
        return ar.Data();
    };
    const QByteArray bytes = Stored(effect);
    const qsizetype at = bytes.indexOf(block(rows, true));
    // The bytes are cut at this position below, so the test must stop if the block is not found.
    ASSERT_GT(at, VersionOffset());

    std::vector<CustomParameter> unnumbered = rows;
    for (CustomParameter& row : unnumbered)
        row.type = row.minimum = row.maximum = 0;
    // The versions lie around the changes of layout: 13 adds four bytes at the end, 14 moves reset
    // at start, and 15 adds the numbers.
    for (const int version : {12, 13, 14, 15, 22}) {
        SCOPED_TRACE(version);
        QByteArray old = bytes.left(at);
        old[VersionOffset()] = char(version);
        // Before version 14 reset at start is stored with the start set, which this record leaves out.
        if (version < 14)
            old.remove(VersionOffset() + 1 + 3 * sizeof(qint32), sizeof(qint32));
        old += block(rows, version >= 15);
        // Version 22 keeps the end of the record as it was stored; the older ones get four zero
        // bytes, or nothing before version 13.
        old += version == 22 ? bytes.mid(at + block(rows, true).size()) : QByteArray(version >= 13 ? 4 : 0, '\0');
        CEffectObj loaded;
        LoadInto(loaded, old);
        const std::vector<CustomParameter>& expected = version >= 15 ? rows : unnumbered;
        EXPECT_EQ(loaded.GetSettings().customParameters, expected);
        // Writing always uses the layout with numbers, whatever version the rows were read from.
        EXPECT_TRUE(Stored(loaded).contains(block(expected, true)));
    }
}

TEST(EffectRecordTest, CustomRowsAreReadAsStoredAndPublishedByName)
{
    CEffectObj effect;
    effect.SetDurationRaw(10);
    effect.EditSettings().customParameters = {{"Size", "size", kCustomSlider, 1, 9, "4"},
                                              {"", "", kCustomEdit, 0, 0, ""},
                                              {"Twice", "twice", 0, 0, 0, "size * 2"}};
    CEffectObj loaded;
    LoadInto(loaded, Stored(effect));
    EXPECT_EQ(loaded.GetSettings().customParameters, effect.GetSettings().customParameters);
    // Rows become usable names only when the expressions are evaluated. The row size gives 4, so
    // twice comes to 8.
    loaded.EvaluateExpressions();
    EXPECT_EQ(loaded.GetExpressions().Get("twice").ToInt(), 8);
    EXPECT_EQ(loaded.GetExpressions().Get("_eduration").ToInt(), 10);

    // Of two rows of one name the later wins; a row without a value removes the expression of its name.
    loaded.EditSettings().customParameters.push_back({"", "size", kCustomEdit, 0, 0, "6"});
    // Changing the rows does not recalculate anything by itself, hence the new call; size is now 6
    // and twice 12.
    loaded.EvaluateExpressions();
    EXPECT_EQ(loaded.GetExpressions().Get("twice").ToInt(), 12);
    loaded.EditSettings().customParameters.push_back({"", "twice", kCustomEdit, 0, 0, ""});
    loaded.EvaluateExpressions();
    EXPECT_FALSE(loaded.GetExpressions().HasExpression("twice"));
}

} // namespace
} // namespace zanvo
