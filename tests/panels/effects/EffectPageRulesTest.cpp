/*
 * Builds effects on objects of a test movie, operates the panel's controls by object name, and
 * checks both what the page then shows and what the effect has stored. Many tests start with
 * OpenOn, which adds an effect and shows one page, and read the result through GetSettings or
 * LoadedPage. Others go the opposite way: they write values into the effect, make the panel load
 * it again and look at the controls. Pending events are processed before a check wherever the
 * panel may finish its work later, and options or stored values are set before the page that must
 * reflect them is loaded.
 */
#include "effects/AudioEnvelope.h"
#include "effects/EffectPresets.h"
#include "effects/letters/Effect3dSpin.h"
#include "effects/letters/EffectAlternate.h"
#include "effects/letters/EffectCartwheel.h"
#include "effects/letters/EffectExplode.h"
#include "effects/letters/EffectScaleLetter.h"
#include "effects/letters/EffectSnake.h"
#include "effects/letters/EffectSqueeze.h"
#include "effects/letters/EffectTypewriter.h"
#include "effects/letters/EffectWave.h"
#include "effects/simple/EffectBlur.h"
#include "effects/text/CascadeSettings.h"
#include "effects/text/TextEffectWithCascadeObj.h"
#include "framework/controls/CharChooser.h"
#include "framework/controls/ChoiceControls.h"
#include "framework/controls/NumberEdit.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/StageFixture.h"
#include "panels/color/ColorButton.h"
#include "panels/effects/EffectPanelFixture.h"
#include "script/objects/ZSObjectWithExpressions.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStandardItemModel>

namespace zanvo {
namespace {

using enum EffectPageId;

// Gives each test one text of its own, since the test framework builds a new fixture for every
// test, and the helpers to open, reload and read the pages.
class EffectPageRulesTest : public EffectPanelFixture {
protected:
    CTextObj& text = AddTextTo(Scene(), u"Letters"_qs, 28);

    // Opens the panel on a new effect of the kind, at the page.
    CEffectObj& OpenOn(int kind, EffectPageId page)
    {
        // The effect exists before the panel opens, and the page is shown last so that its
        // controls can be found on return. A second call within a test adds a further effect to
        // the same text; it does not replace the first.
        CEffectObj& effect = AddEffect(text, kind);
        OpenEffectPanel();
        ShowPage(page);
        return effect;
    }

    QString ShownText(const QString& name) { return Find<QLabel>(name)->text(); }

    // The audio page of a new move effect of the sound. The stand-in for a sound cannot be stored, so its changes
    // keep no undo step.
    CEffectPage& OpenAudioPage(CSymbolObj& sound)
    {
        EnableShowMoreTabs();
        Movie().SetReplaceAllMode(true);
        AddEffect(sound, kAddMove);
        OpenEffectPanel();
        // The page itself is returned, so that a test can make it load from the effect directly.
        return ShowPage(Audio);
    }

    // Shows the page again from what the effect holds, as selecting the object anew does.
    void Reopen(EffectPageId page)
    {
        // The selection passes through the scene because selecting the text while it is already
        // selected would be no change. The events run before the page is shown, so that the panel
        // has taken up the new selection.
        Select({&Scene()});
        Select({&text});
        QApplication::processEvents();
        ShowPage(page);
    }

    bool IsChecked(const QString& name) { return Find<QAbstractButton>(name)->isChecked(); }

    // Whether a label of the page shows the text.
    bool ShowsLabel(const QString& shown)
    {
        // Searches the whole panel but counts only labels that would be visible in it, so a hidden
        // row with the same text does not make this true. FindLabel differs on both points: it
        // looks at the active page alone and also returns hidden labels.
        const auto labels = panel->findChildren<QLabel*>();
        return std::ranges::any_of(
            labels, [&](const QLabel* label) { return label->text() == shown && label->isVisibleTo(panel); });
    }

