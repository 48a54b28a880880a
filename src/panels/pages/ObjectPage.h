#pragma once

#include "panels/TextPropPage.h"
#include "panels/pages/SubDlg.h"

namespace zanvo {

// The Properties panel: shows the page that fits the edited object or the current tool.
class CObjectPage : public CTextPropPage {
public:
    CObjectPage();

    CSubDlg* CurrentPage() const { return m_host->CurrentPage(); }

    void UpdateFromSelection() override;
    // Shows the page for the selection and the current tool. Without `reload`, a page that stays keeps what it shows,
    // and a new one is loaded only while no tool has its own page.
    void ShowPageForSelection(bool reload);
    void UpdateToolOptions() override;
    void ApplyChange() override;
    bool ShowsSelection() const override { return CurrentPage() && CurrentPage()->ShowsSelection(); }
    void OnPanelMenu(QMenu& menu) override;

private:
    PageHost* m_host = new PageHost;
    bool m_updating = false;
};

} // namespace zanvo
