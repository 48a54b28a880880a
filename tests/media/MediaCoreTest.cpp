/*
 * Checks the core that holds the settings and media of a sound or video, above all the DefineSound
 * tag it writes. Helpers build a core around a computed tone or an MP3 file, export it to a fresh
 * writer and cut out the tag's body, whose header and data the tests then read. A core keeps its
 * encoded body until a setting changes, so the order of setters and exports matters. Other tests
 * cover frame counts, the stored defaults and project records, including older layouts put
 * together field by field.
 */
#include "media/MediaCore.h"

#include "codecs/Mp3Formats.h"
#include "codecs/media/MediaObj.h"
#include "media/MediaContentObj.h"
#include "media/MediaTools.h"
#include "model/DocObj.h"
#include "model/DocumentFixture.h"
#include "platform/Settings.h"
#include "swf/Swf.h"
#include "swf/writer/TagView.h"

#include <QFile>

#include <cmath>

namespace zanvo {
namespace {

// A core whose media is a tone of the given length, as 16-bit samples.
std::shared_ptr<CMediaCore> ToneCore(int rate, int channels, int frames)
{
    // Samples are interleaved, so stereo needs two values for each frame.
    std::vector<int16_t> samples(size_t(frames) * channels);
    // Dividing the index by the channel count gives both channels the same phase. Every third
    // value is lowered by 8192, so the range is about -16192 to 8000 and nothing overflows 16
    // bits.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(double(i / channels) * 0.05) - (i % 3 == 0 ? 32768 / 4 : 0));
    auto media = std::make_shared<CMediaObj>();
    const QByteArray bytes(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size()) * 2);
    EXPECT_TRUE(media->CreateFromPcmData(bytes, rate, false, channels, double(frames) / rate, "tone", false));
    auto core = std::make_shared<CMediaCore>();
    core->SetMedia(media);
    core->SetMediaFlags(kMediaUsesSound);
    return core;
}

// The body of the DefineSound that the core writes, after its character id.
QByteArray SoundBody(CMediaCore& core)
{
    CSwf swf;
    swf.WriteCharacter(&core);
    // Bits still pending have to reach the buffer before its tags are walked.
    swf.FlushBits();
    QByteArray body;
    ForEachTag(swf.GetCurrentOutputBuffer(), [&](const TagView& tag) {
        // Cutting the two bytes of the character id leaves the format byte at 0, the sample count
        // at 1 to 4 and the data from 5 on. The bytes are copied because the buffer goes with the
        // local writer. The result is empty if no such tag was written.
        if (tag.code == TagCode::DefineSound)
            body = tag.body.sliced(2).toByteArray();
    });
    return body;
}

// The count begins at the odd offset 1, so it is copied out instead of being read through a
// pointer. The body must hold at least five bytes.
uint32_t SampleCount(const QByteArray& body)
{
    uint32_t count = 0;
    std::memcpy(&count, body.constData() + 1, 4);
    return count;
}

TEST(MediaCoreTest, CopiesAndComparesEverySettingWithTheVideoBitRate)
{
    CMediaCore source;
    source.SetVideoQualityMode(1);
    source.SetVideoBitRate(300);
    source.SetKeyFrameSeconds(2);
    source.SetCuePointMode(1);
    CMediaCore copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetSettings(), source.GetSettings());
    // 300 kilobits per second are 300000 / 8 = 37500 bytes.
    EXPECT_EQ(copy.GetVideoByteRate(), 37500);
    EXPECT_TRUE(copy.IsEqual(source));
    copy.SetVideoBitRate(301);
    EXPECT_FALSE(copy.IsEqual(source));
    EXPECT_FALSE(copy.HasSameSettings(source));

    // The last choice is what the next core starts from.
    EXPECT_EQ(GetProfileInt(u"Video", u"BitRate"), 301);
    EXPECT_EQ(CMediaCore().GetSettings().videoBitRate, 301);
}

// GoogleTest does not let plain tests and fixture tests share a suite name, so the tests that need
// a movie have a suite of their own.
class MediaCoreMovieTest : public DocumentFixture {};

