#include "codecs/PlanarFrame.h"

#include "codecs/FrameFilters.h"

#include <gmock/gmock.h>

namespace zanvo {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::ElementsAre;

constexpr size_t kCb = 256;
constexpr size_t kCr = 320;

Bytes Slice(const Bytes& bytes, size_t start, size_t size)
{
    return Bytes(bytes.data() + start, bytes.data() + start + size);
}

TEST(PlanarFrame, OddPictureAveragesOnlyItsOwnPixelsAndPadsWithBlack)
{
    const Bytes redWhiteBlue = {0, 0, 255, 0, 255, 255, 255, 0, 255, 0, 0, 0};
    Bytes frame;
    ASSERT_TRUE(RgbToPlanar(3, 1, redWhiteBlue, frame));
    ASSERT_EQ(frame.size(), 384u);
    EXPECT_THAT(Slice(frame, 0, 4), ElementsAre(76, 255, 29, 0));
    EXPECT_EQ(frame[16], 0);
    // Pure blue's Cb is 255.5, which must not wrap.
    EXPECT_THAT(Slice(frame, kCb, 3), ElementsAre(106, 255, 128));
    EXPECT_THAT(Slice(frame, kCr, 3), ElementsAre(192, 107, 128));
}

TEST(PlanarFrame, DecodesWithClampingAndKeepsRowPadding)
{
    const Bytes frame = {100, 250, 0, 128, 200, 60};
    Bytes pixels(20, 7);
    ASSERT_TRUE(PlanarToRgb(2, 2, frame, pixels, 12, {2, 2, 1, 1}));
    EXPECT_THAT(pixels,
                ElementsAre(243, 125, 0, 255, 255, 255, 163, 255, 7, 7, 7, 7, 126, 8, 0, 255, 255, 157, 21, 255));
    pixels.pop_back();
    EXPECT_FALSE(PlanarToRgb(2, 2, frame, pixels, 12, {2, 2, 1, 1}));
}

// Decoded video is studio range: its black and white are those of the screen, not a washed-out grey.
TEST(PlanarFrame, DecodesVideoLevelsToTheFullRange)
{
    const Bytes frame = {16, 235, 126, 16, 128, 128, 128, 128};
    Bytes pixels(16);
    ASSERT_TRUE(PlanarToRgb(4, 1, frame, pixels, 16, {4, 1, 2, 1}));
    EXPECT_THAT(pixels, ElementsAre(0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 0, 0, 0, 255));
}

TEST(PlanarFrame, UyvyOfOddWidthHasWholePairsPerRow)
{
    const Bytes source = {10, 1, 20, 2, 30, 3, 40, 99, 13, 4, 20, 5, 31, 6, 50, 99};
    Bytes frame;
    ASSERT_TRUE(UyvyToPlanar(3, 2, source, frame));
    EXPECT_THAT(Slice(frame, 16, 4), ElementsAre(4, 5, 6, 0));
    EXPECT_THAT(Slice(frame, kCb, 2), ElementsAre(12, 31));
    EXPECT_THAT(Slice(frame, kCr, 2), ElementsAre(20, 45));
    EXPECT_FALSE(UyvyToPlanar(3, 3, source, frame));
}

TEST(PlanarFrame, Yv12SwapsTheChromaPlanes)
{
    Bytes source(96);
    source[33] = 9;
    source[64] = 70;
    source[80] = 80;
    Bytes frame;
    ASSERT_TRUE(Yv12ToPlanar(2, 2, source, frame));
    EXPECT_THAT((Bytes{frame[17], frame[kCb], frame[kCr]}), ElementsAre(9, 80, 70));
    EXPECT_FALSE(Yv12ToPlanar(2, 4, source, frame));
}

TEST(FrameFilters, FlipAndMosaic)
{
    Bytes pixels = {0, 0, 0, 1, 10, 20, 30, 2, 21, 20, 90, 3};
    const Bytes before = pixels;
    Pixelate(3, 1, pixels, 1);
    EXPECT_EQ(pixels, before);
    Pixelate(3, 1, pixels, 0.5);
    EXPECT_THAT(pixels, ElementsAre(5, 10, 15, 1, 5, 10, 15, 2, 21, 20, 90, 3));
    FlipRows(1, 3, pixels, true);
    EXPECT_THAT(pixels, ElementsAre(21, 20, 90, 255, 5, 10, 15, 255, 5, 10, 15, 255));
    Pixelate(1, 3, pixels, 0);
    EXPECT_THAT(Slice(pixels, 8, 4), ElementsAre(10, 13, 40, 255));
}

} // namespace
} // namespace zanvo
