#pragma once

#include "ftp/engine/SiteSettings.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zanvo {

class CFtpConnection;

// One thread of an upload, with its own connection and its own copy of the site settings. It uploads one job at
// a time and waits after each; the engine hands it the next job or stops it. It reports only by posting statuses.
class CUploadWorker : public std::enable_shared_from_this<CUploadWorker> {
public:
    enum Status : int {
        kIdle = 0,
        kAssigned = 1,
        kFolderFailed = 6,
        kFolderReady = 7,
        kTransferring = 8,
        kFailed = 10,
        kDone = 11,
        kLeaving = 12,
        kStopped = 13,
    };
    enum Command : int { kWait = 0, kUpload = 1, kStop = 3 };
    // Results of preparing the remote folder of a job.
    static constexpr int kCannotCreateFolder = -3;
    static constexpr int kCannotEnterFolder = -4;

    // The value that the progress window receives for a status.
    static constexpr int kQueuedValue = -1;
    static constexpr int kDoneValue = -2;
    static constexpr int kErrorValue = -3;

    struct Job {
        QString localPath;
        QString subFolder;
        QString fileName;
        int mode = 2;
        int row = 0;
    };

    // Called on the worker's thread with the row and the value of each status.
    using Poster = std::function<void(int row, int value)>;

    static constexpr int kRetryWaitMs = 500;
    static constexpr int kIoTimeoutMs = 3000;
    static constexpr int kConnectAttempts = 3;
    static constexpr int kChunkBytes = 4096;

    CUploadWorker(const CFtpSiteSettings& settings, Poster poster);
    ~CUploadWorker();

    // Starts the thread on the job already assigned; false when no thread could be made.
    bool Start();
    void AssignJob(const Job& job);
    void SetCommand(Command command) { m_command = command; }
    // Lets a waiting worker take its next step.
    void Resume();
    // Ends the worker: it stops what it sends, disconnects and leaves.
    void RequestStop();
    // Waits until the thread has left, at most until `deadline`; true when it has.
    bool WaitForExit(std::chrono::steady_clock::time_point deadline);

    Status GetStatus() const { return m_status.load(); }

    // The remote folder of a job: the upload folder with the sub-folder below it, "/"-separated, ending in "/".
    static QString RemoteFolder(const QString& uploadFolder, const QString& subFolder);

private:
    void Run();
    int UploadFile();
    int ConnectWorker();
    int PrepareRemoteFolder();
    void DisconnectWorker();
    void PostStatus(Status status);
    // Waits up to `ms` for the abort; true when it came.
    bool WaitForAbort(int ms);

    CFtpSiteSettings m_settings;
    Poster m_poster;
    std::unique_ptr<CFtpConnection> m_connection;
    QString m_currentRemoteFolder;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    Job m_job;
    bool m_waiting = false; // between two steps, where a resume lets it go on
    bool m_resume = false;
    bool m_abort = false;
    bool m_exited = false;
    std::condition_variable m_exitedSignal;

    std::atomic<int> m_command = kUpload;
    std::atomic<Status> m_status = kIdle;
    std::atomic<int64_t> m_bytesSent = 0;
    std::thread m_thread;
};

// Makes each folder of the "/"-separated `path` current in turn, from the root, creating the one that cannot be
// entered: 0, kCannotCreateFolder when creating fails, kCannotEnterFolder when the created folder cannot be entered.
int MakeRemoteFolderCurrent(CFtpConnection& connection, const QString& path);

} // namespace zanvo
