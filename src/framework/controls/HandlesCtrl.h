#pragma once

#include <QWidget>

namespace zanvo {

// Picks one of the nine handles of a box. Positions run row by row from 1; 0 is none.
class CHandlesCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CHandlesCtrl(int position = 0, QWidget* parent = nullptr);

    int Value() const { return m_position; }
    void SetValue(int position);

signals:
    void Committed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int HitTest(QPoint point) const;

    int m_position;
    int m_hovered = 0;
};

} // namespace zanvo
