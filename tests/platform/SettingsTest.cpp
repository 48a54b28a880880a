/*
 * Checks how settings are stored, how options cache them and how the user's settings file is
 * moved, saved and reset. Values go through the profile functions into the file named by
 * OpenSettings, and opening it again plays the part of a restart. Options sit on top and differ in
 * when they first read and how long they keep the value, so the order of opening, reading and
 * setting matters in these tests. The last group works on the real user path through
 * OpenUserSettings.
 */
#include "platform/Settings.h"

#include "platform/HiddenMessages.h"
#include "platform/Options.h"
#include "platform/SettingsRoot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zanvo {
namespace {

const QString kFormerFolder = ".config/Brenlow Holdings/";
const QString kFormerFile = kFormerFolder + "Zanvo Studio2.conf";

TEST(Settings, SurviveARestartAndIgnoreCase)
{
    // A zero byte, a byte above 127 and a line feed would each break if the value were stored as
    // plain text.
    const QByteArray binary = Hex("00 ff 0a 40");
    OpenSettings(TestPath("settings"));
    WriteProfileString(u"ZVOfiles", u"Folder", "first");
    // Names ignore case, so this replaces the value above, while the listing keeps the first
    // spelling, "Folder".
    WriteProfileString(u"ZVOFILES", u"folder", "@a, \"中\"\n");
    // The backslash divides the section into Layouts and Mine, but slashes and backslashes in an
    // entry's name belong to the name.
    WriteProfileBinary(u"Layouts\\Mine", u"a/b\\c", binary);
    WriteProfileDouble(u"General", u"", 0.1);
    // The colour is above the largest int and has to come back unsigned.
    SetOptionDisabledColor(0xFF000001);

    OpenSettings(TestPath("settings"));
    EXPECT_EQ(GetProfileString(u"zvofiles", u"FOLDER"), "@a, \"中\"\n");
    EXPECT_EQ(ListProfileEntries(u"zvofiles"), QStringList{"Folder"});
    // Text that is no number yields the fallback.
    EXPECT_EQ(GetProfileInt(u"ZVOfiles", u"Folder", 7), 7);
    EXPECT_EQ(GetProfileBinary(u"layouts\\mine", u"a/b\\c"), binary);
    EXPECT_EQ(ListProfileSubsections(u"Layouts"), QStringList{"Mine"});
    EXPECT_EQ(GetProfileDouble(u"General", u""), 0.1);
    EXPECT_EQ(GetOptionDisabledColor(), 0xFF000001);

    DeleteProfileSection(u"layouts");
    // "ZVO" is only the beginning of "ZVOfiles", which must stay.
    DeleteProfileSection(u"ZVO");
    // This was the only entry in Options, so the section disappears from the list below.
    DeleteProfileEntry(u"Options", u"DisabledColor");
    OpenSettings(TestPath("settings"));
    EXPECT_EQ(ListProfileSubsections(u""), (QStringList{"General", "ZVOfiles"}));
}

TEST(Settings, AnOptionWritesOnlyChangesAndReadsTheFileOnce)
{
    constexpr Option<int> option{u"Options", u"PlayerMaxErrors", 100};
    EXPECT_EQ(option.Get(), 100);
    OpenSettings(MakeTestFile("settings", "[options]\nplayermaxerrors=5\n"));
    // The file changes behind the open settings, which go on with the 5 read when they were
    // opened.
    MakeTestFile("settings", "[options]\nplayermaxerrors=60\n");
    EXPECT_EQ(option.Get(), 5);
    // This colour is the default and nothing else is stored, so there is no change to write.
    SetOptionHighlightColor(0x00FF804F);
    EXPECT_FALSE(HasProfileEntry(u"Options", u"HighlightColor"));
}

TEST(Options, PlayerLimitsAreReadOnceForTheRun)
{
    // Reading without open settings fixes the limits at their defaults for good, and the file
    // opened later has no effect.
    CloseSettings();
    EXPECT_EQ(GetPlayerMaxErrors(), 100);
    EXPECT_EQ(GetPlayerMaxIterations(), 100000);
    OpenSettings(MakeTestFile("settings", "[Options]\nPlayerMaxErrors=5\nPlayerMaxIterations=7\n"));
    EXPECT_EQ(GetPlayerMaxErrors(), 100);
    EXPECT_EQ(GetPlayerMaxIterations(), 100000);
}

TEST(Options, TheLameEncoderChoiceIsReadOnceForTheRun)
{
    OpenSettings(MakeTestFile("settings", "[Options]\nUseLameEncoder=0\n"));
    EXPECT_FALSE(GetOptionUseLameEncoder());
    // The new choice goes to the settings, while the getter keeps the value it read first.
    kOptionUseLameEncoder.Set(true);
    EXPECT_FALSE(GetOptionUseLameEncoder());
    kOptionUseLameEncoder.Reset();
}

TEST(Options, ColoursAreReadOnceTheSettingsAreThereAndKeptForTheRun)
{
    const QString file = MakeTestFile("settings", "[Options]\nHighlightColor=5\n");
    // Unlike the player limits, a colour read before the settings are open is not kept, so the
    // next read still finds the 5.
    EXPECT_EQ(GetOptionHighlightColor(), 0x00FF804Fu);
    OpenSettings(file);
    EXPECT_EQ(GetOptionHighlightColor(), 5u);
    // Writing past the setter leaves the kept value alone.
    WriteProfileInt(u"Options", u"HighlightColor", 7);
    EXPECT_EQ(GetOptionHighlightColor(), 5u);
    // The setter changes both the kept value and the stored one.
    SetOptionHighlightColor(9);
    EXPECT_EQ(GetProfileInt(u"Options", u"HighlightColor"), 9);
    DeleteProfileEntry(u"Options", u"HighlightColor");
    // 9 is already the kept value, so the setter writes nothing and the deleted entry stays away.
    SetOptionHighlightColor(9);
    EXPECT_FALSE(HasProfileEntry(u"Options", u"HighlightColor"));
    EXPECT_EQ(GetDefaultHighlightColor(), 0x00FF804Fu);
    EXPECT_EQ(GetDefaultKeyFrameColor(), 0x004F4FFFu);
    EXPECT_EQ(GetDefaultSpecialHandleColor(), 0x004FFF4Fu);
    EXPECT_EQ(GetDefaultDisabledColor(), 0x00BBBBBBu);
    EXPECT_EQ(GetOptionHighlightColor(), 9u);
}

TEST(Options, ASetterBeforeTheFirstReadLeavesTheReadToFindIt)
{
    SetOptionOpenSpriteOnDoubleClick(true);
    EXPECT_EQ(GetProfileInt(u"Options", u"OpenSpriteOnDoubleClick"), 1);
    // The setter stored 1 without keeping it, so the first read takes this 2, and a number other
    // than 0 counts as true. After that read the 0 below goes unnoticed.
    WriteProfileInt(u"Options", u"OpenSpriteOnDoubleClick", 2);
    EXPECT_TRUE(GetOptionOpenSpriteOnDoubleClick());
    WriteProfileInt(u"Options", u"OpenSpriteOnDoubleClick", 0);
    EXPECT_TRUE(GetOptionOpenSpriteOnDoubleClick());

    // Choosing the factory value before anything was read still replaces what the settings hold.
    OpenSettings(MakeTestFile("settings", "[Options]\nOpenSpriteOnDoubleClick=1\n"));
    SetOptionOpenSpriteOnDoubleClick(false);
    // The fallback of 1 tells a stored 0 from a missing entry.
    EXPECT_EQ(GetProfileInt(u"Options", u"OpenSpriteOnDoubleClick", 1), 0);
    EXPECT_FALSE(GetOptionOpenSpriteOnDoubleClick());
}

TEST(Options, Folders)
{
    // Without a mode, the working folder falls back to the SWF folder when no folder of its own is
    // set, but the user's working folder stays empty. The kind 9 acts like the user's folder, both
    // as a kind and as a stored mode. Results have forward slashes and end in one, so "\a\b"
    // becomes "/a/b/".
    const struct {
        FolderKind kind;
        int tmpMode; // -1 leaves "TmpMode" out
        const char* tmpFolder;
        const char* swfFolder;
        QString expected;
    } cases[] = {
        {FolderKind::Working, -1, "", "/swf", "/swf/"},           {FolderKind::UserWorking, -1, "", "/swf", ""},
        {FolderKind::UserWorking, -1, "/mine", "/swf", "/mine/"}, {FolderKind(9), -1, "\\mine\\", "/swf", "/mine/"},
        {FolderKind::Working, 9, "/mine/", "/swf", "/mine/"},     {FolderKind::SwfExport, -1, "", "/swf/", "/swf/"},
        {FolderKind::SwfExport, -1, "", "\\a\\b", "/a/b/"},
    };
    for (const auto& test : cases) {
        // Each case starts from an empty file, or a mode or folder from the case before would
        // count.
        OpenSettings(MakeTestFile("settings"));
        WriteProfileString(u"Options", u"TmpFolder", test.tmpFolder);
        if (test.tmpMode >= 0)
            WriteProfileInt(u"Options", u"TmpMode", test.tmpMode);
        WriteProfileString(u"ExportSwf", u"Folder", test.swfFolder);
        EXPECT_EQ(GetFolderOption(test.kind), test.expected)
            << int(test.kind) << " " << test.tmpFolder << " " << test.swfFolder;
    }
    // With nothing stored the export folder is still one that exists.
    const QString unset = GetFolderOption(FolderKind::GifExport);
    EXPECT_TRUE(unset.endsWith(u'/') && QFile::exists(unset)) << unset.toStdString();
    SetOptionTmpMode(FolderKind(9));
    // The path is stored as given; its slashes are turned only when it is read.
    SetFolderOption(FolderKind::Working, "\\mine\\");
    EXPECT_EQ(GetProfileString(u"Options", u"TmpFolder"), "\\mine\\");
    SetFolderOption(FolderKind::SwfExport, "/swf");
    EXPECT_EQ(GetProfileString(u"ExportSwf", u"Folder"), "/swf");
}

TEST(Options, CustomPlayerCountsOnlyWhenSelected)
{
    // Setting a path also selects the custom player.
    SetOptionCustomPlayer("/bin/player");
    EXPECT_EQ(GetOptionCustomPlayer(), "/bin/player");
    EXPECT_FALSE(UsesVersionPlayer());
    // With 0 here the path no longer counts, and the getter returns nothing.
    WriteProfileInt(u"Options", u"DefaultPlayer", 0);
    EXPECT_TRUE(UsesVersionPlayer());
    EXPECT_EQ(GetOptionCustomPlayer(), "");
    SetOptionCustomPlayer("");
    EXPECT_TRUE(HasProfileEntry(u"Options", u"DefaultPlayer"));
    EXPECT_EQ(GetProfileInt(u"Options", u"DefaultPlayer", 1), 0);
    EXPECT_TRUE(UsesVersionPlayer());
    // Selecting the custom player without a path still leaves the version's player in use.
    WriteProfileInt(u"Options", u"DefaultPlayer", 1);
    EXPECT_TRUE(UsesVersionPlayer());
    SetOptionCustomPlayer("/bin/player");
    ClearOptionCustomPlayer();
    // The fallbacks 1 and "x" would show up if clearing removed the entries; it stores 0 and an
    // empty text instead.
    EXPECT_EQ(GetProfileInt(u"Options", u"DefaultPlayer", 1), 0);
    EXPECT_EQ(GetProfileString(u"Options", u"CustomPlayer", "x"), "");
}

TEST(SettingsRoot, FormerSettingsMoveAndOtherProductsStay)
{
    // A long value has to move whole, without being cut to a buffer's length.
    const QByteArray longValue(5000, 'x');
    MakeTestFile(kFormerFile, "[A]\nB\\Long=" + longValue + "\n");
    // The neighbouring file keeps the former folder alive; only the moved file goes.
    const QString otherProduct = MakeTestFile(kFormerFolder + "Other.conf");
    OpenUserSettings();
    EXPECT_EQ(GetProfileString(u"A\\B", u"Long"), longValue);
    EXPECT_FALSE(QFile::exists(TestPath(kFormerFile)));
    // With the neighbour gone, the next move leaves the folder empty, and it is removed as well.
    ASSERT_TRUE(QFile::remove(otherProduct));

    MakeTestFile(kFormerFile, "[A]\nC=1\n");
    OpenUserSettings();
    EXPECT_FALSE(QFile::exists(TestPath(kFormerFolder)));
}

TEST(SettingsRoot, AFailedCopyKeepsTheFormerSettings)
{
    MakeTestFile(kFormerFile, "[A]\nC=1\n");
    // A file with the name of the new folder makes the copy fail, and the former file may go only
    // after a copy that worked.
    MakeTestFile(".config/Zanvoworks");
    MigrateFormerCompanySettings();
    EXPECT_TRUE(QFile::exists(TestPath(kFormerFile)));
}

TEST(SettingsRoot, SettingsThatCannotBeWrittenAreNamedAtTheEnd)
{
    OpenUserSettings();
    WriteProfileInt(u"Options", u"Kept", 1);
    EXPECT_TRUE(SaveUserSettings());
    EXPECT_TRUE(Recorded().messages.empty());

    // The settings' folder becomes a file, so nothing can be written into it.
    const QString path = GetSettingsFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    CloseSettings();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::copy(MakeTestFile("blocker", "x"), folder));
    OpenUserSettings();
    WriteProfileInt(u"Options", u"Lost", 1);
    EXPECT_FALSE(SaveUserSettings());
    EXPECT_EQ(Recorded().LastText(), "The settings could not be written to " + path +
                                         ", so what changed in them during this session will not be there at the "
                                         "next start.");
    // The blocking file must go, or later tests could not create the settings' folder.
    CloseSettings();
    QFile::remove(folder);
}

