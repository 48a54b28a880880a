/*
 * Runs buttons that open something on press and wait until it has closed, and the popups that they
 * open. Open shows the button pressed and calls DropDown, and for a TypeButton that builds a
 * column and runs it through Choose and DoModal. DoModal spins a nested event loop, which
 * hideEvent ends however the popup was closed. A choice goes back as a return value, and the
 * button emits Committed only after all of that has unwound. Button or anchor can be destroyed
 * while the loop runs, so both are watched through QPointer.
 */
#include "framework/controls/DropdownButton.h"

#include "framework/look/Drawing.h"
#include "framework/look/ToolTips.h"
#include "framework/window/Placement.h"

#include <QBoxLayout>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace zanvo {

namespace {

constexpr int kArrowStripWidth = 12;
constexpr int kArrowSize = 7;

} // namespace

DropdownButton::DropdownButton(QWidget* parent) : CFlatButton(parent)
{
    SetDropdownArrow(true);
    // The mouse opens the popup on press without the base class, so clicked serves the keyboard
    // and calls of click().
    connect(this, &QToolButton::clicked, this, &DropdownButton::Open);
}

void DropdownButton::SetCaption(const QString& text)
{
    setText(text);
    setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    // A caption brings its own arrow at the right, drawn in paintEvent, so the corner mark is for
    // buttons without one.
    SetDropdownArrow(text.isEmpty());
    SetAlwaysFramed(!text.isEmpty());
}

QSize DropdownButton::sizeHint() const
{
    return CFlatButton::sizeHint() + QSize(toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? kArrowStripWidth : 0, 0);
}

void DropdownButton::paintEvent(QPaintEvent* event)
{
    if (toolButtonStyle() != Qt::ToolButtonTextBesideIcon) {
        CFlatButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    QStyleOptionToolButton frame = option;
    frame.text.clear();
    frame.icon = {};
    painter.drawComplexControl(QStyle::CC_ToolButton, frame);
    // The label keeps clear of the arrow strip. In a button 80 wide its right edge moves from 79
    // to 67, where the arrow starts.
    option.rect.adjust(1, 0, -kArrowStripWidth, 0);
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
    DrawArrow(painter, {option.rect.right(), 0, kArrowSize, height()}, Qt::DownArrow, palette().buttonText().color());
}

void DropdownButton::Open()
{
    // DropDown handles events while it waits, and one of them may delete this button. No member
    // may be touched after that.
    const QPointer<DropdownButton> alive = this;
    setDown(true);
    DropDown();
    if (!alive)
        return;
    setDown(false);
    // The flag is cleared before the signal, and nothing follows the signal, since a receiver may
    // delete the button.
    if (std::exchange(m_choiceMade, false))
        emit Committed();
}

void DropdownButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Open();
    else
        event->ignore();
}

void DropdownButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down)
        Open();
    else
        CFlatButton::keyPressEvent(event);
}

DropdownButtonDlg::DropdownButtonDlg(QWidget& anchor) : QFrame(anchor.window(), Qt::Popup), m_anchor(&anchor)
{
    setFrameShape(StyledPanel);
}

bool DropdownButtonDlg::DoModal()
{
    m_accepted = false;
    adjustSize();
    PlaceBelow(*this, *m_anchor);
    QEventLoop loop;
    // Points to a local, so it is cleared once exec returns. A later hide then finds no loop to
    // quit.
    m_loop = &loop;
    connect(m_anchor, &QObject::destroyed, this, &QWidget::close);
    show();
    loop.exec();
    m_loop = nullptr;
    // An accepted choice still counts as none when the anchor has gone, so callers may use the
    // anchor after true.
    return m_accepted && m_anchor;
}

void DropdownButtonDlg::Accept()
{
    // Set before close, which hides the popup and lets DoModal go on to read it.
    m_accepted = true;
    close();
}

void DropdownButtonDlg::mousePressEvent(QMouseEvent* event)
{
    // Passed on, a press on the anchor would open the popup again.
    const bool onAnchor =
        m_anchor && m_anchor->rect().contains(m_anchor->mapFromGlobal(event->globalPosition().toPoint()));
    // Set anew on each press: replay is off for a press on the anchor and on for one elsewhere,
    // which then reaches what it hit.
    setAttribute(Qt::WA_NoMouseReplay, onAnchor);
    QFrame::mousePressEvent(event);
}

void DropdownButtonDlg::mouseReleaseEvent(QMouseEvent* event)
{
    // The release arrives here rather than at the button when the drag began outside it. Letting
    // go over anything but a button does nothing.
    if (auto* button = qobject_cast<QAbstractButton*>(childAt(event->position().toPoint())))
        button->click();
}

void DropdownButtonDlg::hideEvent(QHideEvent*)
{
    if (m_loop)
        m_loop->quit();
}

TypeButton::TypeButton(Choices choices, QWidget* parent) : DropdownButton(parent), m_choices(std::move(choices))
{
    SetAlwaysFramed(true);
    // Starts at the first choice offered, or at 0 with an empty list.
    TypeButton::SetValue(m_choices.empty() ? 0 : m_choices.front().value);
}

void TypeButton::SetValue(int value)
{
    m_value = value;
    const auto choice = std::ranges::find(m_choices, value, &Choice::value);
    SetIcon(choice != m_choices.end() ? choice->icon : QString());
    if (m_tipNamesChoice)
        SetTip(this, choice != m_choices.end() ? choice->text : QString());
}

void TypeButton::SetChoices(Choices choices)
{
    m_choices = std::move(choices);
    // The same value is set again to refresh icon and tip. If it is no longer offered, it is kept
    // and the icon goes blank.
    SetValue(m_value);
}

void TypeButton::DropDown()
{
    // The panel is a temporary and is gone before the body runs. If this button was destroyed
    // meanwhile, Choose returns nothing and no member is touched.
    if (const std::optional<int> value = CreatePanel()->Choose()) {
        SetValue(*value);
        AnnounceChoice();
    }
}

TypeButtonDlg::TypeButtonDlg(QWidget& anchor, const Choices& offered, int value)
    : DropdownButtonDlg(anchor), m_group(new RadioGroup(offered, RadioGroup::Style::StackedIcons))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_group);
    m_group->SetValue(value);
    // A value that the column does not offer moves no focus.
    if (QAbstractButton* current = m_group->Button(value))
        current->setFocus();
    // Clicking the choice that is already on also reports Committed, so it closes the column as
    // accepted.
    connect(m_group, &RadioGroup::Committed, this, &DropdownButtonDlg::Accept);
}

std::optional<int> TypeButtonDlg::Choose()
{
    return DoModal() ? m_group->Value() : std::nullopt;
}

} // namespace zanvo
