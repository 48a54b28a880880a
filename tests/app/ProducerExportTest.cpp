/*
 * Exports a saved movie with a sound to AVI by running the program itself from the command line,
 * then examines the result with ffprobe and ffmpeg. The sound is a generated WAV, silent at first
 * and then a tone, so that the place where the tone begins in the decoded file shows whether sound
 * and frames still agree.
 */
#include "exchange/import/Import.h"
#include "model/DocObj.h"
#include "model/DocumentFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cmath>

namespace zanvo {
namespace {

using ProducerExportTest = DocumentFixture;

constexpr int kRate = 44100;
// 44100 / 25 = 1764 samples, the tolerance for where the tone may start.
constexpr int kFrameSamples = kRate / 25;
// The tone starts 0.4 s into the sound, on frame 10.
constexpr int kToneStart = kRate * 4 / 10;

QString WriteToneWav(const QString& name)
{
    QByteArray data;
    for (int i = 0; i < 2 * kRate; ++i) {
        // The first 17640 samples are silent; the peak of 12000 after them is far above the 500
        // that the test listens for.
        const auto value = int16_t(i < kToneStart ? 0 : std::lround(12000 * std::sin(2 * M_PI * 440 * i / kRate)));
        for (int channel = 0; channel < 2; ++channel)
            data.append(reinterpret_cast<const char*>(&value), 2);
    }
    QByteArray header = "RIFF" + QByteArray(4, 0) + "WAVEfmt " +
                        QByteArray::fromHex("10000000"
                                            "01000200"
                                            "44ac0000"
                                            "10b10200"
                                            "04001000") +
                        "data";
    const auto put32 = [](QByteArray& bytes, int at, uint32_t value) {
        for (int b = 0; b < 4; ++b)
            bytes[at + b] = char(value >> (8 * b) & 0xFF);
    };
    header.append(QByteArray(4, 0));
    // The header is 44 bytes long and this size leaves out its first 8, hence 36. Two seconds of
    // sound are 88200 * 4 = 352800 bytes, which gives 352836 here.
    put32(header, 4, uint32_t(36 + data.size()));
    put32(header, 40, uint32_t(data.size()));
    return MakeTestFile(name, header + data);
}

// A program that does not start or prints nothing gives an empty string, which then fails the
// caller's comparison.
QString Tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST_F(ProducerExportTest, TheCommandLineExportsAnAviWithItsSoundWithoutADisplay)
{
    Movie().SetFrameRate(25);
    ASSERT_TRUE(ImportFile(Movie(), ImportType::Any, false, WriteToneWav(u"tone.wav"_qs)).succeeded);
    // Two seconds of sound at 25 frames a second stretch the movie to 50 frames.
    ASSERT_EQ(Movie().GetTotalFrameCount(), 50);
    const QString moviePath = TestPath(u"movie.zvo"_qs);
    ASSERT_TRUE(document.OnSaveDocument(moviePath));

    QProcess program;
    // No display and no sound device: nothing of the export may need either.
    const QString temporary = TestPath(u"tmp"_qs);
    ASSERT_TRUE(QDir().mkpath(temporary));
    // This replaces the whole environment, so no display variable of the test's own process is
    // inherited.
    program.setEnvironment(
        {"HOME=" + TestPath(""), "XDG_RUNTIME_DIR=" + TestPath(""), "TMPDIR=" + temporary, "LANG=C.UTF-8"});
    program.start(QCoreApplication::applicationDirPath() + "/ZanvoStudio2",
                  {u"-exportAVI"_qs, moviePath, TestPath(u"out.avi"_qs)});
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    // The job and whatever the export worked with went with its private folder.
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(TestPath("")).entryList({u"*.gif"_qs, u"*.xml"_qs}, QDir::Files), QStringList());

    const QString avi = TestPath(u"out.avi"_qs);
    EXPECT_EQ(Tool(u"ffprobe"_qs, {u"-v"_qs, u"error"_qs, u"-count_frames"_qs, u"-select_streams"_qs, u"v"_qs,
                                   u"-show_entries"_qs, u"stream=nb_read_frames"_qs, u"-of"_qs, u"csv=p=0"_qs, avi}),
              u"50"_qs);
    EXPECT_EQ(Tool(u"ffprobe"_qs, {u"-v"_qs, u"error"_qs, u"-select_streams"_qs, u"a"_qs, u"-show_entries"_qs,
                                   u"stream=channels,sample_rate"_qs, u"-of"_qs, u"csv=p=0"_qs, avi}),
              u"44100,2"_qs);
    QProcess decode;
    decode.start(u"ffmpeg"_qs,
                 {u"-v"_qs, u"error"_qs, u"-i"_qs, avi, u"-f"_qs, u"s16le"_qs, u"-ac"_qs, u"2"_qs, u"-"_qs});
    ASSERT_TRUE(decode.waitForFinished(60000));
    const QByteArray pcm = decode.readAllStandardOutput();
    // Two seconds exactly, at four bytes for a pair of samples: the export neither pads nor cuts
    // the sound.
    ASSERT_EQ(pcm.size(), 88200 * 4);
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.constData());
    int first = -1;
    // Looks at the left channel alone. If the sound is silent throughout, first stays -1, which is
    // too far from 17640 to pass.
    for (int i = 0; i < 88200 && first < 0; ++i)
        first = std::abs(samples[2 * i]) > 500 ? i : -1;
    EXPECT_NEAR(first, kToneStart, kFrameSamples);
}

} // namespace
} // namespace zanvo
