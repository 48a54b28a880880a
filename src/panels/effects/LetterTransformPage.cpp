/*
 * Builds the page that sets how letters change in offset, spacing, scale, angle, alpha and colour
 * at the start, middle and end of an effect. The form edits a state that holds the effect's values
 * together with the page's own column and link boxes. On loading, the boxes are worked out from
 * the values, from the formulas and from how they stood before. On saving, the boxes act on the
 * values: linked rows are copied, switched-off columns go back to neutral and single values are
 * spread over the three stages. Those saving steps depend on their order.
 */
#include "effects/letters/EffectScaleLetter.h"
#include "panels/color/ColorButton.h"
#include "panels/effects/AnimatedRows.h"
#include "panels/effects/LetterPages.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_LETTER_TRANSFORM_PAGE, 0, "Transform");
// The position in this list is the number of the quantity, so the texts must keep the order of the
// quantities. The same goes for the two lists of subjects below.
ZANVO_TEXT(IDS_LETTER_ROWS, 0,
           "X offset:|Y offset:|X spacing:|Y spacing:|X scale:|Y scale:|X angle:|Y angle:|Alpha:|Color %:");
// One text shorter than the labels: the tint has a tip of its own and does not look up a subject
// here.
ZANVO_TEXT(IDS_LETTER_SUBJECTS, 0,
           "X position offset|Y position offset|X spacing|Y spacing|X scale|Y scale|X "
           "Angle|Y Angle|Alpha value");
ZANVO_TEXT(IDS_LETTER_MIDDLE_SUBJECTS, 0,
           "x offset|y offset|x spacing|y spacing|x scale|y scale|x angle|y angle|alpha|color");
ZANVO_TEXT(IDS_LETTER_VALUE_TIP, 0, "%1 at the %2 of the element transform.  %3");
ZANVO_TEXT(IDS_LETTER_STAGES, 0, "start|middle|end");
ZANVO_TEXT(IDS_LETTER_NO_CHANGE_ZERO, 0, "0 is no change");
ZANVO_TEXT(IDS_LETTER_NO_CHANGE_FULL, 0, "100% is no change");
ZANVO_TEXT(IDS_LETTER_TINT_TIP, 0, "Percentage of color to add.  0% is no change");
ZANVO_TEXT(IDS_LETTER_COLOR, 0, "Color:");
ZANVO_TEXT(IDS_LETTER_COLOR_TIP, 0, "Color to add at the %1 of the element transform.  Black is no change");
// Looked up by the number of the pair, so the order is that of kLinkedPairs: spacing, scale,
// angle.
ZANVO_TEXT(IDS_LETTER_LINK_TIPS, 0,
           "Make the x and y spacing transform the same for uniform spacing|Make the x and y scale transform the "
           "same for uniform scaling|Make the x and y angle transform the same for uniform rotation");
ZANVO_TEXT(IDS_LETTER_DEGREES, 0, "°");
ZANVO_TEXT(IDS_LETTER_PERCENT, 0, "%");

// The values, with the page's own boxes for the three columns and the three pairs of axes.
struct LetterTransformState : EffectPage<ScaleLetterValues> {
    // The column boxes belong to the page. OnLoaded works them out again from the values, and
    // OnSaving turns a cleared box into neutral values or dropped middles.
    bool useStart = false;
    bool useMiddle = false;
    bool useEnd = false;
    // Links start out on, and OnLoaded can only take them away. A page that loads equal x and y
    // rows therefore shows them as one row from the beginning.
    PairLinks links{true, true, true};

    bool operator==(const LetterTransformState&) const = default;
};

using State = LetterTransformState;

// Finds the key under which the formula of one stage is stored, by way of an accessor to the very
// member that the formula stands for.
QString KeyOfStage(int quantity, double AnimatedValue::*stage)
{
    return ExpressionKeyOf<State>([ quantity, stage ](State & v) -> auto& { return v.rows[quantity].*stage; });
}

// The order is fixed, as callers pick by position: 0 is the start, 1 the middle, 2 the end and 3
// the has-middle box.
QStringList StageKeys(int quantity)
{
    return {KeyOfStage(quantity, &AnimatedValue::start), KeyOfStage(quantity, &AnimatedValue::middle),
            KeyOfStage(quantity, &AnimatedValue::end),
            ExpressionKeyOf<State>([quantity](State & v) -> auto& { return v.rows[quantity].hasMiddle; })};
}

// Whether two rows could share one set of edits. Equal numbers are not enough, since a formula on
// one of them alone would be lost or doubled if the rows were linked.
bool SameRows(const State& v, int x, int y)
{
    if (!(v.rows[x] == v.rows[y]))
        return false;
    const QStringList xKeys = StageKeys(x);
    const QStringList yKeys = StageKeys(y);
    // A stage without a formula reads as empty text, so two stages without one count as equal.
    for (int key = 0; key < xKeys.size(); ++key) {
        if (v.expressions.value(xKeys[key]) != v.expressions.value(yKeys[key]))
            return false;
    }
    return true;
}

