/*
 * Builds the cascade page, which sets whether and how the elements of a text effect animate one
 * after another: their order, what they do at both edges, and their timing. Two predicates, `on`
 * and its opposite `off`, are shared by the controls, so that nearly everything is disabled while
 * the cascade is off or the whole object is animated. The timing is given by one of three
 * quantities, and a radio button decides which of them can be typed. The list of directions at the
 * end is also the source of the icon row.
 */
#include "effects/text/CascadeSettings.h"
#include "effects/text/TextEffectObj.h"
#include "framework/look/Icons.h"
#include "panels/effects/EffectPage.h"
#include "panels/effects/LetterPages.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_CASCADE_PAGE, 0, "Cascade");
ZANVO_TEXT(IDS_WHOLE_OBJECT, 0, "Whole object");
ZANVO_TEXT(IDS_WHOLE_OBJECT_TIP, 0, "Apply the complex animation to the object as a whole, instead of to its elements");
ZANVO_TEXT(IDS_CASCADE_ON, 0, "Cascade");
ZANVO_TEXT(IDS_CASCADE_ON_TIP, 0, "When checked, elements animate in sequence, otherwise they animate together");
ZANVO_TEXT(IDS_CASCADE_ORDER, 0, "Order:");
ZANVO_TEXT(IDS_CASCADE_FORWARD_TIP, 0, "Cascade elements in forward order");
ZANVO_TEXT(IDS_CASCADE_REVERSE_TIP, 0, "Cascade elements in reverse order");
ZANVO_TEXT(IDS_CASCADE_INWARDS_TIP, 0, "Cascade from outer objects toward middle");
ZANVO_TEXT(IDS_CASCADE_OUTWARDS_TIP, 0, "Cascade from the middle toward outer objects");
ZANVO_TEXT(IDS_INTERLEAVE, 0, "Alternate");
ZANVO_TEXT(IDS_INTERLEAVE_TIP, 0, "Alternate between forward and backward directions");
ZANVO_TEXT(IDS_LOOP, 0, "Forward and back");
ZANVO_TEXT(IDS_LOOP_TIP, 0, "Play effect forward and then backward again");
ZANVO_TEXT(IDS_INCLUDE, 0, "Take turns:");
ZANVO_TEXT(IDS_INCLUDE_CHOICES, 0, "Visible characters|All characters|All, from left to right|All, from top to bottom");
ZANVO_TEXT(IDS_AT_START, 0, "At the start:");
ZANVO_TEXT(IDS_AT_START_TIP, 0, "What do elements do at the start of the cascade");
ZANVO_TEXT(IDS_AT_START_CHOICES, 0, "Added in sequence|Frozen|Keep moving|Repeat");
// The last choice of each edge has no tip.
ZANVO_TEXT(IDS_AT_START_TIPS, 0,
           "The elements do not appear initially and are added in sequence|Freeze the elements transform before the "
           "start of the cascade|Elements continue moving at the start of the cascade");
ZANVO_TEXT(IDS_AT_END, 0, "At the end:");
ZANVO_TEXT(IDS_AT_END_TIP, 0, "What do elements do at the end of the cascade");
ZANVO_TEXT(IDS_AT_END_CHOICES, 0, "Removed|Frozen|Keep moving|Repeat");
// The leading bar leaves the first tip empty, for "Removed", and so keeps the others level with
// their choices: "Frozen" at 1 and "Keep moving" at 2.
ZANVO_TEXT(IDS_AT_END_TIPS, 0,
           "|Freeze the elements transform after the end of the cascade|Elements continue moving at the end of the "
           "cascade");
ZANVO_TEXT(IDS_BY_DELAY, 0, "Delay");
ZANVO_TEXT(IDS_BY_DELAY_TIP, 0, "Specify the cascade by the delay between the start of one cascade and the next");
ZANVO_TEXT(IDS_DELAY_TIP, 0,
           "Delay between the start of each elements cascade (as a percentage of whole effect duration)");
