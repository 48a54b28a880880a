/*
 * Builds and registers three property pages for an effect: one for the start, one for the end and
 * one for easing. The start and end pages share one template, whose state adds menu choices, two
 * axis locks and a simple colour with tint to the stored values. OnLoaded derives those extras
 * from the mode words and channel numbers, and OnSaving turns them back into mode bits and
 * numbers. Some choices leave no trace of their own in the mode bits, so OnLoaded also takes the
 * previous state and carries them over. The easing page edits its values directly and enables its
 * rows by the kind of media the effect targets.
 */
#include "effects/EffectObj.h"
#include "effects/pages/CommonPages.h"
#include "model/symbol/SymbolObj.h"
#include "panels/color/ColorButton.h"
#include "panels/effects/EffectPage.h"

#include <QTimer>

#include <algorithm>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_START_PAGE, 7443, "Start at");
ZANVO_TEXT(IDS_END_PAGE, 7442, "Motion");
ZANVO_TEXT(IDS_EASING_PAGE, 0, "Easing");
// In the six mode texts, the part before the line break becomes the menu entry and the part after
// it is handed over separately by MakeChoices. A translation has to keep the break.
ZANVO_TEXT(IDS_MODE_KEEP, 0, "Unchanged\nValue is unchanged");
ZANVO_TEXT(IDS_MODE_SET, 0, "Set to\nSet a value");
ZANVO_TEXT(IDS_MODE_ZERO, 0, "Set to 0\nSet to 0");
ZANVO_TEXT(IDS_MODE_FULL, 0, "Set to 100%\nSet to 100%");
ZANVO_TEXT(IDS_MODE_ADD, 0, "Add\nInclude value");
ZANVO_TEXT(IDS_MODE_SUBTRACT, 0, "Subtract\nReduce value");
ZANVO_TEXT(IDS_ITEM_X, 0, "X position:");
ZANVO_TEXT(IDS_ITEM_X_TIP, 0, "X position");
ZANVO_TEXT(IDS_ITEM_X_MODE_TIP, 0, "Horizontal motion");
ZANVO_TEXT(IDS_ITEM_Y, 0, "Y position:");
ZANVO_TEXT(IDS_ITEM_Y_TIP, 0, "Y position");
ZANVO_TEXT(IDS_ITEM_Y_MODE_TIP, 0, "Vertical motion");
ZANVO_TEXT(IDS_ITEM_SCALE_X, 0, "X scale:");
ZANVO_TEXT(IDS_ITEM_SCALE_X_TIP, 0, "Horizontal scale");
ZANVO_TEXT(IDS_ITEM_SCALE_X_MODE_TIP, 0, "Horizontal scaling type");
ZANVO_TEXT(IDS_ITEM_SCALE_Y, 0, "Y scale:");
ZANVO_TEXT(IDS_ITEM_SCALE_Y_TIP, 0, "Vertical scale");
ZANVO_TEXT(IDS_ITEM_SCALE_Y_MODE_TIP, 0, "Vertical scaling type");
ZANVO_TEXT(IDS_SCALE_LOCK, 0, "Lock X and Y scale");
ZANVO_TEXT(IDS_SCALE_LOCK_TIP, 0, "Lock the ratio of X and Y scale");
ZANVO_TEXT(IDS_ITEM_ANGLE_X, 0, "X angle:");
ZANVO_TEXT(IDS_ITEM_ANGLE_X_TIP, 0, "Angle of the horizontal axis");
ZANVO_TEXT(IDS_ITEM_ANGLE_Y, 0, "Y angle:");
ZANVO_TEXT(IDS_ITEM_ANGLE_Y_TIP, 0, "Angle of the vertical axis");
ZANVO_TEXT(IDS_ITEM_ANGLE_MODE_TIP, 0, "Rotation type");
ZANVO_TEXT(IDS_ANGLE_LOCK, 0, "Lock X and Y rotation");
ZANVO_TEXT(IDS_ANGLE_LOCK_TIP, 0, "Lock the ratio of X and Y rotation");
ZANVO_TEXT(IDS_ITEM_ALPHA, 0, "Alpha:");
ZANVO_TEXT(IDS_ITEM_ALPHA_TIP, 0, "Alpha value");
ZANVO_TEXT(IDS_ITEM_ALPHA_MODE_TIP, 0, "Select type of alpha effect");
ZANVO_TEXT(IDS_ALPHA_OFFSET_TIP, 0, "Add this on to the alpha percentage");
ZANVO_TEXT(IDS_ITEM_COLOR, 0, "Color:");
ZANVO_TEXT(IDS_ITEM_COLOR_TIP, 0, "Select color");
ZANVO_TEXT(IDS_ITEM_COLOR_MODE_TIP, 0, "Select type of color effect");
ZANVO_TEXT(IDS_TINT_TIP, 0, "Percentage for tinting (0% means no tint, 100% means change color completely)");
ZANVO_TEXT(IDS_ADVANCED_COLOR, 0, "Advanced color");
ZANVO_TEXT(IDS_ADVANCED_COLOR_TIP, 0, "Show more options for the control of color");
ZANVO_TEXT(IDS_COLOR_RED, 0, "Red:");
ZANVO_TEXT(IDS_COLOR_GREEN, 0, "Green:");
ZANVO_TEXT(IDS_COLOR_BLUE, 0, "Blue:");
ZANVO_TEXT(IDS_COLOR_PERCENT_TIP, 0, "Percentage of the %1 RGB color component to keep");
ZANVO_TEXT(IDS_COLOR_OFFSET_TIP, 0, "Value to add to the %1 RGB color component");
// Split at the bars and indexed by channel, so the order has to stay red, green, blue.
ZANVO_TEXT(IDS_COLOR_NAMES, 0, "red|green|blue");
ZANVO_TEXT(IDS_ORIENT_TO_PATH, 0, "Orient to path");
ZANVO_TEXT(IDS_OVERRIDE_ANGLE, 0, "Override the angle");
ZANVO_TEXT(IDS_PATH_TYPE, 0, "Path:");
ZANVO_TEXT(IDS_PATH_TYPE_TIP, 0, "Path type (smooth or abrupt)");
ZANVO_TEXT(IDS_PATH_SMOOTH, 0, "Smooth");
ZANVO_TEXT(IDS_PATH_SHARP, 0, "Sharp");
ZANVO_TEXT(IDS_UNIT_PERCENT, 0, "%");
ZANVO_TEXT(IDS_UNIT_DEGREES, 0, "°");
ZANVO_TEXT(IDS_UNIT_PLUS, 0, "% +");
ZANVO_TEXT(IDS_EASE_IN, 0, "Ease in");
ZANVO_TEXT(IDS_EASE_OUT, 0, "Ease out");
ZANVO_TEXT(IDS_EASE_RATE, 0, "Rate");
// One entry per easing row, in the order of the easing array. The audio and video entries have to
// sit at kEaseAudio and kEaseVideo, because IsRowUsable compares the same row number with those
// constants. IDS_EASE_RATE_TIPS follows the same order.
ZANVO_TEXT(IDS_EASE_ROWS, 0, "Position:|Scale:|Angle:|Alpha:|Color:|Audio:|Video:");
ZANVO_TEXT(IDS_EASE_RATE_TIPS, 0,
           "The rate of easing for position|The rate of easing for scale|The rate of easing for angle|The rate of "
           "easing for alpha|The rate of easing for color|The rate of easing for audio|The rate of easing for video");

