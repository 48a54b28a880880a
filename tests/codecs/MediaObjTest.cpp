/*
 * Checks how a media object imports, decodes, stores and draws sound and pictures, with the ffmpeg
 * program as the reference for files that it made itself. A typical test creates a file in the
 * test folder, opens it in a CMediaObj and reads it back through a reader cursor, which keeps the
 * position between calls and so must be passed to each read in turn. The samples or BGRA pixels
 * are then compared with ffmpeg's own decoding of the same file. Other tests skip the files and
 * put packets straight into the object's tag lists, so that flags, times and bytes are known
 * exactly. The opening calls return 0 for success and otherwise the id of a message.
 */
#include "codecs/media/MediaObj.h"
#include "codecs/FlvFile.h"
#include "codecs/ScreenVideo.h"
#include "codecs/media/MediaReaders.h"
#include "codecs/media/Mp3Frames.h"
#include "platform/Archive.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace zanvo {
namespace {

// Makes a file with the ffmpeg program from a test picture and a tone.
QString MakeWithFfmpeg(const QString& name, const QStringList& inputs, const QStringList& output)
{
    const QString path = TestPath(name);
    // ffmpeg applies an option to the next file named after it, so -threads stands twice: here for
    // the first input and again below for the output. -y overwrites a file left by an earlier run,
    // and -nostdin keeps ffmpeg from waiting on the console.
    QStringList arguments = {"-v", "error", "-nostdin", "-y", "-threads", "1"};
    arguments << inputs << "-threads"
              << "1" << output << path;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return the path. After a failed run the caller still goes on, and its own
    // check of the open stops the test.
    EXPECT_EQ(QProcess::execute("ffmpeg", arguments), 0) << arguments.join(' ').toStdString();
    return path;
}

// Ten pictures a second for two seconds give 20 pictures of 96 x 64; the frame counts and sizes
// expected below rest on these numbers.
const QStringList kPicture = {"-f", "lavfi", "-i", "testsrc=size=96x64:rate=10:duration=2"};
// Mono, 2 x 22050 = 44100 samples. ffmpeg's sine source plays at an eighth of full scale, a peak
// of about 4096, so a threshold for the loudest sample has to stay below that.
const QStringList kTone = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=2"};

// Every picture as ffmpeg decodes it, blue, green, red, alpha.
std::vector<QByteArray> FfmpegFrames(const QString& path, int width, int height)
{
    QProcess ffmpeg;
    // Each picture once, as the decoder gives it, however the container times it.
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-fps_mode", "passthrough", "-f", "rawvideo",
                            "-pix_fmt", "bgra", "-"});
    // QProcess gathers the standard output in memory while it waits, so ffmpeg does not stall on a
    // full pipe although nothing is read until it has ended.
    EXPECT_TRUE(ffmpeg.waitForFinished(30000));
    const QByteArray all = ffmpeg.readAllStandardOutput();
    std::vector<QByteArray> frames;
    // Raw video has no marks between pictures, so the size alone cuts them: 96 x 64 x 4 = 24576
    // bytes each. A wrong width or height would not fail here but shift the pictures against each
    // other. An incomplete picture at the end is dropped.
    const qsizetype size = qsizetype(width) * height * 4;
    for (qsizetype at = 0; at + size <= all.size(); at += size)
        frames.push_back(all.mid(at, size));
    return frames;
}

// Averages the absolute difference over all bytes, alpha included: colours that are each off by 2
// with equal alpha give 1.5. Sizes that differ, or empty input, give a value so large that every
// tolerance check fails, which also keeps the loop from reading past the shorter array. The casts
// through uint8_t matter where char is signed: 0xFF against 0x00 must count as 255, not 1.
double MeanDifference(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size() || a.isEmpty())
        return 1e9;
    double total = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        total += std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i])));
    return total / double(a.size());
}

