/*
 * Decides between a click and a drag by running a nested event loop under an application-wide
 * event filter. The filter measures mouse moves from the press and, on a deciding event, keeps a
 * copy, swallows the original and leaves the loop. Run then removes the filter and the grab before
 * posting the copy to its first receiver. Because other events are handled during the wait, the
 * widget can disappear meanwhile, so it is held by QPointer.
 */
#include "framework/window/DetectDrag.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

#include <memory>

namespace zanvo {

namespace {

bool g_detectingDrag = false;

class DragDetector : public QObject {
public:
    DragDetector(QWidget& widget, QPoint start, QPoint distance)
        : m_widget(&widget), m_start(widget.mapToGlobal(start)), m_distance(distance)
    {
    }

    bool Run()
    {
        if (!m_widget->isVisible())
            return false;
        // Another widget's grab is left in place; only a grab taken here is given back, and only
        // if the widget still holds it.
        const bool grabbed = !QWidget::mouseGrabber();
        if (grabbed)
            m_widget->grabMouse();
        qApp->installEventFilter(this);
        m_loop.exec();
        qApp->removeEventFilter(this);
        if (grabbed && m_widget && QWidget::mouseGrabber() == m_widget)
            m_widget->releaseMouse();
        // postEvent takes ownership, hence release(). If the receiver has been destroyed, the copy
        // is simply deleted with the detector.
        if (m_ending && m_receiver)
            QCoreApplication::postEvent(m_receiver, m_ending.release());
        return m_dragged;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Once decided, events still arriving before the loop returns pass through untouched.
        if (m_done)
            return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto& mouse = static_cast<const QMouseEvent&>(*event);
            // A move without a button means the release went elsewhere.
            if (mouse.buttons() == Qt::NoButton)
                return End(receiver, *event, false);
            // Screen coordinates keep the distance right whichever widget receives the move. Each
            // axis is tested alone: with distances (10, 4), a move of (10, 4) is swallowed and
            // (11, 0) is a drag.
            const QPoint moved = mouse.globalPosition().toPoint() - m_start;
            if (std::abs(moved.x()) > m_distance.x() || std::abs(moved.y()) > m_distance.y())
                return End(receiver, *event, true);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton button = static_cast<const QMouseEvent&>(*event).button();
            if (button == Qt::LeftButton || button == Qt::RightButton)
                return End(receiver, *event, false);
            break;
        }
        case QEvent::KeyPress:
            if (static_cast<const QKeyEvent&>(*event).key() == Qt::Key_Escape)
                return End(receiver, *event, false);
            break;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            // The mouse is lost with the window.
            if (receiver == m_widget || receiver == m_widget->window())
                Lose();
            break;
        case QEvent::Destroy:
        case QEvent::DeferredDelete:
            if (receiver == m_widget)
                Lose();
            break;
        default: break;
        }
        return false;
    }

private:
    bool End(QObject* receiver, const QEvent& event, bool dragged)
    {
        m_receiver = receiver;
        // The event belongs to its sender and ends with this delivery, so a copy is needed to send
        // it later.
        m_ending.reset(event.clone());
        m_dragged = dragged;
        m_done = true;
        m_loop.exit();
        return true;
    }

    // Ends the wait without an event to deliver again; m_dragged stays false.
    void Lose()
    {
        m_done = true;
        m_loop.exit();
    }

    QPointer<QWidget> m_widget;
    QPoint m_start;
    QPoint m_distance;
    QEventLoop m_loop;
    QPointer<QObject> m_receiver;
    std::unique_ptr<QEvent> m_ending;
    bool m_dragged = false;
    bool m_done = false;
};

} // namespace

bool DetectDrag(QWidget& widget, QPoint point, int cxDrag, int cyDrag)
{
    const int distance = QApplication::startDragDistance();
    // Zero is a real distance: any movement along that axis then counts as a drag.
    DragDetector detector(widget, point, {cxDrag < 0 ? distance : cxDrag, cyDrag < 0 ? distance : cyDrag});
    // The old value is put back, so a wait nested in another leaves the flag true for the outer
    // one.
    const QScopedValueRollback detecting(g_detectingDrag, true);
    return detector.Run();
}

bool IsDetectingDrag()
{
    return g_detectingDrag;
}

} // namespace zanvo
