/*
 * Builds the pages of the alternate, squeeze and snake effects as forms whose controls are bound
 * to a copy of the effect's values, and registers them at program start. The alternate and snake
 * pages have a row for each letter quantity, in one shared order of indices, and let the y of a
 * pair follow its x. Loading decides which links may stay on; saving copies each linked x over its
 * y before the values are written. Rows and cells come and go through conditions that read the
 * current values.
 */
#include "panels/effects/LetterPages.h"

#include "effects/letters/EffectAlternate.h"
#include "effects/letters/EffectSnake.h"
#include "effects/letters/EffectSqueeze.h"
#include "framework/look/ToolTips.h"
#include "panels/effects/EffectPage.h"

#include <QLabel>

namespace zanvo {
namespace {

// Texts separated by bars, one for each quantity in the order of the quantity indices. The
// subjects of both pages follow the same order, so a change to one list must be made in the
// others.
ZANVO_TEXT(IDS_LETTER_ROW_LABELS, 0,
           "X offset:|Y offset:|X spacing:|Y spacing:|X scale:|Y scale:|X angle:|Y angle:|Alpha:|Color:");

ZANVO_TEXT(IDS_ALTERNATE_PAGE, 0, "Alternate");
ZANVO_TEXT(IDS_ALTERNATE_PERIOD, 0, "Period:");
ZANVO_TEXT(IDS_ALTERNATE_PERIOD_TIP, 0, "After how many elements the alternation repeats");
ZANVO_TEXT(IDS_ALTERNATE_PHASE, 0, "Phase:");
ZANVO_TEXT(IDS_ALTERNATE_PHASE_TIP, 0, "Which element do you want to start with when alternating");
// The first text labels kAlternateAll and the third kAlternateSame, so the word "Same" on the page
// does not belong to the constant of that name.
ZANVO_TEXT(IDS_ALTERNATE_MODES, 0, "Same|Opposite|Proportion");
ZANVO_TEXT(IDS_ALTERNATE_ALL_TIP, 0, "Apply the same %1 transform to all elements");
ZANVO_TEXT(IDS_ALTERNATE_OPPOSITE_TIP, 0,
           "Apply the calculated proportion of %1 transform to elements, with some in opposite direction");
ZANVO_TEXT(IDS_ALTERNATE_SAME_TIP, 0, "Apply the calculated proportion of %1 transform to elements");
ZANVO_TEXT(IDS_ALTERNATE_ABSOLUTE, 0, "Absolute Proportion");
ZANVO_TEXT(IDS_ALTERNATE_SUBJECTS, 0, "position|position|spacing|spacing|scale|scale|angle|angle|alpha|color");
ZANVO_TEXT(IDS_ALTERNATE_LINK_TIPS, 0,
           "When checked, use the same settings for x and y spacing|When checked, use the same settings for x and y "
           "scale|When checked, use the same settings for x and y angle");

ZANVO_TEXT(IDS_SQUEEZE_PAGE, 0, "Squeeze");
ZANVO_TEXT(IDS_SQUEEZE_TOWARD, 0, "Squeeze toward:");
ZANVO_TEXT(IDS_SQUEEZE_CENTRE_TIP, 0, "Elements squeeze toward the center");
ZANVO_TEXT(IDS_SQUEEZE_LEFT_TIP, 0, "Elements squeeze toward the left");
ZANVO_TEXT(IDS_SQUEEZE_RIGHT_TIP, 0, "Elements squeeze toward the right");

ZANVO_TEXT(IDS_SNAKE_PAGE, 0, "Snake");
ZANVO_TEXT(IDS_SNAKE_BY_ELEMENT, 0, "By element");
ZANVO_TEXT(IDS_SNAKE_BY_ELEMENT_TIP, 0, "Animate each character separately (can be cascaded)");
ZANVO_TEXT(IDS_SNAKE_FOLLOW, 0, "Follow path");
ZANVO_TEXT(IDS_SNAKE_FOLLOW_TIP, 0, "Automatically rotate elements to follow their path");
ZANVO_TEXT(IDS_SNAKE_FORWARD, 0, "Forward");
ZANVO_TEXT(IDS_SNAKE_FORWARD_TIP, 0, "Do snake effect in forward direction");
ZANVO_TEXT(IDS_SNAKE_START_FLAT, 0, "Start flat");
ZANVO_TEXT(IDS_SNAKE_START_FLAT_TIP, 0, "Start from straight and gradually move into snake effect");
ZANVO_TEXT(IDS_SNAKE_RATE, 0, "Rate:");
ZANVO_TEXT(IDS_SNAKE_RATE_TIP, 0,
           "Choose whether the rate of wave is specified as number of cycles over the duration of the effect, or as a "
           "percentage of effect duration");
ZANVO_TEXT(IDS_SNAKE_RATES, 0, "Period|Cycles");
// The cells of a row in order: link, wave, period, per cent sign, phase. The link and the sign
// have empty headings, which must stay for the others to stand above their own columns.
ZANVO_TEXT(IDS_SNAKE_WAVE_HEADINGS, 0, "|Wave|Period||Phase");
ZANVO_TEXT(IDS_SNAKE_DECAY, 0, "Decay:");
// One heading for each cell of the decay row: the switches for amplitude and period, the half-life
// and the flow. The switches have no labels of their own.
ZANVO_TEXT(IDS_SNAKE_DECAY_HEADINGS, 0, "A|P|Half-life|Decay to");
// The position of a text is the number stored for the wave, so a new wave goes where its number
// puts it. The flows below work in the same way.
ZANVO_TEXT(IDS_SNAKE_WAVES, 0, "Fixed|Sine|Triangle|Square|Saw Up|Saw Dn|Sqr+Tri|Bounce|Gravity|Pulse");
ZANVO_TEXT(IDS_SNAKE_FLOWS, 0, "To Start|To Middle|To End|From Start|From Middle|From End");
ZANVO_TEXT(IDS_SNAKE_SUBJECTS, 0,
           "x offset|y offset|x spacing|y spacing|x scale|y scale|x angle rotation|y angle rotation|alpha fade|color "
           "change");
ZANVO_TEXT(IDS_SNAKE_WAVE_TIP, 0, "Select a waveform for the %1");
ZANVO_TEXT(IDS_SNAKE_PERIOD_TIP, 0, "Length of one cycle of the %1, in per cent of the letter's %2 frames");
ZANVO_TEXT(IDS_SNAKE_CYCLES_TIP, 0, "Number of cycles of the %1 in the letter's %2 frames");
ZANVO_TEXT(IDS_SNAKE_PHASE_TIP, 0, "Starting place in the 360deg cycle for %1");
ZANVO_TEXT(IDS_SNAKE_AMPLITUDE_TIP, 0, "Decrease the amount of %1");
ZANVO_TEXT(IDS_SNAKE_PERIOD_DECAY_TIP, 0, "Increase the frequency of %1");
ZANVO_TEXT(IDS_SNAKE_HALF_LIFE_TIP, 0, "Halflife of the decrease in %1 as a percentage of effect duration");
ZANVO_TEXT(IDS_SNAKE_FLOW_TIP, 0, "Select which value to decay to or increase from for %1");
ZANVO_TEXT(IDS_SNAKE_LINK, 0, "L");
ZANVO_TEXT(IDS_SNAKE_LINK_TIPS, 0, "Same spacing for x and y|Same scaling for x and y|Same rotation for x and y");
ZANVO_TEXT(IDS_SNAKE_PERCENT, 0, "%");
ZANVO_TEXT(IDS_SNAKE_DEGREES, 0, "°");

constexpr double kCyclesOfWholeEffect = 100;

// The y of each linked pair takes the x's value.
template <class T>
void FollowLinks(const PairLinks& links, PerQuantity<T>& values)
{
    // kLinkedPairs holds the index of each pair's x, and the y is taken to be the next index. The
    // two must therefore stay neighbours in the order of the quantities.
    for (int pair = 0; pair < kLinkedPairCount; ++pair) {
        if (links[pair])
            values[kLinkedPairs[pair] + 1] = values[kLinkedPairs[pair]];
    }
}

// A link stays on only while x and y agree.
template <class T>
PairLinks KeepLinks(const PairLinks& previous, const PerQuantity<T>& values)
{
    // Links are only ever cleared here. If the user has unlinked a pair whose values happen to be
    // equal, it stays unlinked and both rows remain. For the snake page the comparison covers the
    // whole swing, not just its wave.
    PairLinks links = previous;
    for (int pair = 0; pair < kLinkedPairCount; ++pair)
        links[pair] = links[pair] && values[kLinkedPairs[pair]] == values[kLinkedPairs[pair] + 1];
    return links;
}

// The links belong to the page and not to the values of the effect. They start switched on, so the
// first load leaves on those whose x and y agree. The comparison includes them, so two states that
// differ in a link alone are different.
template <class Values>
struct LinkedState : EffectPage<Values> {
    PairLinks links{true, true, true};

