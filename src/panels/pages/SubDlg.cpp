#include "panels/pages/SubDlg.h"

#include <QApplication>
#include <QBoxLayout>

namespace zanvo {

PageHost::PageHost()
{
    (new QVBoxLayout(this))->setContentsMargins({});
}

void PageHost::ShowPage(PageFactory factory)
{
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
        page->Load();
        page->show();
    }
}

} // namespace zanvo