// The values from kChoiceKeep on index the text table in MakeChoices, so both have to be reordered
// together. kChoiceNone marks a menu that has not been filled by a load yet and must not reach
// that table.
enum ModeChoice : int {
    kChoiceNone = -1,
    kChoiceKeep,
    kChoiceSet,
    kChoiceZero,
    kChoiceFull,
    kChoiceAdd,
    kChoiceSubtract
};

// The number of an item is used in several places at once: as index into kItems and into the
// choices of the state, as bit position in optionMask, and in the control names "mode%1" and
// "value%1". Inserting or moving an item shifts all of them.
enum TransformItem : int {
    kItemX,
    kItemY,
    kItemScaleX,
    kItemScaleY,
    kItemAngleX,
    kItemAngleY,
    kItemAlpha,
    kItemColor,
};
constexpr int kItemCount = kItemColor + 1;

// What each item changes: the mode word, and the axis whose bits it uses.
struct ItemInfo {
    // X and Y items of one quantity point to the same word, so a write through this pointer has to
    // leave the bits of the other axis alone.
    quint32 EffectTransformSet::*mode;
    bool isY;
};
constexpr ItemInfo kItems[kItemCount] = {
    {&EffectTransformSet::positionMode, false}, {&EffectTransformSet::positionMode, true},
    {&EffectTransformSet::scaleMode, false},    {&EffectTransformSet::scaleMode, true},
    {&EffectTransformSet::angleMode, false},    {&EffectTransformSet::angleMode, true},
    {&EffectTransformSet::alphaMode, false},    {&EffectTransformSet::colorMode, false},
};

