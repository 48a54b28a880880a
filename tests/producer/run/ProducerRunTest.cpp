/*
 * Carries whole productions from small generated SWF movies to files on disk, and checks what
 * lands in the output folder, how the run ends and what it leaves behind. BoxMovie makes the movie
 * bytes, RunFixture turns output keys and an item length into a loaded project, and RunMovie
 * drives it through Start, RunToEnd and Finish. Tests that watch or interrupt a run build the
 * CProducerRun themselves, some hooking its view callbacks before Start or moving it on with Tick.
 * Finished files are read back with Qt or command line tools; fake programs replace the disc
 * burner and VCD builder.
 */
#include "producer/run/ProducerRun.h"
#include "player/TestMovies.h"
#include "player/control/ShockwaveFlash.h"
#include "producer/OutputFixtures.h"
#include "producer/support/FileHelpers.h"
#include "producer/swf/SwfBytes.h"

#include <QFileInfo>

namespace zanvo {
namespace {

using namespace testswf;

// Stage size in pixels. ImageKeys asks for the same size by default, so a captured image maps onto
// the stage one to one and can be checked pixel by pixel.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Gives each frame a colour that tells it from its neighbours, so one pixel of an image shows
// which movie frame was captured. Frame 29 gives (232, 55, 23). The channels stay within 0 to 255
// up to frame 31; at frame 32 red would be 256, which qRgb cuts to 0.
QRgb FrameColour(int frame)
{
    return qRgb(8 * frame, 200 - 5 * frame, 255 - 8 * frame);
}

// One frame of a BoxMovie: the colour of its box and where the box lies on the stage. What the box
// leaves free shows the background.
struct MovieFrame {
    QRgb colour;
    QRectF box;
};

// A movie whose every frame shows a box of its own over a grey background.
QByteArray BoxMovie(const std::vector<MovieFrame>& frames, int rate)
{
    QByteArray tags = Tag(TagCode::SetBackgroundColor, testswf::Rgb(0x808080));
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        const int id = 100 + int(frame);
        // Each frame defines a character of its own, from id 100 upwards, but the boxes all go to
        // depth 1. The box before is therefore removed first; the first frame has nothing to
        // remove.
        tags += Box(id, frames[frame].box, frames[frame].colour) + (frame > 0 ? Remove(1) : QByteArray()) +
                Place(1, id) + ShowFrame();
    }
    return Movie(tags, {.frames = int(frames.size()), .rate = rate, .size = {kWidth, kHeight}});
}

// Every frame covers the whole stage in a colour of its own.
QByteArray ColourMovie(int frames, int rate)
{
    std::vector<MovieFrame> boxes;
    for (int frame = 0; frame < frames; ++frame)
        boxes.push_back({FrameColour(frame), QRectF(0, 0, kWidth, kHeight)});
    return BoxMovie(boxes, rate);
}

// Describes a project of one chapter with one movie item. The keys carry the output settings,
// itemMs is how long the item is to be captured, and movie is handed to the project as its SWF
// data.
struct RunFixture {
    JobStream keys;
    double itemMs = 0;
    QByteArray movie;
    // Folder below the test path that the job names as its temporary path; the run makes a folder
    // of its own inside it.
    QString temporaryFolder = u"work"_qs;

