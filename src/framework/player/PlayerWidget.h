#pragma once

#include "player/control/ShockwaveFlash.h"

#include <QWidget>

namespace zanvo {

// Shows a player control and gives it the mouse and the keyboard. From inside one of the control's events or
// questions it may only be deleted with deleteLater.
class PlayerWidget : public QWidget {
public:
    explicit PlayerWidget(QWidget* parent = nullptr);

    CShockwaveFlash& Control() { return m_control; }
    // The movie's own size.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Tab moves the focus inside the movie.
    bool focusNextPrevChild(bool) override { return false; }

private:
    QSize PictureSize() const;
    QPoint ToPicture(QPointF position) const;

    CShockwaveFlash m_control{CShockwaveFlash::Pace::RealTime};
};

} // namespace zanvo
