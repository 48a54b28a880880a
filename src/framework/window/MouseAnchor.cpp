/*
 * Provides autoscroll from a middle click. CMouseAnchorHolder filters the window's mouse presses
 * and opens a CMouseAnchor popup at the pointer, which scrolls on a timer by the pointer's
 * distance from it. The popup closes on the next button, key or wheel event and deletes itself,
 * which also restores the cursor.
 */
#include "framework/window/MouseAnchor.h"

#include "framework/look/Drawing.h"
#include "framework/look/Icons.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace zanvo {

namespace {

constexpr int kAnchorSize = 32;
constexpr int kTickMs = 50;
constexpr int kSlowZone = 20;
constexpr int kPixelsPerStep = 10;

// Signed distance outside the range, and 0 within it: for 84 to 115, position 80 gives -4 and 135
// gives 20.
int DistanceBeyond(int position, int first, int last)
{
    return position < first ? position - first : std::max(0, position - last);
}

// Near the mark the step is one unit per tick, and beyond that it grows with distance: 19 gives 1,
// 20 gives 2 and -45 gives -4.
int StepFor(int distance)
{
    return std::abs(distance) < kSlowZone ? std::clamp(distance, -1, 1) : distance / kPixelsPerStep;
}

// Without movement the cursor shows which bars can scroll; otherwise its name is built from the
// directions, such as "scroll-up-left".
QCursor CursorFor(QPoint step, bool horizontal, bool vertical)
{
    if (step.isNull())
        return horizontal && vertical ? Qt::SizeAllCursor : horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    const QString upOrDown = step.y() < 0 ? u"-up"_qs : step.y() > 0 ? u"-down"_qs : QString();
    const QString leftOrRight = step.x() < 0 ? u"-left"_qs : step.x() > 0 ? u"-right"_qs : QString();
    return Cursor(u"scroll"_qs + upOrDown + leftOrRight);
}

QScrollBar* IfScrollable(QScrollBar* bar)
{
    return bar && bar->isEnabled() && bar->maximum() > bar->minimum() ? bar : nullptr;
}

} // namespace

CMouseAnchor::CMouseAnchor(QWidget& owner, QPoint screenPoint, QScrollBar* horizontal, QScrollBar* vertical)
    : QWidget(&owner, Qt::Popup | Qt::NoDropShadowWindowHint),
      m_anchorPoint(screenPoint),
      m_horizontal(horizontal),
      m_vertical(vertical)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the press that closes the popup from being replayed to the widget under it.
    setAttribute(Qt::WA_NoMouseReplay);
    setGeometry({screenPoint - QPoint(kAnchorSize, kAnchorSize) / 2, QSize(kAnchorSize, kAnchorSize)});
    setMask(QRegion(rect(), QRegion::Ellipse));
    QGuiApplication::setOverrideCursor(CursorFor({}, horizontal, vertical));
    // Tied to destruction, so the override cursor set above is removed once however the popup
    // ends.
    connect(this, &QObject::destroyed, qApp, &QGuiApplication::restoreOverrideCursor);
    connect(&m_timer, &QTimer::timeout, this, [this] { ScrollTowards(QCursor::pos()); });
    m_timer.start(kTickMs);
}

void CMouseAnchor::ScrollTowards(QPoint screenPoint)
{
    // The popup's own square is the dead zone. Anchored at x = 100 it spans 84 to 115, so a
    // pointer at 135 moves the bar by 2 on each tick.
    const QRect still = geometry();
    const QPoint step(m_horizontal ? StepFor(DistanceBeyond(screenPoint.x(), still.left(), still.right())) : 0,
                      m_vertical ? StepFor(DistanceBeyond(screenPoint.y(), still.top(), still.bottom())) : 0);
    // Replaces the current override instead of stacking another, so a single restore is enough.
    QGuiApplication::changeOverrideCursor(CursorFor(step, m_horizontal, m_vertical));
    if (m_horizontal)
        m_horizontal->setValue(m_horizontal->value() + step.x());
    if (m_vertical)
        m_vertical->setValue(m_vertical->value() + step.y());
}

bool CMouseAnchor::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        // Letting go where the button was pressed leaves the scrolling on.
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        const QPoint moved = mouse.globalPosition().toPoint() - m_anchorPoint;
        // This allows two ways of use: click and move freely, or hold the button, move away and
        // let go to stop.
        if (mouse.button() == Qt::MiddleButton && moved.manhattanLength() <= QApplication::startDragDistance())
            return true;
        [[fallthrough]];
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        // Deletion after close() is deferred, so the timer is stopped first to prevent another
        // tick.
        m_timer.stop();
        close();
        return true;
    default: return QWidget::event(event);
    }
}

void CMouseAnchor::paintEvent(QPaintEvent*)
{
    constexpr int kArrow = 8;
    constexpr int kNear = 3;
    // Centres an arrow across the square: (32 - 8) / 2 = 12. kFar is 32 - 3 - 8 = 21, which leaves
    // the same gap of 3 at the far edge.
    constexpr int kMiddle = (kAnchorSize - kArrow) / 2;
    constexpr int kFar = kAnchorSize - kNear - kArrow;
    const QColor colour = palette().text().color();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour);
    painter.setBrush(palette().base());
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    if (m_vertical) {
        DrawArrow(painter, {kMiddle, kNear, kArrow, kArrow}, Qt::UpArrow, colour);
        DrawArrow(painter, {kMiddle, kFar, kArrow, kArrow}, Qt::DownArrow, colour);
    }
    if (m_horizontal) {
        DrawArrow(painter, {kNear, kMiddle, kArrow, kArrow}, Qt::LeftArrow, colour);
        DrawArrow(painter, {kFar, kMiddle, kArrow, kArrow}, Qt::RightArrow, colour);
    }
}

CMouseAnchorHolder::CMouseAnchorHolder(QAbstractScrollArea& area)
    : CMouseAnchorHolder(*area.viewport(), area.horizontalScrollBar(), area.verticalScrollBar())
{
}

CMouseAnchorHolder::CMouseAnchorHolder(QWidget& window, QScrollBar* horizontal, QScrollBar* vertical)
    : m_window(window), m_horizontal(horizontal), m_vertical(vertical)
{
    window.installEventFilter(this);
}

bool CMouseAnchorHolder::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    // Checked at each press, because a bar's range changes with the content. A bar with nothing to
    // scroll is passed as null, and if both are null the press goes on to the window.
    QScrollBar* horizontal = IfScrollable(m_horizontal);
    QScrollBar* vertical = IfScrollable(m_vertical);
    if (mouse.button() != Qt::MiddleButton || mouse.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier) ||
        (!horizontal && !vertical))
        return false;
    // The popup deletes itself, and m_anchor, a QPointer, then becomes null.
    m_anchor = new CMouseAnchor(m_window, mouse.globalPosition().toPoint(), horizontal, vertical);
    m_anchor->show();
    return true;
}

} // namespace zanvo
