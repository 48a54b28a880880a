#include "exchange/UploadLibrary.h"
#include "panels/publishing/PublishCommands.h"

#include "exchange/PublishOptions.h"
#include "model/DocObj.h"
#include "platform/Options.h"
#include "stage/WorkspaceFixture.h"
#include "support/FtpTestServer.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <dlfcn.h>

namespace zanvo {
namespace {

QString LibraryPath()
{
    return QCoreApplication::applicationDirPath() + u"/Uplinker"_qs;
}

// Publishing through the real upload library to a real server.
class PublishUpload : public WorkspaceFixture {
protected:
    PublishUpload()
    {
        kOptionShowExportSettings.Set(false);
        kOptionAskAboutEditHtmlOnExport.Set(false);
        ExportFileChooser() = [this](const ExportFileRequest& request) {
            offered = request.upload != nullptr;
            if (request.upload)
                *request.upload = tickUpload;
            return chosen;
        };
        GetUploadLibrary().BindUploadLibrary(LibraryPath());
        library.load();
    }

    ~PublishUpload() override
    {
        ExportFileChooser() = m_usualChooser;
        GetUploadLibrary().Unbind();
    }

    template <class F>
    F Entry(const char* name)
    {
        return reinterpret_cast<F>(library.resolve(name));
    }

    // Presses Upload in the FTP window that the export opens; the window closes itself when the upload has ended.
    void PressUploadWhenOpened()
    {
        QTimer::singleShot(0, qApp, [] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            for (auto* button : window->findChildren<QPushButton*>()) {
                if (button->text() == u"Upload")
                    button->click();
            }
            QTimer::singleShot(30000, window, [window] { window->close(); });
        });
    }

    void PointAtServer(const char16_t* folder, bool passive)
    {
        Entry<int32_t (*)(const char16_t*, int32_t)>("FTP_SetHost")(u"127.0.0.1", server.Port());
        Entry<int32_t (*)(const char16_t*, const char16_t*)>("FTP_SetAccount")(u"alice", u"secret");
        Entry<int32_t (*)(int32_t)>("FTP_SetPASV")(passive ? 1 : 0);
        Entry<int32_t (*)(const char16_t*)>("FTP_SetUploadFolder")(folder);
    }

    FtpTestServer server;
    QLibrary library{LibraryPath()};
    QString chosen;
    bool tickUpload = true;
    bool offered = false;

private:
    const std::function<QString(const ExportFileRequest&)> m_usualChooser = ExportFileChooser();
};

TEST_F(PublishUpload, PutsThePageTheMovieAndTheExtraFilesIntoMissingFoldersInBothModes)
{
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(GetUploadLibrary().IsBound());
    const QString extra = MakeTestFile(u"extra/notes.txt"_qs, "notes");
    Movie().SetUploadList({{extra, 0}});
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        const QString folder = passive ? u"www/pasv"_qs : u"www/port"_qs;
        PointAtServer(reinterpret_cast<const char16_t*>((u'/' + folder).utf16()), passive);
        chosen = TestPath(u"index.html"_qs);
        PressUploadWhenOpened();
        ASSERT_TRUE(OnExportHtmlAndSwf(document)) << qPrintable(Recorded().LastText());
        EXPECT_TRUE(offered);
        const QString remote = server.Root() + u'/' + folder;
        EXPECT_EQ(FileBytes(remote + u"/index.html"_qs), FileBytes(chosen));
        EXPECT_EQ(FileBytes(remote + u"/index.swf"_qs), FileBytes(TestPath(u"index.swf"_qs)));
        EXPECT_EQ(FileBytes(remote + u"/notes.txt"_qs), "notes");
        EXPECT_EQ(GetUploadLibrary().IsUploadRunning(), 0);
    }
}

TEST_F(PublishUpload, AnUntickedExportUploadsNothing)
{
    ASSERT_TRUE(server.Started());
    PointAtServer(u"/", true);
    tickUpload = false;
    chosen = TestPath(u"movie.swf"_qs);
    ASSERT_TRUE(ExportSwfWithDialog(document));
    EXPECT_TRUE(offered);
    EXPECT_FALSE(QFile::exists(server.Root() + u"/movie.swf"_qs));
}

// The upload library stays loaded until the process exits, long after the last test's sandbox is gone: what it
// changed in the settings must have been written by then, into the sandbox of the test that changed it.
TEST(UploadLibrary, AProcessThatUsesItLeavesNothingOutsideItsTestsSandboxes)
{
    const QString temporary = TestPath(u"tmp"_qs);
    ASSERT_TRUE(QDir().mkpath(temporary));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_qs, temporary);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // Pointing the library at a server reads its settings, and writes back those that it misses.
    run.start(QCoreApplication::applicationFilePath(),
              {u"--gtest_filter=PublishUpload.AnUntickedExportUploadsNothing"_qs});
    ASSERT_TRUE(run.waitForFinished(180000));
    const QByteArray said = run.readAll();
    ASSERT_EQ(run.exitCode(), 0) << said.toStdString();
    ASSERT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
    QStringList left;
    QDirIterator entries(temporary, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        left << entries.next();
    EXPECT_EQ(left, QStringList());
}

// What the library made, such as the icons that it keeps with the application object, lives on after the program lets
// the library go, so its code stays: unloading it made the program crash when it ended.
TEST(UploadLibrary, StaysLoadedWhenTheProgramLetsItGo)
{
    const QByteArray file = QFile::encodeName(QCoreApplication::applicationDirPath() + u"/libUplinker.so"_qs);
    CUploadLibrary upload;
    upload.BindUploadLibrary(LibraryPath());
    ASSERT_TRUE(upload.IsBound());
    upload.Unbind();
    EXPECT_FALSE(upload.IsBound());
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr);
    if (handle)
        dlclose(handle);
}

TEST(UploadLibrary, WithoutTheLibraryUploadIsOff)
{
    CUploadLibrary upload;
    upload.BindUploadLibrary(TestPath(u"NoSuchLibrary"_qs));
    EXPECT_FALSE(upload.IsBound());
    EXPECT_FALSE(upload.QueueFileForUpload(TestPath(u"a.swf"_qs), TransferMode::Binary));
    EXPECT_FALSE(upload.LaunchUploadDialog(false));
    EXPECT_EQ(upload.IsUploadRunning(), 0);
    EXPECT_FALSE(upload.StopUpload());
    // A library that loads but lacks the entries is let go as well.
    upload.BindUploadLibrary(u"libQt6Core.so.6"_qs);
    EXPECT_FALSE(upload.IsBound());
    EXPECT_FALSE(upload.LaunchUploadDialog(false));
}

} // namespace
} // namespace zanvo