    bool operator==(const LinkedState&) const = default;
};

// A row of the quantity, which a link of its pair names as the pair.
template <class State>
auto AddLinkedRow(Form<State>& form, int quantity, const QString& label)
{
    // The label depends on the links, so it is set again whenever the row is shown. The lambda
    // copies its captures because it outlives the loop that adds the rows.
    return form.TableRow(label).OnShow(
        [quantity, label](QLabel& row, const State& v) { row.setText(GetPairRowLabel(v.links, quantity, label)); });
}

using AlternateState = LinkedState<AlternateValues>;

// Period and phase above a table with one row of three radio buttons for each quantity. A linked
// pair is edited through a single row, and its y mode is filled in on saving.
class CEffectAlternateDlg : public TEffectPage<AlternateState> {
public:
    CEffectAlternateDlg() : TEffectPage(IDS_ALTERNATE_PAGE)
    {
        AddValue(IDS_ALTERNATE_PERIOD, &Values::period).Name("period").Tip(IDS_ALTERNATE_PERIOD_TIP);
        AddValue(IDS_ALTERNATE_PHASE, &Values::phase).Name("phase").Tip(IDS_ALTERNATE_PHASE_TIP);
        const QStringList labels = SplitTexts(IDS_LETTER_ROW_LABELS);
        const QStringList modes = SplitTexts(IDS_ALTERNATE_MODES);
        const QStringList subjects = SplitTexts(IDS_ALTERNATE_SUBJECTS);
        const QStringList linkTips = SplitTexts(IDS_ALTERNATE_LINK_TIPS);
        m_form.BeginTable();
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
            const QString subject = subjects.value(quantity);
            // Made afresh in each pass, because the y spacing row adds a second line to its tip.
            QString sameTip = IDS_ALTERNATE_SAME_TIP(subject);
            if (quantity == kLetterYSpacing)
                sameTip += u'\n' + IDS_ALTERNATE_ABSOLUTE();
            const auto shown = [quantity](const Values& v) { return !IsHiddenByLink(v.links, quantity); };
            // Must return a reference, as the form writes the chosen mode through it; a plain auto
            // would hand out a copy. Both the radio buttons and their formula use this accessor
            // and so reach the same value.
            const auto mode = [quantity](Values & v) -> auto&
            {
                return v.modes[quantity];
            };
            AddLinkedRow(m_form, quantity, labels.value(quantity)).VisibleIf(shown);
            AddLinkCell(m_form, quantity, IDS_LINK_X_TO_Y, linkTips);
            WithFormula(m_form.AddRadios({}, mode,
                                         {{kAlternateAll, modes.value(0), {}, IDS_ALTERNATE_ALL_TIP(subject)},
                                          {kAlternateOpposite, modes.value(1), {}, IDS_ALTERNATE_OPPOSITE_TIP(subject)},
                                          {kAlternateSame, modes.value(2), {}, sameTip}},
                                         RadioGroup::Style::InRow),
                        mode)
                .Name(u"mode%1"_qs.arg(quantity))
                .VisibleIf(shown);
        }
        m_form.EndTable();
    }

protected:
    // The links come from the state before the load, since the loaded values bring none of their
    // own.
    void OnLoaded(Values& v, const Values& previous) override { v.links = KeepLinks(previous.links, v.modes); }
    // Whatever the hidden y mode held is overwritten, so a linked pair is saved with equal modes.
    void OnSaving(Values& v) override { FollowLinks(v.links, v.modes); }
};

// A single choice without linked quantities, so it needs neither of the loading and saving steps
// of the other two pages.
class CEffectSqueezeDlg : public TEffectPage<EffectPage<SqueezeValues>> {
public:
    CEffectSqueezeDlg() : TEffectPage(IDS_SQUEEZE_PAGE)
    {
        // The captions are arrows that picture the movement; the tips put it into words.
        WithFormula(m_form.AddRadios(IDS_SQUEEZE_TOWARD, &Values::alignment,
                                     {{kSqueezeCentre, "--><--", {}, IDS_SQUEEZE_CENTRE_TIP},
                                      {kSqueezeLeft, "<-<--<", {}, IDS_SQUEEZE_LEFT_TIP},
                                      {kSqueezeRight, ">-->->", {}, IDS_SQUEEZE_RIGHT_TIP}}),
                    &Values::alignment)
            .Name("alignment");
    }
};

using SnakeState = LinkedState<SnakePageValues>;

// Switches and the unit of the rate above two tables, one for the waves and one for their decays.
// Both tables edit the same swing of a quantity, so what is chosen in the first decides which rows
// and cells of the second are visible.
class CEffectSnakeDlg : public TEffectPage<SnakeState> {
    // A check box for a whole number, which an expression may give.
    template <class Member>
    auto AddSwitch(const QString& label, Member member)
    {
        return WithFormula(m_form.AddCheck(label, member), member);
    }

public:
    CEffectSnakeDlg() : TEffectPage(IDS_SNAKE_PAGE)
    {
        AddSwitch(IDS_SNAKE_BY_ELEMENT, &Values::byElement).Name("byElement").Tip(IDS_SNAKE_BY_ELEMENT_TIP);
        m_form.Beside();
        AddSwitch(IDS_SNAKE_FOLLOW, &Values::followPath).Name("followPath").Tip(IDS_SNAKE_FOLLOW_TIP);
        AddSwitch(IDS_SNAKE_FORWARD, &Values::forward).Name("forward").Tip(IDS_SNAKE_FORWARD_TIP);
        m_form.Beside();
        AddSwitch(IDS_SNAKE_START_FLAT, &Values::startFlat).Name("startFlat").Tip(IDS_SNAKE_START_FLAT_TIP);
        // The choice stores its position: 0 for a period in per cent, 1 for cycles. It changes
        // what the period fields mean, and the numbers in them are converted in OnSaving.
        m_form.AddChoice(IDS_SNAKE_RATE, &Values::periodsAreCycles, ByPosition(SplitTexts(IDS_SNAKE_RATES)))
            .Name("rate")
            .Tip(IDS_SNAKE_RATE_TIP);
        AddGrid();
    }

protected:
    void OnLoaded(Values& v, const Values& previous) override
    {
        v.links = KeepLinks(previous.links, v.swings);
        // Kept for OnSaving, which can tell that the user changed the unit only by comparing with
        // the one loaded.
        m_loadedRate = v.periodsAreCycles;
    }

