/*
 * Provides what sheet pages and docking panels are built on. A page passes loading, validation and
 * applying on to the forms it holds. A panel counts requests to suspend painting and puts its
 * activation off until control is back in the event loop.
 */
#include "framework/dialogs/PropertyPage.h"

#include "framework/dialogs/HostLayout.h"
#include "framework/form/FormBase.h"
#include "platform/StringTable.h"

#include <QLabel>
#include <QTimer>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLACEBO_TITLE, 0, "Property Page", "属性页");
ZANVO_TEXT(IDS_PLACEBO_TEXT, 0, "Nothing to view", "没什么要查看");

} // namespace

CXPropertyPage::CXPropertyPage(const QString& title, QWidget* parent) : TXAutoToolTips(parent)
{
    SetPageTitle(title);
}

void CXPropertyPage::AddWidget(QWidget* widget)
{
    AddToHost(*this, widget);
}

void CXPropertyPage::Load()
{
    LoadForms(*this);
    // Comes after loading, so that IsEditable can depend on the loaded values.
    RefreshEnableState();
}

bool CXPropertyPage::Validate()
{
    return CommitForms(*this);
}

bool CXPropertyPage::Apply()
{
    return ApplyForms(*this);
}

CXPropertyPagePlacebo::CXPropertyPagePlacebo() : CXPropertyPage(IDS_PLACEBO_TITLE)
{
    auto* text = new QLabel(IDS_PLACEBO_TEXT);
    text->setAlignment(Qt::AlignCenter);
    text->setForegroundRole(QPalette::PlaceholderText);
    AddWidget(text);
}

XPanelBase::XPanelBase(const QString& title, QWidget* parent) : TXAutoToolTips(parent)
{
    SetPanelTitle(title);
}

void XPanelBase::AddWidget(QWidget* widget)
{
    AddToHost(*this, widget);
}

void XPanelBase::SetPanelRedraw(bool enable)
{
    // Two calls with false give 2; one true leaves 1 and painting stays off, the next gives 0 and
    // it resumes. A surplus true stops at 0, so the next false still suspends.
    m_redrawSuspensions = std::max(0, m_redrawSuspensions + (enable ? -1 : 1));
    setUpdatesEnabled(m_redrawSuspensions == 0);
}

void XPanelBase::PostActivatePage()
{
    // The panel is the timer's context, so the call is dropped if the panel is destroyed first.
    QTimer::singleShot(0, this, &XPanelBase::OnActivatePage);
}

void XPanelBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PostActivatePage();
}

} // namespace zanvo
