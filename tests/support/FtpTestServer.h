#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zanvo {

// A real FTP server on loopback, serving a fresh folder to the user "alice" with the password "secret". It starts
// on a free port and stops with the object. It takes a file whose name begins "refused-close" in whole and then
// answers its close with an error, and a folder named "unlistable" can be entered but not listed.
class FtpTestServer {
public:
    FtpTestServer();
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
    // The most control connections the server has seen open at once.
    int PeakConnections();
    void Stop();

private:
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
};

} // namespace zanvo
