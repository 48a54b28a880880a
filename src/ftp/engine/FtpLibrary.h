#pragma once

#include "ftp/engine/FtpConnection.h"

#include <QByteArray>

#include <memory>

namespace zanvo {

// What a CFtpConnection does with libcurl: one control connection, and the exchanges on it. Each exchange names the
// whole address of what it works on, and answers false, with the reason in Error, when it fails.
class FtpSession {
public:
    virtual ~FtpSession() = default;

    // Makes `url` (a folder) current.
    virtual bool Enter(const QString& url) = 0;
    // The MLSD listing of the folder `url`.
    virtual bool List(const QString& url, QByteArray& listing) = 0;
    // Sends `command` from the folder `url`.
    virtual bool Quote(const QString& url, const QString& command) = 0;
    // Writes the remote file `url` from `reader`; `ascii` chooses the transfer type.
    virtual bool Upload(const QString& url, bool ascii, const CFtpConnection::Reader& reader) = 0;
    virtual const QString& Error() const = 0;
};

class FtpLibrary {
public:
    static constexpr int kVersion = 2;

    virtual ~FtpLibrary() = default;

    // Sets up libcurl for the process, once; false when it cannot be.
    virtual bool StartSession() const = 0;

    // Logs in with the site's user, password and passive flag at `url`, the server's root folder. The time-out for
    // making a connection covers that alone; the login after it is bounded by the time-out for each answer. The
    // session asks `abort` (which must outlive it) between network steps. Null, with the reason in `error`, when
    // that fails.
    virtual std::unique_ptr<FtpSession> Connect(const CFtpSiteSettings& site, const QString& url,
                                                const FtpSessionOptions& options,
                                                const CFtpConnection::AbortCheck& abort, QString& error) const = 0;
};

// Null, with a line in the warning list and the reason in `error`, when the module cannot be opened.
const FtpLibrary* Ftp(QString* error = nullptr);

} // namespace zanvo
