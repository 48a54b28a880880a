/*
 * Runs a small FTP server as a Python child process and lets tests ask what it has seen. The
 * constructor hands the script over as text, with the served folder, the path of an events file
 * and the chosen misbehaviour as arguments; the script binds a free port and prints its number,
 * which is the sign that it is ready. After that the server reports through the events file, to
 * which it appends a line per login and per store request, and the query methods read that file
 * again from the start on every call. Closing the script's standard input ends it.
 */
#include "support/FtpTestServer.h"

#include <QFile>

namespace zanvo {
namespace {

// The raw string ends at the first closing parenthesis that is directly followed by a double
// quote, so the script must not contain that pair. The lock covers the counters and the events
// file, since connections run in threads of their own; the login delay sleeps outside it, so one
// slow login does not hold up the others.
constexpr char kServer[] = R"(
import errno, logging, os, sys, threading, time, warnings
logging.basicConfig(level=logging.ERROR)
warnings.simplefilter("ignore")
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import ThreadedFTPServer
root, events_file = sys.argv[1], sys.argv[2]
login_delay, every_other_login, disk_bytes = float(sys.argv[3]), sys.argv[4] == "1", int(sys.argv[5])
auth = DummyAuthorizer()
auth.add_user("alice", "secret", root, perm="elradfmwMT")
auth.add_anonymous(root, perm="elradfmw")
state = {"logins": 0, "used": 0}
lock = threading.Lock()
def event(line):
    with open(events_file, "a") as events:
        events.write(line + "\n")
# Past disk_bytes stored in all, every write fails as on a full disk.
class LimitedFile:
    def __init__(self, file):
        self._file = file
    def __getattr__(self, name):
        return getattr(self._file, name)
    def write(self, chunk):
        with lock:
            if state["used"] + len(chunk) > disk_bytes:
                raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
            state["used"] += len(chunk)
        return self._file.write(chunk)
class Disk(AbstractedFS):
    def open(self, filename, mode):
        file = AbstractedFS.open(self, filename, mode)
        return LimitedFile(file) if disk_bytes >= 0 and "w" in mode else file
# A file whose name begins "drop-" loses the whole connection once 16 KB of it have come.
class DTP(DTPHandler):
    def handle_read(self):
        DTPHandler.handle_read(self)
        name = os.path.basename(getattr(self.file_obj, "name", "") or "")
        if name.startswith("drop-") and self.tot_bytes_received >= 16384 and not self.cmd_channel._closed:
            self.cmd_channel.close()
    handle_read_event = handle_read
class Handler(FTPHandler):
    dtp_handler = DTP
    abstracted_fs = Disk
    # The answer to a login waits login_delay seconds: for every login, or for every other one from the second.
    def ftp_PASS(self, line):
        with lock:
            count = state["logins"]
            state["logins"] += 1
            event("LOGIN")
        if login_delay > 0 and (not every_other_login or count % 2 == 1):
            time.sleep(login_delay)
        return FTPHandler.ftp_PASS(self, line)
    # A file whose name begins "refused-close" is taken in whole and then refused when it is closed.
    def ftp_STOR(self, file, mode="w"):
        with lock:
            event("STOR " + os.path.basename(file))
        self.refuse_close = os.path.basename(file).startswith("refused-close")
        return FTPHandler.ftp_STOR(self, file, mode)
    # A folder named "unlistable" can be entered but not listed.
    # A folder named "unenterable" can be made but not entered.
    def ftp_CWD(self, path):
        if os.path.basename(path.rstrip("/")) == "unenterable":
            self.respond("550 Not enterable.")
            return
        return FTPHandler.ftp_CWD(self, path)
    def ftp_MLSD(self, path):
        if os.path.basename(path.rstrip("/")) == "unlistable":
            self.respond("550 Listing refused.")
            return
        return FTPHandler.ftp_MLSD(self, path)
    def respond(self, resp, logfun=logging.debug):
        if resp.startswith("226") and getattr(self, "refuse_close", False):
            self.refuse_close = False
            resp = "451 Requested action aborted: local error in processing."
        FTPHandler.respond(self, resp, logfun)
Handler.authorizer = auth
Handler.permit_foreign_addresses = True
server = ThreadedFTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
threading.Thread(target=lambda: (sys.stdin.read(), server.close_all()), daemon=True).start()
server.serve_forever(timeout=0.2)
)";

} // namespace

// Blocks until the server has printed its port. On a failed start or a timeout the port stays 0,
// so Started() answers false.
FtpTestServer::FtpTestServer(const FtpServerBehaviour& behaviour)
{
    // Python's errors go to the test's own output, while standard output stays readable here for
    // the port.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The Debian interpreter, which has the server package, before any other on the path.
    const QString python = QFile::exists(u"/usr/bin/python3"_qs) ? u"/usr/bin/python3"_qs : u"python3"_qs;
    // The order must match sys.argv[1] to sys.argv[5] in the script. A delay of 1500 ms is passed
    // as "1.5", in seconds.
    m_process.start(python, {u"-c"_qs, QString::fromLatin1(kServer), m_root.path(), m_root.filePath(u".events"_qs),
                             QString::number(behaviour.loginDelayMs / 1000.0),
                             behaviour.everyOtherLogin ? u"1"_qs : u"0"_qs, QString::number(behaviour.diskBytes)});
    if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(10000))
        return;
    m_port = m_process.readLine().trimmed().toInt();
}

FtpTestServer::~FtpTestServer()
{
    Stop();
}

QStringList FtpTestServer::Events()
{
    // The file appears with the first event, so failing to open it counts as no events.
    QFile file(m_root.filePath(u".events"_qs));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

int FtpTestServer::Stores(const QString& name)
{
    // Whole lines are compared, so "a" does not count "ab". The script logs base names, so files
    // of one name in different folders are counted together.
    return static_cast<int>(Events().count(u"STOR "_qs + name));
}

QStringList FtpTestServer::Stored()
{
    QStringList names;
    for (const QString& line : Events()) {
        if (line.startsWith(u"STOR "))
            names.append(line.mid(5));
    }
    return names;
}

int FtpTestServer::Logins()
{
    // The script logs a login before it checks the password and before the delay, so refused
    // logins count too.
    return static_cast<int>(Events().count(u"LOGIN"_qs));
}

void FtpTestServer::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The script's reading thread sees the end of its input and closes the server; if that takes
    // over 3 seconds the process is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

} // namespace zanvo
