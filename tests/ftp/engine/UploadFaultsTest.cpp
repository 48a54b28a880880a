#include "ftp/engine/FtpConnection.h"
#include "ftp/engine/UploadEngine.h"
#include "ftp/engine/UploadTexts.h"
#include "ftp/engine/UploadWorker.h"
#include "ftp/progress/UploadProgressDlg.h"
#include "support/FtpTestServer.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <map>

namespace zanvo {
namespace {

// Against a server that is slow to log in, loses the connection or fills its disk, every file is asked for at most
// once, the upload ends by itself, and each file that did not arrive ends with its row failed. The server counts
// what it was asked to store, so nothing here depends on how fast the machine is.
TEST(UploadAgainstAFaultyServer, SendsEachFileAtMostOnceAndEnds)
{
    const struct {
        const char* name;
        FtpServerBehaviour behaviour;
        int maxConcurrent;
        std::vector<std::pair<QString, int>> files; // name and size, in upload order
        std::set<QString> lost;
    } cases[] = {
        {"every login takes 0.8 s",
         {.loginDelayMs = 800},
         3,
         {{u"a.bin"_qs, 20000}, {u"b.bin"_qs, 30000}, {u"c.bin"_qs, 40000}, {u"d.bin"_qs, 5000}},
         {}},
        {"every other login takes 0.8 s",
         {.loginDelayMs = 800, .everyOtherLogin = true},
         3,
         {{u"a.bin"_qs, 20000}, {u"b.bin"_qs, 30000}, {u"c.bin"_qs, 40000}},
         {}},
        {"the connection is lost during a transfer",
         {},
         1,
         {{u"a.bin"_qs, 20000}, {u"drop-b.bin"_qs, 4 << 20}, {u"e.bin"_qs, 30000}},
         {u"drop-b.bin"_qs}},
        {"the disk fills up",
         {.diskBytes = 50000},
         1,
         {{u"a.bin"_qs, 20000}, {u"b.bin"_qs, 20000}, {u"c.bin"_qs, 20000}, {u"d.bin"_qs, 20000}},
         {u"c.bin"_qs, u"d.bin"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FtpTestServer server(c.behaviour);
        ASSERT_TRUE(server.Started());
        CFtpUploadEngine engine;
        server.PointAt(engine.Settings());
        engine.Settings().maxConcurrent = c.maxConcurrent;
        std::map<int, int> last;
        QObject::connect(&engine, &CFtpUploadEngine::RowProgress, [&last](int row, int value) { last[row] = value; });
        const QString folder = QString::fromLatin1(c.name);
        for (const auto& [name, size] : c.files) {
            MakeTestFile(folder + u'/' + name, QByteArray(size, name[0].toLatin1()));
            ASSERT_TRUE(engine.QueueFile(TestPath(folder), {}, name, 2));
        }
        ASSERT_TRUE(engine.StartUpload());
        QDeadlineTimer deadline(120000);
        while (engine.IsUploading() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(engine.IsUploading()) << "the upload did not end";
        EXPECT_EQ(engine.StillUploading(), 0);
        // The window stays only to list the files that did not arrive.
        const CUploadProgressDlg* window = engine.ProgressWindow();
        EXPECT_EQ(window != nullptr, !c.lost.empty());
        // The connection test, one login for each worker, and one more after each file that broke its connection;
        // twice that leaves room for a login that a loaded machine makes too slow.
        EXPECT_LE(server.Logins(), 2 * (1 + c.maxConcurrent + static_cast<int>(c.lost.size())));
        for (int row = 0; row < static_cast<int>(c.files.size()); ++row) {
            const auto& [name, size] = c.files[row];
            SCOPED_TRACE(name.toStdString());
            if (c.lost.count(name)) {
                EXPECT_LE(server.Stores(name), 1);
                EXPECT_EQ(last[row], CUploadWorker::kErrorValue);
                if (window)
                    EXPECT_EQ(window->StateText(row), IDS_FTP_STATE_ERROR.Text());
            } else {
                EXPECT_EQ(server.Stores(name), 1);
                EXPECT_EQ(last[row], CUploadWorker::kDoneValue);
                EXPECT_EQ(FileBytes(server.Root() + u'/' + name), QByteArray(size, name[0].toLatin1()));
            }
        }
    }
}

// The folders of a path are made current from the root down; one that cannot be entered is created, and the two
// ways that can fail are told apart.
TEST(UploadAgainstAFaultyServer, PreparingARemoteFolderTellsCreatingFromEntering)
{
    FtpTestServer server;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(QDir(server.Root()).mkpath(u"kept/unenterable"_qs));
    QFile file(server.Root() + u"/plain"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CFtpSiteSettings site;
    server.PointAt(site);
    CFtpConnection connection;
    ASSERT_TRUE(connection.Open(site));
    const struct {
        const char16_t* path;
        int result;
    } cases[] = {
        {u"/site/img/", 0},
        {u"/kept/", 0},
        {u"/plain/", CUploadWorker::kCannotCreateFolder},
        {u"/kept/unenterable/below/", CUploadWorker::kCannotCreateFolder},
        {u"/site/unenterable/", CUploadWorker::kCannotEnterFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.path).toStdString());
        EXPECT_EQ(MakeRemoteFolderCurrent(connection, QString::fromUtf16(c.path)), c.result);
    }
    EXPECT_TRUE(QFileInfo(server.Root() + u"/site/img"_qs).isDir());
    EXPECT_TRUE(QFileInfo(server.Root() + u"/site/unenterable"_qs).isDir());
}

} // namespace
} // namespace zanvo