// Every sample frame of the sound at its own rate and channels.
std::vector<int16_t> AllSamples(const CMediaObj& media, int rate, int channels)
{
    // The cursor spans the whole sound and carries the position from one call to the next. Only
    // atEnd stops the loop, and the block that comes with it is still appended, so a short last
    // block is not lost. With two channels the result is interleaved, which means its size is
    // twice the number of sample frames.
    AudioReaderCursor reader(media, 0, media.m_audioDuration);
    std::vector<int16_t> all;
    std::vector<int16_t> block;
    bool atEnd = false;
    while (!atEnd) {
        media.ReadAudioSamples(reader, 4096, block, rate, channels, atEnd);
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

// One import and what it must yield. The output field holds the ffmpeg options placed after the
// inputs, and rate is the expected sample rate. The picture tolerance is added to a base of 0.5,
// so 0 still allows for small rounding and 2 allows a mean difference of 2.5. The last two fields
// keep their defaults unless a container changes the rate or delays the picture.
struct ImportCase {
    const char* name;
    QStringList output;
    bool hasVideo;
    int rate;
    double pictureTolerance;
    double frameRate = 10;
    double videoStart = 0; // after the sound
};

TEST(MediaObj, ImportsFilesMadeByFfmpeg)
{
    // MPEG-1 video knows only a fixed set of frame rates and 10 is not among them, so that case is
    // made at 25 and names its own rate and start. Its two seconds therefore hold 50 pictures
    // where the others hold 20.
    const ImportCase cases[] = {
        {"tone.wav", {"-c:a", "pcm_s16le"}, false, 22050, 0},
        {"tone.mp3", {"-c:a", "libmp3lame", "-b:a", "64k"}, false, 22050, 0},
        {"raw.flv", {"-c:a", "pcm_u8"}, false, 22050, 0},
        // AVI gives no showing time to a picture that B-frames follow: it is taken at its decoding time, and the
        // pictures of a group may show a frame apart from ffmpeg's.
        {"film.avi", {"-c:v", "mpeg4", "-bf", "2", "-g", "6", "-c:a", "pcm_s16le"}, true, 22050, 2},
        {"film.mov", {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "8", "-c:a", "aac"}, true, 22050, 0},
        {"film.mpg", {"-c:v", "mpeg1video", "-r", "25", "-c:a", "mp2", "-f", "mpeg"}, true, 22050, 0, 25, 0.0218},
        {"film.flv", {"-c:v", "flv1", "-c:a", "adpcm_swf"}, true, 22050, 0},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList inputs = c.hasVideo ? kPicture + kTone : kTone;
        const QString path = MakeWithFfmpeg(c.name, inputs, c.output);
        CMediaObj media;
        // ASSERT leaves the whole test at the first file that does not open, since the reads below
        // need the packets and durations that opening fills in.
        ASSERT_EQ(media.OpenMediaFile(path, true, true, false), 0);
        EXPECT_EQ(media.GetPath(), path);
        EXPECT_NEAR(media.m_audioDuration, 2.0, 0.1);
        EXPECT_EQ(media.GetSampleRate(0), c.rate);
        EXPECT_FALSE(media.m_waveformMaxima.isEmpty());
        const std::vector<int16_t> samples = AllSamples(media, c.rate, 1);
        EXPECT_NEAR(double(samples.size()) / c.rate, 2.0, 0.1);
        // A tone of full scale reaches high.
        EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 3000);
        if (!c.hasVideo) {
            EXPECT_FALSE(media.HasVideo());
            continue;
        }
        EXPECT_NEAR(media.m_videoDuration, 2.0, 0.15);
        EXPECT_NEAR(media.m_frameRate, c.frameRate, 0.01);
        EXPECT_EQ(media.GetVideoFrameSize(0), QSize(96, 64));
        EXPECT_EQ(media.GetFirstFrameSize(), QSize(96, 64));
        const std::vector<QByteArray> expected = FfmpegFrames(path, 96, 64);
        // Guards the indexing of expected below: the highest frame asked for is 2 x frameRate - 1,
        // number 19 at 10 pictures a second and 49 at 25.
        ASSERT_GE(expected.size(), size_t(2 * c.frameRate));
        VideoReaderCursor reader(media, 0, media.m_videoDuration);
        // Every frame in turn but the last, jumps back and ahead, then the last: a reader that has shown its last
        // picture has passed its end.
        const int frames = int(2 * c.frameRate);
        // With 20 frames the order becomes 0 to 18, then 3, 14, 1 and 19. One cursor serves all of
        // it, so the steps from 18 to 3 and from 14 to 1 make it go back, and the other two make
        // it skip ahead.
        std::vector<int> order(size_t(frames - 1));
        std::iota(order.begin(), order.end(), 0);
        order.insert(order.end(), {3, 14, 1, frames - 1});
        // The hundredth of a second puts the time inside the picture instead of on its boundary:
        // frame 14 is read at 1.41 s with 10 pictures a second, and at 0.0218 + 0.56 + 0.01 =
        // 0.5918 s in the MPEG file. It has to stay below the shortest picture, 0.04 s at 25 a
        // second.
        for (const int frame : order) {
            // Within the picture; the last one of an FLV lasts a millisecond, to the end of the video.
            const double time = std::min(c.videoStart + frame / c.frameRate + 0.01, media.m_videoDuration - 1e-4);
            int width = 0;
            int height = 0;
            bool keyFramePassed = false;
            QByteArray pixels;
            ASSERT_TRUE(media.ReadVideoFrame(reader, time, width, height, &pixels, keyFramePassed)) << frame;
            EXPECT_EQ(width, 96);
            EXPECT_EQ(height, 64);
            EXPECT_LT(MeanDifference(pixels, expected[size_t(frame)]), c.pictureTolerance + 0.5) << frame;
        }
        // A time before the first picture shows that picture, and does not hold it beyond its own time.
        VideoReaderCursor early(media, 0, media.m_videoDuration);
        // -1 stands for time 0 and is compared with the first picture. In the MPEG file that time
        // lies before the picture's start at 0.0218 s. The same cursor then has to move on to
        // frame 10.
        for (const int frame : {-1, 10}) {
            int width = 0;
            int height = 0;
            bool keyFramePassed = false;
            QByteArray pixels;
            const double time = frame < 0 ? 0 : c.videoStart + frame / c.frameRate + 0.01;
            ASSERT_TRUE(media.ReadVideoFrame(early, time, width, height, &pixels, keyFramePassed));
            EXPECT_LT(MeanDifference(pixels, expected[size_t(std::max(frame, 0))]), c.pictureTolerance + 0.5) << frame;
        }
        EXPECT_FALSE(media.GetThumbnail().isNull());
    }
}

// A time computed from the frame rate finds the picture of that frame, whatever rounding the container's times
// had, and a read tells whether the pictures since the last one came from a key frame of the source.
TEST(MediaObj, FindsEachPictureAtItsFrameTimeAndTellsTheKeyFrames)
{
    // A key frame every ten pictures, and a scene change threshold of 0 so that the encoder puts
    // in no further ones where the picture changes. The expected pattern of keys depends on both.
    const QStringList everyTenth = {"-g", "10", "-sc_threshold", "0"};
    const std::pair<QString, QStringList> cases[] = {
        {"keys.mov", QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-bf", "2"} + everyTenth},
        {"keys.avi", QStringList{"-c:v", "mpeg4"} + everyTenth},
        {"keys.flv", QStringList{"-c:v", "flv1"} + everyTenth},
        {"intra.avi", {"-c:v", "mjpeg"}},
    };
    for (const auto& [name, output] : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString path = MakeWithFfmpeg(name, kPicture, output);
        CMediaObj media;
        ASSERT_EQ(media.OpenMediaFile(path, true, true, false), 0);
        const std::vector<QByteArray> expected = FfmpegFrames(path, 96, 64);
        ASSERT_EQ(expected.size(), 20u);
        VideoReaderCursor reader(media, 0, media.m_videoDuration);
        QString keys;
        for (int frame = 0; frame < 20; ++frame) {
            int width = 0;
            int height = 0;
            bool keyFramePassed = false;
            QByteArray pixels;
            // The time is the plain quotient without any margin, unlike in the import test: frame
            // 7 is asked for at 0.7 exactly, so a container time rounded slightly later must still
            // count as that frame.
            ASSERT_TRUE(media.ReadVideoFrame(reader, frame / 10.0, width, height, &pixels, keyFramePassed)) << frame;
            EXPECT_LT(MeanDifference(pixels, expected[size_t(frame)]), 0.5) << frame;
            keys += keyFramePassed ? u'K' : u'.';
        }
        // Each read advances by one picture, so each letter tells about that picture alone: K at 0
        // and 10 for the groups of ten. Motion JPEG codes every picture by itself and gives 20
        // times K.
        EXPECT_EQ(keys, name.startsWith(u"intra") ? QString(20, u'K') : u"K.........K........."_qs);
    }
}

// A still has no length of its own, yet the object must give its single video packet a duration
// above 0, or there would be no time at which to show it.
TEST(MediaObj, ImportsAPictureAsOneFrame)
{
    const QString path =
        MakeWithFfmpeg("still.png", {"-f", "lavfi", "-i", "testsrc=size=40x30:rate=1"}, {"-frames:v", "1"});
    CMediaObj media;
    ASSERT_EQ(media.OpenMediaFile(path, true, false, false), 0);
    EXPECT_FALSE(media.HasAudio());
    ASSERT_EQ(media.m_videoTags.size(), 1u);
    EXPECT_GT(media.m_videoDuration, 0);
    EXPECT_EQ(media.GetVideoFormatName(0), "MPNG");
    const QImage thumbnail = media.GetThumbnail();
    ASSERT_EQ(thumbnail.size(), QSize(40, 30));
    // QImage compares the format as well as the pixels, so both sides are brought to the same one
    // first.
    EXPECT_EQ(thumbnail.convertToFormat(QImage::Format_RGB32), QImage(path).convertToFormat(QImage::Format_RGB32));
}

TEST(MediaObj, ReadsScreenVideoTopRowFirst)
{
    // A 16 x 16 picture in one block whose bottom row is white.
    FlvVideoFrameEncoder encoder;
    encoder.Open(kFlvCodecScreen, 16, 16, 1, 1, 0, 100, false);
    QByteArray bgra(16 * 16 * 4, '\0');
    // Row 15 starts at byte 15 x 16 x 4 = 960, and the 64 bytes from there to the end are the last
    // row. Everything else stays 0, alpha included.
    for (int x = 0; x < 16 * 4; ++x)
        bgra[15 * 16 * 4 + x] = char(0xFF);
    ASSERT_TRUE(encoder.EncodeScreenVideo(reinterpret_cast<const uint8_t*>(bgra.constData()), 16, 16, true, 16, 16));
    CMediaObj media;
    CFLVTag tag;
    // An FLV video flag byte has the frame type in its upper half and the codec in its lower half:
    // 1 for a key frame and 3 for screen video.
    tag.flags = 0x13;
    tag.data = encoder.Output();
    media.m_videoTags.push_back(tag);
    media.m_videoDuration = 0.1;

    VideoReaderCursor reader(media, 0, media.m_videoDuration);
    int width = 0;
    int height = 0;
    QByteArray pixels;
    bool key = false;
    ASSERT_TRUE(media.ReadVideoFrame(reader, 0, width, height, &pixels, key));
    EXPECT_EQ(QSize(width, height), QSize(16, 16));
    ASSERT_EQ(pixels.size(), 16 * 16 * 4);
    // Screen video stores its rows from the bottom up. White in the last 64 bytes and 0 in the
    // first one show that the reader has turned them over; without that, the white row would come
    // first.
    EXPECT_EQ(pixels.right(16 * 4), QByteArray(16 * 4, char(0xFF)));
    EXPECT_EQ(uint8_t(pixels[0]), 0);

    // A codec that FLV files may hold but the program does not decode gives no picture.
    media.m_videoTags[0].flags = 0x14;
    VideoReaderCursor other(media, 0, media.m_videoDuration);
    EXPECT_FALSE(media.ReadVideoFrame(other, 0, width, height, &pixels, key));
}

// The two -map options take the tone and the picture into one file, and the attached_pic mark is
// what sets the picture apart from a real video stream. The object must keep the sound and report
// no video.
TEST(MediaObj, TakesASoundWithACoverPictureForSound)
{
    const QString cover =
        MakeWithFfmpeg("cover.png", {"-f", "lavfi", "-i", "testsrc=size=40x30:rate=1"}, {"-frames:v", "1"});
    const QString path =
        MakeWithFfmpeg("covered.m4a", kTone + QStringList{"-i", cover},
                       {"-map", "0", "-map", "1", "-c:a", "aac", "-c:v", "png", "-disposition:v", "attached_pic"});
    CMediaObj media;
    ASSERT_EQ(media.OpenMediaFile(path, true, false, false), 0);
    EXPECT_TRUE(media.HasAudio());
    EXPECT_FALSE(media.HasVideo());
}

TEST(MediaObj, LeavesOutTheSoundThatPlaysBeforeTheStart)
{
    // AAC starts with a frame of priming that the container places before time 0.
    const QString path = MakeWithFfmpeg("primed.mov", kTone, {"-c:a", "aac"});
    CMediaObj media;
    ASSERT_EQ(media.OpenMediaFile(path, false, false, false), 0);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-f", "s16le", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    // Only the lengths are compared, since two AAC decoders may round differently. A mono 16-bit
    // sample takes two bytes, hence the factor; a priming frame left in would make our side
    // longer.
    EXPECT_EQ(qsizetype(AllSamples(media, 22050, 1).size()) * 2, ffmpeg.readAllStandardOutput().size());
}

TEST(MediaObj, ReadsMp3ByItsExtensionInAnyCase)
{
    // 16 kHz has no FLV rate code: the tag says 0 and the object keeps the rate.
    const QString path = MakeWithFfmpeg("LOW.MP3", {"-f", "lavfi", "-i", "sine=sample_rate=16000:duration=1"},
                                        {"-c:a", "libmp3lame", "-f", "mp3"});
    CMediaObj media;
    ASSERT_EQ(media.OpenMediaFile(path, true, false, false), 0);
    ASSERT_EQ(media.m_audioTags.size(), 1u);
    // The mask drops the two lowest bits, sample size and stereo, and keeps the sound format with
    // the two rate bits. Equality with the bare MP3 code therefore also proves that the rate bits
    // are 0.
    EXPECT_EQ(media.m_audioTags[0].flags & 0xFC, kSoundCodeMp3);
    EXPECT_EQ(media.GetSampleRate(0), 16000);
    EXPECT_GT(media.m_mp3BitRate, 0);
    EXPECT_EQ(media.GetSoundFormatName(0), "MP3");

    // Sound of earlier projects named by its AVI format tag.
    CMediaObj avi;
    CFLVTag tag;
    tag.flags = kSoundCodeAvi;
    avi.m_audioTags.push_back(tag);
    // A little-endian wave format header: tag 0x0011, one channel, 0x2B11 = 11025 samples a
    // second, no byte rate, blocks of 256 bytes, 4 bits a sample and no extra bytes. The rate has
    // to come from here. The header further down differs only in its tag, 0x0044, which has no
    // name of its own and falls back to AVI.
    avi.m_aviAudioFormat = Hex("1100 0100 112B0000 00000000 0001 0400 0000");
    EXPECT_EQ(avi.GetSoundFormatName(0), "DVIADPCM");
    EXPECT_EQ(avi.GetSampleRate(0), 11025);
    avi.m_aviAudioFormat = Hex("4400 0100 112B0000 00000000 0001 0400 0000");
    EXPECT_EQ(avi.GetSoundFormatName(0), "AVI");
}

TEST(MediaObj, KeepsThePaletteOfAnEightBitVideo)
{
    const QString path = MakeWithFfmpeg("palette.avi", kPicture, {"-pix_fmt", "pal8", "-c:v", "rawvideo"});
    CMediaObj media;
    ASSERT_EQ(media.OpenMediaFile(path, true, false, false), 0);
    ASSERT_FALSE(media.m_aviPaletteChanges.empty());
    // The palette that holds at the start must be filed under frame 0, so that the first picture
    // already finds its colours.
    EXPECT_EQ(media.m_aviPaletteFrames.front(), 0);
    const std::vector<QByteArray> expected = FfmpegFrames(path, 96, 64);
    ASSERT_FALSE(expected.empty());
    // Read from the start, and from a later frame by a new cursor, which starts at that frame.
    for (const int frame : {0, 12}) {
        // For frame 12 the cursor begins at 1.2 s and has read none of the earlier frames. It
        // still has to find the palette in force there, without which the 8-bit indices have no
        // colours.
        VideoReaderCursor reader(media, frame / 10.0, media.m_videoDuration);
        int width = 0;
        int height = 0;
        bool keyFramePassed = false;
        QByteArray pixels;
        ASSERT_TRUE(media.ReadVideoFrame(reader, frame / 10.0 + 0.01, width, height, &pixels, keyFramePassed));
        EXPECT_LT(MeanDifference(pixels, expected[size_t(frame)]), 0.5) << frame;
    }
}

TEST(MediaObj, KeepsTheSamplesOfAWaveFile)
{
    const QString path =
        MakeWithFfmpeg("stereo.wav", {"-f", "lavfi", "-i", "sine=frequency=300:sample_rate=44100:duration=1"},
                       {"-ac", "2", "-c:a", "pcm_s16le"});
    CMediaObj media;
    ASSERT_EQ(media.OpenMediaFile(path, false, false, false), 0);
    EXPECT_EQ(media.GetSoundFormatName(0), "PCM");
    EXPECT_EQ(media.GetChannels(0), 2);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-f", "s16le", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    const QByteArray expected = ffmpeg.readAllStandardOutput();
    const std::vector<int16_t> samples = AllSamples(media, 44100, 2);
    // ASSERT, because the next check wraps the sample memory in a byte array of the expected size
    // and would read past its end if fewer samples had come. At its own rate and channel count PCM
    // must come through bit for bit, so no tolerance is given.
    ASSERT_EQ(qsizetype(samples.size()) * 2, expected.size());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(samples.data()), expected.size()), expected);
}

