#include "framework/docking/Slider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace zanvo {

namespace {

constexpr int kButtonLength = 50;
constexpr double kArrowHalfWidth = 4;
constexpr double kArrowHalfHeight = 2;

} // namespace

XSlider::XSlider(DockSide side, QWidget* parent) : QWidget(parent), m_side(side)
{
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

void XSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF button = QRectF(ButtonRect()).adjusted(1, 1, -1, -1);
    painter.setBrush(palette().brush(m_hovering ? QPalette::Highlight : QPalette::Mid));
    painter.drawRoundedRect(button, 2, 2);

    // The arrow points the way that a click moves the bar.
    const QPointF along = m_collapsed ? Inward() : -Inward();
    const QPointF base = button.center() - along * kArrowHalfHeight;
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
    const int distance = QPoint::dotProduct(event->globalPosition().toPoint() - *m_press, Inward());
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
