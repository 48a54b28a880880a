/*
 * Builds the pages of four effects that move letters in space: spin, wave, vortex and explosion.
 * The templates at the top add the parts they share, such as the play direction, the colour
 * buttons and the start and end of the appearance, to the form of whichever page calls them. Most
 * fields pass through a formula wrapper or AddValue with an accessor to the member they edit. Spin
 * and explosion add a choice of their own to the effect's values and work it out again on loading;
 * wave and vortex use the values as they are.
 */
#include "effects/letters/Effect3dSpin.h"
#include "effects/letters/Effect3dWave.h"
#include "effects/letters/EffectCartwheel.h"
#include "effects/letters/EffectExplode.h"
#include "panels/color/ColorButton.h"
#include "panels/effects/AnimatedRows.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_SPIN_PAGE, 0, "3D Spin");
ZANVO_TEXT(IDS_WAVE3D_PAGE, 0, "3D Wave");
ZANVO_TEXT(IDS_VORTEX_PAGE, 0, "Vortex");
ZANVO_TEXT(IDS_EXPLODE_PAGE, 0, "Explode");
ZANVO_TEXT(IDS_PLAY_DIRECTION, 0, "Play:");
ZANVO_TEXT(IDS_SPIN_DIRECTIONS, 0, "Forward|Backward");
ZANVO_TEXT(IDS_SPIN_DIRECTION_TIPS, 0, "Spin forward from start to end values|Spin backward from end to start values");
ZANVO_TEXT(IDS_VORTEX_DIRECTIONS, 0, "Outwards|Inwards");
ZANVO_TEXT(IDS_VORTEX_DIRECTION_TIPS, 0,
           "Swirl outwards from initial position to end|Swirl inwards back to the initial positions");
ZANVO_TEXT(IDS_EXPLODE_DIRECTIONS, 0, "Explode|Implode");
ZANVO_TEXT(IDS_EXPLODE_DIRECTION_TIPS, 0, "Explode.  The effect runs forwards|Implosion.  The effect runs backwards");
ZANVO_TEXT(IDS_COMMON_AXIS, 0, "Common axis");
ZANVO_TEXT(IDS_COMMON_AXIS_TIP, 0, "Turn all elements about the origin of the object");
ZANVO_TEXT(IDS_TURN_ORDER, 0, "Rotation order:");
ZANVO_TEXT(IDS_TURN_ORDER_TIP, 0, "What order to apply rotations");
// The position in the list is the stored turn order, so a text must not be moved or inserted
// without regard to effects already saved.
ZANVO_TEXT(IDS_TURN_ORDERS, 0, "X-Y-Z|X-Z-Y|Y-X-Z|Y-Z-X|Z-X-Y|Z-Y-X");
ZANVO_TEXT(IDS_USE_MIDDLE, 0, "Middle values");
ZANVO_TEXT(IDS_SPIN_ROWS, 0, "X rotation:|Y rotation:|Z rotation:");
ZANVO_TEXT(IDS_SPIN_END_TIPS, 0, "End x-angle for spin|End y-angle for spin|End z-angle for spin");
ZANVO_TEXT(IDS_APPEARANCE_SCALE, 0, "Scale:");
ZANVO_TEXT(IDS_APPEARANCE_SCALE_TIP, 0, "Scale factor at end of effect");
ZANVO_TEXT(IDS_APPEARANCE_ALPHA, 0, "Alpha:");
ZANVO_TEXT(IDS_APPEARANCE_ALPHA_TIP, 0, "Alpha value at end of effect");
ZANVO_TEXT(IDS_APPEARANCE_TINT, 0, "Color %:");
ZANVO_TEXT(IDS_APPEARANCE_TINT_TIP, 0, "Percentage color tint at end of effect");
ZANVO_TEXT(IDS_APPEARANCE_COLOR, 0, "Color:");
ZANVO_TEXT(IDS_APPEARANCE_COLOR_TIP, 0, "Color to add at end of effect");
ZANVO_TEXT(IDS_SPACE_DEGREES, 0, "°");
ZANVO_TEXT(IDS_SPACE_PERCENT, 0, "%");
// In the order of the ripple kinds. Each grid of the wave page cuts its headings out of this list.
ZANVO_TEXT(IDS_WAVE3D_COLUMNS, 0, "X|Y|Z|Color|Alpha");
// In the order of the Ripple members listed in AddRippleGrid, which pairs them by position.
ZANVO_TEXT(IDS_WAVE3D_ROWS, 0, "Amplitude %:|Horizontal cycles:|Vertical cycles:|Time cycles:|Radius cycles:|Phase °:");
ZANVO_TEXT(IDS_WAVE3D_VARY_COLOR_TIP, 0, " Vary Color");
ZANVO_TEXT(IDS_WAVE3D_VARY_ALPHA_TIP, 0, " Vary Alpha");
// Low, base and high are the start, middle and end fields of the appearance under other names.
ZANVO_TEXT(IDS_WAVE3D_EXTREMES, 0, "Low|Base|High");
ZANVO_TEXT(IDS_MIRROR_HORIZONTAL, 0, "Mirror horizontally");
ZANVO_TEXT(IDS_MIRROR_VERTICAL, 0, "Mirror vertically");
ZANVO_TEXT(IDS_FIX_SIDES, 0, "Fix left|Fix right|Fix top|Fix bottom");
ZANVO_TEXT(IDS_DELAY_IN, 0, "Delay in:");
ZANVO_TEXT(IDS_DECAY_OUT, 0, "Decay out:");
ZANVO_TEXT(IDS_GRAVITY_POINT, 0, "Swirl to:");
ZANVO_TEXT(IDS_GRAVITY_POINT_TIP, 0, "Point to which the vortexed elements finally swirl");
ZANVO_TEXT(IDS_MIDPOINT, 0, "Midpoint:");
ZANVO_TEXT(IDS_MIDPOINT_TIP, 0, "Midpoint of swirl");
// The position is the stored reference, so the order follows the kVortex constants. The gravity
// menu uses only the front of the list, up to "Current y", and therefore the references that only
// the midpoint knows must stay behind that one.
ZANVO_TEXT(IDS_VORTEX_REFERENCES, 0,
           "Custom|Left|Right|Top left|Top|Top right|Bottom left|Bottom|Bottom right|Current x-y|Current x|Current "
           "y|Only current x-y|Only current x|Only current y|Custom x-y|Custom x-z|Custom y-z|Custom x|Custom "
           "y|Custom z|None");
