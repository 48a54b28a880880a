#include "framework/window/Pointer.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>

namespace zanvo {

namespace {

// Watches all input until it is clear whether a press has become a drag.
class DragDetector : public QEventLoop {
public:
    DragDetector(QPoint screenPoint, int distance) : m_start(screenPoint), m_distance(distance)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt has to see the window's copy of an event to keep track of the buttons.
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseMove: OnMove(*static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseButtonRelease: exit(false); return true;
        case QEvent::WindowDeactivate: exit(false); return false;
        case QEvent::ShortcutOverride: event->accept(); return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                exit(false);
            return true;
        default: return false;
        }
    }

private:
    void OnMove(const QMouseEvent& event)
    {
        const QPoint moved = event.globalPosition().toPoint() - m_start;
        if (event.buttons() == Qt::NoButton)
            exit(false);
        else if (std::abs(moved.x()) > m_distance || std::abs(moved.y()) > m_distance)
            exit(true);
    }

    QPoint m_start;
    int m_distance;
};

} // namespace

bool DetectDrag(QWidget& widget, QPoint point, std::optional<int> distance)
{
    DragDetector detector(widget.mapToGlobal(point), distance.value_or(QApplication::startDragDistance()));
    return detector.exec() > 0;
}

CRulerMarker::CRulerMarker(QWidget& ruler, Qt::Orientation rulerOrientation, const QColor& colour)
    : QWidget(&ruler), m_orientation(rulerOrientation)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    setPalette(QPalette(colour, colour));
    hide();
}

void CRulerMarker::Move(int position)
{
    if (m_orientation == Qt::Horizontal)
        setGeometry(position, 0, 1, parentWidget()->height());
    else
        setGeometry(0, position, parentWidget()->width(), 1);
    show();
}

} // namespace zanvo