TEST(MediaObj, RefusesWhatItCannotRead)
{
    // The bytes are the same each time and only the extension changes, so each route that an
    // extension selects has to refuse them with the same message and leave no sound behind.
    for (const char* name : {"noise.avi", "noise.mov", "noise.flv", "noise.mp3", "noise.xyz"}) {
        SCOPED_TRACE(name);
        const QString path = MakeTestFile(name, QByteArray(4000, '\x17'));
        CMediaObj media;
        EXPECT_EQ(media.OpenMediaFile(path, true, false, false), IDS_UNREADABLE_FILE.id);
        EXPECT_FALSE(media.HasAudio());
    }
    CMediaObj media;
    // Called directly, the MP3 reader has a message of its own for a file without frames, whereas
    // the general opening call turned the same kind of bytes into the message for unreadable
    // files.
    EXPECT_EQ(media.OpenMp3File(MakeTestFile("empty.mp3", QByteArray(100, '\x17')), false), IDS_MEDIA_EMPTY_MP3.id);
    EXPECT_EQ(media.OpenMediaFile(TestPath("missing.wav"), true, false, false), IDS_UNREADABLE_FILE.id);
}

TEST(MediaObj, KeepsWhatWasReadOfACutFile)
{
    const QString flv = MakeWithFfmpeg("whole.flv", kPicture + kTone, {"-c:v", "flv1", "-c:a", "adpcm_swf"});
    const QString mp3 = MakeWithFfmpeg("whole.mp3", kTone, {"-c:a", "libmp3lame", "-b:a", "64k"});
    for (const QString& path : {flv, mp3}) {
        SCOPED_TRACE(path.toStdString());
        QByteArray bytes = FileBytes(path);
        // Half the file and 7 bytes more, so the cut pays no heed to where packets end. What was
        // read before it must be kept, and the open must still count as a success.
        const QString cut = MakeTestFile("cut." + QFileInfo(path).suffix(), bytes.left(bytes.size() / 2 + 7));
        CMediaObj media;
        ASSERT_EQ(media.OpenMediaFile(cut, true, false, false), 0);
        // Half of a two-second file comes to about one second. The range is wide because the FLV's
        // bytes are not spread evenly over its time: key frames take more than the pictures
        // between them.
        EXPECT_GT(media.m_audioDuration, 0.6);
        EXPECT_LT(media.m_audioDuration, 1.6);
        const std::vector<int16_t> samples = AllSamples(media, 22050, 1);
        EXPECT_NEAR(double(samples.size()) / 22050, media.m_audioDuration, 0.1);
    }
}