    // The label of the active page with the text.
    QLabel* FindLabel(const QString& text)
    {
        // The text must match exactly, and the first match wins. A missing label throws, which
        // fails the test, so callers can use the result without a null check.
        for (QLabel* label : Panel().GetSheet().GetActivePage()->findChildren<QLabel*>()) {
            if (label->text() == text)
                return label;
        }
        throw std::runtime_error("the page has no such label");
    }
};

TEST_F(EffectPageRulesTest, TheScaleLockMakesYFollowX)
{
    EnableShowMoreTabs();
    CEffectObj& move = OpenOn(kAddMove, End);
    // The lock is on at first, so one choice on the x row sets the mode for both axes, and the y
    // row's mode is greyed.
    Choose("mode2", 1);
    EXPECT_FALSE(IsEnabled("mode3"));
    const EffectTransformSet& end = move.GetSettings().end;
    EXPECT_EQ(end.scaleMode, kModeSetBoth);
    EXPECT_EQ(end.scale, CDoublePoint(100, 100));

    // With the lock off, the y row has a mode and a value of its own: 50 goes into y alone and x
    // keeps its 100.
    Check("scaleLock", false);
    Choose("mode3", 2);
    EnterInto(Find("value3"), "50");
    EXPECT_EQ(move.GetSettings().end.scale, CDoublePoint(100, 50));
    // Shown again, an end whose scales differ is not locked.
    Select({&Scene()});
    Select({&text});
    QApplication::processEvents();
    ShowPage(End);
    EXPECT_FALSE(Find<QAbstractButton>("scaleLock")->isChecked());
    EXPECT_TRUE(IsEnabled("value3"));
}

TEST_F(EffectPageRulesTest, ThePathTypeIsAMenuOfSmoothAndSharp)
{
    CEffectObj& move = OpenOn(kAddMove, End);
    auto* path = Find<CComboboxButton>("pathType");
    ASSERT_EQ(path->count(), 2);
    EXPECT_EQ(path->toolTip(), "Path type (smooth or abrupt)");
    EXPECT_EQ(Find("orientToPath")->toolTip(), "Orient to path");
    for (const bool smooth : {true, false}) {
        // Entry 0 is smooth and entry 1 is sharp, so the stored flag is true for the first entry
        // and false for the second.
        Choose("pathType", smooth ? 0 : 1);
        EXPECT_EQ(move.GetSettings().smoothMotionPathAtKeyframe, smooth);
        EXPECT_EQ(path->currentText(), smooth ? "Smooth" : "Sharp");
    }
}

TEST_F(EffectPageRulesTest, AModeThatTakesAValueLeadsToItsValue)
{
    OpenOn(kAddMove, End);
    Choose("mode1", 1);
    QApplication::processEvents();
    EXPECT_TRUE(IsEnabled("value1"));
    // The window's focusWidget names the child that last took the focus even when the window is
    // not the active one, so the check does not depend on the desktop.
    EXPECT_EQ(panel->window()->focusWidget(), Find("value1"));
    // Another row set the same way leads to its own value, not to the first of them.
    Choose("mode0", 1);
    QApplication::processEvents();
    EXPECT_EQ(panel->window()->focusWidget(), Find("value0"));
    // This row already stands at entry 1. Choosing the same entry again must still move the focus,
    // so the move follows the choice and not a change of value.
    Choose("mode1", 1);
    QApplication::processEvents();
    EXPECT_EQ(panel->window()->focusWidget(), Find("value1"));
}

TEST_F(EffectPageRulesTest, AdvancedColorKeepsTheLookOfTheTint)
{
    EnableShowMoreTabs();
    CEffectObj& move = OpenOn(kAddMove, End);
    Choose("mode7", 3);
    // A tint of 40 leaves 100 - 40 = 60 per cent of each original channel. Advanced color then
    // starts from those same multipliers, which is why green also reads 60 below, and the single
    // tint field gives way to one percentage per channel.
    EnterInto(Find("tint"), "40");
    const EffectTransformSet& end = move.GetSettings().end;
    EXPECT_EQ(end.colorMode, kModeSetX);
    EXPECT_EQ(end.redPercent, 60);
    Check("advancedColor", true);
    EXPECT_TRUE(move.GetSettings().end.advancedColor);
    EXPECT_EQ(move.GetSettings().end.greenPercent, 60);
    EXPECT_TRUE(IsShown("percent1") && !IsShown("tint"));
}

TEST_F(EffectPageRulesTest, ATintOfZeroKeepsTheColourShown)
{
    CEffectObj& move = OpenOn(kAddMove, End);
    Choose("mode7", 3);
    EnterInto(Find("tint"), "50");
    // The answer of the colour chooser is prepared before the click that asks for it.
    WillPickColor("ff0000");
    Click("color");
    QApplication::processEvents();
    // Half of full red is 255 * 0.5 = 127.5, stored as 128.
    EXPECT_EQ(move.GetSettings().end.redOffset, 128);
    // At zero the stored offset is 0 and the multiplier 100, so the effect no longer holds the
    // red. Only the button still does, and it must not be reset from the stored values. Its colour
    // has red in the low byte, so the picked ff0000 reads 0x0000FF.
    EnterInto(Find("tint"), "0");
    EXPECT_EQ(move.GetSettings().end.redOffset, 0);
    EXPECT_EQ(move.GetSettings().end.redPercent, 100);
    EXPECT_EQ(Find<CColorMenuButton>("color")->Value().GetColorRef(), 0x0000FFu);
}

TEST_F(EffectPageRulesTest, AnUncheckedMiddleOfTheCameraLiesHalfway)
{
    CEffectObj& spin = OpenOn(kAdd3dSpin, Camera);
    Check("camera0HasMiddle", true);
    EnterInto(Find("camera0End"), "40");
    EnterInto(Find("camera0Middle"), "5");
    EXPECT_EQ(LoadedPage<CameraSettings>(spin).roll.middle, 5);
    // Clearing the box replaces the typed 5 with the midpoint of start and end, (0 + 40) / 2 = 20,
    // and greys the field.
    Check("camera0HasMiddle", false);
    EXPECT_EQ(LoadedPage<CameraSettings>(spin).roll.middle, 20);
    EXPECT_FALSE(IsEnabled("camera0Middle"));
}

TEST_F(EffectPageRulesTest, WithoutPerspectiveTheWholeZoomRowIsGreyed)
{
    OpenOn(kAdd3dSpin, Camera);
    // The controls are looked up anew on each call. The middle value is left out of the row,
    // because a middle field also depends on its own box, as camera0Middle does, and would not
    // follow the perspective alone.
    const auto zoomRow = [this] {
        std::vector<QWidget*> row{FindLabel("Zoom:")};
        for (const char* part : {"Start", "HasMiddle", "End"})
            row.push_back(Find(u"camera1"_qs + QLatin1String(part)));
        return row;
    };
    for (const bool perspective : {true, false}) {
        Check("perspective", perspective);
        for (QWidget* control : zoomRow())
            EXPECT_EQ(control->isEnabled(), perspective) << control->objectName().toStdString();
        // The other rows do not depend on it.
        EXPECT_TRUE(FindLabel("Rotation:")->isEnabled());
    }
}

TEST_F(EffectPageRulesTest, TheSnakeConvertsItsPeriodsWithTheirUnit)
{
    CEffectObj& snake = OpenOn(kAddSnake, Snake);
    // With rate 0 a period is a length in per cent, with rate 1 a number of cycles, and each is
    // 100 divided by the other. So 25 per cent becomes 4 cycles, and 4 cycles become 25 per cent
    // again. A length of 0 cannot be divided by and gives 100 cycles.
    Choose("rate", 0);
    EnterInto(Find("0_period"), "25");
    EnterInto(Find("1_period"), "0");
    Choose("rate", 1);
    const auto swings = LoadedPage<SnakePageValues>(snake).swings;
    EXPECT_DOUBLE_EQ(swings[0].period, 4);
    EXPECT_DOUBLE_EQ(swings[1].period, 100);
    Choose("rate", 0);
    EXPECT_DOUBLE_EQ(LoadedPage<SnakePageValues>(snake).swings[0].period, 25);
    // The tip says what the period counts, in the letter's length as the effect gives it.
    EXPECT_EQ(Find("0_period")->statusTip(),
              u"Length of one cycle of the x offset, in per cent of the letter's 20 frames");
    Choose("rate", 1);
    EXPECT_EQ(Find("1_period")->statusTip(), u"Number of cycles of the y offset in the letter's 20 frames");

    // A fixed row shows only its waveform; the decay target waits for a half-life.
    EXPECT_FALSE(IsShown("2_period"));
    // The fields open in steps: the decay box shows the half-life, and only a half-life that has
    // been entered shows the flow.
    Check("0_decayAmplitude", true);
    EXPECT_TRUE(IsShown("0_halfLife"));
    EXPECT_FALSE(IsShown("0_flow"));
    EnterInto(Find("0_halfLife"), "30");
    EXPECT_TRUE(IsShown("0_flow"));
    // The letter transform page shows a single value for each fixed row.
    ShowPage(ScaleLetter);
    EXPECT_FALSE(IsShown("row2Start"));
    EXPECT_TRUE(IsShown("row2Middle") && IsEnabled("row2Middle"));
    EXPECT_TRUE(IsShown("row0Start"));
}

TEST_F(EffectPageRulesTest, TheGravityPresetFollowsTheAngle)
{
    OpenEffectPanel();
    // An angle of -90 is preset 1 and 180 is preset 2. An angle such as 45 that fits no fixed
    // preset shows as 4, the one choice that leaves the direction free to type.
    const struct {
        double angle;
        int preset;
    } cases[] = {{-90, 1}, {180, 2}, {45, 4}};
    for (const auto& [angle, preset] : cases) {
        CEffectObj& explode = AddEffect(AddTextTo(Scene(), u"Boom"_qs, 28), kAddExplode);
        EffectPage<ExplodeValues> values;
        explode.LoadPage(values);
        values.gravityDirection = angle;
        // The angle is stored in the effect before its text is selected, so the preset shown must
        // be worked out from the angle when the page loads. Each case uses a text of its own, so
        // every selection is a new one.
        explode.ApplyPage(values);
        Select({explode.GetTarget()});
        QApplication::processEvents();
        ShowPage(Explode);
        EXPECT_EQ(Find<CComboboxButton>("gravityPreset")->Value(), preset) << angle;
        EXPECT_EQ(IsEnabled("gravityDirection"), preset == 4) << angle;
    }
    // The opposite way: the last case left 45 degrees in the selected effect, and the preset now
    // writes 180 and locks the field.
    Choose("gravityPreset", 2);
    EXPECT_EQ(LoadedPage<ExplodeValues>(*Panel().GetEffect()).gravityDirection, 180);
    EXPECT_FALSE(IsEnabled("gravityDirection"));
}

TEST_F(EffectPageRulesTest, TheBlurKeepsItsDirectionWithinItsKind)
{
    CEffectObj& blur = OpenOn(kAddBlur, Blur);
    Choose("kind", kBlurSlide);
    Choose("direction", 6);
    EXPECT_EQ(LoadedPage<BlurValues>(blur).direction, 6);
    // Zooming offers only three directions, so the 6 that was valid for sliding has no entry there
    // and the direction goes back to 0.
    Choose("kind", kBlurZoom);
    EXPECT_EQ(LoadedPage<BlurValues>(blur).direction, 0);
    EXPECT_EQ(Find<CComboboxButton>("direction")->count(), 3);
    // Either box alone is enough to keep the easing choice enabled; it greys only while both are
    // off.
    Check("easeStart", false);
    Check("easeEnd", false);
    EXPECT_FALSE(IsEnabled("easing"));
    Check("easeEnd", true);
    EXPECT_TRUE(IsEnabled("easing"));
}

TEST_F(EffectPageRulesTest, RepeatingElementsCannotHaveTheirDurationChosen)
{
    CEffectObj& effect = OpenOn(kAddTransformLetters, Cascade);
    // The option fixed2 holds the duration and timing2 its value; fixed0 and timing0 do the same
    // for the delay. Only the value of the chosen option can be typed.
    Find<QAbstractButton>("fixed2")->click();
    QApplication::processEvents();
    EXPECT_TRUE(IsEnabled("timing2"));
    EXPECT_FALSE(IsEnabled("timing0"));
    // Elements that repeat from the start cannot have a fixed duration, so besides greying that
    // option the page must move the stored choice to the delay, whose value becomes the one that
    // can be typed.
    ChooseRadio("atStart", kCascadeRepeats);
    EXPECT_FALSE(IsEnabled("fixed2"));
    EXPECT_EQ(LoadedPage<CascadePageValues>(effect).fixed, kFixedDelay);
    EXPECT_TRUE(IsEnabled("timing0"));
    // Whole object greys the whole cascade, and the cascade box too.
    Check("wholeObject", true);
    for (const QString name : {"cascading", "direction", "include", "atEnd", "fixed0", "timing0"})
        EXPECT_FALSE(IsEnabled(name)) << name.toStdString();
}

TEST_F(EffectPageRulesTest, TheOrderHeadingStaysEnabledAndTheLastEdgesHaveNoTips)
{
    OpenOn(kAddTransformLetters, Cascade);
    QLabel* order = FindLabel("Order:");
    EXPECT_EQ(order->toolTip(), "Order of cascade");
    for (const char* box : {"wholeObject", "cascading"}) {
        // The two boxes work in opposite senses: wholeObject greys the direction when checked,
        // cascading when unchecked. The box is put back at the end of each pass, so that the
        // second pass starts with an enabled direction and tests its own box alone.
        const bool offWhenChecked = std::string_view(box) == "wholeObject";
        Check(box, offWhenChecked);
        EXPECT_FALSE(IsEnabled("direction")) << box;
        EXPECT_TRUE(order->isEnabled()) << box;
        Check(box, !offWhenChecked);
    }
    const struct {
        const char* group;
        int choice;
        QString tip;
    } tips[] = {{"atStart", kCascadeHidden, "The elements do not appear initially and are added in sequence"},
                {"atStart", kCascadeRepeats, {}},
                {"atEnd", kCascadeHidden, {}},
                {"atEnd", kCascadeFrozen, "Freeze the elements transform after the end of the cascade"},
                {"atEnd", kCascadeRepeats, {}}};
    // The rich text markers around a tip are removed from a copy before comparing. Choices without
    // a tip must give an empty string, which shows that the tip of the same choice in the other
    // group was not taken over.
    for (const auto& tip : tips)
        EXPECT_EQ(Find<RadioGroup>(tip.group)->Button(tip.choice)->toolTip().remove(u"<qt>"_qs).remove(u"</qt>"_qs),
                  tip.tip)
            << tip.group << tip.choice;
}

TEST_F(EffectPageRulesTest, AStoredDurationThatRepeatsGreysItsEditButNotItsUnit)
{
    auto& effect = dynamic_cast<CTextEffectWithCascadeObj&>(AddEffect(text, kAddTransformLetters));
    // Written straight into the cascade, because the page itself does not keep this pair: choosing
    // to repeat at the start moves a fixed duration to the delay.
    effect.EditCascade().atStart = kCascadeRepeats;
    effect.EditCascade().fixed = kFixedDuration;
    OpenEffectPanel();
    ShowPage(Cascade);
    EXPECT_FALSE(IsEnabled("fixed2"));
    EXPECT_FALSE(IsEnabled("timing2"));
    std::vector<bool> units;
    for (const QLabel* label : Panel().GetSheet().GetActivePage()->findChildren<QLabel*>()) {
        if (label->text() == "%")
            units.push_back(label->isEnabled());
    }
    // The per cent labels come in the order in which the page holds them. The third belongs to the
    // chosen duration and stays enabled although the field beside it is greyed; the other two are
    // off.
    EXPECT_EQ(units, (std::vector{false, false, true}));
}

TEST_F(EffectPageRulesTest, EffectPagesShowFifteenSignificantDigits)
{
    auto& effect = dynamic_cast<CTextEffectWithCascadeObj&>(AddEffect(text, kAddTransformLetters));
    effect.EditCascade().fixed = kFixedDelay;
    // A third of 100 has no finite decimal form, so the text shows where the digits are cut: two
    // before the point and thirteen after it make fifteen.
    effect.EditCascade().fixedValue = 100.0 / 3;
    OpenEffectPanel();
    ShowPage(Cascade);
    EXPECT_EQ(Find<NumberEdit>("timing0")->text(), "33.3333333333333");
    // The same on the transform and camera pages.
    EnableShowMoreTabs();
    // The further tabs were enabled with the panel already open, so the text is selected anew
    // before the end page is used.
    Reopen(End);
    Choose("mode2", 2);
    EnterInto(Find("value2"), "12.3456789012345");
    EXPECT_EQ(Find<NumberEdit>("value2")->text(), "12.3456789012345");
    // The scale lock is on, so the y field repeats the x value, and it must do so with all its
    // digits.
    EXPECT_EQ(Find<NumberEdit>("value3")->text(), "12.3456789012345");
}

// Needs no panel, as it looks only at a freshly constructed set of values. The choices begin at
// -1, which matches no entry, so that a page not yet filled cannot be taken for one whose first
// entry, 0, was chosen.
TEST(CascadePage, BeforeAnEffectFillsItNoChoiceIsMade)
{
    const CascadePageValues page;
    EXPECT_EQ(std::tuple(page.wholeObject, page.cascading, page.interleaved, page.loop),
              std::tuple(false, true, true, false));
    for (const int choice : {page.direction, page.atStart, page.atEnd, page.include, page.fixed})
        EXPECT_EQ(choice, -1);
    EXPECT_EQ(page.timings.values, (std::array<double, 3>{}));
}

TEST_F(EffectPageRulesTest, LinkedRowsAndClearedColumnsOfTheLetterTransform)
{
    CEffectObj& effect = OpenOn(kAddTransformLetters, ScaleLetter);
    EXPECT_FALSE(IsShown("row3Start"));
    // Link0 ties row 2, the x spacing, to row 3, the y spacing. While it is on, the y row is
    // hidden and a value typed for x goes into both.
    EnterInto(Find("row2Start"), "50");
    auto rows = LoadedPage<ScaleLetterValues>(effect).rows;
    EXPECT_EQ(rows[kLetterYSpacing].start, 50);
    Check("link0", false);
    EXPECT_TRUE(IsShown("row3Start"));
    // The 70 goes into y alone while the rows are unlinked. Linking them again makes y follow x
    // once more, so the stored y value returns to 50 and the 70 is lost.
    EnterInto(Find("row3Start"), "70");
    Check("link0", true);
    EXPECT_EQ(LoadedPage<ScaleLetterValues>(effect).rows[kLetterYSpacing].start, 50);

    // Clearing the column does more than grey it: every start goes back to the value that changes
    // nothing, which for a spacing is 100, so the 50 is gone.
    Check("useStart", false);
    rows = LoadedPage<ScaleLetterValues>(effect).rows;
    EXPECT_EQ(rows[kLetterXSpacing].start, 100);
    EXPECT_FALSE(IsEnabled("row2Start"));
    // The middle of a row without one of its own lies halfway.
    EXPECT_EQ(rows[kLetterXScale].middle, 0.5 * (rows[kLetterXScale].start + rows[kLetterXScale].end));

    // A middle value shows only once its row is given one.
    EXPECT_FALSE(IsShown("row0HasMiddle") || IsShown("row0Middle") || IsShown("color1"));
    // The column box brings up a box in each row, and only a row's own box brings up its middle
    // value. Row 9 is the colour, whose middle is the button color1. Row 4 was not given a middle,
    // so its value stays hidden.
    Check("useMiddle", true);
    EXPECT_TRUE(IsShown("row0HasMiddle") && IsShown("row9HasMiddle"));
    EXPECT_FALSE(IsShown("row0Middle") || IsShown("color1"));
    Check("row0HasMiddle", true);
    Check("row9HasMiddle", true);
    EXPECT_TRUE(IsShown("row0Middle") && IsEnabled("row0Middle") && IsShown("color1") && IsEnabled("color1"));
    EXPECT_FALSE(IsShown("row4Middle"));
}

TEST_F(EffectPageRulesTest, ALinkedWaveRowFollowsItsXRowAndTheWholeObjectHasNoOrder)
{
    CEffectObj& effect = OpenOn(kAddWave, Wave);
    // On this page a linked y row is greyed but stays in view, whereas the letter transform page
    // hides it, hence the checks for enabled and not for shown.
    const auto ySpacing = {"amplitude3", "unit3", "shifted3"};
    for (const char* name : ySpacing)
        EXPECT_FALSE(IsEnabled(name)) << name;
    EnterInto(Find("amplitude2"), "150");
    Check("shifted2", true);
    auto wave = LoadedPage<WaveValues>(effect);
    EXPECT_EQ(wave.amplitudes[kLetterYSpacing], 150);
    EXPECT_TRUE(wave.shifted[kLetterYSpacing]);
    Check("link0", false);
    for (const char* name : ySpacing)
        EXPECT_TRUE(IsEnabled(name)) << name;
    // Unlinked, the y amplitude no longer reaches the x row, which keeps the 150 typed before.
    EnterInto(Find("amplitude3"), "80");
    EXPECT_EQ(LoadedPage<WaveValues>(effect).amplitudes[kLetterXSpacing], 150);
    // Rows that differ come back unlinked.
    Panel().UpdateFromSelection();
    EXPECT_FALSE(Find<QAbstractButton>("link0")->isChecked());

    EXPECT_TRUE(IsEnabled("direction"));
    Check("wholeObject", true);
    EXPECT_FALSE(IsEnabled("direction"));
}

TEST_F(EffectPageRulesTest, TheTransformColumnBoxesFollowWhatTheValuesHold)
{
    CEffectObj& effect = OpenOn(kAddTransformLetters, ScaleLetter);
    ASSERT_TRUE(IsChecked("useStart"));
    Check("useStart", false);
    auto page = LoadedPage<ScaleLetterValues>(effect);
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
        EXPECT_EQ(page.rows[quantity].start, kNeutralQuantities[quantity]) << quantity;
    // The box is not stored. On loading it is worked out from the start values, and with all of
    // them neutral it must come up cleared.
    Reopen(ScaleLetter);
    EXPECT_FALSE(IsChecked("useStart"));

    // A start within 1e-10 of changing nothing counts as unchanged; a start formula counts as a change.
    const auto setStart = [&](double offset) {
        // Reads the complete page first and alters one number, so that applying it writes the
        // other values back as they were. The page is then reopened, because the state of the box
        // is decided on loading.
        auto values = LoadedPage<ScaleLetterValues>(effect);
        values.rows[kLetterXOffset].start = offset;
        effect.ApplyPage(values);
        Reopen(ScaleLetter);
    };
    // Tried on both sides of the limit: 1e-11 is below 1e-10 and leaves the box cleared, 2e-10 is
    // above it and checks it.
    setStart(1e-11);
    EXPECT_FALSE(IsChecked("useStart"));
    setStart(2e-10);
    EXPECT_TRUE(IsChecked("useStart"));
    Check("useStart", false);
    EXPECT_EQ(LoadedPage<ScaleLetterValues>(effect).rows[kLetterXOffset].start, 0);
    // The formula gives 100, the neutral spacing, so the value alone would leave the box cleared.
    // The presence of the formula is what checks it.
    effect.GetExpressions().SetExpression("_xspacingstart", "100");
    Reopen(ScaleLetter);
    EXPECT_TRUE(IsChecked("useStart"));

    // The middle box alone gives no row a middle: each lies halfway, again at every change.
    Check("useMiddle", true);
    // The start is 0 after the column was cleared, so the middle is 20 for an end of 40 and must
    // move to 30 for 60. Two ends are tried to show that it is worked out again at each change and
    // not just once.
    for (const char* end : {"40", "60"}) {
        EnterInto(Find("row0End"), end);
        const AnimatedValue offset = LoadedPage<ScaleLetterValues>(effect).rows[kLetterXOffset];
        EXPECT_FALSE(offset.hasMiddle);
        EXPECT_EQ(offset.middle, 0.5 * (offset.start + offset.end)) << end;
    }
}

// In author mode a field's formula, not the page's rule, decides whether it can be typed into; what is hidden stays so.
TEST_F(EffectPageRulesTest, AuthorModeUnlocksTheTransformFieldsWithoutFormulas)
{
    CEffectObj& effect = OpenOn(kAddTransformLetters, ScaleLetter);
    // Clearing the column greys the field first, so that finding it enabled later can only come
    // from author mode.
    Check("useStart", false);
    ASSERT_FALSE(IsEnabled("row0Start"));
    effect.GetExpressions().SetExpression("_yoffsetstart", "0");
    // Both switches are set before the page is reopened, since the fields are locked or unlocked
    // as the page loads. The x offset has no formula and opens; the y offset received one above
    // and stays locked.
    kOptionAllowAuthoring.Set(true);
    SetCustomEditing(true);
    Reopen(ScaleLetter);
    EXPECT_TRUE(IsEnabled("row0Start"));
    EXPECT_FALSE(IsEnabled("row1Start"));
    EXPECT_FALSE(IsShown("row3Start"));
    EXPECT_FALSE(IsShown("row0Middle"));
}

// The snake's fixed rows have a single value, which stands for the start, the middle and the end.
TEST_F(EffectPageRulesTest, ASingleValueOfTheTransformIsItsStartMiddleAndEnd)
{
    CEffectObj& snake = OpenOn(kAddSnake, ScaleLetter);
    // With the start column off, a start would normally be reset to neutral. The checks below show
    // that the single value of a fixed row still reaches the start.
    Check("useStart", false);
    ASSERT_FALSE(IsChecked("useStart"));
    EXPECT_FALSE(IsShown("row2Start") || IsShown("row2End") || IsShown("row2HasMiddle"));
    EXPECT_FALSE(IsShown("color0") || IsShown("color2"));
    // The cleared start column makes the start colour black only until the single value is given to all three.
    WillPickColor("ff0000");
    Click("color1");
    QApplication::processEvents();
    const auto page = LoadedPage<ScaleLetterValues>(snake);
    EXPECT_EQ(page.tintMiddle, 0x0000FFu);
    EXPECT_EQ(page.tintStart, page.tintMiddle);
    EXPECT_EQ(page.tintEnd, page.tintMiddle);
    EnterInto(Find("row2Middle"), "150");
    // Typed once into the only field shown, 150 is stored as start, middle and end.
    EXPECT_EQ(LoadedPage<ScaleLetterValues>(snake).rows[kLetterXSpacing], (AnimatedValue{150, 150, 150}));
}

// A linked pair shows as one row, named without its axis.
TEST_F(EffectPageRulesTest, ALinkedPairIsOneRowOfTheLetterPages)
{
    for (const auto& [kind, id] :
         {std::pair(kAddTransformLetters, ScaleLetter), {kAddAlternate, Alternate}, {kAddSnake, Snake}}) {
        // Each pass adds another effect to the same text, and the page shown last is the one that
        // the label checks see.
        OpenOn(kind, id);
        EXPECT_TRUE(IsChecked("link0")) << kind;
        EXPECT_TRUE(ShowsLabel("Spacing:") && !ShowsLabel("X spacing:") && !ShowsLabel("Y spacing:")) << kind;
        Check("link0", false);
        EXPECT_TRUE(!ShowsLabel("Spacing:") && ShowsLabel("X spacing:") && ShowsLabel("Y spacing:")) << kind;
        // Only the spacing pair was unlinked, so scale and angle keep their names without an axis.
        EXPECT_TRUE(ShowsLabel("Scale:") && ShowsLabel("Angle:")) << kind;
    }
    // Stored modes that differ come up unlinked, with the y row shown.
    CEffectObj& alternate = OpenOn(kAddAlternate, Alternate);
    // Changes the y scale mode alone and stores it, so that the pair differs when the page loads
    // and link1, the scale link, has to come up cleared.
    auto values = LoadedPage<AlternateValues>(alternate);
    values.modes[kLetterYScale] = kAlternateAll;
    alternate.ApplyPage(values);
    Reopen(Alternate);
    EXPECT_FALSE(IsChecked("link1"));
    EXPECT_TRUE(IsShown(u"mode%1"_qs.arg(kLetterYScale)));
    // Linking copies the x mode over the y mode, not the reverse. The x mode in the local values
    // was never altered, so it serves as the expected result.
    Check("link1", true);
    EXPECT_FALSE(IsShown(u"mode%1"_qs.arg(kLetterYScale)));
    EXPECT_EQ(LoadedPage<AlternateValues>(alternate).modes[kLetterYScale], values.modes[kLetterXScale]);
}

TEST_F(EffectPageRulesTest, ASqueezeButtonAppliesAtOnce)
{
    CEffectObj& squeeze = OpenOn(kAddSqueeze, Squeeze);
    // The count is taken after the page has opened, so the difference of one belongs to the click
    // alone: it is applied without any further confirmation and makes a single undo step.
    const int undos = UndoCount();
    ChooseRadio("alignment", kSqueezeRight);
    EXPECT_EQ(LoadedPage<SqueezeValues>(squeeze).alignment, kSqueezeRight);
    EXPECT_EQ(UndoCount(), undos + 1);
    auto* buttons = Find<RadioGroup>("alignment");
    for (const int alignment : {kSqueezeCentre, kSqueezeLeft, kSqueezeRight})
        EXPECT_EQ(buttons->Button(alignment)->isChecked(), alignment == kSqueezeRight) << alignment;
}

TEST_F(EffectPageRulesTest, TheMiddleBoxOfThe3dSpinClearsEveryMiddle)
{
    CEffectObj& spin = OpenOn(kAdd3dSpin, Spin3d);
    Check("useMiddle", true);
    Check("spin0HasMiddle", true);
    EXPECT_TRUE(LoadedPage<Spin3dValues>(spin).angles.x.hasMiddle);
    EXPECT_TRUE(IsEnabled("spin0Middle"));
    // The column box reaches the stored values: the row loses its middle in the effect and the
    // row's own box is greyed, where merely hiding the field would leave the middle in force.
    Check("useMiddle", false);
    EXPECT_FALSE(LoadedPage<Spin3dValues>(spin).angles.x.hasMiddle);
    EXPECT_FALSE(IsEnabled("spin0HasMiddle"));
}

TEST_F(EffectPageRulesTest, The3dWaveVariesOnlyTheColumnsThatAreOn)
{
    OpenOn(kAdd3dWave, Wave3d);
    // Box has4 governs the alpha column and has3 the tint. With both off, their ripple fields,
    // starts and extremes are greyed, while column 0 does not depend on either.
    Check("has4", false);
    Check("has3", false);
    EXPECT_FALSE(IsEnabled("ripple1_4") || IsEnabled("alphaStart") || IsEnabled("extreme0") || IsEnabled("alphaLabel"));
    EXPECT_TRUE(IsEnabled("ripple1_0"));
    // Only the alpha is switched on again, so the tint's label and start must stay grey. This
    // shows that each box acts on its own column.
    Check("has4", true);
    EXPECT_TRUE(IsEnabled("alphaLabel") && !IsEnabled("tintLabel"));
    EXPECT_TRUE(IsEnabled("ripple1_4") && IsEnabled("alphaStart") && IsEnabled("extreme0"));
    EXPECT_FALSE(IsEnabled("tintStart"));
    // The extremes give the amplitudes of the alpha and the tint.
    EXPECT_FALSE(IsEnabled("ripple0_4") || IsEnabled("ripple0_3"));
}

// The ends of the letters' appearance tell what they are on every page that has them.
TEST_F(EffectPageRulesTest, TheAppearanceEndsOfThe3dPagesSayWhatTheyAre)
{
    // A control name is reused from page to page, and the tip has to fit the page: spin3End, for
    // one, is a scale factor on the 3d spin.
    const struct {
        int kind;
        EffectPageId page;
        const char* control;
        QString tip;
    } cases[] = {{kAdd3dSpin, Spin3d, "colorEnd", u"Color to add at end of effect"_qs},
                 {kAdd3dSpin, Spin3d, "spin3End", u"Scale factor at end of effect"_qs},
                 {kAdd3dWave, Wave3d, "alphaEnd", u"Alpha value at end of effect"_qs},
                 {kAdd3dWave, Wave3d, "tintEnd", u"Percentage color tint at end of effect"_qs},
                 {kAdd3dWave, Wave3d, "colorEnd", u"Color to add at end of effect"_qs},
                 {kAddVortex, Vortex, "colorEnd", u"Color to add at end of effect"_qs},
                 {kAddExplode, Explode, "alphaEnd", u"Alpha value at end of effect"_qs}};
    for (const auto& [kind, page, control, tip] : cases) {
        OpenOn(kind, page);
        EXPECT_EQ(Find(control)->accessibleDescription(), tip) << kind << ' ' << control;
    }
}

TEST_F(EffectPageRulesTest, TheMidpointOfTheVortexShowsTheAxesItUses)
{
    OpenOn(kAddVortex, Vortex);
    // The three flags stand for the x, y and z fields. Each case differs from the one before it,
    // so every choice has to show or hide at least one field and a page that ignored the choice
    // would fail.
    const struct {
        int reference;
        std::array<bool, 3> shown;
    } cases[] = {{kVortexCustomXZ, {true, false, true}},
                 {kVortexCustomX, {true, false, false}},
                 {kVortexNone, {false, false, false}},
                 {kVortexTop, {true, true, true}}};
    for (const auto& [reference, shown] : cases) {
        Choose("midpoint", reference);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(IsShown(u"midpoint%1"_qs.arg(axis)), shown[axis]) << reference << ' ' << axis;
    }
}

// The button whose tip says the effect runs backwards plays it backwards.
TEST_F(EffectPageRulesTest, EachPlayDirectionButtonDoesWhatItsTipSays)
{
    const struct {
        int kind;
        EffectPageId page;
        QString backwardsTip;
    } cases[] = {{kAdd3dSpin, Spin3d, u"Spin backward from end to start values"_qs},
                 {kAddVortex, Vortex, u"Swirl inwards back to the initial positions"_qs},
                 {kAddExplode, Explode, u"Implosion.  The effect runs backwards"_qs}};
    for (const auto& [kind, page, backwardsTip] : cases) {
        CEffectObj& effect = OpenOn(kind, page);
        auto* directions = Find<RadioGroup>("playDirection");
        ASSERT_TRUE(directions->Button(kPlayBackwards)->toolTip().contains(backwardsTip)) << kind;
        // Taken as a copy, because the click alters the cascade in place; a reference would show
        // the new edges and the comparison would prove nothing. The cast to a reference throws if
        // the effect has no cascade.
        const CascadeSettings before = dynamic_cast<CTextEffectWithCascadeObj&>(effect).GetCascade();
        directions->Button(kPlayBackwards)->click();
        QApplication::processEvents();
        EXPECT_EQ(ParameterTable::Of(effect).Find(u"_playdirection")->Get(), kPlayBackwards) << kind;
        // What showed at the start shows at the end, once.
        const CascadeSettings& after = dynamic_cast<CTextEffectWithCascadeObj&>(effect).GetCascade();
        EXPECT_EQ(after.atStart, before.atEnd) << kind;
        EXPECT_EQ(after.atEnd, before.atStart) << kind;
    }
}

TEST_F(EffectPageRulesTest, TheAlternateTipsNameWhatEachRowAlternates)
{
    OpenOn(kAddAlternate, Alternate);
    // The tip, and the prompt in the status bar.
    const auto tips = [&](int quantity, int mode) {
        // The accessible description carries the tip without any markup, so it can be compared as
        // plain text.
        const QAbstractButton* button = Find<RadioGroup>(u"mode%1"_qs.arg(quantity))->Button(mode);
        return std::pair(button->accessibleDescription(), button->statusTip());
    };
    const QString same = u"Apply the calculated proportion of spacing transform to elements"_qs;
    EXPECT_EQ(tips(kLetterXScale, kAlternateAll).first, "Apply the same scale transform to all elements");
    EXPECT_EQ(tips(kLetterAlpha, kAlternateOpposite).first,
              "Apply the calculated proportion of alpha transform to elements, with some in opposite direction");
    // For the x spacing the tip and the prompt are the same sentence. The y spacing has a tip of
    // its own but shares the prompt, which is why the two are compared as a pair.
    EXPECT_EQ(tips(kLetterXSpacing, kAlternateSame), std::pair(same, same));
    EXPECT_EQ(tips(kLetterYSpacing, kAlternateSame), std::pair(u"Absolute Proportion"_qs, same));
}

// The right side is 424 pixels wide on a first start; less its frame and its scroll bar, so much is left for a page.
constexpr int kFirstStartPageWidth = 400;

TEST_F(EffectPageRulesTest, TheWideLetterPagesFitTheRightSideOfAFirstStart)
{
    // Only the first entry spells out its type; the type of the whole list is deduced from it, and
    // the braced entries convert to it.
    for (const auto& [kind, id] : {std::pair(kAddSnake, Snake),
                                   {kAdd3dWave, Wave3d},
                                   {kAddAlternate, Alternate},
                                   {kAddTransformLetters, ScaleLetter},
                                   {kAddTransformLetters, Cascade}}) {
        OpenOn(kind, id);
        // The widest that the page can be: every row of the snake waving and decaying.
        if (id == Snake) {
            Check("link0", false);
            for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
                Choose(u"%1_wave"_qs.arg(quantity), kSnakeSine);
                Check(u"%1_decayAmplitude"_qs.arg(quantity), true);
                EnterInto(Find(u"%1_halfLife"_qs.arg(quantity)), "25");
            }
        }
        // The minimum size hint is the least width that the layout can be pressed into, so a page
        // above the limit could not be shown whole at that width.
        EXPECT_LE(ShowPage(id).minimumSizeHint().width(), kFirstStartPageWidth) << kind;
    }
}

TEST_F(EffectPageRulesTest, TheSnakeListsNameTheWaveAndTheDecayThatTheEffectPlays)
{
    OpenOn(kAddSnake, Snake);
    // The enum values serve directly as list indexes, so the entries of each list must stand in
    // the order of its enum. A name moved in only one of the two would describe a wave that is not
    // the one played.
    EXPECT_EQ(Find<QComboBox>("0_wave")->itemText(kSnakeSawDown), u"Saw Dn");
    EXPECT_EQ(Find<QComboBox>("0_wave")->itemText(kSnakeSquareTriangle), u"Sqr+Tri");
    EXPECT_EQ(Find<QComboBox>("0_flow")->itemText(kFlowFromMiddle), u"From Middle");
    EXPECT_EQ(Find<QComboBox>("rate")->itemText(1), u"Cycles");
}

TEST_F(EffectPageRulesTest, TheSlideNamesItsSideAndTheTypewriterHidesWhatItDoesNotUse)
{
    OpenOn(kAddSlideInFirst, Slide);
    EXPECT_EQ(ShownText("side"), "Slide In From");
    // The same side control serves both directions, so its heading has to change with the radio
    // button.
    ChooseRadio("out", 1);
    EXPECT_EQ(ShownText("side"), "Slide Out To");

    OpenOn(kAddTypewriter, Typewriter);
    // A flash rate of 0 means no flashing, so the count of flashes at a line start has no use and
    // is hidden. Without a cursor the button for its character goes too.
    EnterInto(Find("flashRate"), "0");
    EXPECT_FALSE(IsShown("lineStartFlashes"));
    Check("showCursor", false);
    EXPECT_FALSE(IsShown("cursor"));
    EnterInto(Find("flashRate"), "3");
    // Needs the flash rate above zero again from the line before. A negative count is brought up
    // to 0, the lowest that the field takes.
    EnterInto(Find("lineEndFlashes"), "-3");
    EXPECT_EQ(Find<NumberEdit>("lineEndFlashes")->text(), "0");
}

TEST_F(EffectPageRulesTest, TheTypewriterCursorKeepsItsFirstFontAndItsCharacterWhenTheButtonHoldsNone)
{
    CEffectObj& effect = OpenOn(kAddTypewriter, Typewriter);
    auto* cursor = Find<CCursorCharButton>("cursor");
    const QString face = cursor->GetCharFont().family();
    // The font of the text changes after the page has loaded. The cursor button must keep the face
    // it had, even when the panel updates from the selection.
    text.SetFontNameInRange({0, text.GetLetterCount()}, "Courier New");
    Panel().UpdateFromSelection();
    EXPECT_EQ(cursor->GetCharFont().family(), face);

    // A value of -1 means that the button holds no character. Committing it stores an underscore,
    // so that the effect always has a cursor to draw, while a real character such as the bar is
    // stored as it is.
    cursor->SetValue(-1);
    emit cursor->Committed();
    QApplication::processEvents();
    EXPECT_EQ(LoadedPage<TypewriterValues>(effect).cursorCharacter, '_');
    cursor->SetValue('|');
    emit cursor->Committed();
    QApplication::processEvents();
    EXPECT_EQ(LoadedPage<TypewriterValues>(effect).cursorCharacter, '|');
}

TEST_F(EffectPageRulesTest, CustomParametersShowTheirOwnControls)
{
    CEffectObj& effect = AddEffect(text, kAddTransformLetters);
    // Controls are numbered by the parameter's place in this list, counting the one that is not
    // shown. The second has no name and gets no control, so the check box of the third is check2
    // and not check1.
    effect.EditSettings().customParameters = {
        {.prompt = "Amount", .name = "amount", .type = kCustomSlider, .minimum = 0, .maximum = 16, .valueText = "5.5"},
        {.prompt = "Nameless", .type = kCustomEdit, .valueText = "7"},
        {.prompt = "Glow", .name = "glow", .type = kCustomCheck}};
    OpenEffectPanel();
    EXPECT_EQ(PageIds().front(), Custom);
    ShowPage(Custom);
    auto* slider = Find<QSlider>("slider0");
    EXPECT_TRUE(IsShown("slider0") && IsShown("value0") && !IsShown("check0"));
    EXPECT_EQ(slider->tickInterval(), 10);
    // The slider stands at the whole number that the value text begins with.
    EXPECT_EQ(slider->value(), 5);
    EXPECT_FALSE(IsShown("value1") || IsShown("prompt1"));
    EXPECT_TRUE(IsShown("check2") && !IsShown("prompt2"));
    EXPECT_EQ(Find<QAbstractButton>("check2")->text(), "Glow");
    EnterInto(Find("value0"), "12");
    EXPECT_EQ(effect.GetSettings().customParameters[0].valueText, "12");
    // The first entry typed into the page also empties the text of the nameless parameter, which
    // held 7 before.
    EXPECT_TRUE(effect.GetSettings().customParameters[1].valueText.isEmpty());
    // A drag shows its value as it goes and gives it to the effect when it ends.
    slider->setSliderDown(true);
    slider->setSliderPosition(9);
    EXPECT_EQ(Find<QLineEdit>("value0")->text(), "9");
    // During the drag the field already reads 9 while the effect keeps the 12 typed earlier;
    // releasing the slider hands over the 9.
    EXPECT_EQ(effect.GetSettings().customParameters[0].valueText, "12");
    slider->setSliderDown(false);
    QApplication::processEvents();
    EXPECT_EQ(effect.GetSettings().customParameters[0].valueText, "9");
    SaveShot("custom");
    // Author mode makes the page available on which the parameters themselves are defined. There
    // the slider has a minimum and a maximum, and the check box has neither.
    kOptionAllowAuthoring.Set(true);
    SetCustomEditing(true);
    Panel().UpdateFromSelection();
    ShowPage(EditCustom);
    SaveShot("define");
    EXPECT_TRUE(IsShown("minimum0") && IsShown("maximum0"));
    EXPECT_FALSE(IsShown("minimum2") || IsShown("maximum2"));
    EXPECT_EQ(Find<QAbstractButton>("onlyCustom")->text(),
              "Only show the custom pages, hide the standard effect setting pages");
}

// A sound that the test can take away.
class SoundThatGoes : public TestSound {
public:
    using TestSound::TestSound;
    double GetSoundDuration() const override { return duration; }