// The Y flags of a mode word are expected three bits above the matching X flags. ChoiceOfBits and
// SetItemBits rely on this to handle both axes with the X constants.
constexpr int kYShift = 3;

// Gives the number that an item edits, inside the given set, so the pointer lives only as long as
// the set. Colour is spread over several channel members and has no single number, hence null;
// callers that may pass kItemColor have to check.
double* ItemValue(EffectTransformSet& set, int item)
{
    switch (item) {
    case kItemX: return &set.position.x;
    case kItemY: return &set.position.y;
    case kItemScaleX: return &set.scale.x;
    case kItemScaleY: return &set.scale.y;
    case kItemAngleX: return &set.angles.x;
    case kItemAngleY: return &set.angles.y;
    case kItemAlpha: return &set.alphaPercent;
    default: return nullptr;
    }
}

bool NeedsValue(int choice)
{
    return choice == kChoiceSet || choice == kChoiceAdd || choice == kChoiceSubtract;
}

// Reads one axis of a mode word by moving the Y flags down onto the X flags. If several flags are
// set, Set wins over Add and Add over Subtract. The result is never Zero or Full, since those are
// stored as Set; OnLoaded tells them apart.
int ChoiceOfBits(quint32 mode, bool isY)
{
    const quint32 bits = isY ? mode >> kYShift : mode;
    if (bits & kModeSetX)
        return kChoiceSet;
    if (bits & kModeAddX)
        return kChoiceAdd;
    if (bits & kModeSubtractX)
        return kChoiceSubtract;
    return kChoiceKeep;
}

// Zero and Full are only Set with a fixed number, so all three give the same flag and OnSaving
// writes the number.
quint32 BitsOfChoice(int choice)
{
    switch (choice) {
    case kChoiceSet:
    case kChoiceZero:
    case kChoiceFull: return kModeSetX;
    case kChoiceAdd: return kModeAddX;
    case kChoiceSubtract: return kModeSubtractX;
    default: return kModeKeep;
    }
}

void SetItemBits(EffectTransformSet& set, int item, int choice)
{
    const ItemInfo& info = kItems[item];
    // Only the flags of this axis are cleared before the new one goes in. Changing X from Set to
    // Add, for example, removes kModeSetX, adds kModeAddX and keeps whatever Y holds in the same
    // word.
    const quint32 axis = info.isY ? kModeAddY | kModeSubtractY | kModeSetY : kModeAddX | kModeSubtractX | kModeSetX;
    const quint32 bits = BitsOfChoice(choice) << (info.isY ? kYShift : 0);
    set.*info.mode = (set.*info.mode & ~axis) | bits;
}

// The choices of each item's menu on the start and on the end page.
std::vector<int> OfferedChoices(int item, bool isEnd, bool advancedColor)
{
    // Only scale, angle and alpha depend on the page, and only colour depends on advancedColor.
    // Add and Subtract for alpha need the end page, while for colour they need the advanced
    // controls, on either page. Those two cases leave the switch and get the full list at the
    // bottom.
    switch (item) {
    case kItemX:
    case kItemY: return {kChoiceKeep, kChoiceSet, kChoiceAdd, kChoiceSubtract};
    case kItemScaleX:
    case kItemScaleY:
        return isEnd ? std::vector<int>{kChoiceKeep, kChoiceFull, kChoiceSet, kChoiceAdd, kChoiceSubtract}
                     : std::vector<int>{kChoiceKeep, kChoiceFull, kChoiceSet};
    case kItemAngleX:
    case kItemAngleY:
        return isEnd ? std::vector<int>{kChoiceKeep, kChoiceZero, kChoiceSet, kChoiceAdd, kChoiceSubtract}
                     : std::vector<int>{kChoiceKeep, kChoiceZero, kChoiceSet};
    case kItemAlpha:
        if (!isEnd)
            return {kChoiceKeep, kChoiceZero, kChoiceFull, kChoiceSet};
        break;
    default:
        if (!advancedColor)
            return {kChoiceKeep, kChoiceZero, kChoiceFull, kChoiceSet};
        break;
    }
    return {kChoiceKeep, kChoiceZero, kChoiceFull, kChoiceSet, kChoiceAdd, kChoiceSubtract};
}

