/*
 * Checks how CFrameStore keeps frames as numbered files and reads them back in order, repeating
 * missing frames, laying the watermark over them and spreading still items over their duration.
 * One counter serves writing and reading: FillStillItem advances it, while Rewind sets the total
 * for reading and goes back to the first frame. Colours are given with red in the low byte, so
 * 0x0000FF reads back as 255, 0, 0.
 */
#include "producer/frames/FrameStore.h"
#include "producer/OutputFixtures.h"
#include "producer/frames/Watermark.h"

namespace zanvo {
namespace {

constexpr int kWidth = 12;
constexpr int kHeight = 8;

JobStream StoreKeys(int alpha = 0)
{
    // The rate ties durations to frame counts in the tests below: at 10 frames per second, 400 ms
    // gives 4 frames.
    return JobStream()
        .Int(u"OutputFormat", 0)
        .Float(u"ImagesFPS", 10)
        .Int(u"ImagesWidth", kWidth)
        .Int(u"ImagesHeight", kHeight)
        .Int(u"CaptureImageType", 1)
        .Int(u"ProduceImageAlpha", alpha);
}

std::array<uint8_t, 3> At(const CImageBuffer& buffer, int x, int y)
{
    // Rows are packed at three bytes a pixel: with width 12, the pixel (1, 2) starts at byte (2 *
    // 12 + 1) * 3 = 75. The coordinates are not checked against the size.
    const uint8_t* p = buffer.GetData() + (size_t(y) * buffer.GetWidth() + x) * 3;
    return {p[0], p[1], p[2]};
}

TEST(FrameStore, RepeatsMissingFramesAndEndsAtTheTotal)
{
    TestOutputHost host(OutputProject(StoreKeys()));
    CFrameStore store(host.Project());
    // Frames 0, 2 and 3 are left out on purpose: 0 has nothing before it to repeat, and the other
    // two repeat frame 1.
    StoreFrame(store, 1, qRgb(10, 20, 30), kWidth, kHeight);
    StoreFrame(store, 4, qRgb(40, 50, 60), kWidth, kHeight);
    ASSERT_TRUE(store.WriteStatus(1, FrameItemKind::Movie, 0x0000FF));
    store.Rewind(5);
    std::vector<std::pair<bool, uint8_t>> read;
    StoredFrame frame;
    for (int i = 0; i < 5; ++i) {
        store.ReadNextFrame(frame, FrameConversion::SwapRedBlue, true, &host);
        // Byte 0 is blue after the swap, so frame 1 gives 30 and frame 4 gives 60. Frame 0 has no
        // picture at all and is noted as 0.
        read.emplace_back(frame.dropped, frame.picture.IsEmpty() ? 0 : At(frame.picture, 0, 0)[0]);
        EXPECT_EQ(frame.end, i == 4);
        if (i == 2) {
            // Blue first, and the status colour with it.
            EXPECT_EQ(At(frame.picture, 0, 0), (std::array<uint8_t, 3>{30, 20, 10}));
            EXPECT_EQ(frame.colour, 0xFF0000u);
            // No mask was stored, so the one asked for comes back fully opaque.
            EXPECT_EQ(At(frame.alpha, 0, 0)[0], 255);
        }
    }
    EXPECT_EQ(read,
              (std::vector<std::pair<bool, uint8_t>>{{true, 0}, {false, 30}, {true, 30}, {true, 30}, {false, 60}}));
    EXPECT_EQ(host.previews, 0);

    store.Rewind(1);
    // Rewind goes back to the first frame, so the counter has to be set after it. Flip leaves red
    // first, which makes byte 0 of frame 4 read 40.
    store.SetCounter(4);
    store.ReadNextFrame(frame, FrameConversion::Flip, false, &host);
    EXPECT_EQ(At(frame.picture, 0, 0)[0], 40);
    // The same StoredFrame held a mask after the loop above; this read has to clear it.
    EXPECT_TRUE(frame.alpha.IsEmpty());
}

TEST(FrameStore, LaysTheWatermarkOverPicturesAndMasks)
{
    QImage mark(4, 2, QImage::Format_RGB888);
    mark.fill(qRgb(255, 0, 0));
    // One pixel carries the key colour. PNG keeps it exact, which a tolerance of 0 needs.
    mark.setPixel(0, 0, qRgb(0, 255, 0));
    ASSERT_TRUE(mark.save(TestPath(u"mark.png"_qs)));
    for (const int mode : {0, 2}) {
        TestOutputHost host(OutputProject(StoreKeys(1)
                                              .Int(u"HaveWatermark", 1)
                                              .String(u"WatermarkImagePath", TestPath(u"mark.png"_qs))
                                              .Int(u"WatermarkTransparencyMode", mode)
                                              .Int(u"WatermarkPosition", 5)
                                              .Int(u"WatermarkCustomPosX", 2)
                                              .Int(u"WatermarkCustomPosY", 3)
                                              .Dword(u"WatermarkTransColor", 0x00FF00)
                                              .Int(u"WatermarkTransTolerance", 0)));
        // Declared ahead of the store that is given its address, so that it is destroyed after the
        // store.
        CWatermark watermark;
        QString error;
        ASSERT_TRUE(watermark.PrepareWatermark(host.Project(), error));
        CFrameStore store(host.Project(), &watermark);
        StoreFrame(store, 0, qRgb(0, 0, 255), kWidth, kHeight);
        // The stored mask is fully clear, so a 255 found in it later comes from the watermark.
        StoreAlpha(store, 0, 0, kWidth, kHeight);
        const QPoint at = host.Project().GetWatermarkPlace();
        ASSERT_EQ(at, QPoint(2, 3));
        store.Rewind(1);
        StoredFrame frame;
        store.ReadNextFrame(frame, FrameConversion::None, true);
        EXPECT_EQ(At(frame.picture, at.x() + 1, at.y()), (std::array<uint8_t, 3>{255, 0, 0})) << mode;
        EXPECT_EQ(At(frame.alpha, at.x() + 1, at.y())[0], 255) << mode;
        // The key colour is clear with mode 2, opaque with mode 0.
        EXPECT_EQ(At(frame.picture, at.x(), at.y()),
                  mode == 0 ? (std::array<uint8_t, 3>{0, 255, 0}) : (std::array<uint8_t, 3>{0, 0, 255}));
        EXPECT_EQ(At(frame.alpha, at.x(), at.y())[0], mode == 0 ? 255 : 0) << mode;
        EXPECT_EQ(At(frame.alpha, kWidth - 1, kHeight - 1)[0], 0) << mode;
    }

    TestOutputHost missing(
        OutputProject(StoreKeys().Int(u"HaveWatermark", 1).String(u"WatermarkImagePath", TestPath(u"none.png"_qs))));
    CWatermark watermark;
    QString error;
    EXPECT_FALSE(watermark.PrepareWatermark(missing.Project(), error));
    EXPECT_EQ(error, u"The watermark picture was not found"_qs);
}

TEST(FrameStore, AStillItemWritesOnePictureAndAStatusAtEveryFrame)
{
    // At 30 by 10 the picture is too wide for 12 by 8. Fitted, it is at most 12 * 10 / 30 = 4 rows
    // high, which leaves row 0 to the fill colour and row 4 to the picture.
    QImage picture(30, 10, QImage::Format_RGB888);
    picture.fill(qRgb(200, 100, 50));
    ASSERT_TRUE(picture.save(TestPath(u"still.png"_qs)));
    auto project = OutputProject(StoreKeys(1), {});
    auto chapter = std::make_unique<CChapter>(project.get(), u"One"_qs);
    {
        const QByteArray keys = JobStream()
                                    .Start()
                                    .String(u"BitmapPath", TestPath(u"still.png"_qs))
                                    .Int(u"Resize", 0)
                                    .Dword(u"ResizeFillColor", 0x0000FF)
                                    .Double(u"TotalMSToCapture", 400)
                                    .End()
                                    .End()
                                    .Bytes();
        auto item = std::make_unique<CImageChapterItem>(chapter.get(), u"Still"_qs);
        CArchive ar(keys);
        item->SerializeKeyed(ar);
        chapter->AppendItem(std::move(item));
    }
    project->AppendChapter(std::move(chapter));
    TestOutputHost host(std::move(project));
    auto& item = dynamic_cast<CBitmapChapterItem&>(*host.Project().GetChapterAt(0)->GetItemAt(0));
    CFrameStore store(host.Project());
    // Starting at 3 acts as if earlier items had written frames 0 to 2: the item then takes frames
    // 3 to 6 and leaves the counter at 7.
    store.SetCounter(3);
    ASSERT_TRUE(store.FillStillItem(host, item));
    EXPECT_EQ(item.GetFrameCount(), 4);
    EXPECT_EQ(item.GetFirstFrameIndex(), 3);
    EXPECT_EQ(store.GetCounter(), 7);
    EXPECT_EQ(host.stills, std::vector<QString>{store.PreviewPath()});
    EXPECT_TRUE(QFile::exists(store.FramePath(3)));
    EXPECT_FALSE(QFile::exists(store.FramePath(4)));
    // The status holds the fill colour in decimal, 0x0000FF as 255.
    for (int frame = 3; frame < 7; ++frame)
        EXPECT_EQ(FileBytes(store.StatusPath(frame)), "BITMAP\n255") << frame;

    // Read back: the picture too large for the safe area is fitted into it, centred on the fill colour.
    store.Rewind(7);
    store.SetCounter(3);
    StoredFrame frame;
    for (int i = 0; i < 4; ++i) {
        store.ReadNextFrame(frame, FrameConversion::None, false);
        // Frame 3 alone has a picture file, so the three reads after it count as dropped and
        // repeat it.
        EXPECT_EQ(frame.dropped, i > 0);
        ASSERT_EQ(frame.picture.GetWidth(), kWidth);
        EXPECT_EQ(At(frame.picture, kWidth / 2, kHeight / 2), (std::array<uint8_t, 3>{200, 100, 50})) << i;
        EXPECT_EQ(At(frame.picture, kWidth / 2, 0), (std::array<uint8_t, 3>{255, 0, 0})) << i;
        // The mask is present although the call passes false: this project has ProduceImageAlpha
        // 1, while the first test, with 0, gets an empty mask.
        EXPECT_EQ(At(frame.alpha, 0, 0)[0], 255);
    }
}

TEST(FrameStore, AStillItemWhosePictureIsGoneStopsTheRun)
{
    auto project = OutputProject(StoreKeys(), {});
    auto chapter = std::make_unique<CChapter>(project.get(), u"One"_qs);
    // The item is given no picture path, so there is nothing to load, and the failure must reach
    // both the return value and the host.
    chapter->AppendItem(std::make_unique<CImageChapterItem>(chapter.get(), u"Gone"_qs));
    project->AppendChapter(std::move(chapter));
    TestOutputHost host(std::move(project));
    CFrameStore store(host.Project());
    EXPECT_FALSE(
        store.FillStillItem(host, dynamic_cast<CBitmapChapterItem&>(*host.Project().GetChapterAt(0)->GetItemAt(0))));
    EXPECT_EQ(host.errors, std::vector<QString>{u"Error exporting the picture item to a file"_qs});
}

TEST(FrameStore, APlainBackgroundLastsAsLongAsItsSoundtrack)
{
    // 6615 samples at 22050 a second last 300 ms, which is 3 frames at 10 a second.
    const QString sound = MakeWav(u"sound.wav"_qs, 22050, 1, 6615, [](int, int) { return 0; });
    auto project = OutputProject(StoreKeys(), {});
    auto chapter = std::make_unique<CChapter>(project.get(), u"One"_qs);
    const QByteArray keys = JobStream()
                                .Int(u"DurationIsSoundLength", 1)
                                .Int(u"BackgroundType", 0)
                                .Start()
                                .Int(u"HasSoundtrack", 1)
                                .String(u"SoundtrackPath", sound)
                                .Dword(u"BgrColor", 0x0000FF)
                                .End()
                                .End()
                                .Bytes();
    auto item = std::make_unique<CBackgroundChapterItem>(chapter.get(), u"Green"_qs);
    CArchive ar(keys);
    item->SerializeKeyed(ar);
    EXPECT_FLOAT_EQ(item->GetSoundtrackLengthMs(), 300);
    EXPECT_DOUBLE_EQ(item->GetDurationMs(), 300);
    // Moving the unique_ptr hands on ownership but leaves the item where it is in memory, so this
    // reference stays valid while the host keeps the project.
    CBitmapChapterItem& background = *item;
    chapter->AppendItem(std::move(item));
    project->AppendChapter(std::move(chapter));
    TestOutputHost host(std::move(project));
    CFrameStore store(host.Project());
    ASSERT_TRUE(store.FillStillItem(host, background));
    EXPECT_EQ(background.GetFrameCount(), 3);
    store.Rewind(3);
    StoredFrame frame;
    store.ReadNextFrame(frame, FrameConversion::None, false);
    ASSERT_EQ(frame.picture.GetWidth(), kWidth);
    EXPECT_EQ(At(frame.picture, 0, 0), (std::array<uint8_t, 3>{255, 0, 0}));
}

} // namespace
} // namespace zanvo
