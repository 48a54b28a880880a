/*
 * Takes small pictures through the whole handling of bitmaps: JPEG tables and streams, palettes,
 * filters and resampling, the choice of a SWF form, and storage in archives. Flat and Gradient
 * supply the pixels, and the expected values are mostly small enough to work out by hand. Several
 * tests build archive records or JPEG segments byte by byte, so they fix the stored layout as well
 * as the behaviour. Others keep a copy of a CPixels while the original changes, because copies
 * share pixels and kept streams until then.
 */
#include "codecs/Dib.h"
#include "codecs/Hextree.h"
#include "codecs/JpegCodec.h"
#include "codecs/JpegTables.h"
#include "codecs/PixelProcessing.h"
#include "codecs/SwfBitmapEncoding.h"
#include "geometry/Matrix3.h"
#include "platform/Archive.h"
#include "platform/Compression.h"

#include <QPainter>
#include <QRegion>

#include <gmock/gmock.h>

#include <functional>

namespace zanvo {
namespace {

using testing::ElementsAre;

// Every pixel gets the same colour, with the alpha in the top byte of argb.
PixelArray Flat(int count, std::uint32_t argb)
{
    return PixelArray(count, RGB8::FromArgb(argb));
}

PixelArray Gradient(int width, int height)
{
    PixelArray pixels(qsizetype(width) * height);
    for (int y = 0; y < height; ++y) {
        // The members run blue, green, red, alpha. Blue grows with x, green with y, and red is 128
        // + x - y, which stays within a byte for the sizes used here; the picture is opaque.
        for (int x = 0; x < width; ++x)
            pixels[qsizetype(y) * width + x] = {std::uint8_t(x * 255 / width), std::uint8_t(y * 255 / height),
                                                std::uint8_t(128 + x - y), 255};
    }
    return pixels;
}

TEST(JpegTables, StandardTablesKeepTheZigZagSequenceAtNaturalPositions)
{
    JpegTableSet tables;
    tables.SetStandardTables(50, true);
    EXPECT_THAT(tables.quant[0].mid(0, 8), ElementsAre(16, 11, 12, 14, 12, 10, 16, 14));
    const QByteArray stream = tables.WriteStream();
    // The DQT entries follow the zig-zag order: natural positions 0, 1, 8, 16, 9 hold sequence entries 0, 1, 8, 16, 9.
    ASSERT_GE(stream.size(), 10);
    EXPECT_EQ(stream.mid(0, 2), QByteArray("\xFF\xD8", 2));
    // The first entry is at offset 7: 2 bytes of start marker, 2 of segment marker, 2 of length
    // and 1 for the table number come before it.
    EXPECT_THAT(QList<int>({stream[7], stream[8], stream[9], stream[10], stream[11]}), ElementsAre(16, 11, 13, 26, 14));
    EXPECT_EQ(stream.right(2), QByteArray("\xFF\xD9", 2));

    tables.SetStandardTables(10, false);
    // Quality 10 multiplies the quality-50 tables by 5: the largest entries, 121 and 99, become
    // 605 and 495. They need 16-bit entries, whereas the call with true caps them at 255.
    EXPECT_EQ(*std::ranges::max_element(tables.quant[0]), 605);
    EXPECT_EQ(*std::ranges::max_element(tables.quant[1]), 495);
    const QByteArray wide = tables.WriteStream();
    // The length counts itself, the table number and 64 entries of 2 bytes: 2 + 1 + 128 = 131.
    EXPECT_EQ(wide.mid(4, 3), QByteArray("\x00\x83\x10", 3)); // length 131, 16-bit entries, table 0
    tables.SetStandardTables(10, true);
    EXPECT_EQ(*std::ranges::max_element(tables.quant[0]), 255);
}

TEST(JpegTables, AStreamReadsBackEqualWithTheSameCount)
{
    JpegTableSet written;
    written.SetStandardTables(75, false);
    const QByteArray stream = written.WriteStream();
    JpegTableSet read;
    EXPECT_EQ(read.ReadTables(stream), stream.size());
    EXPECT_EQ(read, written);
    // The result is the number of bytes consumed. An end marker in front is skipped and counted,
    // while bytes that are no marker make the whole read fail with 0.
    EXPECT_EQ(read.ReadTables(QByteArray("\xFF\xD9") + stream), stream.size() + 2);
    EXPECT_EQ(read.ReadTables(QByteArray(2, '\0') + stream), 0);

    JpegTableSet noAc = written;
    // Without the AC code counts the set counts as empty, although its other tables are filled,
    // and nothing is written.
    noAc.acBits = {};
    EXPECT_TRUE(noAc.IsEmpty());
    EXPECT_TRUE(noAc.WriteStream().isEmpty());
}

// A segment may hold several tables, and numbers above 3 must not reach past the four tables there are.
TEST(JpegTables, SegmentsWithSeveralOrOutOfRangeTablesAreReadSafely)
{
    QByteArray stream("\xFF\xD8", 2);
    // The length 0x84 is 132: 2 for itself and twice 65, a number byte with 64 entries.
    stream += QByteArray("\xFF\xDB\x00\x84", 4); // two 8-bit tables in one segment
    stream += char(0x00) + QByteArray(64, 2);
    stream += char(0x07) + QByteArray(64, 3); // number 7: read past
    // The length 0x26 is 38: 2 for itself and twice 18, made of a number byte, 16 code counts and
    // one value.
    stream += QByteArray("\xFF\xC4\x00\x26", 4);
    stream += char(0x1F) + QByteArray("\x00\x01", 2) + QByteArray(14, '\0') + char(5); // AC table 15
    stream += char(0x01) + QByteArray("\x00\x01", 2) + QByteArray(14, '\0') + char(6); // DC table 1
    stream += QByteArray("\xFF\xD9", 2);
    JpegTableSet tables;
    EXPECT_EQ(tables.ReadTables(stream), stream.size());
    EXPECT_EQ(tables.quant[0].size(), 64);
    EXPECT_EQ(tables.quant[0][63], 2);
    EXPECT_TRUE(tables.quant[1].isEmpty());
    EXPECT_EQ(tables.dcValues[1], QByteArray(1, 6));
    EXPECT_TRUE(std::ranges::all_of(tables.acValues, [](const QByteArray& v) { return v.isEmpty(); }));
    // A length that runs past the stream fails.
    EXPECT_EQ(tables.ReadTables(stream.left(30)), 0);
}

TEST(JpegCodec, EncodesWithItsOwnTablesAndDecodesAgain)
{
    const PixelArray pixels = Gradient(24, 16);
    // The result is two streams in a row, the tables and then the picture, which is why an end
    // marker followed by a start marker occurs inside it.
    const QByteArray jpeg = EncodeJpeg(pixels, 24, 16, 90);
    ASSERT_FALSE(jpeg.isEmpty());
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_TRUE(jpeg.endsWith("\xFF\xD9"));
    EXPECT_TRUE(jpeg.contains(QByteArray("\xFF\xD9\xFF\xD8", 4)));
    PixelArray decoded;
    int width = 0;
    int height = 0;
    bool usable = false;
    int bits = 0;
    ASSERT_TRUE(DecodeJpeg(decoded, width, height, jpeg, &usable, &bits));
    EXPECT_EQ(width, 24);
    EXPECT_TRUE(usable);
    EXPECT_EQ(bits, 24);
    // Pixel 100 is column 4 of row 4, with red 128 before encoding; the tolerance allows for the
    // lossy round trip.
    EXPECT_NEAR(decoded[100].red, pixels[100].red, 12);
    EXPECT_TRUE(ReadJpegSize(jpeg, width, height));
    EXPECT_EQ(height, 16);

    // The image stream alone decodes with the standard tables of quality 50.
    const qsizetype imageStart = jpeg.indexOf(QByteArray("\xFF\xD9\xFF\xD8", 4)) + 2;
    // The offset steps over the end marker of the table stream, so what is left begins with the
    // start marker of the picture.
    const QByteArray bare = jpeg.mid(imageStart);
    EXPECT_TRUE(DecodeJpeg(decoded, width, height, bare, nullptr, nullptr));
    EXPECT_FALSE(DecodeJpeg(decoded, width, height, QByteArray("garbage"), nullptr, nullptr));
    // A failed decode sets the width back to 0 instead of leaving the one from the previous call.
    EXPECT_EQ(width, 0);
}

TEST(Hextree, FoldsTheNewestDeepestNodeFirst)
{
    // At most 6 colours, told apart by all 8 bits. Blues 4 and 5 differ in the lowest bit alone
    // and share a parent at the deepest level; when the seventh colour exceeds the limit they fold
    // into one entry, 4. Looking up 5 afterwards finds that entry, at index 4.
    CHextree tree(6, 8);
    for (int blue = 0; blue <= 6; ++blue)
        tree.AddColour(0, 0, blue, 255);
    const std::vector<std::uint32_t> palette = tree.GetPalette();
    std::vector<int> blues;
    for (std::uint32_t entry : palette)
        blues.push_back(int(entry & 0xFF));
    EXPECT_THAT(blues, ElementsAre(0, 1, 2, 3, 4, 6));
    EXPECT_EQ(tree.FindIndex(0, 0, 5, 255), 4);

    // With 7 levels the lowest bit is not looked at, so 10 and 11 fall into one leaf even though
    // the limit of 256 is far away. Their mean of 10.5 is cut to 10.
    CHextree shallow(256, 7);
    shallow.AddColour(10, 0, 0, 255);
    shallow.AddColour(11, 0, 0, 255);
    ASSERT_EQ(shallow.GetColourCount(), 1);
    EXPECT_EQ(shallow.GetPalette()[0] >> 16 & 0xFF, 10u);
    EXPECT_EQ(CHextree(4, 9).GetColourCount(), 0);
}

TEST(PixelProcessing, ResamplesSmoothAndNearest)
{
    PixelArray row = {{0, 0, 0, 255}, {0, 0, 90, 255}, {0, 0, 180, 255}};
    int width = 3;
    int height = 1;
    ResamplePixelArray(row, width, height, 2, 1, true);
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0].red, 30); // (0 × 1 + 90 × 0.5) / 1.5
    // The second target pixel covers half of the middle source pixel and the whole last one: (90 ×
    // 0.5 + 180 × 1) / 1.5 = 150.
    EXPECT_EQ(row[1].red, 150);

