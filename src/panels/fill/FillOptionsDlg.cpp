/*
 * Shows a fill's matrix as position, size, scale, rotation and skew, and turns edited numbers back
 * into a matrix. ValuesOf takes the matrix apart and GetMatrix reassembles it, so the two must use
 * the same units and angle convention. While the user types, OnScaleTyped keeps size and scale in
 * step and, under the aspect lock, carries the change to the other axis. The natural sizes have to
 * be set before any matrix is converted.
 */
#include "panels/fill/FillOptionsDlg.h"

#include "geometry/Numbers.h"
#include "panels/PanelTexts.h"
#include "shapes/FillStyle.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_FILL_TRANSFORM_TITLE, 0, "Fill Transform");
ZANVO_TEXT(IDS_FILL_FIT_BUTTON, 0, "&Fit to Shape");
ZANVO_TEXT(IDS_TIP_FILL_FIT, 1700,
           "Always adjust the fill transform settings so the image or gradient fills the shape");
ZANVO_TEXT(IDS_FILL_RESET_BUTTON, 0, "&Reset Transform");
ZANVO_TEXT(IDS_TIP_FILL_RESET, 2184, " Reset all values to their default");

constexpr double kGradientSide = static_cast<double>(CFillGrad::kSquareSide) / kTwipsPerPixel;
constexpr double kResetGradientSide = 256;
constexpr int kSizeDecimals = 2;
constexpr int kStretchDecimals = 4;

// The lock needs a usable ratio, so it is refused when just one scale is zero: 50 and 0 cannot be
// locked, while 50 and 25 or 0 and 0 can.
bool CanLock(const PlacementValues& v)
{
    return (v.scaleX == 0) == (v.scaleY == 0);
}

} // namespace

CFillOptionsDlg::CFillOptionsDlg(const Fill& fill, QWidget* parent)
    : CXDialog(IDS_FILL_TRANSFORM_TITLE, parent), m_fill(fill)
{
    // ValuesOf multiplies by these sizes, so they come before the first call to it.
    m_x.naturalSize = fill.imageSize.isEmpty() ? kGradientSide : fill.imageSize.width();
    m_y.naturalSize = fill.imageSize.isEmpty() ? kGradientSide : fill.imageSize.height();
    m_values = ValuesOf(fill.matrix);
    AddRows();
    m_form.AddButton(IDS_FILL_FIT_BUTTON, [this] { FitToShape(); }).Tip(IDS_TIP_FILL_FIT).EnabledIf([this] {
        return m_fill.fitted.has_value();
    });
    m_form.Beside();
    m_form.AddButton(IDS_FILL_RESET_BUTTON, [this] { ResetTransform(); }).Tip(IDS_TIP_FILL_RESET).EnabledIf([this] {
        return !m_fill.imageSize.isEmpty();
    });
    m_form.Edit(m_values);

    // The handlers keep copies of both axes, including the widget pointers, so this has to come
    // after AddRows has filled those in.
    for (const auto& [axis, other] : {std::pair(m_x, m_y), std::pair(m_y, m_x)}) {
        connect(axis.size, &NumberEdit::TextEdited, this,
                std::bind_front(&CFillOptionsDlg::OnScaleTyped, this, axis, other, true));
        connect(axis.stretch, &NumberEdit::TextEdited, this,
                std::bind_front(&CFillOptionsDlg::OnScaleTyped, this, axis, other, false));
    }
}

void CFillOptionsDlg::AddRows()
{
    using V = PlacementValues;
    const auto add = [this](double V::*member, QAnyStringView name, const QString& tip, const QString& unit,
                            int decimals = kSizeDecimals) {
        return m_form.Add({}, member).Name(name).Tip(tip).Unit(unit).Decimals(decimals).Widget();
    };
    m_form.BeginTable();
    m_form.TableRow(IDS_PLACEMENT_POSITION);
    add(&V::x, "x", IDS_TIP_X_POSITION, IDS_PANEL_UNIT_PX);
    add(&V::y, "y", IDS_TIP_Y_POSITION, IDS_PANEL_UNIT_PX);
    m_form.TableRow(IDS_PLACEMENT_SIZE);
    m_x.size = add(&V::width, "width", IDS_TIP_SCALED_WIDTH, IDS_PANEL_UNIT_PX);
    m_y.size = add(&V::height, "height", IDS_TIP_SCALED_HEIGHT, IDS_PANEL_UNIT_PX);
    const auto* lock =
        m_form.AddToggle("lock-aspect", IDS_TIP_LOCK_ASPECT, &V::lockAspect).Name("lock").EnabledIf(CanLock).Widget();
    // Qt emits clicked only for the user's own click, so a lock that is set by loading values
    // relies on the ratio that Show or the initializer left. Scales of 200 and 100 give a ratio of
    // 2; a zero on either side gives 1, which avoids dividing by it.
    connect(lock, &QToolButton::clicked, this, [this] {
        const V values = m_form.Values();
        m_stretchRatio = values.scaleX != 0 && values.scaleY != 0 ? values.scaleX / values.scaleY : 1;
    });
    m_form.TableRow(IDS_PLACEMENT_SCALE);
    m_x.stretch = add(&V::scaleX, "scaleX", IDS_TIP_X_STRETCH, kPercentSign, kStretchDecimals);
    m_y.stretch = add(&V::scaleY, "scaleY", IDS_TIP_Y_STRETCH, kPercentSign, kStretchDecimals);
    m_form.TableRow(IDS_PLACEMENT_ANGLES);
    add(&V::rotation, "rotation", IDS_TIP_X_ANGLE, kDegreeSign);
    add(&V::skew, "skew", IDS_TIP_Y_SKEW, kDegreeSign);
    m_form.EndTable();
}

