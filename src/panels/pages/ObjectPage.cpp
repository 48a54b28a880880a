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
    m_host->ShowPage(FindObjectPage());
}

void CObjectPage::UpdateToolOptions()
{
    if (CDocObj* movie = GetDocObj())
        movie->GetEditState().toolTarget = GetEditedObject();
    UpdateFromSelection();
}

void CObjectPage::ApplyChange()
{
    if (CurrentPage())
        CurrentPage()->Validate();
}

void CObjectPage::OnPanelMenu(QMenu& menu)
{
    if (CurrentPage())
        CurrentPage()->OnPanelMenu(menu);
}

} // namespace zanvo
