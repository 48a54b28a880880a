#include "panels/TextPropPage.h"

#include "framework/form/FormBase.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

void CTextPropPage::UpdateFromSelection()
{
    LoadForms(*this);
}

void CTextPropPage::ApplyChange()
{
    CommitForms(*this);
}

CDocObj* CTextPropPage::GetDocObj() const
{
    return GetWorkspace().GetActiveDocObj();
}

} // namespace zanvo
