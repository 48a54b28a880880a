#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zanvo {

// How the test server misbehaves.
struct FtpServerBehaviour {
    int loginDelayMs = 0;         // before the answer to a login
    bool everyOtherLogin = false; // the delay only for the second login, the fourth and so on
    int64_t diskBytes = -1;       // the room for all stored files together; -1 for no limit
};

// A real FTP server on loopback, serving a fresh folder to the user "alice" with the password "secret". It starts
// on a free port and stops with the object. It takes a file whose name begins "refused-close" in whole and then
// answers its close with an error, a file whose name begins "drop-" loses the connection part way, a folder named
// "unlistable" can be entered but not listed, and one named "unenterable" can be made but not entered.
class FtpTestServer {
public:
    explicit FtpTestServer(const FtpServerBehaviour& behaviour = {});
    ~FtpTestServer();

    bool Started() const { return m_port > 0; }
    int Port() const { return m_port; }
    // Points a site's settings at this server as its user.
    template <class Site>
    void PointAt(Site& site) const
    {
        site.host = QStringLiteral("127.0.0.1");
        site.port = m_port;
        site.user = QStringLiteral("alice");
        site.password = QStringLiteral("secret");
    }
    QString Root() const { return m_root.path(); }
    // How often the server was asked to store a file of that name, and how many logins it has seen.
    int Stores(const QString& name);
    // The names of the files that the server was asked to store, in the order it was asked.
    QStringList Stored();
    int Logins();
    void Stop();

private:
    QStringList Events();

    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
};

} // namespace zanvo
