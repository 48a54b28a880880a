/*
 * Pins down the bytes CSwf writes for short call sequences, and how CSwfBuffer grows, sets aside
 * and releases its memory. Table-driven tests pair hex text with a lambda; ExpectCases hands the
 * lambda to WrittenBy and compares the result with the decoded text. Tests that look at the
 * generator between calls build their own CSwf. The growth hint and the block pool are reached
 * without an object, so the buffer test shares them with whatever ran earlier in the process.
 */
#include "support/TestSupport.h"
#include "swf/TestMovie.h"

#include <gtest/gtest.h>

namespace zanvo {
namespace {

struct WriterCase {
    const char* expected;
    std::function<void(CSwf&)> write;
    // Cases that leave this out run as version 5, which matters for strings, whose encoding
    // depends on it.
    int version = 5;
};

void ExpectCases(const std::vector<WriterCase>& cases)
{
    for (const WriterCase& test : cases)
        EXPECT_EQ(WrittenBy(test.version, test.write), Hex(test.expected)) << test.expected;
}

TEST(SwfWriter, BitsAreClampedAndPackedFromTheTop)
{
    // Values saturate at the field's range instead of losing high bits: 9 in three unsigned bits
    // becomes 7 (111, E0), signed 4 becomes 3 (011, 60) and -9 becomes -4 (100, 80).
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
             // The marker bit shows where the record stopped: five zero bits, then 1, give 0000
             // 0100.
             swf.WriteBits(1, 1);
         }},
        {"01",
         [](CSwf& swf) {
             swf.WriteMatrixRecord(nullptr);
             swf.WriteBits(1, 1);
         }},
        {"FF FF FF FF 00 07",
         [](CSwf& swf) {
             swf.WriteBits(1, 1);
             swf.WriteBits(0xFFFFFFFE, 32);
             // The 33 bits before this spill one zero bit into a fifth byte. A whole-byte write
             // starts on the next boundary, so 07 follows the padded 00.
             swf.WriteUI8(7);
         }},
    });
}

TEST(SwfWriter, StringsFollowTheMovieVersion)
{
    // Version 5 text is Windows-1252, with the euro sign as 80, while version 6 text is UTF-8. The
    // prefix counts encoded bytes, not characters: 3 for two letters, and no terminator follows.
    ExpectCases({
        {"61 E9 00", [](CSwf& swf) { swf.WriteString(QStringLiteral("aé")); }},
        {"80 E9 00", [](CSwf& swf) { swf.WriteString(QStringLiteral("€é")); }},
        {"03 61 C3 A9", [](CSwf& swf) { swf.WriteString(QStringLiteral("aé"), true); }, 6},
    });
    // The one-byte prefix keeps 300 mod 256 = 44, and the text is cut to 44 bytes so that prefix
    // and data agree.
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
    // The header word is the tag code shifted left by six, plus the length: 12 * 64 + 62 = 0x033E.
    // A low field of 63 announces a 32-bit length, so 63 bytes already need the long form.
    EXPECT_EQ(tag(62, false), Hex("3E 03") + QByteArray(62, 'x'));
    EXPECT_EQ(tag(63, false), Hex("3F 03 3F 00 00 00") + QByteArray(63, 'x'));
    EXPECT_EQ(tag(0, true), Hex("3F 03 00 00 00 00"));
}

TEST(SwfWriter, MatrixAndColourTransformTakeInTheCurrentOnes)
{
    CSwf swf;
    swf.SetCurrentMatrix(CMatrix3::Translation({100, 0}));
    const CMatrix3 matrix(2, 0.5, 0, 1, 7, 8);
    swf.WriteMatrix(&matrix);
    swf.ConcatColorTransform({128, 256, 256, 256, 0, 0, 0, 5});
    // The alpha terms come first here but last in the CXform read back, so the current multiplier
    // of 128 ends up in fourth place. The add terms of both transforms survive: red 10 and blue 5.
    const CColorTransform color(256, 64, 256, 256, 0, 10, 0, 0);
    swf.WriteCxform(&color);

    CSwfArchive archive(Written(swf));
    CMatrix3 read;
    CXform readColor;
    ASSERT_TRUE(archive.ReadMatrix(read) && archive.ReadCxform(readColor, true));
    EXPECT_EQ(read, CMatrix3(2, 0.5, 0, 1, 107, 8));
    EXPECT_EQ(readColor, (CXform{{64, 256, 256, 128}, {10, 0, 5, 0}}));
    // Nothing may be left over, which shows that both records were read with the widths they were
    // written with.
    EXPECT_EQ(archive.BytesLeft(), 0);
}

