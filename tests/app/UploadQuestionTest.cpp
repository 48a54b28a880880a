#include "app/FrameFixture.h"
#include "exchange/UploadLibrary.h"

#include "support/FtpTestServer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QLibrary>

namespace zanvo {
namespace {

// Closing the program while the upload library still sends asks whether to stop it.
class UploadQuestion : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(server.Started());
        GetUploadLibrary().BindUploadLibrary(kLibraryPath);
        ASSERT_TRUE(GetUploadLibrary().IsBound());
        ASSERT_TRUE(library.load());
    }

    ~UploadQuestion() override
    {
        if (library.isLoaded())
            Entry<int32_t (*)()>("FTP_ClearFilesToUpload")();
        GetUploadLibrary().Unbind();
    }

    template <class F>
    F Entry(const char* name)
    {
        return reinterpret_cast<F>(library.resolve(name));
    }

    // Starts sending a file that takes long enough to still be on its way when the program is closed.
    void StartUpload()
    {
        Entry<int32_t (*)(const char16_t*, int32_t)>("FTP_SetHost")(u"127.0.0.1", server.Port());
        Entry<int32_t (*)(const char16_t*, const char16_t*)>("FTP_SetAccount")(u"alice", u"secret");
        MakeTestFile(u"upload/big.bin"_qs, QByteArray(64 * 1024 * 1024, 'u'));
        ASSERT_TRUE(GetUploadLibrary().QueueFileForUpload(TestPath(u"upload/big.bin"_qs), TransferMode::Binary));
        ASSERT_EQ(Entry<int32_t (*)()>("FTP_StartUpload")(), 0);
        // The workers stay counted until the event loop's next tick ends the upload, and none runs here.
        ASSERT_GT(GetUploadLibrary().IsUploadRunning(), 0);
    }

    const QString kLibraryPath = QCoreApplication::applicationDirPath() + u"/Uplinker"_qs;
    FtpTestServer server;
    QLibrary library{kLibraryPath};
};

TEST_F(UploadQuestion, NoKeepsTheProgramAndTheUploadAndYesStopsIt)
{
    StartUpload();
    Recorded().WillAnswer(Answer::No);
    EXPECT_FALSE(Documents().QueryCloseAll());
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().LastText(), u"An FTP upload operation is still in progress.  Do you want to cancel it?");
    EXPECT_GT(GetUploadLibrary().IsUploadRunning(), 0);

    Recorded().WillAnswer(Answer::Yes);
    EXPECT_TRUE(Documents().QueryCloseAll());
    EXPECT_EQ(Recorded().messages.size(), 2u);
    EXPECT_EQ(GetUploadLibrary().IsUploadRunning(), 0);
}

TEST_F(UploadQuestion, WithoutAnUploadClosingAsksNothing)
{
    EXPECT_TRUE(Documents().QueryCloseAll());
    EXPECT_TRUE(Recorded().messages.empty());
    GetUploadLibrary().Unbind();
    EXPECT_TRUE(Documents().QueryCloseAll());
    EXPECT_TRUE(Recorded().messages.empty());
}

} // namespace
} // namespace zanvo
