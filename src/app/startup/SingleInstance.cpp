/*
 * Lets the first instance on a socket path receive the files that later ones were started with. A
 * lock file decides who is first, and the socket only carries messages. In Listen the owner of the
 * lock starts serving from the event loop: Accept makes a Connection for each client, Receive
 * collects its message and confirms it, and Drop ends it. HandOver is the sending side and blocks
 * its caller until the answer comes or its patience runs out.
 */
#include "app/startup/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zanvo {

namespace {

// Applies to connecting and again to waiting for the answer, so HandOver can take about twice as
// long.
constexpr int kPatienceMs = 5000;
constexpr int kRetryMs = 50;
constexpr qsizetype kLongestMessage = 1 << 20;
constexpr int kBacklog = 8;
// Each path ends in a zero byte, and the message in a second one.
constexpr QByteArrayView kEndOfMessage("\0\0", 2);
constexpr char kConfirmation = '!';

// False when the path does not fit a socket address.
bool AddressOf(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // The comparison leaves room for the final zero, which comes from clearing the address: Linux
    // has 108 bytes here, so 107 is the longest path.
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

int ConnectTo(const QString& path)
{
    sockaddr_un address;
    if (!AddressOf(path, address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

bool SendAll(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        // If the other side has gone, the flag turns a SIGPIPE, which would end the program, into
        // an error. A call may also send just a part; the loop goes on with the rest.
        const ssize_t sent = send(fd, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes = bytes.sliced(sent);
    }
    return true;
}

// Bound in a folder of the user's own and then moved into place, so that nobody else can reach the socket even for
// a moment.
int ListenAt(const QString& path)
{
    sockaddr_un target;
    sockaddr_un address;
    // Lies beside the target, so that the rename stays within one file system. It is deleted on
    // return, when the socket has already been moved out.
    QTemporaryDir folder(path + u"-XXXXXX"_qs);
    if (!AddressOf(path, target) || !folder.isValid() || !AddressOf(folder.filePath(u"s"_qs), address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // The rename comes last: whoever finds the socket at its final path finds it listening.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || listen(fd, kBacklog) != 0 ||
        rename(address.sun_path, target.sun_path) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

struct SingleInstance::Connection {
    int fd = -1;
    QByteArray received;
    std::unique_ptr<QSocketNotifier> notifier;
};

// The hash gives each display a socket, and so a first instance, of its own.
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

SingleInstance::~SingleInstance()
{
    for (const auto& connection : m_connections)
        close(connection->fd);
    if (m_listener >= 0) {
        // The notifier goes before its descriptor is closed. The lock is a member and is released
        // after this body, so the file removed below cannot be the socket of a successor.
        m_incoming.reset();
        close(m_listener);
        QFile::remove(m_socketPath);
    }
}

bool SingleInstance::Listen(std::function<void(const QStringList&)> open)
{
    // A repeated call keeps the first callback and ignores the new one.
    if (m_listener >= 0)
        return true;
    if (!m_lock.tryLock())
        return false;
    // Whoever held the lock before has gone, and left the socket behind.
    QFile::remove(m_socketPath);
    m_listener = ListenAt(m_socketPath);
    if (m_listener < 0) {
        // Releasing it lets a later start try again.
        m_lock.unlock();
        return false;
    }
    m_open = std::move(open);
    m_incoming = std::make_unique<QSocketNotifier>(m_listener, QSocketNotifier::Read);
    QObject::connect(m_incoming.get(), &QSocketNotifier::activated, [this] { Accept(); });
    return true;
}

void SingleInstance::Accept()
{
    // Takes every waiting client until accept4 fails, which on this non-blocking socket it also
    // does when none is left.
    for (int fd; (fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        // Points at the object on the heap, so it stays valid when the vector grows or other
        // connections are erased.
        Connection* reading = connection.get();
        QObject::connect(reading->notifier.get(), &QSocketNotifier::activated, [this, reading] { Receive(*reading); });
        m_connections.push_back(std::move(connection));
    }
}

void SingleInstance::Receive(Connection& connection)
{
    char buffer[4096];
    bool ended = false;
    for (;;) {
        const ssize_t got = recv(connection.fd, buffer, sizeof(buffer), 0);
        if (got < 0 && errno == EINTR)
            continue;
        // EAGAIN only means that nothing more has come yet. The connection then stays, and the
        // notifier calls again.
        ended = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        if (got <= 0)
            break;
        connection.received.append(buffer, got);
    }
    if (!connection.received.endsWith(kEndOfMessage)) {
        if (ended || connection.received.size() >= kLongestMessage)
            Drop(connection);
        return;
    }
    // "/a.zvo", zero, "/b.zvo", zero, zero becomes two paths, as the empty parts are skipped. Two
    // zeros alone give an empty list, and the callback still runs with it.
    QStringList paths = QString::fromUtf8(connection.received).split(QChar(), Qt::SkipEmptyParts);
    paths.removeIf([](const QString& path) { return !QDir::isAbsolutePath(path); });
    // Confirmed before the files are opened, so that the sender does not wait for that. Drop then
    // destroys `connection`, and nothing after it may use the reference.
    SendAll(connection.fd, QByteArrayView(&kConfirmation, 1));
    Drop(connection);
    if (m_open)
        m_open(paths);
}

void SingleInstance::Drop(Connection& connection)
{
    // The notifier is in the middle of its signal.
    connection.notifier->setEnabled(false);
    // Released first, or erasing the connection would delete the notifier at once.
    connection.notifier.release()->deleteLater();
    close(connection.fd);
    std::erase_if(m_connections, [&connection](const auto& kept) { return kept.get() == &connection; });
}

bool SingleInstance::HandOver(const QStringList& absolutePaths) const
{
    // The first instance may hold the lock and not be listening yet.
    const QDeadlineTimer deadline(kPatienceMs);
    int fd = -1;
    while ((fd = ConnectTo(m_socketPath)) < 0) {
        // With no lock file there is no instance to wait for.
        if (deadline.hasExpired() || !QFile::exists(m_lock.fileName()))
            return false;
        QThread::msleep(kRetryMs);
    }
    const QByteArray message = absolutePaths.join(QChar()).toUtf8() + kEndOfMessage.toByteArray();
    char answer = 0;
    pollfd wait{fd, POLLIN, 0};
    // False does not prove that nothing arrived: the confirmation may merely have come too late.
    const bool confirmed = SendAll(fd, message) && poll(&wait, 1, kPatienceMs) == 1 && recv(fd, &answer, 1, 0) == 1 &&
                           answer == kConfirmation;
    close(fd);
    return confirmed;
}

} // namespace zanvo
