#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"
#include "model/editing/PlacementEdit.h"

namespace zanvo {

// The placement of a gradient or image within its shape, as numbers.
class CFillOptionsDlg : public CXDialog {
public:
    struct Fill {
        CMatrix3 matrix;
        // Positions are shown relative to this point.
        CDoublePoint origin = {};
        // Empty for a gradient.
        QSize imageSize = {};
        // What Fit to Shape gives; without it that button is disabled.
        std::optional<CMatrix3> fitted = {};
    };

    explicit CFillOptionsDlg(const Fill& fill, QWidget* parent = nullptr);

    // Like any other edit, these count once the dialog is accepted or its form is applied.
    void FitToShape();
    void ResetTransform();
    // The given matrix itself while nothing has been changed.
    CMatrix3 GetMatrix() const;

private:
    struct Axis {
        NumberEdit* size = nullptr;
        NumberEdit* stretch = nullptr;
        // In pixels, at 100 %.
        double naturalSize = 0;
    };

    PlacementValues ValuesOf(const CMatrix3& matrix) const;
    void Show(const CMatrix3& matrix);
    void AddRows();
    void OnScaleTyped(const Axis& axis, const Axis& other, bool isSize);

    Fill m_fill;
    Axis m_x;
    Axis m_y;
    PlacementValues m_values;
    Form<PlacementValues> m_form{this};
    // The x stretch by the y stretch, as of when the lock was set.
    double m_stretchRatio = 1;
};

} // namespace zanvo
