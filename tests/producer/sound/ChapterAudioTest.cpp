/*
 * Checks how a chapter's mix is put together from the recordings of its movie items and from its
 * soundtrack. Each test sets up a project and sound files on disk, hands the project to a
 * TestOutputHost and calls Mix, which runs BuildChapterAudio with a fresh mixer and reads mix.wav
 * back. The samples show where a source was placed, and the host keeps the errors reported.
 */
#include "producer/sound/ChapterAudio.h"
#include "producer/OutputFixtures.h"
#include "producer/sound/SoundMixer.h"

namespace zanvo {
namespace {

JobStream SoundKeys(int produceSound)
{
    return JobStream().Int(u"OutputFormat", 1).Float(u"AVIFPS", 25).Int(u"ProduceSound", produceSound);
}

// Builds the chapter's mix into mix.wav and answers its samples, or nothing when no file was written.
std::optional<std::vector<int16_t>> Mix(TestOutputHost& host, bool expectBuilt = true)
{
    CSoundMixer mixer;
    mixer.Init(44100, 16, 2, false);
    const QString path = TestPath(u"work/mix.wav"_qs);
    EXPECT_EQ(BuildChapterAudio(host, mixer, host.Project().GetChapterAt(0), path, true, false), expectBuilt);
    if (!QFile::exists(path))
        return std::nullopt;
    // The first 44 bytes are the WAV header. After it come 16-bit samples, left and right in turn,
    // so frame f starts at index 2 * f.
    const QByteArray bytes = FileBytes(path).mid(44);
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

TEST(ChapterAudio, WithoutSoundOrSourcesNothingIsWritten)
{
    for (const int produce : {0, 1}) {
        TestOutputHost host(OutputProject(SoundKeys(produce)));
        MakeTestFile(u"work/mix.wav"_qs, "an earlier chapter's");
        // With sound off the earlier file is left alone and Mix finds it; with sound on but no
        // sources it is removed and Mix gives nothing. Both count as built.
        EXPECT_EQ(Mix(host).has_value(), produce == 0) << produce;
        EXPECT_TRUE(host.errors.empty());
    }
}

TEST(ChapterAudio, PutsEachRecordingAtItsItemMovedEarlierByItsLag)
{
    // Two movie items of 0.5 s; the second one's recording lags 250 ms behind its pictures.
    TestOutputHost host(OutputProject(SoundKeys(1), {2}, 500, JobStream().Int(u"CaptureSound", 1)));
    CChapter& chapter = *host.Project().GetChapterAt(0);
    dynamic_cast<CSwfChapterItem&>(*chapter.GetItemAt(1)).SetAudioDelay(250);
    MakeWav(u"work/audio_0.wav"_qs, 44100, 2, 22050, [](int, int) { return 100; });
    // A single spike in the first frame marks where this recording lands in the mix.
    MakeWav(u"work/audio_1.wav"_qs, 44100, 2, 22050, [](int f, int) { return f == 0 ? 5000 : 0; });
    const auto samples = Mix(host);
    ASSERT_TRUE(samples);
    // The second item starts at frame 22050, its recording 11025 frames before.
    EXPECT_EQ(samples->size(), 2u * 33075);
    // The spike's 5000 plus 100 from the first recording, which still sounds here. At frame 22050
    // that one is over.
    EXPECT_EQ((*samples)[2 * 11025], 5100);
    EXPECT_EQ((*samples)[2 * 22050], 0);
    EXPECT_FALSE(QFile::exists(TestPath(u"work/audio_inp_1.wav"_qs)));
}

TEST(ChapterAudio, MixesAnMp3ChapterSoundtrackAndReportsMissingOnes)
{
    const QString wav =
        MakeWav(u"tone.wav"_qs, 44100, 1, 44100, [](int f, int) { return int(9000 * std::sin(f * 0.05)); });
    const QString mp3 = TestPath(u"tone.mp3"_qs);
    ToolOutput(u"ffmpeg"_qs, {u"-v"_qs, u"error"_qs, u"-nostdin"_qs, u"-i"_qs, wav, mp3});
    ASSERT_TRUE(QFile::exists(mp3));
    for (const QString& soundtrack : {mp3, TestPath(u"missing.wav"_qs)}) {
        const bool missing = soundtrack.endsWith(u"missing.wav");
        auto project = OutputProject(SoundKeys(1), {1}, 1000, JobStream().Int(u"CaptureSound", 0));
        const QByteArray chapterKeys =
            JobStream().Int(u"HaveSoundtrack", 1).String(u"SoundtrackPath", soundtrack).Bytes();
        // The chapter's keys, read again over the loaded project.
        CArchive ar(chapterKeys + JobStream().End().Bytes());
        // This has to come before the move below, which gives the project to the host.
        project->GetChapterAt(0)->SerializeKeyed(ar);
        TestOutputHost host(std::move(project));
        const auto samples = Mix(host, !missing);
        if (missing) {
            EXPECT_EQ(host.errors, std::vector<QString>{u"The chapter soundtrack file was not found"_qs});
            continue;
        }
        ASSERT_TRUE(samples);
        // The mix is as long as the chapter, 1000 ms or 44100 stereo frames, even if MP3 coding
        // padded the sound.
        EXPECT_EQ(samples->size(), 2u * 44100);
        EXPECT_GT(*std::max_element(samples->begin(), samples->end()), 7000);
    }
}

} // namespace
} // namespace zanvo
