/*
 * Tests writing FLV files, reading them back into FlvContents and probing a file for its frame
 * size. The writer tests run calls through Written, which closes the file and returns its bytes,
 * because the totals in the metadata are filled in at the close. The reader tests build files in
 * memory from kHeader and Tag and pass them to Read, where 0 means success and another value is
 * the id of a message. Two further tests exchange files with the ffmpeg program, so that the
 * writer and reader are not checked only against each other.
 */
#include "codecs/FlvFile.h"
#include "codecs/FlvBytes.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QProcess>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <bit>

namespace zanvo {

namespace {

// The bytes that a writer puts into a file, after `write` has run on it.
template <class Write>
QByteArray Written(Write write, const QString& name = QStringLiteral("out.flv"))
{
    const QString path = TestPath(name);
    FlvFileWriter writer(path);
    EXPECT_TRUE(writer.IsOpen());
    write(writer);
    // The close has to come before the bytes are read, since it patches sizes into the metadata
    // already written.
    EXPECT_TRUE(writer.Close());
    return FileBytes(path);
}

// The double that follows `key` and its AMF0 marker.
double NumberAfter(const QByteArray& bytes, const char* key)
{
    // The first match counts, so a key must not occur earlier in the file as part of other data.
    const qsizetype at = bytes.indexOf(key);
    EXPECT_GE(at, 0) << key;
    uint64_t bits = 0;
    // AMF0 stores doubles with the high byte first; the 1 added to the index steps over the type
    // marker.
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | uint8_t(bytes[at + qsizetype(strlen(key)) + 1 + i]);
    return std::bit_cast<double>(bits);
}

QByteArray Tag(uint8_t type, uint32_t milliseconds, const QByteArray& data)
{
    return FlvTagBytes(type, milliseconds, data);
}

// The signature and version 1, flags 05 for sound (4) and video (1), a header length of 9, and the
// zero tag size that precedes the first tag: 13 bytes together.
const QByteArray kHeader = Hex("464C5601 05 00000009 00000000");

int Read(const QByteArray& bytes, FlvContents& contents, bool withVideo = true)
{
    // QBuffer takes a pointer to an array it may modify, hence the copy of the const argument.
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    return ReadFlvTags(device, withVideo, contents);
}

} // namespace

TEST(FlvFileWriter, WritesAmfPrimitives)
{
    int64_t position = -1;
    const QByteArray bytes = Written([&](FlvFileWriter& writer) {
        writer.WriteAmfNumber(1.0, &position);
        writer.WriteAmfBoolean(true, nullptr);
        writer.WriteAmfBoolean(false, nullptr);
    });
    EXPECT_EQ(bytes, Hex("00 3FF0000000000000 0101 0100"));
    // The position is that of the value itself, one byte past its marker, so eight bytes can later
    // be overwritten there.
    EXPECT_EQ(position, 1);
}

TEST(FlvFileWriter, RoundsTagTimesAndKeepsTheHighBits)
{
    const QByteArray bytes = Written([](FlvFileWriter& writer) {
        writer.WriteFileHeader(true, false);
        writer.WriteVideoTag(1.0004, true, kFlvCodecScreen, reinterpret_cast<const uint8_t*>("ab"), 2);
        writer.WriteVideoTag(1.0005, false, kFlvCodecVp6, nullptr, 0);
        writer.WriteVideoTag(20000, false, kFlvCodecH263, nullptr, 0);
    });
    EXPECT_EQ(bytes.left(13), Hex("464C5601 01 00000009 00000000"));
    // 1.0004 s rounds down to 1000 ms, 0x3E8. The data size 3 counts the flags byte and "ab", and
    // the closing size is 11 + 3 = 14, 0x0E.
    EXPECT_EQ(bytes.mid(13, 18), Hex("09 000003 0003E8 00 000000 13 6162 0000000E"));
    // 1000.5 ms rounds up to 1001, 0x3E9. A VP6 body carries an extra zero byte after its flags,
    // so even an empty frame has a data size of 2.
    EXPECT_EQ(bytes.mid(31, 17), Hex("09 000002 0003E9 00 000000 24 00 0000000D"));
    // 20,000,000 ms is 0x01312D00.
    EXPECT_EQ(bytes.mid(48, 16), Hex("09 000001 312D00 01 000000 22 0000000C"));
    // A negative time becomes 0 instead of wrapping round to a huge unsigned value.
    EXPECT_EQ(FlvTimeMilliseconds(-1), 0u);
}

TEST(FlvFileWriter, PatchesTheTotalsAtTheClose)
{
    // The metadata contains the current date, so the clock is held still to make the text checked
    // at the end predictable.
    FixClock(QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7), QTimeZone::utc()));
    uint32_t audioSize = 0;
    const QByteArray bytes = Written([&](FlvFileWriter& writer) {
        writer.WriteFileHeader(false, true);
        writer.WriteOnMetaData(0, 2.0, 0, 0, 0, 2, true);
        writer.BeginCuePoints();
        for (int i = 0; i < 11; ++i)
            writer.AddNavigationCuePoint(i * 0.1);
        writer.EndArray(writer.CuePointsArray());
        writer.EndMetadataTag();
        audioSize = writer.WriteAudioTag(0.5, 2, 44100, 2, 2, reinterpret_cast<const uint8_t*>("mp3"), 3);
    });
    ReleaseClock();
    EXPECT_EQ(audioSize, 4u);
    EXPECT_EQ(bytes[4], 0x04);
    // The file ends with the flags byte, three bytes of sound and a four-byte tag size, which puts
    // the flags eight bytes from the end.
    EXPECT_EQ(bytes.at(bytes.size() - 8), char(0x2F)); // MP3, 44 kHz, 16-bit, stereo
    // The eleventh cue point has the key "10", written as a two-byte length and the digits, then
    // marker 8 for an array. The explicit length 5 is needed because the literal starts with a
    // zero byte.
    EXPECT_TRUE(bytes.contains(QByteArray("\x00\x02"
                                          "10"
                                          "\x08",
                                          5)));
    EXPECT_TRUE(bytes.contains(QByteArray("type\x02\x00\x0Anavigation")));
    EXPECT_EQ(NumberAfter(bytes, "filesize"), double(bytes.size()));
    EXPECT_EQ(NumberAfter(bytes, "audiosize"), 4);
    EXPECT_EQ(NumberAfter(bytes, "videosize"), 0);
    EXPECT_EQ(NumberAfter(bytes, "lasttimestamp"), 0.5);
    EXPECT_EQ(NumberAfter(bytes, "lastkeyframetimestamp"), 0);
    // Four bytes are 32 bits; over the stated 2 seconds that is 16 bits a second, or 0.016
    // kilobits. The flags byte is included.
    EXPECT_EQ(NumberAfter(bytes, "audiodatarate"), 4 * 8 / 2.0 / 1000);
    EXPECT_EQ(NumberAfter(bytes, "videocodecid"), 0);
    // The sound tag begins right after the metadata tag. Taking off the 13-byte file start, the
    // metadata tag's 11-byte header and its 4-byte closing size leaves the length of its body.
    EXPECT_EQ(NumberAfter(bytes, "datasize"), double(bytes.indexOf(Hex("08 000004")) - 13 - 4 - 11));
    EXPECT_TRUE(bytes.contains("Mon Jan  5"));
}