ZANVO_TEXT(IDS_BY_OVERLAP, 0, "Overlap");
ZANVO_TEXT(IDS_BY_OVERLAP_TIP, 0,
           "Specify the cascade by the overlap between the end of one cascade and the start of the next");
ZANVO_TEXT(IDS_OVERLAP_TIP, 0, "Amount of overlap between each cascade");
ZANVO_TEXT(IDS_BY_DURATION, 0, "Duration");
ZANVO_TEXT(IDS_BY_DURATION_TIP, 0, "Specify the cascade by the duration of each cascade");
ZANVO_TEXT(IDS_DURATION_TIP, 0, "Duration of each cascade as a percentage of the whole effect duration");
ZANVO_TEXT(IDS_CASCADE_PERCENT, 0, "%");

// With a tip for each choice.
Choices WithTips(const QString& texts, const QString& tips)
{
    Choices choices = ByPosition(texts.split(u'|'));
    const QStringList split = tips.split(u'|');
    for (Choice& choice : choices)
        choice.tip = split.value(choice.value);
    return choices;
}

// The four orders as a row of icon buttons.
Choices DirectionIcons()
{
    Choices choices = GetCascadeDirectionChoices();
    const char* icons[] = {"arrow-right-double", "arrow-left-double", "view-restore", "view-fullscreen"};
    for (Choice& choice : choices)
        choice.icon = icons[choice.value];
    return choices;
}