ZANVO_TEXT(IDS_VORTEX_ROTATION, 0, "Rotation:");
ZANVO_TEXT(IDS_AXIS_NAMES, 0, "X|Y|Z");
ZANVO_TEXT(IDS_BOMB, 0, "Bomb offset:");
ZANVO_TEXT(IDS_BOMB_TIP, 0, "%1 offset of explosion from center of object");
ZANVO_TEXT(IDS_Z_SPREAD, 0, "Z spread:");
ZANVO_TEXT(IDS_Z_SPREAD_TIP, 0, "Larger spread marks objects explode forward and backward more");
ZANVO_TEXT(IDS_BOMB_RANDOM, 0, "Random offset:");
ZANVO_TEXT(IDS_BOMB_RANDOM_TIP, 0,
           "Offsets bomb position by a random amount as a percentage of the distance to the bomb. ");
ZANVO_TEXT(IDS_BOMB_PER_LETTER, 0, "Multiple bombs");
ZANVO_TEXT(IDS_BOMB_PER_LETTER_TIP, 0,
           "Multiple bombs positioned relative to each element, or a single bomb positioned relative to the whole "
           "object.");
ZANVO_TEXT(IDS_RANDOM_SEED, 0, "Random seed:");
ZANVO_TEXT(IDS_RANDOM_SEED_TIP, 0,
           "Random seed for explosion effect.  Each value will give a slightly different explosion");
ZANVO_TEXT(IDS_VELOCITY, 0, "Strength:");
ZANVO_TEXT(IDS_VELOCITY_TIP, 0, "Strength of the explosion.  A higher value explodes elements further and faster");
ZANVO_TEXT(IDS_GRAVITY_STRENGTH, 0, "Gravity:");
ZANVO_TEXT(IDS_GRAVITY_STRENGTH_TIP, 0,
           "Strength of gravity.  The higher the value, the faster elements will fall away");
ZANVO_TEXT(IDS_GRAVITY_PRESET, 0, "Gravity direction:");
ZANVO_TEXT(IDS_GRAVITY_PRESET_TIP, 0, "Direction of gravity.  Select 'other' to enter a particular angle");
// The first four stand in the order of kGravityAngles; "Other" must come right after them, at
// kGravityOther.
ZANVO_TEXT(IDS_GRAVITY_PRESETS, 0, "Down|Up|Left|Right|Other");
ZANVO_TEXT(IDS_GRAVITY_DIRECTION_TIP, 0, "Direction of gravity in degrees. 90deg is straight down");
ZANVO_TEXT(IDS_EXPLODE_ROTATION, 0, "Rotation:");
ZANVO_TEXT(IDS_EXPLODE_ROTATION_TIP, 0, "Amount of rotation of elements allowed during explosion");
ZANVO_TEXT(IDS_UNIFORM_ROTATION, 0, "Uniform rotation");
ZANVO_TEXT(IDS_UNIFORM_ROTATION_TIP, 0, "Keeps the elements from skewing during the explosion");

