/*
 * Uploads a queue of files through a small pool of workers. StartUpload tests the login, copies
 * the queue, sorts an index over the copy and starts the first workers. A timer then drives Tick,
 * which hands the next file to each worker that has finished one, until none is busy and EndUpload
 * clears up. Worker statuses come back as queued calls through the shared PostTarget, so they are
 * handled on the engine's thread. A row number is a position in m_uploadOrder, and it ties
 * together the job, its statuses and its line in the progress window.
 */
#include "ftp/engine/UploadEngine.h"

#include "ftp/engine/FtpConnection.h"
#include "ftp/engine/UploadTexts.h"
#include "ftp/progress/UploadProgressDlg.h"

#include "platform/Prompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <numeric>

namespace zanvo {

// Where workers post their statuses. It outlives the engine for workers that are still leaving.
struct CFtpUploadEngine::PostTarget {
    // Held by a worker while it posts and by the destructor while it clears `engine`, so the
    // engine cannot go away between the null check and the post.
    std::mutex mutex;
    CFtpUploadEngine* engine = nullptr;
};

namespace {

void Warn(const QString& text, const QString& caption, MessageIcon icon = MessageIcon::Warning)
{
    ShowMessageBox(Message{.text = text, .icon = icon, .caption = caption});
}

// Empty parts are skipped and cleanPath folds doubled separators: "C:\data", "/sub" and "a.txt"
// give "C:/data/sub/a.txt". AddFiles relies on this, as its subfolders start with a slash. With an
// empty file name the result is the folder without a trailing slash.
QString JoinPath(const QString& localFolder, const QString& subFolder, const QString& fileName)
{
    QString path;
    if (!localFolder.isEmpty())
        path = localFolder + u'/';
    if (!subFolder.isEmpty())
        path += subFolder + u'/';
    path += fileName;
    return QDir::cleanPath(QString(path).replace(u'\\', u'/'));
}

} // namespace

CFtpUploadEngine::CFtpUploadEngine(bool sessionStarted)
    : m_session(sessionStarted), m_postTarget(std::make_shared<PostTarget>())
{
    m_postTarget->engine = this;
    m_settings.uploadFolder = QStringLiteral("/");
    m_asciiExtensions = LoadAsciiExtensions();
    m_log.SetThreshold(LoadDebugLevel());
    // The engine lives until the library is unloaded, after the program's windows are gone: its own go with them.
    if (const QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            m_timer.reset();
            delete m_progress.data();
        });
    }
    if (!m_session)
        ShowMessageBox(Message{.text = IDS_FTP_NO_SESSION_START, .caption = IDS_FTP_ERROR_CAPTION});
}

CFtpUploadEngine::~CFtpUploadEngine()
{
    {
        // Detaching comes first: after this block no worker can post to the engine, and Qt
        // discards calls already queued for it when the object is destroyed. The workers are only
        // asked to stop below, without a timed wait, and their callbacks keep PostTarget alive.
        const std::lock_guard lock(m_postTarget->mutex);
        m_postTarget->engine = nullptr;
    }
    Disconnect();
    m_timer.reset();
    delete m_progress.data();
    for (auto& worker : m_workers) {
        if (worker)
            worker->RequestStop();
    }
}

CUploadProgressDlg* CFtpUploadEngine::ProgressWindow() const
{
    return m_progress.data();
}

QString CFtpUploadEngine::Caption() const
{
    return IDS_FTP_CAPTION.Text() + m_settings.host;
}

bool CFtpUploadEngine::Connect(bool quiet)
{
    Disconnect();
    if (!m_session) {
        if (!quiet)
            Warn(IDS_FTP_NO_SESSION, Caption());
        return false;
    }
    // An anonymous login sends the entered user as the password. The swap is made on a copy, so
    // m_settings keeps the user as entered, which UploadUrl needs.
    CFtpSiteSettings login = m_settings;
    if (login.anonymous) {
        login.password = login.user;
        login.user = QStringLiteral("anonymous");
    }
    auto connection = std::make_unique<CFtpConnection>();
    // The engine's own connection goes straight to the server; the workers' follow the environment's proxy.
    if (!connection->Open(login, {.direct = true})) {
        QString text = connection->ErrorText().left(1024);
        if (text.isEmpty())
            text = IDS_FTP_SESSION_EXCEPTION;
        m_log.Write(2, FormatText(u"Connect Err [%s] when connecting to [%s]", text, m_settings.host));
        if (!quiet) {
            Warn(text, Caption());
            Warn(IDS_FTP_GENERAL_ERROR, Caption());
        }
        return false;
    }
    // Stored only once it is open, so IsConnected is not true for an attempt that failed.
    m_connection = std::move(connection);
    m_log.Write(10, FormatText(u"Connected to [%s]", m_settings.host));
    return true;
}

