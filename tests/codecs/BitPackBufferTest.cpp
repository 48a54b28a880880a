/*
 * Checks a fixed-size buffer that strings values of 0 to 32 bits together from the highest bit
 * down, and an integer power function. Expected bytes are worked out by hand from the order of the
 * writes.
 */
#include "codecs/BitPackBuffer.h"

#include <gtest/gtest.h>

namespace zanvo {

TEST(BitPackBuffer, PacksValuesHighestBitFirst)
{
    CBitPackBuffer buffer;
    EXPECT_EQ(buffer.GetByteCount(), 0);
    // 101 followed by 1 fills the upper half of the byte: 1011 0000 is 0xB0. A width of 0 succeeds
    // and adds nothing, whatever the value.
    EXPECT_TRUE(buffer.WriteBits(5, 3));
    EXPECT_TRUE(buffer.WriteBits(1, 1));
    EXPECT_TRUE(buffer.WriteBits(0xFFFF, 0));
    EXPECT_EQ(buffer.GetBytes()[0], 0xB0);
    EXPECT_EQ(buffer.GetByteCount(), 1);
    // A value that crosses a byte boundary, then one of all 32 bits.
    EXPECT_TRUE(buffer.WriteBits(0x1FF, 9));
    // 4 + 9 + 32 = 45 bits take 6 bytes; the last bit is the fifth of byte 5, hence 0x08.
    EXPECT_TRUE(buffer.WriteBits(0x80000001u, 32));
    EXPECT_EQ(buffer.GetBytes()[0], 0xBF);
    EXPECT_EQ(buffer.GetBytes()[1], 0xFC);
    EXPECT_EQ(buffer.GetBytes()[2], 0x00);
    EXPECT_EQ(buffer.GetBytes()[5], 0x08);
    EXPECT_EQ(buffer.GetByteCount(), 6);
}

TEST(BitPackBuffer, CountsWholeBytes)
{
    CBitPackBuffer eight;
    eight.WriteBits(0xA5, 8);
    EXPECT_EQ(eight.GetByteCount(), 1);
    CBitPackBuffer sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.WriteBits(i & 1, 1);
    EXPECT_EQ(sixteen.GetByteCount(), 2);
    EXPECT_EQ(sixteen.GetBytes()[1], 0x55);
}

TEST(BitPackBuffer, RefusesWhatWouldNotFit)
{
    CBitPackBuffer buffer;
    // Leaves exactly 32 bits free. After 28 more, 5 do not fit, and that refusal must write
    // nothing, since the 4 that do fit have to end up as 0x0F.
    for (int i = 0; i < CBitPackBuffer::kCapacity / 4 - 1; ++i)
        ASSERT_TRUE(buffer.WriteBits(0xFFFFFFFFu, 32));
    EXPECT_TRUE(buffer.WriteBits(0, 28));
    EXPECT_FALSE(buffer.WriteBits(0x1F, 5));
    EXPECT_TRUE(buffer.WriteBits(0xF, 4));
    EXPECT_FALSE(buffer.WriteBits(1, 1));
    EXPECT_EQ(buffer.GetByteCount(), CBitPackBuffer::kCapacity);
    EXPECT_EQ(buffer.GetBytes()[CBitPackBuffer::kCapacity - 1], 0x0F);
    EXPECT_FALSE(buffer.WriteBits(1, 33));
    buffer.Free();
    EXPECT_EQ(buffer.GetBytes(), nullptr);
    EXPECT_FALSE(buffer.WriteBits(1, 1));
}

TEST(BitPackBuffer, IntPower)
{
    // A negative exponent gives the fraction cut to an integer: 1/2 becomes 0, while 1 and -1 keep
    // their size. Base 0 gives 0 instead of a division by zero.
    const struct {
        int64_t base;
        int exponent;
        int64_t result;
    } cases[] = {{2, 0, 1},    {3, 4, 81}, {2, 7, 128},
                 {-2, 3, -8},  {2, -1, 0}, {1, -5, 1},
                 {-1, -3, -1}, {0, -2, 0}, {10, 18, 1'000'000'000'000'000'000}};
    for (const auto& c : cases)
        EXPECT_EQ(IntPower(c.base, c.exponent), c.result) << c.base << "^" << c.exponent;
}

} // namespace zanvo