// Makes the two choices of a play direction from texts that hold the forward one first. A tip
// belongs to the name at the same position, and a text that is absent comes out empty.
Choices TwoWays(const QString& texts, const QString& tips)
{
    const QStringList names = SplitTexts(texts);
    const QStringList split = SplitTexts(tips);
    return {{kPlayForwards, names.value(0), {}, split.value(0)}, {kPlayBackwards, names.value(1), {}, split.value(1)}};
}

// The play direction, and for some the common axis and the order of the turns.
template <class Page, class V>
void AddPlayRows(Page& page, Form<V>& form, const Choices& directions, bool withAxes)
{
    // The accessor is given twice: once for the field, once for the formula that may drive it.
    // Both must lead to the same member, or the formula would be stored for another value than the
    // one shown.
    WithFormula<V>(
        form.AddRadios(
            IDS_PLAY_DIRECTION, [](V & v) -> auto& { return v.letters.playDirection; }, directions,
            RadioGroup::Style::InRow),
        [](V & v) -> auto& { return v.letters.playDirection; })
        .Name("playDirection");
    // The explosion stops here, with only its play direction.
    if (!withAxes)
        return;
    WithFormula<V>(
        form.AddCheck(
            IDS_COMMON_AXIS, [](V & v) -> auto& { return v.letters.commonAxis; }),
        [](V & v) -> auto& { return v.letters.commonAxis; })
        .Name("commonAxis")
        .Tip(IDS_COMMON_AXIS_TIP);
    // A menu takes no formula; one stored for its key stays as it is.
    form.AddChoice(
            IDS_TURN_ORDER, [](V & v) -> auto& { return v.letters.turnOrder; }, ByPosition(SplitTexts(IDS_TURN_ORDERS)))
        .Name("turnOrder")
        .Tip(IDS_TURN_ORDER_TIP);
    (void)page;
}

// A start and an end edit, each of which may carry a formula.
template <class V, class Start, class End>
void AddEndsRow(Form<V>& form, const QString& label, const QString& name, Start start, End end, const QString& unit,
                const QString& endTip)
{
    // Needs an open table with two value columns. From the name "scale" come the fields
    // "scaleStart" and "scaleEnd"; the tip goes to the end alone.
    form.TableRow(label);
    WithFormula<V>(form.Add({}, start), start).Name(name + u"Start"_qs).Unit(unit);
    WithFormula<V>(form.Add({}, end), end).Name(name + u"End"_qs).Unit(unit).Tip(endTip);
}

// Adds a colour button to the current table cell and returns its field, so that the caller can go
// on to add conditions. Those of the middle colours are set that way.
template <class V>
auto AddColorCell(Form<V>& form, ColorRef LetterAppearance::*color, const QString& name, const QString& tip = {})
{
    // The colour is given as a member of the appearance, and this turns it into an accessor from
    // the page's values. The same accessor serves the button and the formula.
    const auto member = [color](V & v) -> auto&
    {
        return v.letters.*color;
    };
    // The button shows a CColor, but the values store a colour without opacity. Reading fills in
    // 255, and writing drops the opacity again. The cast is needed because the accessor takes
    // changeable values; nothing is written on that path.
    return WithFormula<V>(form.AddControl({},
                                          Via([member](const V& v) { return CColor(member(const_cast<V&>(v)), 255); },
                                              [member](V& v, const CColor& value) { member(v) = value.GetColorRef(); }),
                                          new CColorMenuButton),
                          member)
        .Name(name)
        .Tip(tip);
}

