/*
 * Feeds hand-built QuickTime samples to the media readers and compares what comes out with known
 * pictures and samples. The byte builders make the big-endian description that goes with a sample.
 * Each test fills a CMediaObj by hand, with tags and their descriptions in parallel lists and a
 * duration, then puts a reader cursor on it and reads. The video test runs the ffmpeg program for
 * its JPEG.
 */
#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

namespace zanvo {
namespace {

// An image description as QuickTime stores it: size, data format, then width and height at 32 and 34, depth at 82.
QByteArray ImageDescription(const char* format, int width, int height)
{
    // The blob ends right after the last fields of the 86-byte description. What is not set below
    // stays zero.
    QByteArray blob(86, '\0');
    qToBigEndian<uint32_t>(86, blob.data());
    std::memcpy(blob.data() + 4, format, 4);
    qToBigEndian<uint16_t>(uint16_t(width), blob.data() + 32);
    qToBigEndian<uint16_t>(uint16_t(height), blob.data() + 34);
    qToBigEndian<uint16_t>(24, blob.data() + 82);
    return blob;
}

QByteArray JpegFrame(const QString& name)
{
    // The check is an EXPECT because ASSERT macros need a function that returns void. If ffmpeg
    // fails, the test is marked failed but goes on with whatever the file holds.
    const QString path = TestPath(name);
    EXPECT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                           "testsrc=size=48x32:rate=1", "-frames:v", "1", "-q:v", "2", path}),
              0);
    return FileBytes(path);
}

double MeanDifference(const QByteArray& pixels, const QImage& image)
{
    // ARGB32 pixels lie in memory as blue, green, red, alpha on a little-endian machine, the order
    // the reader's bytes are compared in. The pixels must hold width * 4 bytes per row without
    // padding, while the image's rows are found through constScanLine.
    const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
    double total = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const auto* row = expected.constScanLine(y);
        for (int x = 0; x < expected.width() * 4; ++x)
            total += std::abs(int(uint8_t(pixels[y * expected.width() * 4 + x])) - int(row[x]));
    }
    // The mean is taken over bytes, alpha included: a 48 x 32 picture divides by 6144.
    return total / (expected.width() * expected.height() * 4.0);
}

TEST(QuickTimeSamples, DecodeThroughTheVideoReader)
{
    const QByteArray jpeg = JpegFrame("frame.jpg");
    const QImage expected = QImage::fromData(jpeg);
    ASSERT_EQ(expected.size(), QSize(48, 32));
    const auto description = std::make_shared<CSampleDescriptionObj>(ImageDescription("jpeg", 48, 32));

    CMediaObj media;
    for (int i = 0; i < 2; ++i) {
        CFLVTag tag;
        // The frame type sits in the upper four bits of the flags and the codec in the lower four.
        tag.flags = uint8_t(kFrameTypeKey << 4 | kVideoCodeQuickTime);
        tag.time = i * 0.5;
        tag.data = jpeg;
        media.m_videoTags.push_back(tag);
        // Tag and description share an index, so one must be pushed for each tag. Both tags point
        // at the same description object.
        media.m_videoTagDescriptions.push_back(description);
    }
    media.m_sampleDescriptions.push_back(description);
    media.m_videoDuration = 1;
    BitmapInfoHeader header;
    header.biWidth = 48;
    header.biHeight = 32;
    header.biCompression = kSubtypeQuickTimeVideo.data1;
    media.m_videoMediaTypes.push_back(CMediaTypeObj::Video(kSubtypeQuickTimeVideo, header, 0));
    EXPECT_EQ(media.GetVideoFormatName(0), "jpeg");
    EXPECT_EQ(media.GetVideoFrameSize(1), QSize(48, 32));
    EXPECT_EQ(media.GetVideoBitDepth(0), 24);

    // Projects of earlier versions hold such samples; they decode like any other.
    VideoReaderCursor reader(media, 0, 1);
    int width = 0;
    int height = 0;
    bool keyFramePassed = false;
    QByteArray pixels;
    // The time 0.7 lies between the second tag, at 0.5, and the end at 1. Both tags hold the same
    // JPEG, so the picture does not tell which of them was decoded.
    ASSERT_TRUE(media.ReadVideoFrame(reader, 0.7, width, height, &pixels, keyFramePassed));
    EXPECT_EQ(QSize(width, height), QSize(48, 32));
    // The reference is Qt's own decoding of the JPEG. A mean difference below 3 of 255 leaves room
    // for rounding but not for swapped channels or shifted rows.
    EXPECT_LT(MeanDifference(pixels, expected), 3);
}

// A sound description: channels at 24, sample size at 26, the rate as 16.16 at 32.
QByteArray SoundDescription(const char* format, int channels, int bits, int rate)
{
    QByteArray blob(36, '\0');
    qToBigEndian<uint32_t>(36, blob.data());
    std::memcpy(blob.data() + 4, format, 4);
    qToBigEndian<uint16_t>(uint16_t(channels), blob.data() + 24);
    qToBigEndian<uint16_t>(uint16_t(bits), blob.data() + 26);
    // The cast comes before the shift because a rate such as 44100 shifted by 16 does not fit a
    // signed int. For 8000 the field becomes 1F40 0000.
    qToBigEndian<uint32_t>(uint32_t(rate) << 16, blob.data() + 32);
    return blob;
}

TEST(QuickTimeSamples, DecodeUncompressedSoundInItsOwnOrder)
{
    struct Case {
        const char* format;
        uint8_t flags;
        int bits;
        QByteArray samples;
        std::vector<int16_t> decoded;
    };
    // The 8-bit cases widen to the upper byte: signed 7F gives 0x7F00, and unsigned FF, 127 above
    // the middle of 128, gives the same.
    const Case cases[] = {
        // At a rate without an FLV code the bytes stay as QuickTime had them.
        {"twos", 0xE2, 16, Hex("0102FFFE"), {0x0102, -2}},
        {"sowt", 0xE2, 16, Hex("0201FEFF"), {0x0102, -2}},
        {"twos", 0xE0, 8, Hex("7F80"), {0x7F00, -0x8000}},
        {"raw ", 0xE0, 8, Hex("FF00"), {0x7F00, -0x8000}},
        // At FLV's rates the import stored them as little-endian PCM, after the sample count.
        {"twos", 0x3A, 16, Hex("0201FEFF"), {0x0102, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CMediaObj media;
        CFLVTag tag;
        tag.flags = c.flags;
        // The first four bytes are the sample count, 2 in little-endian order.
        tag.data = Hex("02000000") + c.samples;
        media.m_audioTags.push_back(tag);
        media.m_audioTagDescriptions.push_back(
            std::make_shared<CSampleDescriptionObj>(SoundDescription(c.format, 1, c.bits, 8000)));
        media.m_audioDuration = 2 / 8000.0;
        // Reading at the sound's own rate keeps resampling out of the comparison.
        const int rate = media.GetSampleRate(0);
        AudioReaderCursor reader(media, 0, 1);
        std::vector<int16_t> samples;
        bool atEnd = false;
        // Ten samples are asked for and two exist, so the comparison also checks that nothing is
        // added after the end.
        media.ReadAudioSamples(reader, 10, samples, rate, 1, atEnd);
        EXPECT_EQ(samples, c.decoded);
    }
}

} // namespace
} // namespace zanvo
