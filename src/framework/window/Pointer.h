#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

namespace zanvo {

// Called while a button is down at `point` in `widget`: waits until the pointer has moved farther than
// `distance` (true), or the button is released or Escape pressed (false). It swallows that release.
bool DetectDrag(QWidget& widget, QPoint point, std::optional<int> distance = std::nullopt);

// The line that follows the pointer along a ruler.
class CRulerMarker : public QWidget {
public:
    CRulerMarker(QWidget& ruler, Qt::Orientation rulerOrientation, const QColor& colour);

    void Move(int position);

private:
    Qt::Orientation m_orientation;
};

} // namespace zanvo
