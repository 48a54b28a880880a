/*
 * Turns short generated clips into FLV files and checks them with ffprobe and, for two metadata
 * values, by reading the bytes. The tests load a clip into a CMediaCore, may set key frames, cue
 * points or sound compression on it, and pass it to ConvertToFlv, whose result is the id of a
 * message. Settings therefore have to be in place before the conversion. One test makes the
 * conversion stop or fail and checks the result and what is left of an existing target.
 */
#include "media/FlvConversion.h"

#include "codecs/media/MediaObj.h"
#include "media/MediaCore.h"
#include "media/MediaTools.h"

#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <bit>

namespace zanvo {
namespace {

// The number that the metadata of an FLV stores under the key; ffprobe takes some keys for itself.
double MetadataNumber(const QByteArray& file, const QByteArray& key)
{
    // Takes the first occurrence of the key. After it must come a type byte of 0 and eight bytes
    // of number, hence the 9; an absent key, a cut-off value or another type gives -1.
    const qsizetype at = file.indexOf(key);
    if (at < 0 || at + key.size() + 9 > file.size() || file[at + key.size()] != 0)
        return -1;
    // The number is a big-endian double: the bytes 40 00 followed by six zeros give 2.0.
    uint64_t bits = 0;
    for (int i = 1; i <= 8; ++i)
        bits = bits << 8 | uint8_t(file[at + key.size() + i]);
    return std::bit_cast<double>(bits);
}

TEST(FlvConversionTest, WritesSorensonVideoWithAKeyFrameEachSecondAndItsTrueSize)
{
    const QString source = MakeClip("clip.avi", {"testsrc=size=96x64:rate=12:duration=2"}, {"-c:v", "mjpeg"});
    CMediaCore core;
    ASSERT_EQ(core.LoadFromFile(source), 0);
    core.SetKeyFrameSeconds(1);
    const QString output = TestPath("clip.flv");
    EXPECT_EQ(ConvertToFlv(output, 12, core), IDS_FLV_CONVERTED.id);

    const QJsonObject probe =
        QJsonDocument::fromJson(
            RunTool("ffprobe", {"-v", "error", "-show_streams", "-show_format", "-show_frames", "-of", "json", output}))
            .object();
    const QJsonArray streams = probe["streams"].toArray();
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams[0]["codec_name"].toString(), "flv1");
    EXPECT_EQ(streams[0]["width"].toInt(), 96);
    QList<double> keys;
    for (const QJsonValue frame : probe["frames"].toArray()) {
        if (frame["key_frame"].toInt() == 1)
            keys << frame["pts_time"].toString().toDouble();
    }
    // The 24 source frames start at 0 to 23/12 seconds, so a key at 2 also asks for a frame at the
    // very end of the clip.
    EXPECT_EQ(keys, (QList<double>{0, 1, 2}));
    const QByteArray file = FileBytes(output);
    // The true size is known only when everything has been written, so a value fixed too early
    // would differ.
    EXPECT_EQ(MetadataNumber(file, "filesize"), double(file.size()));
    EXPECT_EQ(MetadataNumber(file, "duration"), 2.0);
}

TEST(FlvConversionTest, PlacesCuePointsAtTheIntervalAndMakesThoseFramesKeys)
{
    const QString source = MakeClip("clip.avi", {"testsrc=size=64x48:rate=10:duration=1"}, {"-c:v", "mjpeg"});
    CMediaCore core;
    ASSERT_EQ(core.LoadFromFile(source), 0);
    // Key frames further apart than the clip is long, so that only the cue points add any.
    core.SetKeyFrameSeconds(10);
    core.SetCuePointMode(1);
    core.SetCuePointSeconds(0.5);
    const QString output = TestPath("cues.flv");
    ASSERT_EQ(ConvertToFlv(output, 10, core), IDS_FLV_CONVERTED.id);
    QList<double> keys;
    const QJsonObject probe =
        QJsonDocument::fromJson(RunTool("ffprobe", {"-v", "error", "-show_frames", "-of", "json", output})).object();
    for (const QJsonValue frame : probe["frames"].toArray()) {
        if (frame["key_frame"].toInt() == 1)
            keys << frame["pts_time"].toString().toDouble();
    }
    // Half a second at 10 frames per second is frame 5. The source's last frame starts at 0.9, so
    // 1.0 is again the frame at the end.
    EXPECT_EQ(keys, (QList<double>{0, 0.5, 1.0}));
}

TEST(FlvConversionTest, ACancelledOrUnwritableConversionLeavesNoFile)
{
    const QString source = MakeClip("clip.avi", {"testsrc=size=64x48:rate=12:duration=1"}, {"-c:v", "mjpeg"});
    CMediaCore core;
    ASSERT_EQ(core.LoadFromFile(source), 0);
    // The target already exists, so that a cancelled run can be seen to leave its old content
    // alone.
    const QString existing = MakeTestFile("old.flv", "keep");
    Recorded().cancelAtStep = 2;
    EXPECT_EQ(ConvertToFlv(existing, 12, core), IDS_FLV_CONVERSION_CANCELLED.id);
    EXPECT_EQ(FileBytes(existing), "keep");
    // A folder that does not exist must give the failure, not the cancellation.
    EXPECT_EQ(ConvertToFlv(TestPath("missing/folder/x.flv"), 12, core), IDS_FLV_CONVERSION_FAILED.id);
}

TEST(FlvConversionTest, WritesTheSoundInTheCoresSettings)
{
    const QString source = MakeClip("tone.wav", {"sine=frequency=440:sample_rate=22050:duration=2"}, {"-ac", "1"});
    for (const auto& [compression, codec] :
         {std::pair(kSoundMp3, "mp3"), std::pair(kSoundAdpcm, "adpcm_swf"), std::pair(kSoundRaw, "pcm_s16le")}) {
        // A new core for each compression, so that no setting carries over from the pass before.
        CMediaCore core;
        ASSERT_EQ(core.LoadFromFile(source), 0);
        core.SetSoundCompression(compression);
        const QString output = TestPath("tone.flv");
        ASSERT_EQ(ConvertToFlv(output, 12, core), IDS_FLV_CONVERTED.id);
        const QJsonObject probe = QJsonDocument::fromJson(RunTool("ffprobe", {"-v", "error", "-show_streams",
                                                                              "-show_format", "-of", "json", output}))
                                      .object();
        const QJsonArray streams = probe["streams"].toArray();
        ASSERT_EQ(streams.size(), 1) << codec;
        EXPECT_EQ(streams[0]["codec_name"].toString(), codec);
        EXPECT_EQ(streams[0]["sample_rate"].toString(), "22050");
        // Codecs write whole frames, for MP3 at this rate 576 samples or about 26 ms, so the
        // length need not match exactly.
        EXPECT_NEAR(probe["format"]["duration"].toString().toDouble(), 2.0, 0.15) << codec;
    }
}

} // namespace
} // namespace zanvo