TEST_F(MediaCoreMovieTest, CountsFramesInItsOwnersMovieElseInTheActiveOne)
{
    Movie().SetFrameRate(12);
    // 11025 frames at 11025 Hz last one second, which is 12 movie frames once a movie is known.
    // Without one there is no frame rate, and the count is 0.
    const std::shared_ptr<CMediaCore> loose = ToneCore(11025, 1, 11025);
    EXPECT_EQ(loose->GetOwnerDocument(), nullptr);
    EXPECT_EQ(loose->GetSoundFrames(), 0);
    CDocObj::SetActive(&Movie());
    EXPECT_EQ(loose->GetOwnerDocument(), &Movie());
    EXPECT_DOUBLE_EQ(loose->GetSoundFrames(), 12);

    // A library item's core belongs to the item's movie, and keeps it.
    CDocObj other;
    // Another document is made active so that a core which fell back to the active one would be
    // caught.
    CDocObj::SetActive(&other);
    auto item = std::make_unique<CMediaContentObj>();
    CMediaContentObj& placed = *Library().AppendChild(std::move(item));
    const CSmartHandle<CMediaCore> core = placed.GetMedia();
    core->SetOwnerDocument(nullptr);
    EXPECT_EQ(core->GetOwnerDocument(), &Movie());
    core->SetOwner(nullptr);
    EXPECT_EQ(core->GetOwnerDocument(), &Movie());
    // The active document is a local of this test, so it has to be unset before it is destroyed.
    CDocObj::SetActive(nullptr);
}

TEST(MediaCoreTest, SpacesKeyFramesByAFrameCountAtARate)
{
    CMediaCore core;
    // The interval is kept as time: 30 frames at 12 per second are 2.5 seconds, which are 60
    // frames at 24 per second.
    core.SetKeyFrameInterval(30, 12);
    EXPECT_DOUBLE_EQ(core.GetSettings().keyFrameSeconds, 2.5);
    EXPECT_EQ(core.GetKeyFrameInterval(12), 30);
    EXPECT_EQ(core.GetKeyFrameInterval(24), 60);
    // A rate of zero gives no time to compute, so the call leaves the 2.5 seconds as they were.
    core.SetKeyFrameInterval(10, 0);
    EXPECT_DOUBLE_EQ(core.GetSettings().keyFrameSeconds, 2.5);
}

TEST(MediaCoreTest, KeepsItsSettingsAndMediaThroughTheProjectRecord)
{
    const std::shared_ptr<CMediaCore> core = ToneCore(22050, 2, 4410);
    core->SetVideoQuality(55);
    core->SetBackgroundColour(0x0000FF);
    core->SetText("note");
    core->SetEncodePercent(50, 25);
    const QByteArray stored = Stored(*core);
    CMediaCore loaded;
    LoadInto(loaded, stored);
    EXPECT_TRUE(loaded.IsEqual(*core));
    EXPECT_EQ(loaded.GetId(), core->GetId());
    // 4410 frames at 22050 Hz are exactly 0.2 seconds.
    EXPECT_EQ(loaded.GetSoundDuration(), 0.2);
    ExpectEveryCutFails(stored, [](CArchive& ar) {
        // A fresh core for each cut keeps what one failed read left behind out of the next.
        CMediaCore cut;
        cut.Serialize(ar);
    });
}

TEST(MediaCoreTest, WritesRawSoundInEitherSizeAndReusesTheBodyUntilASettingChanges)
{
    const std::shared_ptr<CMediaCore> core = ToneCore(11025, 1, 1000);
    core->SetSoundCompression(kSoundRaw);
    core->SetSampleRateIndex(1);
    core->SetMono(true);
    const QByteArray wide = SoundBody(*core);
    // Five header bytes come before 1000 samples of two bytes each.
    ASSERT_EQ(wide.size(), 5 + 2000);
    // The format byte packs format 3 (uncompressed, little-endian), rate index 1 (11025 Hz), the
    // 16-bit flag and a clear stereo bit into 0x36.
    EXPECT_EQ(uint8_t(wide[0]), 0x3 << 4 | 1 << 2 | 1 << 1);
    EXPECT_EQ(SampleCount(wide), 1000u);
    EXPECT_EQ(core->GetEncodedSound(), wide);
    EXPECT_EQ(SoundBody(*core), wide);

    core->SetSound8Bit(true);
    // The kept body is dropped by the setter itself, not at the next export, so a stale one cannot
    // be picked up in between.
    EXPECT_TRUE(core->GetEncodedSound().isEmpty());
    const QByteArray narrow = SoundBody(*core);
    ASSERT_EQ(narrow.size(), 5 + 1000);
    EXPECT_EQ(uint8_t(narrow[0]) & 2, 0);
    for (int i = 0; i < 1000; ++i) {
        const int value = int16_t(uint8_t(wide[5 + 2 * i]) | uint8_t(wide[6 + 2 * i]) << 8);
        // Samples of 8 bits are unsigned with silence at 128: 0 becomes 128, -32768 becomes 0 and
        // 32767 becomes 255.
        ASSERT_EQ(uint8_t(narrow[5 + i]), (value + 32768) >> 8) << i;
    }
}