TEST(FlvFileWriter, PatchesTheSizesOfAFileWithoutDuration)
{
    const QByteArray bytes = Written([](FlvFileWriter& writer) {
        writer.WriteFileHeader(true, false);
        writer.WriteOnMetaData(10, 0, 8, 8, kFlvCodecScreen, 0, true);
        writer.EndMetadataTag();
        writer.WriteVideoTag(0.1, true, kFlvCodecScreen, nullptr, 0);
    });
    EXPECT_EQ(NumberAfter(bytes, "filesize"), double(bytes.size()));
    // The frame has no data, so the one byte counted is its flags.
    EXPECT_EQ(NumberAfter(bytes, "videosize"), 1);
    EXPECT_EQ(NumberAfter(bytes, "lastkeyframetimestamp"), 0.1);
    // With a duration of 0 the rate stays 0, as there is nothing to divide by.
    EXPECT_EQ(NumberAfter(bytes, "videodatarate"), 0);
}

TEST(FlvFileWriter, LeavesNoFileWhereItCannotWrite)
{
    FlvFileWriter writer;
    EXPECT_FALSE(writer.Open(TestPath("missing/folder/out.flv")));
    EXPECT_FALSE(writer.IsOpen());
    // Closing a writer that has no file open counts as success.
    EXPECT_TRUE(writer.Close());
}

