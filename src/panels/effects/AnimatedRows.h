#pragma once

#include "effects/AnimatedValue.h"
#include "panels/effects/EffectPage.h"
#include "platform/StringTable.h"

#include <QLabel>

namespace zanvo {

ZANVO_TEXT(IDS_COLUMN_START, 0, "Start");
ZANVO_TEXT(IDS_COLUMN_MIDDLE, 0, "Middle");
ZANVO_TEXT(IDS_COLUMN_END, 0, "End");
ZANVO_TEXT(IDS_HAS_MIDDLE_TIP, 0, "Do you want to specify a middle value for %1");

// A value that runs from a start through an optional middle to an end, as one row of a table.
template <class V>
struct AnimatedRow {
    using Condition = std::function<bool(const V&)>;

    QString label;
    // Names the controls: name + "Start", "HasMiddle", "Middle" and "End".
    QString name;
    std::function<AnimatedValue&(V&)> value;
    QString unit;
    QString endTip = {};
    QString startTip = {};
    QString middleTip = {};
    QString subject = {};
    // For the whole row.
    Condition enabled = {};
    Condition visible = {};
    Condition startEnabled = {};
    Condition endEnabled = {};
    // The has-middle box. A row that sets middleVisible shows its middle value only while its has-middle box
    // is shown and checked.
    Condition middleEnabled = {};
    Condition middleVisible = {};
    // Only the middle is shown, and it stands for all three.
    Condition singleValued = {};
    // The label as the values have it, where it is not always `label`.
    std::function<QString(const V&)> labelOf = {};
    // Fills the cells before the start, where a table has them.
    std::function<void()> lead = {};
};

namespace animated_rows {

template <class V>
bool Holds(const typename AnimatedRow<V>::Condition& condition, const V& v, bool otherwise = true)
{
    return condition ? condition(v) : otherwise;
}

} // namespace animated_rows

template <class V>
void BeginAnimatedTable(Form<V>& form)
{
    form.BeginTable({IDS_COLUMN_START, {}, IDS_COLUMN_MIDDLE, IDS_COLUMN_END});
}

// A middle that is not given lies halfway.
inline void CompleteMiddle(AnimatedValue& value)
{
    if (!value.hasMiddle)
        value.middle = 0.5 * (value.start + value.end);
}

template <class V, class Page>
void AddAnimatedRow(Page&, Form<V>& form, const AnimatedRow<V>& row)
{
    using animated_rows::Holds;
    const auto value = row.value;
    const auto enabled = [row](const V& v) { return Holds(row.enabled, v); };
    const auto visible = [row](const V& v) { return Holds(row.visible, v); };
    const auto single = [row](const V& v) { return Holds(row.singleValued, v, false); };
    auto rowLabel = form.TableRow(row.label).Name(row.name + u"Label"_qs).VisibleIf(visible).EnabledIf(enabled);
    if (row.labelOf) {
        rowLabel.OnShow([labelOf = row.labelOf](QLabel& label, const V& v) { label.setText(labelOf(v)); });
    }
    if (row.lead)
        row.lead();
    WithFormula<V>(
        form.Add(
            {}, [value](V & v) -> auto& { return value(v).start; }),
        [value](V & v) -> auto& { return value(v).start; })
        .Name(row.name + u"Start"_qs)
        .Tip(row.startTip)
        .Unit(row.unit)
        .VisibleIf(visible)
        .VisibleIf([single](const V& v) { return !single(v); })
        .EnabledIf(enabled)
        .EnabledIf([row](const V& v) { return Holds(row.startEnabled, v); });
    WithFormula<V>(
        form.AddCheck(
            {}, [value](V & v) -> auto& { return value(v).hasMiddle; }),
        [value](V & v) -> auto& { return value(v).hasMiddle; })
        .Name(row.name + u"HasMiddle"_qs)
        .Tip(row.subject.isEmpty() ? QString() : IDS_HAS_MIDDLE_TIP(row.subject))
        .VisibleIf(visible)
        .VisibleIf([single, row](const V& v) { return !single(v) && Holds(row.middleVisible, v); })
        .EnabledIf(enabled)
        .EnabledIf([row](const V& v) { return Holds(row.middleEnabled, v); });
    WithFormula<V>(
        form.Add(
            {}, [value](V & v) -> auto& { return value(v).middle; }),
        [value](V & v) -> auto& { return value(v).middle; })
        .Name(row.name + u"Middle"_qs)
        .Tip(row.middleTip)
        .Unit(row.unit)
        .VisibleIf(visible)
        .VisibleIf([single, row, value](const V& v) {
            return !row.middleVisible || single(v) || (row.middleVisible(v) && value(const_cast<V&>(v)).hasMiddle);
        })
        .EnabledIf(enabled)
        .EnabledIf([single, row, value](const V& v) {
            return single(v) || (Holds(row.middleEnabled, v) && value(const_cast<V&>(v)).hasMiddle);
        });
    WithFormula<V>(
        form.Add(
            {}, [value](V & v) -> auto& { return value(v).end; }),
        [value](V & v) -> auto& { return value(v).end; })
        .Name(row.name + u"End"_qs)
        .Tip(row.endTip)
        .Unit(row.unit)
        .VisibleIf(visible)
        .VisibleIf([single](const V& v) { return !single(v); })
        .EnabledIf(enabled)
        .EnabledIf([row](const V& v) { return Holds(row.endEnabled, v); });
}

} // namespace zanvo