TEST(MediaObj, StoresAndLoadsItsPackets)
{
    const QString path = MakeWithFfmpeg("store.avi", kPicture + kTone, {"-c:v", "mpeg4", "-c:a", "pcm_s16le"});
    auto media = std::make_shared<CMediaObj>();
    ASSERT_EQ(media->OpenMediaFile(path, true, true, false), 0);
    // Loading these bytes and storing them again must give the same bytes, which also catches a
    // field that is written but not read back and that IsEqual does not look at.
    const QByteArray stored = Stored(*media);
    auto loaded = std::make_shared<CMediaObj>();
    LoadInto(*loaded, stored);
    EXPECT_TRUE(loaded->IsEqual(*media));
    EXPECT_EQ(loaded->m_waveformMaxima, media->m_waveformMaxima);
    EXPECT_EQ(Stored(*loaded), stored);
    // Only the first 4000 bytes are tried, which keeps the number of cuts small. The lambda builds
    // a new object each time, so nothing of one failed load reaches the next.
    ExpectEveryCutFails(stored.left(4000), [](CArchive& ar) {
        CMediaObj cut;
        cut.Serialize(ar);
    });

    // The order counts: the object interned first becomes the shared one, and an equal object
    // interned later is answered with the first. That is why loaded yields media and not itself.
    EXPECT_EQ(CMediaObj::Intern(media), media);
    EXPECT_EQ(CMediaObj::Intern(loaded), media);
    // Opened with another third argument than media and still equal, so equality must not depend
    // on what that argument changes.
    CMediaObj second;
    ASSERT_EQ(second.OpenMediaFile(path, true, false, false), 0);
    EXPECT_TRUE(second.IsEqual(*media));
}

