#include "codecs/SoundEncoders.h"
#include "codecs/FlvFile.h"
#include "codecs/Mp3Formats.h"
#include "codecs/SoundDecomp.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gmock/gmock.h>

#include <cmath>

namespace zanvo {

namespace {

using Samples = std::vector<int16_t>;

// Collects the bits as bytes, most significant first.
class ByteSink final : public SoundBitSink {
public:
    void WriteBits(uint32_t value, int count) override
    {
        for (int i = count - 1; i >= 0; --i) {
            if (m_used % 8 == 0)
                bytes.push_back(0);
            if (value >> i & 1)
                bytes.back() |= uint8_t(0x80 >> (m_used % 8));
            ++m_used;
        }
    }
    std::vector<uint8_t> bytes;
    int Bits() const { return m_used; }

private:
    int m_used = 0;
};

Samples Tone(int frames, int channels, double amplitude = 12000)
{
    Samples samples(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i * channels + c)] = int16_t(amplitude * std::sin(i * (0.03 + 0.02 * c)));
    return samples;
}

Samples DecodeAdpcm(const std::vector<uint8_t>& bytes, int frames, int channels)
{
    CAdpcmDecomp decoder;
    decoder.Setup({int(SoundCompression::Adpcm) | (channels == 2 ? 1 : 0) | 2, frames, bytes}, true);
    Samples out(size_t(frames) * size_t(channels));
    decoder.Decompress(out.data(), frames);
    return out;
}

double RootMeanSquare(const Samples& a, const Samples& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * double(a[i] - b[i]);
    return std::sqrt(sum / double(a.size()));
}

} // namespace

// Our decoder, which follows the format, hears what was encoded, for every code size.
TEST(SoundEncoders, AdpcmDecodesBackCloseToTheSource)
{
    for (const int channels : {1, 2})
        for (int bits = 2; bits <= 5; ++bits) {
            SCOPED_TRACE(channels * 10 + bits);
            const Samples source = Tone(9000, channels);
            ByteSink sink;
            EXPECT_TRUE(EncodeAdpcm(sink, 9000, channels, source.data(), bits, true));
            const Samples decoded = DecodeAdpcm(sink.bytes, 9000, channels);
            // Each packet starts with its sample as it is.
            EXPECT_EQ(decoded[0], source[0]);
            EXPECT_EQ(decoded[size_t(4096 * channels)], source[size_t(4096 * channels)]);
            EXPECT_LT(RootMeanSquare(source, decoded), bits == 2 ? 2500 : 900 >> (bits - 3));
        }
}

TEST(SoundEncoders, AdpcmStartsAPacketEvery4096Frames)
{
    const int packetBits = 16 + 6 + 4095 * 4;
    for (const int frames : {4096, 4097}) {
        const Samples source = Tone(frames, 1);
        ByteSink sink;
        EncodeAdpcm(sink, frames, 1, source.data(), 4, true);
        EXPECT_EQ(sink.Bits(), 2 + packetBits + (frames == 4097 ? 22 : 0));
    }
    // A jump far beyond the largest start step still starts at index 63.
    const Samples jump = {-32768, 32767, 0};
    ByteSink sink;
    EncodeAdpcm(sink, 3, 1, jump.data(), 2, false);
    EXPECT_EQ(sink.bytes[0], 0x80);
    EXPECT_EQ(sink.bytes[1], 0x00);
    EXPECT_EQ(sink.bytes[2] >> 2, 63);
}

// ffmpeg reads the FLV audio tag that an ADPCM run also writes, to the same samples as our decoder.
TEST(SoundEncoders, AdpcmFlvTagIsReadByFfmpeg)
{
    const QString path = TestPath("adpcm.flv");
    const Samples source = Tone(11025, 1);
    ByteSink sink;
    {
        FlvFileWriter writer;
        ASSERT_TRUE(bool(writer.Open(path)));
        writer.WriteFileHeader(false, true);
        writer.WriteOnMetaData(0, 1, 0, 0, 0, 1, true);
        writer.EndMetadataTag();
        const AdpcmFlvTag tag{&writer, 0, 1, 11025, 2};
        ASSERT_TRUE(EncodeAdpcm(sink, 11025, 1, source.data(), 4, true, &tag));
        ASSERT_TRUE(bool(writer.Close()));
    }
    const QString raw = path + ".pcm";
    ASSERT_EQ(QProcess::execute(
                  "ffmpeg", {"-v", "error", "-xerror", "-nostdin", "-y", "-i", path, "-f", "s16le", "-ac", "1", raw}),
              0);
    const QByteArray bytes = FileBytes(raw);
    // The bits that pad the last byte may make one more sample.
    ASSERT_GE(bytes.size(), 11025 * 2);
    ASSERT_LE(bytes.size(), 11026 * 2);
    Samples theirs(11025);
    std::memcpy(theirs.data(), bytes.constData(), theirs.size() * 2);
    EXPECT_EQ(theirs, DecodeAdpcm(sink.bytes, 11025, 1));
}

