#pragma once

#include <QLockFile>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace zanvo {

// Lets a later start of the program hand its files to the first one of this user on this display, over a local
// socket that only the user may reach. Plain sockets rather than Qt's local sockets, which would bring Qt Network and
// the Kerberos and proxy libraries behind it into every start.
class SingleInstance {
public:
    static QString DefaultSocketPath();

    explicit SingleInstance(const QString& socketPath = DefaultSocketPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Makes this the first instance, unless there is one.
    bool Listen(std::function<void(const QStringList&)> open);
    // False when nobody has confirmed them; the caller then opens them itself.
    bool HandOver(const QStringList& absolutePaths) const;

private:
    struct Connection;

    void Accept();
    void Receive(Connection& connection);
    void Drop(Connection& connection);

    QString m_socketPath;
    QLockFile m_lock;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_incoming;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::function<void(const QStringList&)> m_open;
};

} // namespace zanvo