TEST(SettingsRoot, ResetHappensAtTheNextStartAfterTwoYesesAndAClose)
{
    // The first question is always answered with yes, and each case ends on a different message.
    // Only the last one resets, so "kept" is still there for the cases before it.
    const struct {
        Answer second;
        bool closes;
        int lastMessage;
    } cases[] = {{Answer::No, true, 6172}, {Answer::Yes, false, 6212}, {Answer::Yes, true, 6194}};
    OpenUserSettings();
    SetOptionTmpFolder("kept");
    for (const auto& test : cases) {
        const bool resets = test.lastMessage == 6194;
        SettingsResetCommand command;
        Recorded().WillAnswer(Answer::Yes);
        Recorded().WillAnswer(test.second);
        // The callback stands for closing the program. If it returns false the reset is dropped
        // and the command stays enabled.
        EXPECT_EQ(command.Run([&] { return test.closes; }), resets);
        EXPECT_EQ(command.IsEnabled(), !resets);
        EXPECT_EQ(Recorded().messages.back().id, test.lastMessage);
        // Even an accepted reset leaves the running session's settings alone; the next opening
        // carries it out.
        EXPECT_EQ(GetOptionTmpFolder(), "kept");
        OpenUserSettings();
        EXPECT_EQ(GetOptionTmpFolder(), resets ? "" : "kept");
    }
    EXPECT_EQ(ListMessages().size(), 9u);
}

TEST(SettingsRoot, AResetRequestCannotNameOtherFiles)
{
    const QString other = MakeTestFile(".config/Other/Program.conf", "[A]\nB=1\n");
    OpenUserSettings();
    // A request naming another program's key is dropped at the next start, and that program's file
    // keeps its contents.
    WriteProfileString(u"Settings", u"CleanRegistry", "SOFTWARE\\Other\\Program\\");
    OpenUserSettings();
    EXPECT_EQ(FileBytes(other), "[A]\nB=1\n");
    EXPECT_FALSE(HasProfileEntry(u"Settings", u"CleanRegistry"));
}

} // namespace
} // namespace zanvo
