#include "ftp/engine/FtpLibrary.h"
#include "ftp/engine/SiteSettings.h"
#include "platform/Modules.h"
#include "player/loading/curl/CurlGlobal.h"

namespace zanvo {
namespace {

struct ReadContext {
    const CFtpConnection::Reader* reader;
    bool failed = false;
};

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

int Progress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* abort = static_cast<const CFtpConnection::AbortCheck*>(userData);
    return *abort && (*abort)() ? 1 : 0;
}

size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

size_t Collect(char* data, size_t size, size_t count, void* userData)
{
    static_cast<QByteArray*>(userData)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// Options stay set on the handle between exchanges: each exchange sets those it depends on.
class CurlFtpSession final : public FtpSession {
public:
    CurlFtpSession(CURL* curl, const CFtpConnection::AbortCheck& abort) : m_curl(curl), m_abort(&abort) {}
    ~CurlFtpSession() override { curl_easy_cleanup(m_curl); }
    CurlFtpSession(const CurlFtpSession&) = delete;
    CurlFtpSession& operator=(const CurlFtpSession&) = delete;

    void SetUp(const CFtpSiteSettings& site, int connectTimeoutMs, int ioTimeoutMs)
    {
        CURL* curl = m_curl;
        curl_easy_setopt(curl, CURLOPT_USERNAME, site.user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, site.password.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
        if (site.passive) {
            curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
        } else {
            curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
            curl_easy_setopt(curl, CURLOPT_FTP_USE_EPRT, 0L);
        }
        if (connectTimeoutMs > 0)
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
        if (ioTimeoutMs > 0) {
            // A transfer that moves nothing for the whole time-out fails.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>((ioTimeoutMs + 999) / 1000));
            curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(ioTimeoutMs));
            curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((ioTimeoutMs + 999) / 1000));
        }
    }

    bool Perform(const QString& url)
    {
        CURL* curl = m_curl;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(curl, CURLOPT_URL, url.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, *m_abort ? 0L : 1L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, m_abort);
        const CURLcode result = curl_easy_perform(curl);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
        if (result == CURLE_OK)
            return true;
        m_error = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
        return false;
    }

    bool Enter(const QString& url, bool create) override
    {
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS,
                         static_cast<long>(create ? CURLFTP_CREATE_DIR_RETRY : CURLFTP_CREATE_DIR_NONE));
        const bool ok = Perform(url);
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
        return ok;
    }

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

    const QString& Error() const override { return m_error; }

private:
    CURL* m_curl;
    const CFtpConnection::AbortCheck* m_abort;
    QString m_error;
};

class CurlFtp final : public FtpLibrary {
public:
    bool StartSession() const override { return InitCurlOnce(); }

    std::unique_ptr<FtpSession> Connect(const CFtpSiteSettings& site, const QString& url, int connectTimeoutMs,
                                        int ioTimeoutMs, const CFtpConnection::AbortCheck& abort,
                                        QString& error) const override
    {
        InitCurlOnce();
        CURL* curl = curl_easy_init();
        if (!curl) {
            error = QStringLiteral("No network session.");
            return nullptr;
        }
        auto session = std::make_unique<CurlFtpSession>(curl, abort);
        session->SetUp(site, connectTimeoutMs, ioTimeoutMs);
        if (!session->Perform(url)) {
            error = session->Error();
            return nullptr;
        }
        return session;
    }
};

} // namespace
} // namespace zanvo

ZANVO_MODULE_ENTRY void* ZanvoFtpLibrary(int version)
{
    static zanvo::CurlFtp library;
    return version == zanvo::FtpLibrary::kVersion ? static_cast<zanvo::FtpLibrary*>(&library) : nullptr;
}