    PixelArray square = {{0, 0, 1, 255}, {0, 0, 2, 255}, {0, 0, 3, 255}, {0, 0, 4, 255}};
    width = height = 2;
    // Nearest sampling here is not plain doubling, which would give 1, 1, 2, 2: the first column
    // is used once and the second three times.
    ResamplePixelArray(square, width, height, 4, 4, false);
    std::vector<int> firstRow;
    for (int x = 0; x < 4; ++x)
        firstRow.push_back(square[x].red);
    EXPECT_THAT(firstRow, ElementsAre(1, 2, 2, 2));
}

TEST(PixelProcessing, FiltersKeysAndLevels)
{
    PixelArray flat = Flat(9, 0xFF808080);
    // Emboss turns a picture without edges into middle grey, 128. This one is that grey already,
    // so neither this filter nor the next may change it.
    ApplyFilter(flat.data(), 3, 3, 1, int(PixelFilter::Emboss));
    EXPECT_EQ(flat[4].red, 128);
    ApplyFilter(flat.data(), 3, 3, 1, int(PixelFilter::Speckle));
    EXPECT_EQ(flat[4].red, 128);
    PixelArray speck = Flat(9, 0xFF101010);
    speck[4] = RGB8::FromArgb(0xFFFFFFFF);
    // The single white pixel takes on the value of the eight around it.
    ApplyFilter(speck.data(), 3, 3, 1, int(PixelFilter::Despeckle));
    EXPECT_EQ(speck[4].red, 0x10);

    // The top byte of the key works the opposite way to a tolerance: FF demands an exact match, so
    // one step in blue is enough to keep a pixel. With 00 the black key even takes white, 255 away
    // in each channel.
    const std::uint32_t exactKey = 0xFF102030; // tolerance 0
    EXPECT_EQ(ApplyChromaKey(RGB8::FromArgb(0xFF102030), true, exactKey).alpha, 0);
    EXPECT_EQ(ApplyChromaKey(RGB8::FromArgb(0xFF102031), true, exactKey).alpha, 255);
    EXPECT_EQ(ApplyChromaKey(RGB8::FromArgb(0xFFFFFFFF), true, 0x00000000).alpha, 0);

    // The reduced values still span the full range: 255 stays 255, where clearing the low four
    // bits would leave 240.
    EXPECT_EQ(ReduceChannelBits(RGB8::FromArgb(0xFFFFFFFF), 4).red, 255);
    EXPECT_EQ(ReduceChannelBits(RGB8::FromArgb(0xFF070707), 4).red, 0);

    // 64 × 255 / 128 = 127.5 rounds to 128, and 128 × 128 / 255 = 64.25 comes back to 64.
    const RGB8 straight = UnpremultiplyPixel({0, 0, 64, 128});
    EXPECT_EQ(straight.red, 128);
    EXPECT_EQ(PremultiplyPixel(straight).red, 64);

    PixelArray many = Gradient(16, 16);
    ReducePalette(many.data(), many.size(), 2);
    std::set<std::uint32_t> colours;
    for (RGB8 pixel : many)
        colours.insert(pixel.Argb());
    // Two values for each of three channels would allow 8 combinations. Red is 128 + x - y, so
    // high blue with low green forces it high and the reverse forces it low, which leaves 6.
    EXPECT_EQ(colours.size(), 6u);
}

