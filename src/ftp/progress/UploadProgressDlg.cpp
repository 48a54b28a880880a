/*
 * Shows an upload as one list line per file and a bar for the whole. Rows are collected with
 * AddRow, then FillList builds the lines and the byte total. After that each status enters through
 * OnProgress, which stores it in its row and has Update adjust the line, the byte count and the
 * bar. A row's listIndex ties it to its line and is -1 without one.
 */
#include "ftp/progress/UploadProgressDlg.h"

#include "ftp/engine/UploadEngine.h"
#include "ftp/engine/UploadTexts.h"
#include "ftp/progress/TransferAnimation.h"

#include <QDialogButtonBox>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zanvo {

QString FormatSize(int64_t bytes)
{
    // The blanks after "B" line bytes up with the tenths of the other units in a right-aligned column.
    if (bytes < 1000)
        return u"%1 B  "_qs.arg(bytes);
    if (bytes > 999999)
        return u"%1.%2 MB"_qs.arg(bytes / 1000000).arg((bytes % 1000000) / 100000);
    return u"%1.%2 KB"_qs.arg(bytes / 1000).arg((bytes % 1000) / 100);
}

CUploadProgressDlg::CUploadProgressDlg(CFtpUploadEngine* engine, QWidget* parent) : QDialog(parent), m_engine(engine)
{
    setWindowTitle(IDS_FTP_UPLOADING);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    m_animation = new CTransferAnimation(this);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({IDS_FTP_COLUMN_NAME, IDS_FTP_COLUMN_SIZE, IDS_FTP_COLUMN_MODE, IDS_FTP_COLUMN_STATE});
    m_list->header()->setSectionsMovable(true);
    m_list->setColumnWidth(0, 300);
    m_list->setColumnWidth(1, 65);
    m_list->setColumnWidth(2, 50);
    m_list->setColumnWidth(3, 100);
    m_list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_list->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_cancel = new QPushButton(IDS_FTP_CANCEL, this);
    connect(m_cancel, &QPushButton::clicked, this, &CUploadProgressDlg::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(IDS_FTP_PROCESSING, this));
    bottom->addWidget(m_bar, 1);
    bottom->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_animation);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    resize(620, 360);
}

// QDialog sends Escape and the close box here too. The base version is not called, so finished is
// not emitted; once m_ended is set, the window hides and schedules its own deletion.
void CUploadProgressDlg::reject()
{
    if (m_ended) {
        hide();
        deleteLater();
        return;
    }
    // The window stays until the engine's next tick ends the upload and takes it away.
    m_engine->StopUpload();
}

bool CUploadProgressDlg::KeepForUnarrivedFiles()
{
    // An upload without rows counts as arrived, since all_of is true for an empty range.
    if (std::all_of(m_rows.begin(), m_rows.end(),
                    [](const ProgressRow& row) { return row.value == CUploadWorker::kDoneValue; }))
        return false;
    m_ended = true;
    m_animation->hide();
    m_cancel->setText(IDS_FTP_CLOSE);
    if (auto* owner = qobject_cast<QDialog*>(parentWidget())) {
        connect(owner, &QDialog::finished, this, [this] {
            // Without a parent the window is not destroyed along with the owner. The flags are
            // passed on to keep the minimise and maximise buttons, and show must follow because
            // setParent hides a widget.
            setParent(nullptr, windowFlags());
            show();
        });
    }
    return true;
}

void CUploadProgressDlg::AddRow(const QString& name, int64_t size, int mode)
{
    m_rows.push_back({name, size, mode});
    // Grows in step with m_rows, because Update uses one index for both.
    m_states.emplace_back();
}

void CUploadProgressDlg::FillList()
{
    m_list->clear();
    m_totalBytes = 0;
    m_doneBytes = 0;
    for (int j = 0; j < static_cast<int>(m_rows.size()); ++j) {
        auto& row = m_rows[j];
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, row.name);
        item->setToolTip(0, row.name); // the whole name where the column cuts it
        item->setText(1, FormatSize(row.size));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, row.mode == 2 ? IDS_FTP_MODE_BINARY : IDS_FTP_MODE_ASCII);
        item->setTextAlignment(2, Qt::AlignCenter);
        item->setText(3, IDS_FTP_STATE_QUEUED);
        row.listIndex = j;
        row.bytesCounted = 0;
        m_totalBytes += row.size;
        Update(j);
    }
}

int CUploadProgressDlg::OnProgress(int row, int value)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return -1;
    m_rows[row].value = value;
    Update(row);
    return 0;
}

QString CUploadProgressDlg::StateText(int row) const
{
    return row >= 0 && row < static_cast<int>(m_states.size()) ? m_states[row] : QString();
}

int CUploadProgressDlg::OverallPercent() const
{
    return m_totalBytes > 0 ? static_cast<int>(m_doneBytes * 100 / m_totalBytes) : 0;
}

// bytesCounted is this row's present share of m_doneBytes, so a status adds only the difference.
// With a size of 1000, the values 300 and 700 add 300 and then 400, done adds the last 300, and a
// repeated done adds nothing.
void CUploadProgressDlg::Update(int index)
{
    auto& row = m_rows[index];
    QString text;
    if (row.value == CUploadWorker::kQueuedValue) {
        text = IDS_FTP_STATE_QUEUED;
    } else if (row.value == CUploadWorker::kDoneValue) {
        text = IDS_FTP_STATE_DONE;
        m_doneBytes += row.size - row.bytesCounted;
        row.bytesCounted = row.size;
        if (row.listIndex >= 0) {
            delete m_list->takeTopLevelItem(row.listIndex);
            for (auto& later : m_rows) {
                if (later.listIndex > row.listIndex)
                    --later.listIndex;
            }
            row.listIndex = -1;
        }
    } else if (row.value == CUploadWorker::kErrorValue) {
        text = IDS_FTP_STATE_ERROR;
        // A failed file gives its bytes back, so the bar can move backwards.
        m_doneBytes -= row.bytesCounted;
        row.bytesCounted = 0;
    } else if (row.value >= 0) {
        m_doneBytes += row.value - row.bytesCounted;
        row.bytesCounted = row.value;
        // Widened to 64 bits because a 32-bit product would overflow above about 21 MB. An empty
        // file shows 50 while under way.
        const int64_t percent = row.size > 0 ? int64_t(row.value) * 100 / row.size : 50;
        text = QString::number(percent) + u'%';
    }
    m_states[index] = text;
    if (row.listIndex >= 0) {
        if (auto* item = m_list->topLevelItem(row.listIndex))
            item->setText(3, text);
    }
    m_bar->setValue(OverallPercent());
}

} // namespace zanvo
