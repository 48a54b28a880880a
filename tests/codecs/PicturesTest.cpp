/*
 * Decodes sample pictures through CPixels and DecodeJpeg, and compares the pixels with stored
 * dumps or with values worked out by hand. The first tests cover whole files: the pixels, the
 * reported type and depth, and the choice of a reader when the extension misleads. The later ones
 * feed in short, damaged or hand-built bytes. They rest on one rule: a failed read leaves the
 * pixel store empty, even if it held a picture before.
 */
#include "codecs/JpegCodec.h"
#include "codecs/Pixels.h"
#include "platform/Compression.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gmock/gmock.h>
#include <zlib.h>

namespace zanvo {
namespace {

// Each picture lies beside the pixels that ImageMagick reads from it, as 8-bit red, green, blue and alpha.
QString Picture(const QString& name)
{
    return QDir(QStringLiteral(ZANVO_PICTURES)).filePath(name);
}

// A file that cannot be opened gives the same empty array as an empty file, which is why
// WithinRounding asserts that its dump has content before comparing.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Case {
    const char* file;
    int bits;
    int tolerance;
    const char* typeName;
};

class ReadsLikeImageMagick : public testing::TestWithParam<Case> {};

TEST_P(ReadsLikeImageMagick, WithinRounding)
{
    const Case& c = GetParam();
    const QString path = Picture(QString::fromLatin1(c.file));
    const QByteArray expected = ReadFile(path + QStringLiteral(".rgba"));
    ASSERT_FALSE(expected.isEmpty()) << c.file;
    CPixels pixels;
    ASSERT_TRUE(pixels.LoadFile(path)) << c.file;
    EXPECT_EQ(pixels.GetTypeName(), QString::fromLatin1(c.typeName));
    EXPECT_EQ(pixels.GetSourceBits(), c.bits);
    // The loop reads four expected bytes per pixel through a raw pointer, so a wrong size has to
    // end the test here.
    ASSERT_EQ(pixels.GetByteSize(), expected.size());
    const bool isBmp = pixels.GetTypeName() == u"BMP";
    // Colour errors are gathered into one maximum and checked after the loop, so a bad picture
    // reports its worst error once instead of once per pixel.
    int worst = 0;
    for (qsizetype i = 0; i < pixels.GetPixels().size(); ++i) {
        const RGB8 p = pixels.GetPixels()[i];
        const auto* e = reinterpret_cast<const std::uint8_t*>(expected.constData()) + 4 * i;
        // A bitmap is always opaque; the colour of a transparent pixel does not matter.
        EXPECT_NEAR(p.alpha, isBmp ? 255 : e[3], c.tolerance) << c.file << " pixel " << i;
        // In a bitmap the colour counts even where the dump has alpha 0, since the loaded pixel is
        // opaque and its colour shows.
        if (e[3] != 0 || isBmp)
            worst = std::max({worst, std::abs(p.red - e[0]), std::abs(p.green - e[1]), std::abs(p.blue - e[2])});
    }
    EXPECT_LE(worst, c.tolerance) << c.file;
}

// Exact matches are asked of lossless pictures with up to 8 bits a channel. Those of 16 bits may
// be off by 1 after reduction to 8, and JPEGs by 1 to 3, since decoders round differently.
INSTANTIATE_TEST_SUITE_P(Pictures, ReadsLikeImageMagick,
                         testing::Values(Case{"grey1.png", 1, 0, "PNG"}, Case{"grey2.png", 4, 0, "PNG"},
                                         Case{"grey4.png", 4, 0, "PNG"}, Case{"grey8.png", 8, 0, "PNG"},
                                         Case{"grey16.png", 16, 1, "PNG"}, Case{"greyalpha8.png", 8, 0, "PNG"},
                                         Case{"greyalpha16.png", 16, 1, "PNG"}, Case{"rgb8.png", 8, 0, "PNG"},
                                         Case{"rgb16.png", 16, 1, "PNG"}, Case{"rgba8.png", 8, 0, "PNG"},
                                         Case{"rgba16.png", 16, 1, "PNG"}, Case{"palette.png", 4, 0, "PNG"},
                                         Case{"palette2.png", 2, 0, "PNG"}, Case{"interlaced.png", 16, 1, "PNG"},
                                         Case{"baseline.jpg", 24, 2, "JPEG"}, Case{"progressive.jpg", 24, 2, "JPEG+"},
                                         Case{"cmyk.jpg", 32, 3, "JPEG+"}, Case{"grey.jpg", 8, 1, "JPEG+"},
                                         Case{"frame.gif", 8, 0, "GIF"}, Case{"interlaced.gif", 8, 0, "GIF"},
                                         Case{"rgb24.bmp", 24, 0, "BMP"}, Case{"palette8.bmp", 4, 0, "BMP"},
                                         Case{"argb32.bmp", 32, 0, "BMP"}),
                         [](const testing::TestParamInfo<Case>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dot is replaced. The extension stays in, which keeps interlaced_png
                             // and interlaced_gif apart.
                             std::string name = info.param.file;
                             std::ranges::replace(name, '.', '_');
                             return name;
                         });

TEST(Pictures, BaselineJpegKeepsItsBytesAndProgressiveDoesNot)
{
    CPixels pixels;
    bool isJpeg = false;
    QByteArray bytes;
    ASSERT_TRUE(pixels.LoadFile(Picture(QStringLiteral("baseline.jpg")), PictureType::Choose, &isJpeg, &bytes));
    EXPECT_TRUE(isJpeg);
    EXPECT_EQ(bytes, ReadFile(Picture(QStringLiteral("baseline.jpg"))));
    // The array still holds the baseline file from the call above, so this load has to clear it
    // and not just leave it alone.
    ASSERT_TRUE(pixels.LoadFile(Picture(QStringLiteral("progressive.jpg")), PictureType::Choose, &isJpeg, &bytes));
    EXPECT_TRUE(isJpeg);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(Pictures, AWrongExtensionFallsBackOnTheOtherReaders)
{
    QTemporaryDir folder;
    const QString disguised = folder.filePath(QStringLiteral("really-a-png.gif"));
    ASSERT_TRUE(QFile::copy(Picture(QStringLiteral("rgba8.png")), disguised));
    CPixels pixels;
    ASSERT_TRUE(pixels.LoadFile(disguised));
    EXPECT_EQ(pixels.GetTypeName(), u"PNG");
    const QString bitmap = folder.filePath(QStringLiteral("really-a-bmp.png"));
    ASSERT_TRUE(QFile::copy(Picture(QStringLiteral("rgb24.bmp")), bitmap));
    ASSERT_TRUE(pixels.LoadFile(bitmap));
    EXPECT_EQ(pixels.GetTypeName(), u"BMP");
}

TEST(Pictures, UnreadableFilesFailAndLeaveTheStoreEmpty)
{
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    // Closing writes out the buffered text before LoadFile opens the same path.
    file.close();
    CPixels pixels;
    // A good picture is loaded first, so that the empty store below shows that the failed load
    // cleared it.
    ASSERT_TRUE(pixels.LoadFile(Picture(QStringLiteral("rgb8.png"))));
    EXPECT_FALSE(pixels.LoadFile(text));
    EXPECT_TRUE(pixels.IsEmpty());
    EXPECT_TRUE(pixels.GetTypeName().isEmpty());
    EXPECT_FALSE(pixels.LoadFile(folder.filePath(QStringLiteral("missing.jpg"))));

    // Every cut of a PNG and a GIF fails cleanly.
    for (const char* name : {"rgba8.png", "frame.gif", "rgb24.bmp"}) {
        const QByteArray whole = ReadFile(Picture(QString::fromLatin1(name)));
        for (qsizetype cut = 0; cut < whole.size(); cut += 7) {
            // Every cut, starting with no bytes at all, goes through all three readers whatever
            // its format. The results are not compared, because a cut near the end can leave
            // enough to decode.
            CPixels part;
            part.ReadPngBytes(whole.left(cut));
            part.ReadGifBytes(whole.left(cut), 0, nullptr);
            part.ReadBmpBytes(whole.left(cut));
        }
    }
}

// A bitmap that claims more rows than it holds is refused, at once, however many it claims; only the padding of its
// last row may be missing.
TEST(Pictures, ABitmapShortOfItsRowsIsRefused)
{
    BitmapInfoHeader header;
    header.biWidth = 5; // 15 bytes of pixels and one of padding in each row
    header.biBitCount = 24;
    const QByteArray sixRows(6 * 16, '\x40');
    // Builds a whole bitmap file around the given rows. It sets the height in the shared header,
    // so each call overwrites the one before, while width and depth stay.
    const auto file = [&](std::int32_t height, const QByteArray& body) {
        header.biHeight = height;
        const int offset = kBmpFileHeaderSize + BitmapInfoHeader::kSize;
        return BmpFileHeader(std::uint32_t(offset + body.size()), std::uint32_t(offset)) + header.ToBytes() + body;
    };
    // A negative height means that the rows are stored from the top down; the reported height is 6
    // either way.
    for (const std::int32_t height : {6, -6}) {
        SCOPED_TRACE(height);
        CPixels pixels;
        EXPECT_TRUE(pixels.ReadBmpBytes(file(height, sixRows)));
        EXPECT_EQ(pixels.GetHeight(), 6);
        // Six rows of 16 bytes make 96. With 95 only the last padding byte is gone; with 94 the
        // fifth pixel of the last row lacks a byte.
        EXPECT_TRUE(pixels.ReadBmpBytes(file(height, sixRows.chopped(1))));
        EXPECT_FALSE(pixels.ReadBmpBytes(file(height, sixRows.chopped(2))));
        EXPECT_TRUE(pixels.IsEmpty());
    }
    CPixels pixels;
    // At 16 bytes a row, this height claims 268,439,904 bytes, against the 96 that are there.
    EXPECT_FALSE(pixels.ReadBmpBytes(file(-16'777'494, sixRows)));
    EXPECT_TRUE(pixels.IsEmpty());
}

// Damaged files of every kind fail or decode, but never read outside what they hold.
TEST(Pictures, DamagedBytesAreReadSafely)
{
    // The fixed seed makes each run damage the same bytes, so a failure can be repeated. One more
    // or one fewer draw, or another order of files, changes all the damage that follows.
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (const char* name : {"rgba8.png", "palette.png", "interlaced.png", "baseline.jpg", "progressive.jpg",
                             "cmyk.jpg", "frame.gif", "animated.gif", "rgb24.bmp", "palette8.bmp"}) {
        const QByteArray whole = ReadFile(Picture(QString::fromLatin1(name)));
        for (int round = 0; round < 60; ++round) {
            QByteArray damaged = whole;
            // One to four bytes are overwritten: the first draw is 3554416254, which leaves 2 when
            // divided by 4, so the first round makes 3 hits.
            for (int hits = 1 + int(next() % 4); hits > 0; --hits)
                damaged[qsizetype(next() % std::uint32_t(damaged.size()))] = char(next() >> 8);
            CPixels pixels;
            // The readers share one store and stop at the first success, so the checks below see
            // what the last reader to run left behind.
            const bool loaded = pixels.ReadPngBytes(damaged) || pixels.ReadGifBytes(damaged, 0, nullptr) ||
                                pixels.ReadBmpBytes(damaged) || pixels.ReadJpegBytes(damaged, nullptr);
            EXPECT_EQ(loaded, !pixels.IsEmpty());
            // The width is widened before multiplying, so that large sizes from a damaged header
            // do not overflow an int.
            EXPECT_EQ(pixels.GetPixels().size(), qsizetype(pixels.GetWidth()) * pixels.GetHeight());
        }
    }
}

// Lays out one PNG chunk: length, four-letter type, data, checksum. The length counts the data
// alone, while the checksum covers type and data. Both are stored big-endian. With empty data, as
// for IEND, the checksum covers just the type.
QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    const quint32 length = qToBigEndian(quint32(data.size()));
    chunk.append(reinterpret_cast<const char*>(&length), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    chunk.append(body);
    const quint32 crc =
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    chunk.append(reinterpret_cast<const char*>(&crc), 4);
    return chunk;
}

// Two palette entries, and a row whose second pixel names the fourth.
TEST(Pictures, APaletteIndexBeyondThePaletteReadsNothingOutsideIt)
{
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    // Width 2, height 1, 8 bits per index, colour type 3 for a palette. The explicit length is
    // needed because the zero bytes would otherwise end the string.
    png += PngChunk("IHDR", QByteArray("\x00\x00\x00\x02\x00\x00\x00\x01\x08\x03\x00\x00\x00", 13));
    png += PngChunk("PLTE", QByteArray("\xFF\x00\x00\x00\x00\xFF", 6));
    // The row starts with its filter byte, 0 for none, followed by the indexes 1 and 3.
    png += PngChunk("IDAT", ZlibCompress(QByteArray("\x00\x01\x03", 3)));
    png += PngChunk("IEND", {});
    CPixels pixels;
    // Refusing the file and decoding it are both accepted. If it decodes, only the first pixel has
    // a known colour: entry 1, opaque blue.
    if (pixels.ReadPngBytes(png)) {
        ASSERT_EQ(pixels.GetWidth(), 2);
        EXPECT_EQ(pixels.GetPixels()[0].Argb(), 0xFF0000FFu);
    } else {
        EXPECT_TRUE(pixels.IsEmpty());
    }
}

TEST(Pictures, AJpegCutShortStillDecodes)
{
    const QByteArray whole = ReadFile(Picture(QStringLiteral("baseline.jpg")));
    PixelArray pixels;
    int width = 0;
    int height = 0;
    // FF DA marks the start of the coded picture data. Cutting halfway between it and the end
    // keeps the headers whole, so the size is still known, and drops about half of the data.
    const qsizetype scan = whole.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    EXPECT_TRUE(DecodeJpeg(pixels, width, height, whole.left((scan + whole.size()) / 2), nullptr, nullptr));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 12);
    // The same variables are passed again to show that a failure resets the size and pixels of the
    // earlier success.
    EXPECT_FALSE(DecodeJpeg(pixels, width, height, QByteArray(), nullptr, nullptr));
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(pixels.isEmpty());
}

TEST(Pictures, GifFramesLoadAtTheirOwnSize)
{
    CPixels pixels;
    int frames = 0;
    const QString path = Picture(QStringLiteral("animated.gif"));
    // Frames count from 0, so 1 is the second of three and 3 is already past the end.
    ASSERT_TRUE(pixels.LoadGifFrame(path, 1, &frames));
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(pixels.GetWidth(), 3);
    EXPECT_EQ(pixels.GetHeight(), 7);
    EXPECT_EQ(pixels.GetPixels()[0].Argb(), 0xFF00FF00u);
    EXPECT_FALSE(pixels.LoadGifFrame(path, 3, &frames));
    EXPECT_TRUE(pixels.IsEmpty());
    EXPECT_EQ(frames, 3);
}

} // namespace
} // namespace zanvo