TEST(SwfWriter, TheOriginOffsetGoesWhereTheOriginWas)
{
    // The lambdas capture nothing and pass addresses, so these objects need static storage.
    static const CMatrix3 doubled(2, 0, 0, 2, 100, 0);
    static const CMatrix3 identity;
    ExpectCases({
        // 2 × (10, 0) comes off the translation of 100: 80 twips.
        {"CD 00 00 20 00 02 14 00 00",
         [](CSwf& swf) {
             swf.SetOriginOffset({10, 0});
             swf.WriteMatrix(&doubled);
         }},
        // An identity placement is spelled out when the offset moves it.
        {"87 06 06 03 00 09 00 08 A0",
         [](CSwf& swf) {
             swf.SetOriginOffset({-5, 0});
             // Moving the origin by -5 adds 5 to the translation. The last two bytes hold no
             // scale, no rotation, a width of 4, then 0101 and 0000.
             swf.WritePlaceObject2({9, 3, &identity});
         }},
    });
}

TEST(SwfWriter, AbsentRecordsWriteTheIdentityOrTheCurrentTransform)
{
    ExpectCases({
        {"00", [](CSwf& swf) { swf.WriteCxformRecord(nullptr); }},
        {"00", [](CSwf& swf) { swf.WriteCxform(nullptr); }},
        // The current transform alone: its add terms in fields as wide as the multipliers of 256 need.
        {"A8 08 00 00 00 00",
         [](CSwf& swf) {
             swf.ConcatColorTransform({256, 256, 256, 256, 0, 8, 0, 0});
             swf.WriteCurrentCxform();
         }},
    });
}

TEST(SwfWriter, StreamsAreRememberedOneAtATimeAndScopesNest)
{
    CSwf swf;
    swf.SelectStream(StreamKind::PerFrame, 3);
    swf.SelectStream(StreamKind::PerFrame, 5);
    // Selecting another index of the same kind leaves the reported stream at index 3.
    EXPECT_EQ(swf.GetCurrentStream(), (StreamId{StreamKind::PerFrame, 3}));

    swf.SelectStream(StreamKind::Frames);
    swf.SaveStream();
    {
        const StreamScope outer(swf);
        swf.SelectStream(StreamKind::Nested);
        {
            const StreamScope inner(swf);
            swf.SelectStream(StreamKind::Actions);
        }
        EXPECT_EQ(swf.GetCurrentStream().kind, StreamKind::Nested);
        // The outer scope must return to the stream that was current when it was built, whatever
        // was selected last inside it.
        swf.SelectStream(StreamKind::Body);
    }
    EXPECT_EQ(swf.GetCurrentStream().kind, StreamKind::Frames);
    swf.SelectStream(StreamKind::Movie);
    // The explicitly saved stream outlives both scopes, so they must not overwrite it.
    swf.RestoreSavedStream();
    EXPECT_EQ(swf.GetCurrentStream().kind, StreamKind::Frames);
}

TEST(SwfBuffer, GrowsInStepsAndLaterStreamsStartThere)
{
    CSwfBuffer stream;
    stream.Init(false, false);
    EXPECT_EQ(stream.GetCapacity(), 65536);
    stream.Write(QByteArray(70000, 'x'));
    EXPECT_EQ(stream.GetCapacity(), 98304);
    // Only a lower bound holds, because an earlier test may have raised the hint further.
    EXPECT_GE(GetSwfGrowthHint(), 98304);

    // A generator takes its blocks as it first writes to them.
    CSwf movie;
    EXPECT_FALSE(movie.GetStream(StreamKind::Frames).HasBlock());
    movie.SelectStream(StreamKind::Frames);
    EXPECT_EQ(movie.GetStream(StreamKind::Frames).GetCapacity(), GetSwfGrowthHint());
    TestMovie source;
    CSwf stage(source, {}, false);
    stage.SelectStream(StreamKind::Frames);
    EXPECT_EQ(stage.GetStream(StreamKind::Frames).GetCapacity(), 65536);
    EXPECT_EQ(stage.GetStream(StreamId{StreamKind::PerFrame, 0}).GetCapacity(), 10000);
    EXPECT_EQ(stage.GetFrameBufferCount(), 1);
    EXPECT_EQ(CSwf().GetFrameBufferCount(), 0);

    // A stream first written after another grew starts at the size the generator was reset with.
    CSwf growing;
    const int hintAtReset = GetSwfGrowthHint();
    // One byte more than the starting capacity forces growth, which raises the hint while this
    // generator is in use.
    growing.WriteBytes(QByteArray(hintAtReset + 1, 'z'));
    ASSERT_GT(GetSwfGrowthHint(), hintAtReset);
    growing.SelectStream(StreamKind::Frames);
    EXPECT_EQ(growing.GetStream(StreamKind::Frames).GetCapacity(), hintAtReset);

    // Dropping a tag leaves the capacity and zeros behind it, so that the bit writer can OR into them.
    stream.ZeroFrom(10);
    stream.SetPosition(10);
    EXPECT_EQ(stream.GetCapacity(), 98304);
    EXPECT_EQ(stream.GetData()[10], 0);
    EXPECT_EQ(stream.GetData()[69999], 0);

    // A released block is zero-filled again before another stream gets it.
    stream.SetPosition(0);
    stream.Write(QByteArray(98000, 'y'));
    stream.Release();
    // Asking for the capacity just released lets the pool hand back the block full of 'y'.
    const SwfBlock reused = CSwfBlockPool::Acquire(98304);
    EXPECT_TRUE(std::ranges::all_of(reused, [](std::uint8_t byte) { return byte == 0; }));
}

