#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QStringList>

#include <functional>

namespace zanvo {

// Lets a later start of the program hand its files to the first one of this user on this display.
class SingleInstance {
public:
    static QString DefaultSocketPath();

    explicit SingleInstance(const QString& socketPath = DefaultSocketPath());

    // Makes this the first instance, unless there is one.
    bool Listen(std::function<void(const QStringList&)> open);
    // False when nobody has confirmed them; the caller then opens them itself.
    bool HandOver(const QStringList& absolutePaths) const;

private:
    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
};

} // namespace zanvo
