/*
 * Writes short AVI files and has the ffmpeg program read them back, so that a decoder independent
 * of the writer judges pictures and sound. Frame makes bottom-up pictures for WriteFrame, TopDown
 * turns them into the row order that Decoded returns, and the two byte strings are compared. A
 * writer goes through Open, optionally AddAudioStream, then frames and samples, then Close. The
 * last tests leave that path by Abandon or a failed write and check that the file already at the
 * path survives.
 */
#include "codecs/AviWriter.h"
#include "codecs/VideoEncoders.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace zanvo {

namespace {

// The first letter sits in the lowest byte, giving 0x47504A4D, which reads MJPG when stored
// little-endian.
constexpr uint32_t kMotionJpeg = 'M' | 'J' << 8 | 'P' << 16 | 'G' << 24;

// Bottom-up 24-bit bits of a picture that changes with the frame.
QByteArray Frame(const BitmapInfoHeader& header, int frame)
{
    // Starting from zeros leaves any padding at the end of a row defined. The multiplication is
    // widened first so that it is not done in int.
    QByteArray bits(qsizetype(header.Stride()) * header.biHeight, '\0');
    for (int row = 0; row < header.biHeight; ++row)
        for (int x = 0; x < header.biWidth; ++x) {
            char* p = bits.data() + qsizetype(row) * header.Stride() + x * 3;
            // The bytes are blue, green and red. Large frame numbers wrap modulo 256, but the
            // compressed test stays below that: its highest blue is 31 × 4 + 3 × 20 = 184, so the
            // ramp has no jumps for the lossy codec to blur.
            p[0] = char(x * 4 + frame * 20);
            p[1] = char(row * 5);
            p[2] = char(128 + frame * 10);
        }
    return bits;
}

// The same picture top row first, as ffmpeg puts out bgr24.
QByteArray TopDown(const BitmapInfoHeader& header, const QByteArray& bits)
{
    QByteArray rows;
    // Takes the rows from the last to the first and copies just width × 3 bytes of each, because
    // the decoder puts out no row padding.
    for (int row = header.biHeight - 1; row >= 0; --row)
        rows += bits.mid(qsizetype(row) * header.Stride(), header.biWidth * 3);
    return rows;
}

QByteArray Decoded(const QString& path, QByteArray* errors)
{
    QProcess ffmpeg;
    // At this log level standard error stays empty unless something is wrong with the file, which
    // lets callers compare it with an empty string. The pictures come on standard output one after
    // another without headers.
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgr24", "-"});
    EXPECT_TRUE(ffmpeg.waitForFinished(30000));
    *errors = ffmpeg.readAllStandardError();
    return ffmpeg.readAllStandardOutput();
}

} // namespace

TEST(AviWriter, ComputesTheFrameSize)
{
    const struct {
        double width, height;
        bool keepAspect;
        double aspect;
        int outWidth, outHeight;
    } cases[] = {{321, 240, false, 0, 324, 240}, {10000, 3, false, 0, 2048, 4}, {321, 10, true, 4.0 / 3, 324, 243},
                 {1.9, 2.5, false, 0, 4, 4},     {-5, 5000, false, 0, 4, 2048}, {2047, 0, true, 0.001, 2048, 2048},
                 {NAN, NAN, false, 0, 4, 4}};
    // Sides are rounded up to a multiple of 4 and kept within 4 and 2048; not-a-number ends at 4.
    // With the aspect kept, the height comes from the width already rounded and is not rounded to
    // 4 itself: 321 becomes 324, and 324 / (4 / 3) = 243. An aspect of 0.001 would give 2048000,
    // so the limit applies there too.
    for (const auto& c : cases) {
        int w = 0;
        int h = 0;
        ComputeFrameSize(c.width, c.height, c.keepAspect, c.aspect, w, h);
        EXPECT_EQ(w, c.outWidth) << c.width;
        EXPECT_EQ(h, c.outHeight) << c.height;
    }
    EXPECT_EQ(CreateFrameHeader(8, 6, 2).biBitCount, 16);
    EXPECT_EQ(CreateFrameHeader(8, 6, 4).biBitCount, 32);
    // The header is 40 bytes, 0x28, little-endian, with 1 plane and 24 bits; the image size is
    // left at 0.
    EXPECT_EQ(CreateFrameHeader(8, 6, 3).ToBytes(), Hex("28000000 08000000 06000000 0100 1800 00000000 00000000"
                                                        "00000000 00000000 00000000 00000000"));
}

