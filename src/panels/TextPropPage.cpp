/*
 * Supplies the default panel hooks by loading or committing the forms of the page, with a relayout
 * that runs at once before the controls are refilled.
 */
#include "panels/TextPropPage.h"

#include "framework/form/FormBase.h"
#include "model/DocObj.h"

#include <QLayout>

namespace zanvo {

void CTextPropPage::UpdateFromSelection()
{
    LoadForms(*this);
}

void CTextPropPage::ApplyChange()
{
    CommitForms(*this);
}

bool CTextPropPage::RelayoutAndRefresh()
{
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    UpdateFromSelection();
    return true;
}

bool CTextPropPage::CanEditSelection() const
{
    return GetDocObj() && GetDocObj()->HasChildren();
}

} // namespace zanvo
