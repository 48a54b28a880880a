/*
 * Scales an external media object and checks that it ends at whole pixels: 160 by 1.503 is 240.48,
 * read back as 240.
 */
#include "stage/select/SizedBoxes.h"

#include "media/ExternalObj.h"

#include <gtest/gtest.h>

namespace zanvo {
namespace {

TEST(SizedBoxesTest, GivesExternalMediaTheirNewSizeInWholePixels)
{
    CExternalObj external;
    ASSERT_TRUE(IsSizedBox(external));
    SetBoxSize(external, {160, 120}, {1.503, 0.5});
    EXPECT_EQ(external.GetWidth(), 240);
    EXPECT_EQ(external.GetHeight(), 60);
}

} // namespace
} // namespace zanvo
