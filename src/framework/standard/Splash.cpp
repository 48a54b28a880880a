/*
 * Shows the start-up picture at once and uses one timer for both the display time and the wait.
 */
#include "framework/standard/Splash.h"

#include "framework/FrameworkHost.h"

namespace zanvo {

namespace {

constexpr int kMainWindowPollMs = 100;

} // namespace

CXSplash::CXSplash(const QPixmap& picture, int displayMs) : QSplashScreen(picture)
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The first timeout ends displayMs; later ones look for the main window.
        m_timer.setInterval(kMainWindowPollMs);
        if (Host().MainWindow()) {
            m_timer.stop();
            close();
        }
    });
    m_timer.start(displayMs);
    show();
}

} // namespace zanvo