TEST(PixelProcessing, CropsWithinThePictureWhateverTheMargins)
{
    PixelArray pixels = Gradient(4, 3);
    int width = 4;
    int height = 3;
    // Each margin is larger than the picture, yet one pixel must remain, so the size does not
    // become zero or negative.
    CropPixelArrayMargins(pixels, width, height, 9, 9, 9, 9);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(pixels.size(), 1);
}

// Which of four pixels in a row keep their colour, for a region of the columns 0 to 3 of one row.
TEST(PixelProcessing, ClearsThePixelsOfWhichNoPartLiesInTheRegion)
{
    const QRegion region(0, 0, 4, 1);
    // The matrix takes each pixel's unit square into the region. Partial cover keeps a pixel:
    // moved by -2.5, pixel 2 spans -0.5 to 0.5. A shared edge does not: doubled in width, pixel 2
    // begins at 4, just where the region ends.
    const struct {
        CMatrix3 toRegion;
        std::vector<bool> kept;
    } cases[] = {
        {CMatrix3(), {true, true, true, true}},
        {CMatrix3::Translation({2, 0}), {true, true, false, false}},
        {CMatrix3::Translation({-2.5, 0}), {false, false, true, true}},
        {CMatrix3::Scaling(2, 1), {true, true, false, false}},
        // Shrunk below a unit, each square still meets the unit it lies in.
        {CMatrix3(0.25, 0, 0, 0.25, 3, 0), {true, true, true, true}},
        {CMatrix3(0.25, 0, 0, 0.25, 4, 0), {false, false, false, false}},
    };
    for (const auto& [toRegion, kept] : cases) {
        CPixels store(Flat(4, 0xFF00FF00), 4, 1);
        const CPixels before = store;
        store.ClearOutsideRegion(region, toRegion);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(store.GetPixels()[x].Argb(), kept[x] ? 0xFF00FF00 : 0u) << x;
        // A copy that shared the pixels keeps them all.
        EXPECT_EQ(before.GetPixels(), Flat(4, 0xFF00FF00));
    }
    CPixels empty;
    empty.ClearOutsideRegion(region, {});
    EXPECT_TRUE(empty.GetPixels().isEmpty());
}

