/*
 * Checks that a packet source hands out stored packets with the right bytes, times, types and sync
 * flags, once from an FLV file built byte by byte and once from an AVI opened as a media object.
 * Both tests fill a pin first, then ask it for its type and pull samples with FillBuffer. Pin
 * times count units of 100 ns, so 1 ms is 10000. A pin keeps its position between calls, so the
 * order of seeks and reads matters.
 */
#include "codecs/media/PacketSource.h"
#include "codecs/FlvBytes.h"
#include "codecs/FlvFile.h"
#include "codecs/media/MediaObj.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace zanvo {
namespace {

TEST(PacketSource, PlaysTheTagsOfAnFlvFile)
{
    // Sound before any video, a tag without data, and times past 2^24 ms in the extended byte.
    const QByteArray bytes = Hex("464C5601 05 00000009 00000000") + FlvTagBytes(kFlvAudioTag, 0, Hex("3A00000000")) +
                             FlvTagBytes(kFlvVideoTag, 10, {}) + FlvTagBytes(kFlvVideoTag, 20, Hex("1400")) +
                             FlvTagBytes(kFlvVideoTag, 0x01000000, Hex("2400")) +
                             FlvTagBytes(kFlvAudioTag, 0x01000010, Hex("3A0000"));
    PacketSource source;
    ASSERT_TRUE(source.LoadFlvFile(MakeTestFile("pins.flv", bytes)));
    PacketPin& audio = source.Pin(PacketSource::kAudioPin);
    CMediaTypeObj type;
    ASSERT_EQ(audio.GetMediaType(0, type), PacketPin::Result::Ok);
    EXPECT_EQ(type.subtype, kSubtypeFlvAudio);
    // The type follows from the first byte of the sound, 0x3A: bits 0011 for plain little-endian
    // samples, 10 for 22050 Hz, 1 for 16 bits, 0 for mono.
    EXPECT_EQ(type.WaveFormat()->samplesPerSecond, 22050u);
    EXPECT_EQ(type.WaveFormat()->bitsPerSample, 16);
    EXPECT_EQ(audio.GetMediaType(1, type), PacketPin::Result::NoMoreItems);
    EXPECT_TRUE(audio.CheckMediaType(CMediaTypeObj::StoredAudio(kSubtypeFlvAudio, 1, 22050, 16, 0)));
    EXPECT_EQ(audio.BufferSize(), 5);

    auto sample = audio.FillBuffer();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->bytes, Hex("3A00000000"));
    // A sample ends where the next one on its own pin starts; the video tags in between do not cut
    // it short.
    EXPECT_EQ(sample->stop, 0x01000010LL * 10000);
    sample = audio.FillBuffer();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->start, 0x01000010LL * 10000);
    // The last sample lasts to the end of the sound: one 16-bit sample at 22050 Hz, rounded up to 1 ms.
    EXPECT_EQ(sample->stop, (0x01000010LL + 1) * 10000);
    EXPECT_FALSE(audio.FillBuffer());

    PacketPin& video = source.Pin(PacketSource::kVideoPin);
    ASSERT_EQ(video.GetMediaType(0, type), PacketPin::Result::Ok);
    EXPECT_EQ(type.BitmapHeader()->biCompression, 0u);
    EXPECT_EQ(video.StopTime(), (0x01000000LL + 1) * 10000);
    sample = video.FillBuffer();
    ASSERT_TRUE(sample);
    EXPECT_TRUE(sample->syncPoint);
    // The tag at 10 ms holds no data and gives no sample, so the picture at 20 ms comes first.
    EXPECT_EQ(sample->start, 20 * 10000);
    sample = video.FillBuffer();
    ASSERT_TRUE(sample);
    EXPECT_FALSE(sample->syncPoint);
    EXPECT_EQ(sample->stop, video.StopTime());
    // The picture at this time (0x24) builds on the key frame before it (0x14), so the seek steps
    // back to that one.
    video.SeekTo(0x01000000LL * 10000);
    EXPECT_EQ(video.CurrentIndex(), 0);

    QString error;
    EXPECT_FALSE(source.LoadFlvFile(TestPath("missing.flv"), &error));
    EXPECT_TRUE(error.startsWith("Error reading file: "));
    // The failed load has also emptied the pin filled earlier, and the reference to it still
    // holds.
    EXPECT_FALSE(video.FillBuffer());
    EXPECT_EQ(video.BufferSize(), 0);
    EXPECT_EQ(video.GetMediaType(0, type), PacketPin::Result::Unexpected);
}