Choices MakeChoices(const std::vector<int>& offered)
{
    // Has to stay in the order of ModeChoice, because the choice itself is the index.
    const ResString* texts[] = {&IDS_MODE_KEEP, &IDS_MODE_SET, &IDS_MODE_ZERO,
                                &IDS_MODE_FULL, &IDS_MODE_ADD, &IDS_MODE_SUBTRACT};
    Choices choices;
    for (const int choice : offered) {
        const QStringList parts = (*texts[choice])().split(u'\n');
        choices.emplace_back(choice, parts.value(0), QString(), parts.value(1));
    }
    return choices;
}

// Packs red into the lowest byte and blue into the third. Each channel is clamped before the
// shift; a negative offset or one above 255 would otherwise spill into the bits of its neighbours.
ColorRef MakeColorRef(int red, int green, int blue)
{
    return static_cast<ColorRef>(std::clamp(blue, 0, 255) << 16 | std::clamp(green, 0, 255) << 8 |
                                 std::clamp(red, 0, 255));
}

int Channel(ColorRef color, int shift)
{
    return static_cast<int>(color >> shift & 0xFF);
}

// The values of a transform page, with the choice of each menu and the page's locks.
template <class Set>
struct TransformPageState : EffectPage<Set> {
    // Kept beside the mode words because these cannot tell Set from Zero or Full.
    std::array<int, kItemCount> choices;
    bool scaleLock = true;
    bool angleLock = true;
    // Tint and colour are the simple view of the channel percentages and offsets. OnLoaded works
    // them out from the channels and SpreadTint writes them back.
    double tint = 100;
    ColorRef color = 0;

    // Starting with kChoiceNone lets OnLoaded recognise the first load, and lets OnSaving skip
    // items that were never loaded.
    TransformPageState() { choices.fill(kChoiceNone); }
    bool operator==(const TransformPageState&) const = default;
};

