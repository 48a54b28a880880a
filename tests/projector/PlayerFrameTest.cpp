/*
 * Checks how the player window opens movies and what it tells the user when it cannot. OpenFile
 * takes a path, while OpenBytes takes the movie's bytes with a folder and a name. Messages and
 * warnings are read back from Recorded(), and script variables through the frame's player.
 */
#include "projector/PlayerFrame.h"
#include "framework/player/PlayerWidget.h"
#include "player/ScriptFixtures.h"

#include "support/TestSupport.h"

#include <QFile>

namespace zanvo {
namespace {

TEST(PlayerFrame, AFileThatCannotBeOpenedSaysWhy)
{
    PlayerFrame frame(PlayerFrame::Kind::Player);
    const QString missing = TestPath("missing.swf");
    EXPECT_FALSE(frame.OpenFile(missing));
    EXPECT_TRUE(Recorded().LastText().contains(missing)) << Recorded().LastText().toStdString();
    // The reason must be the system's own text for a missing file, not a general message.
    EXPECT_TRUE(Recorded().LastText().contains(qt_error_string(ENOENT))) << Recorded().LastText().toStdString();

    // A file that is there but holds no movie is named as such.
    const QString text = MakeTestFile("notes.swf", "not a movie");
    EXPECT_FALSE(frame.OpenFile(text));
    EXPECT_EQ(Recorded().LastText(), u"'%1' is no movie that this player can play."_qs.arg(text));
    // A folder is reported like a file without a movie.
    EXPECT_FALSE(frame.OpenFile(TestPath()));
    EXPECT_EQ(Recorded().LastText(), u"'%1' is no movie that this player can play."_qs.arg(TestPath()));
}

// The player program and a projector keep their movie to its own folder, as every player does.
TEST(PlayerFrame, AMovieReadsOnlyTheFilesOfItsFolder)
{
    using namespace testswf;
    // The flags 0xC0 make GetURL2 load variables into the named target, so each file that is read
    // sets a variable in _root.
    const Code loads = Seq(Seq("own.txt", "_root", Code(A::GetURL2, U8(0xC0))),
                           Seq("../outside.txt", "_root", Code(A::GetURL2, U8(0xC0))));
    const QByteArray movie = Movie(DoAction(loads) + ShowFrame());
    MakeTestFile("movie/own.txt", "own=1");
    MakeTestFile("outside.txt", "outside=1");
    for (const auto kind : {PlayerFrame::Kind::Player, PlayerFrame::Kind::Projector}) {
        // Warnings are shared by both rounds; without clearing them the count of one below would
        // fail for the second kind.
        Recorded().warningLines.clear();
        ClearReportedWarnings();
        PlayerFrame frame(kind);
        // The projector has no movie file here, so the folder that limits its loading is passed
        // with the bytes.
        ASSERT_TRUE(kind == PlayerFrame::Kind::Player ? frame.OpenFile(MakeTestFile("movie/m.swf", movie))
                                                      : frame.OpenBytes(movie, TestPath("movie"), "m"));
        EXPECT_EQ(frame.Player().Control().GetVariable("own"), "1");
        EXPECT_EQ(frame.Player().Control().GetVariable("outside"), "");
        ASSERT_EQ(Recorded().warningLines.size(), 1);
        EXPECT_TRUE(Recorded().warningLines[0].startsWith("ERROR: Cannot load '../outside.txt'"))
            << Recorded().warningLines[0].toStdString();
    }
}

} // namespace
} // namespace zanvo
