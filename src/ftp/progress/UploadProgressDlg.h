#pragma once

#include <QDialog>

#include <vector>

class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zanvo {

class CFtpUploadEngine;
class CTransferAnimation;

// The modeless window of a running upload: the files in upload order with size, mode and state, and the whole
// upload's progress. Finished files leave the list; Cancel, Escape and the close box stop the upload. When an upload
// ends with files that did not arrive, the window stays to list them until it is closed.
class CUploadProgressDlg : public QDialog {
    Q_OBJECT

public:
    struct ProgressRow {
        QString name;
        int64_t size = 0;
        int mode = 2;
        int value = -1;
        int listIndex = -1;
        int64_t bytesCounted = 0;
    };

    // A parent only keeps the window in reach of the user while the parent is modal.
    explicit CUploadProgressDlg(CFtpUploadEngine* engine, QWidget* parent = nullptr);

    void AddRow(const QString& name, int64_t size, int mode);
    void FillList();
    // A posted status; -1 for a row outside the upload.
    int OnProgress(int row, int value);

    const std::vector<ProgressRow>& Rows() const { return m_rows; }
    QString StateText(int row) const;
    int OverallPercent() const;
    // At the end of an upload that was not stopped: false when every file arrived. Otherwise the window stays, with
    // the files that did not arrive, and goes on by itself after a modal window that it belonged to.
    bool KeepForUnarrivedFiles();
    CTransferAnimation* Animation() const { return m_animation; }

    void reject() override;

private:
    void Update(int row);

    CFtpUploadEngine* m_engine;
    CTransferAnimation* m_animation;
    QTreeWidget* m_list;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    std::vector<ProgressRow> m_rows;
    std::vector<QString> m_states;
    int64_t m_totalBytes = 0;
    int64_t m_doneBytes = 0;
    bool m_ended = false;
};

// Sizes of the upload lists in decimal units with a tenth, cut rather than rounded: "999 B  ", "1.0 KB",
// "999.9 KB", "1.0 MB".
QString FormatSize(int64_t bytes);

} // namespace zanvo
