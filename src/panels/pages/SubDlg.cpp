/*
 * Swaps the pages of a panel, keyed by their factory; a page that gives way is hidden, not
 * deleted.
 */
#include "panels/pages/SubDlg.h"

#include <QApplication>
#include <QBoxLayout>

namespace zanvo {

PageHost::PageHost()
{
    (new QVBoxLayout(this))->setContentsMargins({});
}

bool PageHost::IsShowing(PageFactory factory) const
{
    const auto found = m_pages.find(factory);
    return factory ? found != m_pages.end() && found->second == m_current : m_current == nullptr;
}

void PageHost::ShowPage(PageFactory factory, bool load)
{
    // A null factory gets an entry that stays null, so the code below hides the previous page and
    // shows nothing.
    CSubDlg*& page = m_pages[factory];
    if (factory && !page) {
        page = factory();
        page->hide();
        layout()->addWidget(page);
    }
    CSubDlg* previous = std::exchange(m_current, page);
    if (previous && previous != page) {
        // Hiding a page would hand the keyboard to whatever comes next, perhaps in another panel.
        if (previous->isAncestorOf(QApplication::focusWidget()))
            setFocus();
        previous->hide();
    }
    if (page) {
        // Loading comes before showing, so the page does not appear with old values.
        if (load)
            page->Load();
        page->show();
    }
}

} // namespace zanvo
