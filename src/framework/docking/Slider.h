#pragma once

#include "framework/docking/DockLayout.h"

#include <QWidget>

class QPainter;

namespace zanvo {

// The bar between a side's panels and the centre. Dragging it sizes the side; its button folds the side away.
class XSlider : public QWidget {
    Q_OBJECT

public:
    static constexpr int kThickness = 8;

    XSlider(DockSide side, QWidget* parent);

    void SetCollapsed(bool collapsed);
    QRect ButtonRect() const;

signals:
    void ButtonClicked();
    void DragBegun();
    // From where the drag began; positive makes the side larger.
    void Dragged(int distance);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The unit step from the side towards the centre.
    QPoint Inward() const;
    void SetHovering(bool hovering);
    void DrawLines(QPainter& painter) const;

    DockSide m_side;
    bool m_collapsed = false;
    bool m_hovering = false;
    bool m_dragging = false;
    std::optional<QPoint> m_press;
};

} // namespace zanvo
