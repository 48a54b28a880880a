#include "panels/TextPropPage.h"
#include "stage/view/ViewWnd.h"
#include "stage/workspace/Panels.h"

#include <QHBoxLayout>

namespace zanvo {

namespace {

// The panel that holds the stage.
class CLayoutPage : public CTextPropPage {
public:
    CLayoutPage()
    {
        auto* view = new CViewWnd(this);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins({});
        row->addWidget(view);
        setFocusProxy(view);
        // TODO(panels): the tool palette, the zoom controls and the options of the current tool.
    }
};

const bool kRegistered = RegisterPanel<CLayoutPage>(PanelId::Layout);

} // namespace

} // namespace zanvo