    void OnSaving(Values& v) override
    {
        // From here on a linked y has its x's period, and the loop below converts each swing once,
        // so the pair stays equal.
        FollowLinks(v.links, v.swings);
        // A percentage of the length and a number of cycles over the length turn into each other.
        if (m_loadedRate && *m_loadedRate != v.periodsAreCycles) {
            // The same division serves both ways: a period of 25 per cent becomes 100 / 25 = 4
            // cycles, and 4 cycles become 25 per cent again. A period of almost zero cannot be
            // divided by and becomes 100. The remembered unit is not changed here, so the values
            // must be loaded again before the next save, or that save would convert them a second
            // time.
            for (SnakeSwing& swing : v.swings)
                swing.period = IsAlmostZero(swing.period) ? kCyclesOfWholeEffect : kCyclesOfWholeEffect / swing.period;
        }
    }

private:
    // The waves and their decays stand in two tables, so that the page fits the panel's usual width.
    void AddGrid()
    {
        const QStringList labels = SplitTexts(IDS_LETTER_ROW_LABELS);
        const QStringList subjects = SplitTexts(IDS_SNAKE_SUBJECTS);
        const QStringList waves = SplitTexts(IDS_SNAKE_WAVES);
        const QStringList flows = SplitTexts(IDS_SNAKE_FLOWS);
        // Gives an accessor for one quantity's swing. The controls below copy it and pick a single
        // field from it, so every step returns a reference for the form to write through.
        const auto swing = [](int quantity) {
            return [quantity](Values & v) -> auto&
            {
                return v.swings[quantity];
            };
        };
        const auto shown = [](int quantity) {
            return [quantity](const Values& v) { return !IsHiddenByLink(v.links, quantity); };
        };
        // True for a visible row whose wave is not fixed. A fixed wave leaves just the label, link
        // and wave cells of its row and hides its whole row in the decay table.
        const auto waving = [shown](int quantity) {
            return [quantity, rowShown = shown(quantity)](const Values& v) {
                return rowShown(v) && v.swings[quantity].wave != kSnakeFixed;
            };
        };

        const QStringList linkTips = SplitTexts(IDS_SNAKE_LINK_TIPS);
        m_form.BeginTable(SplitTexts(IDS_SNAKE_WAVE_HEADINGS));
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
            const QString subject = subjects.value(quantity);
            const auto of = swing(quantity);
            // Keeps the control names distinct between rows: quantity 2 gives "2_wave", "2_period"
            // and "2_phase" here, and "2_halfLife" in the decay table.
            const QString name = u"%1_"_qs.arg(quantity);
            AddLinkedRow(m_form, quantity, labels.value(quantity)).VisibleIf(shown(quantity));
            AddLinkCell(m_form, quantity, IDS_SNAKE_LINK, linkTips);
            m_form
                .AddChoice(
                    {}, [of](Values & v) -> auto& { return of(v).wave; }, ByPosition(waves))
                .Name(name + u"wave"_qs)
                .Tip(IDS_SNAKE_WAVE_TIP(subject))
                .VisibleIf(shown(quantity));
            AddValue(
                {}, [of](Values & v) -> auto& { return of(v).period; })
                .Name(name + u"period"_qs)
                .OnShow([subject](NumberEdit& edit, const Values& v) {
                    // At most four significant digits: a span of 24 shows as "24" and one of
                    // 12.3456 as "12.35". The tip is made when the field is shown because both the
                    // span and the unit can change.
                    const QString frames = QString::number(v.letterSpan, 'g', 4);
                    SetTip(&edit, v.periodsAreCycles ? IDS_SNAKE_CYCLES_TIP(subject, frames)
                                                     : IDS_SNAKE_PERIOD_TIP(subject, frames));
                })
                .VisibleIf(waving(quantity));
            // With cycles the cell shows an empty text and stays in its row, so the phase keeps
            // its column.
            m_form.AddInfo({}, [](const Values& v) { return v.periodsAreCycles ? QString() : IDS_SNAKE_PERCENT(); })
                .VisibleIf(waving(quantity));
            AddValue(
                {}, [of](Values & v) -> auto& { return of(v).phase; })
                .Name(name + u"phase"_qs)
                .Tip(IDS_SNAKE_PHASE_TIP(subject))
                .Unit(IDS_SNAKE_DEGREES)
                .VisibleIf(waving(quantity));
        }
        m_form.EndTable();