// The MP3 frames of a DefineSound body, decoded by ffmpeg: its rate and how many sample frames it holds.
std::pair<int, qsizetype> DecodeMp3(const QByteArray& body)
{
    // The frames start at byte 7, after the five header bytes and the two bytes of seek samples.
    const QString path = MakeTestFile("sound.mp3", body.sliced(7));
    const QByteArray rate = RunTool("ffprobe", {"-v", "error", "-select_streams", "a", "-show_entries",
                                                "stream=sample_rate", "-of", "csv=p=0", path});
    const QByteArray pcm = RunTool("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-f", "s16le", "-ac", "1", "-"});
    return {rate.trimmed().toInt(), pcm.size() / 2};
}

TEST(MediaCoreTest, EncodesMp3AtTheRateItDeclaresAndFlushesTheLastSamples)
{
    // Two whole requests, so that no read is the last one.
    const std::shared_ptr<CMediaCore> core = ToneCore(22050, 1, 2 * 73728);
    core->SetSoundCompression(kSoundMp3);
    core->SetMono(true);
    const QByteArray body = SoundBody(*core);
    ASSERT_GT(body.size(), 1000);
    EXPECT_EQ(uint8_t(body[0]) >> 4, 2);
    EXPECT_EQ(SampleCount(body), 2u * 73728);
    const auto [rate, frames] = DecodeMp3(body);
    EXPECT_EQ(rate, 22050);
    // An encoder pads what it is given, so the decoded sound may be longer. A shorter one would
    // mean that samples held back at the end were not flushed.
    EXPECT_GE(frames, 2 * 73728);
    // The encoder took every sample, so nothing warns of a truncated sound.
    EXPECT_TRUE(Recorded().warningLines.isEmpty()) << Recorded().warningLines.join('\n').toStdString();
}

TEST(MediaCoreTest, KeepsTheHeaderWithoutDataAndSaysSoWhenNoMp3FormatTakesTheSound)
{
    // An encoder that has nothing at 22050 Hz in stereo.
    RebuildMp3FormatList({{"test", {{nullptr, 0, 2000, 11025, 1, kMp3ConstantRateFlags}}}});
    const std::shared_ptr<CMediaCore> core = ToneCore(22050, 2, 4410);
    core->SetSoundCompression(kSoundMp3);
    core->SetMono(false);
    core->SetSampleRateIndex(2);
    const QByteArray body = SoundBody(*core);
    // The usual list is put back before the first assertion, since a failing ASSERT leaves the
    // test and the later tests would then run with the narrow list.
    RebuildMp3FormatList();
    // Header, sample count and seek samples make seven bytes, with no frame after them.
    ASSERT_EQ(body.size(), 7);
    EXPECT_EQ(uint8_t(body[0]), 2 << 4 | 2 << 2 | 1 << 1 | 1); // MP3, 22050 Hz, 16-bit, stereo
    EXPECT_EQ(SampleCount(body), 4410u);
    EXPECT_EQ(core->GetLastSampleCount(), 4410);
    ASSERT_EQ(Recorded().warningLines.size(), 1);
    EXPECT_TRUE(Recorded().warningLines.front().contains("tone")) << Recorded().warningLines.front().toStdString();
    // The body without data is kept like any other encoded sound.
    EXPECT_EQ(core->GetEncodedSound(), body);

    // MP3 has no 5512 Hz: the header names 11025 Hz while the samples go to the encoder at 5512 Hz, where no format
    // takes them.
    const std::shared_ptr<CMediaCore> low = ToneCore(11025, 1, 11025);
    low->SetSoundCompression(kSoundMp3);
    low->SetMono(true);
    low->SetSampleRateIndex(0);
    const QByteArray lowBody = SoundBody(*low);
    ASSERT_EQ(lowBody.size(), 7);
    EXPECT_EQ(uint8_t(lowBody[0]), 2 << 4 | 1 << 2 | 1 << 1);
    // One second at 5512 Hz is 5512 samples, so the count follows the rate of the samples and not
    // the rate that the header names.
    EXPECT_EQ(SampleCount(lowBody), 5512u);
}

// An MP3 file of a second of tone, 22050 Hz mono.
std::shared_ptr<CMediaCore> Mp3Core()
{
    // Without the Xing frame and the ID3 tag the file holds just sound frames, so frames copied
    // from it can be searched for as plain bytes.
    const QString mp3 =
        MakeClip("tone.mp3", {"sine=frequency=440:sample_rate=22050:duration=1"},
                 {"-ac", "1", "-c:a", "libmp3lame", "-b:a", "32k", "-write_xing", "0", "-id3v2_version", "0"});
    auto core = std::make_shared<CMediaCore>();
    EXPECT_EQ(core->LoadFromFile(mp3), 0);
    core->SetMediaFlags(kMediaUsesSound);
    return core;
}

