/*
 * Builds dialogs with a body for the controls above a row of standard buttons. The first time a
 * dialog is made visible, it loads the forms in the body, settles the tab order and lets the
 * derived class add its part through OnInitDialog; later showings skip this. The OK button follows
 * whether the forms are acceptable. Pressing it runs commit, validation, apply and OnOK in that
 * order, and the first step that fails keeps the dialog open.
 */
#include "framework/dialogs/Dialog.h"

#include "framework/dialogs/HostLayout.h"
#include "framework/form/FormBase.h"
#include "framework/look/Look.h"
#include "framework/window/Placement.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>

namespace zanvo {

namespace {

constexpr std::pair<QDialogButtonBox::StandardButton, int> kButtonIds[] = {
    {QDialogButtonBox::Ok, kIdOk},          {QDialogButtonBox::Cancel, kIdCancel}, {QDialogButtonBox::Abort, kIdAbort},
    {QDialogButtonBox::Retry, kIdRetry},    {QDialogButtonBox::Ignore, kIdIgnore}, {QDialogButtonBox::Yes, kIdYes},
    {QDialogButtonBox::No, kIdNo},          {QDialogButtonBox::Close, kIdClose},   {QDialogButtonBox::Help, kIdHelp},
    {QDialogButtonBox::Apply, kIdApplyNow},
};

// A percentage of the natural size: 400 at 150 percent gives 600. Zero or less lifts the limit by
// returning Qt's own maximum.
int Capped(int size, int percent)
{
    return percent > 0 ? size * percent / 100 : QWIDGETSIZE_MAX;
}

} // namespace

// An open modal dialog comes before the main window, so that a second dialog stacks above the
// first.
QWidget* DefaultDialogParent()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : Host().MainWindow();
}

void SetStandardButtonTips(const QDialogButtonBox& buttons)
{
    // A button that the box does not hold comes back null and is skipped, so this can run again
    // after a button has been added.
    for (const auto& [which, id] : kButtonIds) {
        if (QPushButton* button = buttons.button(which))
            SetControlId(*button, id);
    }
}

// m_anchor keeps the parent as it was given, without the fallback, so a dialog that had none is
// not placed below the main window.
CXDialog::CXDialog(const QString& title, QWidget* parent, Buttons buttons)
    : TXAutoToolTips(parent ? parent : DefaultDialogParent()),
      m_anchor(parent),
      m_body(new QWidget),
      m_buttons(new QDialogButtonBox(buttons))
{
    setWindowTitle(title);
    (new QVBoxLayout(m_body))->setContentsMargins({});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kDialogMargin, kDialogMargin, kDialogMargin, kDialogMargin);
    layout->setSpacing(kGroupSpacing);
    // The window keeps to the size of its contents and cannot be resized by hand until
    // SetResizable changes this.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_buttons);
    if (!buttons)
        m_buttons->hide();

    SetStandardButtonTips(*m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CXDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CXDialog::reject);
    connect(m_buttons, &QDialogButtonBox::helpRequested, this,
            [this] { Host().ShowContextHelp(*this, 0, ContextHelpId(GetHelpId(), 0)); });
}

void CXDialog::AddWidget(QWidget* widget)
{
    AddToHost(*this, widget);
}

QPushButton* CXDialog::AddButton(QDialogButtonBox::StandardButton which)
{
    QPushButton* button = m_buttons->addButton(which);
    SetStandardButtonTips(*m_buttons);
    m_buttons->show();
    return button;
}

QPushButton* CXDialog::AddButton(const QString& text, std::function<void()> run)
{
    // The action role emits neither accepted nor rejected, which is why the dialog stays open.
    QPushButton* button = m_buttons->addButton(text, QDialogButtonBox::ActionRole);
    // An auto-default button would take Enter over from the default button while it has the focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(run));
    m_buttons->show();
    return button;
}

void CXDialog::SetResizable(int maxWidthPercent, int maxHeightPercent)
{
    // Initialise turns the percentages into a maximum size, so they must be set before the first
    // showing.
    m_maxSizePercent = {maxWidthPercent, maxHeightPercent};
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setSizeGripEnabled(true);
}

void CXDialog::Initialise()
{
    LoadForms(*this);
    // Connected after loading; the UpdateOkButton call below covers whatever state the forms have
    // reached by then.
    for (FormBase* form : FormsIn(*this))
        connect(form, &FormBase::AcceptableChanged, this, &CXDialog::UpdateOkButton);
    UpdateOkButton();
    if (QPushButton* button = Button(Button(QDialogButtonBox::Ok) ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel))
        button->setDefault(true);
    // The buttons were made first, but come last.
    QWidget* last = this;
    // The focus chain is a ring, so the walk ends back at the dialog. If the body has nothing that
    // takes Tab, `last` stays the dialog and the order is left alone.
    for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if (m_body->isAncestorOf(next) && next->focusPolicy() & Qt::TabFocus && !next->focusProxy())
            last = next;
    }
    // With a last field F and buttons A and B found in that order, the calls link F to A and then
    // A to B.
    for (QPushButton* button : m_buttons->findChildren<QPushButton*>()) {
        if (last != this)
            setTabOrder(std::exchange(last, button), button);
    }

    // Set before OnInitDialog, so that showing the dialog from there does not start Initialise
    // again.
    m_initialised = true;
    OnInitDialog();
    RefreshEnableState();

    // Measured once OnInitDialog is done, so controls added there count. A natural size of 400 by
    // 300 with percentages 100 and 0 stops the width at 400 and leaves the height free.
    const QSize natural = sizeHint();
    if (isSizeGripEnabled() && !m_maxSizePercent.isNull())
        setMaximumSize(Capped(natural.width(), m_maxSizePercent.width()),
                       Capped(natural.height(), m_maxSizePercent.height()));
}

void CXDialog::UpdateOkButton()
{
    // With no forms in the dialog the condition holds, and OK is enabled.
    if (QPushButton* ok = Button(QDialogButtonBox::Ok))
        ok->setEnabled(std::ranges::all_of(FormsIn(*this), &FormBase::IsAcceptable));
}

void CXDialog::setVisible(bool visible)
{
    if (visible && !m_initialised)
        Initialise();
    if (visible && m_placeBelowAnchor && m_anchor) {
        // Takes the size of the contents first, so that placement works with the size that will be
        // shown.
        adjustSize();
        PlaceBelow(*this, *m_anchor);
    }
    QDialog::setVisible(visible);
}

bool CXDialog::CommitContents()
{
    return CommitForms(*this) && Validate();
}

bool CXDialog::ApplyContents()
{
    return ApplyForms(*this);
}

// The forms are already applied when OnOK is asked: a false from it keeps the dialog open but does
// not take their changes back.
void CXDialog::accept()
{
    if (CommitContents() && ApplyContents() && OnOK())
        QDialog::accept();
}

} // namespace zanvo