TEST(FlvFile, FfmpegReadsWhatTheWriterWrote)
{
    const QString path = TestPath("sound.flv");
    FlvFileWriter writer(path);
    writer.WriteFileHeader(false, true);
    writer.WriteOnMetaData(0, 1.0, 0, 0, 0, 0, true);
    writer.EndMetadataTag();
    // 1102 frames of 2 bytes last just under 0.1 s at 11025 Hz, so tags placed 0.1 s apart do not
    // overlap.
    const QByteArray silence(2 * 1102, '\0');
    for (int i = 0; i < 10; ++i)
        writer.WriteAudioTag(i * 0.1, 0, 11025, 2, 1, reinterpret_cast<const uint8_t*>(silence.data()),
                             int(silence.size()));
    ASSERT_TRUE(writer.Close());
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-f", "null", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    EXPECT_EQ(ffmpeg.exitCode(), 0);
    // ffmpeg can report damaged data and still exit with 0, so its error output has to be empty
    // too.
    EXPECT_EQ(ffmpeg.readAllStandardError(), "");
}

TEST(FlvFile, ReadsAFileMadeByFfmpeg)
{
    const QString path = TestPath("made.flv");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v",   "error",     "-nostdin", "-y",
                                           "-f",   "lavfi",     "-i",       "testsrc=size=64x48:rate=10",
                                           "-f",   "lavfi",     "-i",       "sine=frequency=440:sample_rate=22050",
                                           "-t",   "1",         "-c:v",     "flv1",
                                           "-c:a", "adpcm_swf", "-f",       "flv",
                                           path}),
              0);
    FlvContents contents;
    EXPECT_EQ(ReadFlvFile(path, true, contents), 0);
    ASSERT_EQ(contents.video.size(), 10u);
    EXPECT_EQ(contents.video.front().flags, 0x12);
    EXPECT_NEAR(contents.VideoFrameRate(), 10, 0.01);
    // Ten frames at 10 a second put the last one at 0.9 s; the duration ends 1 ms after it.
    EXPECT_NEAR(contents.VideoDuration(), 0.901, 1e-9);
    ASSERT_FALSE(contents.audio.empty());
    EXPECT_EQ(contents.audio.front().flags >> 4, 1);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(ReadFlvFrameSize(path, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);

    FlvContents sound;
    EXPECT_EQ(ReadFlvFile(path, false, sound), 0);
    EXPECT_TRUE(sound.video.empty());
    EXPECT_EQ(sound.audio.size(), contents.audio.size());
}

TEST(FlvFile, RefusesWhatIsNoFlv)
{
    FlvContents contents;
    contents.audio.emplace_back();
    for (const QByteArray& bytes : {QByteArray(), QByteArray("FLX\x01\x05\x00\x00\x00\x09", 9), kHeader.left(8),
                                    Hex("464C5601 05 00000002 00000000")})
        EXPECT_EQ(Read(bytes, contents), IDS_UNREADABLE_FILE.id) << bytes.toHex().toStdString();
    // The entry added beforehand is still there, so a refused header leaves the earlier contents
    // alone.
    EXPECT_EQ(contents.audio.size(), 1u);

    QString error;
    EXPECT_EQ(ReadFlvFile(TestPath("none.flv"), true, contents, &error), IDS_UNREADABLE_FILE.id);
    EXPECT_TRUE(error.startsWith("Error reading file: ")) << error.toStdString();
}

