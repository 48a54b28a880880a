#pragma once

#include <QPointer>
#include <QWidget>

namespace zanvo {

// Suspends the painting of a window, which may be null, while it is rebuilt. Locks nest.
class CRedrawLock {
public:
    explicit CRedrawLock(QWidget* window) : m_window(window && window->updatesEnabled() ? window : nullptr)
    {
        if (m_window)
            m_window->setUpdatesEnabled(false);
    }
    CRedrawLock(const CRedrawLock&) = delete;
    CRedrawLock& operator=(const CRedrawLock&) = delete;
    ~CRedrawLock()
    {
        if (m_window)
            m_window->setUpdatesEnabled(true);
    }

private:
    // Null when an outer lock already covers the window.
    QPointer<QWidget> m_window;
};

} // namespace zanvo
