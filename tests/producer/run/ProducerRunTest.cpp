#include "producer/run/ProducerRun.h"
#include "player/TestMovies.h"
#include "producer/OutputFixtures.h"

#include <QFileInfo>

namespace zanvo {
namespace {

using namespace testswf;

constexpr int kWidth = 40;
constexpr int kHeight = 30;

QRgb FrameColour(int frame)
{
    return qRgb(8 * frame, 200 - 5 * frame, 255 - 8 * frame);
}

// A movie whose every frame shows a box of its own colour over the whole stage.
QByteArray ColourMovie(int frames, int rate, const QByteArray& extra = {}, int holeFrom = -1)
{
    QByteArray tags = Tag(TagCode::SetBackgroundColor, testswf::Rgb(0x808080)) + extra;
    for (int frame = 0; frame < frames; ++frame) {
        // From holeFrom on, a box leaves a quarter of the stage to the background.
        const QRectF box =
            frame >= holeFrom && holeFrom >= 0 ? QRectF(0, 0, kWidth / 2, kHeight) : QRectF(0, 0, kWidth, kHeight);
        tags += Box(100 + frame, box, FrameColour(frame)) + (frame > 0 ? Remove(1) : QByteArray()) +
                Place(1, 100 + frame) + ShowFrame();
    }
    return Movie(tags, {.frames = frames, .rate = rate, .size = {kWidth, kHeight}});
}

struct RunFixture {
    JobStream keys;
    double itemMs = 0;
    QByteArray movie;

