#pragma once

#include "framework/dialogs/PropertyPage.h"

#include <QEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <memory>
#include <typeindex>
#include <vector>

namespace zanvo {

// What the tab row tells its sheet: a tab double-clicked, or a drag begun on a tab. The receiver that acts on it
// answers true; a begun drag that is answered is not taken as a press on the tab.
class SheetTabEvent : public QEvent {
public:
    static Type TabDoubleClick();
    static Type TabBeginDrag();

    SheetTabEvent(Type type, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int tab);

    Qt::MouseButtons Buttons() const { return m_buttons; }
    Qt::KeyboardModifiers Modifiers() const { return m_modifiers; }
    int Tab() const { return m_tab; }

private:
    Qt::MouseButtons m_buttons;
    Qt::KeyboardModifiers m_modifiers;
    int m_tab;
};

// The tab row of a sheet. A press on a tab waits to see whether it becomes a drag.
class CXPropertySheetTabControl : public QTabBar {
public:
    explicit CXPropertySheetTabControl(QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool ReportToSheet(QEvent::Type type, const QMouseEvent& mouse, int tab);

    bool m_doubleClicking = false;
};

// Tabbed pages that come and go while they are shown. It owns its pages, and is never empty.
class CXPropertySheet : public QTabWidget {
    Q_OBJECT

public:
    explicit CXPropertySheet(QWidget* parent = nullptr);
    ~CXPropertySheet() override;

    bool GetHideSingleTab() const { return tabBarAutoHide(); }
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
    void RemovePagesOfClass(std::type_index pageClass);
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

protected:
    bool event(QEvent* event) override;

private:
    void OnCurrentChanged();
    void UpdatePlacebo();
    void UpdateCaption();

    CXPropertyPage* m_placebo;
    QPointer<CXPropertyPage> m_activePage;
    QString m_caption;
    bool m_rearranging = false;
};

// A sheet inside another window, such as a panel. What its tab row reports goes on to that window.
class CXPropertySheetModeless : public CXPropertySheet {
    Q_OBJECT

public:
    using CXPropertySheet::CXPropertySheet;

protected:
    bool event(QEvent* event) override;
};

} // namespace zanvo
