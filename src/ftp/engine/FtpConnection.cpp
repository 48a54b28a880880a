#include "ftp/engine/FtpConnection.h"

#include "ftp/engine/SiteSettings.h"

#include <QDateTime>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace zanvo {
namespace {

QString AsFolderPath(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

CURL* Handle(void* handle)
{
    return static_cast<CURL*>(handle);
}

bool InitCurlOnce()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return started;
}

QByteArray EncodedPath(const QString& path)
{
    // A leading "%2F" makes the path absolute rather than relative to the login folder.
    QByteArray url = "/%2F";
    const auto parts = path.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            url += '/';
        url += QUrl::toPercentEncoding(parts[i]);
    }
    if (path.endsWith(u'/') && !parts.isEmpty())
        url += '/';
    return url;
}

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

QString ParentOf(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_qs : trimmed.left(slash);
}

QString LeafOf(const QString& path)
{
    QString trimmed = path;
    while (trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

} // namespace

// "type=dir;size=0;modify=20261228101500; name" per line; facts are matched without regard to case.
std::vector<RemoteListing> ParseMlsd(const QByteArray& text)
{
    std::vector<RemoteListing> entries;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype gap = line.indexOf(' ');
        if (gap < 0)
            continue;
        RemoteListing entry;
        entry.name = QString::fromUtf8(line.mid(gap + 1));
        if (entry.name.isEmpty() || entry.name == u"."_qs || entry.name == u".."_qs)
            continue;
        bool skip = false;
        for (const QByteArray& fact : line.left(gap).split(';')) {
            const qsizetype eq = fact.indexOf('=');
            if (eq < 0)
                continue;
            const QByteArray key = fact.left(eq).toLower();
            const QByteArray value = fact.mid(eq + 1);
            if (key == "type") {
                const QByteArray type = value.toLower();
                entry.folder = type == "dir";
                skip = type == "cdir" || type == "pdir";
            } else if (key == "size" || key == "sizd") {
                entry.size = value.toULongLong();
            } else if (key == "modify") {
                QDateTime when = QDateTime::fromString(QString::fromLatin1(value.left(14)), u"yyyyMMddHHmmss"_qs);
                when.setTimeSpec(Qt::UTC);
                if (when.isValid())
                    entry.lastWriteMs = when.toMSecsSinceEpoch();
            }
        }
        if (!skip)
            entries.push_back(std::move(entry));
    }
    return entries;
}

QString PlainHost(const QString& host)
{
    QString plain = host.trimmed();
    if (plain.startsWith(u"ftp://", Qt::CaseInsensitive))
        plain.remove(0, 6);
    while (plain.endsWith(u'/'))
        plain.chop(1);
    return plain;
}

CFtpConnection::CFtpConnection()
{
    InitCurlOnce();
}

CFtpConnection::~CFtpConnection()
{
    Close();
}

bool CFtpConnection::StartSession()
{
    return InitCurlOnce();
}

bool CFtpConnection::IsSafeName(QStringView name)
{
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool CFtpConnection::Open(const CFtpSiteSettings& site, int connectTimeoutMs, int ioTimeoutMs)
{
    Close();
    const QString host = PlainHost(site.host);
    if (host.isEmpty() || !IsSafeName(host) || host.contains(u'/') || !IsSafeName(site.user) ||
        !IsSafeName(site.password)) {
        m_error = QStringLiteral("The host, user name or password holds a character that FTP cannot send.");
        return false;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        m_error = QStringLiteral("No network session.");
        return false;
    }
    m_handle = curl;
    m_origin = u"ftp://"_qs + host + u':' + QString::number(static_cast<uint16_t>(site.port));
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
    m_current = QStringLiteral("/");
    if (!Perform(u"/"_qs)) {
        Close();
        return false;
    }
    return true;
}

void CFtpConnection::Close()
{
    if (m_handle)
        curl_easy_cleanup(Handle(m_handle));
    m_handle = nullptr;
}

QString CFtpConnection::Url(const QString& path) const
{
    return m_origin + QString::fromLatin1(EncodedPath(path));
}

bool CFtpConnection::Perform(const QString& path)
{
    CURL* curl = Handle(m_handle);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, Url(path).toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, m_abort ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_abort);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (result == CURLE_OK)
        return true;
    m_error = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
    return false;
}

bool CFtpConnection::CheckedFolderPath(const QString& folder, QString& path)
{
    if (!m_handle || !IsSafeName(folder)) {
        m_error = m_handle ? QStringLiteral("The folder name holds a character that FTP cannot send.")
                           : QStringLiteral("Not connected.");
        return false;
    }
    path = AsFolderPath(folder);
    return true;
}

bool CFtpConnection::SetCurrentFolder(const QString& folder, bool create)
{
    QString path;
    if (!CheckedFolderPath(folder, path))
        return false;
    CURL* curl = Handle(m_handle);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS,
                     static_cast<long>(create ? CURLFTP_CREATE_DIR_RETRY : CURLFTP_CREATE_DIR_NONE));
    const bool ok = Perform(path);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    if (ok)
        m_current = path;
    return ok;
}

bool CFtpConnection::ListFolder(const QString& folder, std::vector<RemoteListing>& entries)
{
    entries.clear();
    QString path;
    if (!CheckedFolderPath(folder, path))
        return false;
    CURL* curl = Handle(m_handle);
    QByteArray text;
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
    const bool ok = Perform(path);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    if (!ok)
        return false;
    m_current = path;
    entries = ParseMlsd(text);
    return true;
}

bool CFtpConnection::Command(const QString& folder, const QString& command)
{
    CURL* curl = Handle(m_handle);
    curl_slist* quote = curl_slist_append(nullptr, command.toUtf8().constData());
    const QString path = AsFolderPath(folder);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, quote);
    const bool ok = Perform(path);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_slist_free_all(quote);
    return ok;
}

bool CFtpConnection::CommandOn(const QString& path, const QString& verb)
{
    const QString leaf = LeafOf(path);
    if (!m_handle || leaf.isEmpty() || !IsSafeName(path)) {
        m_error = m_handle ? QStringLiteral("The name is empty or holds a character that FTP cannot send.")
                           : QStringLiteral("Not connected.");
        return false;
    }
    return Command(ParentOf(path), verb + u' ' + leaf);
}

bool CFtpConnection::MakeFolder(const QString& path)
{
    return CommandOn(path, u"MKD"_qs);
}

bool CFtpConnection::Remove(const QString& path, bool folder)
{
    return CommandOn(path, folder ? u"RMD"_qs : u"DELE"_qs);
}

bool CFtpConnection::WriteFile(const QString& name, bool ascii, const Reader& reader)
{
    if (!m_handle || name.isEmpty() || !IsSafeName(name) || name.contains(u'/')) {
        m_error = m_handle ? QStringLiteral("The file name holds a character that FTP cannot send.")
                           : QStringLiteral("Not connected.");
        return false;
    }
    CURL* curl = Handle(m_handle);
    ReadContext context{&reader};
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadChunk);
    curl_easy_setopt(curl, CURLOPT_READDATA, &context);
    // The close of the remote file is part of the transfer: a refusal there fails the file.
    const bool ok = Perform(m_current + name);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, nullptr);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    return ok && !context.failed;
}

} // namespace zanvo
