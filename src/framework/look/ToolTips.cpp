#include "framework/look/ToolTips.h"

#include "framework/FrameworkHost.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QWidget>

namespace zanvo {

namespace {

// Only rich text is wrapped in a tip, and short tips read better on one line.
constexpr qsizetype kLongestUnwrappedTip = 40;

QString AsToolTip(const QString& text)
{
    if (text.size() <= kLongestUnwrappedTip && !text.contains(u'<'))
        return text;
    return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped().replace(u'\n', u"<br>"_qs));
}

} // namespace

void SetTip(QWidget* control, const QString& text)
{
    const qsizetype lineBreak = text.indexOf(u'\n');
    const QString tip = text.mid(lineBreak + 1).trimmed();
    control->setStatusTip(text.left(lineBreak).trimmed());
    control->setToolTip(AsToolTip(tip));
    control->setAccessibleDescription(tip);
}

bool ShowContextHelp(QWidget& owner, int helpId, const QContextMenuEvent& event)
{
    const QPoint point = owner.mapFromGlobal(event.globalPos());
    if (point.x() < 0 || point.y() < 0)
        return false;
    QWidget* control = owner.childAt(point);
    // A click on the text of a field lands on its viewport, which has no help of its own.
    if (auto* area = control ? qobject_cast<QAbstractScrollArea*>(control->parentWidget()) : nullptr)
        control = area->viewport() == control ? area : control;
    return Host().ShowContextHelp(helpId, control ? control : &owner);
}

} // namespace zanvo
