/*
 * Checks screen video coding in both directions, against itself and against ffmpeg. A picture is
 * cut into blocks, and a four-byte header with the block and picture sizes comes before the
 * blocks, each led by a 16-bit size. A block of size zero means unchanged, so encoder and decoder
 * both carry the previous picture from call to call, and frames must be decoded in order by the
 * same decoder. The ffmpeg tests need that program on the path.
 */
#include "codecs/ScreenVideo.h"
#include "codecs/FlvFile.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <random>

namespace zanvo {

namespace {

// A BGRA picture whose pixels tell their place, with alpha 255.
QByteArray Picture(int width, int height, int seed = 0)
{
    QByteArray pixels(qsizetype(width) * height * 4, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The offset is computed as qsizetype before the pointer is moved. The seed alters
            // blue and red only, so pictures with different seeds share their green and alpha.
            char* p = pixels.data() + (qsizetype(y) * width + x) * 4;
            p[0] = char(x * 2 + seed);
            p[1] = char(y * 3);
            p[2] = char((x ^ y) + seed);
            p[3] = char(255);
        }
    return pixels;
}

const uint8_t* Bytes(const QByteArray& bytes)
{
    // The pointer is good only while the array lives unchanged. A temporary passed in a call, as
    // with Picture(40, 30), lasts until that call is done.
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

bool Decode(H263PictureDecoder& decoder, const QByteArray& data)
{
    // The last argument is false for a full decode; the header test passes true.
    return DecodeScreenVideo(decoder, Bytes(data), int(data.size()), false);
}

} // namespace

TEST(ScreenVideo, EncodesChangedBlocksAndDecodesThemBack)
{
    FlvVideoFrameEncoder encoder;
    encoder.Open(kFlvCodecScreen, 100, 50, 3, 10, 0, 80, false);
    const QByteArray first = Picture(100, 50);
    ASSERT_TRUE(encoder.EncodeScreenVideo(Bytes(first), 100, 50, false, 64, 64));
    EXPECT_TRUE(encoder.LastWasKeyFrame());
    const QByteArray key = encoder.Output();
    // Each half of the header has four bits for the block size, in steps of 16 less one, and
    // twelve for the picture size. So 3064 is blocks of (3 + 1) * 16 = 64 across a width of 0x064
    // = 100, and 3032 is blocks of 64 over a height of 50.
    EXPECT_EQ(key.left(4), Hex("30 64 30 32"));

    ASSERT_TRUE(encoder.EncodeScreenVideo(Bytes(first), 100, 50, false, 64, 64));
    EXPECT_FALSE(encoder.LastWasKeyFrame());
    // At 100 x 50 there are two blocks, 64 and 36 pixels wide, and an unchanged picture gives a
    // zero size for both.
    EXPECT_EQ(encoder.Output(), Hex("30643032 0000 0000"));

    // Only the narrow right block changes.
    QByteArray second = first;
    // Row 10, column 80 lies in the right block, which starts at column 64. This sets the blue
    // byte, which was 160.
    second[(10 * 100 + 80) * 4] = 7;
    ASSERT_TRUE(encoder.EncodeScreenVideo(Bytes(second), 100, 50, false, 64, 64));
    const QByteArray inter = encoder.Output();
    // The left block comes first and is still unchanged, so its size is zero.
    EXPECT_EQ(inter.mid(4, 2), Hex("0000"));

    H263PictureDecoder decoder;
    ASSERT_TRUE(Decode(decoder, key));
    EXPECT_EQ(decoder.width, 100);
    EXPECT_EQ(decoder.height, 50);
    EXPECT_EQ(decoder.screenPicture, first);
    // The inter frame goes to the decoder that already holds the key frame, since the left block
    // has to come from there.
    ASSERT_TRUE(Decode(decoder, inter));
    EXPECT_EQ(decoder.screenPicture, second);

    // A new size is a key frame whatever the caller asks.
    ASSERT_TRUE(encoder.EncodeScreenVideo(Bytes(Picture(40, 30)), 40, 30, false, 64, 64));
    EXPECT_TRUE(encoder.LastWasKeyFrame());
}

TEST(ScreenVideo, LimitsSizesToWhatTheHeaderHolds)
{
    FlvVideoFrameEncoder encoder;
    const struct {
        int width, height, blockWidth, blockHeight;
        const char* header;
    } cases[] = {{5000, 20, 256, 300, "FFFF F014"}, {16, 16, 8, 47, "0010 1010"}, {32, 0, 40, 1000, "1020 F000"}};
    // With no pixels the encoder returns false but still leaves the header in its output. Picture
    // sizes stop at 4095, and block sizes are cut down to a multiple of 16 between 16 and 256: 47
    // becomes 32, coded as 1, while 8 becomes 16, coded as 0.
    for (const auto& c : cases) {
        EXPECT_FALSE(encoder.EncodeScreenVideo(nullptr, c.width, c.height, false, c.blockWidth, c.blockHeight));
        EXPECT_EQ(encoder.Output(), Hex(c.header)) << c.header;
    }
    H263PictureDecoder decoder;
    const QByteArray header = Hex("FFFF F014 0000");
    // A width of 4095 in blocks of 256 makes sixteen blocks, yet the data holds a single size
    // field. With the last argument true the call still succeeds and gives the picture's size.
    EXPECT_TRUE(DecodeScreenVideo(decoder, Bytes(header), 6, true));
    EXPECT_EQ(decoder.width, 4095);
    EXPECT_EQ(decoder.height, 20);
}

TEST(ScreenVideo, CodesInSmallerBlocksWhereABlocksSizeWouldWrap)
{
    // Noise does not deflate: a 256 x 256 block would need more than the 65535 bytes of its size field.
    QByteArray noise(256 * 256 * 4, '\0');
    std::mt19937 random(1);
    for (char& byte : noise)
        byte = char(random());
    // Alpha is not coded and comes back as 255, so the noise must have it too for the pictures to
    // be equal.
    for (int i = 3; i < noise.size(); i += 4)
        noise[i] = char(255);
    FlvVideoFrameEncoder encoder;
    ASSERT_TRUE(encoder.EncodeScreenVideo(Bytes(noise), 256, 256, true, 256, 256));
    // 128 x 256, then 128 x 128 blocks: the header tells which, and the picture decodes whole.
    EXPECT_EQ(encoder.Output().left(4), Hex("71 00 71 00"));
    H263PictureDecoder decoder;
    ASSERT_TRUE(Decode(decoder, encoder.Output()));
    EXPECT_EQ(decoder.screenPicture, noise);
}

TEST(ScreenVideo, RefusesDataThatDoesNotDecode)
{
    H263PictureDecoder decoder;
    // One byte is left after the header, half of a size field.
    EXPECT_FALSE(Decode(decoder, Hex("3064 3032 00")));
    // A block that is no zlib stream, and one that inflates to less than its pixels.
    EXPECT_FALSE(Decode(decoder, Hex("00100010 0003 010203")));
    EXPECT_FALSE(Decode(
        decoder, Hex("00100010") + [] {
            // qCompress puts a four-byte length before the zlib stream, and mid(4) takes it off.
            // The ten bytes inflate correctly but fall short of the 16 * 16 * 3 = 768 that the
            // block needs.
            const QByteArray packed = qCompress(QByteArray(10, 'x')).mid(4);
            return QByteArray(1, char(packed.size() >> 8)) + char(packed.size()) + packed;
        }()));
    // A size beyond the data is cut to it; a picture that ends early keeps its earlier blocks.
    EXPECT_TRUE(Decode(decoder, Hex("00100010 0000")));
    // The only block is marked unchanged and there was no earlier picture, yet the decoder has a
    // full picture of 1024 bytes.
    EXPECT_EQ(decoder.screenPicture.size(), 16 * 16 * 4);
}

TEST(ScreenVideo, FfmpegDecodesItExactly)
{
    const QString path = TestPath("screen.flv");
    FlvFileWriter writer(path);
    writer.WriteFileHeader(true, false);
    writer.WriteOnMetaData(10, 0.3, 100, 50, kFlvCodecScreen, 0, true);
    writer.EndMetadataTag();
    FlvVideoFrameEncoder encoder;
    QByteArray expected;
    for (int frame = 0; frame < 3; ++frame) {
        // The third frame returns to the first picture, so blocks must be coded against the frame
        // just before it and not against the key frame.
        const QByteArray picture = Picture(100, 50, frame == 2 ? 0 : frame);
        ASSERT_TRUE(encoder.EncodeScreenVideo(Bytes(picture), 100, 50, frame == 0, 32, 16));
        // LastWasKeyFrame and Output tell of the latest encoded picture, so the tag is written
        // before the next one is encoded.
        writer.WriteVideoTag(frame * 0.1, encoder.LastWasKeyFrame(), kFlvCodecScreen, Bytes(encoder.Output()),
                             int(encoder.Output().size()));
        expected += picture;
    }
    ASSERT_TRUE(writer.Close());

    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    // With "-v error" ffmpeg prints nothing but errors, so an empty stream means that it took each
    // tag without complaint.
    EXPECT_EQ(ffmpeg.readAllStandardError(), "");
    EXPECT_TRUE(ffmpeg.readAllStandardOutput() == expected);
}

TEST(ScreenVideo, DecodesWhatFfmpegEncoded)
{
    const QString path = TestPath("made.flv");
    const QString raw = TestPath("made.bgra");
    ASSERT_EQ(
        QProcess::execute("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc=size=100x50:rate=5",
                                     "-frames:v", "3", "-c:v", "flashsv", "-f", "flv", path}),
        0);
    // ffmpeg's own decoding of its file is the reference, not the test source.
    ASSERT_EQ(QProcess::execute(
                  "ffmpeg", {"-v", "error", "-nostdin", "-y", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgra", raw}),
              0);
    const QByteArray expected = FileBytes(raw);
    FlvContents contents;
    ASSERT_EQ(ReadFlvFile(path, true, contents), 0);
    ASSERT_EQ(contents.video.size(), 3u);
    H263PictureDecoder decoder;
    QByteArray decoded;
    for (const CFLVTag& tag : contents.video) {
        // The lower four bits of the flags are the codec.
        ASSERT_EQ(tag.flags & 0x0F, kFlvCodecScreen);
        ASSERT_TRUE(Decode(decoder, tag.data));
        decoded += decoder.screenPicture;
    }
    EXPECT_TRUE(decoded == expected);
}

} // namespace zanvo