class CEffectCascadeDlg : public TEffectPage<EffectPage<CascadePageValues>> {
public:
    CEffectCascadeDlg() : TEffectPage(IDS_CASCADE_PAGE)
    {
        // Whole object wins over the cascade: with both checked, the controls that depend on `on`
        // are still disabled.
        const auto off = [](const Values& v) { return v.wholeObject || !v.cascading; };
        const auto on = [off](const Values& v) { return !off(v); };
        AddValue(IDS_WHOLE_OBJECT, &Values::wholeObject).Name("wholeObject").Tip(IDS_WHOLE_OBJECT_TIP);
        m_form.Beside();
        // Depends on the whole-object box alone. If it used `on`, clearing the box would disable
        // it, and it could not be checked again.
        AddValue(IDS_CASCADE_ON, &Values::cascading)
            .Name("cascading")
            .Tip(IDS_CASCADE_ON_TIP)
            .EnabledIf([](const Values& v) { return !v.wholeObject; });

        WithFormula(m_form.AddIconRadios(IDS_CASCADE_ORDER, &Values::direction, DirectionIcons()), &Values::direction)
            .Name("direction")
            .Tip(IDS_CASCADE_ORDER_TIP)
            .EnabledIf(on)
            // It heads the order, the alternation and the forward-then-back box, and stays enabled.
            .LabelEnabledIf([] { return true; });
        AddValue(IDS_INTERLEAVE, &Values::interleaved)
            .Name("interleaved")
            .Tip(IDS_INTERLEAVE_TIP)
            .EnabledIf(on)
            .Widget()
            ->setIcon(Icon("media-playlist-shuffle"));
        m_form.Beside();
        // Never a formula of its own: the effect computes it.
        m_form.AddCheck(IDS_LOOP, &Values::loop)
            .Name("loop")
            .Tip(IDS_LOOP_TIP)
            .EnabledIf(on)
            .EnabledIf([this] {
                // This condition comes on top of `on` and asks the effect rather than the values.
                // Where there is no effect, or it is not a text effect, the box is disabled.
                const auto* effect = dynamic_cast<const CTextEffectObj*>(GetEffect());
                return effect && effect->AllowsLoop();
            })
            .Widget()
            ->setIcon(Icon("media-playlist-repeat"));
        WithFormula(m_form.AddRadios(IDS_INCLUDE, &Values::include, ByPosition(IDS_INCLUDE_CHOICES().split(u'|'))),
                    &Values::include)
            .Name("include")
            .EnabledIf(on);
        // Side by side below the wide order row, each titled above its choices, so that both fit the panel's
        // default width.
        m_form.EndColumns();
        // The radios below have no label of their own, so this note serves as their title and
        // needs the same condition to be disabled along with them.
        m_form.AddNote(IDS_AT_START).EnabledIf(on);
        WithFormula(m_form.AddRadios({}, &Values::atStart, WithTips(IDS_AT_START_CHOICES, IDS_AT_START_TIPS)),
                    &Values::atStart)
            .Name("atStart")
            .Tip(IDS_AT_START_TIP)
            .EnabledIf(on);
        m_form.NextColumn();
        m_form.AddNote(IDS_AT_END).EnabledIf(on);
        WithFormula(m_form.AddRadios({}, &Values::atEnd, WithTips(IDS_AT_END_CHOICES, IDS_AT_END_TIPS)), &Values::atEnd)
            .Name("atEnd")
            .Tip(IDS_AT_END_TIP)
            .EnabledIf(on);
        m_form.EndColumns();

        // `timing` does double duty: it is the number stored in `fixed` when the row is chosen,
        // and the index of the row's own figure in `timings.values`. The three constants must
        // therefore be valid indices there.
        const struct {
            const ResString& text;
            const ResString& tip;
            const ResString& editTip;
            int timing;
        } rows[] = {{IDS_BY_DELAY, IDS_BY_DELAY_TIP, IDS_DELAY_TIP, kFixedDelay},
                    {IDS_BY_OVERLAP, IDS_BY_OVERLAP_TIP, IDS_OVERLAP_TIP, kFixedOverlap},
                    {IDS_BY_DURATION, IDS_BY_DURATION_TIP, IDS_DURATION_TIP, kFixedDuration}};
        for (const auto& row : rows) {
            // Copied out of the row because the lambdas below are kept by the form and run long
            // after the loop has ended.
            const int timing = row.timing;
            // An element that repeats spans the whole effect, so its duration cannot be chosen.
            const auto choosable = [on, timing](const Values& v) {
                // Only the duration row is affected by repeating; delay and overlap stay open
                // whenever the cascade is on.
                return on(v) && !(timing == kFixedDuration && v.Repeats());
            };
            // The three radios write to the same member, so choosing one releases the others.
            m_form.AddRadio(row.text, &Values::fixed, timing)
                .Name(u"fixed%1"_qs.arg(timing))
                .Tip(row.tip)
                .EnabledIf(choosable);
            m_form.Beside();
            // Each quantity keeps its own figure, so switching to another radio does not overwrite
            // it here; the field can be typed in only while its radio is the chosen one.
            AddValue(
                {}, [timing](Values & v) -> auto& { return v.timings.values[timing]; })
                .Name(u"timing%1"_qs.arg(timing))
                .Tip(row.editTip)
                .Unit(IDS_CASCADE_PERCENT)
                .EnabledIf(choosable)
                .EnabledIf([timing](const Values& v) { return v.fixed == timing; })
                // Names the chosen quantity even while a repeat keeps its duration from being typed.
                .UnitEnabledIf([on, timing](const Values& v) { return on(v) && v.fixed == timing; });
        }
        ShowDoublesExactly(*this);
    }
};

// Registers the page while the program's static objects are being initialized; the constant exists
// only to make that call happen.
const bool kRegistered = RegisterEffectPage<CEffectCascadeDlg>(EffectPageId::Cascade);

} // namespace

// Stands outside the unnamed namespace so that other sources can use the same list. DirectionIcons
// starts from it and adds only the icons, which keeps captions and tips in one place.
Choices GetCascadeDirectionChoices()
{
    return {{kCascadeForward, "-->-->", {}, IDS_CASCADE_FORWARD_TIP},
            {kCascadeReverse, "<--<--", {}, IDS_CASCADE_REVERSE_TIP},
            {kCascadeInwards, "--><--", {}, IDS_CASCADE_INWARDS_TIP},
            {kCascadeOutwards, "<---->", {}, IDS_CASCADE_OUTWARDS_TIP}};
}
} // namespace zanvo