TEST(MediaObj, ACopyOwnsWhatItPointsTo)
{
    CMediaObj copy;
    {
        CMediaObj original;
        // The description is a QuickTime atom: its size 0x24 and the format name sowt, which
        // stands for little-endian PCM. The name PCM expected below can only come from this
        // description, as the tag itself just says QuickTime.
        auto description = std::make_shared<CSampleDescriptionObj>(Hex("00000024736F777400000000"));
        original.m_sampleDescriptions.push_back(description);
        CFLVTag tag;
        tag.flags = kSoundCodeQuickTime | 0x0E;
        tag.data = Hex("00000002AABBCCDD");
        original.m_audioTags.push_back(tag);
        original.m_audioTagDescriptions.push_back(description);
        // The original dies at the end of this block, so the checks after it would fail if the
        // copy merely pointed into it.
        copy.Assign(original);
    }
    ASSERT_EQ(copy.m_audioTagDescriptions.size(), 1u);
    EXPECT_EQ(copy.GetSoundFormatName(0), "PCM");
    EXPECT_EQ(copy.GetSoundFormat(0), kSoundCodePcm);
    // What is stored refers to the descriptions it stores.
    CMediaObj loaded;
    LoadInto(loaded, Stored(copy));
    ASSERT_EQ(loaded.m_audioTagDescriptions.size(), 1u);
    // This compares shared pointers, not contents: after loading, the packet must refer to the
    // very object in the list of descriptions, not to an equal second one.
    EXPECT_EQ(loaded.m_audioTagDescriptions[0], loaded.m_sampleDescriptions[0]);
}

TEST(MediaObj, NamesQuickTimeFormatsInTheirOwnOrder)
{
    CMediaObj media;
    auto description = std::make_shared<CSampleDescriptionObj>(Hex("00000024696D613400000000"));
    CFLVTag tag;
    tag.flags = kSoundCodeQuickTime;
    media.m_audioTags.push_back(tag);
    media.m_audioTagDescriptions.push_back(description);
    EXPECT_EQ(media.GetSoundFormatName(0), "ima4");
    // An index past the last packet gives the name unknown instead of reading beyond the list, and
    // so does index 0 where there is no video at all.
    EXPECT_EQ(media.GetSoundFormatName(1), "unknown");
    EXPECT_EQ(media.GetVideoFormatName(0), "unknown");
}

