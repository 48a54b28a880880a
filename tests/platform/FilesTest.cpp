/*
 * Exercises path splitting, name cleaning, whole-file reading and writing, and folder scanning
 * against real files below the test folder. Failure cases check what is left on disk as well as
 * the returned status: old contents stay, and no temporary file remains. Several tests use
 * symbolic links, Unix permissions or /dev/zero, so they need a Unix-like system.
 */
#include "platform/Files.h"

#include "platform/FileSpec.h"
#include "platform/FolderScan.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace zanvo {
namespace {

TEST(FileSpec, SplitsAndJoins)
{
    // Joins drive, folder, name and extension with bars. The extension starts at the last dot of
    // the name, so a dot in a folder does not count, and a colon with no separator after it stays
    // in the name.
    const auto parts = [](const QString& path) {
        const CFileSpec spec(path);
        return QStringList{spec.GetDrive(), spec.GetFolder(), spec.GetName(), spec.GetExtension()}.join('|');
    };
    EXPECT_EQ(parts("C:\\my.movies\\a.b.zvo"), "C:|C:/my.movies/|a.b|.zvo");
    EXPECT_EQ(parts("/a.d/name"), "|/a.d/|name|");
    EXPECT_EQ(parts("a:b.swf"), "||a:b|.swf");
    EXPECT_EQ(parts(""), "|||");

    CFileSpec spec("/a", "b", ".zvo");
    // Only the last part of the given path is used: the folder /a stays, and c.txt replaces both
    // name and extension.
    spec.SetFileName("other\\c.txt");
    spec.SetExtension("SWF");
    EXPECT_EQ(spec.GetPath(), "/a/c.SWF");
    // Compare ignores case, but IsSame does not.
    EXPECT_EQ(spec.Compare(CFileSpec("/A/c.swf")), 0);
    EXPECT_FALSE(spec.IsSame(CFileSpec("/A/c.swf")));
}

TEST(FileSpec, StoredPathsAreFoundInAnotherCase)
{
    const QString path = MakeTestFile("Media/Song.mp3");
    EXPECT_EQ(ResolveStoredPath("..\\media\\SONG.MP3", TestPath("movies")), path);
    // The file does not exist, so its name is kept as given, while the folder takes the case found
    // on disk.
    EXPECT_EQ(ResolveStoredPath("media\\new.mp3", TestPath()), TestPath("Media/new.mp3"));
}

TEST(FileSpec, SafeNames)
{
    // Outer spaces go first. The leading dots and the slash become three underscores, but the dot
    // inside a.b stays.
    EXPECT_EQ(MakeFileNameSafe(" ../a.b:c\n\"d "), "___a.b_c__d");
    EXPECT_EQ(MakeFileNameSafe("com1"), "_com1");
    EXPECT_EQ(MakeFileNameSafe("com10"), "com10");
}

TEST(Files, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    const QString path = MakeTestFile("out/movie", "old");
    // One size fails in the write itself, the other only when the buffer is flushed.
    for (const int size : {100, 100000}) {
        // The lambda ends the 10-byte limit before the checks below do anything else.
        const FileStatus status = [&] {
            const FileSizeLimit limit(10);
            return WriteFileAtomically(path, QByteArray(size, 'x'));
        }();
        EXPECT_FALSE(status.Report());
        EXPECT_TRUE(Recorded().LastText().contains(path));
        EXPECT_TRUE(Recorded().LastText().contains(qt_error_string(EFBIG))) << size;
        EXPECT_EQ(FileBytes(path), "old");
    }
    {
        // Going out of scope without a commit must discard the written data.
        AtomicFile abandoned;
        ASSERT_TRUE(abandoned.Open(path));
        abandoned.Device().write("half");
    }
    EXPECT_EQ(FileBytes(path), "old");
    // Hidden files are listed too, so a leftover temporary file would show up.
    EXPECT_EQ(QDir(TestPath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"movie"});
    EXPECT_FALSE(WriteFileAtomically(TestPath("missing/movie"), "new"));
    EXPECT_FALSE(WriteFileAtomically(TestPath("out"), "new"));
}

TEST(Files, CheckingWhetherAFileCanBeWrittenLeavesTheFolderAsItWas)
{
    const QString existing = MakeTestFile("check/old.flv", "keep");
    EXPECT_TRUE(CheckFileWritable(existing));
    EXPECT_TRUE(CheckFileWritable(TestPath("check/new.flv")));
    EXPECT_EQ(FileBytes(existing), "keep");
    // Neither check may leave a file behind, not even the one for new.flv, which did not exist
    // before.
    EXPECT_EQ(QDir(TestPath("check")).entryList(QDir::Files | QDir::Hidden), QStringList{"old.flv"});
    EXPECT_FALSE(CheckFileWritable(TestPath("missing/new.flv")));
    EXPECT_FALSE(CheckFileWritable(TestPath("check")));
}

TEST(Files, WritingKeepsLinksAndPermissions)
{
    const QString path = MakeTestFile("movie", "old");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::link(path, TestPath("link"));
    ASSERT_TRUE(WriteFileAtomically(TestPath("link"), "new"));
    // Reading the real file shows that the write went through the link. Had the link itself been
    // replaced, this would still be "old".
    EXPECT_EQ(FileBytes(path), "new");
    EXPECT_FALSE(QFile::permissions(path) & QFile::ReadOther);
}

TEST(Files, ReadingRefusesDevicesAndOversizeFiles)
{
    const QString path = MakeTestFile("file", "12345");
    QByteArray bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes, 5));
    // The limit is inclusive: 5 bytes pass at 5 and fail at 4. Failed reads leave the buffer
    // alone, as the last check shows.
    EXPECT_FALSE(ReadWholeFile(path, bytes, 4));
    EXPECT_FALSE(ReadWholeFile("/dev/zero", bytes));
    EXPECT_EQ(bytes, "12345");
}

