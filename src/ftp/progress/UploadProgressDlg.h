#pragma once

#include <QDialog>

#include <vector>

class QProgressBar;
class QTreeWidget;

namespace zanvo {

class CFtpUploadEngine;

// The modeless window of a running upload: the files in upload order with size, mode and state, and the whole
// upload's progress. Finished files leave the list; Cancel stops the upload.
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

    explicit CUploadProgressDlg(CFtpUploadEngine* engine);

    void AddRow(const QString& name, int64_t size, int mode);
    void FillList();
    // A posted status; -1 for a row outside the upload.
    int OnProgress(int row, int value);

    const std::vector<ProgressRow>& Rows() const { return m_rows; }
    QString StateText(int row) const;
    int OverallPercent() const;

private:
    void Update(int row);

    CFtpUploadEngine* m_engine;
    QTreeWidget* m_list;
    QProgressBar* m_bar;
    std::vector<ProgressRow> m_rows;
    std::vector<QString> m_states;
    int64_t m_totalBytes = 0;
    int64_t m_doneBytes = 0;
};

// "1.5 KB"-style sizes of the upload lists.
QString FormatSize(int64_t bytes);

} // namespace zanvo