TEST(PixelProcessing, DrawsKeepingTheAspectCentred)
{
    // Halving 200 × 100 fits the width and gives 100 × 50; the 50 rows left over are split, 25
    // above and 25 below.
    EXPECT_EQ(FitPictureRect(200, 100, QRect(0, 0, 100, 100), true), QRect(0, 25, 100, 50));
    const PixelArray half = Flat(4, 0x80FF0000);
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    EXPECT_TRUE(DrawPixels(half.constData(), 2, 2, painter, QRect(0, 0, 4, 4), false, false, false));
    // The painter has to finish before the canvas is read.
    painter.end();
    EXPECT_EQ(qRed(canvas.pixel(0, 0)), 255);
    // Half-covering red leaves the red of white at 255 and lowers its green to about 127; the
    // limit of 200 leaves room for rounding.
    EXPECT_LT(qGreen(canvas.pixel(0, 0)), 200);
}

TEST(SwfBitmapEncoding, RedAtHalfAlphaForcedTo32BitsInflatesToPremultipliedArgb)
{
    PixelArray pixels = Flat(1, 0x80FF0000);
    bool anyAlpha = false;
    // Red becomes 255 × 128 / 255 = 128, so the pixel ends as alpha 80, red 80, green 0, blue 0.
    // The call also reports that some alpha was found.
    PremultiplyAll(pixels.data(), pixels.size(), &anyAlpha);
    ASSERT_TRUE(anyAlpha);
    const SwfEncoding encoding =
        ChooseSwfEncoding(pixels, 1, 1, {.hasAlpha = true, .requested = int(SwfBitmapFormat::Rgb32)});
    EXPECT_EQ(encoding.format, SwfBitmapFormat::Rgb32);
    QByteArray inflated;
    ASSERT_TRUE(InflateBytesExact(encoding.encoded, inflated, 4));
    EXPECT_EQ(inflated, QByteArray("\x80\x80\x00\x00", 4));
}

