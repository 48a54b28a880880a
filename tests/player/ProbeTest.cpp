/*
 * Runs the probe program as a child process on a movie written to a test file, then checks its
 * exit status, its two output streams and the files it leaves. Play waits for the process to end
 * before it collects the results.
 */
#include "player/SampleMovie.h"
#include "player/ScriptFixtures.h"
#include "swf/actions/TraceChannel.h"

#include <QCoreApplication>
#include <QProcess>

namespace zanvo::testswf {

namespace {

struct ProbeRun {
    int status;
    QByteArray output;
    QByteArray errors;
};

ProbeRun Play(const QByteArray& movie, const QStringList& options = {})
{
    QProcess probe;
    probe.start(QCoreApplication::applicationDirPath() + "/probe",
                QStringList{"play", MakeTestFile("movie.swf", movie)} + options);
    EXPECT_TRUE(probe.waitForFinished()) << qPrintable(probe.errorString());
    return {probe.exitCode(), probe.readAllStandardOutput(), probe.readAllStandardError()};
}

} // namespace

TEST(Probe, WritesPicturesAndSoundOfACompressedMovie)
{
    const QByteArray movie = SampleMovie();
    // A compressed movie starts with C instead of F. The next seven bytes, version and length,
    // stay plain, and the zlib stream begins at byte 8.
    const QByteArray compressed = 'C' + movie.sliced(1, 7) + ZlibCompress(movie.sliced(8));
    const ProbeRun run = Play(compressed, {"--frames", "3", "--png", TestPath("out"), "--wav", TestPath("out.wav")});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_NE(QImage(TestPath("out/000001.png")).pixel(50, 50), qRgb(0xF4, 0xF0, 0xE8));
    EXPECT_EQ(QImage(TestPath("out/000003.png")).pixel(50, 50), qRgb(0xF4, 0xF0, 0xE8));
    // A WAV header of 44 bytes, then 44100 bytes of samples.
    EXPECT_EQ(FileBytes(TestPath("out.wav")).size(), 44 + 44100);
}

TEST(Probe, PrintsTracesAndWarningsApart)
{
    // A message put into the trace variable is printed like a trace, without its separator.
    const QByteArray compiled = ("two" + kTraceSeparator).toLatin1();
    const Code script =
        Seq(Trace("one"), Set(kTraceVariable.toLatin1().constData(), compiled.constData()), New("XMLSocket"), A::Pop);
    const ProbeRun run = Play(Movie(DoAction(script) + ShowFrame()));
    EXPECT_EQ(run.output, "one\ntwo\n");
    EXPECT_TRUE(run.errors.endsWith("ERROR: Unknown class 'XMLSocket'\n")) << run.errors.toStdString();
}

TEST(Probe, RefusesWhatIsNoWholeMovie)
{
    // The second movie starts properly but lacks its last nine bytes.
    for (const QByteArray& bytes : {QByteArray("hello, world"), SampleMovie().chopped(9)}) {
        const ProbeRun run = Play(bytes);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors.count("probe: "), 1);
    }
}

} // namespace zanvo::testswf
