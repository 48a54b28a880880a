#include "codecs/H263PictureDecoder.h"
#include "codecs/FlvFile.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace zanvo {

namespace {

// Bits written most significant first.
class Bits {
public:
    Bits& Put(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (m_used % 8 == 0)
                m_bytes.append('\0');
            if (value >> i & 1)
                m_bytes[m_bytes.size() - 1] = char(m_bytes.back() | 1 << (7 - m_used % 8));
            ++m_used;
        }
        return *this;
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_used = 0;
};

bool Decode(H263PictureDecoder& decoder, const QByteArray& bytes, bool headerOnly = false)
{
    return decoder.DecodePicture(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()), headerOnly);
}

// Start code, version, temporal reference and a picture size.
Bits Header(int sizeCode)
{
    Bits bits;
    bits.Put(1, 17).Put(0, 5).Put(0, 8).Put(uint32_t(sizeCode), 3);
    return bits;
}

// The planes of a decoded picture cut to its size, as ffmpeg puts out yuv420p.
QByteArray Planes(const H263PictureDecoder& decoder)
{
    QByteArray planes;
    for (int y = 0; y < decoder.height; ++y)
        planes.append(reinterpret_cast<const char*>(decoder.Y()) + y * decoder.LumaStride(), decoder.width);
    for (const uint8_t* plane : {decoder.U(), decoder.V()})
        for (int y = 0; y < decoder.height / 2; ++y)
            planes.append(reinterpret_cast<const char*>(plane) + y * decoder.ChromaStride(), decoder.width / 2);
    return planes;
}

struct FfmpegStream {
    QString size = "96x64";
    int frames = 12;
    QString source = "testsrc";
};

// Decodes an FLV that ffmpeg made from a test picture both ways and compares every picture; inter pictures must
// not drift from ffmpeg's, however long they go on from their key frame.
void ExpectCloseToFfmpeg(const QStringList& options, const QString& name, const FfmpegStream& stream = {})
{
    const QString path = TestPath(name + ".flv");
    const QString raw = TestPath(name + ".yuv");
    const QStringList make = {"-v",        "error",
                              "-nostdin",  "-y",
                              "-f",        "lavfi",
                              "-i",        stream.source + "=size=" + stream.size + ":rate=10",
                              "-frames:v", QString::number(stream.frames),
                              "-c:v",      "flv1"};
    ASSERT_EQ(QProcess::execute("ffmpeg", make + options + QStringList{"-f", "flv", path}), 0);
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-nostdin", "-y", "-i", path, "-f", "rawvideo", "-pix_fmt",
                                           "yuv420p", raw}),
              0);
    const QByteArray expected = FileBytes(raw);
    FlvContents contents;
    ASSERT_EQ(ReadFlvFile(path, true, contents), 0);
    ASSERT_EQ(contents.video.size(), size_t(stream.frames));
    H263PictureDecoder decoder;
    // The plain kernels decode to the very same pictures.
    H263PictureDecoder plain;
    plain.SelectKernels(0);
    QByteArray decoded;
    int inter = 0;
    for (const CFLVTag& tag : contents.video) {
        ASSERT_TRUE(Decode(decoder, tag.data)) << decoded.size();
        ASSERT_TRUE(Decode(plain, tag.data));
        inter += decoder.pictureType != 0;
        decoded += Planes(decoder);
        ASSERT_EQ(Planes(plain), Planes(decoder));
    }
    EXPECT_GT(inter, 0);
    ASSERT_EQ(decoded.size(), expected.size());
    int worst = 0;
    double total = 0;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const int difference = std::abs(uint8_t(decoded[i]) - uint8_t(expected[i]));
        worst = std::max(worst, difference);
        total += difference;
    }
    const qsizetype pictureSize = decoded.size() / stream.frames;
    double last = 0;
    for (qsizetype i = decoded.size() - pictureSize; i < decoded.size(); ++i)
        last += std::abs(uint8_t(decoded[i]) - uint8_t(expected[i]));
    // What is left is the rounding of two inverse transforms, each within the standard's accuracy.
    EXPECT_LT(total / double(decoded.size()), 0.05) << name.toStdString();
    EXPECT_LT(last / double(pictureSize), 0.1) << name.toStdString();
    EXPECT_LE(worst, 4) << name.toStdString();
}

} // namespace

