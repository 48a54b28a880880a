/*
 * Checks the mixer and its WAV sources by feeding them short files of known sample values and
 * comparing the blocks that come out. Source reads a file's format and wraps the file as a
 * CWavFileSource, which the mixer takes over in AddSource and converts where its format differs.
 * The tests then read a source block by block, or let the mixer prescan, mix or write. Samples
 * turns the bytes of a block into 16-bit values.
 */
#include "producer/sound/SoundMixer.h"
#include "producer/OutputFixtures.h"
#include "producer/support/FileHelpers.h"

namespace zanvo {
namespace {

// A source of a WAV file made for the test; its copy lives beside it.
std::unique_ptr<CWavFileSource> Source(const QString& path, int start, int length, bool loop)
{
    WavInfo info;
    EXPECT_TRUE(ReadWavInfo(path, info));
    return std::make_unique<CWavFileSource>(info.sampleRate, info.channels, info.bytesPerSample, start, length, loop,
                                            path, RemoveExtension(path) + u"_inp.wav"_qs, info.dataBytes);
}

std::vector<int16_t> Samples(const QByteArray& block, int offset = 0)
{
    std::vector<int16_t> samples((block.size() - offset) / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), block.constData() + offset, samples.size() * 2);
    return samples;
}

TEST(SoundMixer, ScalesOnlyBlocksWhereSeveralSourcesSound)
{
    CSoundMixer mixer;
    mixer.Init(44100, 16, 2, false);
    const QString loud = MakeWav(u"loud.wav"_qs, 44100, 2, 8192, [](int, int) { return 20000; });
    mixer.AddSource(Source(loud, 0, 8192, false), true);
    mixer.AddSource(Source(MakeWav(u"loud2.wav"_qs, 44100, 2, 4096, [](int, int) { return 20000; }), 0, 4096, false),
                    true);
    EXPECT_EQ(mixer.GetLength(), 8192);
    // The prescan finds the highest sum of the sources. Mixing still starts at the first frame
    // after it.
    mixer.PrescanPeaks();
    EXPECT_EQ(mixer.GetHighest(), 40000);
    // Both sources sound in the first 4096 frames and add up to 40000, so the block is scaled by
    // 32765 / 40000 and its peak becomes 32765.
    EXPECT_EQ(Samples(mixer.GetMixedBlock(4096))[0], int16_t(40000 * 32765.0 / 40000));
    // Only the first source is left: no scaling, but the limit.
    EXPECT_EQ(Samples(mixer.GetMixedBlock(4096))[0], 20000);

    CSoundMixer single;
    single.Init(44100, 16, 1, false);
    single.AddSource(
        Source(MakeWav(u"edge.wav"_qs, 44100, 1, 2, [](int f, int) { return f == 0 ? 32767 : -32768; }), 0, 2, false),
        true);
    single.PrescanPeaks();
    // The limit is 32765 on both sides, so even a single source is cut at the extremes.
    EXPECT_EQ(Samples(single.GetMixedBlock(2)), (std::vector<int16_t>{32765, -32765}));
}

TEST(SoundMixer, PlacesLoopsAndEndsSources)
{
    const QString second = MakeWav(u"second.wav"_qs, 1000, 1, 1000, [](int f, int) { return f + 1; });
    // Starts at frame 10000. The blocks from 0 and from 4096 lie before that and come back empty.
    // The third begins at frame 8192, so the file's first sample, 1, sits at index 1808 behind
    // zeros.
    CWavFileSource late(1000, 1, 2, 10000, 1000, false, second, TestPath(u"late.wav"_qs), 2000);
    EXPECT_TRUE(late.ReadBlock(4096).isEmpty());
    EXPECT_TRUE(late.ReadBlock(4096).isEmpty());
    const std::vector<int16_t> block = Samples(late.ReadBlock(4096));
    ASSERT_EQ(block.size(), 4096u);
    EXPECT_EQ(block[10000 - 8192 - 1], 0);
    EXPECT_EQ(block[10000 - 8192], 1);

    for (const bool loop : {false, true}) {
        CWavFileSource source(1000, 1, 2, 0, 5000, loop, second, TestPath(u"copy.wav"_qs), 2000);
        std::vector<int16_t> all;
        // An empty block can also mean that a source has not begun yet; reading until one comes
        // works because this source starts at 0.
        for (QByteArray part; !(part = source.ReadBlock(1000)).isEmpty();) {
            const auto samples = Samples(part);
            all.insert(all.end(), samples.begin(), samples.end());
        }
        // The length of 5000 is an upper limit: without looping the source ends with the file's
        // 1000 frames, with looping the file plays five times.
        EXPECT_EQ(all.size(), loop ? 5000u : 1000u);
        EXPECT_EQ(all.back(), 1000);
        EXPECT_EQ(std::count(all.begin(), all.end(), int16_t(1)), loop ? 5 : 1);
    }
    EXPECT_FALSE(QFile::exists(TestPath(u"copy.wav"_qs)));
}

TEST(SoundMixer, ConvertsEightBitMonoAtHalfTheRate)
{
    QByteArray data;
    // Samples of 8 bits are unsigned in WAV files, so 255 and 0 are the two extremes.
    for (int i = 0; i < 5000; ++i)
        data.append(char(i % 2 == 0 ? 255 : 0));
    const QString path = MakeTestFile(u"eight.wav"_qs, BuildWavHeader(1, 22050, 1, uint32_t(data.size())) + data);
    CSoundMixer mixer;
    mixer.Init(44100, 16, 2, false);
    auto source = Source(path, 0, 100000, false);
    // Moving the pointer passes on ownership but leaves the object in place, so this reference
    // holds as long as the mixer keeps the source.
    CWavFileSource& converted = *source;
    mixer.AddSource(std::move(source), true);
    EXPECT_EQ(converted.GetSampleRate(), 44100);
    EXPECT_EQ(converted.GetChannels(), 2);
    EXPECT_EQ(converted.GetBytesPerSample(), 2);
    // Blocks of 4096 and 904 source frames, each doubled.
    EXPECT_EQ(converted.GetFileFrames(), 8192 + 1808);
    const auto samples = Samples(converted.ReadBlock(4));
    // Each source frame gives two, the second halfway to the next one, and both channels get the
    // same value: 32767, 0, -32768, 0.
    EXPECT_EQ(samples, (std::vector<int16_t>{32767, 32767, 0, 0, -32768, -32768, 0, 0}));
    EXPECT_FALSE(QFile::exists(TestPath(u"eight_inpcrc.wav"_qs)));
}

TEST(SoundMixer, WritesTheMixAndItsHeader)
{
    CSoundMixer empty;
    empty.Init(44100, 16, 2, false);
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetStoredLength(), 1);
    const QString path = TestPath(u"mix.wav"_qs);
    ASSERT_TRUE(empty.WriteWav(path, true, 2000));
    // Read from the lowest byte up this is 352800, the data size of 2000 ms at 44100 frames of 4
    // bytes. A mix without sources is still written at the length asked.
    EXPECT_EQ(FileBytes(path).mid(40, 4), QByteArray::fromHex("20620500"));
    EXPECT_EQ(FileBytes(path).size(), 44 + 352800);

    CSoundMixer headed;
    headed.Init(44100, 16, 2, true);
    headed.AddSource(Source(MakeWav(u"one.wav"_qs, 44100, 2, 5000, [](int, int) { return 7; }), 0, 5000, false), true);
    const QByteArray first = headed.GetMixedBlock(4096);
    ASSERT_EQ(first.size(), 4096 * 4);
    EXPECT_EQ(first.left(4), "RIFF");
    // The header counts as part of the block: its 44 bytes take the room of 11 frames, which
    // leaves 4096 - 11 = 4085.
    EXPECT_EQ(Samples(first, 44).size(), 4085u * 2);
    EXPECT_EQ(Samples(headed.GetMixedBlock(10))[0], 7);
}

} // namespace
} // namespace zanvo
