#include "ftp/engine/UploadEngine.h"

#include "support/FtpTestServer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <map>

namespace zanvo {
namespace {

// The close of the remote file is part of its transfer: a server that refuses it has not taken the file.
TEST(UploadClose, AFileWhoseCloseIsRefusedFailsItsRow)
{
    FtpTestServer server;
    ASSERT_TRUE(server.Started());
    CFtpUploadEngine engine;
    auto& site = engine.Settings();
    server.PointAt(site);
    site.maxConcurrent = 1;
    std::map<int, int> last;
    QObject::connect(&engine, &CFtpUploadEngine::RowProgress, [&last](int row, int value) { last[row] = value; });
    MakeTestFile(u"close/ok.bin"_qs, "kept");
    MakeTestFile(u"close/refused-close.bin"_qs, QByteArray(10000, 'r'));
    ASSERT_TRUE(engine.QueueFile(TestPath(u"close"_qs), {}, u"refused-close.bin"_qs, 2));
    ASSERT_TRUE(engine.QueueFile(TestPath(u"close"_qs), {}, u"ok.bin"_qs, 2));
    ASSERT_TRUE(engine.StartUpload());
    QDeadlineTimer deadline(20000);
    while (engine.IsUploading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(engine.IsUploading());
    // Upload order is by name: ok.bin is row 0, and it goes on after the refusal's row.
    EXPECT_EQ(last[0], CUploadWorker::kDoneValue);
    EXPECT_EQ(last[1], CUploadWorker::kErrorValue);
    EXPECT_EQ(FileBytes(server.Root() + u"/ok.bin"_qs), "kept");
    // Every byte reached the server before it refused the close.
    EXPECT_EQ(FileBytes(server.Root() + u"/refused-close.bin"_qs).size(), 10000);
}

} // namespace
} // namespace zanvo
