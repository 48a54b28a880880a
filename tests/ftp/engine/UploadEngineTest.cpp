/*
 * Runs the upload engine against an FTP server on the loopback address and compares two views of
 * each run: what the engine reports, and what ends up under the server's root folder. The shared
 * fixture writes local files, points the engine's settings at the server and records the progress
 * of each row. A typical case queues files by folder and name, calls StartUpload, and then
 * processes events until IsUploading turns false, because progress and the end of an upload are
 * observed through the event loop. Row numbers follow the upload order, not the order of queueing.
 * The last cases check path joining, remote folder operations and listing parsing without an
 * upload.
 */
#include "ftp/engine/UploadEngine.h"
#include "ftp/engine/FtpConnection.h"
#include "ftp/engine/UploadTexts.h"
#include "ftp/progress/TransferAnimation.h"
#include "ftp/progress/UploadProgressDlg.h"
#include "support/FtpTestServer.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <map>

#include <sys/stat.h>

namespace zanvo {
namespace {

class UploadEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server.Started());
        auto& site = engine.Settings();
        site.host = u"ftp://127.0.0.1"_qs;
        site.port = server.Port();
        site.user = u"alice"_qs;
        site.password = u"secret"_qs;
        // A later value overwrites lastValue, but a row that once reported the error value stays
        // in failedRows, so a failure cannot be hidden by what follows it.
        QObject::connect(&engine, &CFtpUploadEngine::RowProgress, [this](int row, int value) {
            lastValue[row] = value;
            if (value == CUploadWorker::kErrorValue)
                failedRows.insert(row);
        });
    }

    // Runs the event loop until the upload has ended; false on a time-out.
    bool WaitForEnd(int ms = 20000)
    {
        // The deadline is checked between passes of the event loop; the 20 ms below limit one
        // pass, not the whole wait.
        QDeadlineTimer deadline(ms);
        while (engine.IsUploading() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The state is read again instead of the deadline, so an upload that ends in the last pass
        // still counts as ended.
        return !engine.IsUploading();
    }

    // Returns the full path of the new file. The "local/" prefix is the same folder that
    // LocalFolder() names, so a bare name given here can go to QueueFile together with
    // LocalFolder().
    QString Local(const QString& name, const QByteArray& bytes) { return MakeTestFile(u"local/"_qs + name, bytes); }
    QString LocalFolder() const { return TestPath(u"local"_qs); }
    // The slash is added here, so callers pass paths relative to the server's root, without a
    // leading one.
    QByteArray Remote(const QString& path) const { return FileBytes(server.Root() + u'/' + path); }

    FtpTestServer server;
    CFtpUploadEngine engine;
    // Reading a row that has not reported yet inserts 0, which lets the wait loops compare
    // lastValue[0] before the first signal has come.
    std::map<int, int> lastValue;
    std::set<int> failedRows;
};

TEST_F(UploadEngineTest, UploadsIntoMissingFoldersInBothModes)
{
    // Both rounds use the same engine and server, but each has its own remote folder, so the
    // second round cannot pass on files that the first one left.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        const QString folder = passive ? u"site/pasv"_qs : u"site/port"_qs;
        engine.Settings().passive = passive;
        engine.Settings().uploadFolder = folder; // no leading "/"
        const QByteArray big(20000, 'x');
        Local(u"movie.swf"_qs, big);
        Local(u"img/pic.png"_qs, "PNG");
        ASSERT_TRUE(engine.QueueFile(LocalFolder(), {}, u"movie.swf"_qs, 0));
        ASSERT_TRUE(engine.QueueFile(LocalFolder(), u"img"_qs, u"pic.png"_qs, 2));
        ASSERT_TRUE(engine.StartUpload());
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(Remote(folder + u"/movie.swf"_qs), big);
        EXPECT_EQ(Remote(folder + u"/img/pic.png"_qs), "PNG");
        // The queue must be empty again here, or the next round would send these files a second
        // time along with its own.
        EXPECT_TRUE(engine.Queue().empty());
        EXPECT_EQ(engine.StillUploading(), 0);
        // failedRows is not cleared between the rounds, so the second check covers both.
        EXPECT_TRUE(failedRows.empty());
    }
    EXPECT_TRUE(Recorded().messages.empty());
}