TEST(SwfBitmapEncoding, KeepsTheSmallestAllowedForm)
{
    const PixelArray opaque = Flat(64, 0xFF102030);
    // With no format requested, 64 pixels of one colour are smallest as indices into a table with
    // a single entry.
    const SwfEncoding automatic = ChooseSwfEncoding(opaque, 8, 8, {});
    EXPECT_EQ(automatic.format, SwfBitmapFormat::Indexed);
    EXPECT_EQ(automatic.colourTable.count, 1);

    // 15-bit colour with alpha becomes 32-bit.
    const SwfEncoding withAlpha =
        ChooseSwfEncoding(Flat(4, 0x800F1727), 2, 2, {.hasAlpha = true, .requested = int(SwfBitmapFormat::Rgb15)});
    // The colours themselves, 0F, 17 and 27, have an exact 15-bit form, so the alpha is what rules
    // out the format asked for.
    EXPECT_EQ(withAlpha.format, SwfBitmapFormat::Rgb32);

    const PixelArray photo = Gradient(32, 32);
    const QByteArray source = EncodeJpeg(photo, 32, 32, 80);
    // The source pixels are the very array being encoded, so the picture counts as unchanged and
    // its JPEG goes out byte for byte, without another lossy round.
    const SwfEncoding asImported = ChooseSwfEncoding(
        photo, 32, 32,
        {.jpegSource = true, .sourcePixels = &photo, .sourceWidth = 32, .sourceHeight = 32, .sourceJpeg = source});
    EXPECT_EQ(asImported.format, SwfBitmapFormat::SourceJpeg);
    EXPECT_EQ(asImported.encoded, source);
    EXPECT_EQ(ChooseSwfEncoding(photo, 0, 0, {}).format, SwfBitmapFormat::None);
}

TEST(SwfBitmapEncoding, ColourTestsAndByteForms)
{
    // A 5-bit value v widens to 8v + 7, except that 0 stays 0: 1 gives 0F, 12 gives 67 and 31
    // gives FF. The 08 and 60 further down lie between such steps.
    const PixelArray fits = {RGB8::FromArgb(0xFF000F67), RGB8::FromArgb(0xFFFF0000)};
    EXPECT_TRUE(IsExactRgb15(fits.constData(), fits.size()));
    const PixelArray misses = {RGB8::FromArgb(0xFF080060)};
    EXPECT_FALSE(IsExactRgb15(misses.constData(), misses.size()));
    EXPECT_EQ(PixelsToArgbBytes({RGB8::FromArgb(0x80FF0102)}), QByteArray("\x80\xFF\x01\x02", 4));
    EXPECT_EQ(ArgbBytesToPixels(QByteArray("\x80\xFF\x01\x02", 4))[0].Argb(), 0x80FF0102u);
    // Even no bytes at all compress to a stream that is not empty.
    EXPECT_FALSE(CompressBytes(QByteArray()).isEmpty());
    // Starts with content so that the check below can tell that a failed inflation clears it.
    QByteArray out("x");
    EXPECT_FALSE(InflateBytesExact(CompressBytes(QByteArray(9, 'a')), out, 10));
    EXPECT_TRUE(out.isEmpty());
    // Bytes swap in pairs, and an odd one at the end is dropped.
    EXPECT_EQ(SwapWordBytes(QByteArray("\x01\x02\x03", 3)), QByteArray("\x02\x01", 2));

    // Pixels inflate only to exactly the count asked for; anything else releases the array.
    const PixelArray two = {RGB8::FromArgb(0x80FF0102), RGB8::FromArgb(0xFF000000)};
    const QByteArray stream = CompressBytes(PixelsToBytes(two, {}));
    PixelArray back;
    ASSERT_TRUE(InflatePixels(stream, back, 2));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].Argb(), 0x80FF0102u);
    EXPECT_EQ(back[1].Argb(), 0xFF000000u);
    // One too few and one too many are both refused. The array is refilled after each round
    // because the failure has just emptied it.
    for (qsizetype count : {1, 3}) {
        EXPECT_FALSE(InflatePixels(stream, back, count)) << count;
        EXPECT_TRUE(back.isEmpty()) << count;
        back = two;
    }
}

TEST(PixelStore, StoresCompressedFromFourThousandBytesAndLoadsBack)
{
    // At 4 bytes a pixel these are 400 and 4000 bytes, so the second sits exactly on the limit and
    // is already compressed.
    for (const auto& [width, height, compressed] : {std::tuple(10, 10, false), std::tuple(40, 25, true)}) {
        CPixels pixels(Gradient(width, height), width, height);
        pixels.SetTypeName(QStringLiteral("PNG"));
        CArchive out;
        pixels.Store(out, false);
        // The compression flag follows the version byte, four 4-byte numbers, a 4-byte string
        // length and the three 2-byte characters of PNG.
        EXPECT_EQ(out.Data()[1 + 16 + 4 + 2 * 3] != 0, compressed);
        CArchive in(out.Data());
        CPixels loaded;
        loaded.Load(in);
        EXPECT_TRUE(loaded.IsSame(pixels));
        EXPECT_EQ(loaded.GetTypeName(), u"PNG");
    }
}