TEST(MediaCoreTest, CopiesMp3FramesInTheTargetRateAndChannelsWhateverTheCompression)
{
    for (const int compression : {kSoundRaw, kSoundAdpcm, kSoundMp3}) {
        const std::shared_ptr<CMediaCore> core = Mp3Core();
        core->SetSoundCompression(compression);
        const QByteArray body = SoundBody(*core);
        ASSERT_GT(body.size(), 1000) << compression;
        EXPECT_EQ(uint8_t(body[0]), 2 << 4 | 2 << 2 | 1 << 1) << compression; // MP3, 22050 Hz, mono
        EXPECT_EQ(body[5], 0);
        EXPECT_EQ(body[6], 0); // no seek samples
        // Finding the whole data as one run in the file shows that the frames were copied and not
        // encoded again.
        EXPECT_TRUE(FileBytes(TestPath("tone.mp3")).contains(body.sliced(7))) << compression;
        EXPECT_EQ(int(SampleCount(body)), core->GetLastSampleCount());
        // The count covers whole frames of 576 samples. One second needs at least 39 of them, or
        // 22464 samples, so it comes out above 22050.
        EXPECT_GE(core->GetLastSampleCount(), 22050);
        // Copied, not encoded, so nothing is kept for the next export.
        EXPECT_TRUE(core->GetEncodedSound().isEmpty());
    }

    // In stereo the sound is decoded and encoded with the chosen compression.
    const std::shared_ptr<CMediaCore> stereo = Mp3Core();
    stereo->SetSoundCompression(kSoundAdpcm);
    stereo->SetMono(false);
    // Format 1 is ADPCM, so the channel count alone decides here that the frames cannot be copied.
    EXPECT_EQ(uint8_t(SoundBody(*stereo)[0]) >> 4, 1);
}

// A record of an older version, field by field as that version wrote them.
QByteArray OldRecord(int version)
{
    CCharacter base;
    CMediaObj media;
    CArchive ar;
    ar.Write(Stored(base));
    ar.WriteByte(uint8_t(version));
    ar.WriteInt(0);
    ar.Write(Stored(media));
    for (const int value : {1, 3, 1})
        ar.WriteInt(value); // ADPCM, 3 bits, 11025 Hz
    ar.WriteByte(0);
    // Only this version has the extra value. No test looks at it, but a reader that failed to step
    // over it would shift every later field by four bytes.
    if (version == 10)
        ar.WriteInt(12345);
    for (const int value : {1, 0, 3, 3}) // mono, no LAME, both parts, screen video
        ar.WriteByte(uint8_t(value));
    ar.WriteByte(70);
    // Deep motion is stored as 9 and not as 1, so the check for true also covers other values than
    // one.
    for (const int value : {5, 9})
        ar.WriteByte(uint8_t(value)); // option, deep motion
    for (const int value : {0, 0, 50, 50, 1})
        ar.WriteInt(value);
    // Records before version 9 lack the cue points, so the mode falls back to 0 when version 7 is
    // read.
    if (version >= 9) {
        ar.WriteInt(1);
        ar.WriteDouble(2.5);
    }
    ar.WriteByte(1);
    ar.WriteInt(250);
    ar.WriteByte(32);
    ar.WriteByte(48);
    // Older records hold the key frame distance as a word, and the 2 written here is read as 60
    // seconds. From version 8 on it is stored directly in seconds.
    if (version < 8)
        ar.WriteWord(2);
    else
        ar.WriteDouble(1.5);
    ar.WriteInt(0x0000FF);
    ar.WriteString(u"older");
    UObjectId id;
    id.Serialize(ar);
    return ar.Data();
}

TEST(MediaCoreTest, ReadsTheRecordsOfOlderVersions)
{
    CMediaCore seven;
    LoadInto(seven, OldRecord(7));
    const MediaCoreSettings& s = seven.GetSettings();
    EXPECT_EQ(s.soundCompression, kSoundAdpcm);
    EXPECT_EQ(s.adpcmBits, 3);
    EXPECT_EQ(s.sampleRateIndex, 1);
    EXPECT_TRUE(s.mono);
    EXPECT_EQ(s.videoCodec, kMediaCodecScreen);
    EXPECT_EQ(s.videoQuality, 70);
    EXPECT_TRUE(s.deepMotion);
    EXPECT_EQ(s.displayWidth, 50);
    EXPECT_EQ(s.cuePointMode, 0);
    EXPECT_EQ(s.videoQualityMode, 1);
    EXPECT_EQ(s.videoBitRate, 250);
    EXPECT_EQ(s.screenBlockHeight, 48);
    EXPECT_EQ(s.keyFrameSeconds, 60.0);
    EXPECT_EQ(s.text, "older");

    CMediaCore ten;
    LoadInto(ten, OldRecord(10));
    EXPECT_EQ(ten.GetSettings().keyFrameSeconds, 1.5);
    EXPECT_EQ(ten.GetSettings().cuePointMode, 1);
    EXPECT_EQ(ten.GetSettings().cuePointSeconds, 2.5);
}

} // namespace
} // namespace zanvo
