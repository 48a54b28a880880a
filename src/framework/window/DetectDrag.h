#pragma once

#include <QPoint>

class QWidget;

namespace zanvo {

// Waits, holding the mouse, to see whether a press at `point` (in the widget's coordinates) becomes a drag: true
// once the mouse moves with a button down farther than the distances in either direction; false when a button is
// released, Escape is pressed or the mouse is lost. A negative distance is the desktop's drag distance. The event
// that ends the wait is delivered again afterwards, so the caller's press handling comes first; other events are
// handled as usual meanwhile.
bool DetectDrag(QWidget& widget, QPoint point, int cxDrag = -1, int cyDrag = -1);

// True while DetectDrag waits.
bool IsDetectingDrag();

} // namespace zanvo
