/*
 * Checks the helpers for names, files, folders, traces and archives, and the class that starts
 * child processes, against real files and programs. The tests build their input with MakeTestFile,
 * call a helper, then compare the returned text or read the disk again with FileBytes. The trace
 * switch is shared state, so its test turns it on and off itself. The process tests start programs
 * from /bin and follow one order: start, write, read until the end is reported, close.
 */
#include "producer/support/FileHelpers.h"
#include "producer/support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace zanvo {
namespace {

TEST(FileHelpers, NumbersAndColours)
{
    EXPECT_EQ(ZeroPadNumber(7, 4), u"0007");
    EXPECT_EQ(ZeroPadNumber(12345, 4), u"12345");
    // Zeros go in front of the whole text, sign included: "-7" has two characters, so two zeros
    // fill the width of 4.
    EXPECT_EQ(ZeroPadNumber(-7, 4), u"00-7");
    // The top byte is dropped, and 0x11 and 0x33 change places around 0x22.
    EXPECT_EQ(SwapRedBlue(0xFF112233), 0x332211u);
}

TEST(FileHelpers, PathParts)
{
    struct Case {
        QString path, fileName, folder, withoutExtension, extension;
    };
    // The last dot of the whole path counts, even one in a folder name: "/home/a.b/c" splits into
    // "/home/a" and "b/c". A path without a separator is its own folder part, and a dot at the
    // very start begins no extension.
    const Case cases[] = {
        {u"C:\\movies\\intro.swf"_qs, u"intro.swf"_qs, u"C:\\movies"_qs, u"C:\\movies\\intro"_qs, u"swf"_qs},
        {u"/home/a.b/c"_qs, u"c"_qs, u"/home/a.b"_qs, u"/home/a"_qs, u"b/c"_qs},
        {u"clip.tar.gz"_qs, u"clip.tar.gz"_qs, u"clip.tar.gz"_qs, u"clip.tar"_qs, u"gz"_qs},
        {u".hidden"_qs, u".hidden"_qs, u".hidden"_qs, u".hidden"_qs, u""_qs},
        {u"/folder/sub/file"_qs, u"file"_qs, u"/folder/sub"_qs, u"/folder/sub/file"_qs, u""_qs},
    };
    for (const Case& expected : cases) {
        // Names the path in a failure message, since all cases share the same four checks.
        SCOPED_TRACE(expected.path.toStdString());
        EXPECT_EQ(GetFileNamePart(expected.path), expected.fileName);
        EXPECT_EQ(GetFolderPart(expected.path), expected.folder);
        EXPECT_EQ(RemoveExtension(expected.path), expected.withoutExtension);
        EXPECT_EQ(GetExtension(expected.path), expected.extension);
    }
}

TEST(FileHelpers, UniqueAndSafeNames)
{
    const QString path = MakeTestFile(u"frame.png"_qs);
    // The number goes before the extension and counts up from 0 until a name is free.
    EXPECT_EQ(MakeUniqueFileName(path), TestPath(u"frame0.png"_qs));
    MakeTestFile(u"frame0.png"_qs);
    EXPECT_EQ(MakeUniqueFileName(path), TestPath(u"frame1.png"_qs));
    // No file "bare" is made here, yet the number is still added, and the dot stays although no
    // extension follows.
    EXPECT_EQ(MakeUniqueFileName(TestPath(u"bare"_qs)), TestPath(u"bare0."_qs));
    // Outer blanks go, letters become lower case, and inner spaces and '#' turn into underscores,
    // while brackets and '!' stay.
    EXPECT_EQ(MakeSafeFileName(u"  My Movie#2 (Final)! \t"_qs), u"my_movie_2_(final)!");
}

TEST(FileHelpers, FilesAndFolders)
{
    const QString file = MakeTestFile(u"data/a.txt"_qs, "12345");
    MakeTestFile(u"data/b.TXT"_qs, "12");
    MakeTestFile(u"data/c.png"_qs, "1");
    MakeTestFile(u"data/sub/d.txt"_qs, "123456789");
    const QString folder = TestPath(u"data"_qs);
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FileExists(TestPath(u"data/*.txt"_qs)));
    EXPECT_TRUE(FolderExists(folder));
    // 5 + 2 + 1 bytes: the 9 bytes in data/sub are not counted.
    EXPECT_EQ(GetFolderSize(folder), 8);
    EXPECT_EQ(GetFolderSize(TestPath(u"nothing"_qs)), 0);

