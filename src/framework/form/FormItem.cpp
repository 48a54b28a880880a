/*
 * Answers whether the parts of a form item are enabled or visible, and sets its unit, icon and
 * tips. Each rule check joins the item's own conditions with those of its section, so a heading
 * that is off switches off what lies under it. Place must have created the label and unit before
 * they are set here.
 */
#include "framework/form/FormItem.h"

#include "framework/look/Icons.h"
#include "framework/look/ToolTips.h"

#include <QLabel>

namespace zanvo::form_detail {

namespace {

// An empty list holds, so an item without conditions is enabled and visible.
bool AllHold(const std::vector<Condition>& conditions, const void* values)
{
    return std::ranges::all_of(conditions, [values](const Condition& condition) { return condition(values); });
}

} // namespace

std::vector<QWidget*> FormItem::Widgets() const
{
    std::vector<QWidget*> widgets{control};
    if (label)
        widgets.push_back(label);
    // A unit without text is left out. SetTip goes through this list, so a unit set after the tip
    // does not get it.
    if (unit && !unit->text().isEmpty())
        widgets.push_back(unit);
    return widgets;
}

void FormItem::SetUnit(const QString& text)
{
    unit->setText(text);
    unit->setHidden(text.isEmpty());
}

void FormItem::SetLabelIcon(QAnyStringView icon)
{
    Q_ASSERT(label);
    // The name is read first because setPixmap discards the label's text. "Size:" becomes "Size",
    // which stays available as the accessible name and, unless a tip is already set, as the tip.
    QString name = label->text().trimmed();
    while (name.endsWith(u':') || name.endsWith(u'\uFF1A'))
        name.chop(1);
    // Drawn for the screen's pixel ratio, so that it stays sharp when the desktop is scaled; QLabel greys it out.
    label->setPixmap(Icon(icon).pixmap(QSize(kIconSize, kIconSize), label->devicePixelRatioF()));
    label->setAccessibleName(name);
    if (label->toolTip().isEmpty())
        zanvo::SetTip(label, name);
}

void FormItem::SetTip(const QString& text)
{
    for (QWidget* widget : Widgets())
        zanvo::SetTip(widget, text);
}

void FormItem::SetTip(const ResString& text)
{
    for (QWidget* widget : Widgets())
        zanvo::SetTip(widget, text);
}

bool FormItem::IsEnabled(const void* values) const
{
    return AllHold(enabledIf, values) && (!section || section->IsEnabled(values));
}

bool FormItem::IsLabelEnabled(const void* values) const
{
    // This does not look at enabledIf: with labelEnabledIf empty, only the section decides.
    return AllHold(labelEnabledIf, values) && (!section || section->IsEnabled(values));
}

bool FormItem::IsUnitEnabled(const void* values) const
{
    return AllHold(unitEnabledIf, values) && (!section || section->IsEnabled(values));
}

bool FormItem::IsVisible(const void* values) const
{
    return AllHold(visibleIf, values) && (!section || section->IsVisible(values));
}

} // namespace zanvo::form_detail
