/*
 * Exports chapters as numbered image files and checks their names, pixels, transparency, sound and
 * error messages. ImageKeys describes the job, the test stores the captured pictures, and
 * RunImages starts a CImageSequenceOutput and calls ExportNextImage until it answers something
 * other than Again. File numbers start at 1 while frames start at 0, so frame 0 becomes file
 * 000001. Sound is a step of its own after the images, which the last test takes by hand.
 */
#include "producer/output/ImageSequenceOutput.h"
#include "producer/OutputFixtures.h"

namespace zanvo {
namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 12;

// As the tests below show, type 0 writes JPEG, 1 BMP and 2 PNG.
JobStream ImageKeys(int type, int alpha = 0)
{
    return JobStream()
        .Int(u"OutputFormat", 0)
        .String(u"PublishPrefix", u"Demo"_qs)
        .String(u"ImageOutputFolder", TestPath(u"out"_qs))
        .Float(u"ImagesFPS", 12)
        .Int(u"ImagesWidth", kWidth)
        .Int(u"ImagesHeight", kHeight)
        .Int(u"ImageOutputType", type)
        .Int(u"ImageOutputQuality", 90)
        .Int(u"CaptureImageType", 1)
        .Int(u"ProduceImageAlpha", alpha)
        .Int(u"ProduceSound", 0);
}

// Runs the output over a chapter until it leaves the frames.
OutputStep RunImages(TestOutputHost& host, CFrameStore& store, int chapter = 0)
{
    CImageSequenceOutput output(host, store);
    OutputStep step = output.StartExportingImages(*host.Project().GetChapterAt(chapter));
    // The bound of 1000 ticks turns an export that never ends into a failed check instead of a
    // hang: the step returned is then still Again. A chapter with sound leaves the loop at Sound,
    // before the sound file is written.
    for (int ticks = 0; step == OutputStep::Again && ticks < 1000; ++ticks)
        step = output.ExportNextImage();
    return step;
}

TEST(ImageSequenceOutput, ThirtyFramesAtTwelveFramesASecondGiveThirtyPngFilesOfTheirOwnFrames)
{
    // 2500 ms at 12 frames a second are 30 frames, which is checked below before the files are
    // counted.
    TestOutputHost host(OutputProject(ImageKeys(2), {1}, 2500));
    CChapter& chapter = *host.Project().GetChapterAt(0);
    SetCapturedFrames(chapter, 30);
    ASSERT_EQ(chapter.GetTotalFrameCount(), 30);
    CFrameStore store(host.Project());
    for (int frame = 0; frame < 30; ++frame)
        StoreFrame(store, frame, qRgb(8 * frame, 100, 255 - 8 * frame), kWidth, kHeight);
    // A foreign file in the output folder, which the export must neither delete nor change.
    const QString other = MakeTestFile(u"out/notes.txt"_qs, "kept");

    EXPECT_EQ(RunImages(host, store), OutputStep::ChapterDone);
    EXPECT_TRUE(host.errors.empty());
    QStringList expected;
    // Numbers are padded to six digits, so sorting by name is also sorting by frame. The PNG names
    // carry no chapter number, unlike the JPEG and BMP names in the tests below.
    for (int frame = 1; frame <= 30; ++frame)
        expected << u"Demo-%1.png"_qs.arg(frame, 6, 10, QChar(u'0'));
    expected << u"notes.txt"_qs;
    EXPECT_EQ(QDir(TestPath(u"out"_qs)).entryList(QDir::Files, QDir::Name), expected);
    for (int frame = 1; frame <= 30; ++frame) {
        const QImage image(TestPath(u"out/"_qs + expected[frame - 1]));
        ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
        EXPECT_EQ(image.pixel(3, 3), qRgb(8 * (frame - 1), 100, 255 - 8 * (frame - 1))) << frame;
    }
    EXPECT_EQ(FileBytes(other), "kept");
    EXPECT_EQ(host.lastPercent, 100);
}

TEST(ImageSequenceOutput, ADroppedFrameIsACopyOfThePreviousFile)
{
    TestOutputHost host(OutputProject(ImageKeys(0), {1, 1}));
    SetCapturedFrames(*host.Project().GetChapterAt(1), 3);
    CFrameStore store(host.Project());
    // Frame 1 gets no picture. Its file must still exist, byte for byte equal to the one before
    // it, so that the numbering keeps the timing.
    StoreFrame(store, 0, qRgb(10, 20, 30), kWidth, kHeight);
    StoreFrame(store, 2, qRgb(200, 20, 30), kWidth, kHeight);

    EXPECT_EQ(RunImages(host, store, 1), OutputStep::ChapterDone);
    const QString first = TestPath(u"out/Demo-0002-000001.jpg"_qs);
    EXPECT_EQ(FileBytes(TestPath(u"out/Demo-0002-000002.jpg"_qs)), FileBytes(first));
    EXPECT_NE(FileBytes(TestPath(u"out/Demo-0002-000003.jpg"_qs)), FileBytes(first));
}

TEST(ImageSequenceOutput, NamesTheTransparencyFilesAndCarriesTheMask)
{
    for (const int type : {0, 2}) {
        TestOutputHost host(OutputProject(ImageKeys(type, 1)));
        SetCapturedFrames(*host.Project().GetChapterAt(0), 1);
        CFrameStore store(host.Project());
        StoreFrame(store, 0, qRgb(10, 20, 30), kWidth, kHeight);
        StoreAlpha(store, 0, 128, kWidth, kHeight);
        EXPECT_EQ(RunImages(host, store), OutputStep::ChapterDone);
        // JPEG cannot hold transparency, so the mask goes into a BMP beside it, as grey 128. PNG
        // carries the same value in its own alpha channel and leaves the colour as it was.
        if (type == 0) {
            EXPECT_TRUE(QFile::exists(TestPath(u"out/Demo-0001-000001.jpg"_qs)));
            EXPECT_EQ(QImage(TestPath(u"out/Demo-000001-alpha.bmp"_qs)).pixel(0, 0), qRgb(128, 128, 128));
        } else {
            const QImage png(TestPath(u"out/Demo-000001.png"_qs));
            EXPECT_EQ(png.pixel(0, 0), qRgba(10, 20, 30, 128));
        }
    }
}

TEST(ImageSequenceOutput, AFileThatCannotBeWrittenStopsTheRun)
{
    TestOutputHost host(OutputProject(ImageKeys(1)));
    SetCapturedFrames(*host.Project().GetChapterAt(0), 2);
    CFrameStore store(host.Project());
    StoreFrame(store, 0, qRgb(10, 20, 30), kWidth, kHeight);
    // A folder under the name of the first image makes opening that file fail, whatever the free
    // space.
    QDir().mkpath(TestPath(u"out/Demo-0001-000001.bmp"_qs));
    EXPECT_EQ(RunImages(host, store), OutputStep::Stopped);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_THAT(host.errors[0].toStdString(), testing::HasSubstr("Demo-0001-000001.bmp"));

    // On a full disk the message says so, for each kind of picture, with and without transparency.
    QDir(TestPath(u"out/Demo-0001-000001.bmp"_qs)).removeRecursively();
    // The folder had to go first: the BMP case writes to that same name and would otherwise fail
    // for another reason than the size limit.
    for (const auto& [type, alpha] : {std::pair{0, 1}, {1, 0}, {2, 0}, {2, 1}}) {
        TestOutputHost full(OutputProject(ImageKeys(type, alpha)));
        SetCapturedFrames(*full.Project().GetChapterAt(0), 1);
        CFrameStore frames(full.Project());
        StoreFrame(frames, 0, qRgb(10, 20, 30), kWidth, kHeight);
        // The limit covers only the export; it is lifted before the checks.
        const OutputStep step = [&] {
            const FileSizeLimit limit(10);
            return RunImages(full, frames);
        }();
        EXPECT_EQ(step, OutputStep::Stopped) << type << alpha;
        ASSERT_EQ(full.errors.size(), 1u) << type << alpha;
        EXPECT_TRUE(full.errors[0].endsWith(u'\n' + qt_error_string(EFBIG))) << full.errors[0].toStdString();
    }
}

TEST(ImageSequenceOutput, AFolderThatCannotBeMadeStopsBeforeTheFirstFrame)
{
    MakeTestFile(u"blocked"_qs, "a file");
    // "blocked" is a plain file, so no folder can be made inside it. The path is given a second
    // time here, and the test counts on it replacing the one from ImageKeys.
    TestOutputHost host(OutputProject(ImageKeys(2).String(u"ImageOutputFolder", TestPath(u"blocked/out"_qs))));
    CFrameStore store(host.Project());
    CImageSequenceOutput output(host, store);
    EXPECT_EQ(output.StartExportingImages(*host.Project().GetChapterAt(0)), OutputStep::Stopped);
    EXPECT_EQ(host.errors.size(), 1u);
}

TEST(ImageSequenceOutput, WritesTheChapterSoundBesideTheImages)
{
    TestOutputHost host(
        OutputProject(ImageKeys(2).Int(u"ProduceSound", 1), {1}, 500, JobStream().Int(u"CaptureSound", 1)));
    SetCapturedFrames(*host.Project().GetChapterAt(0), 6);
    CFrameStore store(host.Project());
    StoreFrame(store, 0, qRgb(10, 20, 30), kWidth, kHeight);
    // 22050 sample frames at 44100 Hz last half a second, the same as the chapter's 500 ms and its
    // 6 images at 12 frames a second.
    MakeWav(u"work/audio_0.wav"_qs, 44100, 2, 22050, [](int f, int) { return f % 100; });
    EXPECT_EQ(RunImages(host, store), OutputStep::Sound);
    // A new output, since RunImages keeps its own to itself. ExportSoundFile is called after
    // StartExportingImages, but this object need not have exported the images first.
    CImageSequenceOutput output(host, store);
    ASSERT_EQ(output.StartExportingImages(*host.Project().GetChapterAt(0)), OutputStep::Again);
    EXPECT_EQ(output.ExportSoundFile(), OutputStep::ChapterDone);
    WavInfo info;
    ASSERT_TRUE(ReadWavInfo(TestPath(u"out/Demo-mixedaudio-0001.wav"_qs), info));
    EXPECT_EQ(info.frameCount, 22050);
    EXPECT_EQ(info.channels, 2);
}

} // namespace
} // namespace zanvo