// Scale, alpha and tint with their start and end only.
template <class V>
void AddAppearanceEnds(Form<V>& form, bool withScale)
{
    // For effects whose appearance has no middle stage, so two columns are enough. It opens and
    // closes its own table and must not be called inside another one.
    form.BeginTable({IDS_COLUMN_START, IDS_COLUMN_END});
    if (withScale) {
        AddEndsRow<V>(
            form, IDS_APPEARANCE_SCALE, u"scale"_qs, [](V & v) -> auto& { return v.letters.scale.start; },
            [](V & v) -> auto& { return v.letters.scale.end; }, IDS_SPACE_PERCENT, IDS_APPEARANCE_SCALE_TIP);
    }
    AddEndsRow<V>(
        form, IDS_APPEARANCE_ALPHA, u"alpha"_qs, [](V & v) -> auto& { return v.letters.alpha.start; },
        [](V & v) -> auto& { return v.letters.alpha.end; }, IDS_SPACE_PERCENT, IDS_APPEARANCE_ALPHA_TIP);
    AddEndsRow<V>(
        form, IDS_APPEARANCE_TINT, u"tint"_qs, [](V & v) -> auto& { return v.letters.tintAmount.start; },
        [](V & v) -> auto& { return v.letters.tintAmount.end; }, IDS_SPACE_PERCENT, IDS_APPEARANCE_TINT_TIP);
    form.TableRow(IDS_APPEARANCE_COLOR);
    AddColorCell(form, &LetterAppearance::tintStart, u"colorStart"_qs);
    AddColorCell(form, &LetterAppearance::tintEnd, u"colorEnd"_qs, IDS_APPEARANCE_COLOR_TIP);
    form.EndTable();
}

// The effect's values with one box of the page, which opens the middle edits of the whole table at
// once.
struct SpinState : EffectPage<Spin3dValues> {
    bool useMiddle = false;

    // The six rows of the page in their order, so that the form and both hooks can walk through
    // them by number. The pointers lead into this very object: they must not be kept longer than
    // it lives, and a copy has to be asked for its own.
    std::array<AnimatedValue*, 6> Courses()
    {
        return {&angles.x, &angles.y, &angles.z, &letters.scale, &letters.alpha, &letters.tintAmount};
    }
    bool operator==(const SpinState&) const = default;
};

// Shows three angles and three appearance values as animated rows, each with its own has-middle
// flag. The common box for middle values stands above those flags: cleared, it closes the middle
// edits and drops the flags on saving.
class CEffect3dSpinDlg : public TEffectPage<SpinState> {
public:
    CEffect3dSpinDlg() : TEffectPage(IDS_SPIN_PAGE)
    {
        AddPlayRows(*this, m_form, TwoWays(IDS_SPIN_DIRECTIONS, IDS_SPIN_DIRECTION_TIPS), true);
        m_form.AddCheck(IDS_USE_MIDDLE, &Values::useMiddle).Name("useMiddle");
        // Three angle labels from the text, then scale, alpha and tint. This must match Courses,
        // as must the tips; the unit relies on it as well, with degrees for rows 0 to 2 and
        // percent for 3 to 5.
        const QStringList rows =
            SplitTexts(IDS_SPIN_ROWS) + QStringList{IDS_APPEARANCE_SCALE, IDS_APPEARANCE_ALPHA, IDS_APPEARANCE_TINT};
        const QStringList tips =
            SplitTexts(IDS_SPIN_END_TIPS) +
            QStringList{IDS_APPEARANCE_SCALE_TIP, IDS_APPEARANCE_ALPHA_TIP, IDS_APPEARANCE_TINT_TIP};
        BeginAnimatedTable(m_form);
        for (int row = 0; row < 6; ++row) {
            // Asks for the pointers anew on each use, so the row always belongs to the values
            // passed in, not to those of an earlier call.
            const auto rowValue = [row](Values& v) -> AnimatedValue& { return *v.Courses()[row]; };
            AddAnimatedRow(*this, m_form,
                           AnimatedRow<Values>{.label = rows.value(row),
                                               .name = u"spin%1"_qs.arg(row),
                                               .value = rowValue,
                                               .unit = row < 3 ? IDS_SPACE_DEGREES() : IDS_SPACE_PERCENT(),
                                               .endTip = tips.value(row),
                                               .middleEnabled = [](const Values& v) { return v.useMiddle; }});
        }
        m_form.TableRow(IDS_APPEARANCE_COLOR);
        AddColorCell(m_form, &LetterAppearance::tintStart, u"colorStart"_qs);
        // Keeps the has-middle column empty in this row, so that the next button stands under the
        // middle values.
        m_form.SkipCell();
        // Needs both the common box and the tint's own flag, as the colour belongs to the tint's
        // middle stage.
        AddColorCell(m_form, &LetterAppearance::tintMiddle, u"colorMiddle"_qs).EnabledIf([](const Values& v) {
            return v.useMiddle && v.letters.tintAmount.hasMiddle;
        });
        AddColorCell(m_form, &LetterAppearance::tintEnd, u"colorEnd"_qs, IDS_APPEARANCE_COLOR_TIP);
        m_form.EndTable();
    }

protected:
    // The box stays on once it has been on, and a loaded effect with any middle stage switches it
    // on. Otherwise such an effect would open with the box cleared, and the next save would drop
    // its middles.
    void OnLoaded(Values& v, const Values& previous) override
    {
        v.useMiddle = previous.useMiddle || std::ranges::any_of(v.Courses(), &AnimatedValue::hasMiddle);
    }

