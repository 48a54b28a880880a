/*
 * Exports movies to SWF in three ways: by direct calls, through the command line of the built
 * programs, and through a script probe. Files are judged by their signature and by playing them in
 * the built-in player, where the picture has to change and no warning may appear. Program runs get
 * an environment without a display and the test folder as working directory. Failing exports must
 * give a reason and leave an existing output file alone.
 */
#include "exchange/SwfExport.h"

#include "model/output/ExportFixture.h"
#include "model/storage/ProjectFile.h"
#include "player/ScriptFixtures.h"
#include "player/loading/LoadedContent.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace zanvo {
namespace {

using SwfExport = ExportFixture;

struct ProgramRun {
    int status;
    QString output;
    QString errors;
};

ProgramRun RunWithoutDisplay(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these variables gone the child process has no display to connect to, so a normal exit
    // shows that it does not need one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    QProcess process;
    process.setProcessEnvironment(environment);
    // Relative names in the arguments, such as movie.zvo or out.swf, are then found and written in
    // the test folder.
    process.setWorkingDirectory(TestPath("."));
    process.start(QCoreApplication::applicationDirPath() + u'/' + program, arguments);
    EXPECT_TRUE(process.waitForFinished()) << qPrintable(process.errorString());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QFileInfoList ListSamples()
{
    const QFileInfoList samples = QDir(QCoreApplication::applicationDirPath() + "/../samples").entryInfoList({"*.zvo"});
    // An empty list would let the tests that loop over it pass without having checked a single
    // file.
    EXPECT_FALSE(samples.isEmpty());
    return samples;
}

} // namespace

TEST(Samples, ExportAndMoveInEveryVersionThatTheyAllow)
{
    for (const QFileInfo& sample : ListSamples()) {
        CDocObj movie;
        ASSERT_TRUE(LoadProjectFile(movie, sample.filePath()));
        for (int version = 4; version <= 9; ++version) {
            SCOPED_TRACE(qPrintable(sample.fileName() + " as SWF" + QString::number(version)));
            // Each version writes a file of its own; otherwise the output of an earlier version
            // would be mistaken for that of an export that should have been refused.
            const QString path = TestPath(sample.baseName() + QString::number(version));
            movie.SetSwfVersion(version);
            // Versions 4 and 5 cannot carry a movie that needs player 6: the export has to fail,
            // say so and leave no file.
            if (version < 6 && movie.NeedsPlayer6()) {
                EXPECT_FALSE(ExportSwfFile(movie, path) || QFile::exists(path));
                EXPECT_TRUE(Recorded().LastText().contains("not supported by SWF"));
                continue;
            }
            ASSERT_TRUE(ExportSwfFile(movie, path));
            EXPECT_THAT(Recorded().warningLines, testing::IsEmpty());
            testswf::Scripted played;
            ASSERT_TRUE(played.player.LoadFromMemory(InflateMovie(FileBytes(path))));
            played.player.OnSize({110, 80});
            // The deep copy keeps the first picture as it was, whatever the player draws
            // afterwards.
            const QImage first = played.player.Render().copy();
            // Eight steps of 40 ms play 320 ms of the movie, by the end of which something must
            // have moved.
            for (int frame = 0; frame < 8; ++frame) {
                AdvanceClock(40);
                played.player.StepFrame();
            }
            EXPECT_FALSE(played.player.Render() == first);
            EXPECT_EQ(played.TakeWarnings(), "");
        }
    }
}

TEST(Samples, ExportFromTheCommandLine)
{
    for (const QFileInfo& sample : ListSamples()) {
        const QString name = sample.baseName() + ".swf";
        EXPECT_EQ(RunWithoutDisplay("ZanvoStudio2", {"-exportSWF", sample.absoluteFilePath(), name}).status, 0);
        // CWS is the signature of a compressed SWF file.
        EXPECT_TRUE(FileBytes(TestPath(name)).startsWith("CWS"));
    }
}

TEST_F(SwfExport, AFailedUnattendedExportSaysWhyAndKeepsTheOldFile)
{
    const QString old = MakeTestFile("movie.swf", "old");
    // The movie is saved again on each call, so changes made to it between two calls reach the
    // program that is run.
    const auto expectFailure = [&](const QString& reason) {
        ASSERT_TRUE(SaveProjectFile(Movie(), TestPath("movie.zvo")));
        const ProgramRun run = RunWithoutDisplay("ZanvoStudio2", {"/exportswf", "movie.zvo"});
        EXPECT_NE(run.status, 0);
        EXPECT_THAT(run.errors.toStdString(), testing::HasSubstr(reason.toStdString()));
        EXPECT_EQ(FileBytes(old), "old");
    };
    Scene().SetScriptText("onFrame (16000) { stop(); }");
    expectFailure("16000 frames");
    // The script that needs 16000 frames is still in place, so the reason about SWF5 has to come
    // up in spite of it.
    Movie().SetSwfVersion(5);
    Scene().SetAnchor(true);
    expectFailure("not supported by SWF5");
}

TEST_F(SwfExport, TheOffsetCentresTheMovieAndTheStageMaskClipsIt)
{
    AddSquare(Scene(), {200, 80});
    Configure([](SwfExportSettings& settings) { settings.offsetForMovieClip = settings.maskOffStage = true; });
    Play();
    // Both points lie in the same row with the edge of the mask between them: at 95 the square
    // shows, at 105 it is cut off.
    EXPECT_EQ(Pixel(95, 30), kShownRed);
    EXPECT_EQ(Pixel(105, 30), kShownWhite);
}

TEST(ProbeScript, PrintsTracesAloneAndFailsOnACompileError)
{
    const QString good = MakeTestFile("good.txt", "onSelfEvent (enterFrame, includingFirstFrame) { trace(6 * 7); }");
    const ProgramRun run =
        RunWithoutDisplay("probe", {"script", good, "--swf", "4", "--frames", "2", "--out", "out.swf"});
    EXPECT_EQ(run.status, 0);
    // The handler includes the first frame, so two frames print 6 * 7 twice.
    EXPECT_EQ(run.output, "42\n42\n");
    EXPECT_EQ(run.errors, "");
    // FWS marks an uncompressed file, and the byte after it is the version, 4 as asked for.
    EXPECT_TRUE(FileBytes(TestPath("out.swf")).startsWith("FWS\x04"));

    const ProgramRun bad = RunWithoutDisplay("probe", {"script", MakeTestFile("bad.txt", "onFrame (1) { x = ; }")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.output, "");
    EXPECT_TRUE(bad.errors.contains("in script"));
}

} // namespace zanvo
