#include "ftp/engine/UploadWorker.h"

#include "ftp/engine/FtpConnection.h"

#include <QFile>

namespace zanvo {

CUploadWorker::CUploadWorker(const CFtpSiteSettings& settings, Poster poster)
    : m_settings(settings), m_poster(std::move(poster))
{
}

CUploadWorker::~CUploadWorker()
{
    if (m_thread.joinable())
        m_thread.detach();
}

bool CUploadWorker::Start()
{
    try {
        // The thread keeps the worker alive, so an engine that stops waiting for it loses nothing.
        m_thread = std::thread([self = shared_from_this()] { self->Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    m_thread.detach();
    return true;
}

void CUploadWorker::AssignJob(const Job& job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_job = job;
    }
    PostStatus(kAssigned);
    m_bytesSent = 0;
}

void CUploadWorker::Resume()
{
    {
        // A worker that is busy with a step takes no resume with it: it waits after the step as always, and the
        // next tick looks at its status again. A latched resume would run the finished job a second time.
        const std::lock_guard lock(m_mutex);
        if (!m_waiting)
            return;
        m_resume = true;
    }
    m_wake.notify_all();
}

void CUploadWorker::RequestStop()
{
    m_command = kStop;
    {
        const std::lock_guard lock(m_mutex);
        m_abort = true;
    }
    m_wake.notify_all();
}

bool CUploadWorker::WaitForExit(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    return m_exitedSignal.wait_until(lock, deadline, [this] { return m_exited; });
}

bool CUploadWorker::WaitForAbort(int ms)
{
    std::unique_lock lock(m_mutex);
    return m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_abort; });
}

void CUploadWorker::Run()
{
    while (m_command != kStop) {
        if (m_command == kWait)
            PostStatus(kIdle);
        else
            UploadFile();
        if (m_status == kStopped)
            break;
        std::unique_lock lock(m_mutex);
        m_waiting = true;
        m_resume = false;
        // A stop is kept until the worker sees it, also when it came while the worker was busy.
        m_wake.wait(lock, [this] { return m_resume || m_abort; });
        m_waiting = false;
        m_resume = false;
    }
    DisconnectWorker();
    m_status = kLeaving;
    {
        const std::lock_guard lock(m_mutex);
        m_exited = true;
    }
    m_exitedSignal.notify_all();
}

void CUploadWorker::PostStatus(Status status)
{
    int row = 0;
    {
        const std::lock_guard lock(m_mutex);
        row = m_job.row;
    }
    switch (status) {
    case kIdle:
    case kAssigned: m_poster(row, kQueuedValue); break;
    case kFolderFailed:
    case kFailed: m_poster(row, kErrorValue); break;
    case kDone: m_poster(row, kDoneValue); break;
    case kLeaving: break;
    default: m_poster(row, static_cast<int>(std::min<int64_t>(m_bytesSent, INT32_MAX))); break;
    }
    // Posted first, so that whoever sees the status finds its value already on its way.
    m_status = status;
}

void CUploadWorker::DisconnectWorker()
{
    m_connection.reset();
}

int CUploadWorker::ConnectWorker()
{
    m_currentRemoteFolder.clear();
    CFtpSiteSettings login = m_settings;
    if (login.anonymous) {
        login.password = login.user;
        login.user = QStringLiteral("anonymous");
    }
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        if (m_command == kStop)
            return -1;
        auto connection = std::make_unique<CFtpConnection>();
        connection->SetAbortCheck([this] { return m_command == kStop; });
        if (connection->Open(login, {.connectTimeoutMs = kRetryWaitMs, .ioTimeoutMs = kIoTimeoutMs})) {
            m_connection = std::move(connection);
            break;
        }
        if (WaitForAbort(kRetryWaitMs))
            return -1;
    }
    if (m_command == kStop)
        return -1;
    return m_connection ? 0 : -2;
}

