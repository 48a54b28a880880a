#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/window/RedrawLock.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace zanvo {

struct ProgressStatus;

// The window of a long operation that runs on the interface's own thread.
class CProgressDlg : public CXDialog {
public:
    CProgressDlg(const QString& caption, bool canCancel);
    ~CProgressDlg() override;

    // Shows the status and handles this window's events. False once the user has cancelled.
    bool Step(const ProgressStatus& status);

    void reject() override { m_cancelled = m_canCancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_text;
    QProgressBar* m_bar;
    QLabel* m_times;
    // The main window would paint a document that is in the middle of a change.
    CRedrawLock m_mainWindowLock;
    QElapsedTimer m_sinceEvents;
    bool m_canCancel;
    bool m_cancelled = false;
};

} // namespace zanvo
