#include "panels/pages/ObjectPage.h"

#include "model/DocObj.h"
#include "panels/pages/SymbolPage.h"
#include "stage/workspace/Panels.h"

#include <QBoxLayout>
#include <QScopedValueRollback>

namespace zanvo {

namespace {

const bool kRegistered = RegisterPanel<CObjectPage>(PanelId::Properties);

} // namespace

CObjectPage::CObjectPage()
{
    AddWidget(m_host);
    layout()->setContentsMargins({});
}

void CObjectPage::UpdateFromSelection()
{
    if (m_updating)
        return;
    const QScopedValueRollback updating(m_updating, true);
    ShowPageForSelection(true);
}

void CObjectPage::ShowPageForSelection(bool reload)
{
    // A page that loads may move the selection, which would bring every panel back here.
    static bool showing = false;
    if (showing)
        return;
    const QScopedValueRollback guard(showing, true);
    const PageFactory factory = FindObjectPage();
    const bool staying = m_host->IsShowing(factory);
    m_host->ShowPage(factory, reload || (!staying && !HasToolPage()));
    // Whatever gives the panel the keyboard gives it to the page.
    setFocusProxy(CurrentPage());
}

void CObjectPage::UpdateToolOptions()
{
    if (CDocObj* movie = GetDocObj())
        movie->GetEditState().toolTarget = GetEditedObject();
    UpdateFromSelection();
}

void CObjectPage::ApplyChange()
{
    if (!GetDocObj() || !GetDocObj()->GetCurrentScene())
        return;
    if (CurrentPage())
        CurrentPage()->Validate();
}

void CObjectPage::OnPanelMenu(QMenu& menu)
{
    if (CurrentPage())
        CurrentPage()->OnPanelMenu(menu);
}

} // namespace zanvo
