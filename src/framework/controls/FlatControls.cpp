/*
 * Implements the flat icon buttons, check boxes and radio buttons, and the group that turns radio
 * buttons into one value. The checkable ones pass key presses through HandleCheckKey first and go
 * to the Qt base class only if it declines. It changes state by calling click, so keys and mouse
 * take the same path through nextCheckState and the clicked signal. Values set by code use
 * setChecked, which raises no clicked, so Committed stands for user actions.
 */
#include "framework/controls/FlatControls.h"

#include "framework/commands/CommandRegistry.h"
#include "framework/look/Drawing.h"
#include "framework/look/Icons.h"
#include "framework/look/Look.h"
#include "framework/look/ToolTips.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace zanvo {

namespace {

constexpr int kMarkInset = 2;
constexpr int kIconButtonSpacing = 1;
constexpr qreal kMixedFaceAlpha = 0.25;

// "+" turns a button on and "-" turns it off, as a click would. A mixed button is neither, so both keys decide it.
bool HandleCheckKey(QAbstractButton& button, const QKeyEvent& event, bool mixed = false)
{
    // "=" and "_" share their keys with "+" and "-" on common layouts, so Shift need not be right.
    const bool turnsOn = event.text() == u"+" || event.text() == u"=";
    const bool turnsOff = event.text() == u"-" || event.text() == u"_";
    // False hands the key back to the caller, which passes it to its base class.
    if (!button.isCheckable() || (!turnsOn && !turnsOff))
        return false;
    if (mixed) {
        // The click that follows turns it the other way, and tells whoever listens.
        button.setChecked(!turnsOn);
        // For "-" the mixed button was just set checked, so this click leaves it unchecked. For
        // "+" it goes from unchecked to checked.
        button.click();
    } else if (button.isChecked() != turnsOn) {
        button.click();
    }
    // The key counts as handled even when the button was already in the wanted state.
    return true;
}

// An icon button shows no text, so the text becomes its tool tip when the choice has no tip. The
// button has no parent until the caller's layout adopts it.
QAbstractButton* NewChoiceButton(const Choice& choice, bool iconOnly)
{
    if (iconOnly) {
        auto* button = new CFlatButton(choice.icon, choice.tip.isEmpty() ? choice.text : choice.tip);
        button->setCheckable(true);
        return button;
    }
    auto* button = new CRadioboxButton(choice.text);
    button->setIcon(Icon(choice.icon));
    SetTip(button, choice.tip);
    return button;
}

} // namespace

CFlatButton::CFlatButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setIconSize({kIconSize, kIconSize});
}

CFlatButton::CFlatButton(QAnyStringView icon, const QString& tip, QWidget* parent) : CFlatButton(parent)
{
    SetIcon(icon);
    SetTip(this, tip);
}

void CFlatButton::SetIcon(QAnyStringView icon)
{
    setIcon(Icon(icon));
}

void CFlatButton::SetDropdownArrow(bool shown)
{
    m_hasDropdownMark = shown;
    update();
}

void CFlatButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (m_hasDropdownMark) {
        QPainter painter(this);
        // The mark is drawn over the finished button, 2 pixels in from the right and bottom edges.
        DrawDropdownCorner(painter, rect().adjusted(0, 0, -kMarkInset, -kMarkInset), palette().buttonText().color());
    }
}

void CFlatButton::keyPressEvent(QKeyEvent* event)
{
    if (!HandleCheckKey(*this, *event))
        QToolButton::keyPressEvent(event);
}

CFlatButton* NewCommandButton(int commandId, QWidget* parent)
{
    auto* button = new CFlatButton(parent);
    // The action supplies icon, tool tip and the enabled and checked states, and a click on the
    // button triggers it.
    button->setDefaultAction(Commands().Action(commandId));
    return button;
}

