/*
 * Drives the interpreter with strings of bracketed commands, then checks the bits it returns and
 * its effects on files, settings, permissions and message boxes. Entry takes a mask for the boxes
 * along with the commands; RunList runs more commands on the same interpreter, which keeps its
 * current path. SetPath changes where later file commands look, so the order within a string
 * matters. Boxes land in Recorded(), which also hands out the answers a test has queued.
 */
#include "setuphand/interpreter/TaskInterpreter.h"

#include "platform/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace zanvo {
namespace {

constexpr uint32_t kAllBoxes = 0x1F;

TEST(TaskInterpreter, AnswersTheResultBitsOfItsCommands)
{
    // Bits of several commands are combined: 0x2 and 0x4 give 0x6, while two unknown commands
    // still give 0x2. A mode that DeleteFiles or Chmod does not know sets no bit, unlike a missing
    // argument. Root names are matched by case, so hkcu fails with 0x4000 where HKCU gets as far
    // as 0x8000. In the last row Goto steps over Foo, which would have set 0x2.
    const struct {
        const char16_t* commands;
        uint32_t result;
    } cases[] = {
        {u"[Foo]", 0x2},
        {u"[SetPath]", 0x4},
        {u"[Foo][SetPath]", 0x6},
        {u"[PopPath,x]", 0x8},
        {u"[CmdsFromFile]", 0x10},
        {u"[DeleteFiles,1]", 0x40},
        {u"[DeleteFiles,0,no-such-list]", 0x80},
        {u"[DeleteFiles,7,x]", 0},
        {u"[Chmod,0,2,no-such-list]", 0x1000},
        {u"[Chmod,5,2,x]", 0},
        {u"[Message,0,a]", 0x100},
        {u"[DeleteReg,0,HKCU]", 0x200},
        {u"[Chmod,1,2]", 0x800},
        {u"[RegString,0,hkcu,Software\\A\\B,x]", 0x4000},
        {u"[RegString,0,HKCU,NoSlash,x]", 0x8000},
        {u"[Goto]", 0x20000},
        {u"[System,0]", 0x40000},
        {u"[System,0,no-such-program-here]", 0x80000},
        {u"[A]junk[B]", 0x2},
        {u"[Goto,1][Foo][PopPath]", 0},
    };
    for (const auto& c : cases) {
        // A new interpreter for each row keeps paths and results from carrying over.
        CTaskInterpreter interpreter;
        EXPECT_EQ(interpreter.Entry(0, QString::fromUtf16(c.commands)), c.result)
            << qPrintable(QString::fromUtf16(c.commands));
    }
    EXPECT_TRUE(Recorded().messages.empty()); // mask 0 shows nothing
}

TEST(TaskInterpreter, FileCommandsNameTheirFailuresInTheirBoxes)
{
    CTaskInterpreter interpreter;
    // Mode 7 is reported in a box although it adds no bit to the result.
    interpreter.Entry(0x1, u"[DeleteFiles,7,x][Chmod,0,2,missing.lst]"_qs);
    ASSERT_EQ(Recorded().messages.size(), 2u);
    EXPECT_EQ(Recorded().messages[0].caption, u"DeleteFiles:Bad Mode");
    EXPECT_EQ(Recorded().messages[0].text, u"7");
    EXPECT_EQ(Recorded().messages[1].caption, u"Chmod:Can't open file");
    // Without a SetPath the current path is ".", and the name is shown joined to it.
    EXPECT_EQ(Recorded().messages[1].text, u"./missing.lst");
}

TEST(TaskInterpreter, PathsStackAndJoinWithEitherSlash)
{
    CTaskInterpreter interpreter;
    interpreter.Entry(0, u"[SetPath,a][SetPath,b]"_qs);
    EXPECT_EQ(interpreter.CurrentPath(), u"./a/b");
    // An absolute path replaces the current one instead of being joined to it; the earlier path
    // stays stacked underneath.
    interpreter.RunList(u"[SetPath,c:/data]"_qs);
    EXPECT_EQ(interpreter.CurrentPath(), u"c:/data");
    // The pop uncovers ./a/b again, and the backslash becomes a slash in the joined path.
    interpreter.RunList(u"[PopPath][SetPath,sub\\dir]"_qs);
    EXPECT_EQ(interpreter.CurrentPath(), u"./a/b/sub/dir");
    interpreter.RunList(u"[SetPath,/abs]"_qs);
    EXPECT_EQ(interpreter.CurrentPath(), u"/abs");
    // Eight pops outnumber the paths still stacked. The surplus ones must do no harm, and the
    // current path ends up empty.
    for (int i = 0; i < 8; ++i)
        interpreter.RunList(u"[PopPath]"_qs);
    EXPECT_EQ(interpreter.CurrentPath(), QString());
    // The %SysDir% placeholder is filled from this settings entry.
    WriteProfileString(u"Setuphand", u"SystemFolder", TestPath());
    interpreter.RunList(u"[SetPath,%SysDir%]"_qs);
    EXPECT_EQ(interpreter.CurrentPath(), TestPath());
}

TEST(TaskInterpreter, SplitDropsBlanksAroundPieces)
{
    // Blanks are dropped before a piece and before a separator, but those at the end of the text
    // stay, as in "c  ".
    EXPECT_EQ(CTaskInterpreter::Split(u"  a , b,c  "_qs, u','), (QStringList{u"a"_qs, u"b"_qs, u"c  "_qs}));
    // Adjacent and final separators yield empty pieces, so there is one piece more than there are
    // separators: two brackets, three pieces.
    EXPECT_EQ(CTaskInterpreter::Split(u"[A]]"_qs, u']'), (QStringList{u"[A"_qs, QString(), QString()}));
}

TEST(TaskInterpreter, MessageQuestionsSkipTheNextCommand)
{
    const QString old = MakeTestFile(u"old.txt"_qs, "x");
    // Yes steps over the command after the question and No lets it run. The file therefore
    // survives the first run and is gone after the second, and the result is 0 both times.
    const QString commands =
        u"[SetPath,%1][Message,18,Remove old files?,Setup][DeleteFiles,1,old.txt]"_qs.arg(TestPath());
    {
        CTaskInterpreter interpreter;
        // Queued before Entry, because the box is answered while the commands run.
        Recorded().WillAnswer(Answer::Yes);
        EXPECT_EQ(interpreter.Entry(0, commands), 0u);
        EXPECT_TRUE(QFile::exists(old));
    }
    {
        CTaskInterpreter interpreter;
        Recorded().WillAnswer(Answer::No);
        EXPECT_EQ(interpreter.Entry(0, commands), 0u);
        EXPECT_FALSE(QFile::exists(old));
    }
    EXPECT_EQ(Recorded().messages.back().buttons, MessageButtons::YesNo);
    EXPECT_EQ(Recorded().messages.back().caption, u"Setup");
}

TEST(TaskInterpreter, ExitEndsItsRunButNotTheNext)
{
    CTaskInterpreter interpreter;
    EXPECT_EQ(interpreter.Entry(0, u"[Exit][Foo]"_qs), 0u);
    // The same interpreter is used again, so the stop set by Exit has to be cleared when a new run
    // starts.
    EXPECT_EQ(interpreter.Entry(0, u"[Foo]"_qs), 0x2u);
}

TEST(TaskInterpreter, ListFilesSkipBlankLinesAndLeaveTheFolder)
{
    MakeTestFile(u"work/a.txt"_qs, "a");
    MakeTestFile(u"work/keep/b.txt"_qs, "b");
    QDir().mkpath(TestPath(u"work/empty"_qs));
    // The blank lines matter: taken as a name, an empty line joined to the current path would mean
    // the work folder itself.
    MakeTestFile(u"work/list.txt"_qs, "a.txt\n\n   \nempty\n");
    CTaskInterpreter interpreter;
    EXPECT_EQ(interpreter.Entry(kAllBoxes, u"[SetPath,%1][DeleteFiles,0,list.txt]"_qs.arg(TestPath(u"work"_qs))), 0u);
    EXPECT_FALSE(QFile::exists(TestPath(u"work/a.txt"_qs)));
    EXPECT_FALSE(QFile::exists(TestPath(u"work/empty"_qs)));
    // Not named in the list, so deleting its neighbours must leave it and its folder alone.
    EXPECT_TRUE(QFile::exists(TestPath(u"work/keep/b.txt"_qs)));
    EXPECT_TRUE(QFile::exists(TestPath(u"work"_qs)));
    EXPECT_EQ(interpreter.RunList(u"[DeleteFiles,0,missing.txt]"_qs), 0x80u);
}

TEST(TaskInterpreter, CommandFilesRunEachLineOnceAndNeverThemselves)
{
    MakeTestFile(u"cmds/inner.txt"_qs, "[SetPath,x]\n[CmdsFromFile,self.txt]\n");
    MakeTestFile(u"cmds/self.txt"_qs, "[SetPath,y]\n[CmdsFromFile,self.txt]\n");
    CTaskInterpreter interpreter;
    // The file adds y to the path and then names self.txt again. That second request fails with
    // 0x20, the bit a missing file gives below, so y is added once and the run ends.
    const uint32_t result = interpreter.Entry(0, u"[SetPath,%1][CmdsFromFile,self.txt]"_qs.arg(TestPath(u"cmds"_qs)));
    EXPECT_EQ(result, 0x20u);
    EXPECT_EQ(interpreter.CurrentPath(), TestPath(u"cmds/y"_qs));
    EXPECT_EQ(interpreter.RunList(u"[CmdsFromFile,gone.txt]"_qs), 0x20u);
}

TEST(TaskInterpreter, RegistryValuesLiveInTheSettingsUnderTheirRoot)
{
    WriteProfileString(u"HKCU\\Software\\Tool", u"Path", u"/opt/a;/opt/old;/opt/b"_qs);
    CTaskInterpreter interpreter;
    // The last part of the key, Path, is the entry and what precedes it, with the root, is the
    // section. Mode 0 only looks for the text and minds case: /opt/old is found, /OPT/OLD gives
    // 0x10000.
    EXPECT_EQ(interpreter.Entry(0, u"[RegString,0,HKCU,Software\\Tool\\Path,/opt/old]"_qs), 0u);
    EXPECT_EQ(interpreter.RunList(u"[RegString,0,HKCU,Software\\Tool\\Path,/OPT/OLD]"_qs), 0x10000u);
    // Mode 3 ignores case and takes the match out of the value, here together with its semicolon,
    // which leaves /opt/a;/opt/b.
    EXPECT_EQ(interpreter.RunList(u"[RegString,3,HKCU,Software\\Tool\\Path,/OPT/OLD;]"_qs), 0u);
    EXPECT_EQ(GetProfileString(u"HKCU\\Software\\Tool", u"Path"), u"/opt/a;/opt/b");
    EXPECT_EQ(interpreter.RunList(u"[RegString,0,HKCU,Software\\Tool\\Missing,x]"_qs), 0x8000u);
    EXPECT_EQ(interpreter.RunList(u"[DeleteReg,0,HKCU,Software\\Tool]"_qs), 0u);
    EXPECT_FALSE(HasProfileEntry(u"HKCU\\Software\\Tool", u"Path"));
    // The section is already gone, which is told apart from an unknown root by 0x400 against
    // 0x800.
    EXPECT_EQ(interpreter.RunList(u"[DeleteReg,0,HKCU,Software\\Tool]"_qs), 0x400u);
    EXPECT_EQ(interpreter.RunList(u"[DeleteReg,0,HKXX,Software]"_qs), 0x800u);
}

TEST(TaskInterpreter, BytesAreNoStringAndStayAsTheyAre)
{
    // The length is given because the text holds a zero byte, where it would otherwise end: eight
    // characters and two bytes make 10.
    const QByteArray bytes("/opt/old\0\x01", 10);
    WriteProfileBinary(u"HKCU\\Software\\Tool", u"Blob", bytes);
    CTaskInterpreter interpreter;
    // Looking and rewriting must both refuse, although the bytes do begin with the text asked for.
    for (const char16_t* mode : {u"0", u"2"}) {
        const QString command = u"[RegString,%1,HKCU,Software\\Tool\\Blob,/opt/old]"_qs.arg(mode);
        EXPECT_EQ(interpreter.Entry(kAllBoxes, command), 0x8000u) << qPrintable(command);
        EXPECT_EQ(Recorded().LastText(), u"Reg Key not a string type, type=3");
    }
    EXPECT_EQ(GetProfileBinary(u"HKCU\\Software\\Tool", u"Blob"), bytes);
    EXPECT_TRUE(IsProfileBinary(u"HKCU\\Software\\Tool", u"Blob"));
    DeleteProfileSection(u"HKCU\\Software\\Tool");
}

TEST(TaskInterpreter, ARewriteThatTheSettingsFileCannotKeepFails)
{
    // A settings file in a folder that cannot be made.
    OpenSettings(u"/proc/no-such-folder/settings.conf"_qs);
    WriteProfileString(u"HKCU\\Software\\Tool", u"Path", u"/opt/a;/opt/old"_qs);
    CTaskInterpreter interpreter;
    EXPECT_EQ(interpreter.Entry(0x1, u"[RegString,2,HKCU,Software\\Tool\\Path,;/opt/old]"_qs), 0x8000u);
    // A missing entry also gives 0x8000, so only the text of the box shows that the value was
    // found and the write failed.
    EXPECT_EQ(Recorded().LastText(), u"Reg Key Write Fail, error=5");
    // Reached even when a check above fails, since EXPECT does not leave the test.
    CloseSettings();
}

TEST(TaskInterpreter, ChmodClearsAndSetsTheWriteBit)
{
    const QString file = MakeTestFile(u"ro.txt"_qs, "x");
    CTaskInterpreter interpreter;
    // Mode 1 takes the name as the file itself, where mode 0 takes it as a list of files. The
    // second number is the permission: 0 takes the owner's write bit away and 2 gives it back.
    interpreter.Entry(0, u"[SetPath,%1][Chmod,1,0,ro.txt]"_qs.arg(TestPath()));
    EXPECT_FALSE(QFile(file).permissions() & QFile::WriteOwner);
    interpreter.RunList(u"[Chmod,1,2,ro.txt]"_qs);
    EXPECT_TRUE(QFile(file).permissions() & QFile::WriteOwner);
}

} // namespace
} // namespace zanvo
