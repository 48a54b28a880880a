/*
 * Shows the progress of work that occupies the interface's thread and reports through repeated
 * calls to Step. Each call updates the display, and from time to time it also handles pending
 * events, so that painting and the Cancel button work. Cancelling just sets a flag, which the work
 * learns of from Step's result.
 */
#include "framework/dialogs/ProgressDlg.h"

#include "platform/Prompts.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PROGRESS_TIMES, 0, "Elapsed: %1     Remaining: %2");

constexpr int kWidth = 340;
constexpr int kEventIntervalMs = 30;

} // namespace

CProgressDlg::CProgressDlg(const QString& caption, bool canCancel)
    : CXDialog(caption, nullptr, canCancel ? QDialogButtonBox::Cancel : QDialogButtonBox::NoButton),
      m_text(new QLabel),
      m_bar(new QProgressBar),
      m_times(new QLabel),
      m_mainWindowLock(Host().MainWindow()),
      m_canCancel(canCancel)
{
    setModal(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFixedWidth(kWidth);
    m_bar->setRange(0, ProgressStatus::kMaxPosition);
    m_bar->setTextVisible(false);
    AddWidget(m_text);
    AddWidget(m_bar);
    AddWidget(m_times);
    // Override cursors form a stack; the destructor takes this one off again.
    QGuiApplication::setOverrideCursor(canCancel ? Qt::BusyCursor : Qt::WaitCursor);
}

CProgressDlg::~CProgressDlg()
{
    QGuiApplication::restoreOverrideCursor();
}

bool CProgressDlg::Step(const ProgressStatus& status)
{
    m_text->setText(m_text->fontMetrics().elidedText(status.text, Qt::ElideMiddle, kWidth));
    m_times->setText(IDS_PROGRESS_TIMES(status.elapsed, status.remaining));
    m_bar->setValue(status.position);
    if (!isVisible())
        show();
    // The first step handles events at once. The clock restarts after the handling, so with steps
    // 10 ms apart roughly one in three or four does it.
    if (!m_sinceEvents.isValid() || m_sinceEvents.hasExpired(kEventIntervalMs)) {
        qApp->installEventFilter(this);
        // Socket notifiers stay out, so that network handlers do not run in the middle of the
        // work.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        qApp->removeEventFilter(this);
        m_sinceEvents.start();
    }
    return !m_cancelled;
}

// Input is held off by modality. Timers are held off here; they fire again later.
bool CProgressDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Timer)
        return false;
    // Climbs the parents of the timer's receiver. The progress bar leads up to this window and
    // gets its timer; a receiver outside runs out at null, and true swallows its event.
    while (watched && watched != this)
        watched = watched->parent();
    return watched == nullptr;
}

} // namespace zanvo