TEST(FlvFile, ReadsTagsAsTheyAre)
{
    const QByteArray bytes = kHeader + Tag(kFlvScriptTag, 0, "\x02\x00\x01x") + Tag(kFlvAudioTag, 5, {}) +
                             Tag(kFlvAudioTag, 0x01000002, QByteArray("\x00\x01\x02\x03\x04", 5)) +
                             Tag(kFlvVideoTag, 40, "\x12pic") + Tag(kFlvVideoTag, 80, "\x01") +
                             Tag(kFlvVideoTag, 120, "\x24vp6") + Tag(kFlvAudioTag, 200, "\x22zz");
    FlvContents contents;
    // The VP6 tag causes the error. Sound and video read before it are kept, but the sound tag
    // placed after it does not appear.
    EXPECT_EQ(Read(bytes, contents), IDS_FLV_CANNOT_REENCODE.id);
    ASSERT_EQ(contents.audio.size(), 1u);
    // Bits 24 and above of the time come from the extended byte; uncompressed samples are little-endian already,
    // and 8-bit ones have no order to change.
    EXPECT_EQ(contents.audio[0].time, 16777.218);
    // The flags were 0x00 in the file: format 0 is stored as format 3, and the low bits stay.
    EXPECT_EQ(contents.audio[0].flags, 0x30);
    EXPECT_EQ(contents.audio[0].data, Hex("01020304"));
    ASSERT_EQ(contents.video.size(), 1u);
    EXPECT_EQ(contents.video[0].data, "pic");
    EXPECT_EQ(contents.video[0].time, 0.04);
    // The packet size includes the flags byte: 1 + 3 for "pic".
    EXPECT_EQ(contents.largestVideoPacket, 4);

    FlvContents sound;
    // VP6 is refused even when the caller wants only the sound.
    EXPECT_EQ(Read(bytes, sound, false), IDS_FLV_CANNOT_REENCODE.id);
    EXPECT_TRUE(sound.video.empty());
}

TEST(FlvFile, KeepsWhatWasReadOfACutFile)
{
    const QByteArray whole = kHeader + Tag(kFlvVideoTag, 0, "\x12one") + Tag(kFlvVideoTag, 100, "\x22two");
    // Tries a cut at each length from the bare header up to one byte short of the whole; none of
    // them may be reported as an error.
    for (qsizetype size = kHeader.size(); size < whole.size(); ++size) {
        FlvContents contents;
        EXPECT_EQ(Read(whole.left(size), contents), 0);
        EXPECT_LE(contents.video.size(), 2u);
    }
    FlvContents contents;
    // Only the closing size of the last tag is damaged here, so its data are complete and the
    // frame counts.
    EXPECT_EQ(Read(whole.left(whole.size() - 2), contents), 0);
    ASSERT_EQ(contents.video.size(), 2u);
    EXPECT_EQ(contents.video[1].data, "two");
    EXPECT_NEAR(contents.VideoFrameRate(), 10, 1e-9);

    // Frames that all share time 0 give a rate, not a division by zero.
    FlvContents still;
    // The literals are split because "a" and "b" are hexadecimal digits and would otherwise be
    // taken into the escape before them.
    EXPECT_EQ(Read(kHeader +
                       Tag(kFlvVideoTag, 0,
                           "\x12"
                           "a") +
                       Tag(kFlvVideoTag, 0,
                           "\x22"
                           "b"),
                   still),
              0);
    EXPECT_EQ(still.VideoFrameRate(), 1000);
}

TEST(FlvFile, ProbesTheFrameSizeAnywhere)
{
    // 0x4068 starts the double 1.5 * 128 = 192, and 0x4074 below starts 1.25 * 256 = 320. Height
    // comes first, with other bytes around it, to show that neither order nor place matters.
    const QByteArray height = QByteArray("height") + char(0) + Hex("4068000000000000");
    const QByteArray width = QByteArray("width") + char(0) + Hex("4074000000000000");
    int w = 0;
    int h = 0;
    EXPECT_TRUE(ReadFlvFrameSize(MakeTestFile("probe.flv", "junk" + height + "more" + width), w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 192);
    EXPECT_FALSE(ReadFlvFrameSize(MakeTestFile("half.flv", width), w, h));
    EXPECT_FALSE(ReadFlvFrameSize(TestPath("nothing.flv"), w, h));
}

} // namespace zanvo
