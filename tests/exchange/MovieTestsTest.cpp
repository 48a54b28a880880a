/*
 * Starts test players for a movie, with small shell scripts standing in for the programs. A script
 * writes its own path and its first argument to a file, and the tests wait for that file to learn
 * which candidate ran and with what. Another test swaps the process-wide program starter for a
 * function that records the launch and refuses it. The last one checks the names and the folder
 * used for test files.
 */
#include "exchange/MovieTests.h"

#include "model/DocObj.h"
#include "platform/Options.h"
#include "platform/Programs.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace zanvo {
namespace {

// A player that notes which one it is and what it was given.
QString MakePlayer(const QString& name)
{
    const QString path =
        MakeTestFile("programs/" + name, "#!/bin/sh\necho \"$0 $1\" > \"" + TestPath("started").toUtf8() + "\"\n");
    // Without the execute permission the script could not be started as a program; the permissions
    // it already has are kept.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

// The shell makes the file before it writes the line, so the line is waited for whole.
QString WaitForStart()
{
    QElapsedTimer waited;
    waited.start();
    QByteArray line;
    // A line without its newline is read again after 20 ms. After 30 seconds the loop gives up and
    // returns what it has, so a player that does not start fails the comparison instead of hanging
    // the test.
    while (!line.endsWith('\n') && waited.elapsed() < 30000) {
        QThread::msleep(20);
        QFile started(TestPath("started"));
        if (started.open(QIODevice::ReadOnly))
            line = started.readAll();
    }
    return QString::fromUtf8(line).trimmed();
}

TEST(TestPlayers, TheUsersOwnComesFirstThenTheOneOfTheVersionThenTheGeneralOne)
{
    const QString folder = TestPath("programs");
    SetOptionCustomPlayer("Zanvopla_mine");
    // The list names its candidates in order whether or not they exist: this test has made no
    // program yet.
    EXPECT_EQ(FindTestPlayers(7, folder),
              QStringList({folder + "/Zanvopla_mine", folder + "/Zanvopla_7", folder + "/Zanvopla"}));
    ClearOptionCustomPlayer();
    EXPECT_EQ(FindTestPlayers(7, folder), QStringList({folder + "/Zanvopla_7", folder + "/Zanvopla"}));

    // Only the general one is there: the others are passed over without a word.
    SetOptionCustomPlayer("Zanvopla_mine");
    const QString general = MakePlayer("Zanvopla");
    ASSERT_TRUE(StartTestPlayer(TestPath("movie.swf"), 7, folder));
    EXPECT_EQ(WaitForStart(), general + " " + TestPath("movie.swf"));
    EXPECT_EQ(ListPlayerPrograms(folder), QStringList{"Zanvopla"});

    // The file of the first start already ends in a newline and would satisfy the wait at once, so
    // it goes before the second start.
    QFile::remove(TestPath("started"));
    const QString versioned = MakePlayer("Zanvopla_7");
    ASSERT_TRUE(StartTestPlayer(TestPath("movie.swf"), 7, folder));
    EXPECT_EQ(WaitForStart(), versioned + " " + TestPath("movie.swf"));
}

TEST(TestPlayers, SaysWhyWhenNoneStarts)
{
    const FileStatus started = StartTestPlayer(TestPath("movie.swf"), 6, TestPath("nothing"));
    EXPECT_FALSE(started);
    EXPECT_TRUE(started.error.contains("Unable to open")) << qPrintable(started.error);
}

TEST(TestPlayers, StartThroughTheProgramStarterThatTestsStandIn)
{
    const ProgramStarter usual = Programs();
    std::vector<ProgramLaunch> launched;
    Programs().startDetached = [&launched](const ProgramLaunch& launch, QString& error) {
        launched.push_back(launch);
        error = u"refused"_qs;
        return false;
    };
    const QString general = MakePlayer("Zanvopla");
    const FileStatus started = StartTestPlayer(TestPath("movie.swf"), 7, TestPath("programs"));
    Programs() = usual;

    EXPECT_FALSE(started);
    EXPECT_TRUE(started.error.contains("refused")) << qPrintable(started.error);
    // Only the general player was made here, so a single launch shows that the missing one for
    // version 7 is passed over without being tried.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].program, general);
    EXPECT_EQ(launched[0].arguments, QStringList{TestPath("movie.swf")});
    EXPECT_EQ(launched[0].folder, QFileInfo(TestPath("movie.swf")).absolutePath());
    EXPECT_FALSE(QFile::exists(TestPath("started")));
}

TEST(TestFiles, AreNamedAfterTheMovieOrUntitled)
{
    CDocObj movie;
    EXPECT_EQ(MovieFileBaseName(movie), "Untitled");
    movie.SetName("Intro.zvo");
    EXPECT_EQ(MovieFileBaseName(movie), "Intro");
    SetOptionTmpMode(FolderKind::UserWorking);
    SetOptionTmpFolder(TestPath("tests"));
    // The folder comes back with a slash at its end although the option was set without one.
    EXPECT_EQ(GetTestFolder(), TestPath("tests") + u'/');
}

} // namespace
} // namespace zanvo
