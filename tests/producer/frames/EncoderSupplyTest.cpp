/*
 * Feeds three stored frames through CEncoderSupply and checks the pixels and sound blocks that an
 * MPEG encoder would receive. Pictures come from CFrameStore and sound from CSoundMixer, while the
 * host can cancel the run, which turns into a return code. The store is rewound and the chapter
 * started before frame 0 is asked for.
 */
#include "producer/frames/EncoderSupply.h"
#include "producer/OutputFixtures.h"
#include "producer/sound/SoundMixer.h"

namespace zanvo {
namespace {

TEST(EncoderSupply, HandsOutEveryFrameFittedAtVideoLevelsBottomRowFirst)
{
    TestOutputHost host(OutputProject(JobStream()
                                          .Int(u"OutputFormat", 3)
                                          .Int(u"MPEGWidth", 32)
                                          .Int(u"MPEGHeight", 16)
                                          .Int(u"CaptureImageType", 1)
                                          .Int(u"ProduceSound", 0)
                                          .Int(u"SafetyMarginLeft", 0)
                                          .Int(u"SafetyMarginRight", 0)
                                          .Int(u"SafetyMarginTop", 0)
                                          .Int(u"SafetyMarginBottom", 0)));
    CChapter& chapter = *host.Project().GetChapterAt(0);
    SetCapturedFrames(chapter, 3);
    CFrameStore store(host.Project());
    // The capture's pictures are square: the encoder's wider frame gets the item's colour on the right.
    for (int frame = 0; frame < 3; ++frame)
        StoreFrame(store, frame, qRgb(255, 0, frame == 2 ? 255 : 0), 16, 16);
    ASSERT_TRUE(store.WriteStatus(0, FrameItemKind::Movie, 0x00FF00));
    store.Rewind(3);
    CSoundMixer mixer;
    // 16-bit stereo takes 4 bytes a sample frame, so the 100 sample frames asked for below make
    // 400 bytes.
    mixer.Init(44100, 16, 2, false);
    CEncoderSupply supply(host, store, mixer);
    supply.StartChapter(chapter);
    int stride = 0;
    const uint8_t* pixels = nullptr;
    std::vector<std::vector<uint8_t>> handed;
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(supply.SupplyMpegFrame(frame, stride, pixels), 0);
        ASSERT_EQ(stride, 32 * 4);
        // Copied at once, so that the comparisons below do not depend on how long the supply keeps
        // the picture behind its pointer.
        handed.emplace_back(pixels, pixels + stride * 16);
    }
    // Blue, green, red, 255: red at video levels on the left, the item's green on the right.
    EXPECT_EQ(std::vector<uint8_t>(handed[0].begin(), handed[0].begin() + 4), (std::vector<uint8_t>{16, 16, 240, 255}));
    // The item's colour stays at 255 instead of dropping to 240, so the fill does not go through
    // the video level step.
    EXPECT_EQ(std::vector<uint8_t>(handed[0].begin() + 31 * 4, handed[0].begin() + 32 * 4),
              (std::vector<uint8_t>{0, 255, 0, 255}));
    // The last frame is its own, not a repeat.
    EXPECT_EQ(handed[2][0], 240);
    EXPECT_EQ(handed[1][0], 16);

    QByteArray block;
    EXPECT_EQ(supply.SupplyMpegAudio(0, 100, block), 0);
    EXPECT_EQ(block.size(), 400);
    host.cancelAfter = 0;
    EXPECT_EQ(supply.SupplyMpegAudio(1, 100, block), kEncoderCancelled);
    // Frame 3 is past the end of the store, but the cancelling is what gets reported.
    EXPECT_EQ(supply.SupplyMpegFrame(3, stride, pixels), kEncoderCancelled);
}

} // namespace
} // namespace zanvo
