/*
 * Turns folder and file operations into exchanges of an FtpSession, which the FTP library creates
 * in Open and which lives until Close. Paths and names are checked first, then made into
 * percent-encoded URLs on m_origin or into raw commands sent from the parent folder. Failures
 * answer false and leave their reason in m_error. SetCurrentFolder and ListFolder also set
 * m_current, the folder into which WriteFile puts its files.
 */
#include "ftp/engine/FtpConnection.h"

#include "ftp/engine/FtpLibrary.h"
#include "ftp/engine/SiteSettings.h"

#include <QDateTime>
#include <QUrl>

namespace zanvo {
namespace {

QString AsFolderPath(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Encodes each part by itself, so the slashes between parts survive while a blank or "%" inside a
// name is escaped: "/pub/my files/" becomes "/%2Fpub/my%20files/".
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
    // The closing slash is kept because it tells a folder from a file. The root has no parts and
    // stays "/%2F".
    if (path.endsWith(u'/') && !parts.isEmpty())
        url += '/';
    return url;
}

// "/pub/new/" gives "/pub", and "/new" gives "/". LeafOf is its counterpart and answers an empty
// name for the root, which CommandOn refuses.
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
        // Only the first blank separates the facts from the name, so "type=file;size=5; my
        // file.txt" keeps the blank in "my file.txt". Lines without one, such as the empty piece
        // after the last line break, are dropped.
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
                // The folder itself and its parent may be listed under their real names, so the
                // name test above does not catch them and the type has to.
                skip = type == "cdir" || type == "pdir";
            } else if (key == "size" || key == "sizd") {
                entry.size = value.toULongLong();
            } else if (key == "modify") {
                // Only the 14 digits are read, as a server may add a fraction of a second. The
                // parsed value counts as local time until the next line declares the same digits
                // to be UTC; a time that cannot be read leaves 0.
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

CFtpConnection::CFtpConnection() = default;

// Defined here because the header only declares FtpSession, and deleting it needs the full type.
CFtpConnection::~CFtpConnection()
{
    Close();
}

bool CFtpConnection::StartSession()
{
    const FtpLibrary* ftp = Ftp();
    return ftp && ftp->StartSession();
}

// The category takes in CR, LF, tab and DEL. An empty name passes, so callers that need one test
// for that themselves.
bool CFtpConnection::IsSafeName(QStringView name)
{
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool CFtpConnection::Open(const CFtpSiteSettings& site, const FtpSessionOptions& options)
{
    // The old session goes first, so after any failure below the connection is closed rather than
    // still tied to the earlier site.
    Close();
    const QString host = PlainHost(site.host);
    if (host.isEmpty() || !IsSafeName(host) || host.contains(u'/') || !IsSafeName(site.user) ||
        !IsSafeName(site.password)) {
        m_error = QStringLiteral("The host, user name or password holds a character that FTP cannot send.");
        return false;
    }
    QString error;
    const FtpLibrary* ftp = Ftp(&error);
    if (!ftp) {
        m_error = error;
        return false;
    }
    // Must be set before the Url call below, which builds on it. The current folder starts again
    // at the root, so none is carried over from an earlier server.
    m_origin = u"ftp://"_qs + host + u':' + QString::number(static_cast<uint16_t>(site.port));
    m_current = QStringLiteral("/");
    m_session = ftp->Connect(site, Url(u"/"_qs), options, m_abort, error);
    if (!m_session) {
        m_error = error;
        return false;
    }
    return true;
}

void CFtpConnection::Close()
{
    m_session.reset();
}

// Needs an open session. Success does not clear m_error, so ErrorText means something only right
// after a call that answered false.
bool CFtpConnection::Outcome(bool ok)
{
    if (!ok)
        m_error = m_session->Error();
    return ok;
}

QString CFtpConnection::Url(const QString& path) const
{
    return m_origin + QString::fromLatin1(EncodedPath(path));
}

bool CFtpConnection::CheckedFolderPath(const QString& folder, QString& path)
{
    if (!m_session || !IsSafeName(folder)) {
        m_error = m_session ? QStringLiteral("The folder name holds a character that FTP cannot send.")
                            : QStringLiteral("Not connected.");
        return false;
    }
    path = AsFolderPath(folder);
    return true;
}

bool CFtpConnection::SetCurrentFolder(const QString& folder)
{
    QString path;
    if (!CheckedFolderPath(folder, path))
        return false;
    const bool ok = Outcome(m_session->Enter(Url(path)));
    // After a failure m_current stays as it was, and WriteFile keeps writing to the previous
    // folder.
    if (ok)
        m_current = path;
    return ok;
}

bool CFtpConnection::ListFolder(const QString& folder, std::vector<RemoteListing>& entries)
{
    // Emptied before any check, so a failed call never leaves the entries of an earlier one. A
    // successful listing also makes the folder current.
    entries.clear();
    QString path;
    if (!CheckedFolderPath(folder, path))
        return false;
    QByteArray text;
    if (!Outcome(m_session->List(Url(path), text)))
        return false;
    m_current = path;
    entries = ParseMlsd(text);
    return true;
}

// Checks nothing itself: it relies on CommandOn having made sure of the session and the name.
bool CFtpConnection::Command(const QString& folder, const QString& command)
{
    return Outcome(m_session->Quote(Url(AsFolderPath(folder)), command));
}

bool CFtpConnection::CommandOn(const QString& path, const QString& verb)
{
    const QString leaf = LeafOf(path);
    if (!m_session || leaf.isEmpty() || !IsSafeName(path)) {
        m_error = m_session ? QStringLiteral("The name is empty or holds a character that FTP cannot send.")
                            : QStringLiteral("Not connected.");
        return false;
    }
    // MakeFolder("/pub/new") sends "MKD new" from "/pub/", so the command carries the last name
    // alone.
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
    if (!m_session || name.isEmpty() || !IsSafeName(name) || name.contains(u'/')) {
        m_error = m_session ? QStringLiteral("The file name holds a character that FTP cannot send.")
                            : QStringLiteral("Not connected.");
        return false;
    }
    // m_current always ends in "/", so joining is enough: "/pub/" and "a.txt" give "/pub/a.txt". A
    // slash in the name is refused above, as it would lead out of the current folder.
    return Outcome(m_session->Upload(Url(m_current + name), ascii, reader));
}

} // namespace zanvo