// A store keeps what the pixels compressed to for the next one; every way of changing them must show in the next.
TEST(PixelStore, StoresPixelsAsTheyAreAfterEveryChange)
{
    const auto stored = [](const CPixels& pixels) {
        CArchive out;
        pixels.Store(out, false);
        return out.Data();
    };
    const auto loaded = [](const QByteArray& bytes) {
        CArchive in(bytes);
        CPixels pixels;
        pixels.Load(in);
        return pixels;
    };
    // The last change swaps the sides but keeps 1000 pixels, so a stream kept from before could
    // not be recognised as outdated by its size.
    const std::vector<std::pair<const char*, std::function<void(CPixels&)>>> changes = {
        {"one pixel", [](CPixels& pixels) { pixels.SetPixel(3, 7, RGB8::FromArgb(0xFF123456)); }},
        {"through the array", [](CPixels& pixels) { pixels.GetWritablePixels()[5] = RGB8::FromArgb(0x80FFFFFF); }},
        {"all pixels", [](CPixels& pixels) { pixels.SetPixels(Gradient(25, 40), 25, 40); }},
    };
    // Pixels made here, and pixels read from a store, which keep the stream they were read from.
    for (const bool read : {false, true}) {
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(what);
            SCOPED_TRACE(read);
            // 4000 bytes is enough for the store to compress, without which there would be no
            // stream to keep.
            const CPixels made(Gradient(40, 25), 40, 25);
            const QByteArray first = stored(made);
            CPixels pixels = read ? loaded(first) : made;
            // Storing before the change makes sure a kept stream exists; otherwise the change
            // would have nothing outdated to leave behind.
            EXPECT_EQ(stored(pixels), first);
            const CPixels copy = pixels;
            change(pixels);
            const QByteArray after = stored(pixels);
            EXPECT_NE(after, first);
            EXPECT_TRUE(loaded(after).IsSame(pixels));
            // The copy taken before shares what was stored, and stays as it was.
            EXPECT_EQ(stored(copy), first);
        }
    }
}

// A picture read and stored again unchanged is not compressed again: what another writer compressed otherwise comes
// back as it was read, and once the pixels change they are compressed as this program does.
TEST(PixelStore, StoresTheStreamReadUntilThePixelsChange)
{
    const PixelArray gradient = Gradient(40, 25);
    const QByteArrayView raw(reinterpret_cast<const char*>(gradient.constData()), gradient.size() * 4);
    const QByteArray ours = CompressBytes(raw);
    const QByteArray theirs = ZlibCompress(raw, 1);
    // Both streams inflate to the same pixels, so the test can tell them apart only if their bytes
    // differ.
    ASSERT_NE(theirs, ours);
    // Writes a version 3 record by hand: version, width, height, three values describing the
    // source, the compression flag, the size of the pixels in bytes and the stream.
    const auto store = [](const QByteArray& stream) {
        CArchive out;
        out.WriteByte(3);
        out.WriteDword(40);
        out.WriteDword(25);
        out.WriteDword(4000);
        out.WriteDword(32);
        out.WriteString(QStringLiteral("PNG"));
        out.WriteByte(1);
        out.WriteDword(4000);
        out.WriteByteArray(stream);
        return out.Data();
    };
    CArchive in(store(theirs));
    CPixels pixels;
    pixels.Load(in);
    ASSERT_TRUE(pixels.IsSame(CPixels(gradient, 40, 25)));
    CArchive again;
    pixels.Store(again, false);
    EXPECT_EQ(again.Data(), store(theirs));
    // Writes back the value already there. The picture stays equal, but the write counts as a
    // change and the stream that was read is given up.
    pixels.SetPixel(0, 0, pixels.GetPixels()[0]);
    CArchive changed;
    pixels.Store(changed, false);
    EXPECT_EQ(changed.Data(), store(ours));
}