TEST_F(UploadEngineTest, StartsNoMoreWorkersThanTheSettingAllows)
{
    engine.Settings().maxConcurrent = 2;
    // Each file has its own fill byte, from 'a' for f0.bin to 'f' for f5.bin, so contents that got
    // mixed between parallel workers would show. section(u'/', -1) cuts the path from Local down
    // to its last part, such as "f0.bin".
    for (int i = 0; i < 6; ++i)
        engine.QueueFile(LocalFolder(), {},
                         Local(u"f%1.bin"_qs.arg(i), QByteArray(3000, char('a' + i))).section(u'/', -1), 2);
    ASSERT_TRUE(engine.StartUpload());
    // No events have been processed since the start, so this is the number of workers started at
    // once: two, although six files are queued.
    EXPECT_EQ(engine.StillUploading(), 2);
    ASSERT_TRUE(WaitForEnd());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Remote(u"f%1.bin"_qs.arg(i)), QByteArray(3000, char('a' + i)));
    // One login for the connection test, and one for each worker.
    EXPECT_LE(server.Logins(), 3);
}

// Upload order is by name in code units, so upper case comes before lower case; the rows follow that order.
TEST_F(UploadEngineTest, UploadsInCodeUnitOrderOfTheNames)
{
    // With a single worker the files are stored one after another, which makes the order on the
    // server comparable with the order of the rows.
    engine.Settings().maxConcurrent = 1;
    Local(u"b.swf"_qs, "b");
    Local(u"A.swf"_qs, "A");
    // Queued in the reverse of the expected order, so keeping the queueing order would fail the
    // test.
    engine.QueueFile(LocalFolder(), {}, u"b.swf"_qs, 2);
    engine.QueueFile(LocalFolder(), {}, u"A.swf"_qs, 2);
    ASSERT_TRUE(engine.StartUpload());
    ASSERT_NE(engine.ProgressWindow(), nullptr);
    ASSERT_EQ(engine.ProgressWindow()->Rows().size(), 2u);
    EXPECT_EQ(engine.ProgressWindow()->Rows()[0].name, u"A.swf");
    EXPECT_EQ(engine.ProgressWindow()->Rows()[1].name, u"b.swf");
    ASSERT_TRUE(WaitForEnd());
    const QStringList stores = server.Stored();
    EXPECT_EQ(stores, (QStringList{u"A.swf"_qs, u"b.swf"_qs}));
}

TEST_F(UploadEngineTest, WrongPasswordShowsMessage27AndStartsNothing)
{
    engine.Settings().password = u"wrong"_qs;
    Local(u"a.txt"_qs, "a");
    engine.QueueFile(LocalFolder(), {}, u"a.txt"_qs, 0);
    EXPECT_FALSE(engine.StartUpload());
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().messages[0].text, IDS_FTP_CANNOT_CONNECT.Text());
    EXPECT_EQ(Recorded().messages[0].caption, u"Zanvo FTP - ftp://127.0.0.1");
    EXPECT_FALSE(engine.IsUploading());
    EXPECT_EQ(engine.StillUploading(), 0);
    EXPECT_EQ(engine.ProgressWindow(), nullptr);
    // A failed start leaves the file in the queue.
    EXPECT_EQ(engine.Queue().size(), 1u);
}

// The site dialog's test says whether the connection works; a failure gives the server's reason, then the general
// error once.
TEST_F(UploadEngineTest, ATestThatShowsItsResultSaysItOnce)
{
    // With false as the first argument the result is shown in a message; with true the test stays
    // silent, as WithoutANetworkSessionNothingConnects checks.
    EXPECT_TRUE(engine.TestConnection(false, true));
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().messages[0].text, IDS_FTP_CONNECTION_OK.Text());
    EXPECT_EQ(Recorded().messages[0].icon, MessageIcon::Information);
    // A successful test does not leave the engine connected.
    EXPECT_FALSE(engine.IsConnected());

    Recorded().messages.clear();
    engine.Settings().password = u"wrong"_qs;
    EXPECT_FALSE(engine.TestConnection(false, true));
    ASSERT_EQ(Recorded().messages.size(), 2u);
    // The first text is the server's own reason, so the test does not fix its wording; it must
    // merely be present and differ from the general error.
    EXPECT_FALSE(Recorded().messages[0].text.isEmpty());
    EXPECT_NE(Recorded().messages[0].text, IDS_FTP_GENERAL_ERROR.Text());
    EXPECT_EQ(Recorded().messages[1].text, IDS_FTP_GENERAL_ERROR.Text());
    EXPECT_EQ(Recorded().messages[1].caption, u"Zanvo FTP - ftp://127.0.0.1");
}

