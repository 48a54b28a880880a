#pragma once

#include <QSplashScreen>
#include <QTimer>

namespace zanvo {

// A picture shown during start-up. It closes once its time is over and the main window exists.
class CXSplash : public QSplashScreen {
public:
    static constexpr int kDefaultDisplayMs = 2000;

    explicit CXSplash(const QPixmap& picture, int displayMs = kDefaultDisplayMs);

private:
    QTimer m_timer;
};

} // namespace zanvo
