#include "codecs/FlvVideoEncoder.h"
#include "codecs/AviWriter.h"
#include "codecs/FlvFile.h"
#include "codecs/H263PictureDecoder.h"
#include "codecs/ScreenVideo.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace zanvo {

namespace {

const uint8_t* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

// Frames of ffmpeg's moving test picture as BGRA, top row first.
std::vector<QByteArray> SourceFrames(int width, int height, int count)
{
    const QString raw = TestPath(QStringLiteral("source-%1x%2.bgra").arg(width).arg(height));
    // The test picture comes in even sizes only: an odd one is cut from the next even size.
    const QString even = QStringLiteral("%1x%2").arg((width + 1) / 2 * 2).arg((height + 1) / 2 * 2);
    EXPECT_EQ(QProcess::execute(
                  "ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=size=" + even + ":rate=10",
                             "-vf", QStringLiteral("format=bgra,crop=%1:%2:0:0").arg(width).arg(height), "-frames:v",
                             QString::number(count), "-pix_fmt", "bgra", "-f", "rawvideo", raw}),
              0);
    const QByteArray bytes = FileBytes(raw);
    const qsizetype frameBytes = qsizetype(width) * height * 4;
    std::vector<QByteArray> frames;
    for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
        frames.push_back(bytes.mid(at, frameBytes));
    return frames;
}

// The planes of a picture cut to its size, as ffmpeg puts out yuv420p.
QByteArray Planes(const uint8_t* y, const uint8_t* u, const uint8_t* v, int lumaStride, int width, int height)
{
    QByteArray planes;
    for (int r = 0; r < height; ++r)
        planes.append(reinterpret_cast<const char*>(y) + r * lumaStride, width);
    for (const uint8_t* plane : {u, v})
        for (int r = 0; r < (height + 1) / 2; ++r)
            planes.append(reinterpret_cast<const char*>(plane) + r * (lumaStride / 2), (width + 1) / 2);
    return planes;
}

double Psnr(const QByteArray& a, const QByteArray& b)
{
    double squares = 0;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int d = uint8_t(a[i]) - uint8_t(b[i]);
        squares += d * d;
    }
    const double mean = squares / double(std::max<qsizetype>(1, std::min(a.size(), b.size())));
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

struct Encoded {
    QString path;
    std::vector<QByteArray> pictures;
    std::vector<bool> keys;
    std::vector<QByteArray> references; // the encoder's own reconstruction of each picture
};

// Encodes the frames into an FLV; a key frame every keyInterval frames, the caller deciding.
Encoded EncodeToFlv(const QString& name, const std::vector<QByteArray>& frames, int width, int height,
                    int bytesPerFrame, int quality, bool deepMotion, int keyInterval)
{
    Encoded result;
    result.path = TestPath(name + ".flv");
    FlvFileWriter writer;
    EXPECT_TRUE(bool(writer.Open(result.path)));
    writer.WriteFileHeader(true, false);
    writer.WriteOnMetaData(10, frames.size() / 10.0, width, height, kFlvCodecH263, 0, true);
    writer.EndMetadataTag();
    FlvVideoFrameEncoder encoder;
    EXPECT_TRUE(encoder.Open(kFlvCodecH263, width, height, int(frames.size()), -keyInterval, bytesPerFrame, quality,
                             deepMotion));
    for (size_t i = 0; i < frames.size(); ++i) {
        const bool key = i % size_t(keyInterval) == 0;
        EXPECT_TRUE(encoder.EncodeH263(Bytes(frames[i]), key));
        EXPECT_EQ(encoder.LastWasKeyFrame(), key);
        result.pictures.push_back(encoder.Output());
        result.keys.push_back(key);
        writer.WriteVideoTag(i / 10.0, key, kFlvCodecH263, Bytes(encoder.Output()), int(encoder.Output().size()));
    }
    EXPECT_TRUE(bool(writer.Close()));
    return result;
}

// ffmpeg's decoding, which must not complain of anything.
QByteArray FfmpegYuv(const QString& path)
{
    const QString raw = path + ".yuv";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "flv", "-i", path, "-f", "rawvideo", "-pix_fmt",
                            "yuv420p", raw});
    EXPECT_TRUE(ffmpeg.waitForFinished(60'000));
    EXPECT_EQ(ffmpeg.exitCode(), 0);
    EXPECT_EQ(ffmpeg.readAllStandardError(), QByteArray());
    return FileBytes(raw);
}

// The source as ffmpeg turns BGRA into studio-range yuv420p.
QByteArray SourceYuv(int width, int height)
{
    const QString raw = TestPath(QStringLiteral("source-%1x%2.bgra").arg(width).arg(height));
    const QString out = raw + ".yuv";
    EXPECT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s",
                                           QStringLiteral("%1x%2").arg(width).arg(height), "-i", raw, "-f", "rawvideo",
                                           "-pix_fmt", "yuv420p", out}),
              0);
    return FileBytes(out);
}

} // namespace

