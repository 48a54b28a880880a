/*
 * Draws a one-pixel line across a ruler widget; it starts hidden, and Move places and shows it.
 */
#include "framework/window/Pointer.h"

namespace zanvo {

CRulerMarker::CRulerMarker(QWidget& ruler, Qt::Orientation rulerOrientation, const QColor& colour)
    : QWidget(&ruler), m_orientation(rulerOrientation)
{
    // Mouse events pass through to the ruler underneath the line.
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
