#include "codecs/PlanarFrame.h"

#include <gmock/gmock.h>

namespace zanvo {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::ElementsAre;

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

} // namespace
} // namespace zanvo