// Makes the target's formula match the source's. Without a formula at the source the target's
// entry is removed, so no old formula stays behind to override the copied number.
void CopyExpression(State& v, const QString& from, const QString& to)
{
    if (const QString text = v.expressions.value(from); text.isEmpty())
        v.expressions.remove(to);
    else
        v.expressions[to] = text;
}

class CEffectScaleLetterDlg : public TEffectPage<State> {
public:
    CEffectScaleLetterDlg() : TEffectPage(IDS_LETTER_TRANSFORM_PAGE)
    {
        const QStringList labels = IDS_LETTER_ROWS().split(u'|');
        const QStringList subjects = IDS_LETTER_SUBJECTS().split(u'|');
        const QStringList middleSubjects = IDS_LETTER_MIDDLE_SUBJECTS().split(u'|');
        const QStringList stages = IDS_LETTER_STAGES().split(u'|');
        const QStringList linkTips = IDS_LETTER_LINK_TIPS().split(u'|');

        // The boxes that switch the columns on stand over them; the link boxes take a column of their own.
        m_form.BeginTable();
        // The first skipped cell stands over the link boxes, the second over the has-middle boxes.
        // The colour row skips the same two places, which keeps its buttons under the right column
        // boxes.
        m_form.TableRow();
        m_form.SkipCell();
        m_form.AddCheck(IDS_COLUMN_START, &State::useStart).Name("useStart");
        m_form.SkipCell();
        m_form.AddCheck(IDS_COLUMN_MIDDLE, &State::useMiddle).Name("useMiddle");
        m_form.AddCheck(IDS_COLUMN_END, &State::useEnd).Name("useEnd");
        // The loop number indexes the labels, the subjects and the rows of values alike. By the
        // order of the labels the alpha is 8, so the dividers below fall after 1, 3, 5 and 7, the
        // y rows.
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
            const bool isTint = quantity == kLetterTint;
            // Offsets and angles are added, so their neutral value is 0; the others are
            // percentages. The tint falls under the percentages too, but its tip does not use this
            // text.
            const QString neutral = quantity == kLetterXOffset || quantity == kLetterYOffset ||
                                            quantity == kLetterXAngle || quantity == kLetterYAngle
                                        ? IDS_LETTER_NO_CHANGE_ZERO()
                                        : IDS_LETTER_NO_CHANGE_FULL();
            // Captures by reference, which holds because it is called only while the row is being
            // put together in this pass of the loop.
            const auto tip = [&](int stage) {
                return isTint ? IDS_LETTER_TINT_TIP()
                              : IDS_LETTER_VALUE_TIP(subjects.value(quantity), stages.value(stage), neutral);
            };
            const bool isAngle = quantity == kLetterXAngle || quantity == kLetterYAngle;
            const bool isOffset = quantity == kLetterXOffset || quantity == kLetterYOffset;
            const auto rowValue = [quantity](State& v) -> AnimatedValue& { return v.rows[quantity]; };
            AnimatedRow<State> row{
                .label = labels.value(quantity),
                .name = u"row%1"_qs.arg(quantity),
                .value = rowValue,
                .unit = isAngle    ? IDS_LETTER_DEGREES()
                        : isOffset ? QString()
                                   : IDS_LETTER_PERCENT(),
                .endTip = tip(2),
                .startTip = tip(0),
                .middleTip = tip(1),
                .subject = middleSubjects.value(quantity),
                .visible = [quantity](const State& v) { return !IsHiddenByLink(v.links, quantity); },
                .startEnabled = [](const State& v) { return v.useStart; },
                .endEnabled = [](const State& v) { return v.useEnd; },
                .middleEnabled = [](const State& v) { return v.useMiddle; },
                .middleVisible = [](const State& v) { return v.useMiddle; },
                .singleValued = [quantity](const State& v) { return v.singleValued[quantity]; },
                .labelOf = [quantity, label = labels.value(quantity)](
                               const State& v) { return GetPairRowLabel(v.links, quantity, label); },
                .lead = [this, quantity, linkTips] { AddLinkCell(m_form, quantity, IDS_LINK_X_TO_Y, linkTips); }};
            AddAnimatedRow(*this, m_form, row);
            // Lines part the offsets, spacings, scales and angles from each other and from the alpha.
            if (quantity % 2 == 1 && quantity < kLetterAlpha)
                m_form.TableDivider();
        }
        AddColorRow(stages);
        m_form.EndTable();
    }

