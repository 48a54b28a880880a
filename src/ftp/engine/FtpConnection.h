#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zanvo {

struct CFtpSiteSettings;
class FtpSession;

// One FTP control connection, kept open between the operations that use it. Remote paths are absolute and use "/".
// A name that holds a line break or another control character is refused before anything is sent, since it would
// end the command it is part of.
// One entry of a remote folder listing.
struct RemoteListing {
    QString name;
    bool folder = false;
    uint64_t size = 0;
    int64_t lastWriteMs = 0; // milliseconds since 1970, UTC; 0 when the server gives none
};

// How a connection reaches its server.
struct FtpSessionOptions {
    int connectTimeoutMs = 0; // for the making of each connection alone; 0 for the network's own limit
    int ioTimeoutMs = 0;      // for each answer and for a transfer that moves nothing; 0 for none
    bool direct = false;      // past any proxy that the environment names
};

class CFtpConnection {
public:
    // Answers the bytes written into `buffer` (at most `capacity`), 0 at the end, or -1 to abort.
    using Reader = std::function<int64_t(char* buffer, int64_t capacity)>;
    // Asked between network steps; true ends the operation.
    using AbortCheck = std::function<bool()>;

    CFtpConnection();
    ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    // Logs in with the site's host, port, user, password and passive flag, as given: the caller has already
    // replaced them for an anonymous login.
    bool Open(const CFtpSiteSettings& site, const FtpSessionOptions& options = {});
    void Close();
    bool IsOpen() const { return m_session != nullptr; }

    // Makes `folder` current.
    bool SetCurrentFolder(const QString& folder);
    // Writes the remote file `name` in the current folder; `ascii` chooses the transfer type.
    bool WriteFile(const QString& name, bool ascii, const Reader& reader);

    // Lists `folder` with MLSD, without "." and "..".
    bool ListFolder(const QString& folder, std::vector<RemoteListing>& entries);
    // Creates the folder `path`; its parent must exist.
    bool MakeFolder(const QString& path);
    // Deletes the file or the empty folder `path`.
    bool Remove(const QString& path, bool folder);

    void SetAbortCheck(AbortCheck check) { m_abort = std::move(check); }
    // The last failure in words.
    const QString& ErrorText() const { return m_error; }

    static bool IsSafeName(QStringView name);
    // Sets up the network library for the process, once; false when it cannot be, and no connection can be made.
    static bool StartSession();

private:
    // The folder's path ending in "/"; false, with the reason, when there is no connection or FTP cannot send it.
    bool CheckedFolderPath(const QString& folder, QString& path);
    bool Command(const QString& folder, const QString& command);
    // Sends `verb` with the last name of `path`, from the folder that holds it.
    bool CommandOn(const QString& path, const QString& verb);
    QString Url(const QString& path) const;
    // Takes the session's reason of a failed exchange.
    bool Outcome(bool ok);

    std::unique_ptr<FtpSession> m_session;
    QString m_origin; // scheme, host and port
    QString m_current = QStringLiteral("/");
    QString m_error;
    AbortCheck m_abort;
};

// The host as a name that a URL can carry: without "ftp://" and without a trailing "/".
QString PlainHost(const QString& host);

// The entries of an MLSD reply, without the folder itself and its parent.
std::vector<RemoteListing> ParseMlsd(const QByteArray& text);

} // namespace zanvo
