#include "framework/dialogs/PropertySheet.h"

#include "platform/StringTable.h"

#include <QScopedValueRollback>
#include <QTabBar>

namespace zanvo {

namespace {

std::type_index ClassOf(const CXPropertyPage& page)
{
    return typeid(page);
}

} // namespace

CXPropertySheet::CXPropertySheet(QWidget* parent) : QTabWidget(parent), m_placebo(new CXPropertyPagePlacebo)
{
    setDocumentMode(true);
    tabBar()->setExpanding(false);
    SetControlId(*tabBar(), kIdSheetTabs);
    UpdatePlacebo();
    connect(this, &QTabWidget::currentChanged, this, &CXPropertySheet::OnCurrentChanged);
}

CXPropertySheet::~CXPropertySheet()
{
    disconnect(this, &QTabWidget::currentChanged, this, nullptr);
}

std::vector<CXPropertyPage*> CXPropertySheet::Pages() const
{
    std::vector<CXPropertyPage*> pages;
    for (int index = 0; index < count(); ++index) {
        if (GetPage(index) != m_placebo)
            pages.push_back(GetPage(index));
    }
    return pages;
}

void CXPropertySheet::UpdatePlacebo()
{
    if (count() == 0)
        addTab(m_placebo, m_placebo->GetPageTitle());
    else if (count() > 1)
        removeTab(indexOf(m_placebo));
}

void CXPropertySheet::AddPage(CXPropertyPage* page)
{
    if (!page || ContainsPage(page))
        return;
    {
        const QScopedValueRollback rearranging(m_rearranging, true);
        addTab(page, page->GetPageTitle());
        UpdatePlacebo();
    }
    connect(page, &QWidget::windowTitleChanged, this, [this, page](const QString& title) {
        setTabText(indexOf(page), title);
        UpdateCaption();
    });
    page->Load();
    OnCurrentChanged();
}

void CXPropertySheet::RemovePage(CXPropertyPage* page)
{
    if (page == m_placebo || !ContainsPage(page))
        return;
    {
        const QScopedValueRollback rearranging(m_rearranging, true);
        removeTab(indexOf(page));
        page->setParent(nullptr);
        page->deleteLater();
        UpdatePlacebo();
    }
    OnCurrentChanged();
}

std::vector<std::unique_ptr<CXPropertyPage>> CXPropertySheet::RemovePagesFrom(int index)
{
    std::vector<std::unique_ptr<CXPropertyPage>> removed;
    {
        const QScopedValueRollback rearranging(m_rearranging, true);
        for (int at = count() - 1; at >= std::max(index, 0); --at) {
            CXPropertyPage* page = GetPage(at);
            if (page == m_placebo)
                continue;
            if (count() == 1)
                addTab(m_placebo, m_placebo->GetPageTitle());
            removeTab(indexOf(page));
            disconnect(page, nullptr, this, nullptr);
            page->setParent(nullptr);
            removed.emplace(removed.begin(), page);
        }
    }
    OnCurrentChanged();
    return removed;
}

void CXPropertySheet::RemoveAllPages()
{
    {
        const QScopedValueRollback rearranging(m_rearranging, true);
        while (HasRealPages())
            RemovePage(GetPage(count() - 1));
    }
    OnCurrentChanged();
}

bool CXPropertySheet::ValidateActivePage()
{
    CXPropertyPage* page = GetActivePage();
    if (!page)
        return true;
    const bool valid = page->Validate();
    page->OnSetActive();
    return valid;
}

void CXPropertySheet::SetCaption(const QString& caption)
{
    m_caption = caption;
    UpdateCaption();
}

void CXPropertySheet::UpdateCaption()
{
    const QString title = GetActivePage() ? GetActivePageTitle() : QString();
    setWindowTitle(title.isEmpty() ? m_caption : title);
}

std::type_index CXPropertySheet::GetActivePageClass() const
{
    return ClassOf(*GetActivePage());
}

CXPropertyPage* CXPropertySheet::FindPageByClass(std::type_index pageClass) const
{
    for (CXPropertyPage* page : Pages()) {
        if (ClassOf(*page) == pageClass)
            return page;
    }
    return nullptr;
}

bool CXPropertySheet::SetActivePage(CXPropertyPage* page)
{
    if (!page || !ContainsPage(page))
        return false;
    setCurrentWidget(page);
    return GetActivePage() == page;
}

void CXPropertySheet::OnCurrentChanged()
{
    if (m_rearranging || GetActivePage() == m_activePage)
        return;
    if (m_activePage && ContainsPage(m_activePage)) {
        const QScopedValueRollback rearranging(m_rearranging, true);
        const QPointer<CXPropertyPage> wanted = GetActivePage();
        setCurrentWidget(m_activePage);
        if (m_activePage->Validate() && wanted && ContainsPage(wanted))
            setCurrentWidget(wanted);
    }
    if (std::exchange(m_activePage, GetActivePage()) != GetActivePage())
        m_activePage->OnSetActive();
    UpdateCaption();
    emit ActivePageChanged();
}

} // namespace zanvo
