#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"
#include "shapes/GradientValue.h"

namespace zanvo {

// The colour and the exact position of one stop.
class GradientPointDlg : public CXDialog {
public:
    GradientPointDlg(const GradientValue::Stop& stop, QWidget* anchor);

    const GradientValue::Stop& GetStop() const { return m_stop; }

private:
    GradientValue::Stop m_stop;
    Form<GradientValue::Stop> m_form{this};
};

// Edits a copy of a library gradient.
class GradientPropertiesDialog : public CXDialog {
public:
    GradientPropertiesDialog(const GradientValue& gradient, const QString& name, QWidget* parent = nullptr);

    const GradientValue& GetGradient() const { return m_gradient; }

private:
    GradientValue m_gradient;
    Form<GradientValue> m_form{this};
};

} // namespace zanvo