// The result tells three cases apart: the samples in a frame, -1 for a header that has the sync
// bits but holds a field that cannot be used, and 0 where there is no sync. The lengths are
// rounded down: 144 x 128000 / 44100 = 417.9 gives 417 for MPEG-1, and 72 x 64000 / 16000 = 288
// for MPEG-2, whose frames have half as many samples.
TEST(MediaObj, ReadsMp3FrameHeaders)
{
    struct Case {
        uint32_t header;
        int samples;
        int rate;
        int bitRate;
        int length;
    };
    const Case cases[] = {
        {0xFFFB9064, 1152, 44100, 128, 417},
        {0xFFF38840, 576, 16000, 64, 288},
        {0xFFFB0064, -1, 0, 0, 0}, // bit rate index 0
        {0xFFFBF064, -1, 0, 0, 0}, // bit rate index 15
        {0xFFFB9C64, -1, 0, 0, 0}, // sample rate index 3
        {0xFFFD9064, -1, 0, 0, 0}, // layer II
        {0x12345678, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Mp3FrameInfo info;
        EXPECT_EQ(DecodeMp3FrameHeader(c.header, info), c.samples) << std::hex << c.header;
        if (c.samples > 0) {
            EXPECT_EQ(info.sampleRate, c.rate);
            EXPECT_EQ(info.bitRate, c.bitRate);
            EXPECT_EQ(info.frameLength, c.length);
        }
    }
}

// A media object of one PCM packet, as FLV stores it.
std::unique_ptr<CMediaObj> PcmMedia(uint8_t flags, const QByteArray& data, double duration)
{
    // The flag byte follows FLV: four bits of format, two of rate (5512, 11025, 22050 or 44100
    // Hz), one for 16-bit samples and one for stereo. So 0x3F is PCM at 44100 Hz, 16 bits, stereo;
    // 0x3A is 22050 Hz, 16 bits, mono; and 0x30 is 5512 Hz, 8 bits, mono. The duration must be set
    // by hand, because AllSamples reads up to it.
    auto media = std::make_unique<CMediaObj>();
    CFLVTag tag;
    tag.flags = flags;
    tag.data = data;
    media->m_audioTags.push_back(tag);
    media->m_audioDuration = duration;
    return media;
}

// The expected values follow from the arithmetic. An 8-bit sample is unsigned around 128, so it
// becomes (b - 128) x 256: 0x00 gives -32768, 0xFF gives 32512 and 0x80 gives 0.
TEST(MediaObj, DecodesAndResamplesSound)
{
    // 8-bit samples at their extremes, and FLV's uncompressed format 0 like little-endian PCM.
    EXPECT_EQ(AllSamples(*PcmMedia(0x30, Hex("00FF80"), 1), 5512, 1), (std::vector<int16_t>{-32768, 32512, 0}));
    EXPECT_EQ(AllSamples(*PcmMedia(0x02, Hex("0100FFFF"), 1), 5512, 1), (std::vector<int16_t>{1, -1}));

    // Stereo 44100 Hz read as mono 22050 Hz: every second frame, its channels averaged.
    QByteArray stereo;
    // Four stereo frames, of which the first and the third are kept at half the rate. Their means
    // 3.5 and -3.5 become 4 and -3, so halves round upwards for both signs. The skipped frames
    // hold quite different values, and mixing them in would show.
    for (const int16_t value : {3, 4, 100, 100, -3, -4, 7, 9}) {
        stereo.append(char(value & 0xFF));
        stereo.append(char(value >> 8));
    }
    EXPECT_EQ(AllSamples(*PcmMedia(0x3F, stereo, 1), 22050, 1), (std::vector<int16_t>{4, -3}));

    // Mono 22050 Hz read at 44100 Hz interpolates, and mono becomes two equal channels.
    EXPECT_EQ(AllSamples(*PcmMedia(0x3A, Hex("00006400"), 1), 44100, 2),
              (std::vector<int16_t>{0, 0, 50, 50, 100, 100}));

    // Over several decoded chunks no frame is lost: each chunk's first output after the first interpolates from the
    // last frame of the chunk before.
    constexpr int kFrames = 100'000;
    QByteArray ramp;
    std::vector<int16_t> expected;
    // A sawtooth from 0 to 17998 in steps of 2, so that each midpoint is a whole number and a lost
    // or repeated frame changes the result. Its period of 9000 keeps the values within 16 bits.
    const auto source = [](int i) { return int16_t(2 * (i % 9000)); };
    for (int i = 0; i < kFrames; ++i) {
        ramp.append(char(source(i) & 0xFF));
        ramp.append(char(source(i) >> 8));
        expected.push_back(source(i));
        // The last frame has no successor to interpolate towards, so 100000 frames become 199999
        // samples. At a drop of the sawtooth the midpoint is 17998 - 8999 + 0.5 = 8999.5, cut to
        // 8999.
        if (i + 1 < kFrames)
            expected.push_back(int16_t(source(i) + (source(i + 1) - source(i)) * 0.5 + 0.5));
    }
    EXPECT_EQ(AllSamples(*PcmMedia(0x3A, ramp, double(kFrames) / 22050), 44100, 1), expected);
}

TEST(MediaObj, BoundsWhatDamagedTimesAskFor)
{
    // ADPCM packets are cut at the next packet's time, which a damaged file may put anywhere.
    CMediaObj media;
    // One mono ADPCM packet of 4096 samples: 2 bits of code size, 22 bits for the first sample and
    // step index, then 4095 codes of 4 bits, together 16404 bits or 2051 bytes. The first byte
    // 0x80 sets the code size to 4 bits.
    QByteArray packet(2051, '\0');
    packet[0] = char(0x80);
    for (const double time : {0.0, -1e30, 1e300}) {
        CFLVTag tag;
        tag.flags = 0x16;
        tag.time = time;
        tag.data = packet;
        media.m_audioTags.push_back(tag);
    }
    media.m_audioDuration = 1;
    // Nothing before a packet that lies earlier, everything before one far later, and the last one whole.
    EXPECT_EQ(AllSamples(media, 11025, 1).size(), 2 * 4096u);
    // The limit lies a little under the largest 64-bit integer, so the conversion cannot overflow.
    // Not a number becomes 0, a negative frame count becomes 0, and 2.5 frames round up to 3.
    EXPECT_EQ(MediaTimeUnits(1e300), int64_t(9e18));
    EXPECT_EQ(MediaTimeUnits(std::nan("")), 0);
    EXPECT_EQ(ClampedFrameCount(-5), 0);
    EXPECT_EQ(ClampedFrameCount(2.5), 3);
}

TEST(MediaObj, MakesTheWaveformOfEachChannel)
{
    QByteArray stereo(2 * 44100 * 4, '\0');
    qToLittleEndian<int16_t>(0x4000, stereo.data());
    qToLittleEndian<int16_t>(int16_t(-0x2000), stereo.data() + 2);
    const auto media = PcmMedia(0x3F, stereo, 2);
    media->GenerateWaveform(true);
    // 1024 values a second for each channel: 2 seconds x 2 channels x 1024 = 4096. The channels
    // alternate, so index 0 is the left one and index 1 the right one.
    ASSERT_EQ(media->m_waveformMaxima.size(), 4096);
    // A value is the upper byte of the sample, 0x4000 giving 0x40 and -0x2000 giving -0x20. The
    // right channel has no sample above 0, which leaves its maximum at 0.
    EXPECT_EQ(media->m_waveformMaxima[0], 0x40);
    EXPECT_EQ(media->m_waveformMinima[1], -0x20);
    EXPECT_EQ(media->m_waveformMaxima[1], 0);
}

TEST(MediaObj, MakesSoundFromSamplesWithoutTouchingTheNamedFile)
{
    // The sound's own file goes to the temporary folder under the name's stem; the test's is unique to it.
    const QString stem = QFileInfo(TestPath()).fileName();
    const QString name = TestPath(stem + ".wav");
    QFile existing(name);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    CMediaObj media;
    // 11025 bytes of 0x80 are one second of 8-bit mono silence at that rate. The object takes on
    // the given name as its path, but the file of that name must keep its content, and no file
    // with the stem may remain in the temporary folder.
    ASSERT_TRUE(media.CreateFromPcmData(QByteArray(11025, '\x80'), 11025, true, 1, 1, name, false));
    EXPECT_NEAR(media.m_audioDuration, 1, 0.01);
    EXPECT_EQ(media.GetPath(), name);
    EXPECT_EQ(FileBytes(name), "keep");
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({stem + "-*"}).isEmpty());
}

