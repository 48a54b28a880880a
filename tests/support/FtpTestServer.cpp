#include "support/FtpTestServer.h"

#include <QFile>

namespace zanvo {
namespace {

constexpr char kServer[] = R"(
import logging, os, sys, threading, warnings
logging.basicConfig(level=logging.ERROR)
warnings.simplefilter("ignore")
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer
root, peak_file = sys.argv[1], sys.argv[2]
auth = DummyAuthorizer()
auth.add_user("alice", "secret", root, perm="elradfmwMT")
auth.add_anonymous(root, perm="elradfmw")
state = {"open": 0, "peak": 0}
lock = threading.Lock()
class Handler(FTPHandler):
    def on_connect(self):
        with lock:
            state["open"] += 1
            state["peak"] = max(state["peak"], state["open"])
            open(peak_file, "w").write(str(state["peak"]))
    def on_disconnect(self):
        with lock:
            state["open"] -= 1
    # A file whose name begins "refused-close" is taken in whole and then refused when it is closed.
    def ftp_STOR(self, file, mode="w"):
        self.refuse_close = os.path.basename(file).startswith("refused-close")
        return FTPHandler.ftp_STOR(self, file, mode)
    # A folder named "unlistable" can be entered but not listed.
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

FtpTestServer::FtpTestServer()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The Debian interpreter, which has the server package, before any other on the path.
    const QString python = QFile::exists(u"/usr/bin/python3"_qs) ? u"/usr/bin/python3"_qs : u"python3"_qs;
    m_process.start(python, {u"-c"_qs, QString::fromLatin1(kServer), m_root.path(), m_root.filePath(u".peak"_qs)});
    if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(10000))
        return;
    m_port = m_process.readLine().trimmed().toInt();
}

FtpTestServer::~FtpTestServer()
{
    Stop();
}

int FtpTestServer::PeakConnections()
{
    QFile file(m_root.filePath(u".peak"_qs));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}

void FtpTestServer::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

} // namespace zanvo