// For an image of 200 by 100 pixels locked at a ratio of 2, typing a width of 300 gives an x scale
// of 150 %. The y scale becomes 150 / 2 = 75 % and the height 75 pixels.
void CFillOptionsDlg::OnScaleTyped(const Axis& axis, const Axis& other, bool isSize)
{
    const std::optional<double> typed = (isSize ? axis.size : axis.stretch)->TypedValue();
    if (!typed)
        return;
    const double stretch = isSize ? *typed * 100 / axis.naturalSize : *typed;
    // Only the partner field is written; the one being typed in is left alone.
    if (isSize)
        axis.stretch->SetValue(stretch);
    else
        axis.size->SetValue(axis.naturalSize * stretch / 100);
    if (!m_form.Values().lockAspect)
        return;
    // The axes here are copies, so the x axis is recognized by its widget and not by its address.
    // The ratio is x by y, hence the division going from x to y and the multiplication going back.
    const double otherStretch = axis.size == m_x.size ? stretch / m_stretchRatio : stretch * m_stretchRatio;
    other.stretch->SetValue(otherStretch);
    other.size->SetValue(other.naturalSize * otherStretch / 100);
}

PlacementValues CFillOptionsDlg::ValuesOf(const CMatrix3& matrix) const
{
    const CDoublePoint position = (matrix.GetTranslation() - m_fill.origin) / kTwipsPerPixel;
    const CDoublePoint scale = matrix.GetScale();
    const CDoublePoint angles = matrix.GetAxisAngles();
    // Skew is how far the angle between the axes departs from 90 degrees. Axes at 30 and 135
    // degrees give a rotation of 30 and a skew of 15, and GetMatrix gets 30 + 15 + 90 = 135 back.
    return {position.x,
            position.y,
            scale.x * m_x.naturalSize,
            scale.y * m_y.naturalSize,
            scale.x * 100,
            scale.y * 100,
            angles.x,
            NormalizeAngleDegrees(angles.y - 90 - angles.x),
            IsAlmostEqual(scale.x, scale.y)};
}

void CFillOptionsDlg::Show(const CMatrix3& matrix)
{
    // ValuesOf sets the lock only for equal scales, and for those the ratio is 1.
    m_stretchRatio = 1;
    m_form.Change([values = ValuesOf(matrix)](PlacementValues& v) { v = values; });
}

void CFillOptionsDlg::FitToShape()
{
    if (m_fill.fitted)
        Show(*m_fill.fitted);
}

void CFillOptionsDlg::ResetTransform()
{
    // An image returns to its natural size. For a gradient the factor is chosen so that the size
    // comes out as 256 pixels.
    const double scale = m_fill.imageSize.isEmpty() ? kResetGradientSide / kGradientSide : 1;
    Show(CMatrix3::Scaling(scale, scale).Concatenate(CMatrix3::Translation(m_fill.origin)));
}

CMatrix3 CFillOptionsDlg::GetMatrix() const
{
    const PlacementValues& v = m_values;
    // Taking a matrix apart and rebuilding it can shift its elements by rounding, so unchanged
    // values skip that path.
    if (v == ValuesOf(m_fill.matrix))
        return m_fill.matrix;
    CMatrix3 matrix;
    matrix.SetFromParts(CDoublePoint(v.x, v.y).Scaled(kTwipsPerPixel) + m_fill.origin, {v.scaleX / 100, v.scaleY / 100},
                        {v.rotation, v.rotation + v.skew + 90});
    return matrix;
}

} // namespace zanvo
