/*
 * Runs the GIF output and its colour quantizer on small synthetic pictures and checks the results
 * with ImageMagick, Qt and raw byte reads. A GIF test builds a project from GifKeys, sets the
 * number of captured frames, stores pictures in a CFrameStore and lets RunGif make the file, which
 * Frames and Loops read back. The frame count and the stored pictures are set separately, so a
 * test can leave pictures out and still expect their time in the delays. The cancel and
 * write-error tests drive CGifOutput themselves, because RunGif expects success.
 */
#include "producer/output/GifOutput.h"
#include "producer/OutputFixtures.h"
#include "producer/output/ColorQuantizer.h"

namespace zanvo {
namespace {

constexpr int kWidth = 20;
constexpr int kHeight = 10;

// At 10 frames a second each captured frame lasts 10 hundredths of a second, the unit of GIF
// delays, so an expected delay is ten times the number of captured frames that one GIF frame
// covers. A test that stores pictures of another size has to pass that size here too.
JobStream GifKeys(bool transparency, bool loops, int numLoops = 3, int numColors = 7, int width = kWidth,
                  int height = kHeight)
{
    return JobStream()
        .Int(u"OutputFormat", 5)
        .String(u"PublishPrefix", u"Demo"_qs)
        .String(u"GIFOutputPath", TestPath(u"out"_qs))
        .Float(u"GIFOutputFPS", 10)
        .Int(u"GIFOutputWidth", width)
        .Int(u"GIFOutputHeight", height)
        .Int(u"GIFHaveTransparency", transparency)
        .Int(u"GIFHaveLoops", loops)
        .Int(u"GIFNumLoops", numLoops)
        .Int(u"GIFNumColors", numColors)
        .Int(u"CaptureImageType", 1);
}

// Makes the chapter's GIF from the frames in the store and answers its path.
QString RunGif(TestOutputHost& host, CFrameStore& store)
{
    // Made up front, so that a missing folder cannot be what fails the write.
    QDir().mkpath(TestPath(u"out"_qs));
    CGifOutput output(host, store);
    // StartMakingGif has to come first; one call of MakeGif then finishes the whole chapter. The
    // checks are EXPECTs, so the path is returned even after a failure.
    output.StartMakingGif(*host.Project().GetChapterAt(0));
    EXPECT_EQ(output.MakeGif(), OutputStep::ChapterDone);
    EXPECT_TRUE(host.errors.empty());
    return TestPath(u"out/Demo.gif"_qs);
}

// One line per frame: size, offset, delay and disposal, as ImageMagick reads them.
QString Frames(const QString& gif)
{
    return ToolOutput(u"identify"_qs, {u"-format"_qs, u"%wx%h%X%Y %T %D;"_qs, gif});
}

// The loop count of the NETSCAPE2.0 extension, as ImageMagick reads it: the plays after the first, and -1 without the
// extension. The file's own count is checked against it.
int Loops(const QString& gif)
{
    const QString verbose = ToolOutput(u"identify"_qs, {u"-verbose"_qs, gif + u"[0]"_qs});
    const qsizetype at = verbose.indexOf(u"Iterations: "_qs);
    const QByteArray bytes = FileBytes(gif);
    const qsizetype extension = bytes.indexOf("NETSCAPE2.0");
    // Both readers must agree on whether there is an extension: -1 means neither found one, -2
    // that only one did. Like the -3 below, -2 is a value no test expects, so a disagreement fails
    // the caller's check.
    if (at < 0 || extension < 0)
        return at < 0 && extension < 0 ? -1 : -2;
    // The name takes 11 bytes, then come the block length and the block's id, so the count lies at
    // offsets 13 and 14, low byte first.
    const int count = uint8_t(bytes[extension + 13]) | uint8_t(bytes[extension + 14]) << 8;
    // 12 is the length of "Iterations: ". For a stored count of 3, ImageMagick has to report 4
    // here.
    const int plays = verbose.mid(at + 12).section(u'\n', 0, 0).trimmed().toInt();
    // ImageMagick counts every play, and 0 for ever.
    return plays == (count == 0 ? 0 : count + 1) ? count : -3;
}

TEST(GifOutput, ImageMagickReadsTheFramesDelaysLoopsAndTransparency)
{
    TestOutputHost host(OutputProject(GifKeys(true, true, 3)));
    SetCapturedFrames(*host.Project().GetChapterAt(0), 4);
    CFrameStore store(host.Project());
    // Frames 0 and 1 are the same, frame 2 is transparent but for a block, frame 3 is half transparent.
    for (int frame = 0; frame < 4; ++frame) {
        // Frames 2 and 3 share one colour and differ only in their masks, so it is the
        // transparency alone that tells them apart.
        StoreFrame(store, frame, frame < 2 ? qRgb(200, 30, 30) : qRgb(30, 30, 200), kWidth, kHeight);
        StoreAlpha(store, frame, frame < 2 ? 255 : 0, kWidth, kHeight);
    }
    // In a mask white is opaque and black is transparent. The block covers columns 5 to 8 and rows
    // 4 to 6, which is 4 x 3 pixels.
    QImage block(kWidth, kHeight, QImage::Format_RGB888);
    block.fill(Qt::black);
    for (int y = 4; y < 7; ++y)
        for (int x = 5; x < 9; ++x)
            block.setPixel(x, y, qRgb(255, 255, 255));
    ASSERT_TRUE(block.save(store.AlphaPath(2), "BMP"));
    block.fill(Qt::black);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 2; ++x)
            block.setPixel(x, y, qRgb(255, 255, 255));
    ASSERT_TRUE(block.save(store.AlphaPath(3), "BMP"));