    QStringList texts;
    ASSERT_TRUE(ListFolderEntries(folder, true, texts, u"*.txt", false));
    // Sorted so that the check does not depend on the order in which the folder is read.
    texts.sort();
    EXPECT_EQ(texts,
              QStringList({TestPath(u"data/a.txt"_qs), TestPath(u"data/b.TXT"_qs), TestPath(u"data/sub/d.txt"_qs)}));
    QStringList everything;
    ASSERT_TRUE(ListFolderEntries(folder, false, everything, u"*.*", true));
    // Three files and the folder "sub" itself; without recursion d.txt is not listed.
    EXPECT_EQ(everything.size(), 4);
    EXPECT_FALSE(ListFolderEntries(TestPath(u"nothing"_qs), true, everything, u"", false));

    const QString copy = TestPath(u"copy.txt"_qs);
    EXPECT_TRUE(CopyFileChecked(file, copy));
    EXPECT_EQ(FileBytes(copy), "12345");
    EXPECT_FALSE(CopyFileChecked(TestPath(u"nothing.txt"_qs), TestPath(u"other.txt"_qs)));

    // A file of several blocks, whose last is short, and an empty one.
    QByteArray large;
    // The pattern repeats after 251 bytes, which divides no power of two, so a block of such a
    // size that is lost, repeated or misplaced changes the content.
    for (int index = 0; index < 200'003; ++index)
        large.append(char(index * 7 % 251));
    EXPECT_TRUE(CopyFileChecked(MakeTestFile(u"large.bin"_qs, large), copy));
    EXPECT_EQ(FileBytes(copy), large);
    // The target still holds the large copy, so an empty result shows that old content is cut off.
    EXPECT_TRUE(CopyFileChecked(MakeTestFile(u"empty.bin"_qs, {}), copy));
    EXPECT_EQ(FileBytes(copy), QByteArray());
}

TEST(FileHelpers, ATreeIsDeletedBelowItsFolderAndNeverThroughALink)
{
    const QString outside = MakeTestFile(u"outside/keep.txt"_qs, "keep");
    MakeTestFile(u"tree/a/b/c.txt"_qs);
    MakeTestFile(u"tree/d.txt"_qs);
    const QString tree = TestPath(u"tree"_qs);
    // An assertion, because without the link the check on keep.txt would prove nothing.
    ASSERT_TRUE(QFile::link(TestPath(u"outside"_qs), tree + u"/link"_qs));
    EXPECT_TRUE(DeleteFolderTree(tree));
    EXPECT_TRUE(FolderExists(tree));
    // Hidden and system entries are asked for as well, as a plain listing would pass over
    // leftovers of those kinds.
    EXPECT_TRUE(QDir(tree).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(FileExists(outside));
    // Neither path lies in the test folder, so these calls meet the machine's real file system and
    // the refusal must come before any deletion.
    EXPECT_FALSE(DeleteFolderTree(u"/"_qs));
    EXPECT_FALSE(DeleteFolderTree(u"/tm"_qs));
}

TEST(FileHelpers, TheWorkspaceIsPrivateAndKept)
{
    const QString workspace = GetWorkspaceFolder();
    ASSERT_FALSE(workspace.isEmpty());
    EXPECT_TRUE(workspace.contains(u"/ReelsmithWorkspace/Temp-"_qs));
    // The mask keeps just the read rights of group and others, so the owner's rights do not affect
    // the comparison.
    EXPECT_EQ(QFile::permissions(workspace) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    EXPECT_EQ(GetWorkspaceFolder(), workspace);
}

TEST(FileHelpers, AnEmbeddedFileTravelsInTheArchive)
{
    QString path = MakeTestFile(u"sound/tone.wav"_qs, "RIFF tone");
    CArchive out;
    SerializeEmbeddedFile(out, path, {});
    MakeTestFile(u"restored/tone.wav"_qs, "other");
    CArchive in(out.Data());
    // The same call writes or reads depending on how the archive was made. When reading, path is
    // replaced by the place of the restored file: tone.wav is taken there, so it becomes tone0.wav
    // and "other" is not overwritten.
    SerializeEmbeddedFile(in, path, TestPath(u"restored"_qs));
    EXPECT_EQ(path, TestPath(u"restored/tone0.wav"_qs));
    EXPECT_EQ(FileBytes(path), "RIFF tone");

    QString missing = TestPath(u"missing.wav"_qs);
    CArchive empty;
    // A file that cannot be found still goes through the archive, and its path comes back
    // unchanged instead of moving to the restore folder.
    SerializeEmbeddedFile(empty, missing, {});
    CArchive back(empty.Data());
    SerializeEmbeddedFile(back, missing, TestPath(u"restored"_qs));
    EXPECT_EQ(missing, TestPath(u"missing.wav"_qs));
}

TEST(FileHelpers, TheTraceIsWrittenOnlyWhenSwitchedOn)
{
    // Removes what an earlier run may have left, which would make the next check fail.
    DeleteTraceFile();
    TraceLog(u"ignored"_qs);
    EXPECT_FALSE(QFile::exists(GetTraceFilePath()));
    SetTraceEnabled(true);
    TraceLog(u"first"_qs);
    TraceLog(u"second"_qs);
    SetTraceEnabled(false);
    EXPECT_EQ(FileBytes(GetTraceFilePath()), "first\r\nsecond\r\n");
    DeleteTraceFile();
    EXPECT_FALSE(QFile::exists(GetTraceFilePath()));
}

TEST(ChildProcess, PipesCarryOutputAndReportTheEnd)
{
    CChildProcess child;
    // The shell waits for a line before it answers, so the output proves that input arrived. Its
    // second message goes to the error stream and is expected in the same pipe.
    ASSERT_TRUE(
        child.RunWithPipes(u"/bin/sh"_qs, {u"-c"_qs, u"read line; echo \"got $line\"; echo oops >&2"_qs}, TestPath()));
    ASSERT_TRUE(child.WritePipe("hello\n"));
    QByteArray output;
    char buffer[1000];
    for (;;) {
        int read = 0;
        bool atEnd = false;
        ASSERT_TRUE(child.ReadPipe(buffer, sizeof buffer, read, atEnd));
        // Appended before atEnd is looked at, so bytes that arrive together with the end are kept.
        output.append(buffer, read);
        if (atEnd)
            break;
    }
    EXPECT_EQ(output, "got hello\noops\n");
    child.ClosePipeHandles();
}

TEST(ChildProcess, ASilentChildEndsAtOnceAndAMissingOneDoesNotStart)
{
    CChildProcess silent;
    ASSERT_TRUE(silent.RunWithPipes(u"/bin/true"_qs, {}, TestPath()));
    char buffer[1000];
    // Starts at -1 so that the 0 expected below must come from ReadPipe. Reaching the end without
    // data counts as success.
    int read = -1;
    bool atEnd = false;
    EXPECT_TRUE(silent.ReadPipe(buffer, sizeof buffer, read, atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(read, 0);

    CChildProcess missing;
    EXPECT_FALSE(missing.RunWithPipes(TestPath(u"no-such-program"_qs), {}, TestPath()));
    // The program exists; it is the argument of 300 characters that makes the start fail.
    EXPECT_FALSE(missing.RunWithPipes(u"/bin/true"_qs, {QString(300, u'x')}, TestPath()));
}

TEST(ChildProcess, AHiddenChildWritesToItsOutputFile)
{
    CChildProcess child;
    const QString output = TestPath(u"out.txt"_qs);
    ASSERT_TRUE(child.RunHidden(u"/bin/echo"_qs, {u"done"_qs}, output));
    // The output file is complete once the child has ended, so it is read after this wait.
    while (child.IsProcessRunning())
        QThread::msleep(5);
    EXPECT_EQ(FileBytes(output), "done\n");
}

} // namespace
} // namespace zanvo
