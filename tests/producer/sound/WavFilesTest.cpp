/*
 * Checks that WAV files are read by their markers and in buffers of the size asked, and that an
 * MP3 file turns into a WAV file. Le and Format put headers together byte by byte, so the cases
 * can hold sizes and formats that do not fit the data. ReadWavInfo and CWavStreamFile get the same
 * files and must agree on which to accept.
 */
#include "producer/sound/WavFiles.h"
#include "producer/OutputFixtures.h"

namespace zanvo {
namespace {

// Writes the low bytes of the value, lowest first. Higher bits are dropped: 80000 in two bytes
// becomes 14464.
QByteArray Le(uint32_t value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i) & 0xFF));
    return out;
}

// A format record of `size` bytes (16 or more) with the tag, channels, rate and bits.
QByteArray Format(int size, int tag, int channels, int rate, int bits)
{
    QByteArray fmt = Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
                     Le(channels * bits / 8, 2) + Le(bits, 2);
    // What goes beyond the 16 known bytes is junk that a reader has to skip.
    fmt.append(size - 16, '\x7f');
    return "fmt " + Le(size, 4) + fmt;
}

TEST(WavFiles, ReadersFindTheMarkersAndTrustNoSize)
{
    const QByteArray samples(400, '\x11');
    // Accepted cases carry 400 data bytes, so blocks of 4 bytes give 100 frames and blocks of 2
    // give 200. Two refusals rest on the block size: 40000 channels of 2 bytes make 80000, more
    // than its 16-bit field holds, and a mono sample of 4 bits makes 4 / 8 = 0 bytes.
    const struct {
        const char* name;
        QByteArray bytes;
        bool read;
        int frames;
    } cases[] = {
        {"plain", BuildWavHeader(2, 44100, 2, 400) + samples, true, 100},
        {"long format and a fact chunk",
         "RIFF" + Le(0, 4) + "WAVE" + Format(18, 1, 1, 22050, 16) + "fact" + Le(4, 4) + Le(200, 4) + "data" +
             Le(400, 4) + samples,
         true, 200},
        {"no RIFF", "junkWAVE.." + Format(16, 1, 2, 8000, 8) + "..data" + Le(400, 4) + samples, true, 200},
        {"data longer than the file", BuildWavHeader(2, 44100, 2, 4000000) + samples, true, 100},
        {"not PCM", "RIFF" + Le(0, 4) + "WAVE" + Format(16, 3, 2, 44100, 32) + "data" + Le(400, 4) + samples, false, 0},
        {"no data", "RIFF" + Le(0, 4) + "WAVE" + Format(16, 1, 2, 44100, 16), false, 0},
        {"format past the end", "RIFFxxxxWAVEfmt " + Le(0x7fffffff, 4) + samples, false, 0},
        {"frames past the block size",
         "RIFF" + Le(0, 4) + "WAVE" + Format(16, 1, 40000, 1000, 16) + "data" + Le(4, 4) + "abcd", false, 0},
        {"bits below 8", "RIFF" + Le(0, 4) + "WAVE" + Format(16, 1, 1, 44100, 4) + "data" + Le(4, 4) + "abcd", false,
         0},
    };
    for (const auto& c : cases) {
        const QString path = MakeTestFile(QString::fromLatin1(c.name) + u".wav"_qs, c.bytes);
        WavInfo info;
        EXPECT_EQ(ReadWavInfo(path, info), c.read) << c.name;
        // A refused file must leave the frame count at 0.
        EXPECT_EQ(info.frameCount, c.frames) << c.name;
        CWavStreamFile stream;
        EXPECT_EQ(stream.Open(path), c.read) << c.name;
        if (!c.read)
            continue;
        // This holds too where the header claims 4000000 bytes: the size is cut to what the file
        // has.
        EXPECT_EQ(info.dataBytes, 400) << c.name;
        // More frames than the cases hold, so one buffer takes all the data and the next call
        // gives nothing.
        stream.SetBufferFrames(100000);
        const auto buffer = stream.ReadBuffer();
        ASSERT_TRUE(buffer) << c.name;
        EXPECT_EQ(buffer->GetSize(), 400) << c.name;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer->GetData()), 400), samples) << c.name;
        EXPECT_FALSE(stream.ReadBuffer()) << c.name;
    }
}

TEST(WavFiles, ReadsInBuffersOfTheFramesAsked)
{
    const QString path = MakeWav(u"ramp.wav"_qs, 44100, 2, 1000, [](int f, int c) { return f * 2 + c; });
    CWavStreamFile stream;
    ASSERT_TRUE(stream.Open(path));
    EXPECT_EQ(stream.GetFormat().blockAlign, 4);
    stream.SetBufferFrames(300);
    std::vector<int> sizes;
    while (const auto buffer = stream.ReadBuffer())
        sizes.push_back(buffer->GetSize());
    // 300 frames of 4 bytes are 1200 bytes. After three such buffers 100 frames remain, so the
    // last has 400.
    EXPECT_EQ(sizes, (std::vector<int>{1200, 1200, 1200, 400}));
}

TEST(WavFiles, AnMp3FileBecomesAWavFileOfItsSound)
{
    const QString wav =
        MakeWav(u"tone.wav"_qs, 44100, 2, 44100, [](int f, int) { return int(9000 * std::sin(f * 0.05)); });
    const QString mp3 = TestPath(u"tone.mp3"_qs);
    ToolOutput(u"ffmpeg"_qs, {u"-v"_qs, u"error"_qs, u"-nostdin"_qs, u"-i"_qs, wav, mp3});
    ASSERT_TRUE(QFile::exists(mp3));
    EXPECT_NEAR(ReadMp3LengthMs(mp3), 1000, 60);

    WavInfo format;
    int calls = 0;
    // Counts the calls and answers true, which lets the conversion go on. An answer of false stops
    // it, as the last conversion here does.
    const auto progress = [&](float, const QString&) { return ++calls > 0; };
    const QString converted = TestPath(u"converted.wav"_qs);
    ASSERT_TRUE(ConvertMp3ToWav(mp3, converted, format, progress, u"mp3"_qs));
    EXPECT_EQ(format.sampleRate, 44100);
    EXPECT_EQ(format.channels, 2);
    // MP3 codes sound in frames of 1152 samples, so the length may grow by padding; 2600 samples
    // are about 59 ms.
    EXPECT_NEAR(format.frameCount, 44100, 2600);
    WavInfo read;
    ASSERT_TRUE(ReadWavInfo(converted, read));
    EXPECT_EQ(read.frameCount, format.frameCount);
    EXPECT_GT(calls, 0);

    // Not an MP3, or stopped by the user: no file.
    const QString broken = MakeTestFile(u"broken.mp3"_qs, QByteArray(3000, 'x'));
    EXPECT_FALSE(ConvertMp3ToWav(broken, TestPath(u"b.wav"_qs), format, progress, {}));
    EXPECT_FALSE(QFile::exists(TestPath(u"b.wav"_qs)));
    EXPECT_EQ(ReadMp3LengthMs(broken), 0);
    EXPECT_FALSE(ConvertMp3ToWav(mp3, TestPath(u"c.wav"_qs), format, [](float, const QString&) { return false; }, {}));
    EXPECT_FALSE(QFile::exists(TestPath(u"c.wav"_qs)));
}

} // namespace
} // namespace zanvo