    const QString gif = RunGif(host, store);
    // Four captured frames give three GIF frames: the two equal ones merge into a delay of 20. The
    // others are cropped to their opaque part plus a border of one pixel: the 4 x 3 block at 5,4
    // becomes 6x5+4+3, and the left half, 10 pixels wide, becomes 11x10+0+0 because the border is
    // cut off at the picture's edges.
    EXPECT_EQ(Frames(gif), u"20x10+0+0 20 Background;6x5+4+3 10 Background;11x10+0+0 10 Undefined;"_qs);
    EXPECT_EQ(Loops(gif), 3);
    // Coalescing rebuilds each whole picture from the cropped frames and their disposal. The files
    // count GIF frames from 0, so frame-1 is captured frame 2 and frame-2 is captured frame 3.
    ToolOutput(u"convert"_qs, {gif, u"-coalesce"_qs, TestPath(u"out/frame.png"_qs)});
    ASSERT_TRUE(QFile::exists(TestPath(u"out/frame-2.png"_qs)));
    const QImage second(TestPath(u"out/frame-1.png"_qs));
    // A corner outside the block must be clear: had the first frame not been disposed of, its red
    // would still show here.
    EXPECT_EQ(qAlpha(second.pixel(0, 0)), 0);
    EXPECT_EQ(second.pixel(6, 5), qRgb(30, 30, 200));
    EXPECT_EQ(qAlpha(QImage(TestPath(u"out/frame-2.png"_qs)).pixel(15, 5)), 0);
}

TEST(GifOutput, OneFrameAndAStillChapterKeepEveryDelay)
{
    // Only frame 0 has a picture. With 5 captured frames the other four must lengthen its delay to
    // 50 instead of adding GIF frames or losing time.
    for (const int frames : {1, 5}) {
        TestOutputHost host(OutputProject(GifKeys(false, false)));
        SetCapturedFrames(*host.Project().GetChapterAt(0), frames);
        CFrameStore store(host.Project());
        StoreFrame(store, 0, qRgb(10, 200, 10), kWidth, kHeight);
        const QString gif = RunGif(host, store);
        EXPECT_EQ(Frames(gif), u"20x10+0+0 %1 Undefined;"_qs.arg(frames * 10)) << frames;
        EXPECT_EQ(Loops(gif), -1) << frames;
    }
}

TEST(GifOutput, WithoutTransparencyEveryFrameIsWholeAndTheDepthFollowsTheColours)
{
    TestOutputHost host(OutputProject(GifKeys(false, true, 0)));
    SetCapturedFrames(*host.Project().GetChapterAt(0), 10);
    CFrameStore store(host.Project());
    // Ten different reds, from 0 to 180 in steps of 20, so that no two frames can merge.
    for (int frame = 0; frame < 10; ++frame)
        StoreFrame(store, frame, qRgb(20 * frame, 0, 0), kWidth, kHeight);
    const QString gif = RunGif(host, store);
    QString expected;
    for (int frame = 0; frame < 10; ++frame)
        expected += u"20x10+0+0 10 %1;"_qs.arg(frame < 9 ? u"Background" : u"Undefined");
    EXPECT_EQ(Frames(gif), expected);
    // Ten colours take four bits: sixteen entries.
    EXPECT_EQ(uint8_t(FileBytes(gif)[10]) & 7, 3);
    // A stored count of 0 means endless looping, unlike the -1 of a file without the extension.
    EXPECT_EQ(Loops(gif), 0);
}

TEST(GifOutput, ACancelWritesNoFile)
{
    TestOutputHost host(OutputProject(GifKeys(false, false)));
    SetCapturedFrames(*host.Project().GetChapterAt(0), 3);
    host.cancelAfter = 2;
    CFrameStore store(host.Project());
    CGifOutput output(host, store);
    output.StartMakingGif(*host.Project().GetChapterAt(0));
    EXPECT_EQ(output.MakeGif(), OutputStep::Stopped);
    EXPECT_TRUE(host.stopped);
    EXPECT_FALSE(QFile::exists(TestPath(u"out/Demo.gif"_qs)));
}

// The old file must survive a failed write, both when no byte fits and when ten do. Ten bytes are
// fewer than the 13 that a GIF's signature and screen descriptor take, so no GIF can be complete
// within either limit.
TEST(GifOutput, AFileThatCannotBeWrittenSaysWhyAndLeavesTheOldOne)
{
    const QString gif = MakeTestFile(u"out/Demo.gif"_qs, "old");
    const struct {
        rlim_t room;
        QString reason;
    } cases[] = {{0, qt_error_string(EFBIG)}, {10, qt_error_string(EFBIG)}};
    for (const auto& [room, reason] : cases) {
        TestOutputHost host(OutputProject(GifKeys(false, true, 3, 7, 64, 64)));
        SetCapturedFrames(*host.Project().GetChapterAt(0), 3);
        CFrameStore store(host.Project());
        CGifOutput output(host, store);
        output.StartMakingGif(*host.Project().GetChapterAt(0));
        // The lambda ends the size limit as soon as MakeGif returns, before the checks run.
        const OutputStep step = [&] {
            const FileSizeLimit limit(room);
            return output.MakeGif();
        }();
        EXPECT_EQ(step, OutputStep::Stopped) << room;
        ASSERT_EQ(host.errors.size(), 1u) << room;
        EXPECT_TRUE(host.errors[0].startsWith(u"The file %1 cannot be written."_qs.arg(gif))) << room;
        EXPECT_TRUE(host.errors[0].endsWith(u'\n' + reason)) << host.errors[0].toStdString();
        EXPECT_EQ(FileBytes(gif), "old") << room;
    }
}

TEST(ColorQuantizer, KeepsFewColoursAndCutsManyIntoTheMaximum)
{
    CColorSet few;
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(few.Add(uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)));
    // Black was already added as the colour for i = 0, so Add answers false for a duplicate.
    EXPECT_FALSE(few.Add(0, 0, 0));
    CColorQuantizer exact(15);
    exact.BuildFromColorSet(few);
    ASSERT_EQ(exact.GetColorCount(), 10);
    std::array<uint8_t, 256 * 4> table = {};
    exact.GetColorTable(table);
    // An entry takes four bytes, so the tenth colour starts at byte 36. The values show that a set
    // which fits is kept exactly, in the order it was added.
    EXPECT_EQ(table[9 * 4], 9);
    EXPECT_EQ(table[9 * 4 + 1], 18);
    EXPECT_EQ(table[9 * 4 + 2], 27);