TEST(AviWriter, WritesFramesAsTheyAreForFfmpeg)
{
    const BitmapInfoHeader header = CreateFrameHeader(20, 10, 3);
    for (const uint32_t fourcc : {0u, kUncompressedFourcc}) {
        EXPECT_TRUE(CompressorAccepts(fourcc, header));
        const QString path = TestPath(QStringLiteral("plain%1.avi").arg(fourcc));
        CAviWriter writer;
        ASSERT_TRUE(writer.Open(path, header, 3, 10, fourcc, -1, -1, 0));
        // A second Open is refused while a file is open and must not disturb it, as the frames
        // decoded below show.
        EXPECT_FALSE(writer.Open(path, header, 3, 10, fourcc, -1, -1, 0));
        QByteArray expected;
        for (int frame = 0; frame < 3; ++frame) {
            const QByteArray bits = Frame(header, frame);
            ASSERT_TRUE(writer.WriteFrame(reinterpret_cast<const uint8_t*>(bits.constData())));
            expected += TopDown(header, bits);
        }
        // Open was told 3 frames, so a fourth is turned away and must leave no trace in the
        // decoded output.
        const QByteArray extra = Frame(header, 9);
        EXPECT_FALSE(writer.WriteFrame(reinterpret_cast<const uint8_t*>(extra.constData())));
        EXPECT_TRUE(writer.Close());
        EXPECT_FALSE(writer.Close());

        QByteArray errors;
        // The comparison is made inside EXPECT_TRUE so that a mismatch does not print whole
        // pictures.
        EXPECT_TRUE(Decoded(path, &errors) == expected);
        EXPECT_EQ(errors, "");
    }
}

TEST(AviWriter, CompressesFramesThatFfmpegDecodesCloseToTheSource)
{
    const BitmapInfoHeader header = CreateFrameHeader(32, 16, 3);
    ASSERT_TRUE(CompressorAccepts(kMotionJpeg, header));
    const QString path = TestPath("compressed.avi");
    CAviWriter writer;
    ASSERT_TRUE(writer.Open(path, header, 4, 25, kMotionJpeg, 9000, 1, 0));
    QByteArray expected;
    for (int frame = 0; frame < 4; ++frame) {
        const QByteArray bits = Frame(header, frame);
        ASSERT_TRUE(writer.WriteFrame(reinterpret_cast<const uint8_t*>(bits.constData())));
        expected += TopDown(header, bits);
    }
    ASSERT_TRUE(writer.Close());
    QByteArray errors;
    const QByteArray decoded = Decoded(path, &errors);
    EXPECT_EQ(errors, "");
    // The loop below indexes both arrays by one counter, so unequal sizes have to stop the test
    // first.
    ASSERT_EQ(decoded.size(), expected.size());
    double error = 0;
    for (qsizetype i = 0; i < decoded.size(); ++i)
        error += std::abs(uint8_t(decoded[i]) - uint8_t(expected[i]));
    // The codec is lossy, so the mean difference per channel is limited instead. Going through
    // uint8_t matters where char is signed: 127 and 128 would otherwise be 255 apart.
    EXPECT_LT(error / double(decoded.size()), 8);
}

TEST(AviWriter, RefusesWhatItCannotWrite)
{
    const BitmapInfoHeader header = CreateFrameHeader(20, 10, 3);
    BitmapInfoHeader eightBit = header;
    eightBit.biBitCount = 8;
    const uint32_t missing = 'Z' | 'Z' << 8 | 'Z' << 16 | 'Z' << 24;
    // One writer takes every attempt in turn, so a refused Open must also leave it ready for the
    // next.
    CAviWriter writer;
    EXPECT_FALSE(writer.Open({}, header, 1, 10, 0, -1, -1, 0));
    EXPECT_FALSE(writer.Open(TestPath("a.avi"), eightBit, 1, 10, 0, -1, -1, 0));
    EXPECT_FALSE(writer.Open(TestPath("a.avi"), header, 1, 0, 0, -1, -1, 0));
    EXPECT_FALSE(writer.Open(TestPath("a.avi"), header, 1, 10, missing, -1, -1, 0));
    EXPECT_FALSE(CompressorAccepts(missing, header));
    EXPECT_EQ(GetCompressorName(missing), "<Unknown>");
    EXPECT_FALSE(writer.Open(TestPath("no/folder/a.avi"), header, 1, 10, 0, -1, -1, 0));
    EXPECT_FALSE(writer.Error().isEmpty());
    EXPECT_FALSE(writer.IsOpen());
    // The pointer leads to a two-byte string, while a frame here has 600 bytes: a writer that is
    // not open must return before reading it.
    EXPECT_FALSE(writer.WriteFrame(reinterpret_cast<const uint8_t*>("x")));
}