bool CFtpUploadEngine::TestConnection(bool quiet, bool disconnectAfter)
{
    Disconnect();
    if (!m_session) {
        if (!quiet)
            Warn(IDS_FTP_NO_SESSION, Caption());
        return false;
    }
    const bool ok = Connect(quiet);
    // A connection that failed has already said so, with the general error last.
    if (!quiet && ok)
        Warn(IDS_FTP_CONNECTION_OK, Caption(), MessageIcon::Information);
    // The result then speaks of a connection that is already closed: true is returned while
    // IsConnected is false.
    if (disconnectAfter)
        Disconnect();
    return ok;
}

void CFtpUploadEngine::Disconnect()
{
    if (!m_connection)
        return;
    m_log.Write(10, FormatText(u"Disconnected from [%s]", m_settings.host));
    m_connection.reset();
}

bool CFtpUploadEngine::QueueFile(const QString& localFolder, const QString& subFolder, const QString& fileName,
                                 int mode)
{
    const QString path = JoinPath(localFolder, subFolder, fileName);
    // Opened only to prove that it can be read. The size taken here is the one the progress window
    // later shows.
    QFile file(path);
    // A pipe, a socket or a device is no file to send, and opening a pipe would wait for a writer.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        Warn(IDS_FTP_CANNOT_READ_FILE(QDir::toNativeSeparators(path)), IDS_FTP_ERROR_CAPTION);
        return false;
    }
    const int64_t size = file.size();
    file.close();
    // Mode 0 picks the type by extension. With the default list "notes.TXT" is looked up as
    // ";txt;" and becomes 1 (ASCII), while "README" and "a." have no extension and become 2
    // (binary).
    if (mode == 0) {
        const auto dot = fileName.lastIndexOf(u'.');
        const QString extension = dot >= 0 ? fileName.mid(dot + 1) : QString();
        mode = !extension.isEmpty() && m_asciiExtensions.contains(u';' + extension.toLower() + u';') ? 1 : 2;
    }
    QString folder = localFolder;
    // The length test keeps a lone "/" intact, which would otherwise become an empty folder.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    m_queue.push_back({folder, subFolder, fileName, size, mode, 0});
    emit QueueChanged();
    return true;
}

// Files that QueueFile refuses are reported there and skipped; the result is true all the same.
bool CFtpUploadEngine::AddFiles(const QString& localFolder, const QString& subFolder, const QString& pattern, int mode,
                                bool recursive)
{
    const QDir folder(JoinPath(localFolder, subFolder, {}));
    // Without pipes, sockets, devices and broken links, which are no files to send.
    const auto files = folder.entryInfoList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files)
        QueueFile(localFolder, subFolder, file.fileName(), mode);
    if (recursive) {
        // The pattern is not applied to folders, so "*.txt" also finds files below a folder named
        // "docs". The subfolder grows from "" to "/docs" to "/docs/old".
        const auto folders = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QString& name : folders)
            AddFiles(localFolder, subFolder + u'/' + name, pattern, mode, recursive);
    }
    return true;
}

bool CFtpUploadEngine::RemoveItem(int index)
{
    if (index < 0 || index >= static_cast<int>(m_queue.size()))
        return false;
    m_queue.erase(m_queue.begin() + index);
    emit QueueChanged();
    return true;
}

bool CFtpUploadEngine::SetItemMode(int index, int mode)
{
    if (index < 0 || index >= static_cast<int>(m_queue.size()))
        return false;
    m_queue[index].mode = mode;
    return true;
}

// Returns 0 on success, and -1 with `folder` untouched when the queue is empty.
int CFtpUploadEngine::LastLocalFolder(QString& folder) const
{
    if (m_queue.empty())
        return -1;
    folder = m_queue.back().localFolder;
    return 0;
}