// One page for both ends of the effect. The value set given as Set decides through kIsEnd which
// modes the menus offer; the controls and the conversion are otherwise the same.
template <class Set>
class TransformPage : public TEffectPage<TransformPageState<Set>> {
    using State = TransformPageState<Set>;
    using Base = TEffectPage<State>;
    static constexpr bool kIsEnd = Set::kPage == EffectPageId::End;

public:
    explicit TransformPage(const QString& title) : Base(title)
    {
        Form<State>& form = this->m_form;
        form.BeginTable();
        AddItemRow(IDS_ITEM_X, kItemX, IDS_ITEM_X_MODE_TIP, IDS_ITEM_X_TIP, {});
        AddItemRow(IDS_ITEM_Y, kItemY, IDS_ITEM_Y_MODE_TIP, IDS_ITEM_Y_TIP, {});
        AddItemRow(IDS_ITEM_SCALE_X, kItemScaleX, IDS_ITEM_SCALE_X_MODE_TIP, IDS_ITEM_SCALE_X_TIP, IDS_UNIT_PERCENT);
        AddItemRow(IDS_ITEM_SCALE_Y, kItemScaleY, IDS_ITEM_SCALE_Y_MODE_TIP, IDS_ITEM_SCALE_Y_TIP, IDS_UNIT_PERCENT);
        // The lock stands in a row of its own below the two scales, with the label cell left
        // empty.
        form.TableRow();
        form.SkipCell();
        form.AddCheck(IDS_SCALE_LOCK, &State::scaleLock).Name("scaleLock").Tip(IDS_SCALE_LOCK_TIP);
        AddItemRow(IDS_ITEM_ANGLE_X, kItemAngleX, IDS_ITEM_ANGLE_MODE_TIP, IDS_ITEM_ANGLE_X_TIP, IDS_UNIT_DEGREES);
        AddItemRow(IDS_ITEM_ANGLE_Y, kItemAngleY, IDS_ITEM_ANGLE_MODE_TIP, IDS_ITEM_ANGLE_Y_TIP, IDS_UNIT_DEGREES);
        form.TableRow();
        form.SkipCell();
        form.AddCheck(IDS_ANGLE_LOCK, &State::angleLock).Name("angleLock").Tip(IDS_ANGLE_LOCK_TIP);
        AddItemRow(IDS_ITEM_ALPHA, kItemAlpha, IDS_ITEM_ALPHA_MODE_TIP, IDS_ITEM_ALPHA_TIP, IDS_UNIT_PERCENT);
        const auto advanced = [](const State& v) { return v.advancedColor; };
        const auto needsColor = [this](const State& v) { return IsUsable(v, kItemColor); };
        // No new table row is begun here, so this field joins the alpha row that AddItemRow has
        // just started.
        form.Add({}, &State::alphaOffset)
            .Name("alphaOffset")
            .Unit(IDS_UNIT_PLUS)
            .Tip(IDS_ALPHA_OFFSET_TIP)
            .VisibleIf(advanced)
            .EnabledIf([this](const State& v) { return IsUsable(v, kItemAlpha); });
        // Colour uses only the menu half of a row, since AddItemRow needs an item with a single
        // number. The controls added next share the row and are shown while advancedColor is off;
        // the three channel rows replace them when it is on.
        AddModeChoice(IDS_ITEM_COLOR, kItemColor, IDS_ITEM_COLOR_MODE_TIP);
        // The button works with CColor while the state holds a ColorRef. The alpha passed to the
        // button is fixed at 255, and on the way back only the ColorRef part is stored.
        form.AddControl({},
                        Via([](const State& v) { return CColor(v.color, 255); },
                            [](State& v, const CColor& color) { v.color = color.GetColorRef(); }),
                        new CColorMenuButton)
            .Name("color")
            .Tip(IDS_ITEM_COLOR_TIP)
            .VisibleIf([](const State& v) { return !v.advancedColor; })
            .EnabledIf(needsColor);
        form.Add({}, &State::tint)
            .Name("tint")
            .Tip(IDS_TINT_TIP)
            .Unit(IDS_UNIT_PERCENT)
            .Range(0, 100)
            .VisibleIf([](const State& v) { return !v.advancedColor; })
            .EnabledIf(needsColor);
        const QStringList colorNames = IDS_COLOR_NAMES().split(u'|');
        const ResString* channels[] = {&IDS_COLOR_RED, &IDS_COLOR_GREEN, &IDS_COLOR_BLUE};
        using Percent = double EffectTransformSet::*;
        using Offset = int EffectTransformSet::*;
        const std::pair<Percent, Offset> members[] = {
            {&EffectTransformSet::redPercent, &EffectTransformSet::redOffset},
            {&EffectTransformSet::greenPercent, &EffectTransformSet::greenOffset},
            {&EffectTransformSet::bluePercent, &EffectTransformSet::blueOffset}};
        for (int channel = 0; channel < 3; ++channel) {
            form.TableRow((*channels[channel])()).VisibleIf(advanced);
            // The member pointer is copied into the lambda, because the members array is a local
            // of this constructor and the form calls the lambda later.
            form.Add(
                    {}, [percent = members[channel].first](State & v) -> auto& { return v.*percent; })
                .Name(u"percent%1"_qs.arg(channel))
                .Tip(IDS_COLOR_PERCENT_TIP(colorNames.value(channel)))
                .Unit(IDS_UNIT_PLUS)
                .VisibleIf(advanced)
                .EnabledIf(needsColor);
            form.Add(
                    {}, [offset = members[channel].second](State & v) -> auto& { return v.*offset; })
                .Name(u"offset%1"_qs.arg(channel))
                .Tip(IDS_COLOR_OFFSET_TIP(colorNames.value(channel)))
                .Range(-255, 255)
                .VisibleIf(advanced)
                .EnabledIf(needsColor);
        }
        form.EndTable();
        // Can be switched only while the colour mode is Set. With Add or Subtract chosen, turning
        // it off would take the current choice out of the menu, as OfferedChoices lists those two
        // for colour only in advanced mode.
        form.AddCheck(IDS_ADVANCED_COLOR, &State::advancedColor)
            .Name("advancedColor")
            .Tip(IDS_ADVANCED_COLOR_TIP)
            .EnabledIf(
                [this](const State& v) { return IsUsable(v, kItemColor) && v.choices[kItemColor] == kChoiceSet; })
            .OnChange([](State& v) {
                // The same look, told apart by channel.
                if (v.advancedColor)
                    SpreadTint(v);
            });
        const auto pathAllowed = [](const State& v) { return !(v.optionMask & kDisableOrientation); };
        form.AddCheck(IDS_ORIENT_TO_PATH, &State::orientToPath)
            .Name("orientToPath")
            .Tip(IDS_ORIENT_TO_PATH)
            .EnabledIf(pathAllowed);
        form.Beside();
        form.AddCheck(IDS_OVERRIDE_ANGLE, &State::orientOverride)
            .Name("overrideAngle")
            .Tip(IDS_OVERRIDE_ANGLE)
            .EnabledIf(pathAllowed)
            .EnabledIf(&State::orientToPath);
        form.AddChoice(IDS_PATH_TYPE, &State::smoothMotionPathAtKeyframe,
                       Choices{{true, IDS_PATH_SMOOTH}, {false, IDS_PATH_SHARP}})
            .Name("pathType")
            .Tip(IDS_PATH_TYPE_TIP)
            .EnabledIf(pathAllowed);
        ShowDoublesExactly(*this);
    }

protected:
    // Fills the parts of the state that are not stored, using the stored values in v and the state
    // shown before. The choices have to be settled before the locks, which compare them.
    void OnLoaded(State& v, const State& previous) override
    {
        // The percentages say how much of the original colour is kept, so the tint is what is
        // missing from 100. With 70 in all three channels the tint is 30; uneven channels give
        // their average.
        v.tint = 100 - (v.redPercent + v.greenPercent + v.bluePercent) / 3;
        for (int item = 0; item < kItemCount; ++item) {
            const int kept = previous.choices[item];
            int choice = ChoiceOfBits(v.*kItems[item].mode, kItems[item].isY);
            // The bits only say Set here. A Zero or Full picked earlier is kept, and on the first
            // load the number decides. If the menu already stood at Set it stays there, so typing
            // 0 or 100 does not make it jump to another entry.
            if (choice == kChoiceSet && (kept == kChoiceZero || kept == kChoiceFull))
                choice = kept;
            else if (choice == kChoiceSet && kept == kChoiceNone)
                choice = FirstChoiceOfSet(v, item);
            v.choices[item] = choice;
        }
        // A lock survives only while both axes agree in choice and value; otherwise the next save
        // would overwrite Y with X. It starts out on, so equal axes show as locked at first, and
        // once dropped it is not set again by loading.
        v.scaleLock = previous.scaleLock && v.choices[kItemScaleX] == v.choices[kItemScaleY] &&
                      IsAlmostEqual(v.scale.x, v.scale.y);
        v.angleLock = previous.angleLock && v.choices[kItemAngleX] == v.choices[kItemAngleY] &&
                      IsAlmostEqual(v.angles.x, v.angles.y);
        v.advancedColor = v.advancedColor || v.HasUnevenColor();
        v.color = previous.color;
        // Without tint the offsets cannot be scaled back and the division would be by zero, so the
        // colour shown before is kept.
        if (!IsAlmostZero(v.tint)) {
            // Reverses SpreadTint: an offset of 60 at a tint of 30 gives 60 * 100 / 30 = 200. The
            // upper limit is applied before the cast, as a very small tint can give a number too
            // large for int. Negative results are left to the clamp in MakeColorRef.
            const auto shown = [&v](int offset) { return static_cast<int>(std::min(offset * 100 / v.tint, 255.0)); };
            v.color = MakeColorRef(shown(v.redOffset), shown(v.greenOffset), shown(v.blueOffset));
        }
    }

