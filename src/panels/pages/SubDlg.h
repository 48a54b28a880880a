#pragma once

#include "framework/dialogs/PropertyPage.h"
#include "panels/PanelContext.h"

#include <map>

class QMenu;

namespace zanvo {

// The base of a page that a panel shows inside itself, to edit one thing. Its forms write at once.
class CSubDlg : public CXPropertyPage, public PanelContext {
public:
    using CXPropertyPage::CXPropertyPage;

    // True for a page that is refreshed during a drag too.
    virtual bool ShowsSelection() const { return false; }
    virtual void OnPanelMenu(QMenu&) {}
    // Takes over what another page of the same kind carries from one object to the next.
    virtual void CopyStateFrom(const CSubDlg&) {}
};

using PageFactory = CSubDlg* (*)();

template <class Page>
CSubDlg* NewPage()
{
    return new Page;
}

// Shows one page at a time. A page is built when it is first needed and then kept, with whatever it remembers.
class PageHost : public QWidget {
public:
    PageHost();

    // Null shows none. With `load` the page is loaded, whether or not it was showing.
    void ShowPage(PageFactory factory, bool load = true);
    CSubDlg* CurrentPage() const { return m_current; }
    // Whether the factory's page, or with null no page, is the one shown.
    bool IsShowing(PageFactory factory) const;

private:
    std::map<PageFactory, CSubDlg*> m_pages;
    CSubDlg* m_current = nullptr;
};

} // namespace zanvo