bool CFtpUploadEngine::IsQueued(const QString& folder, const QString& fileName) const
{
    // Both sides are compared as cleaned paths, so an item with local folder "C:/data" and
    // subfolder "/sub" matches the folder "C:\data\sub".
    return std::any_of(m_queue.begin(), m_queue.end(), [&](const UploadItem& item) {
        return item.fileName == fileName && JoinPath(item.localFolder, item.subFolder, {}) == JoinPath(folder, {}, {});
    });
}

bool CFtpUploadEngine::StartUpload()
{
    const int n = static_cast<int>(m_queue.size());
    // The test runs quietly, so that a failure gives one message here. It also closes a connection
    // opened for browsing, and Connection() is null afterwards.
    if (!TestConnection(true, true)) {
        Warn(IDS_FTP_CANNOT_CONNECT, Caption());
        return false;
    }
    if (n == 0)
        return false;
    m_stopRequested = false;
    m_running = true;
    m_uploading = true;
    m_finished = false;

    // A window kept from the last upload to list files that did not arrive goes now.
    delete m_progress.data();
    // A window of its own, unless a modal window such as the FTP window would block it and its Cancel button.
    m_progress = new CUploadProgressDlg(this, QApplication::activeModalWidget());
    // The engine deletes the window itself; m_progress is a QPointer and turns null whenever that
    // happens.
    m_progress->setAttribute(Qt::WA_DeleteOnClose, false);
    // The window of an upload keeps no program running: a program that still has an upload asks before it closes.
    m_progress->setAttribute(Qt::WA_QuitOnClose, false);
    m_progress->setWindowTitle(IDS_FTP_UPLOADING_TO(m_settings.host));

    // The upload works on copies of the entries, so the queue may change while it runs.
    m_jobs = m_queue;
    m_uploadOrder.resize(n);
    std::iota(m_uploadOrder.begin(), m_uploadOrder.end(), 0);
    // Sorts positions, not entries: files b, a, c give the order 1, 0, 2, so row 0 is file a.
    // Being stable, it keeps files of the same name from different folders in queue order.
    std::stable_sort(m_uploadOrder.begin(), m_uploadOrder.end(),
                     [this](int a, int b) { return m_jobs[a].fileName < m_jobs[b].fileName; });

    m_workers.clear();
    m_nextItem = 0;
    // With five files and a limit of three, rows 0 to 2 start here and m_nextItem ends at 3; Tick
    // hands out rows 3 and 4.
    for (int i = 0; i < n && i < m_settings.maxConcurrent; ++i) {
        StartWorker(m_jobs[m_uploadOrder[i]], i, nullptr);
        m_nextItem = i + 1;
    }
    // Rows are added in upload order, so that the row number given to a worker is its line in the
    // window. Workers may already be running, but their statuses are queued calls that wait for
    // the event loop.
    for (int j = 0; j < n; ++j) {
        const auto& item = m_jobs[m_uploadOrder[j]];
        m_progress->AddRow(item.fileName, item.size, item.mode);
    }
    m_progress->FillList();
    m_progress->show();

    // The timer object outlives the upload, which is why IsUploading tests m_uploading as well as
    // the pointer.
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(kTickMs);
    connect(m_timer.get(), &QTimer::timeout, this, &CFtpUploadEngine::Tick);
    m_timer->start();
    return true;
}

// With `given`, an existing worker takes the file; otherwise a new one is made, and it joins
// m_workers only if it starts.
bool CFtpUploadEngine::StartWorker(const UploadItem& item, int row, const std::shared_ptr<CUploadWorker>& given)
{
    const CUploadWorker::Job job{JoinPath(item.localFolder, item.subFolder, item.fileName), item.subFolder,
                                 item.fileName, item.mode, row};
    if (given) {
        // The job is set before the command, and the command before Resume, so the worker wakes to
        // a complete assignment.
        given->AssignJob(job);
        given->SetCommand(CUploadWorker::kUpload);
        given->Resume();
        return true;
    }
    // The callback captures the shared target rather than `this`, because a worker may outlive the
    // engine.
    const auto target = m_postTarget;
    auto worker = std::make_shared<CUploadWorker>(m_settings, [target](int row, int value) {
        const std::lock_guard lock(target->mutex);
        if (!target->engine)
            return;
        // The lock is still held here, which keeps the engine alive until the call is queued. The
        // call itself runs later, without the lock, on the engine's thread.
        QMetaObject::invokeMethod(
            target->engine,
            [engine = target->engine, row, value] {
                if (engine->m_progress)
                    engine->m_progress->OnProgress(row, value);
                emit engine->RowProgress(row, value);
            },
            Qt::QueuedConnection);
    });
    worker->AssignJob(job);
    worker->SetCommand(CUploadWorker::kUpload);
    if (!worker->Start())
        return false;
    m_workers.push_back(std::move(worker));
    return true;
}

