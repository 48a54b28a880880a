#pragma once

#include "ftp/engine/FtpConnection.h"
#include "ftp/engine/SiteSettings.h"
#include "ftp/engine/UploadLog.h"
#include "ftp/engine/UploadWorker.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QTimer;

namespace zanvo {

class CUploadProgressDlg;

// One queued file.
struct UploadItem {
    QString localFolder; // without a trailing separator
    QString subFolder;   // below the local folder and the remote upload folder, "/"-separated
    QString fileName;
    int64_t size = 0;
    int mode = 2; // 1 ASCII, 2 binary
    int state = 0;
};

// The upload state of the process: the current site, the queue and the workers of a running upload. Everything but
// the workers runs on the caller's thread, and an upload advances while that thread's event loop runs.
class CFtpUploadEngine : public QObject {
    Q_OBJECT

public:
    static constexpr int kTickMs = 500;
    static constexpr int kStopWaitMs = 5000;

    // Without a network session the engine says so once, and every connection then fails.
    explicit CFtpUploadEngine(bool sessionStarted = CFtpConnection::StartSession());
    ~CFtpUploadEngine() override;

    CFtpSiteSettings& Settings() { return m_settings; }
    CUploadLog& Log() { return m_log; }
    const std::vector<UploadItem>& Queue() const { return m_queue; }

    bool Connect(bool quiet);
    bool TestConnection(bool quiet, bool disconnectAfter);
    void Disconnect();
    bool IsConnected() const { return m_connection != nullptr; }
    // The connection of the last Connect, for browsing; null when there is none.
    CFtpConnection* Connection() const { return m_connection.get(); }

    bool QueueFile(const QString& localFolder, const QString& subFolder, const QString& fileName, int mode);
    bool AddFiles(const QString& localFolder, const QString& subFolder, const QString& pattern, int mode,
                  bool recursive);
    // An upload that runs keeps its own copies of the entries, so a removal changes nothing that it sends.
    bool RemoveItem(int index);
    // 1 ASCII or 2 binary; false for an index outside the queue.
    bool SetItemMode(int index, int mode);
    int LastLocalFolder(QString& folder) const;
    bool IsQueued(const QString& folder, const QString& fileName) const;

    bool StartUpload();
    void Tick();
    void StopUpload();
    void ClearQueue();
    int StillUploading() const;
    bool IsUploading() const { return m_timer != nullptr && m_uploading; }
    bool Finished() const { return m_finished; }

    // The web address of the upload folder.
    QString UploadUrl() const;

    // The window of the running upload, or of the last one while it lists files that did not arrive.
    CUploadProgressDlg* ProgressWindow() const;

signals:
    // A worker's status for a row of the upload, on the caller's thread.
    void RowProgress(int row, int value);
    void QueueChanged();

private:
    struct PostTarget;

    bool StartWorker(const UploadItem& item, int row, const std::shared_ptr<CUploadWorker>& worker);
    void EndUpload();
    QString Caption() const;

    std::unique_ptr<CFtpConnection> m_connection;
    bool m_session = true;
    CUploadLog m_log;
    std::unique_ptr<QTimer> m_timer;
    QPointer<CUploadProgressDlg> m_progress;
    CFtpSiteSettings m_settings;
    bool m_stopRequested = false;
    bool m_running = false;
    bool m_uploading = false;
    bool m_finished = false;
    size_t m_nextItem = 0;
    std::vector<int> m_uploadOrder;
    std::vector<UploadItem> m_queue;
    std::vector<UploadItem> m_jobs; // the queue as it stood when the upload started
    std::vector<std::shared_ptr<CUploadWorker>> m_workers;
    std::shared_ptr<PostTarget> m_postTarget;
    QString m_asciiExtensions;
};

} // namespace zanvo