    // Can be changed while the object stays in the movie. At 0 the object counts as having no
    // sound.
    double duration = 2;
};

TEST_F(EffectPageRulesTest, TheAudioPresetDecidesWhichLevelsCanBeTyped)
{
    OpenAudioPage(*AddNamed<TestSound>(Scene(), "sound"));
    // A fade has both of its levels fixed, a jump leaves the start open, and only the last pattern
    // takes a start and an end from the user.
    const struct {
        int pattern;
        bool start;
        bool end;
    } cases[] = {{kEnvelopeFadeIn, false, false}, {kEnvelopeJumpTo, true, false}, {kEnvelopeFromTo, true, true}};
    for (const auto& [pattern, start, end] : cases) {
        Choose("pattern", pattern);
        EXPECT_EQ(IsEnabled("startLeft"), start) << pattern;
        EXPECT_EQ(IsEnabled("endLeft"), end) << pattern;
    }
    Check("startLinked", true);
    EXPECT_FALSE(IsEnabled("startRight"));
    // The linked right level follows the left one, so it also shows the limit: 150 is brought down
    // to 100 in both.
    EnterInto(Find("startLeft"), "150");
    EXPECT_EQ(Find<NumberEdit>("startRight")->text(), "100");
    SaveShot("audio");

    // A mono sound has no channels to choose between or pan across.
    const auto offered = [&] {
        ShowPage(Audio);
        auto* list = Find<CComboboxButton>("pattern");
        std::vector<bool> enabled;
        // Each pattern is found by the data of its entry, not by its position, so the flags come
        // out in pattern order however the list is sorted.
        for (int pattern = 0; pattern <= kEnvelopeFromTo; ++pattern)
            enabled.push_back(
                static_cast<QStandardItemModel*>(list->model())->item(list->findData(pattern))->isEnabled());
        return enabled;
    };
    EXPECT_EQ(offered(), std::vector<bool>(kEnvelopeFromTo + 1, true));
    // In mono, patterns 5 to 8 are switched off and the other eight stay. The entries remain in
    // the list greyed, which is why their flags are compared and not the length of the list.
    Movie().SetSoundSettings({.channelsIndex = 1});
    Panel().UpdateFromSelection();
    EXPECT_EQ(offered(),
              (std::vector<bool>{true, true, true, true, true, false, false, false, false, true, true, true}));
}

TEST_F(EffectPageRulesTest, InAClipOfOneFrameTheSoundCannotPanOrSplitItsChannels)
{
    auto& sound = *AddNamed<SoundThatGoes>(*AddNamed<CSpriteObj>(Scene(), "clip"), "sound");
    // The sound is made shorter than a frame before the page opens, and the effect is cut to one
    // frame below, so that the clip has no second frame over which a level could change sides.
    sound.duration = 0.01;
    OpenAudioPage(sound);
    sound.GetCurrentEffect()->SetDuration(1);
    // The duration was changed behind the panel's back, so the page is loaded again before its
    // controls are checked.
    Panel().UpdateFromSelection();
    Choose("pattern", kEnvelopeFromTo);
    auto* list = Find<CComboboxButton>("pattern");
    const auto* items = static_cast<QStandardItemModel*>(list->model());
    for (int pattern = 0; pattern <= kEnvelopeFromTo; ++pattern) {
        const bool panning = pattern >= kEnvelopeLeftOnly && pattern <= kEnvelopePanToLeft;
        EXPECT_EQ(items->item(list->findData(pattern))->isEnabled(), !panning) << pattern;
    }
    // With the channels not to be split, the left fields hold the level for both. The right fields
    // are greyed, and so are the link boxes, as there is nothing left to link.
    EXPECT_FALSE(IsEnabled("startLinked") || IsEnabled("endLinked"));
    EXPECT_TRUE(IsEnabled("startLeft") && IsEnabled("endLeft"));
    EXPECT_FALSE(IsEnabled("startRight") || IsEnabled("endRight"));
}

TEST_F(EffectPageRulesTest, TheAudioPageLeavesWhenItsTargetHasNoSound)
{
    auto& sound = *AddNamed<SoundThatGoes>(Scene(), "sound");
    CEffectPage& page = OpenAudioPage(sound);
    sound.duration = 0;
    // Loading is what notices that the sound has gone, and the page leaves the sheet while the
    // events run. The reference to the page must not be used after that.
    page.LoadFromEffect();
    QApplication::processEvents();
    EXPECT_EQ(std::ranges::count(PageIds(), Audio), 0);
}

// A video that stands in for one, without a picture.
class TestVideo : public CSymbolObj {
public:
    using CSymbolObj::CSymbolObj;
    // These answers make the object count as a video of some length, though it holds no media at
    // all.
    bool IsVideoObj() const override { return true; }
    bool HasUsableMedia() const override { return true; }
    double GetVideoDuration() const override { return 2; }
};

// A video file may hold a sound track alone, or a picture alone.
class TestMedia : public CSymbolObj {
public:
    using CSymbolObj::CSymbolObj;
    bool IsVideoObj() const override { return true; }
    bool HasUsableMedia() const override { return true; }
    double GetVideoDuration() const override { return video; }
    double GetSoundDuration() const override { return sound; }