    // Only the flags are cleared. The middle numbers stay in the values, so checking the box and
    // the flag again can bring them back while those values last.
    void OnSaving(Values& v) override
    {
        if (!v.useMiddle) {
            for (AnimatedValue* course : v.Courses())
                course->hasMiddle = false;
        }
    }
};

// Whether the column of the kind is switched on.
auto Varies(int kind)
{
    // The kind is captured by value, so the condition can be kept by the form after the caller's
    // loop has ended.
    return [kind](const Wave3dValues& v) { return v.ripples[kind].on; };
}

// A ripple is a set of six numbers with a switch, and there is one for each of X, Y, Z, colour and
// alpha. Below the ripples stand the extremes between which the alpha and the colour swing, then
// the mirroring, the fixed sides and the fading in and out.
class CEffect3dWaveDlg : public TEffectPage<EffectPage<Wave3dValues>> {
public:
    CEffect3dWaveDlg() : TEffectPage(IDS_WAVE3D_PAGE)
    {
        // The three shape columns first, then the two appearance columns. The bounds are
        // inclusive.
        AddRippleGrid(kRippleX, kRippleZ);
        AddRippleGrid(kRippleColor, kRippleAlpha);

        const QStringList extremes = SplitTexts(IDS_WAVE3D_EXTREMES);
        // The headings serve both the alpha and the tint row, so one varying column is enough to
        // enable them.
        const auto variesAny = [](const Values& v) { return v.ripples[kRippleColor].on || v.ripples[kRippleAlpha].on; };
        m_form.BeginTable();
        m_form.TableRow();
        // The -1 leaves a gap over the has-middle boxes, so "Low", "Base" and "High" stand over
        // the start, middle and end edits.
        for (const int column : {0, -1, 1, 2}) {
            if (column < 0) {
                m_form.SkipCell();
                continue;
            }
            m_form.AddInfo({}, [text = extremes.value(column)](const Values&) { return text; })
                .Name(u"extreme%1"_qs.arg(column))
                .EnabledIf(variesAny);
        }
        // The alpha row follows the switch of the alpha ripple. The tint and colour rows after it
        // follow that of the colour ripple.
        AddAnimatedRow(*this, m_form,
                       AnimatedRow<Values>{.label = IDS_APPEARANCE_ALPHA,
                                           .name = u"alpha"_qs,
                                           .value = [](Values& v) -> AnimatedValue& { return v.letters.alpha; },
                                           .unit = IDS_SPACE_PERCENT,
                                           .endTip = IDS_APPEARANCE_ALPHA_TIP,
                                           .enabled = Varies(kRippleAlpha)});
        AddAnimatedRow(*this, m_form,
                       AnimatedRow<Values>{.label = IDS_APPEARANCE_TINT,
                                           .name = u"tint"_qs,
                                           .value = [](Values& v) -> AnimatedValue& { return v.letters.tintAmount; },
                                           .unit = IDS_SPACE_PERCENT,
                                           .endTip = IDS_APPEARANCE_TINT_TIP,
                                           .enabled = Varies(kRippleColor)});
        m_form.TableRow(IDS_APPEARANCE_COLOR).EnabledIf(Varies(kRippleColor));
        AddColorCell(m_form, &LetterAppearance::tintStart, u"colorStart"_qs).EnabledIf(Varies(kRippleColor));
        m_form.SkipCell();
        // Besides the switch, the middle colour depends on the tint having a middle stage, since
        // it is the colour of that stage.
        AddColorCell(m_form, &LetterAppearance::tintMiddle, u"colorMiddle"_qs)
            .EnabledIf(Varies(kRippleColor))
            .EnabledIf([](const Values& v) { return v.letters.tintAmount.hasMiddle; });
        AddColorCell(m_form, &LetterAppearance::tintEnd, u"colorEnd"_qs, IDS_APPEARANCE_COLOR_TIP)
            .EnabledIf(Varies(kRippleColor));
        m_form.EndTable();

        AddValue(IDS_MIRROR_HORIZONTAL, &Values::mirrorHorizontal).Name("mirrorHorizontal");
        m_form.Beside();
        AddValue(IDS_MIRROR_VERTICAL, &Values::mirrorVertical).Name("mirrorVertical");
        const QStringList sides = SplitTexts(IDS_FIX_SIDES);
        // In the order of the texts: left, right, top, bottom. The four boxes are set side by
        // side.
        bool Values::*fixes[] = {&Values::fixLeft, &Values::fixRight, &Values::fixTop, &Values::fixBottom};
        for (int side = 0; side < 4; ++side) {
            if (side > 0)
                m_form.Beside();
            AddValue(sides.value(side), fixes[side]).Name(u"fix%1"_qs.arg(side));
        }
        AddValue(IDS_DELAY_IN, &Values::delayIn).Name("delayIn").Unit(IDS_SPACE_PERCENT);
        m_form.Beside();
        AddValue(IDS_DECAY_OUT, &Values::decayOut).Name("decayOut").Unit(IDS_SPACE_PERCENT);
    }

private:
    // The columns of the kinds from first to last, each with its switch; the shape and the colour columns stand in
    // two grids, so that the page fits the panel's usual width.
    void AddRippleGrid(int first, int last)
    {
        // Makes an accessor for the ripple of one kind. The accessors for its switch and its
        // numbers are built on it, so the kind is looked up in one place.
        const auto ripple = [](int kind) {
            return [kind](Values & v) -> auto&
            {
                return v.ripples[kind];
            };
        };
        // Takes last - first + 1 headings, beginning at first. The texts are in the order of the
        // kinds, so the colour grid takes two of them from position 3: "Color" and "Alpha".
        m_form.BeginTable(SplitTexts(IDS_WAVE3D_COLUMNS).mid(first, last - first + 1));
        m_form.TableRow();
        for (int kind = first; kind <= last; ++kind) {
            // Captures the accessor by value under a new name, as the loop's own would be gone
            // when the form calls it.
            const auto on = [get = ripple(kind)](Values & v) -> auto&
            {
                return get(v).on;
            };
            const QString name = u"has%1"_qs.arg(kind);
            // Varying the colour and the alpha are switched by their icons.
            if (kind == kRippleColor)
                WithFormula(m_form.AddToggle("color-management", IDS_WAVE3D_VARY_COLOR_TIP, on), on).Name(name);
            else if (kind == kRippleAlpha)
                WithFormula(m_form.AddToggle("edit-opacity", IDS_WAVE3D_VARY_ALPHA_TIP, on), on).Name(name);
            else
                WithFormula(m_form.AddCheck({}, on), on).Name(name);
        }
        // Position by position these are the members behind the row labels, so both lists must
        // change together.
        double Ripple::*fields[] = {&Ripple::amplitude, &Ripple::horizontal, &Ripple::vertical,
                                    &Ripple::time,      &Ripple::radius,     &Ripple::phase};
        const QStringList rows = SplitTexts(IDS_WAVE3D_ROWS);
        for (int row = 0; row < 6; ++row) {
            m_form.TableRow(rows.value(row));
            for (int kind = first; kind <= last; ++kind) {
                const auto value = [ get = ripple(kind), field = fields[row] ](Values & v) -> auto&
                {
                    return get(v).*field;
                };
                // The name holds the row first and the kind second: the phase of Z is "ripple5_2".
                // A cell can be edited only while the switch at the head of its column is on.
                auto cell = AddValue({}, value).Name(u"ripple%1_%2"_qs.arg(row).arg(kind)).EnabledIf(Varies(kind));
                // The extremes below give the amplitudes of the tint and the alpha.
                if (row == 0 && (kind == kRippleColor || kind == kRippleAlpha))
                    cell.EnabledIf([] { return false; });
            }
        }
        m_form.EndTable();
    }
};

