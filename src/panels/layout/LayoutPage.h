#pragma once

#include "panels/TextPropPage.h"
#include "panels/pages/SubDlg.h"

class QLabel;

namespace zanvo {

class CMenuButton;
class CViewWnd;

// The Layout panel: the stage, with the tools, the options of the current one and the zoom beside it.
class CLayoutPage : public CTextPropPage {
public:
    CLayoutPage();

    bool CanEditSelection() const override { return true; }
    void UpdateFromSelection() override;
    void UpdateToolOptions() override;
    void ApplyChange() override;

protected:
    void OnActivatePage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* NewToolButtons();
    QLayout* NewViewControls();
    void ShowZoom();

    CViewWnd* m_view;
    QLabel* m_optionsHeading;
    PageHost* m_options = new PageHost;
    CMenuButton* m_zoom = nullptr;
};

// A zoom factor as the panel shows it.
QString ZoomText(double factor);

bool RegisterToolOptions(ToolId tool, PageFactory factory);

// At file scope in the page's source:  const bool kRegistered =
// RegisterToolOptions<CToolKeyframeDlg>(ToolId::MotionPath); The page should be narrow: the stage gives way to it.
template <class Page>
bool RegisterToolOptions(ToolId tool)
{
    return RegisterToolOptions(tool, NewPage<Page>);
}

} // namespace zanvo
