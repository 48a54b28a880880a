/*
 * Calls the exported FTP_ functions as an outside caller would, with UTF-16 strings and integers,
 * and reads the effect back from the engine that UploadEngine() returns or from the messages that
 * Recorded() collected. Queue and settings live in that shared engine, not in the fixture, so the
 * queue is emptied after a test and a test sets the settings it reads. In these tests 0 is the
 * answer for success and -1 for a file that could not be queued.
 */
#include "ftp/export/UplinkerExports.h"

#include "ftp/engine/UploadEngine.h"
#include "ftp/engine/UploadTexts.h"

#include "support/TestSupport.h"

#include <QDir>

namespace zanvo {
namespace {

class UplinkerExportsTest : public testing::Test {
protected:
    // The queuing test ends with one file still queued. Left there, it would break the check for
    // an empty queue in a test that runs later in the same process.
    void TearDown() override { FTP_ClearFilesToUpload(); }
};

TEST_F(UplinkerExportsTest, FlagsKeepTheLowByteOnly)
{
    // 256 is 0x100, so its low byte is 0 and a non-zero flag ends up stored as off; -1 has every
    // bit set and is stored as 255.
    const struct {
        int32_t flag;
        uint8_t stored;
    } cases[] = {{256, 0}, {257, 1}, {1, 1}, {0, 0}, {-1, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(FTP_SetAnonymous(c.flag), 0);
        EXPECT_EQ(UploadEngine().Settings().anonymous, c.stored);
        EXPECT_EQ(FTP_SetPASV(c.flag), 0);
        EXPECT_EQ(UploadEngine().Settings().passive, c.stored);
    }
}

TEST_F(UplinkerExportsTest, UploadUrlIsTheWebAddressOfTheUploadFolder)
{
    const struct {
        const char16_t* host;
        const char16_t* folder;
        const char16_t* url;
    } cases[] = {
        {u"ftp://example.org", u"/", u"http://example.org/bob/"},
        {u"ftp://example.org", u"/www", u"http://example.org/bob/www/"},
        {u"example.org", u"", u"http://example.org/bob/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.url).toStdString());
        FTP_SetHost(c.host, 21);
        FTP_SetAccount(u"bob", u"pw");
        FTP_SetUploadFolder(c.folder);
        const QString expected = QString::fromUtf16(c.url);
        // One 32-bit element is filled per UTF-16 unit. For the first URL, 23 characters long, the
        // buffer has 27 elements: element 23 must become the closing zero and element 24 must
        // still hold the fill pattern, which shows that nothing is written past the end.
        std::vector<uint32_t> buffer(expected.size() + 4, 0xAAAAAAAAu);
        EXPECT_EQ(FTP_GetUploadURL(buffer.data()), 0);
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(buffer[i], expected[i].unicode()) << i;
        EXPECT_EQ(buffer[expected.size()], 0u);
        EXPECT_EQ(buffer[expected.size() + 1], 0xAAAAAAAAu);
    }
}

// A folder's files are queued before its sub-folders are walked, each sub-folder below the one above it.
TEST_F(UplinkerExportsTest, QueuingWithSubFoldersWalksThemAll)
{
    MakeTestFile(u"site/index.htm"_qs, "i");
    MakeTestFile(u"site/notes.doc"_qs, "n");
    MakeTestFile(u"site/N/b.htm"_qs, "b");
    MakeTestFile(u"site/N/C/c.htm"_qs, "c");
    MakeTestFile(u"site/M/empty.txt"_qs, "");
    const QString local = TestPath(u"site"_qs);
    // The pattern leaves out notes.doc and empty.txt, so folder M adds nothing. The mode passed is
    // 0, yet index.htm is queued with mode 1; the 2 passed further down is stored unchanged.
    EXPECT_EQ(FTP_AddSubDirFilesToUpload(reinterpret_cast<const char16_t*>(local.utf16()), u"", u"*.htm", 0), 0);
    const auto& queue = UploadEngine().Queue();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].subFolder, u"");
    EXPECT_EQ(queue[0].fileName, u"index.htm");
    EXPECT_EQ(queue[0].mode, 1);
    EXPECT_EQ(queue[1].subFolder, u"/N");
    EXPECT_EQ(queue[1].fileName, u"b.htm");
    EXPECT_EQ(queue[2].subFolder, u"/N/C");
    EXPECT_EQ(queue[2].fileName, u"c.htm");
    // The local folder stays the one passed in, even for files found deeper; the way down is kept
    // apart in subFolder, with a leading slash.
    EXPECT_EQ(queue[2].localFolder, local);

    // Without sub-folders only the folder's own files are queued.
    FTP_ClearFilesToUpload();
    EXPECT_EQ(FTP_AddFileToUpload(reinterpret_cast<const char16_t*>(local.utf16()), u"", u"*.htm", 2), 0);
    ASSERT_EQ(UploadEngine().Queue().size(), 1u);
    EXPECT_EQ(UploadEngine().Queue()[0].mode, 2);
    EXPECT_TRUE(Recorded().messages.empty());
}

// A single file that cannot be queued is said so, and the caller is told that it was not queued.
TEST_F(UplinkerExportsTest, AFileThatCannotBeQueuedAnswersFailure)
{
    const QString local = TestPath();
    EXPECT_EQ(FTP_AddFileToUpload(reinterpret_cast<const char16_t*>(local.utf16()), u"", u"missing.swf", 0), -1);
    // The message names the joined path with the platform's own separators, so the expected text
    // has to be converted too.
    EXPECT_EQ(Recorded().LastText(), IDS_FTP_CANNOT_READ_FILE(QDir::toNativeSeparators(local + u"/missing.swf"_qs)));
    EXPECT_TRUE(UploadEngine().Queue().empty());
}

TEST_F(UplinkerExportsTest, StoppingWhileIdleIsHarmless)
{
    EXPECT_EQ(FTP_StopUpload(), 0);
    EXPECT_EQ(FTP_ClearFilesToUpload(), 0);
    // Here 0 is an answer of no, not a sign of success.
    EXPECT_EQ(FTP_StillUploading(), 0);
    EXPECT_TRUE(Recorded().messages.empty());
}

} // namespace
} // namespace zanvo