// Sets the point the letters swirl to, the midpoint of their way, their rotation and their
// appearance. Both points consist of a reference and an offset, and for the midpoint the reference
// also decides which coordinates are shown.
class CEffectCartwheelDlg : public TEffectPage<EffectPage<VortexValues>> {
public:
    CEffectCartwheelDlg() : TEffectPage(IDS_VORTEX_PAGE)
    {
        const Choices references = ByPosition(SplitTexts(IDS_VORTEX_REFERENCES));
        const QStringList axes = SplitTexts(IDS_AXIS_NAMES);
        // The gravity point offers only the references up to "Current y", the first twelve.
        // Because the choices are cut from the front, their stored numbers are the same as in the
        // midpoint's full list.
        m_form
            .AddChoice(
                IDS_GRAVITY_POINT, [](Values & v) -> auto& { return v.gravity.reference; },
                Choices(references.begin(), references.begin() + kVortexCurrentY + 1))
            .Name("gravity")
            .Tip(IDS_GRAVITY_POINT_TIP);
        // With an empty condition the three coordinates are shown whatever the reference is.
        AddAxes(u"gravity"_qs, [](Values & v) -> auto& { return v.gravity.offset; }, {});
        m_form
            .AddChoice(
                IDS_MIDPOINT, [](Values & v) -> auto& { return v.midpoint.reference; }, references)
            .Name("midpoint")
            .Tip(IDS_MIDPOINT_TIP);
        // The condition is asked with the present values, so another reference shows and hides the
        // edits at once. Hiding a coordinate does not change its number.
        AddAxes(
            u"midpoint"_qs, [](Values & v) -> auto& { return v.midpoint.offset; },
            [](const Values& v, int axis) { return ShowsMidpointAxis(v.midpoint.reference, axis); });
        AddPlayRows(*this, m_form, TwoWays(IDS_VORTEX_DIRECTIONS, IDS_VORTEX_DIRECTION_TIPS), true);
        m_form.AddNote(IDS_VORTEX_ROTATION);
        AddAxes(
            u"rotation"_qs, [](Values & v) -> auto& { return v.rotation; }, {}, IDS_SPACE_DEGREES);
        AddAppearanceEnds(m_form, true);
        (void)axes;
    }

private:
    // Which coordinates of the midpoint its reference uses.
    static bool ShowsMidpointAxis(int reference, int axis)
    {
        // Axis 0 is x, 1 is y and 2 is z. For a custom x-z reference the y is left out, so axes 0
        // and 2 are shown. References not named here, such as the sides, show the three of them.
        switch (reference) {
        case kVortexOnlyCurrentXY:
        case kVortexCustomXY: return axis != 2;
        case kVortexOnlyCurrentX:
        case kVortexCustomX: return axis == 0;
        case kVortexOnlyCurrentY:
        case kVortexCustomY: return axis == 1;
        case kVortexCustomXZ: return axis != 1;
        case kVortexCustomYZ: return axis != 0;
        case kVortexCustomZ: return axis == 2;
        case kVortexNone: return false;
        default: return true;
        }
    }

