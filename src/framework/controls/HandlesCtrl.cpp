/*
 * Draws a small box with nine handles and lets the user pick one. HitTest turns a point into a
 * position, which the hover highlight and the click both use. A click stores its position through
 * SetValue and then emits Committed, while SetValue called from outside only repaints.
 */
#include "framework/controls/HandlesCtrl.h"

#include "framework/look/ToolTips.h"
#include "platform/StringTable.h"

#include <QMouseEvent>
#include <QPainter>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_HANDLE_POSITION, 7247, "Click to change transformation point's position");

constexpr int kSide = 3;
constexpr int kControlSize = 33;
constexpr int kFrameInset = 3;
constexpr int kHandleSize = 5;

// Filled rectangles stay sharp at every scale, which a pen's lines do not.
void DrawBox(QPainter& painter, const QRect& box, const QColor& outline, const QColor& fill)
{
    painter.fillRect(box, outline);
    painter.fillRect(box.adjusted(1, 1, -1, -1), fill);
}

} // namespace

CHandlesCtrl::CHandlesCtrl(int position, QWidget* parent) : QWidget(parent), m_position(position)
{
    setFixedSize(kControlSize, kControlSize);
    // Without tracking, moves arrive only while a button is held, and the hover highlight would
    // not follow the pointer.
    setMouseTracking(true);
    SetTip(this, IDS_TIP_HANDLE_POSITION);
}

void CHandlesCtrl::SetValue(int position)
{
    m_position = position;
    update();
}

int CHandlesCtrl::HitTest(QPoint point) const
{
    if (!rect().contains(point))
        return 0;
    // The integer divisions must run in this order, from left to right. At (20, 25) the row is 75
    // / 33 = 2 and the column 60 / 33 = 1, so the position is 1 + 2 * 3 + 1 = 8.
    return 1 + point.y() * kSide / height() * kSide + point.x() * kSide / width();
}

void CHandlesCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor outline = palette().buttonText().color();
    const QColor face = palette().window().color();
    const QRect frame = rect().adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
    DrawBox(painter, frame, outline, face);
    for (int index = 0; index < kSide * kSide; ++index) {
        QRect handle(0, 0, kHandleSize, kHandleSize);
        // The frame is 27 wide, so the centres lie 0, 13 and 26 pixels from its corner.
        handle.moveCenter(frame.topLeft() +
                          QPoint(index % kSide * (frame.width() - 1) / 2, index / kSide * (frame.height() - 1) / 2));
        if (index + 1 == m_hovered && isEnabled())
            painter.fillRect(handle, Qt::red);
        else
            DrawBox(painter, handle, outline, index + 1 == m_position ? outline : face);
    }
}

void CHandlesCtrl::mouseMoveEvent(QMouseEvent* event)
{
    m_hovered = HitTest(event->position().toPoint());
    update();
}

void CHandlesCtrl::leaveEvent(QEvent*)
{
    m_hovered = 0;
    update();
}

void CHandlesCtrl::mousePressEvent(QMouseEvent* event)
{
    const int position = HitTest(event->position().toPoint());
    if (event->button() != Qt::LeftButton || position == m_position)
        return;
    SetValue(position);
    emit Committed();
}

} // namespace zanvo