        m_form.AddNote(IDS_SNAKE_DECAY);
        m_form.BeginTable(SplitTexts(IDS_SNAKE_DECAY_HEADINGS));
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
            const QString subject = subjects.value(quantity);
            // The alpha row's half-life speaks of the alpha alone.
            const QString decaySubject = quantity == kLetterAlpha ? u"alpha"_qs : subject;
            const auto of = swing(quantity);
            // The half-life and the flow mean something only for a swing that decays, so they stay
            // hidden until Decays() says so.
            const auto decaying = [quantity, rowWaving = waving(quantity)](const Values& v) {
                return rowWaving(v) && v.swings[quantity].Decays();
            };
            const QString name = u"%1_"_qs.arg(quantity);
            AddLinkedRow(m_form, quantity, labels.value(quantity)).VisibleIf(waving(quantity));
            AddSwitch(
                {}, [of](Values & v) -> auto& { return of(v).decayAmplitude; })
                .Name(name + u"decayAmplitude"_qs)
                .Tip(IDS_SNAKE_AMPLITUDE_TIP(subject))
                .VisibleIf(waving(quantity));
            AddSwitch(
                {}, [of](Values & v) -> auto& { return of(v).decayPeriod; })
                .Name(name + u"decayPeriod"_qs)
                .Tip(IDS_SNAKE_PERIOD_DECAY_TIP(subject))
                .VisibleIf(waving(quantity));
            AddValue(
                {}, [of](Values & v) -> auto& { return of(v).halfLife; })
                .Name(name + u"halfLife"_qs)
                .Tip(IDS_SNAKE_HALF_LIFE_TIP(decaySubject))
                .Unit(IDS_SNAKE_PERCENT)
                .VisibleIf(decaying);
            // The flow is hidden too while the half-life is almost zero, even if the swing decays.
            m_form
                .AddChoice(
                    {}, [of](Values & v) -> auto& { return of(v).flow; }, ByPosition(flows))
                .Name(name + u"flow"_qs)
                .Tip(IDS_SNAKE_FLOW_TIP(subject))
                .VisibleIf(decaying)
                .VisibleIf([quantity](const Values& v) { return !IsAlmostZero(v.swings[quantity].halfLife); });
        }
        m_form.EndTable();
    }

    // The unit of the periods as last shown.
    std::optional<int> m_loadedRate;
};

// Initialized at program start for the sake of the calls. They are joined by &&, so each page is
// registered only if the ones before it reported success.
const bool kRegistered = RegisterEffectPage<CEffectAlternateDlg>(EffectPageId::Alternate) &&
                         RegisterEffectPage<CEffectSqueezeDlg>(EffectPageId::Squeeze) &&
                         RegisterEffectPage<CEffectSnakeDlg>(EffectPageId::Snake);

} // namespace
} // namespace zanvo
