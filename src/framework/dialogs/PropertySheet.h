#pragma once

#include "framework/dialogs/PropertyPage.h"

#include <QPointer>
#include <QTabWidget>

#include <typeindex>
#include <vector>

namespace zanvo {

// Tabbed pages that come and go while they are shown. It owns its pages, and is never empty.
class CXPropertySheet : public QTabWidget {
    Q_OBJECT

public:
    explicit CXPropertySheet(QWidget* parent = nullptr);
    ~CXPropertySheet() override;

    void SetHideSingleTab(bool hide) { setTabBarAutoHide(hide); }

    // Loads the page. One that is already there is not added again.
    void AddPage(CXPropertyPage* page);
    // Null when the sheet already has a page of the class.
    template <class Page, class... Args>
    Page* AddPageOfClass(Args&&... args)
    {
        if (HasPageClass(typeid(Page)))
            return nullptr;
        auto* page = new Page(std::forward<Args>(args)...);
        AddPage(page);
        return page;
    }

    // A removed page is deleted once the current event has been handled: it may be the one that asked.
    void RemovePage(CXPropertyPage* page);
    void RemovePagesFrom(int index);
    void RemoveAllPages() { RemovePagesFrom(0); }

    bool HasRealPages() const { return indexOf(m_placebo) < 0; }
    // Without the placebo.
    std::vector<CXPropertyPage*> Pages() const;
    CXPropertyPage* GetPage(int index) const { return static_cast<CXPropertyPage*>(widget(index)); }
    CXPropertyPage* GetActivePage() const { return GetPage(currentIndex()); }
    std::type_index GetActivePageClass() const;
    QString GetActivePageTitle() const { return GetActivePage()->GetPageTitle(); }
    bool ContainsPage(CXPropertyPage* page) const { return indexOf(page) >= 0; }
    CXPropertyPage* FindPageByClass(std::type_index pageClass) const;
    bool HasPageClass(std::type_index pageClass) const { return FindPageByClass(pageClass) != nullptr; }

    // False when there is no such page, or when the active one refuses to be left.
    bool SetActivePage(CXPropertyPage* page);
    bool SetActivePage(int index) { return SetActivePage(GetPage(std::max(index, 0))); }
    bool ActivatePageOfClass(std::type_index pageClass) { return SetActivePage(FindPageByClass(pageClass)); }
    bool ValidateActivePage() { return GetActivePage()->Validate(); }

signals:
    void ActivePageChanged();

private:
    void OnCurrentChanged();
    void UpdatePlacebo();

    CXPropertyPage* m_placebo;
    QPointer<CXPropertyPage> m_activePage;
    bool m_rearranging = false;
};

} // namespace zanvo