TEST(SwfBuffer, ASetAsideStateComesBackWhole)
{
    CSwfBuffer stream;
    stream.Write("ab");
    const int capacity = stream.GetCapacity();
    // The fresh state starts empty at the same capacity; popping discards what was written to it.
    stream.PushState();
    EXPECT_TRUE(stream.IsEmpty());
    EXPECT_EQ(stream.GetCapacity(), capacity);
    stream.Write("c");
    EXPECT_EQ(stream.GetBytes(), "c");
    stream.PopState();
    EXPECT_EQ(stream.GetBytes(), "ab");
    EXPECT_FALSE(stream.HasSavedState());
}

TEST(SwfWriter, PlacementWritesOnlyWhatIsNeeded)
{
    static const CMatrix3 identity;
    static const CColorTransform plain;
    // A new placement omits an identity matrix and a plain colour transform. A move (flags 0D)
    // writes both, one zero byte each, and leaves out the character id and the name.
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
    EXPECT_EQ(swf.GetCurrentFrameNumber(), 0);
    swf.SetOutputEnabled(true);
    swf.WriteShowFrame();
    EXPECT_EQ(Written(swf), Hex("40 00"));
    EXPECT_EQ(swf.GetCurrentFrameNumber(), 1);
    // The id requested while output was off was not used up, so numbering still starts at 1.
    EXPECT_EQ(swf.NextCharacterId(), 1);

    // Records skipped while output is off leave the pending bits where they were.
    const QByteArray bits = WrittenBy(5, [](CSwf& writer) {
        writer.WriteBits(1, 1);
        writer.SetOutputEnabled(false);
        writer.WriteRect(1, 2, 3, 4);
        writer.WriteMatrixRecord(nullptr);
        writer.WriteIdentityMatrix();
        writer.WriteCxformRecord(nullptr);
        writer.WriteCurrentCxform();
        writer.SetOutputEnabled(true);
        writer.WriteBits(1, 1);
    });
    // The two one-bits end up side by side; a flush in between would have given 80 80.
    EXPECT_EQ(bits, Hex("C0"));
}

TEST(SoundStart, RecordsFollowTheSettings)
{
    const auto record = [](SoundStart start) {
        start.soundId = 7;
        // A count of 0 stands for the default of 0x80. At rate code 2 each sample spans two
        // envelope positions, so one play lasts 256, or 0x100.
        start.sampleCount = start.sampleCount ? start.sampleCount : 0x80;
        start.rateCode = 2;
        start.withTag = false;
        // Without a tag header the record opens with the two-byte sound id, which is cut off here.
        return WrittenBy(5, [&](CSwf& swf) { swf.WriteStartSound(start); }).sliced(2);
    };
    EXPECT_EQ(record({}), Hex("00"));
    EXPECT_EQ(record({.noRestart = true}), Hex("10"));
    EXPECT_EQ(record({.volume = 0}), Hex("20"));
    EXPECT_EQ(record({.volume = 50}), Hex("08 01 00000000 0040 0040"));
    EXPECT_EQ(record({.effect = SoundEffect::LeftToRight}), Hex("0C 0100 02 00000000 0080 0000 00010000 0000 0080"));
    // Three plays last 0x300. The fade-in fills the first play and the fade-out the last, each
    // with a middle point at half of the full level 0x8000.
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