TEST(PacketSource, PlaysThePacketsOfAMediaObject)
{
    const QString path = TestPath("pins.avi");
    // Ten frames of 0.1 s with a key frame every five, so packets 0 and 5 are the sync points used
    // below.
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                           "testsrc=size=32x32:rate=10:duration=1", "-c:v", "mpeg4", "-g", "5", path}),
              0);
    CMediaObj media;
    ASSERT_EQ(media.OpenMediaFile(path, true, false, false), 0);
    PacketSource source;
    source.SetPinSource(PacketSource::kVideoPin, media.m_videoTags, media.m_videoMediaTypes,
                        media.m_videoTagDescriptions, media.m_largestVideoPacket, 300, 2, 1000);
    PacketPin& pin = source.Pin(PacketSource::kVideoPin);
    EXPECT_EQ(pin.StopTime(), 3'000'000'000LL);
    EXPECT_TRUE(pin.CheckMediaType(media.m_videoMediaTypes[0]));
    EXPECT_EQ(pin.CurrentIndex(), 2);
    // 0.75 s falls in frame 7, and the seek goes back to key frame 5, at 0.5 s.
    pin.SeekTo(int64_t(0.75 * 1e7));
    EXPECT_EQ(pin.CurrentIndex(), 5);
    auto sample = pin.FillBuffer();
    ASSERT_TRUE(sample);
    EXPECT_TRUE(sample->syncPoint);
    ASSERT_TRUE(sample->mediaType);
    EXPECT_EQ(sample->bytes, media.m_videoTags[5].data.mid(MediaSampleHeader::kSize));
    EXPECT_NEAR(double(sample->start) / 1e7, 0.5, 1e-6);
    sample = pin.FillBuffer();
    ASSERT_TRUE(sample);
    EXPECT_FALSE(sample->syncPoint);
    EXPECT_FALSE(sample->mediaType);
    // A start index is taken as it is, without stepping back to a key frame: packet 9 is the last,
    // so one read exhausts the pin.
    pin.SetStartIndex(9);
    ASSERT_TRUE(pin.FillBuffer());
    EXPECT_FALSE(pin.FillBuffer());

    // A list with QuickTime sound takes whatever type is proposed, since the pin decodes it.
    const std::vector<CMediaTypeObj> types = {CMediaTypeObj::StoredAudio(kSubtypeQuickTimeAudio, 2, 44100, 16, 0)};
    const std::vector<CFLVTag> none;
    source.SetPinSource(PacketSource::kAudioPin, none, types, {}, 0, 1, 0, 0);
    EXPECT_TRUE(source.Pin(PacketSource::kAudioPin).CheckMediaType(media.m_videoMediaTypes[0]));
    CMediaTypeObj offered;
    ASSERT_EQ(source.Pin(PacketSource::kAudioPin).GetMediaType(0, offered), PacketPin::Result::Ok);
    EXPECT_EQ(offered.subtype, kSubtypePcm);
    EXPECT_EQ(offered.WaveFormat()->blockAlign, 4);
    EXPECT_EQ(source.Pin(PacketSource::kAudioPin).GetMediaType(-1, offered), PacketPin::Result::InvalidArgument);
}

} // namespace
} // namespace zanvo
