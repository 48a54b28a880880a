#include "exchange/SwfExport.h"

#include "codecs/WaveBytes.h"
#include "exchange/import/Import.h"

#include "model/output/ExportFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace zanvo {
namespace {

// The movie quits the player on its second frame, which proves that it was found and played.
class Projector : public ExportFixture {
protected:
    Projector() { Scene().SetScriptText("onFrame (2) { fscommand(\"quit\"); }"); }

    // The exit status, or -1 when the program did not end by itself; `errors` receives what it wrote on stderr.
    static int Run(const QString& program, const QStringList& arguments = {}, QString* errors = nullptr)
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
        if (errors)
            *errors = QString::fromLocal8Bit(process.readAllStandardError());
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

// Handed on, a projector has none of the program's files beside it: it still plays sound and loads from the web.
TEST_F(Projector, PlaysSoundInAFolderOfItsOwn)
{
    const ImportOutcome placed =
        ImportFile(Movie(), ImportType::Sound, false, MakeTestFile("tone.wav", MakeWave(8000, 0.5)));
    ASSERT_TRUE(placed.succeeded) << qPrintable(placed.message);
    Scene().SetScriptText("onFrame (2) { loadMovieNum(\"http://127.0.0.1:9/none.swf\", 1); }\n"
                          "onFrame (3) { fscommand(\"quit\"); }");
    Movie().SetFrameRate(10);
    ASSERT_TRUE(QDir().mkpath(TestPath("alone")));
    const QString path = TestPath("alone/movie.exe");
    ASSERT_GT(WriteSwfFile(Movie(), path, {.projector = true}), 0) << qPrintable(Recorded().LastText());
    ASSERT_EQ(QDir(TestPath("alone")).entryList(QDir::Files), QStringList{"movie.exe"});
    QString errors;
    EXPECT_EQ(Run(path, {}, &errors), 0);
    EXPECT_FALSE(errors.contains("cannot use")) << qPrintable(errors);
}

TEST_F(Projector, ThePlayerPlaysTheMovieItIsGiven)
{
    const QString player = QCoreApplication::applicationDirPath() + "/Zanvopla";
    ASSERT_TRUE(ExportSwfFile(Movie(), TestPath("movie.swf")));
    EXPECT_EQ(Run(player, {TestPath("movie.swf")}), 0);
}

} // namespace
} // namespace zanvo
