/*
 * Attaches status prompts, tool tips and numeric identifiers to widgets, and turns a request for
 * context help into the control and the number it concerns. The identifier lives in a dynamic
 * property of the widget; setting it looks up its text and writes that into the widget's tips.
 * Help reads the same property and tips back: OnContextHelp picks the control through ControlAt,
 * and ControlHelpText composes the words.
 */
#include "framework/look/ToolTips.h"

#include "framework/FrameworkHost.h"
#include "platform/StringTable.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QVariant>
#include <QWidget>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_OK, 7910, "Apply any change and close the dialog");
ZANVO_TEXT(IDS_TIP_CANCEL, 7902, "Ignore any changes and close the dialog");
ZANVO_TEXT(IDS_TIP_ABORT, 7900, "Abort the operation");
ZANVO_TEXT(IDS_TIP_RETRY, 7913, "Try the operation again");
ZANVO_TEXT(IDS_TIP_IGNORE, 7906, "Ignore this message and take no special action");
ZANVO_TEXT(IDS_TIP_YES, 7925, "Yes, please");
ZANVO_TEXT(IDS_TIP_NO, 7909, "No, don't do that");
ZANVO_TEXT(IDS_TIP_CLOSE, 7903, "Close the dialog");
ZANVO_TEXT(IDS_TIP_HELP, 7905, "Provides help on using the dialog");
ZANVO_TEXT(IDS_TIP_SHEET_TABS, 7917, "Select a page by clicking on the tabs");
ZANVO_TEXT(IDS_TIP_APPLY, 7901, "Apply any changes now but do not close the dialog");
ZANVO_TEXT(IDS_TIP_WIZARD_BACK, 7922, "Go back to the previous step");
ZANVO_TEXT(IDS_TIP_WIZARD_NEXT, 7924, "Advance to the next step");
ZANVO_TEXT(IDS_TIP_WIZARD_FINISH, 7923, "Finish this process");

// Keyed by control identifier, not by string number: kIdOk is 1, while its text has the number
// 7910. GetToolTipText searches here before it turns to the string table.
constexpr std::pair<int, const ResString&> kStandardTips[] = {
    {kIdOk, IDS_TIP_OK},
    {kIdCancel, IDS_TIP_CANCEL},
    {kIdAbort, IDS_TIP_ABORT},
    {kIdRetry, IDS_TIP_RETRY},
    {kIdIgnore, IDS_TIP_IGNORE},
    {kIdYes, IDS_TIP_YES},
    {kIdNo, IDS_TIP_NO},
    {kIdClose, IDS_TIP_CLOSE},
    {kIdHelp, IDS_TIP_HELP},
    {kIdSheetTabs, IDS_TIP_SHEET_TABS},
    {kIdApplyNow, IDS_TIP_APPLY},
    {kIdWizardBack, IDS_TIP_WIZARD_BACK},
    {kIdWizardNext, IDS_TIP_WIZARD_NEXT},
    {kIdWizardFinish, IDS_TIP_WIZARD_FINISH},
};

constexpr const char* kControlIdProperty = "zanvoControlId";

// Only rich text is wrapped in a tip, and short tips read better on one line.
constexpr qsizetype kLongestUnwrappedTip = 40;

QString AsToolTip(const QString& text)
{
    // A short text with '<' in it takes the escaped path too, since Qt could otherwise read it as
    // markup.
    if (text.size() <= kLongestUnwrappedTip && !text.contains(u'<'))
        return text;
    // Escaping comes before the line breaks are replaced; the other way round, the break tags
    // would be escaped as well and show as text.
    return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped().replace(u'\n', u"<br>"_qs));
}

bool HasHelpOfItsOwn(const QWidget& widget)
{
    return ControlId(widget) != 0 || !widget.statusTip().isEmpty() || !widget.toolTip().isEmpty();
}

} // namespace

void SetTip(QWidget* control, const QString& text)
{
    // Without a line break this is -1, and both mid(0) and left(-1) give the whole text.
    // "Open\nOpen a file" gives the prompt "Open" and the tip "Open a file".
    const qsizetype lineBreak = text.indexOf(u'\n');
    const QString tip = text.mid(lineBreak + 1).trimmed();
    control->setStatusTip(text.left(lineBreak).trimmed());
    control->setToolTip(AsToolTip(tip));
    // Keeps the tip as plain text, because the tool tip may hold markup; ControlHelpText prefers
    // this copy.
    control->setAccessibleDescription(tip);
}

void SetTip(QWidget* control, const ResString& text)
{
    if (text.id != 0)
        SetControlId(*control, text.id);
    else
        SetTip(control, text.Text());
}

void SetControlId(QWidget& control, int id)
{
    control.setProperty(kControlIdProperty, id);
    // An identifier without a text leaves the prompt and tip that the control already has.
    if (const QString text = GetToolTipText(id); !text.isEmpty())
        SetTip(&control, text);
}

int ControlId(const QWidget& control)
{
    return control.property(kControlIdProperty).toInt();
}

QString GetToolTipText(int id)
{
    if (id == 0)
        return {};
    const auto standard = std::ranges::find(kStandardTips, id, [](const auto& entry) { return entry.first; });
    return (standard != std::end(kStandardTips) ? standard->second.Text() : LoadResString(id)).trimmed();
}

QWidget& ControlAt(QWidget& owner, QPoint point)
{
    QWidget* innermost = owner.childAt(point);
    // A click on the text of a field lands on its viewport or its text box, which are no controls of their own.
    if (auto* area = innermost ? qobject_cast<QAbstractScrollArea*>(innermost->parentWidget()) : nullptr)
        innermost = area->viewport() == innermost ? area : innermost;
    if (auto* combo = innermost ? qobject_cast<QComboBox*>(innermost->parentWidget()) : nullptr)
        innermost = combo->lineEdit() == innermost ? combo : innermost;
    // Climbs from the innermost widget towards the owner, so that a bare label inside a group that
    // has a tip answers with the group. The owner itself is not examined.
    for (QWidget* widget = innermost; widget && widget != &owner; widget = widget->parentWidget()) {
        if (HasHelpOfItsOwn(*widget))
            return *widget;
    }
    return innermost ? *innermost : owner;
}

QString ControlHelpText(const QWidget& control)
{
    if (const QString text = GetToolTipText(ControlId(control)); !text.isEmpty())
        return text;
    const QString prompt = control.statusTip();
    const QString tip = control.accessibleDescription().isEmpty() ? control.toolTip() : control.accessibleDescription();
    // With one of the two missing, the other stands alone; equal texts, as a one-line tip leaves
    // them, are given once.
    if (prompt.isEmpty() || tip.isEmpty() || prompt == tip)
        return prompt.isEmpty() ? tip : prompt;
    return prompt + u'\n' + tip;
}

bool OnContextHelp(QWidget& owner, int helpId, const QContextMenuEvent& event)
{
    const QPoint point = owner.mapFromGlobal(event.globalPos());
    if (point.x() < 0 || point.y() < 0)
        return false;
    QWidget& control = ControlAt(owner, point);
    const int controlId = ControlId(control);
    // Help number 0x12 and control 1, for example, combine to 0x80120001.
    Host().ShowContextHelp(control, controlId, ContextHelpId(helpId, controlId));
    return true;
}

} // namespace zanvo