    void OnSaving(State& v) override
    {
        // The locks are applied first, because the loop below derives the Y bits and fixed numbers
        // from the choices copied here.
        if (v.scaleLock) {
            v.choices[kItemScaleY] = v.choices[kItemScaleX];
            v.scale.y = v.scale.x;
        }
        if (v.angleLock) {
            v.choices[kItemAngleY] = v.choices[kItemAngleX];
            v.angles.y = v.angles.x;
        }
        for (int item = 0; item < kItemCount; ++item) {
            const int choice = v.choices[item];
            // An item that was never loaded keeps its stored bits. Passing kChoiceNone on would
            // make BitsOfChoice return kModeKeep and clear the mode.
            if (choice == kChoiceNone)
                continue;
            SetItemBits(v, item, choice);
            // Zero and Full put their number into the value itself, such as 100 for a full scale.
            // Colour has no single value and is handled by the switch below.
            if (double* value = ItemValue(v, item); value && (choice == kChoiceZero || choice == kChoiceFull))
                *value = choice == kChoiceZero ? 0 : 100;
        }
        switch (v.choices[kItemColor]) {
        case kChoiceZero:
        case kChoiceFull: {
            const int offset = v.choices[kItemColor] == kChoiceZero ? 0 : 255;
            // Keeping 0% of the original and adding the same offset everywhere gives plain black
            // for 0 and plain white for 255. Colour and tint are set to match what OnLoaded would
            // derive from these channels: 100 - 0 is a tint of 100.
            v.redPercent = v.greenPercent = v.bluePercent = 0;
            v.redOffset = v.greenOffset = v.blueOffset = offset;
            v.color = MakeColorRef(offset, offset, offset);
            v.tint = 100;
            break;
        }
        case kChoiceSet:
            // In advanced mode the channels were edited directly and must not be overwritten by
            // the simple colour.
            if (!v.advancedColor)
                SpreadTint(v);
            break;
        default: break;
        }
    }

private:
    // Turns the simple colour and tint into the same percentage for all channels plus an offset
    // per channel. A tint of 30 with a red of 200 keeps 70% of the original and adds 200 * 30 *
    // 0.01 = 60. The shifts 0, 8 and 16 match the byte order of MakeColorRef.
    static void SpreadTint(State& v)
    {
        v.redPercent = v.greenPercent = v.bluePercent = 100 - v.tint;
        const auto offset = [&v](int shift) {
            return static_cast<int>(std::lround(Channel(v.color, shift) * v.tint * 0.01));
        };
        v.redOffset = offset(0);
        v.greenOffset = offset(8);
        v.blueOffset = offset(16);
    }