// ffmpeg is the judge: it decodes our key and inter frames without complaint, close to the source, and our own
// decoder puts out nearly what it does.
TEST(FlvVideoEncoder, FfmpegDecodesWhatWeEncode)
{
    struct Case {
        const char* name;
        int width, height, bytesPerFrame, quality;
        bool deepMotion;
        double minimumPsnr;
        int frames = 12;
        int keyInterval = 6;
    };
    const Case cases[] = {
        {"fixed", 176, 144, 0, 80, false, 30},
        {"rate", 176, 144, 2500, 50, false, 27},
        // Quantiser 1 makes levels that only the escape of 11 bits holds.
        {"fine", 176, 144, 0, 100, false, 40},
        // Sizes of no whole macroblocks, an odd width and height, and the deep search.
        {"odd", 101, 67, 0, 70, true, 28},
        // Sixty inter pictures after one key frame: ffmpeg's reference must not drift from ours.
        {"long", 176, 144, 0, 80, false, 30, 61, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QByteArray> frames = SourceFrames(c.width, c.height, c.frames);
        ASSERT_EQ(frames.size(), size_t(c.frames));
        const Encoded encoded =
            EncodeToFlv(c.name, frames, c.width, c.height, c.bytesPerFrame, c.quality, c.deepMotion, c.keyInterval);
        const QByteArray theirs = FfmpegYuv(encoded.path);
        const QByteArray source = SourceYuv(c.width, c.height);
        ASSERT_EQ(theirs.size(), source.size());
        EXPECT_GT(Psnr(theirs, source), c.minimumPsnr);

        H263PictureDecoder decoder;
        QByteArray ours;
        for (const QByteArray& picture : encoded.pictures) {
            ASSERT_TRUE(decoder.DecodePicture(Bytes(picture), int(picture.size()), false));
            ours += Planes(decoder.Y(), decoder.U(), decoder.V(), decoder.LumaStride(), c.width, c.height);
        }
        ASSERT_EQ(ours.size(), theirs.size());
        // Both decoders differ only by the rounding of their inverse transforms, never more at the end of a run.
        EXPECT_GT(Psnr(ours, theirs), 55);
        const qsizetype last = ours.size() / c.frames;
        EXPECT_GT(Psnr(ours.right(last), theirs.right(last)), 55);
    }
}

// The decoder and the encoder's own reconstruction share their arithmetic, so a stream decodes to exactly the
// pictures the encoder predicted from: nothing drifts from key frame to key frame.
TEST(FlvVideoEncoder, OurDecoderSeesExactlyTheEncodersReference)
{
    const int width = 88;
    const int height = 72;
    const std::vector<QByteArray> frames = SourceFrames(width, height, 8);
    ASSERT_EQ(frames.size(), 8u);
    H263FrameCoder coder(width, height);
    coder.SetSearchRange(8);
    H263PictureDecoder decoder;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Any Y, Cb, Cr will do: the BGRA bytes are taken as they are.
        std::vector<uint8_t> interleaved(size_t(width) * height * 3);
        for (int p = 0; p < width * height; ++p)
            std::memcpy(&interleaved[size_t(p) * 3], frames[i].constData() + p * 4, 3);
        coder.SetQuantiser(int(3 + i % 4));
        coder.EncodeFixed(interleaved.data(), i % 4 == 0);
        const std::span<const uint8_t> picture = coder.GetOutput();
        ASSERT_TRUE(decoder.DecodePicture(picture.data(), int(picture.size()), false));
        EXPECT_EQ(decoder.pictureType, i % 4 == 0 ? 0 : 1);
        const YuvFrameBuffer& reference = coder.Reference();
        const size_t size = size_t(reference.PaddedWidth()) * size_t(reference.PaddedHeight()) * 3 / 2;
        ASSERT_EQ(decoder.LumaStride(), reference.LumaStride());
        EXPECT_TRUE(std::equal(decoder.Y(), decoder.Y() + size, reference.Y())) << i;
    }
}