    CColorSet many;
    // 32 steps of each channel give 1024 colours, far more than the 15 allowed.
    for (int r = 0; r < 256; r += 8)
        for (int b = 0; b < 256; b += 8)
            many.Add(uint8_t(b), 0, uint8_t(r));
    CColorQuantizer cut(15);
    cut.BuildFromColorSet(many);
    EXPECT_EQ(cut.GetColorCount(), 15);
    cut.GetColorTable(table);
    // A set drops duplicates, so 15 members prove that no palette entry is wasted on a repeated
    // colour.
    std::set<std::array<uint8_t, 3>> averages;
    for (int i = 0; i < 15; ++i)
        averages.insert({table[i * 4], table[i * 4 + 1], table[i * 4 + 2]});
    EXPECT_EQ(averages.size(), 15u);
}

TEST(GifOutput, AnAreaOfOneColourApartFromAGradientKeepsItsColour)
{
    constexpr int width = 200;
    constexpr int height = 100;
    constexpr int floorTop = 70;
    const QRgb navy = qRgb(20, 30, 110);
    TestOutputHost host(OutputProject(GifKeys(false, false, 0, 7, width, height)));
    SetCapturedFrames(*host.Project().GetChapterAt(0), 1);
    CFrameStore store(host.Project());
    // Fourteen thousand colours above a floor of one.
    QImage picture(width, height, QImage::Format_RGB888);
    // The 70 upper rows of 200 pixels hold 14000 different colours, while the floor's 6000 pixels
    // share one. A palette divided by the number of colours alone could merge navy into a
    // neighbour, so the test wants it back exactly.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, y >= floorTop ? navy : qRgb(255 - x, 100 + y, x));
    ASSERT_TRUE(picture.save(store.FramePath(0)));

    const QImage gif(RunGif(host, store));
    ASSERT_EQ(gif.size(), picture.size());
    EXPECT_EQ(gif.pixel(10, 90), navy);
}