QString CUploadWorker::RemoteFolder(const QString& uploadFolder, const QString& subFolder)
{
    QString path = uploadFolder.isEmpty() ? QStringLiteral("/") : uploadFolder;
    if (!path.startsWith(u'\\') && !path.startsWith(u'/'))
        path.prepend(u'/');
    if (!subFolder.isEmpty()) {
        if (!path.endsWith(u'\\') && !path.endsWith(u'/'))
            path += u'\\';
        path += subFolder.startsWith(u'\\') || subFolder.startsWith(u'/') ? subFolder.mid(1) : subFolder;
    }
    if (!path.endsWith(u'\\') && !path.endsWith(u'/'))
        path += u'/';
    path.replace(u'\\', u'/');
    return path;
}

int MakeRemoteFolderCurrent(CFtpConnection& connection, const QString& path)
{
    for (qsizetype slash = path.indexOf(u'/'); slash >= 0; slash = path.indexOf(u'/', slash + 1)) {
        const QString prefix = path.left(slash + 1);
        if (connection.SetCurrentFolder(prefix))
            continue;
        if (connection.MakeFolder(prefix)) {
            if (!connection.SetCurrentFolder(prefix))
                return CUploadWorker::kCannotEnterFolder;
        } else if (!connection.SetCurrentFolder(prefix)) {
            // A folder that another worker made since this one looked can be entered now.
            return CUploadWorker::kCannotCreateFolder;
        }
    }
    return 0;
}

int CUploadWorker::PrepareRemoteFolder()
{
    QString subFolder;
    {
        const std::lock_guard lock(m_mutex);
        subFolder = m_job.subFolder;
    }
    const QString path = RemoteFolder(m_settings.uploadFolder, subFolder);
    if (path != m_currentRemoteFolder) {
        // Each folder on the way is made current in turn and created when it is missing.
        if (const int result = MakeRemoteFolderCurrent(*m_connection, path); result < 0) {
            PostStatus(kFolderFailed);
            DisconnectWorker();
            return result;
        }
        m_currentRemoteFolder = path;
    }
    PostStatus(kFolderReady);
    return 0;
}

int CUploadWorker::UploadFile()
{
    m_bytesSent = 0;
    if (!m_connection) {
        const int result = ConnectWorker();
        if (result < 0)
            return result; // the status stays assigned, so the next tick tries again
    }
    if (const int result = PrepareRemoteFolder(); result < 0)
        return result;

    Job job;
    {
        const std::lock_guard lock(m_mutex);
        job = m_job;
    }
    QFile local(job.localPath);
    if (!local.open(QIODevice::ReadOnly)) {
        PostStatus(kFailed);
        return -5;
    }

    constexpr int kOpenAttempts = 3;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        bool started = false;
        local.seek(0);
        m_bytesSent = 0;
        const auto reader = [&](char* buffer, int64_t capacity) -> int64_t {
            if (!started) {
                started = true;
                PostStatus(kTransferring);
            }
            if (m_command == kStop)
                return 0; // what was sent stays, and the remote file is closed
            const int64_t got = local.read(buffer, std::min<int64_t>(capacity, kChunkBytes));
            if (got < 0)
                return -1;
            m_bytesSent += got;
            if (got > 0)
                PostStatus(kTransferring);
            return got;
        };
        const bool written = m_connection->WriteFile(job.fileName, job.mode == 1, reader);
        if (written) {
            PostStatus(m_command == kStop ? kStopped : kDone);
            return 0;
        }
        if (m_command == kStop) {
            PostStatus(kStopped);
            DisconnectWorker();
            return -1;
        }
        if (started) {
            // Data was already on its way: the file failed, and the connection is not trusted any more.
            PostStatus(kFailed);
            DisconnectWorker();
            return -7;
        }
        if (WaitForAbort(1000) || m_command == kStop) {
            PostStatus(kStopped);
            return -1;
        }
        if (!m_connection)
            break;
    }
    PostStatus(kFailed);
    DisconnectWorker();
    return -6;
}

} // namespace zanvo
