/*
 * Builds the two small gradient dialogs as forms bound to a member copy. Each constructor adds its
 * rows first and then hands the copy to the form with Edit; the caller reads the outcome through
 * GetStop or GetGradient, so the gradient or stop passed in is not touched.
 */
#include "panels/fill/GradientDialogs.h"

#include "framework/controls/FillTypeButtons.h"
#include "panels/color/ColorButton.h"
#include "panels/fill/FillStyleCtrl.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_GRADIENT_POINT_TITLE, 0, "Point Details");
ZANVO_TEXT(IDS_GRADIENT_POINT_COLOR, 0, "&Color:");
ZANVO_TEXT(IDS_GRADIENT_POINT_POSITION, 0, "&Position:");
ZANVO_TEXT(IDS_TIP_GRADIENT_POINT_COLOR, 2865, "Color of this point");
ZANVO_TEXT(IDS_TIP_GRADIENT_POINT_POSITION, 0, "Position of this point, from 0 to 255");
ZANVO_TEXT(IDS_GRADIENT_DETAILS_TITLE, 0, "Gradient Details");
ZANVO_TEXT(IDS_GRADIENT_NAME_LABEL, 0, "Name:");
ZANVO_TEXT(IDS_GRADIENT_TYPE_LABEL, 0, "&Type:");

constexpr int kEditorWidth = 280;

} // namespace

GradientPointDlg::GradientPointDlg(const GradientValue::Stop& stop, QWidget* anchor)
    : CXDialog(IDS_GRADIENT_POINT_TITLE, anchor), m_stop(stop)
{
    using Stop = GradientValue::Stop;
    SetPlaceBelowAnchor(true);
    m_form.AddControl(IDS_GRADIENT_POINT_COLOR, &Stop::color, new CColorMenuButton(ColorUse::WithAlpha))
        .Tip(IDS_TIP_GRADIENT_POINT_COLOR);
    // The ratio is edited as a whole number from 0 to 255, the same span that the tip names.
    m_form.Add(IDS_GRADIENT_POINT_POSITION, &Stop::ratio).Range(0, 255).Step(1).Tip(IDS_TIP_GRADIENT_POINT_POSITION);
    m_form.Edit(m_stop);
}

GradientPropertiesDialog::GradientPropertiesDialog(const GradientValue& gradient, const QString& name, QWidget* parent)
    : CXDialog(IDS_GRADIENT_DETAILS_TITLE, parent), m_gradient(gradient)
{
    // The name is captured by value, so the row does not depend on the caller's string staying
    // alive.
    m_form.AddInfo(IDS_GRADIENT_NAME_LABEL, [name](const GradientValue&) { return name; });
    m_form.AddControl(IDS_GRADIENT_TYPE_LABEL, &GradientValue::radial, new CGradientTypeButton);
    m_form.AddControl({}, &GradientValue::stops, new CFillStyleCtrl).Widget()->setMinimumWidth(kEditorWidth);
    m_form.Edit(m_gradient);
}

} // namespace zanvo