void CFtpUploadEngine::Tick()
{
    bool busy = false;
    for (auto& worker : m_workers) {
        if (!worker)
            continue;
        switch (worker->GetStatus()) {
        // A worker that has not begun its job is given the command again and woken, and counts as
        // busy.
        case CUploadWorker::kIdle:
        case CUploadWorker::kAssigned:
            worker->SetCommand(CUploadWorker::kUpload);
            worker->Resume();
            busy = true;
            break;
        // A failed file is not tried again: the worker moves on to the next one just as after a
        // success. With no file left it no longer counts as busy.
        case CUploadWorker::kFolderFailed:
        case CUploadWorker::kFailed:
        case CUploadWorker::kDone:
            if (m_nextItem < m_uploadOrder.size()) {
                StartWorker(m_jobs[m_uploadOrder[m_nextItem]], static_cast<int>(m_nextItem), worker);
                ++m_nextItem;
                busy = true;
            }
            break;
        case CUploadWorker::kStopped: break;
        default: busy = true; break;
        }
    }
    // The upload ends at the first tick that finds no busy worker, so up to about kTickMs after
    // the last file.
    if (!busy)
        EndUpload();
}

void CFtpUploadEngine::EndUpload()
{
    m_finished = true;
    m_uploading = false;
    // Tick calls this from the timer's own timeout signal, so the timer is stopped and kept;
    // destroying it here would delete the sender while it is emitting.
    if (m_timer)
        m_timer->stop();
    // Files that did not arrive keep the window, to say which; a stop takes it away as it is. A worker posts each
    // status before it shows it, so the statuses that made this tick find every worker idle are all here now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (m_progress && (m_stopRequested || !m_progress->KeepForUnarrivedFiles()))
        delete m_progress.data();
    for (auto& worker : m_workers) {
        if (worker)
            worker->RequestStop();
    }
    m_workers.clear();
    m_jobs.clear();
    m_queue.clear();
    emit QueueChanged();
}

// Leaves m_uploading and the window alone. With m_workers empty the next Tick finds nobody busy
// and calls EndUpload, which removes the window because m_stopRequested is set.
void CFtpUploadEngine::StopUpload()
{
    m_stopRequested = true;
    m_finished = true;
    // One deadline serves all workers, and all are asked to stop before the first wait. Three
    // workers thus share 5000 ms instead of taking up to 5000 ms each.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopWaitMs);
    for (auto& worker : m_workers) {
        if (worker)
            worker->RequestStop();
    }
    for (auto& worker : m_workers) {
        if (worker)
            worker->WaitForExit(deadline);
    }
    m_workers.clear();
}

void CFtpUploadEngine::ClearQueue()
{
    StopUpload();
    // Ends the upload at once instead of at the next tick, so the state is settled when this
    // returns.
    if (m_uploading)
        EndUpload();
    m_queue.clear();
    emit QueueChanged();
}

// Counts the workers still held, whatever their status, so it drops to 0 once StopUpload or
// EndUpload has cleared them.
int CFtpUploadEngine::StillUploading() const
{
    return static_cast<int>(
        std::count_if(m_workers.begin(), m_workers.end(), [](const auto& w) { return w != nullptr; }));
}

QString CFtpUploadEngine::UploadUrl() const
{
    QString text = m_settings.host + u'/' + m_settings.user;
    // Host "h", user "u" and folder "/pics" make "h/u/pics/". The root folder is skipped because
    // it would give "h/u//".
    if (!m_settings.uploadFolder.isEmpty() && m_settings.uploadFolder != u"/")
        text += m_settings.uploadFolder;
    text += u'/';
    if (text.startsWith(u"ftp://"))
        text.remove(0, 6);
    return u"http://"_qs + text;
}

} // namespace zanvo
