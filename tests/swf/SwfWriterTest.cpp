#include "support/TestSupport.h"
#include "swf/TestMovie.h"

#include <gtest/gtest.h>

namespace zanvo {
namespace {

struct WriterCase {
    const char* expected;
    std::function<void(CSwf&)> write;
    int version = 5;
};

void ExpectCases(const std::vector<WriterCase>& cases)
{
    for (const WriterCase& test : cases)
        EXPECT_EQ(WrittenBy(test.version, test.write), Hex(test.expected)) << test.expected;
}

TEST(SwfWriter, BitsAreClampedAndPackedFromTheTop)
{
    ExpectCases({
        {"A0", [](CSwf& swf) { swf.WriteBits(5, 3); }},
        {"E0", [](CSwf& swf) { swf.WriteBits(9, 3); }},
        {"E0", [](CSwf& swf) { swf.WriteBits(-1, 3); }},
        {"60", [](CSwf& swf) { swf.WriteBits(4, 3, true); }},
        {"80", [](CSwf& swf) { swf.WriteBits(-9, 3, true); }},
        // An empty rectangle takes five bits and the identity matrix seven; neither ends on a byte boundary.
        {"04",
         [](CSwf& swf) {
             swf.WriteRect(0, 0, 0, 0);
             swf.WriteBits(1, 1);
         }},
        {"01",
         [](CSwf& swf) {
             swf.WriteMatrixRecord({});
             swf.WriteBits(1, 1);
         }},
        {"FF FF FF FF 00 07",
         [](CSwf& swf) {
             swf.WriteBits(1, 1);
             swf.WriteBits(0xFFFFFFFE, 32);
             swf.WriteUI8(7);
         }},
    });
}

TEST(SwfWriter, StringsFollowTheMovieVersion)
{
    ExpectCases({
        {"61 E9 00", [](CSwf& swf) { swf.WriteString(QStringLiteral("aé")); }},
        {"80 E9 00", [](CSwf& swf) { swf.WriteString(QStringLiteral("€é")); }},
        {"03 61 C3 A9", [](CSwf& swf) { swf.WriteString(QStringLiteral("aé"), true); }, 6},
    });
    EXPECT_EQ(WrittenBy(5, [](CSwf& swf) { swf.WriteString(QString(300, u'a'), true); }),
              char(44) + QByteArray(44, 'a'));
}

TEST(SwfWriter, TagHeaderGrowsAt63Bytes)
{
    const auto tag = [](int length, bool forceLong) {
        return WrittenBy(5, [=](CSwf& swf) {
            swf.BeginTag(TagCode::DoAction);
            swf.WriteBytes(QByteArray(length, 'x'));
            swf.EndTag(forceLong);
        });
    };
    EXPECT_EQ(tag(62, false), Hex("3E 03") + QByteArray(62, 'x'));
    EXPECT_EQ(tag(63, false), Hex("3F 03 3F 00 00 00") + QByteArray(63, 'x'));
    EXPECT_EQ(tag(0, true), Hex("3F 03 00 00 00 00"));
}

TEST(SwfWriter, MatrixAndColourTransformTakeInTheCurrentOnes)
{
    CSwf swf;
    swf.SetCurrentMatrix(CMatrix3::Translation({100, 0}));
    swf.WriteMatrix(CMatrix3(2, 0.5, 0, 1, 7, 8));
    swf.ConcatColorTransform({128, 256, 256, 256, 0, 0, 0, 5});
    swf.WriteCxform({256, 64, 256, 256, 0, 10, 0, 0});

    CSwfArchive archive(Written(swf));
    CMatrix3 matrix;
    CXform color;
    ASSERT_TRUE(archive.ReadMatrix(matrix) && archive.ReadCxform(color, true));
    EXPECT_EQ(matrix, CMatrix3(2, 0.5, 0, 1, 107, 8));
    EXPECT_EQ(color, (CXform{{64, 256, 256, 128}, {10, 0, 5, 0}}));
    EXPECT_EQ(archive.BytesLeft(), 0);
}

TEST(SwfWriter, PlacementWritesOnlyWhatIsNeeded)
{
    static const CMatrix3 identity;
    static const CColorTransform plain;
    ExpectCases({
        {"85 06 02 03 00 09 00",
         [](CSwf& swf) {
             swf.WritePlaceObject2({9, 3, &identity, &plain});
         }},
        {"85 06 0D 03 00 00 00",
         [](CSwf& swf) {
             swf.WritePlaceObject2({9, 3, &identity, &plain, true, "n"});
         }},
        {"8B 06 72 03 00 09 00 05 00 6E 00 04 00",
         [](CSwf& swf) {
             swf.WritePlaceObject2({9, 3, nullptr, nullptr, false, "n", 4, 5});
         }},
    });
}

TEST(SwfWriter, DisabledOutputWritesNothing)
{
    CSwf swf;
    swf.SetOutputEnabled(false);
    swf.BeginNestedDefinition();
    swf.BeginDefineSprite(swf.NextCharacterId(), 1);
    swf.WritePlaceObject2({1, 1});
    swf.BeginActionBlock();
    EXPECT_EQ(swf.EmitSin(), 0);
    swf.EndActionBlock();
    swf.EndDefineSprite(true);
    EXPECT_EQ(swf.FindDuplicateSprite(), 0);
    swf.EndNestedDefinition();
    swf.WriteShowFrame();
    EXPECT_EQ(swf.GetCurrentFrameNumber(), 1);
    swf.SetOutputEnabled(true);
    swf.WriteShowFrame();
    EXPECT_EQ(Written(swf), Hex("40 00"));
    EXPECT_EQ(swf.GetCurrentFrameNumber(), 2);
    EXPECT_EQ(swf.NextCharacterId(), 1);
}

TEST(SoundStart, RecordsFollowTheSettings)
{
    const auto record = [](SoundStart start) {
        start.soundId = 7;
        start.sampleCount = start.sampleCount ? start.sampleCount : 0x80;
        start.rateCode = 2;
        start.withTag = false;
        return WrittenBy(5, [&](CSwf& swf) { swf.WriteStartSound(start); }).sliced(2);
    };
    EXPECT_EQ(record({}), Hex("00"));
    EXPECT_EQ(record({.noRestart = true}), Hex("10"));
    EXPECT_EQ(record({.volume = 0}), Hex("20"));
    EXPECT_EQ(record({.volume = 50}), Hex("08 01 00000000 0040 0040"));
    EXPECT_EQ(record({.effect = SoundEffect::LeftToRight}), Hex("0C 0100 02 00000000 0080 0000 00010000 0000 0080"));
    EXPECT_EQ(record({.loops = 3, .fadeIn = true, .fadeOut = true}),
              Hex("0C 0300 06 00000000 0000 0000 80000000 0040 0040 00010000 0080 0080"
                  "00020000 0080 0080 80020000 0040 0040 00030000 0000 0000"));
    // One play of 258 samples: the fade-in's middle point lies on sample 65, its levels are those at 64.5.
    EXPECT_EQ(record({.sampleCount = 0x81, .fadeIn = true, .effect = SoundEffect::LeftToRight}),
              Hex("0C 0100 04 00000000 0000 0000 41000000 0030 0010 81000000 0040 0040 02010000 0000 0080"));
    EXPECT_EQ(WrittenBy(5, [](CSwf& swf) { swf.WriteStartSound({.soundId = 7}); }), Hex("C3 03 07 00 00"));
}

} // namespace
} // namespace zanvo
