#include "app/startup/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace zanvo {

namespace {

constexpr int kPatienceMs = 5000;
constexpr int kRetryMs = 50;
constexpr qint64 kLongestMessage = 1 << 20;
// Each path ends in a zero byte, and the message in a second one.
constexpr QByteArrayView kEndOfMessage("\0\0", 2);
constexpr char kConfirmation = '!';

void Receive(QLocalSocket& socket, const std::function<void(const QStringList&)>& open)
{
    if (!socket.peek(kLongestMessage).endsWith(kEndOfMessage)) {
        if (socket.bytesAvailable() >= kLongestMessage)
            socket.abort();
        return;
    }
    QStringList paths = QString::fromUtf8(socket.readAll()).split(QChar(), Qt::SkipEmptyParts);
    paths.removeIf([](const QString& path) { return !QDir::isAbsolutePath(path); });
    socket.putChar(kConfirmation);
    socket.flush();
    open(paths);
}

} // namespace

QString SingleInstance::DefaultSocketPath()
{
    const QByteArray display = qgetenv("WAYLAND_DISPLAY") + qgetenv("DISPLAY");
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/ZanvoStudioSingleInstance-"_qs +
           QString::fromLatin1(QCryptographicHash::hash(display, QCryptographicHash::Sha1).toHex().left(8));
}

SingleInstance::SingleInstance(const QString& socketPath) : m_socketPath(socketPath), m_lock(socketPath + u".lock"_qs)
{
    // Only the death of its owner makes the lock stale.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::Listen(std::function<void(const QStringList&)> open)
{
    if (!m_lock.tryLock())
        return false;
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, [this, open] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, [socket, open] { Receive(*socket, open); });
        }
    });
    if (!m_server.listen(m_socketPath))
        m_lock.unlock();
    return m_server.isListening();
}

bool SingleInstance::HandOver(const QStringList& absolutePaths) const
{
    // The first instance may hold the lock and not be listening yet.
    QLocalSocket socket;
    const QDeadlineTimer deadline(kPatienceMs);
    for (socket.connectToServer(m_socketPath); !socket.waitForConnected(kPatienceMs);
         socket.connectToServer(m_socketPath)) {
        if (deadline.hasExpired() || !QFile::exists(m_lock.fileName()))
            return false;
        QThread::msleep(kRetryMs);
    }
    socket.write(absolutePaths.join(QChar()).toUtf8() + kEndOfMessage.toByteArray());
    return socket.waitForReadyRead(kPatienceMs) && socket.read(1) == QByteArray(1, kConfirmation);
}

} // namespace zanvo
