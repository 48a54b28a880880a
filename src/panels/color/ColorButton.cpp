/*
 * Draws and runs the two colour buttons: the preview inside a picker, which can split to show the
 * former colour, and the button that opens a picker. The second one leads through DropDown to
 * PickColor, which shows the popup and then, on request, the full dialog. Both pickers run
 * modally, so the widget that opened them may be gone afterwards, and QPointer guards watch for
 * that.
 */
#include "panels/color/ColorButton.h"

#include "framework/controls/NumberEdit.h"
#include "framework/look/Drawing.h"
#include "geometry/WebSafe.h"
#include "panels/color/ColorMenuDlg.h"
#include "panels/color/ColorPickerDialog.h"

#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace zanvo {

namespace {

constexpr QSize kPreviewSize(48, 24);
constexpr QSize kMenuButtonSize(40, 22);
constexpr QMargins kSwatchMargins(3, 3, 9, 3);

// Answers the room inside.
QRect DrawSwatchFrame(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.fillRect(rect, palette.dark());
    return rect.adjusted(1, 1, -1, -1);
}

} // namespace

CColor ConstrainColor(const CColor& color, ColorUse use)
{
    // An alpha of 128 survives WithAlpha and becomes 255 for the other two uses; Interface alone
    // skips the web-safe option.
    const ColorRef rgb = use == ColorUse::Interface ? color.GetColorRef() : ApplyWebSafeOption(color.GetColorRef());
    return {rgb, use == ColorUse::WithAlpha ? color.Alpha() : 255};
}

XColorButton::XColorButton()
{
    setMinimumSize(kPreviewSize);
}

void XColorButton::SetColor(const CColor& color)
{
    m_color = color;
    update();
}

void XColorButton::SetPreviousColor(const CColor& color)
{
    m_previous = color;
    update();
}

void XColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = DrawSwatchFrame(painter, rect(), palette());
    if (m_previous) {
        // At the minimum width of 48 the frame leaves 46, so each half gets 23 and the split lies
        // at 24, where mousePressEvent tests too.
        DrawColourSwatch(painter, {area.topLeft(), QSize(area.width() / 2, area.height())}, m_previous->ToQColor());
        area.setLeft(area.left() + area.width() / 2);
    }
    DrawColourSwatch(painter, area, m_color.ToQColor());
}

void XColorButton::mousePressEvent(QMouseEvent* event)
{
    if (m_previous && event->button() == Qt::LeftButton && event->position().x() < width() / 2.0)
        emit Restored(*m_previous);
    CFlatButton::mousePressEvent(event);
}

CColorMenuButton::CColorMenuButton(ColorUse use, QWidget* parent) : DropdownButton(parent), m_use(use)
{
    SetAlwaysFramed(true);
}

void CColorMenuButton::SetValue(const CColor& color)
{
    m_color = color;
    update();
}

void CColorMenuButton::SetDisplayFlag(bool withAlpha)
{
    // Replaces the earlier use, so a button made for Interface does not stay one after this call.
    m_use = withAlpha ? ColorUse::WithAlpha : ColorUse::Opaque;
    update();
}

QSize CColorMenuButton::sizeHint() const
{
    return kMenuButtonSize;
}

void CColorMenuButton::DropDown()
{
    const QPointer<CColorMenuButton> alive = this;
    const auto picked = PickColor(*this, m_color.IsUndefined() ? CColor(255, 255, 255) : m_color, m_use);
    if (!picked || !alive)
        return;
    // An undefined colour is replaced whatever was picked, even the white that the picker started
    // from. The announcement below follows a pick of the same colour too.
    if (m_color.IsUndefined() || picked->GetArgb() != m_color.GetArgb())
        SetValue(*picked);
    AnnounceChoice();
}

void CColorMenuButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    const QRect swatch = DrawSwatchFrame(painter, rect() - kSwatchMargins, palette());
    if (!isEnabled()) {
        painter.fillRect(swatch, palette().window());
    } else if (m_color.IsUndefined()) {
        painter.fillRect(swatch, Qt::white);
        painter.drawText(swatch, Qt::AlignCenter, kMixedText);
    } else {
        // Here just the drawing drops the alpha; m_color keeps it.
        const CColor shown(m_color.GetColorRef(), m_use == ColorUse::WithAlpha ? m_color.Alpha() : 255);
        DrawColourSwatch(painter, swatch, shown.ToQColor());
    }
    if (isEnabled())
        DrawDropdownCorner(painter, rect().adjusted(0, 0, -1, -1), palette().buttonText().color());
}

std::optional<CColor> PickColor(QWidget& anchor, const CColor& current, ColorUse use)
{
    const QPointer<QWidget> alive = &anchor;
    CColorMenuDlg popup(anchor, current, use);
    if (popup.DoModal())
        return popup.GetColor();
    // The dialog needs the anchor's window, so a destroyed anchor ends the pick as a cancel does.
    if (!popup.WantsMoreColors() || !alive)
        return std::nullopt;
    ModalColourPickerDialog dialog(current, use, anchor.window());
    return dialog.DoModal() ? std::optional(dialog.GetColor()) : std::nullopt;
}

} // namespace zanvo
