#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QAbstractScrollArea;
class QScrollBar;

namespace zanvo {

// The mark that a middle click leaves, and from which the pointer's distance sets the speed of scrolling.
class CMouseAnchor : public QWidget {
public:
    // A bar that is null is not scrolled.
    CMouseAnchor(QWidget& owner, QPoint screenPoint, QScrollBar* horizontal, QScrollBar* vertical);

    // One tick of scrolling.
    void ScrollTowards(QPoint screenPoint);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_anchorPoint;
    QPointer<QScrollBar> m_horizontal;
    QPointer<QScrollBar> m_vertical;
    QTimer m_timer;
};

// Gives a scrolling window middle-button autoscroll, for as long as it is a member of it.
class CMouseAnchorHolder : public QObject {
public:
    explicit CMouseAnchorHolder(QAbstractScrollArea& area);
    CMouseAnchorHolder(QWidget& window, QScrollBar* horizontal, QScrollBar* vertical);

    CMouseAnchor* Anchor() const { return m_anchor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
    QPointer<CMouseAnchor> m_anchor;
};

} // namespace zanvo