    // On the first load, a value of 0 or 100 shows as the choice that sets it.
    static int FirstChoiceOfSet(const State& v, int item)
    {
        // The result has to be an entry of the item's menu. A scale of 0 therefore stays Set,
        // because scale offers no Zero, and an angle of 100 stays Set because angle offers no
        // Full.
        const std::vector<int> offered = OfferedChoices(item, kIsEnd, true);
        const auto offers = [&](int choice) { return std::ranges::find(offered, choice) != offered.end(); };
        if (item == kItemColor) {
            if (v.redOffset == 255 && v.greenOffset == 255 && v.blueOffset == 255)
                return kChoiceFull;
            // Offsets of 0 alone do not mean black: with 100% kept they leave the colour
            // unchanged. The percentages have to be zero as well.
            const bool black = !v.redOffset && !v.greenOffset && !v.blueOffset;
            return black && IsAlmostZero(v.redPercent + v.greenPercent + v.bluePercent) ? kChoiceZero : kChoiceSet;
        }
        // The cast is needed because ItemValue takes a non-const set; the value is only read here.
        const double* value = ItemValue(const_cast<State&>(v), item);
        if (item == kItemX || item == kItemY || !value)
            return kChoiceSet;
        if (IsAlmostZero(*value) && offers(kChoiceZero))
            return kChoiceZero;
        if (IsAlmostEqual(*value, 100) && offers(kChoiceFull))
            return kChoiceFull;
        return kChoiceSet;
    }

    // An item is blocked by its own bit in optionMask, so X position is bit 0 and colour is bit 7.
    // The Y item of a locked pair is blocked too, since OnSaving replaces it with X.
    bool IsDisabled(const State& v, int item) const
    {
        return (v.optionMask & (1u << item)) || (item == kItemScaleY && v.scaleLock) ||
               (item == kItemAngleY && v.angleLock);
    }

    // Decides for the value controls, while the menus ask only IsDisabled. A menu at Keep or Zero
    // thus stays open to change while its number field is off.
    bool IsUsable(const State& v, int item) const { return !IsDisabled(v, item) && NeedsValue(v.choices[item]); }

    // Starts a new table row with the mode menu of an item. The entries come from a function of
    // the state, as those for colour change with advancedColor.
    CComboboxButton* AddModeChoice(const QString& label, int item, const QString& tip)
    {
        this->m_form.TableRow(label);
        CComboboxButton* box =
            this->m_form
                .AddChoice(
                    {}, [item](State & v) -> auto& { return v.choices[item]; },
                    [item](const State& v) { return MakeChoices(OfferedChoices(item, kIsEnd, v.advancedColor)); })
                .Name(u"mode%1"_qs.arg(item))
                .Tip(tip)
                .EnabledIf([this, item](const State& v) { return !IsDisabled(v, item); })
                .Widget();
        // A mode that takes a value is followed by typing it; the page has been applied and reloaded by then.
        QObject::connect(box, &CComboboxButton::Committed, this, [this, item] {
            // The zero timer waits for the event loop, and with the page as context it does not
            // fire once the page is gone. The value field is found by the name given in
            // AddItemRow. For colour no such field exists, and for Keep, Zero or Full it is
            // disabled, so the focus is left alone.
            QTimer::singleShot(0, this, [this, item] {
                if (auto* value = this->template findChild<QWidget*>(u"value%1"_qs.arg(item));
                    value && value->isEnabled() && value->isVisible())
                    value->setFocus();
            });
        });
        return box;
    }

