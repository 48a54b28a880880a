/*
 * Carries out FTP exchanges with libcurl behind the FtpLibrary and FtpSession interfaces. Connect
 * makes one curl handle, sets the options that last for the whole session, and hands the session
 * out only after a first exchange has worked. Entering a folder, listing, sending a command and
 * uploading then run on that same handle, which lets libcurl reuse the logged-in connection. They
 * all go through Perform, which blocks until the exchange ends and keeps the error text. During an
 * exchange libcurl calls back into the functions at the top for data, for the abort check and for
 * making connections.
 */
#include "ftp/engine/FtpLibrary.h"
#include "ftp/engine/SiteSettings.h"
#include "platform/Modules.h"
#include "player/loading/curl/CurlGlobal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zanvo {
namespace {

// Lives on the stack of one Upload call and carries the reader into the C callback.
struct ReadContext {
    const CFtpConnection::Reader* reader;
    bool failed = false;
};

// Hands libcurl the next piece of the file. A result of 0 ends the file normally, while a negative
// one aborts the transfer and is remembered for Upload.
size_t ReadChunk(char* buffer, size_t size, size_t count, void* userData)
{
    auto* context = static_cast<ReadContext*>(userData);
    const int64_t got = (*context->reader)(buffer, static_cast<int64_t>(size * count));
    if (got < 0) {
        context->failed = true;
        return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(got);
}

// Any result but 0 makes libcurl abort the exchange. An empty check counts as no abort.
int Progress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* abort = static_cast<const CFtpConnection::AbortCheck*>(userData);
    return *abort && (*abort)() ? 1 : 0;
}

// Reports the whole piece as taken, because libcurl treats a smaller count as a write error.
// Without this function libcurl would write to standard output.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// A listing may arrive in several pieces, so each is appended; what the array held before stays in
// front.
size_t Collect(char* data, size_t size, size_t count, void* userData)
{
    static_cast<QByteArray*>(userData)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// libcurl's connect time-out covers the login as well. The time-out of a connection alone is kept by making each
// connection here: the socket that libcurl opens is remembered, and when libcurl is about to connect it, it is
// connected within the time-out and handed back connected. A socket that libcurl only listens on is never connected.
struct ConnectLimit {
    int timeoutMs = 0;
    // The socket opened last and not yet connected, or CURL_SOCKET_BAD when none is waiting.
    curl_socket_t socket = CURL_SOCKET_BAD;
    sockaddr_storage address{};
    socklen_t length = 0;
    QString error;
};

// Keeps a copy of the address, because ConnectWithin is given only the socket and has to know
// where to connect it.
curl_socket_t OpenSocket(void* userData, curlsocktype, curl_sockaddr* address)
{
    auto* limit = static_cast<ConnectLimit*>(userData);
    const int fd = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd < 0)
        return CURL_SOCKET_BAD;
    limit->socket = fd;
    limit->length = std::min<socklen_t>(address->addrlen, sizeof limit->address);
    std::memcpy(&limit->address, &address->addr, limit->length);
    return fd;
}

// Called by libcurl after OpenSocket and before its own connect. With a time-out of 500 and a host
// that does not answer, poll returns 0, the error becomes ETIMEDOUT and the text reads "No
// connection within 500 ms."
int ConnectWithin(void* userData, curl_socket_t fd, curlsocktype purpose)
{
    auto* limit = static_cast<ConnectLimit*>(userData);
    // Other sockets, such as one accepted from the server for an active transfer, are left as they
    // are.
    if (purpose != CURLSOCKTYPE_IPCXN || fd != limit->socket)
        return CURL_SOCKOPT_OK;
    limit->socket = CURL_SOCKET_BAD;
    const int flags = fcntl(fd, F_GETFL);
    // In blocking mode connect would wait as long as the system likes. Here it returns at once
    // with EINPROGRESS, and poll sets the limit.
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int error = 0;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&limit->address), limit->length) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            int ready = 0;
            do {
                ready = poll(&wait, 1, limit->timeoutMs);
            } while (ready < 0 && errno == EINTR);
            // A socket also becomes ready when its connection fails, so SO_ERROR has to tell the
            // outcome; a refused connection shows up there as ECONNREFUSED.
            socklen_t size = sizeof error;
            if (ready == 0)
                error = ETIMEDOUT;
            else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
    }
    fcntl(fd, F_SETFL, flags);
    // Tells libcurl to skip its own connect.
    if (error == 0)
        return CURL_SOCKOPT_ALREADY_CONNECTED;
    limit->error = error == ETIMEDOUT
                       ? QStringLiteral("No connection within %1 ms.").arg(limit->timeoutMs)
                       : QStringLiteral("Cannot connect: %1.").arg(QString::fromLocal8Bit(strerror(error)));
    return CURL_SOCKOPT_ERROR;
}

// Options stay set on the handle between exchanges: each exchange sets those it depends on.
class CurlFtpSession final : public FtpSession {
public:
    // The abort check is kept by address, so it must outlive the session.
    CurlFtpSession(CURL* curl, const CFtpConnection::AbortCheck& abort) : m_curl(curl), m_abort(&abort) {}
    ~CurlFtpSession() override { curl_easy_cleanup(m_curl); }
    // The handle has one owner, and libcurl holds the address of m_connectLimit, so a session must
    // stay where it was made.
    CurlFtpSession(const CurlFtpSession&) = delete;
    CurlFtpSession& operator=(const CurlFtpSession&) = delete;