TEST(Files, BigEndianKeepsTheLowBytes)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteBigEndian(buffer, 0x11223344, 3));
    // Three bytes are asked for, so the top byte 11 is dropped.
    EXPECT_EQ(buffer.data(), Hex("223344"));
}

TEST(Files, TemporaryFolderIsPrivateAndRemovesOnlyItself)
{
    const QString outside = MakeTestFile("outside/file");
    QString path;
    {
        const TemporaryFolder folder;
        ASSERT_TRUE(folder.Status());
        path = folder.Path();
        EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ExeOther));
        // Each character of "../" becomes an underscore, so the name cannot lead out of the
        // folder.
        EXPECT_EQ(folder.FilePath("../x"), path + "___x");
        // Removal has to delete this link without following it, or the file outside would be lost.
        ASSERT_TRUE(QFile::link(TestPath("outside"), folder.FilePath("link")));
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(outside));
}

TEST(FolderScan, SortsFiltersAndSurvivesALinkLoop)
{
    for (const char* name : {"tree/b.zvo", "tree/C.ZVO", "tree/a.txt", "tree/Zoo/z.zvo", "tree/art/a.txt"})
        MakeTestFile(name);
    // The link points back to an ancestor, so a scan that followed it without a check would never
    // end.
    QFile::link(TestPath("tree"), TestPath("tree/art/up"));

    const ScannedFolder tree = ScanFolder(TestPath("tree/."), u".zvo");
    ASSERT_EQ(tree.files.size(), 2u);
    // Sorting ignores case; by character code C.ZVO would come before b.zvo.
    EXPECT_EQ(tree.files[1].GetPath(), TestPath("tree/C.ZVO"));
    ASSERT_EQ(tree.subfolders.size(), 2u);
    // The art folder is listed although it holds no matching file, only a text file and the
    // looping link.
    EXPECT_TRUE(tree.subfolders[0].IsEmpty());
    EXPECT_EQ(tree.subfolders[1].name, "Zoo");
    EXPECT_EQ(tree.subfolders[1].files.size(), 1u);
    EXPECT_TRUE(ScanFolder(TestPath("missing"), u".zvo").IsEmpty());
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// A test that exports to the documents folder, or finds a log there, sees only its own files.
TEST(UserFolders, AreTheTestsOwn)
{
    for (const auto location : {CFileSpec::Location::DocumentsFolder, CFileSpec::Location::DesktopFolder}) {
        SCOPED_TRACE(static_cast<int>(location));
        // The added slash keeps a folder that merely begins with the same name from passing.
        EXPECT_TRUE(CFileSpec(location).GetFolder().startsWith(TestPath({}) + u'/'))
            << qPrintable(CFileSpec(location).GetFolder());
    }
}

} // namespace
} // namespace zanvo