    std::unique_ptr<CProducerProject> Load() const
    {
        QDir().mkpath(TestPath(u"work"_qs));
        QDir().mkpath(TestPath(u"out"_qs));
        JobStream job;
        job.Start().String(u"TemporaryPath", TestPath(u"work"_qs)).Raw(keys.Bytes());
        job.Int(u"NumChapters", 1).Start().String(u"Name", u"Chapter_1"_qs).Int(u"NumItems", 1).Int(u"Type", 1);
        job.Start().String(u"SWFPath", u"Pointer"_qs).Int(u"CaptureSound", 1).Double(u"TotalMSToCapture", itemMs);
        job.End().End().End();
        auto project = std::make_unique<CProducerProject>();
        EXPECT_TRUE(
            project->LoadData(job.Bytes(), reinterpret_cast<const uint8_t*>(movie.constData()), int(movie.size())));
        return project;
    }
};

struct RunOutcome {
    int result = 0;
    QString resultText;
    QString runFolder;
};

RunOutcome RunMovie(CProducerProject& project, const QByteArray& movie)
{
    CProducerRun run(project, false, reinterpret_cast<const uint8_t*>(movie.constData()), int(movie.size()), {});
    RunOutcome outcome;
    if (run.Start())
        run.RunToEnd();
    outcome.runFolder = run.GetRunFolder();
    run.Finish();
    outcome.result = run.GetResult();
    outcome.resultText = run.GetResultText();
    return outcome;
}

JobStream ImageKeys(int width = kWidth, int height = kHeight)
{
    return JobStream()
        .Int(u"OutputFormat", 0)
        .String(u"PublishPrefix", u"Demo"_qs)
        .String(u"ImageOutputFolder", TestPath(u"out"_qs))
        .Float(u"ImagesFPS", 12)
        .Int(u"ImagesWidth", width)
        .Int(u"ImagesHeight", height)
        .Int(u"ImageOutputType", 2)
        .Int(u"ImageOutputQuality", 100)
        .Int(u"ProduceImageAlpha", 0)
        .Int(u"CanSpeedUpCapture", 1)
        .Int(u"ProduceSound", 0)
        .Int(u"CaptureImageType", 1);
}

TEST(ProducerRun, CapturesEveryFrameOfAMovieIntoItsOwnPngAndEmptiesOnlyItsOwnFolder)
{
    const QByteArray movie = ColourMovie(30, 12);
    const RunFixture fixture{ImageKeys(), 30 / 12.0 * 1000, movie};
    const auto project = fixture.Load();
    const QString kept = MakeTestFile(u"work/keep.txt"_qs, "kept");

    const RunOutcome outcome = RunMovie(*project, movie);
    EXPECT_EQ(outcome.result, CProducerRun::kResultFinished);
    EXPECT_EQ(outcome.resultText, TestPath(u"out"_qs));
    QStringList expected;
    for (int frame = 1; frame <= 30; ++frame)
        expected << u"Demo-%1.png"_qs.arg(frame, 6, 10, QChar(u'0'));
    EXPECT_EQ(QDir(TestPath(u"out"_qs)).entryList(QDir::Files, QDir::Name), expected);
    for (int frame = 1; frame <= 30; ++frame) {
        const QImage image(TestPath(u"out/"_qs + expected.value(frame - 1)));
        ASSERT_EQ(image.size(), QSize(kWidth, kHeight)) << frame;
        EXPECT_EQ(image.pixel(kWidth / 2, kHeight / 2) & 0xFFFFFF, FrameColour(frame - 1) & 0xFFFFFF) << frame;
    }
    // The run worked in a folder of its own and removed it; what else the temporary folder held stays.
    EXPECT_FALSE(outcome.runFolder.isEmpty());
    EXPECT_TRUE(outcome.runFolder.startsWith(TestPath(u"work/"_qs)));
    EXPECT_FALSE(QFileInfo::exists(outcome.runFolder));
    EXPECT_EQ(QDir(TestPath(u"work"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"keep.txt"_qs});
    EXPECT_EQ(FileBytes(kept), "kept");
}

TEST(ProducerRun, ResamplesToTheOutputRateByRepeatingOrDroppingMovieFrames)
{
    const QByteArray movie = ColourMovie(12, 6);
    for (const auto& [fps, frames, movieFrame] : {std::tuple{12.0f, 24, std::vector<int>{0, 0, 1, 1, 2, 2}},
                                                  std::tuple{3.0f, 6, std::vector<int>{0, 2, 4, 6, 8, 10}}}) {
        QDir(TestPath(u"out"_qs)).removeRecursively();
        const RunFixture fixture{ImageKeys().Float(u"ImagesFPS", fps), 2000, movie};
        const auto project = fixture.Load();
        ASSERT_EQ(RunMovie(*project, movie).result, CProducerRun::kResultFinished);
        const QStringList files = QDir(TestPath(u"out"_qs)).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(files.size(), frames) << fps;
        for (size_t i = 0; i < movieFrame.size(); ++i) {
            const QImage image(TestPath(u"out/"_qs + files[int(i)]));
            EXPECT_EQ(image.pixel(kWidth / 2, kHeight / 2) & 0xFFFFFF, FrameColour(movieFrame[i]) & 0xFFFFFF)
                << fps << " " << i;
        }
    }
}

TEST(ProducerRun, FramesInASpanKeepTheLastFrameThatRoundingWouldCut)
{
    EXPECT_EQ(FramesInSpan(12, 30 / 12.0 * 1000), 30);
    EXPECT_EQ(FramesInSpan(29.97, 50 / 29.97 * 1000), 50);
    EXPECT_EQ(FramesInSpan(float(29.97), 100 / 29.97 * 1000), 100);
    EXPECT_EQ(FramesInSpan(25, 1990), 49);
    EXPECT_EQ(FramesInSpan(25, 0), 0);
}

TEST(ProducerRun, AMovieThatCannotBePreparedStopsTheRunWithItsMessage)
{
    const QByteArray broken = "CWS\x06\x20\x00\x00\x00not a movie";
    const RunFixture fixture{ImageKeys(), 1000, ColourMovie(3, 12)};
    const auto project = fixture.Load();
    const RunOutcome outcome = RunMovie(*project, broken);
    EXPECT_EQ(outcome.result, CProducerRun::kResultRunning);
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().LastText(), u"Error creating the video and audio synchronisation"_qs);
    EXPECT_TRUE(QDir(TestPath(u"out"_qs)).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outcome.runFolder));
}

} // namespace
} // namespace zanvo