    // Runs once, before the first Perform. The temporary UTF-8 strings may go at once, because
    // libcurl copies string options.
    void SetUp(const CFtpSiteSettings& site, const FtpSessionOptions& options)
    {
        const int connectTimeoutMs = options.connectTimeoutMs;
        const int ioTimeoutMs = options.ioTimeoutMs;
        CURL* curl = m_curl;
        curl_easy_setopt(curl, CURLOPT_USERNAME, site.user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, site.password.toUtf8().constData());
        // Keeps libcurl from using signals for time-outs, which do not suit a program that uploads
        // on several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
        // An empty proxy name also overrides a proxy set in the environment.
        if (options.direct)
            curl_easy_setopt(curl, CURLOPT_PROXY, "");
        // Passive mode uses PASV rather than EPSV. Otherwise "-" lets libcurl pick the local
        // address, and PORT is used rather than EPRT.
        if (site.passive) {
            curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
        } else {
            curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
            curl_easy_setopt(curl, CURLOPT_FTP_USE_EPRT, 0L);
        }
        if (connectTimeoutMs > 0) {
            m_connectLimit.timeoutMs = connectTimeoutMs;
            curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
            curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &m_connectLimit);
            curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, ConnectWithin);
            curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &m_connectLimit);
        }
        if (ioTimeoutMs > 0) {
            // A transfer that moves nothing for the whole time-out fails.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            // Whole seconds, rounded up: 3000 gives 3 and 500 gives 1. Rounding down would turn
            // 500 into 0, which switches the check off.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>((ioTimeoutMs + 999) / 1000));
            curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(ioTimeoutMs));
            curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((ioTimeoutMs + 999) / 1000));
        }
    }

    // Runs one exchange with the options now on the handle; on failure the text of ConnectWithin
    // goes before libcurl's own.
    bool Perform(const QString& url)
    {
        CURL* curl = m_curl;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        m_connectLimit.error.clear();
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(curl, CURLOPT_URL, url.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, *m_abort ? 0L : 1L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, m_abort);
        const CURLcode result = curl_easy_perform(curl);
        // The buffer ends with this call, so the handle must not keep its address.
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
        if (result == CURLE_OK)
            return true;
        if (!m_connectLimit.error.isEmpty())
            m_error = m_connectLimit.error;
        else
            m_error = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
        return false;
    }

    // Asks for no data, so only the folder changes take place. A missing folder is an error, not
    // created.
    bool Enter(const QString& url) override
    {
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
        const bool ok = Perform(url);
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
        return ok;
    }

    // The request and the write target are put back afterwards, or the next exchange would send
    // MLSD again and write into the caller's array.
    bool List(const QString& url, QByteArray& listing) override
    {
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
        curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &listing);
        const bool ok = Perform(url);
        curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, nullptr);
        return ok;
    }

    // The command runs after the folder changes of the URL, and a refusal by the server fails the
    // exchange.
    bool Quote(const QString& url, const QString& command) override
    {
        curl_slist* quote = curl_slist_append(nullptr, command.toUtf8().constData());
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
        curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, quote);
        const bool ok = Perform(url);
        curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
        // libcurl does not copy the list, so it is freed only after the option has been cleared.
        curl_slist_free_all(quote);
        return ok;
    }

    bool Upload(const QString& url, bool ascii, const CFtpConnection::Reader& reader) override
    {
        ReadContext context{&reader};
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
        curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
        curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, ReadChunk);
        curl_easy_setopt(m_curl, CURLOPT_READDATA, &context);
        // The close of the remote file is part of the transfer: a refusal there fails the file.
        const bool ok = Perform(url);
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
        return ok && !context.failed;
    }

    // A success leaves the old text in place, so it tells something only after a call that
    // returned false.
    const QString& Error() const override { return m_error; }

private:
    CURL* m_curl;
    const CFtpConnection::AbortCheck* m_abort;
    ConnectLimit m_connectLimit;
    QString m_error;
};

class CurlFtp final : public FtpLibrary {
public:
    bool StartSession() const override { return InitCurlOnce(); }

    std::unique_ptr<FtpSession> Connect(const CFtpSiteSettings& site, const QString& url,
                                        const FtpSessionOptions& options, const CFtpConnection::AbortCheck& abort,
                                        QString& error) const override
    {
        // Repeated here so that Connect does not depend on an earlier StartSession.
        InitCurlOnce();
        CURL* curl = curl_easy_init();
        if (!curl) {
            error = QStringLiteral("No network session.");
            return nullptr;
        }
        // From here the session owns the handle, so the failing return below releases it too.
        auto session = std::make_unique<CurlFtpSession>(curl, abort);
        session->SetUp(site, options);
        if (!session->Perform(url)) {
            error = session->Error();
            return nullptr;
        }
        return session;
    }
};

} // namespace
} // namespace zanvo

// The library object is made on the first call and stays owned by this module. It is cast to
// FtpLibrary before it becomes a void pointer, since the caller can only cast back to that type.
// Another version gets null.
ZANVO_MODULE_ENTRY void* ZanvoFtpLibrary(int version)
{
    static zanvo::CurlFtp library;
    return version == zanvo::FtpLibrary::kVersion ? static_cast<zanvo::FtpLibrary*>(&library) : nullptr;
}
