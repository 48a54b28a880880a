#include "exchange/SwfExport.h"

#include "model/output/ExportFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace zanvo {
namespace {

// The movie quits the player on its second frame, which proves that it was found and played.
class Projector : public ExportFixture {
protected:
    Projector() { Scene().SetScriptText("onFrame (2) { fscommand(\"quit\"); }"); }

    // The exit status, or -1 when the program did not end by itself.
    static int Run(const QString& program, const QStringList& arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

TEST_F(Projector, PlaysTheMovieThatIsAppendedToThePlayer)
{
    Movie().SetFrameRate(10);
    const QString path = TestPath("movie.exe");
    ASSERT_GT(WriteSwfFile(Movie(), path, {.projector = true}), 0) << qPrintable(Recorded().LastText());
    EXPECT_TRUE(QFile::permissions(path) & QFile::ExeOwner);
    EXPECT_EQ(Run(path), 0);
    // A projector made from a projector carries one movie.
    const QString again = TestPath("again.exe");
    ASSERT_GT(WriteSwfFile(Movie(), again, {.projector = true}), 0);
    EXPECT_EQ(QFile(again).size(), QFile(path).size());
}

TEST_F(Projector, ThePlayerPlaysTheMovieItIsGiven)
{
    const QString player = QCoreApplication::applicationDirPath() + "/Zanvopla";
    ASSERT_TRUE(ExportSwfFile(Movie(), TestPath("movie.swf")));
    EXPECT_EQ(Run(player, {TestPath("movie.swf")}), 0);
}

} // namespace
} // namespace zanvo
