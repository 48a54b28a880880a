/*
 * Draws a bar with a button in its middle and turns mouse input into either a click on the button
 * or a drag of the bar. A press stores the screen position, moves decide whether it has become a
 * drag, and the release reports a click if it has not. Inward gives both the drag distance and the
 * arrow their direction, so the same code serves all four sides. The bar moves nothing itself; it
 * only emits signals.
 */
#include "framework/docking/Slider.h"

#include "framework/look/Drawing.h"
#include "framework/window/Placement.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zanvo {

namespace {

constexpr int kButtonLength = 50;
constexpr double kArrowHalfWidth = 4;
constexpr double kArrowHalfHeight = 2;
// A bar low on the screen is darker than one near its top, by up to this many per cent.
constexpr int kLeastShade = 100;
constexpr int kShadeRange = 15;
constexpr int kLineStepShade = 111;
constexpr double kLeastLineLightness = 0.4;

// On a desktop 1000 high with its top at 0, y = 500 gives 100 + 7500 / 1000 = 107. The minimum
// height of 1 prevents division by zero.
int ShadeAtHeight(int screenY, const QRect& desktop)
{
    const int height = std::max(1, desktop.height());
    return kLeastShade + (screenY - desktop.top()) * kShadeRange / height;
}

} // namespace

XSlider::XSlider(DockSide side, QWidget* parent) : QWidget(parent), m_side(side)
{
    // Without tracking, moves would arrive only with a button held, and the hover state could not
    // follow the mouse.
    setMouseTracking(true);
    SetHovering(false);
}

void XSlider::SetCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    update();
}

QRect XSlider::ButtonRect() const
{
    QRect button(QPoint(), IsColumn(m_side) ? QSize(width(), kButtonLength) : QSize(kButtonLength, height()));
    button.moveCenter(rect().center());
    return button;
}

QPoint XSlider::Inward() const
{
    const int sign = m_side == DockSide::Left || m_side == DockSide::Top ? 1 : -1;
    return IsColumn(m_side) ? QPoint(sign, 0) : QPoint(0, sign);
}

void XSlider::SetHovering(bool hovering)
{
    m_hovering = hovering;
    setCursor(hovering ? Qt::ArrowCursor : IsColumn(m_side) ? Qt::SplitHCursor : Qt::SplitVCursor);
    update();
}

// Lines run along the bar from both its edges inward, lighter towards the middle.
void XSlider::DrawLines(QPainter& painter) const
{
    const QRect onScreen(mapToGlobal(QPoint()), size());
    const QRect desktop = GetDesktopRect(onScreen.center());
    const QColor shadow = palette().shadow().color();
    QColor colour = WithLightnessAtLeast(Shaded(shadow, ShadeAtHeight(onScreen.top(), desktop)), kLeastLineLightness);
    // Built on the already shaded start colour, so both shades multiply at the lower end.
    QColor endColour = Shaded(colour, ShadeAtHeight(onScreen.bottom(), desktop));
    const QColor light = palette().midlight().color();
    const bool column = IsColumn(m_side);
    const int across = column ? width() : height();
    // Each step paints a pair of lines from the two edges. A thickness of 8 takes four steps: 0
    // and 7, 1 and 6, 2 and 5, 3 and 4. An odd thickness paints its middle line twice, with the
    // same colour.
    for (int step = 0; step < (across + 1) / 2; ++step) {
        const QColor first = step == 0 ? light : colour;
        const QColor second = step == 0 ? light : endColour;
        for (const int line : {step, across - 1 - step}) {
            if (column)
                FillVerticalGradient(painter, QRect(line, 0, 1, height()), first, second);
            else
                painter.fillRect(QRect(0, line, width(), 1), first);
        }
        // The outermost pair uses the light colour, so shading starts only after the second pair.
        if (step > 0) {
            colour = Shaded(colour, kLineStepShade);
            endColour = Shaded(endColour, kLineStepShade);
        }
    }
}

void XSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawLines(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF button = QRectF(ButtonRect()).adjusted(1, 1, -1, -1);
    painter.setBrush(palette().brush(m_hovering ? QPalette::Highlight : QPalette::Mid));
    painter.drawRoundedRect(button, 2, 2);

    // The arrow points the way that a click moves the bar.
    const QPointF along = m_collapsed ? Inward() : -Inward();
    const QPointF base = button.center() - along * kArrowHalfHeight;
    // Swapping x and y gives the perpendicular. For a collapsed left side and a button centred on
    // (4, 100), the corners are (2, 96), (2, 104) and (6, 100).
    const QPointF across = along.transposed() * kArrowHalfWidth;
    painter.setBrush(palette().brush(m_hovering ? QPalette::HighlightedText : QPalette::WindowText));
    painter.drawPolygon(QPolygonF({base - across, base + across, button.center() + along * kArrowHalfHeight}));
}

void XSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_press = event->globalPosition().toPoint();
}

void XSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press) {
        SetHovering(ButtonRect().contains(event->pos()));
        return;
    }
    // Only movement along the inward axis counts. On a right-hand bar, 30 pixels to the left give
    // (-30) * (-1) = 30.
    const int distance = QPoint::dotProduct(event->globalPosition().toPoint() - *m_press, Inward());
    // A press beside the button drags from the first move; one on the button must first cover the
    // drag distance, so that a slightly shaky click still counts. DragBegun goes out once, before
    // the first Dragged.
    if (!m_dragging && (!m_hovering || std::abs(distance) >= QApplication::startDragDistance())) {
        m_dragging = true;
        SetHovering(false);
        emit DragBegun();
    }
    if (m_dragging)
        emit Dragged(distance);
}

void XSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before the press and drag state it depends on is cleared.
    const bool clicked = m_press && !m_dragging && ButtonRect().contains(event->pos());
    m_press.reset();
    m_dragging = false;
    if (clicked)
        emit ButtonClicked();
}

void XSlider::leaveEvent(QEvent*)
{
    SetHovering(false);
}

} // namespace zanvo
