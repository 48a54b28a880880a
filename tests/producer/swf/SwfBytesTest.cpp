/*
 * Checks the functions that read and change SWF movies held in byte arrays: unpacking, header
 * values, background colour, sound removal, frame rate and the insertion of support tags. SwfMovie
 * and SwfTag build both the input and the expected result, so most checks compare whole movies
 * byte for byte. Functions that take a support movie read it from a file, which MakeTestFile or
 * ExtractResourceToFile writes first. Damaged or shortened data must give false.
 */
#include "producer/swf/SwfBytes.h"
#include "producer/SwfFixtures.h"
#include "producer/support/FileHelpers.h"
#include "support/TestSupport.h"

#include <QFile>

namespace zanvo {
namespace {

// Takes uint8_t values because a list of char would reject constants above 0x7F where char is
// signed.
QByteArray Body(std::initializer_list<uint8_t> bytes)
{
    QByteArray body;
    for (const uint8_t byte : bytes)
        body.append(char(byte));
    return body;
}

const QByteArray kBackground = SwfTag(TagCode::SetBackgroundColor, Body({0x10, 0x20, 0x30}));

TEST(SwfBytes, AnUncompressedMovieIsCopied)
{
    const QByteArray movie = SwfMovie(550, 400, 12, 100, kBackground);
    QByteArray copy;
    ASSERT_TRUE(UncompressSwf(movie, copy));
    EXPECT_EQ(copy, movie);
}

TEST(SwfBytes, ACompressedMovieIsInflatedOrRefused)
{
    const QByteArray plain = SwfMovie(550, 400, 12, 100, kBackground);
    QByteArray inflated;
    ASSERT_TRUE(UncompressSwf(SwfMovie(550, 400, 12, 100, kBackground, true), inflated));
    EXPECT_EQ(inflated, plain);

    QByteArray damaged = SwfMovie(550, 400, 12, 100, kBackground, true);
    // Byte 12 lies behind the 8 plain header bytes, inside the packed data. The cut then removes
    // part of the checksum that ends a zlib stream.
    damaged[12] = char(damaged[12] ^ 0x5A);
    damaged.chop(3);
    EXPECT_FALSE(UncompressSwf(damaged, inflated));

    // A length field that promises far more than the stream holds gets what the stream holds.
    QByteArray boasting = SwfMovie(550, 400, 12, 100, kBackground, true);
    // Byte 7 is the highest byte of the little-endian length at bytes 4 to 7, so the movie now
    // claims about 2 GB.
    boasting[7] = char(0x7F);
    ASSERT_TRUE(UncompressSwf(boasting, inflated));
    EXPECT_EQ(inflated.size(), plain.size());
}

TEST(SwfBytes, TheHeaderGivesSizeRateAndFrames)
{
    for (const bool compressed : {false, true}) {
        SwfInfo info;
        ASSERT_TRUE(GetSwfInfo(SwfMovie(550, 400, 12, 100, kBackground, compressed), info));
        EXPECT_EQ(info.width, 550);
        EXPECT_EQ(info.height, 400);
        // Exact comparison works because 12 is stored without rounding in the 8.8 field.
        EXPECT_EQ(info.frameRate, 12.0f);
        EXPECT_EQ(info.frameCount, 100);
    }
    SwfInfo info;
    // Four bytes hold the signature and the version, and end before the length.
    EXPECT_FALSE(GetSwfInfo(QByteArray("FWS\x06"), info));
    const QString path = MakeTestFile(u"movie.swf"_qs, SwfMovie(320, 240, 24, 7, {}, true));
    ASSERT_TRUE(GetSwfFileInfo(path, info));
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.frameCount, 7);
}

TEST(SwfBytes, TheBackgroundColourIsFoundOrReportedMissing)
{
    // A value that no movie here contains, so a result left untouched can be told from one that
    // was written.
    ColorRef colour = 0x999999;
    ASSERT_TRUE(GetSwfBackgroundColor(SwfMovie(10, 10, 12, 1, SwfTag(TagCode::ShowFrame) + kBackground), colour));
    // The tag stores red, green, blue as 10 20 30, while ColorRef keeps red in the lowest byte,
    // giving 0x302010.
    EXPECT_EQ(colour, 0x302010u);

    colour = 0x999999;
    EXPECT_FALSE(GetSwfBackgroundColor(SwfMovie(10, 10, 12, 1, SwfTag(TagCode::ShowFrame)), colour));
    EXPECT_EQ(colour, 0x999999u);
    // A tag whose length runs past the data ends the search too.
    QByteArray cut = SwfMovie(10, 10, 12, 1, SwfTag(TagCode::ShowFrame, QByteArray(100, 'x'), true));
    // The tag still states 100 bytes, but fewer than that now follow it.
    cut.chop(60);
    EXPECT_FALSE(GetSwfBackgroundColor(cut, colour));
}

TEST(SwfBytes, SoundTagsAreRemovedAtTheTopLevel)
{
    const QByteArray other = SwfTag(TagCode::ShowFrame) + kBackground;
    const QByteArray movie = SwfMovie(10, 10, 12, 1, other);
    QByteArray unchanged = movie;
    ASSERT_TRUE(RemoveSoundTags(unchanged));
    EXPECT_EQ(unchanged, movie);

    // The StartSound inside this sprite must survive, as removal does not descend into sprites.
    const QByteArray sprite =
        SwfTag(TagCode::DefineSprite, Body({1, 0, 1, 0}) + SwfTag(TagCode::StartSound, "ab") + SwfTag(TagCode::End));
    // The 80-byte body needs the long tag header, which SWF uses from 63 bytes on, so removal has
    // to step over both header forms.
    QByteArray sounding =
        SwfMovie(10, 10, 12, 1,
                 SwfTag(TagCode::DefineSound, QByteArray(80, 's')) + kBackground +
                     SwfTag(TagCode::SoundStreamHead2, "abcd") + sprite + SwfTag(TagCode::SoundStreamBlock, "x"));
    // Removal leaves the length field as it was. The expected movie is built without the sounds
    // and so has a smaller length; the original four bytes are put into it before comparing.
    const QByteArray lengthField = sounding.mid(4, 4);
    ASSERT_TRUE(RemoveSoundTags(sounding));
    EXPECT_EQ(sounding, SwfMovie(10, 10, 12, 1, kBackground + sprite).replace(4, 4, lengthField));
}

TEST(SwfBytes, TheFrameRateFieldIsEightDotEight)
{
    // 29.97 * 256 is 7672.32, and the fraction is dropped. 300 * 256 would be 76800, beyond 16
    // bits, so it stops at 0xFFFF; a negative rate becomes 0.
    EXPECT_EQ(SwfFrameRateField(29.97f), 7672);
    EXPECT_EQ(SwfFrameRateField(12), 12 * 256);
    EXPECT_EQ(SwfFrameRateField(300), 0xFFFF);
    EXPECT_EQ(SwfFrameRateField(-1), 0);
    QByteArray faster;
    ASSERT_TRUE(SetSwfFrameRate(SwfMovie(10, 10, 12, 1, {}, true), 25, faster));
    // The input was compressed, but the result is expected uncompressed.
    EXPECT_EQ(faster, SwfMovie(10, 10, 25, 1, {}));
}

// A support movie as the run inserts it: a background, two sprites with placements inside, a placement, a frame.
QByteArray SupportMovie()
{
    // A placement body is a flag byte, then depth and character id as 16-bit little-endian
    // numbers; here both are 1.
    const QByteArray inner =
        SwfTag(TagCode::PlaceObject2, Body({0x02, 1, 0, 1, 0})) + SwfTag(TagCode::ShowFrame) + SwfTag(TagCode::End);
    return SwfMovie(100, 100, 12, 1,
                    kBackground + SwfTag(TagCode::DefineSprite, Body({2, 0, 1, 0}) + inner) +
                        SwfTag(TagCode::PlaceObject2, Body({0x26, 2, 0, 2, 0, 0})) + SwfTag(TagCode::ShowFrame) +
                        SwfTag(TagCode::PlaceObject2, Body({0x02, 9, 0, 9, 0})));
}

TEST(SwfBytes, SupportTagsMoveUpAndGoInFrontOfTheMoviesTags)
{
    const QString support = MakeTestFile(u"support.swf"_qs, SupportMovie());
    QByteArray tags;
    ASSERT_TRUE(CollectSupportTagsFromFile(support, tags));
    // Depths and ids are raised by 20000, inside sprites too: 1 becomes 20001, which is 0x4E21 and
    // is stored as 21 4E.
    const QByteArray inner = SwfTag(TagCode::PlaceObject2, Body({0x02, 0x21, 0x4E, 0x21, 0x4E})) +
                             SwfTag(TagCode::ShowFrame) + SwfTag(TagCode::End);
    // The background is left out, and collecting ends at the first top-level ShowFrame, so the
    // placement with id 9 is missing. The sprite keeps its own ShowFrame and End.
    EXPECT_EQ(tags, SwfTag(TagCode::DefineSprite, Body({0x22, 0x4E, 1, 0}) + inner) +
                        SwfTag(TagCode::PlaceObject2, Body({0x26, 0x22, 0x4E, 0x22, 0x4E, 0})));

    const QByteArray own = kBackground + SwfTag(TagCode::ShowFrame);
    const QByteArray movie = SwfMovie(550, 400, 12, 1, own);
    QByteArray joined;
    ASSERT_TRUE(InsertTagsIntoSwf(support, movie, joined));
    ASSERT_EQ(joined.size(), movie.size() + tags.size());
    const QByteArray expected = SwfMovie(550, 400, 12, 1, tags + own);
    // This compares the header as well, so the length field must have grown with the inserted
    // tags.
    EXPECT_EQ(joined, expected);

    EXPECT_FALSE(InsertTagsIntoSwf(TestPath(u"absent.swf"_qs), movie, joined));
    // A support movie has to be uncompressed; a packed one is refused.
    EXPECT_FALSE(CollectSupportTagsFromFile(MakeTestFile(u"packed.swf"_qs, SwfMovie(1, 1, 1, 1, {}, true)), tags));
}

TEST(SwfBytes, TheLibrarysFrameCounterGoesInFrontAtHighDepths)
{
    const QString support = TestPath(u"fcounter.swf"_qs);
    ASSERT_TRUE(ExtractResourceToFile(3008, u"SUPPORT", support));
    SwfInfo info;
    ASSERT_TRUE(GetSwfFileInfo(support, info));
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(info.frameRate, 12.0f);
    EXPECT_EQ(info.frameCount, 1);
    QByteArray tags;
    ASSERT_TRUE(CollectSupportTagsFromFile(support, tags));
    // Sprites 20001 and 20002, the first placed inside the second at depth 20001, the second at depth 20002.
    EXPECT_EQ(tags.count(QByteArray::fromHex("214e")), 3);
    EXPECT_EQ(tags.count(QByteArray::fromHex("224e")), 3);
    EXPECT_TRUE(tags.contains("QTRFrameCounter"));
    // 43 02 is the little-endian tag header 0x0243, code 9 with 3 bytes: a white background, which
    // must not replace the movie's own.
    EXPECT_FALSE(tags.contains(QByteArray::fromHex("43 02 ff ff ff")));

    EXPECT_TRUE(ExtractResourceToFile(3014, u"SUPPORT", TestPath(u"defaultButton.gif"_qs)));
    EXPECT_FALSE(ExtractResourceToFile(9999, u"SUPPORT", TestPath(u"none"_qs)));
}

TEST(SwfBytes, ShiftsNeverWriteOutsideATagThatRunsPastTheData)
{
    QByteArray support = SwfMovie(100, 100, 12, 1, SwfTag(TagCode::PlaceObject2, Body({0x02, 1, 0, 1, 0})));
    // Cuts into the placement's body, where the id that would be raised is no longer complete.
    support.chop(4);
    QByteArray tags;
    EXPECT_FALSE(CollectSupportTagsFromFile(MakeTestFile(u"cut.swf"_qs, support), tags));
}

TEST(SwfBytes, MoviesShorterThanTheirHeaderAreRefused)
{
    // The size is given because the text contains zero bytes. The stated length of 8 matches the
    // data, which ends where the frame rectangle should begin.
    QByteArray movie("FWS\x06\x08\0\0\0", 8);
    QByteArray result;
    ColorRef colour = 0;
    EXPECT_FALSE(RemoveSoundTags(movie));
    EXPECT_FALSE(GetSwfBackgroundColor(movie, colour));
    EXPECT_FALSE(SetSwfFrameRate(movie, 12, result));
    EXPECT_FALSE(InsertTagsIntoSwf(MakeTestFile(u"support.swf"_qs, SupportMovie()), movie, result));
}

} // namespace
} // namespace zanvo