TEST(FlvVideoEncoder, WritesThePictureHeader)
{
    BitmapInfoHeader header;
    header.biWidth = 176;
    header.biHeight = 144;
    header.biBitCount = 24;
    FlvVideoEncoder encoder;
    encoder.Create(header, 10, 5, 0, 100, false);
    ASSERT_EQ(encoder.GetState(), FlvVideoEncoder::State::Ready);
    std::vector<uint8_t> dib(size_t(header.Stride()) * 144, 128);
    bool key = false;
    const std::span<const uint8_t> picture = encoder.EncodeFrame(dib.data(), key, 16);
    EXPECT_TRUE(key);
    ASSERT_GE(picture.size(), 10u);
    // Start code, version 1, reference 0, size code 1, 176, 144, type 0, deblocking, quantiser 1, no extra.
    const QByteArray start(reinterpret_cast<const char*>(picture.data()), 10);
    EXPECT_EQ(start.left(9), Hex("00 00 84 00 80 58 00 48 10"));
    EXPECT_EQ(uint8_t(start[9]) & 0xC0, 0x80);
    EXPECT_EQ(encoder.LastQuantiser(), 1);

    // A static scene is all skipped macroblocks: 99 bits of COD = 1 after the 74 header bits.
    const std::span<const uint8_t> inter = encoder.EncodeFrame(dib.data(), key, 16);
    EXPECT_FALSE(key);
    EXPECT_EQ(inter.size(), size_t((74 + 99 + 7) / 8));

    // A flat block of 128 has the DC level 128, written as 255, and no AC events: MCBPC "1", CBPY "0011", then
    // six DCs. One macroblock, so the picture ends there.
    H263FrameCoder flat(16, 16);
    const std::vector<uint8_t> grey(16 * 16 * 3, 128);
    flat.SetQuantiser(4);
    const int size = flat.EncodeFixed(grey.data(), true);
    EXPECT_EQ(size, (74 + 1 + 4 + 48 + 7) / 8);
    const std::span<const uint8_t> bytes = flat.GetOutput();
    // Bits 74 on: 1 0011 then 11111111 six times.
    uint64_t tail = 0;
    for (size_t i = 9; i < bytes.size(); ++i)
        tail = tail << 8 | bytes[i];
    const int tailBits = int(bytes.size() - 9) * 8 - 2;
    EXPECT_EQ((tail & ((uint64_t(1) << tailBits) - 1)) >> (tailBits - 53), (uint64_t(0x13) << 48) | 0xFFFFFFFFFFFFull);

    // Quality 0 gives 31 for both quantisers.
    H263FrameCoder coder(16, 16);
    coder.SetQuantiser(31 - 0 * 30 / 100);
    EXPECT_EQ(coder.IntraQuantiser(), 31);
    EXPECT_EQ(coder.InterQuantiser(), 31);
    coder.SetQuantiser(1);
    EXPECT_EQ(coder.InterQuantiser(), 2);
}

TEST(FlvVideoEncoder, RefusesWhatItCannotCode)
{
    FlvVideoEncoder encoder;
    BitmapInfoHeader header;
    header.biWidth = 32;
    header.biHeight = 32;
    header.biBitCount = 32;
    encoder.Create(header, 10, 5, 0, 50, false);
    EXPECT_EQ(encoder.GetState(), FlvVideoEncoder::State::Unsupported);
    header.biBitCount = 24;
    header.biWidth = 70000;
    encoder.Create(header, 10, 5, 0, 50, false);
    EXPECT_EQ(encoder.GetState(), FlvVideoEncoder::State::Unsupported);
    std::vector<uint8_t> dib(32 * 32 * 3, 0);
    bool key = true;
    EXPECT_TRUE(encoder.EncodeFrame(dib.data(), key, 16).empty());

    header.biWidth = 32;
    encoder.Create(header, 0, 5, 0, 50, false);
    ASSERT_EQ(encoder.GetState(), FlvVideoEncoder::State::Ready);
    EXPECT_TRUE(encoder.EncodeFrame(dib.data(), key, 16).empty());
    EXPECT_EQ(encoder.GetState(), FlvVideoEncoder::State::Unsupported);

    FlvVideoFrameEncoder front;
    EXPECT_FALSE(front.EncodeH263(dib.data(), true));
    EXPECT_FALSE(front.Open(kFlvCodecH263, 0, 10, 5, 10, 0, 50, false));
}

TEST(FlvVideoEncoder, RateControlSpendsTheBudget)
{
    const int width = 176;
    const int height = 144;
    const std::vector<QByteArray> frames = SourceFrames(width, height, 12);
    ASSERT_EQ(frames.size(), 12u);
    BitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = 24;
    FlvVideoEncoder encoder;
    const int budget = 3000;
    encoder.Create(header, 6, 12, budget, 50, false);
    std::vector<uint8_t> dib(size_t(header.Stride()) * height);
    int total = 0;
    std::vector<int> quantisers;
    for (int i = 0; i < 12; ++i) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::memcpy(&dib[size_t(height - 1 - y) * size_t(header.Stride()) + size_t(x) * 3],
                            frames[size_t(i)].constData() + (y * width + x) * 4, 3);
        bool key = false;
        const int size = int(encoder.EncodeFrame(dib.data(), key, 16).size());
        total += size;

        EXPECT_EQ(key, i % 6 == 0);
        quantisers.push_back(encoder.LastQuantiser());
    }
    // The first key frame has no group before it and takes quantiser 1; the next the mean of the group it ends.
    EXPECT_EQ(quantisers[0], 1);
    int sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += quantisers[size_t(i)];
    EXPECT_EQ(quantisers[6], sum / 6);
    // A budget below the overhead leaves nothing to search: every frame, key or not, takes quantiser 31.
    FlvVideoEncoder starved;
    starved.Create(header, 6, 12, 1, 50, false);
    for (int i = 0; i < 3; ++i) {
        bool key = false;
        EXPECT_FALSE(starved.EncodeFrame(dib.data(), key, 16).empty());
        EXPECT_EQ(starved.LastQuantiser(), 31);
    }
    // The fine first key frame is paid back by the frames after it: within a tenth of what was asked, overhead
    // included.
    EXPECT_NEAR(total + 12 * 16, 12 * budget, 12 * budget / 10);
}

} // namespace zanvo