protected:
    // A column box stays on if it was on before, and is switched on when the loaded effect has
    // something in that column. Values that differ from neutral are thus not hidden behind a
    // cleared box, which would reset them on saving.
    void OnLoaded(State& v, const State& previous) override
    {
        v.useStart = previous.useStart || v.tintStart != 0;
        v.useEnd = previous.useEnd || v.tintEnd != 0;
        v.useMiddle = previous.useMiddle;
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
            const AnimatedValue& row = v.rows[quantity];
            const QStringList keys = StageKeys(quantity);
            const double neutral = kNeutralQuantities[quantity];
            // A formula counts even where its stored number happens to be neutral.
            v.useStart = v.useStart || !IsAlmostEqual(row.start, neutral) || v.expressions.contains(keys[0]);
            v.useEnd = v.useEnd || !IsAlmostEqual(row.end, neutral) || v.expressions.contains(keys[2]);
            v.useMiddle = v.useMiddle || row.hasMiddle;
        }
        // The tint colours are no part of the rows, so their formulas are looked up by key. The
        // ending of the key picks the box: the one that ends in "start" sets useStart, the other
        // useEnd.
        for (const QString& key : {u"_coloraddstart"_qs, u"_coloraddend"_qs}) {
            if (v.expressions.contains(key))
                (key.endsWith(u"start") ? v.useStart : v.useEnd) = true;
        }
        // A link survives only while its two rows agree. Were it kept for rows that differ, the
        // next save would overwrite the y with the x.
        v.links = previous.links;
        for (int pair = 0; pair < kLinkedPairCount; ++pair) {
            const int x = kLinkedPairs[pair];
            v.links[pair] = v.links[pair] && SameRows(v, x, x + 1);
        }
    }

    // Linked rows are copied first, so that the later steps treat x and y alike. Single values
    // come last, as they must replace the starts and ends that the steps before may have reset.
    void OnSaving(State& v) override
    {
        for (int pair = 0; pair < kLinkedPairCount; ++pair) {
            const int x = kLinkedPairs[pair];
            if (!v.links[pair])
                continue;
            v.rows[x + 1] = v.rows[x];
            const QStringList from = StageKeys(x);
            const QStringList to = StageKeys(x + 1);
            for (int key = 0; key < from.size(); ++key)
                CopyExpression(v, from[key], to[key]);
        }
        // With the column off, an x offset that started at 30 is saved with its neutral start, and
        // the added colour becomes black, which adds nothing.
        if (!v.useStart) {
            for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
                v.rows[quantity].start = kNeutralQuantities[quantity];
            v.tintStart = 0;
        }
        if (!v.useMiddle) {
            for (AnimatedValue& row : v.rows)
                row.hasMiddle = false;
        }
        // Before the ends are cleared, as the middle of a cleared end still lies halfway to what was there.
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
            if (!v.singleValued[quantity])
                v.CompleteMiddle(quantity);
        }
        if (!v.useEnd) {
            for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
                v.rows[quantity].end = kNeutralQuantities[quantity];
            v.tintEnd = 0;
        }
        // A single-valued quantity is edited in its middle field alone. A middle of 40 gives 40 at
        // the start and the end as well, and its formula goes along to both.
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
            if (!v.singleValued[quantity])
                continue;
            AnimatedValue& row = v.rows[quantity];
            row.start = row.end = row.middle;
            const QStringList keys = StageKeys(quantity);
            CopyExpression(v, keys[1], keys[0]);
            CopyExpression(v, keys[1], keys[2]);
            // The tint's colour lives outside its row, so it is spread separately, with its
            // formulas.
            if (quantity == kLetterTint) {
                v.tintStart = v.tintEnd = v.tintMiddle;
                CopyExpression(v, u"_coloraddmiddle"_qs, u"_coloraddstart"_qs);
                CopyExpression(v, u"_coloraddmiddle"_qs, u"_coloraddend"_qs);
            }
        }
    }

private:
    // Must be called while the table is open. The button of each stage is tied to its colour and
    // to that colour's formula.
    void AddColorRow(const QStringList& stages)
    {
        // A single-valued tint shows only the middle button, the one whose colour OnSaving spreads
        // to both ends.
        const auto single = [](const State& v) { return v.singleValued[kLetterTint]; };
        m_form.TableRow(IDS_LETTER_COLOR);
        m_form.SkipCell();
        // In the order of the stage texts, as one number picks both the colour and its tip.
        ColorRef State::*colors[] = {&State::tintStart, &State::tintMiddle, &State::tintEnd};
        for (int stage = 0; stage < 3; ++stage) {
            auto field = WithFormula(m_form.AddControl({}, AsColor(colors[stage]), new CColorMenuButton), colors[stage])
                             .Name(u"color%1"_qs.arg(stage))
                             .Tip(IDS_LETTER_COLOR_TIP(stages.value(stage)));
            if (stage == 0) {
                field.EnabledIf([](const State& v) { return v.useStart; }).VisibleIf([single](const State& v) {
                    return !single(v);
                });
                // Leaves the place of the has-middle box empty, so the middle colour lands under
                // the middle edits.
                m_form.SkipCell();
            } else if (stage == 1) {
                // Shown, like the middle edits, only with its has-middle box checked.
                const auto given = [single](const State& v) {
                    return single(v) || (v.useMiddle && v.rows[kLetterTint].hasMiddle);
                };
                field.EnabledIf(given).VisibleIf(given);
            } else {
                field.EnabledIf([](const State& v) { return v.useEnd; }).VisibleIf([single](const State& v) {
                    return !single(v);
                });
            }
        }
    }
};

// The constant exists for the sake of its initialiser, which registers the page during static
// initialisation.
const bool kRegistered = RegisterEffectPage<CEffectScaleLetterDlg>(EffectPageId::ScaleLetter);

} // namespace
} // namespace zanvo
