/*
 * Computes where a popup window goes beside an anchor widget, and tells whether a window is shown.
 * PlaceBelow turns the anchor into global coordinates, picks the screen under its centre and moves
 * the window to the corner that DropdownRect finds.
 */
#include "framework/window/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zanvo {

QRect GetDesktopRect(QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    return (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
}

QRect KeepInside(QRect window, const QRect& desktop)
{
    window.moveLeft(std::max(window.left(), desktop.left()));
    window.moveRight(std::min(window.right(), desktop.right()));
    window.moveTop(std::max(window.top(), desktop.top()));
    window.moveBottom(std::min(window.bottom(), desktop.bottom()));
    return window;
}

QRect DropdownRect(QSize size, const QRect& anchor, const QRect& desktop)
{
    // The bottom of a QRect is inclusive: an anchor with top 100 and height 20 has bottom 119, so
    // the window starts at 120, or ends at 99 when flipped above.
    QRect window(QPoint(anchor.left(), anchor.bottom() + 1), size);
    if (window.right() > desktop.right())
        window.moveRight(anchor.right());
    if (window.bottom() > desktop.bottom())
        window.moveBottom(anchor.top() - 1);
    return KeepInside(window, desktop);
}

void PlaceBelow(QWidget& window, const QWidget& anchor)
{
    const QRect anchorRect(anchor.mapToGlobal(QPoint()), anchor.size());
    window.move(DropdownRect(window.frameSize(), anchorRect, GetDesktopRect(anchorRect.center())).topLeft());
}

bool IsWindowShown(const QWidget* window)
{
    return window && window->isVisible();
}

} // namespace zanvo