    std::unique_ptr<CProducerProject> Load() const
    {
        QDir().mkpath(TestPath(temporaryFolder));
        // Made at each Load, so a test may delete the output folder between two runs.
        QDir().mkpath(TestPath(u"out"_qs));
        JobStream job;
        // The output keys are spliced in at the job's own level, before the chapter opens. The
        // three End calls below close the item, the chapter and the job, in that order.
        job.Start().String(u"TemporaryPath", TestPath(temporaryFolder)).Raw(keys.Bytes());
        job.Int(u"NumChapters", 1).Start().String(u"Name", u"Chapter_1"_qs).Int(u"NumItems", 1).Int(u"Type", 1);
        job.Start().String(u"SWFPath", u"Pointer"_qs).Int(u"CaptureSound", 1).Double(u"TotalMSToCapture", itemMs);
        job.End().End().End();
        auto project = std::make_unique<CProducerProject>();
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is only
        // recorded and the project is returned all the same.
        EXPECT_TRUE(
            project->LoadData(job.Bytes(), reinterpret_cast<const uint8_t*>(movie.constData()), int(movie.size())));
        return project;
    }
};

// What is kept of a run once RunMovie has finished and destroyed it.
struct RunOutcome {
    int result = 0;
    QString resultText;
    QString runFolder;
};

// Takes a run through its whole life. RunToEnd is skipped when Start fails, but Finish is called
// either way. The folder's name is fetched before Finish, the result and its text after it. The
// movie given here may differ from the one the project was loaded with.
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

// Settings for numbered images at 12 a second without sound. A caller may append a key that is
// already here: the later value then counts, which the tests of other rates and of sound rely on.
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
    // 2500 ms at 12 images a second make 30 images, one for each movie frame, so nothing is
    // repeated or dropped.
    const RunFixture fixture{ImageKeys(), 30 / 12.0 * 1000, movie};
    const auto project = fixture.Load();
    const QString kept = MakeTestFile(u"work/keep.txt"_qs, "kept");

