#pragma once

#include "framework/dialogs/PropertyPage.h"

#include <QPointer>
#include <QTabWidget>

#include <memory>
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
    // Takes the pages from the index on out of the sheet and hands them to the caller.
    [[nodiscard]] std::vector<std::unique_ptr<CXPropertyPage>> RemovePagesFrom(int index);
    void RemoveAllPages();

    bool HasRealPages() const { return indexOf(m_placebo) < 0; }
    // Without the placebo.
    std::vector<CXPropertyPage*> Pages() const;
    CXPropertyPage* GetPage(int index) const { return static_cast<CXPropertyPage*>(widget(index)); }
    CXPropertyPage* GetActivePage() const { return GetPage(currentIndex()); }
    std::type_index GetActivePageClass() const;
    QString GetActivePageTitle() const { return GetActivePage()->GetPageTitle(); }
    // The sheet's caption is the active page's title, or its own while that is empty.
    void SetCaption(const QString& caption);
    bool ContainsPage(CXPropertyPage* page) const { return indexOf(page) >= 0; }
    CXPropertyPage* FindPageByClass(std::type_index pageClass) const;
    bool HasPageClass(std::type_index pageClass) const { return FindPageByClass(pageClass) != nullptr; }

    // False when there is no such page, or when the active one refuses to be left.
    bool SetActivePage(CXPropertyPage* page);
    bool SetActivePage(int index) { return SetActivePage(GetPage(std::max(index, 0))); }
    bool ActivatePageOfClass(std::type_index pageClass) { return SetActivePage(FindPageByClass(pageClass)); }
    // The active page takes what has been typed and is then brought to the front again. False when it objected.
    bool ValidateActivePage();

signals:
    void ActivePageChanged();

private:
    void OnCurrentChanged();
    void UpdatePlacebo();
    void UpdateCaption();

    CXPropertyPage* m_placebo;
    QPointer<CXPropertyPage> m_activePage;
    QString m_caption;
    bool m_rearranging = false;
};

} // namespace zanvo