// The FLV tag's buffer has a fixed size; a run too long for it writes no cut tag and says so.
TEST(SoundEncoders, AdpcmRunTooLongForOneTagFails)
{
    const QString path = TestPath("long.flv");
    FlvFileWriter writer;
    ASSERT_TRUE(bool(writer.Open(path)));
    writer.WriteFileHeader(false, true);
    const int frames = 850'000; // two channels of five bits: more than a million bytes
    const Samples source(size_t(frames) * 2, 0);
    ByteSink sink;
    const AdpcmFlvTag tag{&writer, 0, 1, 44100, 2};
    EXPECT_FALSE(EncodeAdpcm(sink, frames, 2, source.data(), 5, true, &tag));
    EXPECT_EQ(writer.AudioSize(), 0u);
    EXPECT_GT(sink.bytes.size(), 1'000'000u);
}

TEST(SoundEncoders, ByteQueueKeepsToItsCapacity)
{
    ByteQueue queue;
    EXPECT_FALSE(queue.Exists());
    queue.Create(4);
    EXPECT_EQ(queue.Write("abcdef", 6), 4);
    char out[8] = {};
    EXPECT_EQ(queue.Read(out, 3), 3);
    EXPECT_EQ(std::string(out, 3), "abc");
    EXPECT_EQ(queue.Write("gh", 2), 2);
    EXPECT_EQ(queue.Fill(), 3);
    EXPECT_EQ(queue.Read(out, 8), 3);
    EXPECT_EQ(std::string(out, 3), "dgh");
    EXPECT_EQ(queue.Fill(), 0);
}

// A sound encoded call by call, as the stream writer does, decodes to the sound after the delay that was measured.
TEST(SoundEncoders, Mp3EncodesInPiecesAndTellsItsDelay)
{
    RebuildMp3FormatList();
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const int rate = 22050;
        const int perCall = 1470; // a movie frame at 15 frames per second
        const int calls = 20;
        const int format = FindBestMp3Format(rate, channels, 0, {}, uint32_t(-1));
        ASSERT_NE(format, kNoMp3Format);
        const Samples source = Tone(perCall * calls, channels);
        Mp3EncoderStream stream;
        ByteQueue fifo;
        // A capacity that holds no whole number of frames loses nothing either.
        fifo.Create((perCall + 1) * channels * 2 + 1);
        QByteArray encoded;
        int delay = -1;
        int consumed = 0;
        for (int call = 0; call < calls; ++call) {
            const Mp3EncodeResult result = EncodeMp3(stream, fifo, call == calls - 1, rate, perCall, channels,
                                                     source.data() + ptrdiff_t(call) * perCall * channels, format);
            if (call == 0)
                delay = result.delay;
            else
                EXPECT_EQ(result.delay, 0);
            encoded += result.bytes;
            consumed += result.consumedFrames;
        }
        EXPECT_FALSE(stream.IsOpen());
        // All of the sound and the half second of padding went in.
        EXPECT_EQ(consumed, perCall * calls + rate / 2);
        // The encoder and decoder together hold back a little over a thousand samples.
        EXPECT_GT(delay, 1000);
        EXPECT_LT(delay, 3000);

        CMp3Decomp decoder;
        const int frames = perCall * calls;
        decoder.Setup({int(SoundCompression::Mp3) | 0x08 | 2 | (channels == 2 ? 1 : 0), frames,
                       std::span(reinterpret_cast<const uint8_t*>(encoded.constData()), size_t(encoded.size())), delay},
                      true);
        Samples decoded(size_t(frames) * size_t(channels));
        decoder.Decompress(decoded.data(), frames);
        // Close to the source once the encoder has settled, seen through its delay.
        const Samples settledSource(source.begin() + 4000 * channels, source.end() - 4000 * channels);
        const Samples settledDecoded(decoded.begin() + 4000 * channels, decoded.end() - 4000 * channels);
        EXPECT_LT(RootMeanSquare(settledSource, settledDecoded), 1500);
    }
}

TEST(SoundEncoders, Mp3WithoutAFormatGivesNothing)
{
    RebuildMp3FormatList({});
    Mp3EncoderStream stream;
    ByteQueue fifo;
    fifo.Create(400);
    const Samples source = Tone(1000, 1);
    const Mp3EncodeResult result = EncodeMp3(stream, fifo, true, 22050, 1000, 1, source.data(), 0);
    EXPECT_TRUE(result.bytes.isEmpty());
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(MeasureMp3Delay(22050, 1, fifo, 0), 0);
    RebuildMp3FormatList();
}

} // namespace zanvo