    // Adds the x, y and z of a point side by side. The point comes as an accessor, so the gravity,
    // the midpoint and the rotation share this code. Its fields are named by the axis number:
    // "gravity0" to "gravity2".
    template <class Point>
    void AddAxes(const QString& name, Point point, std::function<bool(const Values&, int)> shown,
                 const QString& unit = {})
    {
        const QStringList axes = SplitTexts(IDS_AXIS_NAMES);
        double CDouble3DPoint::*coordinates[] = {&CDouble3DPoint::x, &CDouble3DPoint::y, &CDouble3DPoint::z};
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0)
                m_form.Beside();
            // Goes from the values to the point and on to one coordinate. Both parts are captured
            // by value, since the accessor is used after this method has returned.
            const auto member = [ point, coordinate = coordinates[axis] ](Values & v) -> auto&
            {
                return point(v).*coordinate;
            };
            auto field = AddValue(axes.value(axis), member).Name(name + QString::number(axis)).Unit(unit);
            // An empty std::function throws when it is called, so a condition is set only if there
            // is one.
            if (shown)
                field.VisibleIf([shown, axis](const Values& v) { return shown(v, axis); });
        }
    }
};

// The choices of the gravity menu and their angles, with the angles that mean the same.
constexpr double kGravityAngles[] = {90, 270, 180, 0};
// Each entry is the angle at the same position above, moved by one full turn: 90 - 360 = -270, 270
// - 360 = -90, 180 - 360 = -180 and 0 + 360 = 360.
constexpr double kGravityEquivalents[] = {-270, -90, -180, 360};
// Both the position of "Other" in the menu and the number of preset angles, which OnLoaded uses as
// the bound of its loop. A new preset has to move it along.
constexpr int kGravityOther = 4;

// The menu of gravity directions is no value of the effect, which knows only the angle. The choice
// is kept here so that it can differ from what the angle alone would suggest.
struct ExplodeState : EffectPage<ExplodeValues> {
    // No choice made yet. OnLoaded takes -1 like a preset and works out the choice from the angle.
    int gravityChoice = -1;

    bool operator==(const ExplodeState&) const = default;
};