    const RunOutcome outcome = RunMovie(*project, movie);
    EXPECT_EQ(outcome.result, CProducerRun::kResultFinished);
    EXPECT_EQ(outcome.resultText, TestPath(u"out"_qs));
    // Files are numbered from 1 with six digits, Demo-000001.png to Demo-000030.png, while movie
    // frames count from 0; hence the frame - 1 below.
    QStringList expected;
    for (int frame = 1; frame <= 30; ++frame)
        expected << u"Demo-%1.png"_qs.arg(frame, 6, 10, QChar(u'0'));
    EXPECT_EQ(QDir(TestPath(u"out"_qs)).entryList(QDir::Files, QDir::Name), expected);
    for (int frame = 1; frame <= 30; ++frame) {
        const QImage image(TestPath(u"out/"_qs + expected.value(frame - 1)));
        ASSERT_EQ(image.size(), QSize(kWidth, kHeight)) << frame;
        // The mask takes the alpha byte out of the comparison, so only the colour counts.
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

// The names of the run's files are made from its folder as it is, whatever the folder's name holds.
TEST(ProducerRun, ATemporaryFolderWithPercentSignsInItsNameServes)
{
    const QByteArray movie = ColourMovie(3, 12);
    // A name made by calling arg on a string that already holds the folder would fill in the
    // folder's own %1 and so point elsewhere. The 250 ms give three images at 12 a second, and the
    // second ProduceSound key turns on the sound, which adds one WAV file for the chapter.
    const auto project =
        RunFixture{JobStream(ImageKeys()).Int(u"ProduceSound", 1), 250, movie, u"work %1 %2"_qs}.Load();
    const RunOutcome outcome = RunMovie(*project, movie);
    EXPECT_EQ(outcome.result, CProducerRun::kResultFinished);
    EXPECT_EQ(QDir(TestPath(u"out"_qs)).entryList(QDir::Files, QDir::Name),
              (QStringList{u"Demo-000001.png"_qs, u"Demo-000002.png"_qs, u"Demo-000003.png"_qs,
                           u"Demo-mixedaudio-0001.wav"_qs}));
}

// The support movie counts the frames that the player shows, whatever the movie in front of which it goes does with
// its own timeline: loop, stop, or jump back.
TEST(ProducerRun, TheSupportMovieCountsEveryShownFrame)
{
    const QString support = TestPath(u"fcounter.swf"_qs);
    ASSERT_TRUE(ExtractResourceToFile(3008, u"SUPPORT", support));
    // The length is given because the bytes hold zeros, at which a plain C string would end.
    const QByteArray stop = Tag(TagCode::DoAction, QByteArray("\x07\x00", 2));
    const QByteArray backToFirst = Tag(TagCode::DoAction, QByteArray("\x81\x02\x00\x00\x00\x06\x00", 7));
    const QByteArray box = Box(100, QRectF(0, 0, kWidth, kHeight), qRgb(10, 20, 30));
    // The three movies differ in what their own timeline does: the first runs round its three
    // frames, the second stays on its only frame, the third is sent back from its last frame.
    const std::pair<const char*, QByteArray> movies[] = {
        {"looping", ColourMovie(3, 12)},
        {"stopped", Movie(box + Place(1, 100) + stop + ShowFrame(), {.frames = 1})},
        {"jumping back",
         Movie(box + Place(1, 100) + ShowFrame() + ShowFrame() + backToFirst + ShowFrame(), {.frames = 3})},
    };
    for (const auto& [name, movie] : movies) {
        QByteArray counted;
        ASSERT_TRUE(InsertTagsIntoSwf(support, movie, counted)) << name;
        // At this pace the test moves the player on itself with StepFrame, so the number of frames
        // shown is known exactly.
        CShockwaveFlash player(CShockwaveFlash::Pace::Stepped);
        ASSERT_TRUE(player.LoadMovieBytes(counted)) << name;
        // Forty steps take the looping movie round its three frames more than 13 times, so a
        // counter tied to the timeline would fall back. The counter reads 1 as soon as the movie
        // is loaded, and each StepFrame must add exactly one.
        for (int shown = 1; shown <= 40; ++shown) {
            ASSERT_EQ(player.GetVariable(u"_root.QTRFrameCtr"_qs), QString::number(shown)) << name;
            player.StepFrame();
        }
    }
}

// The movie lasts 2 seconds: 12 frames at 6 a second. At 12 images a second image i shows frame i
// / 2, which makes 24 images; at 3 a second it shows frame 2 * i, which makes 6. The first six
// images are compared in both cases.
TEST(ProducerRun, ResamplesToTheOutputRateByRepeatingOrDroppingMovieFrames)
{
    const QByteArray movie = ColourMovie(12, 6);
    for (const auto& [fps, frames, movieFrame] : {std::tuple{12.0f, 24, std::vector<int>{0, 0, 1, 1, 2, 2}},
                                                  std::tuple{3.0f, 6, std::vector<int>{0, 2, 4, 6, 8, 10}}}) {
        // Without this the 24 images of the first round would still lie there when the second
        // round counts its 6. Load makes the folder again.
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

TEST(ProducerRun, MakesAGifWhoseFramesDelaysLoopsAndTransparencyImageMagickReads)
{
    // Two frames cover the stage, two leave its right half to the background, which becomes transparent.
    const QRectF whole(0, 0, kWidth, kHeight);
    const QRectF left(0, 0, kWidth / 2, kHeight);
    const QByteArray movie =
        BoxMovie({{0xFFC02020, whole}, {0xFFC02020, whole}, {0xFF2020C0, left}, {0xFF2020C0, left}}, 10);
    const JobStream keys = JobStream()
                               .Int(u"OutputFormat", 5)
                               .String(u"PublishPrefix", u"Demo"_qs)
                               .String(u"GIFOutputPath", TestPath(u"out"_qs))
                               .Float(u"GIFOutputFPS", 10)
                               .Int(u"GIFOutputWidth", kWidth)
                               .Int(u"GIFOutputHeight", kHeight)
                               .Int(u"GIFHaveTransparency", 1)
                               .Int(u"GIFHaveLoops", 1)
                               .Int(u"GIFNumLoops", 3)
                               .Int(u"GIFNumColors", 7)
                               .Int(u"ProduceSound", 0)
                               .Int(u"CaptureImageType", 1);
    const auto project = RunFixture{keys, 400, movie}.Load();
    const RunOutcome outcome = RunMovie(*project, movie);
    ASSERT_EQ(outcome.result, CProducerRun::kResultFinished);
    const QString gif = TestPath(u"out/Demo.gif"_qs);
    EXPECT_EQ(outcome.resultText, gif);

    // The delays are in hundredths of a second. Four movie frames of 10 each come out as two
    // pictures: like neighbours are merged and their delays added, 10 + 10 = 20.
    EXPECT_EQ(ToolOutput(u"identify"_qs, {u"-format"_qs, u"%T;"_qs, gif}), u"20;20;"_qs);
    const QString verbose = ToolOutput(u"identify"_qs, {u"-verbose"_qs, gif + u"[0]"_qs});
    // ImageMagick counts every play: three more after the first.
    EXPECT_TRUE(verbose.contains(u"Iterations: 4"_qs)) << verbose.toStdString();
    // Coalescing draws each picture on the full canvas, so the second one is 40 by 30 even if the
    // GIF stores only a changed patch. The pictures are written as frame-0.png and frame-1.png.
    ToolOutput(u"convert"_qs, {gif, u"-coalesce"_qs, TestPath(u"out/frame.png"_qs)});
    const QImage first(TestPath(u"out/frame-0.png"_qs));
    const QImage second(TestPath(u"out/frame-1.png"_qs));
    ASSERT_EQ(second.size(), QSize(kWidth, kHeight));
    // qRgb sets full alpha, so this comparison and the next also require opaque pixels. The last
    // point lies in the half that the blue box leaves free.
    EXPECT_EQ(first.pixel(kWidth - 2, 2), qRgb(0xC0, 0x20, 0x20));
    EXPECT_EQ(second.pixel(2, 2), qRgb(0x20, 0x20, 0xC0));
    EXPECT_EQ(qAlpha(second.pixel(kWidth - 2, 2)), 0);
}

// The output is 64 by 48 while the stage is 40 by 30, so a file that merely kept the movie's size
// would fail. The number in the file's name is the chapter's.
TEST(ProducerRun, MakesAnMpegFilePerChapterThatDecodesAtItsOwnSize)
{
    const QRectF whole(0, 0, kWidth, kHeight);
    const QByteArray movie = BoxMovie({{0xFFC02020, whole}, {0xFF2020C0, whole}}, 10);
    const JobStream keys = JobStream()
                               .Int(u"OutputFormat", 3)
                               .Int(u"MPEGVersion", 1)
                               .Int(u"MPEGWidth", 64)
                               .Int(u"MPEGHeight", 48)
                               .Float(u"MPEGFPS", 25)
                               .String(u"PublishPrefix", u"Demo"_qs)
                               .String(u"MPEGOutputPath", TestPath(u"out"_qs))
                               .Int(u"ProduceSound", 0)
                               .Int(u"CaptureImageType", 1);
    const auto project = RunFixture{keys, 400, movie}.Load();
    const RunOutcome outcome = RunMovie(*project, movie);
    ASSERT_EQ(outcome.result, CProducerRun::kResultFinished);
    const QString mpeg = TestPath(u"out/Demo-0001.mpg"_qs);
    EXPECT_EQ(outcome.resultText, mpeg);
    // ffprobe prints codec, width and height on one line; startsWith leaves room for the line end
    // after them.
    EXPECT_TRUE(ToolOutput(u"ffprobe"_qs, {u"-v"_qs, u"error"_qs, u"-select_streams"_qs, u"v:0"_qs, u"-show_entries"_qs,
                                           u"stream=codec_name,width,height"_qs, u"-of"_qs, u"csv=p=0"_qs, mpeg})
                    .startsWith(u"mpeg1video,64,48"_qs));
}

// A DVD run goes on through the authoring and the image or the burn; the burner is a stand-in with a blank disc.
TEST(ProducerRun, MakesADvdImageOrBurnsTheDiscAfterTheLastChapter)
{
    const QRectF whole(0, 0, kWidth, kHeight);
    const QByteArray movie = BoxMovie({{0xFFC02020, whole}, {0xFF2020C0, whole}}, 10);
    // 1 asks for an image file, 0 for a burnt disc. Each round has its own StandInPrograms, so the
    // record of calls starts empty.
    for (const int output : {1, 0}) {
        StandInPrograms programs;
        programs.Add(u"dvd+rw-mediainfo"_qs, uR"(echo " Mounted Media:         11h, DVD-R Sequential"
echo " Disc status:           blank")"_qs);
        programs.Add(u"growisofs"_qs, u"echo \" 100000/100000 (100.0%) @1x, remaining 0:00\""_qs);
        const JobStream keys = JobStream()
                                   .Int(u"OutputFormat", 4)
                                   .Int(u"DVDPAL", 1)
                                   .Int(u"DVDOutputFormat", output)
                                   .String(u"DVDLocalOutputPath", TestPath(u"out"_qs))
                                   .String(u"DVDRDriveLetter", u"/dev/sr0"_qs)
                                   .String(u"PublishPrefix", u"Demo"_qs)
                                   .Int(u"ProduceSound", 0)
                                   .Int(u"CaptureImageType", 1);
        const auto project = RunFixture{keys, 400, movie}.Load();
        const RunOutcome outcome = RunMovie(*project, movie);
        ASSERT_EQ(outcome.result, CProducerRun::kResultFinished) << output;
        if (output == 1) {
            EXPECT_TRUE(ToolOutput(u"lsdvd"_qs, {TestPath(u"out/Demo.img"_qs)}).contains(u"Title: 02"));
            // Making an image must leave the drive alone: neither the disc query nor the burner
            // may have been called.
            EXPECT_TRUE(programs.Calls().isEmpty());
        } else {
            // The burner must be started exactly once and on the drive named in the job, even
            // though the disc is queried as well.
            EXPECT_EQ(programs.Calls().filter(u"growisofs -dvd-compat -Z /dev/sr0"_qs).size(), 1);
            EXPECT_EQ(project->GetLastDVDBurn().done, 1);
        }
    }
}

// Once the VCD image is being built the run can no longer be abandoned: the exit button is disabled and a cancel,
// by the window's close box say, changes nothing.
TEST(ProducerRun, TheVcdImageCannotBeAbandonedOnceItIsBeingBuilt)
{
    StandInPrograms programs;
    // The fake builder just leaves two empty files under the names of the image's parts, in the
    // folder it is started in.
    programs.Add(u"vcdxbuild"_qs, u"touch vcd.cue vcd.bin"_qs);
    const QByteArray movie = ColourMovie(4, 10);
    // RunFixture makes only the work and out folders, so this one has to be made here.
    QDir().mkpath(TestPath(u"vcd"_qs));
    const JobStream keys = JobStream()
                               .Int(u"OutputFormat", 2)
                               .Int(u"MPEGPAL", 1)
                               .Int(u"VCDOutputFormat", 1)
                               .String(u"VCDLocalOutputPath", TestPath(u"vcd"_qs))
                               .Int(u"ProduceSound", 0)
                               .Int(u"CaptureImageType", 1);
    const auto project = RunFixture{keys, 400, movie}.Load();
    CProducerRun run(*project, false, reinterpret_cast<const uint8_t*>(movie.constData()), int(movie.size()), {});
    // Keeps each setting of the exit button in order; the last entry is how the button stands now.
    std::vector<bool> exitEnabled;
    run.view.exitButton = [&](const QString&, bool enabled) { exitEnabled.push_back(enabled); };
    ASSERT_TRUE(run.Start());
    // Ticks one at a time to stop right where the build begins. A run that ends too early leaves
    // the loop as well, and the assertion after it then reports the failure instead of the test
    // hanging.
    while (run.IsRunning() && run.GetState() != RunState::BuildingVcdImage)
        run.Tick();
    ASSERT_EQ(run.GetState(), RunState::BuildingVcdImage);
    ASSERT_FALSE(exitEnabled.empty());
    EXPECT_FALSE(exitEnabled.back());
    // Cancel must have no effect here: the run stays in progress, ends as finished, and the button
    // is enabled again at the end.
    run.Cancel();
    EXPECT_TRUE(run.IsRunning());
    run.RunToEnd();
    EXPECT_EQ(run.GetResult(), CProducerRun::kResultFinished);
    EXPECT_TRUE(exitEnabled.back());
    EXPECT_EQ(programs.Calls().filter(u"vcdxbuild vcd.xml"_qs).size(), 1);
    run.Finish();
}

TEST(ProducerRun, FramesInASpanKeepTheLastFrameThatRoundingWouldCut)
{
    EXPECT_EQ(FramesInSpan(12, 30 / 12.0 * 1000), 30);
    EXPECT_EQ(FramesInSpan(29.97, 50 / 29.97 * 1000), 50);
    // float(29.97) lies a little below 29.97, so the time of 100 frames multiplied by this rate
    // gives about 99.999998. Plain truncation would lose the last frame.
    EXPECT_EQ(FramesInSpan(float(29.97), 100 / 29.97 * 1000), 100);
    // 1990 ms at 25 a second are 49.75 frames: a real fraction is still cut off, not rounded up to
    // 50.
    EXPECT_EQ(FramesInSpan(25, 1990), 49);
    EXPECT_EQ(FramesInSpan(25, 0), 0);
}

TEST(ProducerRun, AMovieThatCannotBePreparedStopsTheRunWithItsMessage)
{
    const QByteArray broken = "CWS\x06\x20\x00\x00\x00not a movie";
    // The project is loaded with a good movie and only the run gets the broken bytes, so it is the
    // run's preparation that fails and not the load.
    const RunFixture fixture{ImageKeys(), 1000, ColourMovie(3, 12)};
    const auto project = fixture.Load();
    const RunOutcome outcome = RunMovie(*project, broken);
    // The run reached neither a finished nor a cancelled end, so the result still reads
    // kResultRunning. The failure shows in the single message.
    EXPECT_EQ(outcome.result, CProducerRun::kResultRunning);
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().LastText(), u"Error creating the video and audio synchronisation"_qs);
    EXPECT_TRUE(QDir(TestPath(u"out"_qs)).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outcome.runFolder));
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

TEST(ProducerRun, AProjectWithoutChaptersFinishesAtOnceAndTheOverallBarCreepsBelowItsStep)
{
    QDir().mkpath(TestPath(u"work"_qs));
    JobStream job;
    job.Start().String(u"TemporaryPath", TestPath(u"work"_qs)).Int(u"OutputFormat", 0).Int(u"NumChapters", 0).End();
    CProducerProject project;
    // Without chapters there is no movie to hand over, hence the null data of size 0, here and for
    // the run.
    ASSERT_TRUE(project.LoadData(job.Bytes(), nullptr, 0));
    CProducerRun run(project, false, nullptr, 0, {});
    std::vector<std::pair<int, bool>> closes;
    run.view.close = [&](int delay, bool accepted) { closes.emplace_back(delay, accepted); };
    ASSERT_TRUE(run.Start());
    run.RunToEnd();
    EXPECT_EQ(run.GetResult(), CProducerRun::kResultFinished);
    EXPECT_EQ(run.GetTotalPercent(), 100);
    EXPECT_EQ(run.GetTotalText(), u"Finished successfully"_qs);
    // A successful end asks the window to close exactly once, as accepted and with a delay of 500.
    EXPECT_EQ(closes, (std::vector<std::pair<int, bool>>{{500, true}}));

    // A step without a measure of its own creeps by at most 0.05 an update and never reaches 90 % of its span.
    run.SetTotalStep(40, u"%.2f%c"_qs, true, 10);
    float last = run.GetTotalPercent();
    // The step starts at 40 and spans 10, so the bar must stay below 40 + 0.9 * 10 = 49. At 0.05
    // an update, 3000 updates could add 150; it is the ceiling that holds the bar back, not a lack
    // of updates.
    for (int update = 0; update < 3000; ++update) {
        run.UpdateTotalProgress();
        // The extra 1e-5 covers float rounding in the subtraction.
        EXPECT_LE(run.GetTotalPercent() - last, 0.05f + 1e-5f);
        EXPECT_GE(run.GetTotalPercent(), last);
        last = run.GetTotalPercent();
    }
    EXPECT_GT(last, 45);
    EXPECT_LT(last, 49);
    // This step starts at 90 and spans 20. At full local progress that would come to 110, and the
    // total must stop at 100.
    run.SetTotalStep(90, u"%.2f%c"_qs, false, 20);
    run.SetLocalProgress(100, {});
    run.UpdateTotalProgress();
    EXPECT_EQ(run.GetTotalPercent(), 100);
    run.Finish();
}

TEST(ProducerRun, ACancelEndsTheRunAsNotFinishedAndClosesAtOnce)
{
    const QByteArray movie = ColourMovie(30, 12);
    const auto project = RunFixture{ImageKeys(), 2500, movie}.Load();
    CProducerRun run(*project, false, reinterpret_cast<const uint8_t*>(movie.constData()), int(movie.size()), {});
    std::vector<std::pair<int, bool>> closes;
    run.view.close = [&](int delay, bool accepted) { closes.emplace_back(delay, accepted); };
    ASSERT_TRUE(run.Start());
    for (int tick = 0; tick < 40; ++tick)
        run.Tick();
    // Called between two ticks, Cancel ends the run by itself: no further Tick is needed before
    // IsRunning answers false.
    run.Cancel();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(run.GetResult(), CProducerRun::kResultCancelled);
    ASSERT_FALSE(closes.empty());
    // A cancel between ticks closes with delay 0. One made from inside a step closes with 1000, as
    // the test of the long GIF step shows.
    EXPECT_EQ(closes.back(), std::pair(0, false));
    run.Finish();
    EXPECT_TRUE(QDir(TestPath(u"out"_qs)).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(TestPath(u"work"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Menu buttons without a picture of their own take the default pattern from the folder that the run works in.
TEST(ProducerRun, TheDefaultButtonPatternLiesInTheRunsOwnFolder)
{
    const QByteArray movie = ColourMovie(2, 12);
    const auto project = RunFixture{ImageKeys(), 200, movie}.Load();
    CProducerRun run(*project, false, reinterpret_cast<const uint8_t*>(movie.constData()), int(movie.size()), {});
    ASSERT_TRUE(run.Start());
    // The job named the work folder, but Start points the project's temporary path at the run's
    // own folder. Code that asks the project for the path therefore works in there.
    EXPECT_EQ(project->GetTemporaryPath(), run.GetRunFolder());
    // This has to be looked at before Finish, since a finished run is expected to leave no folder
    // behind.
    EXPECT_EQ(QImage(run.GetRunFolder() + u"/defaultButton.gif"_qs).size(), QSize(50, 50));
    run.Cancel();
    run.Finish();
}

// The GIF is made in one step, which lets the window's messages in; an Abandon among them ends the run there.
TEST(ProducerRun, AnAbandonWhileALongStepKeepsTheWindowAliveEndsTheRunThere)
{
    const QByteArray movie = ColourMovie(6, 10);
    const JobStream keys = JobStream()
                               .Int(u"OutputFormat", 5)
                               .String(u"PublishPrefix", u"Demo"_qs)
                               .String(u"GIFOutputPath", TestPath(u"out"_qs))
                               .Float(u"GIFOutputFPS", 10)
                               .Int(u"GIFOutputWidth", kWidth)
                               .Int(u"GIFOutputHeight", kHeight)
                               .Int(u"ProduceSound", 0)
                               .Int(u"CaptureImageType", 1);
    const auto project = RunFixture{keys, 600, movie}.Load();
    CProducerRun run(*project, false, reinterpret_cast<const uint8_t*>(movie.constData()), int(movie.size()), {});
    std::vector<std::pair<int, bool>> closes;
    run.view.close = [&](int delay, bool accepted) { closes.emplace_back(delay, accepted); };
    int pumps = 0;
    // Counts only the calls made while the GIF is being produced and cancels from within the
    // second one, so Cancel runs while that step is still on the call stack.
    run.view.pumpMessages = [&] {
        if (run.GetState() == RunState::ProcessGifChapter && ++pumps == 2)
            run.Cancel();
    };
    ASSERT_TRUE(run.Start());
    run.RunToEnd();
    // Still 2: after the cancel the step returns without letting messages in again.
    EXPECT_EQ(pumps, 2);
    EXPECT_EQ(run.GetResult(), CProducerRun::kResultCancelled);
    // The cancel and the return from the interrupted step must together make only one close
    // request.
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes.back(), std::pair(1000, false));
    run.Finish();
    EXPECT_FALSE(QFile::exists(TestPath(u"out/Demo.gif"_qs)));
    EXPECT_TRUE(QDir(TestPath(u"work"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
} // namespace zanvo