    // A length of 0 stands for a track that is not there. Both begin so, and a test sets the
    // lengths it wants before the effect is added.
    double sound = 0;
    double video = 0;
};

TEST_F(EffectPageRulesTest, TheEasingOfWhatIsOnlyHeardEasesItsAudioAlone)
{
    EnableShowMoreTabs();
    // Covers sound alone, sound with a picture, and a picture alone. The rows from position to
    // color need something to be seen, so they depend on the video length only.
    const struct {
        double sound;
        double video;
        bool seenRows;
    } cases[] = {{2, 0, false}, {2, 2, true}, {0, 2, true}};
    for (const auto& media : cases) {
        auto& target = *AddNamed<TestMedia>(Scene(), "media");
        target.sound = media.sound;
        target.video = media.video;
        AddEffect(target, kAddMove);
        OpenEffectPanel();
        ShowPage(Easing);
        const std::string shown = "sound " + std::to_string(media.sound) + ", video " + std::to_string(media.video);
        for (int row = kEasePosition; row <= kEaseColor; ++row)
            EXPECT_EQ(IsEnabled(u"easeIn%1"_qs.arg(row)), media.seenRows) << shown << " row " << row;
        // The audio row follows the sound alone and the video row the picture alone, so a file
        // with both has both rows enabled.
        EXPECT_EQ(IsEnabled(u"easeOut%1"_qs.arg(kEaseAudio)), media.sound > 0) << shown;
        EXPECT_EQ(IsEnabled(u"easeOut%1"_qs.arg(kEaseVideo)), media.video > 0) << shown;
    }
}

TEST_F(EffectPageRulesTest, TheVideoPageKeepsItsLevelsInRange)
{
    EnableShowMoreTabs();
    auto& video = *AddNamed<TestVideo>(Scene(), "video");
    // The stand-in cannot be stored, so its changes keep no undo step.
    Movie().SetReplaceAllMode(true);
    CEffectObj& effect = AddEffect(video, kAddMove);
    OpenEffectPanel();
    ShowPage(Video);
    SaveShot("video");
    // The hue has a box of its own, which must be on before a value can be typed. The 270 is then
    // held to the upper limit of 180.
    Check("start4On", true);
    EnterInto(Find("start4"), "270");
    EXPECT_EQ(effect.GetSettings().video.start.hue, 180);
    // Switching the hue off stores a special value and not 0, so that no hue can be told from a
    // hue of 0.
    Check("start4On", false);
    EXPECT_EQ(effect.GetSettings().video.start.hue, VideoPicture::kNoHue);
    EXPECT_FALSE(IsEnabled("start4"));
}

TEST_F(EffectPageRulesTest, MoreOptionsKeepTheActivePage)
{
    CEffectObj& effect = AddEffect(text, kAddTransformLetters);
    OpenEffectPanel();
    ShowPage(Cascade);
    Header<QAbstractButton>("more")->click();
    QApplication::processEvents();
    // After the click the sheet has every page that the effect offers, four in this case, where
    // the short form has only two.
    EXPECT_EQ(PageIds(), effect.GetPages());
    EXPECT_EQ(PageIds().size(), 4u);
    ShowPage(Cascade);
    EXPECT_EQ(dynamic_cast<CEffectPage*>(Panel().GetSheet().GetActivePage())->GetPageId(), Cascade);
    EXPECT_TRUE(Header("continue")->isVisibleTo(panel));
    // The rows of the start page can be set once the effect no longer continues from what came
    // before it.
    Check(Header<QAbstractButton>("continue"), false);
    ShowPage(Start);
    EXPECT_TRUE(IsEnabled("mode0"));
    SaveShot("start");
    Header<QAbstractButton>("fewer")->click();
    QApplication::processEvents();
    // The short form leaves only the two pages that belong to this kind of effect, in their usual
    // order.
    EXPECT_EQ(PageIds(), (std::vector{ScaleLetter, Cascade}));
}

TEST(EffectTypePrompt, CancelOrOkWithoutAChoiceGivesNoType)
{
    // Setting a prompt returns the one that was in force, so this reads it by exchange and the
    // next line puts it back at once. The test then calls the real prompt.
    const EffectTypePrompt prompt = SetEffectTypePrompt({});
    SetEffectTypePrompt(prompt);
    ASSERT_TRUE(prompt);
    // The reaction is registered before each call of the prompt, because the call does not return
    // until the dialog has been closed.
    WhenOpened<QDialog>([](QDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(prompt().isEmpty());
    // OK before any type is picked names none either, and the list shows none picked.
    WhenOpened<QDialog>([](QDialog& dialog) {
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "type")->currentIndex(), -1);
        dialog.accept();
    });
    EXPECT_TRUE(prompt().isEmpty());
    WhenOpened<QDialog>([](QDialog& dialog) {
        auto* list = ControlOf<QComboBox>(dialog, "type");
        EXPECT_EQ(list->count(), 18);
        // Entry 1 of the 18 is Alternate. Setting the index from code sends no activated signal,
        // so it is emitted as a user's choice would, and OK then returns the picked name.
        list->setCurrentIndex(1);
        emit list->activated(1);
        dialog.accept();
    });
    EXPECT_EQ(prompt(), "Alternate");
}

} // namespace
} // namespace zanvo