    // Adds the menu and the number field of one item. It must not be called for kItemColor, as the
    // result of ItemValue is dereferenced without a check.
    auto AddItemRow(const QString& label, int item, const QString& modeTip, const QString& tip, const QString& unit)
    {
        AddModeChoice(label, item, modeTip);
        return this->m_form
            .Add(
                {}, [item](State & v) -> auto& { return *ItemValue(v, item); })
            .Name(u"value%1"_qs.arg(item))
            .Tip(tip)
            .Unit(unit)
            .EnabledIf([this, item](const State& v) { return IsUsable(v, item); });
    }
};

class CEffectTransformStartPage : public TransformPage<StartPageValues> {
public:
    CEffectTransformStartPage() : TransformPage(IDS_START_PAGE) {}
};

class CEffectTransformEndPage : public TransformPage<EndPageValues> {
public:
    CEffectTransformEndPage() : TransformPage(IDS_END_PAGE) {}
};

// Shows one row per eased quantity with two check boxes and a rate. The state is the stored set
// itself, so no load or save conversion is needed.
class CEffectTransformEasingPage : public TEffectPage<EffectPage<EasingPageValues>> {
public:
    CEffectTransformEasingPage() : TEffectPage(IDS_EASING_PAGE)
    {
        const QStringList rows = IDS_EASE_ROWS().split(u'|');
        const QStringList tips = IDS_EASE_RATE_TIPS().split(u'|');
        m_form.BeginTable({IDS_EASE_IN, IDS_EASE_OUT, IDS_EASE_RATE});
        for (int row = 0; row < kEasedQuantityCount; ++row) {
            // Captures the row by value and is copied into the accessors below, so each keeps its
            // own row after the loop has ended.
            const auto easing = [row](Values & v) -> auto&
            {
                return v.easing[row];
            };
            // Asked anew whenever the form evaluates it, instead of being fixed at construction,
            // because the answer depends on the current effect and its media.
            const auto enabled = [this, row] { return IsRowUsable(row); };
            m_form.TableRow(rows.value(row)).EnabledIf(enabled);
            m_form
                .AddCheck(
                    {}, [easing](Values & v) -> auto& { return easing(v).atStart; })
                .Name(u"easeIn%1"_qs.arg(row))
                .EnabledIf(enabled);
            m_form
                .AddCheck(
                    {}, [easing](Values & v) -> auto& { return easing(v).atEnd; })
                .Name(u"easeOut%1"_qs.arg(row))
                .EnabledIf(enabled);
            m_form
                .Add(
                    {}, [easing](Values & v) -> auto& { return easing(v).amount; })
                .Name(u"rate%1"_qs.arg(row))
                .Tip(tips.value(row))
                .EnabledIf(enabled)
                .VisibleIf([row](const Values& v) { return v.easing[row].atStart || v.easing[row].atEnd; });
        }
        m_form.EndTable();
        ShowDoublesExactly(*this);
    }

private:
    // Without an effect or target media both flags are false: the audio and video rows are off and
    // the others stay usable. With sound only, just the audio row is usable; with sound and
    // picture all rows are.
    bool IsRowUsable(int row) const
    {
        const CEffectObj* effect = GetEffect();
        const CSymbolObj* media = effect ? effect->GetTargetMedia() : nullptr;
        const bool audio = media && media->HasAudioStream();
        const bool video = media && media->HasVideoStream();
        if (row == kEaseAudio)
            return audio;
        if (row == kEaseVideo)
            return video;
        // Nothing is seen of a sound only.
        return !(audio && !video);
    }
};

// The pages are registered as a side effect of initialising this constant. The chain stops at the
// first registration that returns false, and the pages after it are then not registered.
const bool kRegistered = RegisterEffectPage<CEffectTransformStartPage>(EffectPageId::Start) &&
                         RegisterEffectPage<CEffectTransformEndPage>(EffectPageId::End) &&
                         RegisterEffectPage<CEffectTransformEasingPage>(EffectPageId::Easing);

} // namespace
} // namespace zanvo