TEST_F(UploadEngineTest, EmptyQueueStartsNothingAfterAGoodTest)
{
    // The settings are valid, so the false comes from the empty queue, and it is not reported as
    // an error.
    EXPECT_FALSE(engine.StartUpload());
    EXPECT_TRUE(Recorded().messages.empty());
}

// At the end the window stays with the file that did not arrive; when the modal window that it belonged to closes, it
// goes on by itself, and Cancel then closes it.
TEST_F(UploadEngineTest, VanishedFileFailsItsRowAndTheRestGoOn)
{
    // The dialog is shown before the upload starts because the progress window takes the modal
    // window of that moment as its parent, which is checked further down.
    QDialog owner;
    owner.setWindowModality(Qt::ApplicationModal);
    owner.show();
    engine.Settings().maxConcurrent = 1;
    const QString gone = Local(u"a-gone.txt"_qs, "gone");
    Local(u"b-kept.txt"_qs, "kept");
    engine.QueueFile(LocalFolder(), {}, u"a-gone.txt"_qs, 0);
    engine.QueueFile(LocalFolder(), {}, u"b-kept.txt"_qs, 0);
    // The file is removed after queueing, since QueueFile refuses a missing file; this way the
    // failure happens during the upload.
    QFile::remove(gone);
    ASSERT_TRUE(engine.StartUpload());
    QDeadlineTimer deadline(10000);
    // Stops as soon as row 0 fails, so that the window's state text can be checked before waiting
    // for the end.
    while (lastValue[0] != CUploadWorker::kErrorValue && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(engine.ProgressWindow(), nullptr);
    EXPECT_EQ(engine.ProgressWindow()->StateText(0), IDS_FTP_STATE_ERROR.Text());
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(failedRows, std::set<int>{0});
    EXPECT_EQ(Remote(u"b-kept.txt"_qs), "kept");
    EXPECT_FALSE(QFile::exists(server.Root() + u"/a-gone.txt"_qs));

    // QPointer turns null when the window is deleted, which is how the end of this test sees the
    // deletion without touching a dangling pointer.
    const QPointer<CUploadProgressDlg> window = engine.ProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_EQ(window->StateText(0), IDS_FTP_STATE_ERROR.Text());
    // The failed row keeps a place in the visible list, while the row that arrived has -1, meaning
    // no place in it.
    EXPECT_EQ(window->Rows()[0].listIndex, 0);
    EXPECT_EQ(window->Rows()[1].listIndex, -1);
    EXPECT_FALSE(window->Animation()->IsPlaying());
    EXPECT_EQ(window->findChild<QPushButton*>()->text(), IDS_FTP_CLOSE.Text());
    owner.reject();
    // The window must have let go of its parent: Qt deletes children with their parent, and a
    // child left on this stack-allocated dialog would go with it.
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    window->reject();
    // An object released with deleteLater goes away when its DeferredDelete event is delivered;
    // sending that event here makes the check below independent of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(engine.ProgressWindow(), nullptr);
}

TEST_F(UploadEngineTest, LineBreakInANameReachesNoCommand)
{
    Local(u"ok.txt"_qs, "ok");
    engine.QueueFile(LocalFolder(), {}, u"ok.txt"_qs, 0);
    QFile victim(server.Root() + u"/victim.txt"_qs);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.close();
    // FTP commands end at a line break, so if this name were sent unchanged, the server would read
    // "DELE victim.txt" as a command of its own.
    engine.Settings().uploadFolder = u"/a\r\nDELE victim.txt"_qs;
    ASSERT_TRUE(engine.StartUpload());
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(failedRows, std::set<int>{0});
    // The victim survives and is the sole entry, so neither the folder nor ok.txt was created in
    // the root.
    EXPECT_EQ(QDir(server.Root()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"victim.txt"_qs});
}

TEST_F(UploadEngineTest, StopEndsTheRowsAndKeepsTheWindowResponsive)
{
    engine.Settings().maxConcurrent = 1;
    // 64 MiB is large enough that the transfer should still be running when the stop comes.
    Local(u"big.bin"_qs, QByteArray(64 * 1024 * 1024, 'z'));
    engine.QueueFile(LocalFolder(), {}, u"big.bin"_qs, 2);
    ASSERT_TRUE(engine.StartUpload());
    QDeadlineTimer deadline(10000);
    while (lastValue[0] < 4096 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The loop also ends on a time-out, so this confirms that bytes were really flowing before the
    // stop is timed.
    ASSERT_GE(lastValue[0], 4096);
    QElapsedTimer clock;
    clock.start();
    engine.StopUpload();
    // The wait is bounded; the bound here leaves room for a loaded machine.
    EXPECT_LT(clock.elapsed(), 2 * CFtpUploadEngine::kStopWaitMs);
    EXPECT_EQ(engine.StillUploading(), 0);
    ASSERT_TRUE(WaitForEnd());
    // Unlike after a failed file, no window stays open after a stop.
    EXPECT_EQ(engine.ProgressWindow(), nullptr);
    // The row ends with the bytes that were sent, and the partial file is closed on the server.
    EXPECT_GT(lastValue[0], 0);
    // The full size is 67108864 bytes; a smaller last value shows that the row ended part of the
    // way through.
    EXPECT_LT(lastValue[0], 64 * 1024 * 1024);
    EXPECT_TRUE(engine.Queue().empty());
}

TEST_F(UploadEngineTest, DroppedConnectionFailsTheRow)
{
    engine.Settings().maxConcurrent = 1;
    Local(u"big.bin"_qs, QByteArray(64 * 1024 * 1024, 'z'));
    engine.QueueFile(LocalFolder(), {}, u"big.bin"_qs, 2);
    ASSERT_TRUE(engine.StartUpload());
    QDeadlineTimer deadline(10000);
    while (lastValue[0] < 4096 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The server goes away in the middle of the transfer, after at least 4096 bytes were reported
    // or the wait ran out.
    server.Stop();
    QElapsedTimer clock;
    clock.start();
    deadline = QDeadlineTimer(15000);
    qint64 longestGap = 0;
    while (lastValue[0] != CUploadWorker::kErrorValue && !deadline.hasExpired()) {
        const qint64 before = clock.elapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One pass is asked to take at most 20 ms, so a much longer one means that something
        // blocked this thread. A pass that starts at 100 ms and returns at 125 ms counts as a gap
        // of 25.
        longestGap = std::max(longestGap, clock.elapsed() - before);
    }
    EXPECT_EQ(lastValue[0], CUploadWorker::kErrorValue);
    // The caller's thread never waits on a worker's network: its events go on coming while the worker fails and
    // tries again; the bound leaves room for a loaded machine.
    EXPECT_LT(longestGap, 3000);
    engine.StopUpload();
    WaitForEnd();
}

TEST_F(UploadEngineTest, ModeFollowsTheExtensionIgnoringCase)
{
    Local(u"PAGE.HTM"_qs, "p");
    Local(u"archive"_qs, "a");
    Local(u"movie.swf"_qs, "m");
    // Mode 0 lets the extension decide: ".HTM" gives 1 in spite of its case, and a name without an
    // extension gives 2. The explicit 1 for movie.swf is kept as given.
    engine.QueueFile(LocalFolder(), {}, u"PAGE.HTM"_qs, 0);
    engine.QueueFile(LocalFolder(), {}, u"archive"_qs, 0);
    engine.QueueFile(LocalFolder(), {}, u"movie.swf"_qs, 1);
    ASSERT_EQ(engine.Queue().size(), 3u);
    EXPECT_EQ(engine.Queue()[0].mode, 1);
    EXPECT_EQ(engine.Queue()[1].mode, 2);
    EXPECT_EQ(engine.Queue()[2].mode, 1);
    // A file that does not exist is refused when it is queued, with a message that names its path
    // in native form.
    EXPECT_FALSE(engine.QueueFile(LocalFolder(), {}, u"missing.txt"_qs, 0));
    EXPECT_EQ(Recorded().LastText(),
              IDS_FTP_CANNOT_READ_FILE(QDir::toNativeSeparators(LocalFolder() + u"/missing.txt"_qs)));
}

// Only plain files are queued: a pipe would keep the open waiting for a writer, and a broken link names nothing.
TEST_F(UploadEngineTest, OnlyPlainFilesAreQueued)
{
    Local(u"a.txt"_qs, "a");
    ASSERT_EQ(mkfifo(QFile::encodeName(LocalFolder() + u"/pipe"_qs).constData(), 0600), 0);
    // The second argument is the link's own name, so "gone" is a link to "missing", which does not
    // exist.
    ASSERT_TRUE(QFile::link(LocalFolder() + u"/missing"_qs, LocalFolder() + u"/gone"_qs));
    // A wildcard passes over the pipe and the broken link without a message; naming the pipe
    // directly in QueueFile below is refused with one.
    EXPECT_TRUE(engine.AddFiles(LocalFolder(), {}, u"*"_qs, 0, false));
    ASSERT_EQ(engine.Queue().size(), 1u);
    EXPECT_EQ(engine.Queue()[0].fileName, u"a.txt");
    EXPECT_TRUE(Recorded().messages.empty());
    EXPECT_FALSE(engine.QueueFile(LocalFolder(), {}, u"pipe"_qs, 0));
    EXPECT_EQ(Recorded().LastText(), IDS_FTP_CANNOT_READ_FILE(QDir::toNativeSeparators(LocalFolder() + u"/pipe"_qs)));
    EXPECT_EQ(engine.Queue().size(), 1u);
}

TEST_F(UploadEngineTest, RemovingARowDuringAnUploadLeavesTheUploadAlone)
{
    engine.Settings().maxConcurrent = 1;
    Local(u"a.bin"_qs, "A");
    Local(u"b.bin"_qs, "B");
    engine.QueueFile(LocalFolder(), {}, u"a.bin"_qs, 2);
    engine.QueueFile(LocalFolder(), {}, u"b.bin"_qs, 2);
    ASSERT_TRUE(engine.StartUpload());
    // The upload is already running: the entry leaves the queue, yet a.bin is still sent. Index 5
    // is out of range, so that call returns false.
    EXPECT_TRUE(engine.RemoveItem(0));
    EXPECT_FALSE(engine.RemoveItem(5));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Remote(u"a.bin"_qs), "A");
    EXPECT_EQ(Remote(u"b.bin"_qs), "B");
}

// An engine whose network session could not be started says so once; then each connection fails, with a box only
// where the caller asks for one, and an upload does not start.
TEST(UploadEngine, WithoutANetworkSessionNothingConnects)
{
    FtpTestServer server;
    ASSERT_TRUE(server.Started());
    // The argument false makes an engine without a network session, and its constructor already
    // records the first message.
    CFtpUploadEngine engine(false);
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().messages[0].text, u"The network session could not be started."_qs);
    EXPECT_EQ(Recorded().messages[0].caption, u"Zanvo FTP Error"_qs);
    engine.Settings().host = u"127.0.0.1"_qs;
    engine.Settings().port = server.Port();
    engine.Settings().anonymous = 1;
    EXPECT_FALSE(engine.TestConnection(true, true));
    EXPECT_FALSE(engine.Connect(true));
    // The count is still one, so both silent calls above failed without adding a message.
    EXPECT_EQ(Recorded().messages.size(), 1u);
    EXPECT_FALSE(engine.TestConnection(false, true));
    ASSERT_EQ(Recorded().messages.size(), 2u);
    EXPECT_EQ(Recorded().messages[1].text, u"There is no network session - no FTP connection can be made."_qs);
    EXPECT_EQ(Recorded().messages[1].caption, u"Zanvo FTP - 127.0.0.1"_qs);
    MakeTestFile(u"x.txt"_qs, "x");
    engine.QueueFile(TestPath(), {}, u"x.txt"_qs, 0);
    EXPECT_FALSE(engine.StartUpload());
    EXPECT_EQ(Recorded().LastText(), IDS_FTP_CANNOT_CONNECT.Text());
    EXPECT_FALSE(engine.IsUploading());
}

TEST(UploadEngine, WithNoWorkerAllowedTheFirstTickEndsTheUpload)
{
    FtpTestServer server;
    ASSERT_TRUE(server.Started());
    CFtpUploadEngine engine;
    engine.Settings().host = u"127.0.0.1"_qs;
    engine.Settings().port = server.Port();
    engine.Settings().anonymous = 1;
    engine.Settings().maxConcurrent = 0;
    MakeTestFile(u"x.txt"_qs, "x");
    engine.QueueFile(TestPath(), {}, u"x.txt"_qs, 0);
    ASSERT_TRUE(engine.StartUpload());
    // Tick is called directly, so the test does not have to wait for it to come by itself.
    engine.Tick();
    EXPECT_FALSE(engine.IsUploading());
    // The queue is emptied even though x.txt was never sent.
    EXPECT_TRUE(engine.Queue().empty());
    EXPECT_FALSE(QFile::exists(server.Root() + u"/x.txt"_qs));
}

TEST(UploadWorker, RemoteFolderJoinsTheUploadAndSubFolders)
{
    // The result starts and ends with a slash, backslashes become slashes, and no slash is doubled
    // at the joint: "\site\" with "a/b" gives "/site/a/b/", and two empty parts give "/".
    const struct {
        const char16_t* upload;
        const char16_t* sub;
        const char16_t* expected;
    } cases[] = {
        {u"", u"", u"/"},          {u"site", u"/img", u"/site/img/"}, {u"\\site\\", u"a/b", u"/site/a/b/"},
        {u"/", u"/N/C", u"/N/C/"}, {u"/www/", u"", u"/www/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUploadWorker::RemoteFolder(QString::fromUtf16(c.upload), QString::fromUtf16(c.sub)), c.expected);
}

} // namespace
TEST_F(UploadEngineTest, ListsMakesAndDeletesRemoteEntriesThroughTheEnginesConnection)
{
    const QByteArray bytes(1234, 'y');
    ASSERT_TRUE(QDir(server.Root()).mkpath(u"site"_qs));
    QFile file(server.Root() + u"/site/movie.swf"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(engine.Connect(true));
    CFtpConnection& connection = *engine.Connection();
    ASSERT_TRUE(connection.MakeFolder(u"/site/img"_qs));

    std::vector<RemoteListing> entries;
    ASSERT_TRUE(connection.ListFolder(u"/site"_qs, entries));
    // Entries are looked up by name, so the test does not depend on the order in which the server
    // lists them.
    std::map<QString, RemoteListing> byName;
    for (const auto& entry : entries)
        byName[entry.name] = entry;
    ASSERT_EQ(byName.size(), 2u);
    EXPECT_TRUE(byName[u"img"_qs].folder);
    EXPECT_FALSE(byName[u"movie.swf"_qs].folder);
    EXPECT_EQ(byName[u"movie.swf"_qs].size, 1234u);
    const qint64 modified = QFileInfo(server.Root() + u"/site/movie.swf"_qs).lastModified().toMSecsSinceEpoch();
    // The tolerance of one second covers a listing that gives times in whole seconds: a file
    // written at 12.700 s may be listed as 12 s, 700 ms off.
    EXPECT_LE(std::llabs(byName[u"movie.swf"_qs].lastWriteMs - modified), 1000);

    EXPECT_FALSE(connection.ListFolder(u"/missing"_qs, entries));
    // The line break must keep this name from being sent; that movie.swf can still be removed two
    // lines below shows that no hidden DELE ran.
    EXPECT_FALSE(connection.MakeFolder(u"/site/a\r\nDELE movie.swf"_qs));
    EXPECT_FALSE(connection.Remove(u"/site/img"_qs, false)); // a folder is not a file
    ASSERT_TRUE(connection.Remove(u"/site/movie.swf"_qs, false));
    // The flag tells a folder from a file. The folder can go now; the same path with false was
    // refused above.
    ASSERT_TRUE(connection.Remove(u"/site/img"_qs, true));
    // The vector was filled by the first listing, so an empty result also shows that old entries
    // do not linger.
    ASSERT_TRUE(connection.ListFolder(u"/site/"_qs, entries));
    EXPECT_TRUE(entries.empty());
}

TEST(ParseMlsd, ReadsFactsWithoutRegardToCaseAndLeavesOutTheFolderAndItsParent)
{
    // Five lines give two entries: the folder itself (cdir), its parent (pdir) and the line
    // without facts are left out. The name starts after the space that ends the facts, so "a
    // b.swf" keeps its own space.
    const auto entries = ParseMlsd("Type=cdir;Modify=20261228101500; .\r\ntype=pdir; ..\r\n"
                                   "TYPE=DIR;modify=20261228101500; pics\r\n"
                                   "type=file;size=999;modify=20260102030405.123; a b.swf\r\nbroken\r\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, u"pics"_qs);
    EXPECT_TRUE(entries[0].folder);
    EXPECT_EQ(entries[1].name, u"a b.swf"_qs);
    EXPECT_EQ(entries[1].size, 999u);
    // The time is read as UTC and its fraction is dropped: 20260102030405.123 becomes 03:04:05
    // exactly.
    EXPECT_EQ(entries[1].lastWriteMs, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC).toMSecsSinceEpoch());
}

} // namespace zanvo
