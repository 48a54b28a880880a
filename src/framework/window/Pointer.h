#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

namespace zanvo {

// The line that follows the pointer along a ruler.
class CRulerMarker : public QWidget {
public:
    CRulerMarker(QWidget& ruler, Qt::Orientation rulerOrientation, const QColor& colour);

    void Move(int position);

private:
    Qt::Orientation m_orientation;
};

} // namespace zanvo