TEST(PixelStore, ReadsOlderStatesAndRefusesNewerOnes)
{
    const PixelArray gradient = Gradient(4, 2);
    const QByteArrayView raw(reinterpret_cast<const char*>(gradient.constData()), gradient.size() * 4);
    // Before version 2 there is no source description; before version 3 a compressed array carries no size.
    for (const auto& [version, compressed] : {std::pair(1, false), std::pair(2, true)}) {
        CArchive out;
        out.WriteByte(version);
        out.WriteDword(4);
        out.WriteDword(2);
        if (version >= 2) {
            out.WriteDword(77);
            out.WriteDword(24);
            out.WriteString(QStringLiteral("BMP"));
        }
        out.WriteByte(compressed);
        if (compressed) {
            out.WriteByteArray(CompressBytes(raw));
        } else {
            // Uncompressed pixels are preceded by their number, 8 here, not by their size in
            // bytes.
            out.WriteCount(gradient.size());
            out.Write(raw);
        }
        CArchive in(out.Data());
        CPixels loaded;
        loaded.Load(in);
        EXPECT_TRUE(loaded.IsSame(CPixels(gradient, 4, 2))) << version;
        EXPECT_EQ(loaded.GetSourceBits(), version >= 2 ? 24 : 0) << version;
    }
    CArchive newer;
    // Version 3 is the newest that Load knows, so 4 must throw even though the picture is empty.
    newer.WriteByte(4);
    newer.WriteDword(0);
    newer.WriteDword(0);
    CArchive in(newer.Data());
    EXPECT_THROW(CPixels().Load(in), CArchiveException);
}

