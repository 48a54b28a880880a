/*
 * Covers CFLVTag as a value: copying and comparing, packing the sound format into the flags byte,
 * and storing through CArchive. Tags are stored in schema 1, while schema 2 is also read and a
 * higher one is refused.
 */
#include "codecs/FlvTag.h"
#include "platform/Archive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zanvo {

TEST(FlvTag, CopiesShareDataUntilWritten)
{
    const uint8_t bytes[] = {1, 2, 3};
    CFLVTag first(3, bytes);
    first.time = 0.5;
    first.flags = 0x22;
    CFLVTag copy;
    copy = first;
    EXPECT_TRUE(CFLVTag::TagEquals(first, copy));
    copy.data[0] = 9;
    EXPECT_EQ(first.data, QByteArray("\x01\x02\x03", 3));
    EXPECT_FALSE(CFLVTag::DataEquals(first, copy));

    // A null pointer with a size gives that many zero bytes.
    CFLVTag zeros(4, nullptr);
    EXPECT_EQ(zeros.data, QByteArray(4, '\0'));
    CFLVTag same(4, nullptr);
    EXPECT_TRUE(CFLVTag::DataEquals(zeros, same));
    same.time = 1;
    EXPECT_FALSE(CFLVTag::TagEquals(zeros, same));
}

TEST(FlvTag, SetsAudioFlags)
{
    // Rate codes sit in bits 2 and 3, 16-bit adds 2 and stereo adds 1, so 22050 Hz stereo is 8 +
    // 1. 48000 has no code, so the fallback 0xF0 supplies the upper bits and the result is 0xF3.
    const struct {
        int rate, channels, bits, fallback, flags;
    } cases[] = {{48000, 2, 16, 240, 0xF3},
                 {5512, 1, 8, 0, 0x00},
                 {11025, 1, 16, 0, 0x06},
                 {22050, 2, 8, 0, 0x09},
                 {44100, 1, 8, 0, 0x0C}};
    for (const auto& c : cases) {
        CFLVTag tag;
        tag.SetAudioFlags(c.rate, c.channels, c.bits, uint8_t(c.fallback));
        EXPECT_EQ(tag.flags, c.flags) << c.rate;
    }
}

TEST(FlvTag, StoresAndReadsBothSchemas)
{
    CFLVTag tag(2, nullptr);
    tag.data = "ab";
    tag.time = 1.25;
    tag.flags = 0x12;
    const QByteArray stored = Stored(tag);
    EXPECT_EQ(stored.left(5), Hex("01 0200 6162"));
    CFLVTag loaded;
    LoadInto(loaded, stored);
    EXPECT_TRUE(CFLVTag::TagEquals(tag, loaded));
    ExpectEveryCutFails(stored, [](CArchive& ar) { CFLVTag().Serialize(ar); });

    // Schema 2 keeps the time as 100-ns units.
    CFLVTag later;
    // The eight time bytes, lowest first, are 0xE4E1C0 = 15,000,000 units, or 1.5 s.
    LoadInto(later, Hex("02 0100 7A C0E1E40000000000 21"));
    EXPECT_EQ(later.time, 1.5);
    EXPECT_EQ(later.flags, 0x21);
    EXPECT_EQ(later.data, "z");

    CArchive newer(Hex("03 00"));
    EXPECT_THROW(CFLVTag().Serialize(newer), CArchiveException);
}

} // namespace zanvo
