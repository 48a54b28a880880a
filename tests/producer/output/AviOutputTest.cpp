/*
 * Encodes short chapters to AVI and reads the files back with ffprobe and ffmpeg, which must be
 * installed. StartEncodingAvi begins a chapter, EncodeNextAviFrame is repeated while the step is
 * Again, and EncodeAviAudio follows when it is Sound; without sound the last frame ends the
 * chapter. The failure tests check that a stopped or abandoned run leaves no new file and does not
 * touch an old one.
 */
#include "producer/output/AviOutput.h"
#include "producer/OutputFixtures.h"

namespace zanvo {
namespace {

// 18 pixels of three bytes make 54, which is no multiple of 4, so a mistake in the row padding of
// an uncompressed AVI would shift the rows read back.
constexpr int kWidth = 18;
constexpr int kHeight = 10;

JobStream AviKeys(int alpha, int sound)
{
    return JobStream()
        .Int(u"OutputFormat", 1)
        .String(u"PublishPrefix", u"Demo"_qs)
        .String(u"AVIOutputPath", TestPath(u"out"_qs))
        .Float(u"AVIFPS", 25)
        .Int(u"AVIWidth", kWidth)
        .Int(u"AVIHeight", kHeight)
        .Dword(u"AVIOutputCodec", 0)
        .Int(u"ProduceAVIAlpha", alpha)
        .Int(u"ProduceSound", sound)
        .Int(u"CaptureImageType", 1);
}

OutputStep RunAviFrames(TestOutputHost& host, CAviOutput& output)
{
    QDir().mkpath(TestPath(u"out"_qs));
    OutputStep step = output.StartEncodingAvi(*host.Project().GetChapterAt(0));
    // The limit ends a run that keeps answering Again; the caller's comparison then fails instead
    // of the test hanging.
    for (int ticks = 0; step == OutputStep::Again && ticks < 1000; ++ticks)
        step = output.EncodeNextAviFrame();
    return step;
}

QString Probe(const QString& path, const QString& stream, const QString& entries)
{
    // With -count_frames ffprobe reads the stream and counts, so the result does not rest on a
    // number in the file's header.
    return ToolOutput(u"ffprobe"_qs, {u"-v"_qs, u"error"_qs, u"-count_frames"_qs, u"-select_streams"_qs, stream,
                                      u"-show_entries"_qs, entries, u"-of"_qs, u"csv=p=0"_qs, path});
}

QByteArray Decoded(const QString& path, const QStringList& format)
{
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_qs,
                 QStringList{u"-v"_qs, u"error"_qs, u"-nostdin"_qs, u"-i"_qs, path} + format + QStringList{u"-"_qs});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    return ffmpeg.readAllStandardOutput();
}

TEST(AviOutput, TwoSecondsAtTwentyFiveFramesHaveFiftyFramesAndTheirSound)
{
    TestOutputHost host(OutputProject(AviKeys(0, 1), {1}, 2000, JobStream().Int(u"CaptureSound", 1)));
    SetCapturedFrames(*host.Project().GetChapterAt(0), 50);
    CFrameStore store(host.Project());
    // Odd frames are left out, as if the capture had dropped them. Red is frame * 5, so frame 2
    // can be told by its value of 10.
    for (int frame = 0; frame < 50; frame += 2)
        StoreFrame(store, frame, qRgb(frame * 5, 60, 200), kWidth, kHeight, frame);
    // Silence, then a tone from 1 s on, as the capture recorded it.
    MakeWav(u"work/audio_0.wav"_qs, 44100, 2, 88200,
            [](int f, int) { return f < 44100 ? 0 : int(8000 * std::sin(f * 0.0627)); });

    CAviOutput output(host, store);
    ASSERT_EQ(RunAviFrames(host, output), OutputStep::Sound);
    ASSERT_EQ(output.EncodeAviAudio(), OutputStep::ChapterDone);
    EXPECT_TRUE(host.errors.empty());
    const QString path = TestPath(u"out/Demo.avi"_qs);
    EXPECT_EQ(output.GetPath(), path);
    EXPECT_EQ(Probe(path, u"v:0"_qs, u"stream=codec_tag_string,nb_read_frames"_qs), u"[0][0][0][0],50"_qs);
    const QByteArray sound = Decoded(path, {u"-map"_qs, u"0:a"_qs, u"-f"_qs, u"s16le"_qs});
    ASSERT_EQ(sound.size(), 88200 * 4);
    const auto* samples = reinterpret_cast<const int16_t*>(sound.constData());
    int firstLoud = -1;
    for (int f = 0; f < 88200 && firstLoud < 0; ++f)
        if (std::abs(samples[f * 2]) > 100)
            firstLoud = f;
    // The margin of 1764 sample frames is one video frame, 44100 / 25.
    EXPECT_NEAR(firstLoud, 44100, 1764);
    // Frame 1 was dropped: it repeats frame 0.
    const QByteArray video =
        Decoded(path, {u"-map"_qs, u"0:v"_qs, u"-f"_qs, u"rawvideo"_qs, u"-pix_fmt"_qs, u"rgb24"_qs});
    const int frameBytes = kWidth * kHeight * 3;
    ASSERT_EQ(video.size(), 50 * frameBytes);
    EXPECT_EQ(video.mid(0, frameBytes), video.mid(frameBytes, frameBytes));
    EXPECT_EQ(uint8_t(video[2 * frameBytes + 5 * 3]), 10);
    EXPECT_EQ(uint8_t(video[2 * frameBytes + 5 * 3 + 2]), 200);
    // The top row is the top of the picture, with the frame's mark in it.
    EXPECT_EQ(uint8_t(video[2 * frameBytes + 2 * 3 + 1]), 255);
}

TEST(AviOutput, WithoutSoundTheFileIsClosedAfterTheLastFrame)
{
    TestOutputHost host(OutputProject(AviKeys(1, 0)));
    host.movieBytes = false;
    SetCapturedFrames(*host.Project().GetChapterAt(0), 3);
    CFrameStore store(host.Project());
    for (int frame = 0; frame < 3; ++frame) {
        StoreFrame(store, frame, qRgb(10, 20, 30), kWidth, kHeight);
        StoreAlpha(store, frame, 100, kWidth, kHeight);
    }
    CAviOutput output(host, store);
    EXPECT_EQ(RunAviFrames(host, output), OutputStep::ChapterDone);
    const QString path = TestPath(u"out/Demo-0001.avi"_qs);
    EXPECT_EQ(Probe(path, u"v:0"_qs, u"stream=nb_read_frames"_qs), u"3"_qs);
    const QByteArray video = Decoded(path, {u"-f"_qs, u"rawvideo"_qs, u"-pix_fmt"_qs, u"bgra"_qs});
    ASSERT_EQ(video.size(), 3 * kWidth * kHeight * 4);
    // Blue 30, green 20, red 10 and the stored mask 100, which is 0x64: the alpha travels as the
    // fourth byte of the video's pixels.
    EXPECT_EQ(video.left(4), QByteArray("\x1e\x14\x0a\x64", 4));
}

TEST(AviOutput, FailuresStopTheRun)
{
    TestOutputHost host(OutputProject(AviKeys(0, 1)));
    SetCapturedFrames(*host.Project().GetChapterAt(0), 2);
    CFrameStore store(host.Project());
    // A codec that is not there.
    host.Project().LoadData(JobStream().Start().Dword(u"AVIOutputCodec", 0x5a5a5a5a).End().Bytes(), nullptr, 0);
    CAviOutput failing(host, store);
    EXPECT_EQ(RunAviFrames(host, failing), OutputStep::Stopped);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], u"Error initialising the AVI file"_qs);
    // A folder that is not there: the message says so.
    host.Project().LoadData(
        JobStream().Start().Dword(u"AVIOutputCodec", 0).String(u"AVIOutputPath", TestPath(u"gone"_qs)).End().Bytes(),
        nullptr, 0);
    CAviOutput nowhere(host, store);
    EXPECT_EQ(RunAviFrames(host, nowhere), OutputStep::Stopped);
    ASSERT_EQ(host.errors.size(), 2u);
    EXPECT_TRUE(host.errors[1].startsWith(u"Error initialising the AVI file\n"_qs)) << host.errors[1].toStdString();
    EXPECT_TRUE(host.errors[1].contains(TestPath(u"gone"_qs))) << host.errors[1].toStdString();
    host.Project().LoadData(JobStream().Start().String(u"AVIOutputPath", TestPath(u"out"_qs)).End().Bytes(), nullptr,
                            0);

    // Stopped by the user halfway, or left before its sound: no file, and an old one stays as it was.
    const QString old = MakeTestFile(u"out/Old.avi"_qs, "old");
    host.Project().LoadData(JobStream().Start().Dword(u"AVIOutputCodec", 0).End().Bytes(), nullptr, 0);
    // The count of progress calls runs on from the earlier encodings, so the limit has to be set
    // relative to it.
    host.cancelAfter = host.progressCalls + 2;
    {
        // The inner block destroys the output before the files are looked at, so whatever its
        // destructor does has been done by then.
        CAviOutput cancelled(host, store);
        EXPECT_EQ(RunAviFrames(host, cancelled), OutputStep::Stopped);
    }
    // The runs here do not reach a limit this high, so the next one gets to its sound step and is
    // left there.
    host.cancelAfter = 1 << 30;
    {
        CAviOutput unfinished(host, store);
        EXPECT_EQ(RunAviFrames(host, unfinished), OutputStep::Sound);
    }
    EXPECT_FALSE(QFile::exists(TestPath(u"out/Demo.avi"_qs)));
    host.Project().LoadData(JobStream().Start().String(u"PublishPrefix", u"Old"_qs).End().Bytes(), nullptr, 0);
    host.cancelAfter = host.progressCalls + 2;
    {
        CAviOutput cancelled(host, store);
        EXPECT_EQ(RunAviFrames(host, cancelled), OutputStep::Stopped);
    }
    // The prefix now leads to the existing file, and the cancelled run must leave its bytes alone.
    EXPECT_EQ(FileBytes(old), "old");
}

TEST(AviOutput, AChapterWhoseSoundCannotBeReadLeavesNoFile)
{
    TestOutputHost host(OutputProject(AviKeys(0, 1), {1}, 1000, JobStream().Int(u"CaptureSound", 1)));
    SetCapturedFrames(*host.Project().GetChapterAt(0), 2);
    CFrameStore store(host.Project());
    MakeTestFile(u"work/audio_0.wav"_qs, "not a sound");
    CAviOutput output(host, store);
    // The frames are encoded without a look at the sound file, so the broken one is not noticed
    // until EncodeAviAudio.
    ASSERT_EQ(RunAviFrames(host, output), OutputStep::Sound);
    EXPECT_EQ(output.EncodeAviAudio(), OutputStep::Stopped);
    EXPECT_EQ(host.errors, std::vector<QString>{u"Error opening a sound source for mixing"_qs});
    // The output is still alive here, so the stopped sound step must itself leave no file, without
    // help from the destructor.
    EXPECT_FALSE(QFile::exists(TestPath(u"out/Demo.avi"_qs)));
}

} // namespace
} // namespace zanvo