// Most fields are tied straight to the values. The gravity direction is the exception: a menu and
// an edit share one angle, where the menu writes the angle and OnLoaded finds the menu's choice
// from it.
class CEffectExplodeDlg : public TEffectPage<ExplodeState> {
public:
    CEffectExplodeDlg() : TEffectPage(IDS_EXPLODE_PAGE)
    {
        const QStringList axes = SplitTexts(IDS_AXIS_NAMES);
        double CDouble3DPoint::*coordinates[] = {&CDouble3DPoint::x, &CDouble3DPoint::y, &CDouble3DPoint::z};
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0)
                m_form.Beside();
            const auto member = [coordinate = coordinates[axis]](Values & v) -> auto&
            {
                return v.bomb.*coordinate;
            };
            // The label of the first edit names the whole group, so its own axis is told only by
            // its tip. The other two are labelled with their axis.
            AddValue(axis == 0 ? IDS_BOMB() : axes.value(axis), member)
                .Name(u"bomb%1"_qs.arg(axis))
                .Tip(IDS_BOMB_TIP(axes.value(axis)));
        }
        AddValue(IDS_Z_SPREAD, &Values::zSpread).Name("zSpread").Tip(IDS_Z_SPREAD_TIP);
        AddValue(IDS_BOMB_RANDOM, &Values::bombRandom)
            .Name("bombRandom")
            .Unit(IDS_SPACE_PERCENT)
            .Tip(IDS_BOMB_RANDOM_TIP);
        AddValue(IDS_BOMB_PER_LETTER, &Values::bombPerLetter).Name("bombPerLetter").Tip(IDS_BOMB_PER_LETTER_TIP);
        AddValue(IDS_RANDOM_SEED, &Values::randomSeed).Name("randomSeed").Tip(IDS_RANDOM_SEED_TIP);
        AddValue(IDS_VELOCITY, &Values::velocity).Name("velocity").Tip(IDS_VELOCITY_TIP);
        AddValue(IDS_GRAVITY_STRENGTH, &Values::gravityStrength).Name("gravityStrength").Tip(IDS_GRAVITY_STRENGTH_TIP);
        m_form.AddChoice(IDS_GRAVITY_PRESET, &Values::gravityChoice, ByPosition(SplitTexts(IDS_GRAVITY_PRESETS)))
            .Name("gravityPreset")
            .Tip(IDS_GRAVITY_PRESET_TIP)
            .OnChange([](Values& v) {
                // A preset writes its angle: "Left", at position 2, gives 180. "Other" leaves the
                // angle alone, so the edit beside the menu opens with the last one.
                if (v.gravityChoice >= 0 && v.gravityChoice < kGravityOther)
                    v.gravityDirection = kGravityAngles[v.gravityChoice];
            });
        m_form.Beside();
        // Shows the angle of a preset too, but can be changed only under "Other". A typed angle
        // thus does not contradict the menu.
        AddValue({}, &Values::gravityDirection)
            .Name("gravityDirection")
            .Unit(IDS_SPACE_DEGREES)
            .Tip(IDS_GRAVITY_DIRECTION_TIP)
            .EnabledIf([](const Values& v) { return v.gravityChoice == kGravityOther; });
        AddValue(IDS_EXPLODE_ROTATION, &Values::rotation)
            .Name("rotation")
            .Unit(IDS_SPACE_DEGREES)
            .Tip(IDS_EXPLODE_ROTATION_TIP);
        m_form.Beside();
        AddValue(IDS_UNIFORM_ROTATION, &Values::uniformRotation).Name("uniformRotation").Tip(IDS_UNIFORM_ROTATION_TIP);
        // Without the common axis and the turn order, which only the spin and the vortex offer.
        AddPlayRows(*this, m_form, TwoWays(IDS_EXPLODE_DIRECTIONS, IDS_EXPLODE_DIRECTION_TIPS), false);
        AddAppearanceEnds(m_form, true);
    }

protected:
    // A choice of "other" stays; any other follows the angle.
    void OnLoaded(Values& v, const Values& previous) override
    {
        v.gravityChoice = previous.gravityChoice;
        // Without this, typing 90 under "Other" would turn the menu to "Down" on the next load and
        // close the edit while it is in use.
        if (v.gravityChoice == kGravityOther)
            return;
        // Stands unless a preset matches. The comparison is exact and covers the two listed forms
        // only: -90 fails for "Down" and matches the equivalent of "Up", whereas 45 or 450 match
        // nothing and stay "Other".
        v.gravityChoice = kGravityOther;
        for (int preset = 0; preset < kGravityOther; ++preset) {
            if (v.gravityDirection == kGravityAngles[preset] || v.gravityDirection == kGravityEquivalents[preset]) {
                v.gravityChoice = preset;
                break;
            }
        }
    }
};

// Pages are registered in this order, and a failure keeps the ones after it from being registered.
const bool kRegistered = RegisterEffectPage<CEffect3dSpinDlg>(EffectPageId::Spin3d) &&
                         RegisterEffectPage<CEffect3dWaveDlg>(EffectPageId::Wave3d) &&
                         RegisterEffectPage<CEffectCartwheelDlg>(EffectPageId::Vortex) &&
                         RegisterEffectPage<CEffectExplodeDlg>(EffectPageId::Explode);

} // namespace
} // namespace zanvo
