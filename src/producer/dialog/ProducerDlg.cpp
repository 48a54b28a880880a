#include "producer/dialog/ProducerDlg.h"

#include "producer/controls/ImagePreview.h"
#include "producer/controls/TextProgressCtrl.h"
#include "producer/support/FileHelpers.h"

#include "platform/StringTable.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_LOCAL_PROGRESS, 281, "Local progress:", "本地进程:");
ZANVO_TEXT(IDS_RSM_TOTAL_PROGRESS_LABEL, 282, "Overall progress:", "所有进程:");
ZANVO_TEXT(IDS_RSM_EXIT, 283, "Exit", "退出");

constexpr int kMinWidth = 450;
constexpr int kMinHeight = 250;
// What the window's frame and title take beside what the window itself holds.
constexpr QSize kWindowFrame(16, 48);

} // namespace

CProducerDlg::CProducerDlg(QWidget* parent, CProducerProject& project, bool draft, const uint8_t* movie,
                           int movieLength, const QString& baseFolder)
    : QDialog(parent),
      m_run(project, draft, movie, movieLength, baseFolder),
      m_preview(new CImagePreview(this)),
      m_localProgress(new CTextProgressCtrl(this)),
      m_totalProgress(new CTextProgressCtrl(this)),
      m_exitButton(new QPushButton(IDS_RSM_EXIT, this))
{
    setWindowTitle(m_run.GetCaption());
    setModal(true);
    m_localProgress->SetText(IDS_RSM_LOCAL_PROGRESS);
    m_totalProgress->SetText(IDS_RSM_TOTAL_PROGRESS_LABEL);

    // The preview has the size at which movies are captured, unless that does not fit on the screen.
    m_preview->setFixedSize(m_run.GetCaptureWidth(), m_run.GetCaptureHeight());
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    layout->addWidget(m_localProgress);
    layout->addWidget(m_totalProgress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_exitButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    setMinimumSize(kMinWidth, kMinHeight);
    connect(m_exitButton, &QPushButton::clicked, this, &CProducerDlg::reject);

    m_run.view.progressChanged = [this] { ShowProgress(); };
    m_run.view.preview = [this](const QImage& picture) {
        m_preview->SetImage(picture);
        m_preview->update();
    };
    m_run.view.exitButton = [this](const QString& caption, bool enabled) {
        m_exitButton->setText(caption);
        m_exitButton->setEnabled(enabled);
    };
    m_run.view.close = [this](int delayMs, bool accepted) { CloseLater(delayMs, accepted); };
    m_run.view.pumpMessages = [] { QCoreApplication::processEvents(); };

    // The capture waits for nothing, so the run ticks whenever the window has nothing else to do.
    m_ticker.setInterval(0);
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        m_run.Tick();
        if (!m_run.IsRunning())
            m_ticker.stop();
    });
}

CProducerDlg::~CProducerDlg()
{
    m_ticker.stop();
    m_run.view = {};
    m_run.Finish();
}

int CProducerDlg::DoModal()
{
    if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        FitToScreen(screen->availableGeometry());
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    if (m_run.Start())
        m_ticker.start();
    const int code = m_closing || m_run.IsRunning() ? exec() : QDialog::Rejected;
    m_ticker.stop();
    m_run.Finish();
    return code;
}

void CProducerDlg::FitToScreen(const QRect& available)
{
    const QSize capture(m_run.GetCaptureWidth(), m_run.GetCaptureHeight());
    m_preview->setFixedSize(capture);
    layout()->activate();
    // The room left for the preview once the progress lines, the button and the window's frame have theirs.
    const QSize room = available.size() - kWindowFrame - (sizeHint() - capture);
    const double scale =
        std::min({1.0, double(room.width()) / capture.width(), double(room.height()) / capture.height()});
    m_preview->setFixedSize(std::max(1, int(capture.width() * scale)), std::max(1, int(capture.height() * scale)));
    layout()->activate();
    adjustSize();
}

void CProducerDlg::ShowProgress()
{
    m_localProgress->SetPercent(m_run.GetLocalPercent());
    m_localProgress->SetText(m_run.GetLocalText());
    m_totalProgress->SetPercent(m_run.GetTotalPercent());
    m_totalProgress->SetText(m_run.GetTotalText());
}

void CProducerDlg::CloseLater(int delayMs, bool accepted)
{
    m_closing = true;
    m_ticker.stop();
    QTimer::singleShot(delayMs, this, [this, accepted] { accepted ? QDialog::accept() : QDialog::reject(); });
}

void CProducerDlg::reject()
{
    // The exit button, Escape and the window's close box abandon the run; once it is over they close the window.
    if (m_run.IsRunning())
        m_run.Cancel();
    else
        m_run.GetResult() == CProducerRun::kResultFinished ? QDialog::accept() : QDialog::reject();
}

void CProducerDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter does not end a run.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CProducerDlg::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

} // namespace zanvo