// The palette serves every part of a picture: a pale sky of a few hundred colours, brightly shaded balls of
// thousands, and a floor of one colour.
TEST(GifOutput, ThePaletteServesASkyShadedBallsAndAFloorOfOneColour)
{
    constexpr int width = 200;
    constexpr int height = 120;
    constexpr int ballsTop = 50;
    constexpr int floorTop = 90;
    const QRgb navy = qRgb(20, 30, 110);
    TestOutputHost host(OutputProject(GifKeys(false, false, 0, 7, width, height)));
    SetCapturedFrames(*host.Project().GetChapterAt(0), 1);
    CFrameStore store(host.Project());
    QImage picture(width, height, QImage::Format_RGB888);
    // Rows 0 to 49 are sky, 50 to 89 run through the hues while darkening from 255 to 99, and 90
    // to 119 are floor.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             y >= floorTop   ? navy
                             : y >= ballsTop ? QColor::fromHsv(x * 359 / width, 255, 255 - (y - ballsTop) * 4).rgb()
                                             : qRgb(190 + y / 2, 210 + x / 10, 250 - y / 5));
    ASSERT_TRUE(picture.save(store.FramePath(0)));

    const QImage gif(RunGif(host, store));
    // Checked first, because the comparison below reads both pictures at the same coordinates.
    ASSERT_EQ(gif.size(), picture.size());
    // The largest difference in a band of rows, as the sum of the three channels'.
    const auto worst = [&](int top, int bottom) {
        int most = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb a = picture.pixel(x, y);
                const QRgb b = gif.pixel(x, y);
                most = std::max(most, std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                          std::abs(qBlue(a) - qBlue(b)));
            }
        return most;
    };
    // The limits bound the worst pixel, not an average, which would hide a small area that is
    // served badly. A sum of 12 is, for example, 4 in each channel; the shaded band may stray
    // further because it has far more colours to share the palette.
    EXPECT_LE(worst(0, ballsTop), 12);
    EXPECT_LE(worst(ballsTop, floorTop), 60);
    EXPECT_LE(worst(floorTop, height), 6);
}

} // namespace
} // namespace zanvo