TEST(H263PictureDecoder, DecodesWhatFfmpegEncoded)
{
    ExpectCloseToFfmpeg({"-g", "5", "-q:v", "4"}, "plain");
    // Fine quantisers need the escaped levels of 11 bits; four vectors per macroblock as well.
    ExpectCloseToFfmpeg({"-g", "6", "-q:v", "1"}, "fine");
    ExpectCloseToFfmpeg({"-g", "6", "-q:v", "3", "-flags", "+mv4"}, "four");
    // Pictures of no whole number of macroblocks predict from beyond their edges.
    ExpectCloseToFfmpeg({"-g", "12", "-q:v", "3"}, "odd", {.size = "104x56"});
    // A hundred inter pictures of moving detail after one key frame.
    ExpectCloseToFfmpeg({"-g", "1000", "-q:v", "4"}, "long", {.size = "160x120", .frames = 100, .source = "testsrc2"});
}

TEST(H263PictureDecoder, ReadsTheHeader)
{
    H263PictureDecoder probe;
    EXPECT_TRUE(Decode(probe, Header(5).Put(0, 9).Bytes(), true));
    EXPECT_EQ(probe.width, 320);
    EXPECT_EQ(probe.height, 240);
    EXPECT_EQ(probe.LumaStride(), 0);

    // Garbage in front of the start code is passed over.
    H263PictureDecoder sized;
    Bits garbage;
    garbage.Put(0xFFFF, 16).Put(0x5, 3);
    const QByteArray custom =
        garbage.Bytes() + Header(1).Put(100, 16).Put(50, 16).Put(0, 2).Put(0, 1).Put(4, 5).Put(0, 1).Bytes();
    EXPECT_TRUE(Decode(sized, custom, true));
    EXPECT_EQ(sized.width, 100);
    EXPECT_EQ(sized.height, 50);
    EXPECT_EQ(sized.quantiser, 4);
}

TEST(H263PictureDecoder, RefusesWhatBreaksTheFormat)
{
    H263PictureDecoder decoder;
    const QByteArray noStart = QByteArray(64, '\x55');
    const QByteArray sizeSeven = Header(7).Put(0, 16).Bytes();
    const QByteArray huge = Header(1).Put(60000, 16).Put(60000, 16).Put(0, 9).Bytes();
    const QByteArray empty = Header(0).Put(0, 8).Put(16, 8).Put(0, 9).Bytes();
    // An intra picture whose first macroblock is cut off after its header.
    const QByteArray cut = Header(0).Put(16, 8).Put(16, 8).Put(0, 2).Put(0, 1).Put(8, 5).Put(0, 1).Put(1, 1).Bytes();
    // An intra DC of 128.
    const QByteArray dc = Header(0)
                              .Put(16, 8)
                              .Put(16, 8)
                              .Put(0, 2)
                              .Put(0, 1)
                              .Put(8, 5)
                              .Put(0, 1)
                              .Put(1, 1)
                              .Put(3, 4)
                              .Put(128, 8)
                              .Put(0, 32)
                              .Bytes();
    for (const QByteArray& bytes : {noStart, sizeSeven, huge, empty, cut, dc, QByteArray()})
        EXPECT_FALSE(Decode(decoder, bytes)) << bytes.toHex().toStdString();

    // Intra macroblocks of a valid DC in all six blocks decode to flat grey.
    const auto flat = [](int side) {
        Bits bits = Header(0).Put(uint32_t(side), 8).Put(uint32_t(side), 8).Put(0, 2).Put(1, 1).Put(8, 5).Put(0, 1);
        for (int macroblock = 0; macroblock < side * side / 256; ++macroblock) {
            bits.Put(1, 1).Put(3, 4);
            for (int block = 0; block < 6; ++block)
                bits.Put(16, 8);
        }
        return bits.Bytes();
    };
    ASSERT_TRUE(Decode(decoder, flat(16)));
    EXPECT_TRUE(decoder.deblockingFlag);
    EXPECT_EQ(decoder.Y()[0], 16);
    EXPECT_EQ(decoder.Y()[255], 16);
    EXPECT_EQ(decoder.V()[63], 16);

    // A screen-video picture in between sets the size that the next picture has; its frames are sized anew.
    decoder.width = 32;
    decoder.height = 32;
    ASSERT_TRUE(Decode(decoder, flat(32)));
    EXPECT_EQ(decoder.LumaStride(), 32);
    EXPECT_EQ(decoder.Y()[32 * 32 - 1], 16);
}

} // namespace zanvo