TEST(MediaObj, ReadsAnFlvWithItsTypes)
{
    const QString path =
        MakeWithFfmpeg("types.flv", kPicture + kTone, {"-c:v", "flv1", "-c:a", "libmp3lame", "-ar", "22050"});
    CMediaObj media;
    ASSERT_EQ(media.OpenFlvFile(path, true, false), 0);
    ASSERT_EQ(media.m_videoMediaTypes.size(), 1u);
    EXPECT_EQ(media.m_videoMediaTypes[0].subtype, kSubtypeFlvVideo);
    // The FLV codec number stands in the compression field: 2 is the H.263 variant that ffmpeg
    // calls flv1.
    EXPECT_EQ(media.m_videoMediaTypes[0].BitmapHeader()->biCompression, 2u);
    EXPECT_EQ(media.m_videoMediaTypes[0].BitmapHeader()->biWidth, 96);
    ASSERT_EQ(media.m_audioMediaTypes.size(), 1u);
    EXPECT_EQ(media.m_audioMediaTypes[0].format.size(), 24);
    EXPECT_EQ(media.m_sampleRate, 22050);
    EXPECT_GT(media.m_mp3BitRate, 0);
    EXPECT_EQ(media.GetVideoFormatName(0), "ST Video");
    EXPECT_EQ(media.GetSoundFormatName(0), "MP3");

    // A file that is no FLV leaves the object as it was.
    EXPECT_EQ(media.OpenFlvFile(MakeTestFile("other.flv", "FLX\x01\x05"), true, false), IDS_UNREADABLE_FILE.id);
    EXPECT_TRUE(media.HasVideo());
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

TEST(MediaType, TellsItsFrameRateAndKeepsItsBytes)
{
    BitmapInfoHeader header;
    header.biWidth = 320;
    header.biHeight = -240;
    CMediaTypeObj type = CMediaTypeObj::Video(kSubtypeFlvVideo, header, 333'333, "extra");
    // The duration of a frame counts in units of 100 ns, so the rate is 10000000 / 333333 =
    // 30.00003. A duration of 0 would divide by zero and gives 30 instead, as the check further
    // down shows.
    EXPECT_NEAR(type.GetFrameRate(), 30.00003, 1e-5);
    EXPECT_EQ(type.BitmapHeader()->biHeight, -240);
    EXPECT_EQ(type.format.size(), kVideoInfoHeaderSize + 5);
    EXPECT_EQ(CMediaTypeObj::Video(kSubtypeFlvVideo, header, 0).GetFrameRate(), 30);

    CMediaTypeObj loaded;
    LoadInto(loaded, Stored(type));
    EXPECT_TRUE(loaded.IsEqual(type));
    // The first of the five extra bytes behind the header; changing it alone must make the types
    // unequal, so the comparison has to cover the whole format block.
    loaded.format[kVideoInfoHeaderSize] = 'E';
    EXPECT_FALSE(loaded.IsEqual(type));
    QByteArray newer = Stored(type);
    // The record begins with its schema number. One that is higher than the reader knows must
    // throw rather than be read with the wrong layout.
    newer[0] = 2;
    CArchive ar(newer);
    EXPECT_THROW(loaded.Serialize(ar), CArchiveException);
}

TEST(MediaObj, AnFlvOfAnotherVideoCodecIsNotReadAgain)
{
    // The smallest FLV with a picture: the signature, version 1, the flag for video, a header of 9
    // bytes and a previous size of 0. Then comes one video tag of 4 bytes whose first, 0x14, means
    // a key frame of codec 4, and the closing size 15 = 11 bytes of tag header + 4 of data.
    const QByteArray vp6 = Hex("464C5601 01 00000009 00000000 09000004 00000000 000000 14000102 0000000F");
    CMediaObj media;
    EXPECT_EQ(media.OpenMediaFile(MakeTestFile("vp6.flv", vp6), true, false, false), IDS_FLV_CANNOT_REENCODE.id);
    EXPECT_FALSE(media.HasVideo());
}

TEST(MediaObj, DrawsItsWaveformBetweenTwoTimes)
{
    CMediaObj media;
    CFLVTag tag;
    tag.flags = 0x32; // mono 16-bit at 5512 Hz
    media.m_audioTags.push_back(tag);
    media.m_audioDuration = 1;
    // One second of mono takes 1024 values. The half second drawn below uses 512 of them over 64
    // columns, 8 to a column.
    media.m_waveformMaxima = QByteArray(1024, char(0x7F));
    media.m_waveformMinima = QByteArray(1024, char(0));
    QImage image(64, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read and the image is filled again.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // Only the first half second, and the second half of the rectangle at half gain.
        media.DrawWaveform(painter, QRect(0, 0, 64, 100), 0, 0.5, WaveformGains{{1, 1}, {1, 1}, {}});
    }
    // Maxima reach from the centre to the top; minima of 0 stay at the centre.
    EXPECT_EQ(image.pixel(10, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, 49), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, 60), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(63, 10), qRgb(0, 0, 0));

    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // The first pair of gains holds at the left edge and the second at the right. In column 1
        // the peak still comes close to the top, so row 2 is black. In column 62 it reaches only
        // about halfway from the centre row 50 to the top, near row 25, which leaves row 10 white
        // and row 30 black.
        media.DrawWaveform(painter, QRect(0, 0, 64, 100), 0, 0.5, WaveformGains{{1, 1}, {0.5, 0.5}, {}});
    }
    EXPECT_EQ(image.pixel(1, 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(62, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(62, 30), qRgb(0, 0, 0));
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// A media record of an older schema as a project file holds it: one packet of the given kind, then the duration
// fields of that schema.
QByteArray OldRecord(int schema, bool video, double duration)
{
    // The fields have to be written in exactly the order in which Serialize reads them, since the
    // record carries no names or lengths to find them by. A zero count stands for each list that
    // the test does not need.
    CArchive ar;
    ar.SetFilePath("old.zvo");
    ar.WriteByte(uint8_t(schema));
    ar.WriteString(u"old.wav");
    CFLVTag tag;
    tag.flags = video ? 0x12 : 0x3A;
    tag.data = Hex("0000");
    ar.WriteCount(video ? 1 : 0);
    if (video)
        tag.Serialize(ar);
    ar.WriteCount(video ? 0 : 1);
    if (!video)
        tag.Serialize(ar);
    for (int list = 0; list < 3; ++list)
        ar.WriteCount(0);
    // Schemas below 3 hold one more list at this place.
    if (schema < 3)
        ar.WriteCount(0);
    for (int field = 0; field < 4; ++field) // AVI formats, handler, palette changes
        ar.WriteDword(0);
    ar.WriteCount(0);
    ar.WriteDword(22050);
    ar.WriteCount(0);
    ar.WriteCount(0);
    ar.WriteDword(3);
    ar.WriteDword(3);
    ar.WriteDouble(duration);
    // Up to schema 2 a record has a single duration; from 3 on a second one follows. Leaving out
    // either condition would shift everything that the reader takes after it.
    if (schema >= 3)
        ar.WriteDouble(duration);
    return ar.Data();
}

TEST(MediaObj, LoadsOlderRecords)
{
    CMediaObj media;
    CArchive sound(OldRecord(2, false, 1.5));
    sound.SetFilePath("old.zvo");
    media.Serialize(sound);
    // Being at the end proves that the reader took exactly the fields of that schema, neither too
    // few nor too many.
    EXPECT_TRUE(sound.AtEnd());
    EXPECT_EQ(media.m_audioDuration, 1.5);
    EXPECT_EQ(media.m_videoDuration, 0);
    EXPECT_EQ(media.GetPath(), "old.wav");
    // Apart from its one packet the record holds only empty lists, so this waveform was made while
    // loading.
    EXPECT_FALSE(media.m_waveformMaxima.isEmpty());

    CArchive picture(OldRecord(4, true, 0.25));
    picture.SetFilePath("old.zvo");
    media.Serialize(picture);
    EXPECT_TRUE(picture.AtEnd());
    EXPECT_EQ(media.m_videoDuration, 0.25);
    // No frame rate is stored: one picture lasting 0.25 s gives 1 / 0.25 = 4. The same object is
    // loaded a second time here, so the values of the sound record must give way to the new ones.
    EXPECT_EQ(media.m_frameRate, 4);
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

TEST(MediaObj, StopsAtACancelWithoutASecondTry)
{
    const QString avi = MakeWithFfmpeg("cancel.avi", kPicture, {"-c:v", "mpeg4"});
    const QString flv = MakeWithFfmpeg("cancel.flv", kPicture, {"-c:v", "flv1"});
    CMediaObj media;
    // Set before opening, and opening does not clear it: both calls below stop because of it, and
    // it must be reset by hand before the object can open a file again. The two readers report the
    // stop differently, the FLV one with the message for unreadable files.
    media.m_cancel = true;
    EXPECT_EQ(media.OpenMediaFile(avi, true, false, false), IDS_MEDIA_CANCELLED.id);
    EXPECT_EQ(media.OpenMediaFile(flv, true, false, false), IDS_UNREADABLE_FILE.id);
    EXPECT_FALSE(media.m_busy);
    media.m_cancel = false;
    // The same FLV now opens, so its refusal above came from the cancel and not from the file. The
    // stopped attempts have left nothing in the object that blocks a new one.
    EXPECT_EQ(media.OpenMediaFile(flv, true, false, false), 0);
}

} // namespace
} // namespace zanvo