void CCheckboxButton::nextCheckState()
{
    // Both unchecked and mixed go to checked, so clicks alternate between two states and do not
    // come back to mixed.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CCheckboxButton::keyPressEvent(QKeyEvent* event)
{
    if (!HandleCheckKey(*this, *event))
        QCheckBox::keyPressEvent(event);
}

CMixedCheck::CMixedCheck(QAnyStringView icon, const QString& tip, QWidget* parent) : CFlatButton(icon, tip, parent)
{
    setCheckable(true);
    connect(this, &QAbstractButton::clicked, this, &CMixedCheck::Committed);
}

int CMixedCheck::Value() const
{
    return m_mixed ? kMixedCheck : isChecked() ? 1 : 0;
}

void CMixedCheck::SetValue(int value)
{
    // Mixed is kept beside Qt's checked flag, which stays off meanwhile. The toggle of the next
    // click therefore turns the button on. Values other than 0 and kMixedCheck count as on and are
    // read back as 1.
    m_mixed = value == kMixedCheck;
    setChecked(!m_mixed && value != 0);
    // Going from 0 to mixed leaves the checked flag as it was, so setChecked alone would not
    // repaint.
    update();
}

void CMixedCheck::nextCheckState()
{
    // Cleared before the toggle, so that whoever reacts to the change already reads 0 or 1 from
    // Value.
    m_mixed = false;
    CFlatButton::nextCheckState();
}

void CMixedCheck::paintEvent(QPaintEvent* event)
{
    if (!m_mixed) {
        CFlatButton::paintEvent(event);
        return;
    }
    // Framed at all times, with a half-toned face behind the icon: neither up like off nor down like on.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    QStyleOptionToolButton panel = option;
    // With auto-raise left in, the style would frame the button only under the pointer.
    panel.state = (panel.state & ~QStyle::State_AutoRaise) | QStyle::State_Raised;
    // The panel is drawn without icon and text, because the half tone goes over it and the label
    // has to come last.
    panel.icon = QIcon();
    panel.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, panel);
    QColor halfTone = palette().highlight().color();
    halfTone.setAlphaF(kMixedFaceAlpha);
    // The fill stays inside the frame by the style's frame width, so the border remains visible.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    painter.fillRect(rect().adjusted(frame, frame, -frame, -frame), halfTone);
    option.rect = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
}

void CMixedCheck::keyPressEvent(QKeyEvent* event)
{
    // Goes straight to QToolButton, because CFlatButton would try the check keys again without
    // knowing of the mixed state.
    if (!HandleCheckKey(*this, *event, m_mixed))
        QToolButton::keyPressEvent(event);
}

CRadioboxButton::CRadioboxButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
    // Qt would otherwise tie together all radio buttons that share a parent. Here only a button
    // group does that.
    setAutoExclusive(false);
}

void CRadioboxButton::keyPressEvent(QKeyEvent* event)
{
    if (!HandleCheckKey(*this, *event))
        QRadioButton::keyPressEvent(event);
}

RadioGroup::RadioGroup(const Choices& choices, Style style, QWidget* parent) : QWidget(parent)
{
    const bool stacked = style == Style::Stacked || style == Style::StackedIcons;
    const bool iconsOnly = style == Style::Icons || style == Style::StackedIcons;
    auto* layout = new QBoxLayout(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins({});
    layout->setSpacing(iconsOnly ? kIconButtonSpacing : stacked ? kRowSpacing : kGroupSpacing);
    for (const Choice& choice : choices) {
        QAbstractButton* button = NewChoiceButton(choice, iconsOnly);
        // The id is the position, not the choice's value, since a value may be negative and
        // QButtonGroup uses -1 for none. With values 5 and 9 the ids are 0 and 1, and a checked id
        // of 1 reads back as 9.
        m_buttons.addButton(button, static_cast<int>(m_values.size()));
        m_values.push_back(choice.value);
        layout->addWidget(button);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_buttons, &QButtonGroup::idClicked, this, &RadioGroup::Committed);
}

std::optional<int> RadioGroup::Value() const
{
    // -1 when no button is on.
    const int index = m_buttons.checkedId();
    return index < 0 ? std::nullopt : std::optional(m_values[index]);
}

void RadioGroup::SetValue(std::optional<int> value)
{
    if (QAbstractButton* button = value ? Button(*value) : nullptr) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = m_buttons.checkedButton()) {
        // An exclusive group refuses to turn its checked button off, so the rule is lifted for
        // that one step.
        m_buttons.setExclusive(false);
        checked->setChecked(false);
        m_buttons.setExclusive(true);
    }
}

QAbstractButton* RadioGroup::Button(int value) const
{
    // A value that is not found gives a position equal to the number of values. No button has that
    // id, so the result is null, as for position 3 in a group of three.
    return m_buttons.button(static_cast<int>(std::ranges::find(m_values, value) - m_values.begin()));
}

Divider::Divider(Qt::Orientation orientation, QWidget* parent) : QFrame(parent)
{
    setFrameShape(orientation == Qt::Horizontal ? HLine : VLine);
    setFrameShadow(Plain);
    // A plain line is drawn in the WindowText colour. Only that role is set here, so the others
    // still come from the parent.
    QPalette colours;
    colours.setColor(QPalette::WindowText, palette().mid().color());
    setPalette(colours);
}

} // namespace zanvo
