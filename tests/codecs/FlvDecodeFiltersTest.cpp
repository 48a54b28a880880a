/*
 * Feeds FLV tag bodies to the audio and video decode filters and checks the PCM samples or 32-bit
 * pixels that come out. A body is a flags byte followed by the codec data, which Body puts
 * together. A decoder must accept an input type through CheckInputType before it is given tags.
 * The MP3 test needs the ffmpeg program to make its input, while the video test encodes its own
 * picture.
 */
#include "codecs/media/FlvDecodeFilters.h"
#include "codecs/FlvFile.h"
#include "codecs/ScreenVideo.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace zanvo {
namespace {

CMediaTypeObj AudioInput(int channels, int rate, int bits)
{
    return CMediaTypeObj::StoredAudio(kSubtypeFlvAudio, channels, rate, bits, 100000);
}

QByteArray Body(uint8_t flags, const QByteArray& data)
{
    return char(flags) + data;
}

// Start and stop are in 100-ns units. Leaving both at 0 puts no time limit on the output.
bool Decode(CFLVAudioDecoder& decoder, const QByteArray& tag, QByteArray& output, int64_t start = 0, int64_t stop = 0)
{
    return decoder.Transform(reinterpret_cast<const uint8_t*>(tag.constData()), int(tag.size()), start, stop, output);
}

TEST(FlvDecodeFilters, TurnsSoundTagsIntoPcm)
{
    CFLVAudioDecoder decoder;
    QByteArray output;
    EXPECT_FALSE(decoder.GetMediaType());
    EXPECT_FALSE(decoder.CheckInputType(CMediaTypeObj::StoredAudio(kSubtypeQuickTimeAudio, 1, 11025, 16, 0)));
    ASSERT_TRUE(decoder.CheckInputType(AudioInput(1, 11025, 16)));
    EXPECT_EQ(decoder.BufferSize(), 100000u);
    const auto pcm = decoder.GetMediaType()->WaveFormat();
    EXPECT_EQ(pcm->formatTag, 1);
    // 11025 frames a second times one channel times 2 bytes is 22050.
    EXPECT_EQ(pcm->averageBytesPerSecond, 22050u);

    // One byte is no 16-bit sample; uncompressed data are passed as they are, of format 0 too.
    EXPECT_FALSE(Decode(decoder, Body(0x36, "\x01"), output));
    // In 0x36 the high four bits are format 3, and the low bits mean 11 kHz, 16-bit, mono. Three
    // bytes hold one whole sample, so the odd last byte is dropped.
    EXPECT_TRUE(Decode(decoder, Body(0x36, "\x01\x02\x03"), output));
    EXPECT_EQ(output, "\x01\x02");
    EXPECT_TRUE(Decode(decoder, Body(0x06, "\x05\x06"), output));
    EXPECT_EQ(output, "\x05\x06");
    EXPECT_FALSE(Decode(decoder, Body(0x46, "abcd"), output));

    // One whole packet of 4-bit ADPCM codes holds 4096 frames, unless the tag's time allows fewer.
    QByteArray packet(2051, '\0');
    // The top two bits, binary 10, select 4-bit codes. With a 16-bit first sample and a 6-bit step
    // index the header takes 24 bits in all, and 4095 codes add 16380, which makes 2050.5 bytes,
    // rounded up to 2051. The header's sample plus 4095 codes give the 4096 frames.
    packet[0] = char(0x80);
    EXPECT_TRUE(Decode(decoder, Body(0x16, packet), output));
    EXPECT_EQ(output.size(), 4096 * 2);
    // 1,000,000 units are 0.1 s, or 1102.5 frames at 11025 Hz, which is rounded up to 1103.
    EXPECT_TRUE(Decode(decoder, Body(0x16, packet), output, 0, 1'000'000));
    EXPECT_EQ(output.size(), 1103 * 2);
}

TEST(FlvDecodeFilters, DecodesTheWholeMp3FramesOfATag)
{
    const QString path = TestPath("mp3.flv");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                           "sine=frequency=440:sample_rate=22050:duration=1", "-c:a", "libmp3lame",
                                           "-f", "flv", path}),
              0);
    FlvContents contents;
    ASSERT_EQ(ReadFlvFile(path, false, contents), 0);
    QByteArray frames;
    for (int i = 2; i < 5; ++i)
        frames += contents.audio[size_t(i)].data;
    CFLVAudioDecoder decoder;
    ASSERT_TRUE(decoder.CheckInputType(AudioInput(1, 22050, 16)));
    QByteArray output;
    ASSERT_TRUE(Decode(decoder, Body(0x2A, frames), output));
    // An MP3 frame at 22050 Hz holds 576 samples of 2 bytes here. Cutting 10 bytes off the end
    // below spoils only the third frame, so two remain.
    EXPECT_EQ(output.size(), 3 * 576 * 2);
    ASSERT_TRUE(Decode(decoder, Body(0x2A, frames.left(frames.size() - 10)), output));
    EXPECT_EQ(output.size(), 2 * 576 * 2);
    EXPECT_FALSE(Decode(decoder, Body(0x2A, frames.left(100)), output));
}

TEST(FlvDecodeFilters, TurnsVideoTagsIntoPicturesTopRowFirst)
{
    // A screen-video picture of 16 x 16 pixels in one block whose bottom row is white.
    FlvVideoFrameEncoder encoder;
    encoder.Open(kFlvCodecScreen, 16, 16, 1, 1, 0, 100, false);
    QByteArray bgra(16 * 16 * 4, '\0');
    for (int x = 0; x < 16 * 4; ++x)
        bgra[15 * 16 * 4 + x] = char(0xFF);
    ASSERT_TRUE(encoder.EncodeScreenVideo(reinterpret_cast<const uint8_t*>(bgra.constData()), 16, 16, true, 16, 16));

    BitmapInfoHeader header;
    header.biWidth = 16;
    header.biHeight = 16;
    header.biCompression = kFlvCodecScreen;
    CFLVVideoDecoder decoder;
    EXPECT_FALSE(decoder.CheckInputType(CMediaTypeObj::Video(kSubtypeFlvVideo, {16, 16, 1, 0, 4, 0}, 0)));
    ASSERT_TRUE(decoder.CheckInputType(CMediaTypeObj::Video(kSubtypeFlvVideo, header, 0)));
    EXPECT_EQ(decoder.GetMediaType()->BitmapHeader()->biBitCount, 32);
    QByteArray output;
    const QByteArray tag = Body(0x13, encoder.Output());
    ASSERT_TRUE(decoder.Transform(reinterpret_cast<const uint8_t*>(tag.constData()), int(tag.size()), output));
    ASSERT_EQ(output.size(), 16 * 16 * 4);
    EXPECT_EQ(output.right(16 * 4), QByteArray(16 * 4, char(0xFF)));
    EXPECT_EQ(uint8_t(output[0]), 0);

    // A wider output row keeps the picture at its left.
    decoder.SetOutputSize(20, 16);
    // Rows are now 80 bytes apart although the picture fills just 64 of them, so the white bottom
    // row starts at 15 * 80 = 1200.
    ASSERT_TRUE(decoder.Transform(reinterpret_cast<const uint8_t*>(tag.constData()), int(tag.size()), output));
    EXPECT_EQ(output.size(), 20 * 16 * 4);
    EXPECT_EQ(uint8_t(output[15 * 20 * 4]), 0xFF);

    const QByteArray vp6 = Body(0x14, "\x00\x01\x02");
    EXPECT_FALSE(decoder.Transform(reinterpret_cast<const uint8_t*>(vp6.constData()), int(vp6.size()), output));
}

} // namespace
} // namespace zanvo