TEST(PixelStore, AVersionOneStreamThatDoesNotFillThePixelsLeavesNone)
{
    const PixelArray gradient = Gradient(4, 2);
    const QByteArrayView raw(reinterpret_cast<const char*>(gradient.constData()), gradient.size() * 4);
    // The picture needs 4 × 2 × 4 = 32 bytes; one stream gives 28 and the other 36. The size in
    // the record is kept, but the pixels are dropped, and the archive must still be read to its
    // end so that whatever follows would stay in step.
    for (const QByteArray& stream : {CompressBytes(raw.first(28)), CompressBytes(raw.toByteArray() + "more")}) {
        CArchive out;
        out.WriteByte(1);
        out.WriteDword(4);
        out.WriteDword(2);
        out.WriteByte(1);
        out.WriteByteArray(stream);
        CArchive in(out.Data());
        CPixels loaded;
        loaded.Load(in);
        EXPECT_EQ(loaded.GetWidth(), 4);
        EXPECT_TRUE(loaded.GetPixels().isEmpty());
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(PixelStore, DecodesDibsAndPayloadsWithinWhatIsGiven)
{
    // A bottom-up 1-bit picture 9 pixels wide has rows of 4 bytes.
    BitmapInfoHeader header{.biWidth = 9, .biHeight = 2, .biBitCount = 1};
    const std::uint8_t table[] = {0, 0, 0, 0, 255, 255, 255, 0};
    // The first four bytes are the bottom row. Its leading bit picks white, which therefore shows
    // up at pixel 9, the start of the second row, while pixel 0 is black.
    const std::uint8_t bits[] = {0x80, 0, 0, 0, 0x00, 0, 0, 0};
    CPixels pixels;
    ASSERT_TRUE(pixels.LoadDib(header, table, bits, nullptr, nullptr));
    EXPECT_EQ(pixels.GetPixels()[0].Argb(), 0xFF000000u);
    EXPECT_EQ(pixels.GetPixels()[9].Argb(), 0xFFFFFFFFu);
    // One byte short of two full rows is refused, and the picture loaded just before is gone too.
    EXPECT_FALSE(pixels.LoadDib(header, table, std::span(bits).first(7), nullptr, nullptr));
    EXPECT_TRUE(pixels.IsEmpty());
    // A clip of one pixel out of a claimed size whose bytes would not fit in 64 bits.
    const BitmapInfoHeader huge{.biWidth = INT32_MAX, .biHeight = INT32_MAX, .biBitCount = 32};
    const QRect corner(0, 0, 1, 1);
    EXPECT_FALSE(pixels.LoadDib(huge, {}, bits, nullptr, &corner));

    BitmapInfoHeader rgb565{.biWidth = 1, .biHeight = 1, .biBitCount = 16, .biCompression = 3};
    const std::uint8_t masks[] = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    // The word is F821. Green has six bits and its 1 is lost on the way to five, giving 0; blue 1
    // widens to 0F. The last two bytes pad the row to four.
    const std::uint8_t word[] = {0x21, 0xF8, 0, 0}; // red 31, green 1, blue 1
    ASSERT_TRUE(pixels.LoadDib(rgb565, masks, word, nullptr, nullptr));
    EXPECT_EQ(pixels.GetPixels()[0].Argb(), 0xFFFF000Fu);

    const std::uint8_t indices[] = {0, 5, 0, 0};
    const std::uint8_t rgba[] = {255, 0, 0, 255};
    ASSERT_TRUE(pixels.LoadIndexedRgba(indices, 2, 1, rgba, 1, false));
    EXPECT_EQ(pixels.GetPixels()[1].Argb(), 0u); // beyond the table
    // Two table entries need 8 bytes and so do two RGBA pixels in the next call, but just 4 are
    // given.
    EXPECT_FALSE(pixels.LoadIndexedRgba(indices, 2, 1, rgba, 2, false));
    EXPECT_FALSE(pixels.LoadRgb32(rgba, 2, 1, false));
    // Hatch number 5 is accepted, and 6 is refused further down.
    EXPECT_TRUE(pixels.MakeHatch(5, 0xFF000000, 0xFFFFFFFF));
    EXPECT_EQ(pixels.GetPixels()[7].Argb(), 0xFF000000u);
    EXPECT_FALSE(pixels.MakeHatch(6, 0, 0));
}

TEST(Dib, StoresItsRectangleAndBitsAndNothingWhenEmpty)
{
    CDib empty;
    CArchive out;
    empty.Serialize(out);
    EXPECT_EQ(out.Data(), QByteArray(1, '\0'));

    CDib dib(QRect(10, 20, 20, 5));
    EXPECT_EQ(dib.GetInfo().biWidth, 20);
    EXPECT_EQ(dib.GetInfo().biHeight, 5);
    // 20 × 5 pixels at 4 bytes each.
    EXPECT_EQ(dib.GetInfo().biSizeImage, 400u);
    std::fill_n(dib.GetBits(), 400, std::uint8_t(7));
    CArchive stored;
    dib.Serialize(stored);
    // One byte saying that there is a bitmap, 16 for the four sides of the rectangle, then the
    // bits.
    EXPECT_EQ(stored.Data().size(), 1 + 16 + 400);
    CArchive in(stored.Data());
    CDib loaded;
    loaded.Serialize(in);
    ASSERT_TRUE(loaded.IsValid());
    EXPECT_EQ(loaded.GetRect(), QRect(10, 20, 20, 5));
    EXPECT_EQ(loaded.GetBits()[399], 7);

    // A rectangle larger than the bytes behind it is refused.
    CArchive lying(stored.Data().left(100));
    // The record still claims 400 bytes of bits, but only 100 - 17 = 83 follow the rectangle.
    EXPECT_THROW(CDib().Serialize(lying), CArchiveException);
    // And so is one whose sides, each near 2^32, overflow their product.
    CArchive huge;
    huge.WriteByte(1);
    for (int side : {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX})
        huge.WriteInt(side);
    huge.Write(QByteArray(16, '\0'));
    CArchive hugeIn(huge.Data());
    EXPECT_THROW(CDib().Serialize(hugeIn), CArchiveException);
}

TEST(Dib, ARecordOfANewerSchemaIsRefused)
{
    CDib dib(QRect(0, 0, 2, 1));
    std::fill_n(dib.GetBits(), 8, std::uint8_t(3));
    CArchive out;
    out.WriteObject(&dib);
    const QByteArray stored = out.Data();
    CArchive same(stored);
    const std::unique_ptr<CDib> loaded = same.ReadObject<CDib>();
    ASSERT_TRUE(loaded && loaded->IsValid());
    EXPECT_EQ(loaded->GetBits()[7], 3);

    // The class record holds the schema as a word just before the length of the class name.
    QByteArray newer = stored;
    const qsizetype name = newer.indexOf("CDib");
    ASSERT_GE(name, 4);
    // Confirms that this byte holds the schema before it is changed; if the record were laid out
    // otherwise, the test would stop here instead of altering some other byte.
    ASSERT_EQ(newer[name - 4], char(1));
    newer[name - 4] = char(2);
    CArchive in(newer);
    EXPECT_THROW(in.ReadObject<CDib>(), CArchiveException);
}

TEST(PixelStore, DescribesSizes)
{
    // The unit changes at nine and a half of the next one: 9.5 × 1024 = 9728 already reads 10 KB,
    // and 9.5 × 1024 × 1024 = 9961472 reads 10 MB.
    EXPECT_EQ(CPixels::DescribeByteSize(9727, false), u"Size: 9727 B");
    EXPECT_EQ(CPixels::DescribeByteSize(9728, false), u"Size: 10 KB");
    EXPECT_EQ(CPixels::DescribeByteSize(9961472, false), u"Size: 10 MB");
    EXPECT_EQ(CPixels::DescribeByteSize(12, true), u"Size: 12 bytes");
}

} // namespace
} // namespace zanvo