TEST(AviWriter, AddsASoundStreamThatFfmpegReadsBesideTheFrames)
{
    const BitmapInfoHeader header = CreateFrameHeader(20, 10, 3);
    const QString path = TestPath("sound.avi");
    CAviWriter writer;
    ASSERT_TRUE(writer.Open(path, header, 2, 10, 0, -1, -1, 0));
    // Three channels are refused without spoiling the next call, and once a stream has been added
    // a second one is refused.
    EXPECT_FALSE(writer.AddAudioStream(3, 44100, 16));
    ASSERT_TRUE(writer.AddAudioStream(2, 44100, 16));
    EXPECT_FALSE(writer.AddAudioStream(2, 44100, 16));
    for (int frame = 0; frame < 2; ++frame) {
        const QByteArray bits = Frame(header, frame);
        ASSERT_TRUE(writer.WriteFrame(reinterpret_cast<const uint8_t*>(bits.constData())));
    }
    // 0.2 s of a ramp, in two chunks; a part of a sample frame is refused.
    QByteArray samples;
    // 8820 sample frames are 0.2 s at 44100 Hz, as long as two pictures at 10 per second. Left and
    // right take neighbouring values of the ramp, so swapped channels would show.
    for (int i = 0; i < 8820 * 2; ++i) {
        const int16_t value = int16_t(i % 2000 - 1000);
        samples.append(reinterpret_cast<const char*>(&value), 2);
    }
    EXPECT_FALSE(writer.WriteAudio(reinterpret_cast<const uint8_t*>(samples.constData()), 3));
    ASSERT_TRUE(writer.WriteAudio(reinterpret_cast<const uint8_t*>(samples.constData()), 4000 * 4));
    // A sample frame is 2 channels × 2 bytes. The first chunk took 4000 × 4 = 16000 bytes, so this
    // one starts there; the refused call counts for nothing in the total of 8820.
    ASSERT_TRUE(writer.WriteAudio(reinterpret_cast<const uint8_t*>(samples.constData()) + 16000, 4820 * 4));
    EXPECT_EQ(writer.AudioFramesWritten(), 8820);
    ASSERT_TRUE(writer.Close());

    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-map", "0:a", "-f", "s16le", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    EXPECT_EQ(ffmpeg.readAllStandardError(), "");
    EXPECT_TRUE(ffmpeg.readAllStandardOutput() == samples);
    QByteArray errors;
    EXPECT_EQ(Decoded(path, &errors).size(), 2 * 20 * 10 * 3);
}

TEST(AviWriter, AbandonedFileLeavesTheOldOne)
{
    const QString path = TestPath("abandoned.avi");
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    const BitmapInfoHeader header = CreateFrameHeader(8, 8, 3);
    CAviWriter writer;
    ASSERT_TRUE(writer.Open(path, header, 1, 10, 0, -1, -1, 0));
    // Ends the writing without putting anything in place of the old file.
    writer.Abandon();
    EXPECT_FALSE(writer.IsOpen());
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "old");
}

TEST(AviWriter, AFullDiskSaysWhyAndLeavesTheOldFile)
{
    const QString path = TestPath("full.avi");
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    const BitmapInfoHeader header = CreateFrameHeader(64, 64, 3);
    CAviWriter writer;
    ASSERT_TRUE(writer.Open(path, header, 100, 10, 0, -1, -1, 0));
    bool failed = false;
    {
        // A frame has 64 × 64 × 3 = 12288 bytes, so four come to 49152 and a fifth passes the
        // limit. The loop allows many more in case a buffer delays the error. The limit exists
        // only within this block.
        const FileSizeLimit limit(50000);
        for (int frame = 0; frame < 100 && !failed; ++frame) {
            const QByteArray bits = Frame(header, frame);
            failed = !writer.WriteFrame(reinterpret_cast<const uint8_t*>(bits.constData()));
        }
    }
    ASSERT_TRUE(failed);
    // The failed write has closed the writer already, which is why the later Close reports
    // failure.
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(writer.Error().contains(qt_error_string(EFBIG))) << writer.Error().toStdString();
    EXPECT_FALSE(writer.Close());
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "old");
}

} // namespace zanvo
