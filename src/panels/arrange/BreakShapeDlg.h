#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"
#include "shapes/BreakSettings.h"

namespace zanvo {

// Asks how shapes are to be broken into pieces; OK stores the answers.
class CBreakShapeDlg : public CXDialog {
public:
    struct Values {
        BreakMethod method = BreakMethod::Grid;
        int columns = 0;
        int rows = 0;
        bool trianglesOnly = false;
        bool expands = false;
        double expandPixels = 0;
        int order = 0;
        int orderSeed = 0;

        bool operator==(const Values&) const = default;
    };

    explicit CBreakShapeDlg(QWidget* parent = nullptr);

protected:
    bool Validate() override;

private:
    void AddCountRows();
    void AddOrderRows();

    Form<Values> m_form{this};
};

BreakSettings GetStoredBreakSettings();

} // namespace zanvo
