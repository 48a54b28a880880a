#include "panels/TextPropPage.h"

#include "framework/form/FormBase.h"
#include "model/DocObj.h"

namespace zanvo {

void CTextPropPage::UpdateFromSelection()
{
    LoadForms(*this);
}

void CTextPropPage::ApplyChange()
{
    CommitForms(*this);
}

bool CTextPropPage::CanEditSelection() const
{
    return GetDocObj() && GetDocObj()->HasChildren();
}

} // namespace zanvo
