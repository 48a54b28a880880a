/*
 * Checks CImageBuffer on tiny solid pictures whose bytes can be worked out by hand, then the
 * functions that save a QImage rendering as BMP or JPEG. The channel order is a matter of use:
 * Fill puts the low byte of the colour first, a loaded file has red first, and the savers take
 * byte 0 as blue. Saved files are read back with QImage or byte by byte.
 */
#include "producer/image/ImageBuffer.h"
#include "producer/image/ImageFiles.h"
#include "support/TestSupport.h"

#include <QImage>

namespace zanvo {
namespace {

CImageBuffer Solid(int width, int height, ColorRef colour)
{
    CImageBuffer buffer;
    buffer.Create(width, height);
    buffer.Fill(colour);
    return buffer;
}

std::array<uint8_t, 3> At(const CImageBuffer& buffer, int x, int y)
{
    const uint8_t* p = buffer.GetData() + (size_t(y) * buffer.GetWidth() + x) * buffer.GetBytesPerPixel();
    return {p[0], p[1], p[2]};
}

TEST(ImageBuffer, CropsResizesAndLoadsToTheSizesAsked)
{
    CImageBuffer tiny = Solid(4, 4, 0);
    // Sizes of 0 and -3 are both raised to 1.
    tiny.CropCentered(0, -3, 0);
    EXPECT_EQ(tiny.GetWidth(), 1);
    EXPECT_EQ(tiny.GetHeight(), 1);

    CImageBuffer picture = Solid(100, 50, 0x00FF00);
    // The third argument allows enlarging. Without it the picture stays at 100 by 50, and the last
    // argument decides whether that is answered with false or true.
    EXPECT_FALSE(picture.Resize(200, 200, false, 0, true));
    EXPECT_EQ(picture.GetWidth(), 100);
    EXPECT_TRUE(picture.Resize(200, 200, false, 0, false));
    EXPECT_EQ(picture.GetWidth(), 100);
    EXPECT_EQ(picture.GetHeight(), 50);
    // The width sets the scale, 300 / 100 = 3, because 300 / 50 = 6 would make the picture too
    // wide.
    EXPECT_TRUE(picture.Resize(300, 300, true, 0, true));
    EXPECT_EQ(picture.GetWidth(), 300);
    EXPECT_EQ(picture.GetHeight(), 150);
    EXPECT_EQ(At(picture, 150, 75), (std::array<uint8_t, 3>{0, 255, 0}));

    // A picture off centre on a fill colour, cut where it is larger.
    CImageBuffer cropped = Solid(4, 2, 0x0000FF);
    // An offset of -1, -1 starts one pixel left of and above the picture, so its 4 by 2 pixels
    // land on columns 1 to 4 and rows 1 to 2, with the fill around them.
    cropped.Crop(6, 4, -1, -1, 0xFF0000);
    EXPECT_EQ(At(cropped, 0, 0), (std::array<uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(At(cropped, 1, 1), (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(At(cropped, 5, 3), (std::array<uint8_t, 3>{0, 0, 255}));

    QImage file(100, 50, QImage::Format_RGB888);
    file.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(file.save(TestPath(u"wide.png"_qs)));
    CImageBuffer loaded;
    ASSERT_TRUE(loaded.LoadFromFile(TestPath(u"wide.png"_qs), 40, 40));
    EXPECT_EQ(loaded.GetWidth(), 40);
    EXPECT_EQ(loaded.GetHeight(), 20);
    EXPECT_EQ(At(loaded, 10, 10), (std::array<uint8_t, 3>{1, 2, 3}));
    // A failed load must not leave the earlier picture in the buffer.
    EXPECT_FALSE(loaded.LoadFromFile(TestPath(u"missing.png"_qs)));
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST(ImageBuffer, WorksOutAlphaMasksAndLevels)
{
    // Opaque, half transparent and clear pixels over white and over black.
    CImageBuffer white = Solid(3, 1, 0);
    CImageBuffer black = Solid(3, 1, 0);
    // Coverage is 255 less the difference between the two renderings: for the middle pixel 255 -
    // (191 - 64) = 128. Its colour is 64 * 255 / 128, cut to 127. The clear pixel has coverage 0
    // and must get colour 0 without a division by it.
    const uint8_t overWhite[] = {40, 40, 40, 191, 191, 191, 255, 255, 255};
    const uint8_t overBlack[] = {40, 40, 40, 64, 64, 64, 0, 0, 0};
    std::memcpy(white.GetData(), overWhite, 9);
    std::memcpy(black.GetData(), overBlack, 9);
    CImageBuffer colour;
    CImageBuffer mask;
    white.ExtractAlpha(black, colour, mask);
    EXPECT_EQ(At(mask, 0, 0)[0], 255);
    EXPECT_EQ(At(colour, 0, 0)[0], 40);
    EXPECT_EQ(At(mask, 1, 0)[0], 128);
    EXPECT_EQ(At(colour, 1, 0)[0], 127);
    EXPECT_EQ(At(mask, 2, 0)[0], 0);
    EXPECT_EQ(At(colour, 2, 0)[0], 0);

    CImageBuffer keyed = Solid(2, 1, 0x102030);
    // The second pixel's first byte goes from 0x30 to 0x31, which is enough to make it opaque at
    // tolerance 0.
    keyed.GetData()[3] = 0x31;
    CImageBuffer keyMask;
    keyed.MakeColourKeyMask(keyMask, 0x102030, 0);
    EXPECT_EQ(At(keyMask, 0, 0)[0], 0);
    EXPECT_EQ(At(keyMask, 1, 0)[0], 255);

    CImageBuffer levels = Solid(2, 1, 0xFF0000);
    levels.ToVideoLevels();
    EXPECT_EQ(At(levels, 0, 0), (std::array<uint8_t, 3>{16, 16, 240}));

    CImageBuffer target = Solid(2, 1, 0x000000);
    const CImageBuffer source = Solid(1, 1, 0xFFFFFF);
    const CImageBuffer half = Solid(1, 1, 0x808080);
    target.BlendWithAlpha(source, half, 1, 0);
    // Column 5 lies outside the two-pixel target, so this call must change nothing. The one before
    // gives 255 * 128 / 255 = 128 in column 1.
    target.BlendWithAlpha(source, half, 5, 0);
    EXPECT_EQ(At(target, 0, 0)[0], 0);
    EXPECT_EQ(At(target, 1, 0)[0], 128);

    CImageBuffer wide = Solid(1, 1, 0x030201);
    // The bytes 1, 2, 3 come out as 3, 2, 1: red and blue change places as the mask is added.
    wide.To32BitWithAlpha(Solid(1, 1, 0x777777));
    EXPECT_EQ(wide.GetBitsPerPixel(), 32);
    EXPECT_EQ(std::vector<uint8_t>(wide.GetData(), wide.GetData() + 4), (std::vector<uint8_t>{3, 2, 1, 0x77}));
}

TEST(ImageBuffer, SaversTakeTheBytesBlueFirst)
{
    // Bytes 0, 1, 2 = blue 200, green 100, red 50.
    const CImageBuffer picture = Solid(8, 4, 0x3264C8);
    ASSERT_TRUE(picture.SaveBmp(TestPath(u"a.bmp"_qs)));
    EXPECT_EQ(QImage(TestPath(u"a.bmp"_qs)).pixel(1, 1), qRgb(50, 100, 200));
    ASSERT_TRUE(picture.SaveJpeg(TestPath(u"a.jpg"_qs), 100));
    // JPEG loses a little even at quality 100, hence the margin of 4; BMP and PNG are compared
    // exactly.
    const QRgb jpeg = QImage(TestPath(u"a.jpg"_qs)).pixel(1, 1);
    EXPECT_NEAR(qRed(jpeg), 50, 4);
    EXPECT_NEAR(qBlue(jpeg), 200, 4);
    const CImageBuffer mask = Solid(8, 4, 0x404040);
    ASSERT_TRUE(picture.SavePng(TestPath(u"a.png"_qs), &mask));
    EXPECT_EQ(QImage(TestPath(u"a.png"_qs)).pixel(1, 1), qRgba(50, 100, 200, 0x40));
    EXPECT_FALSE(picture.SaveBmp(TestPath(u"no/such/folder/a.bmp"_qs)));
    EXPECT_FALSE(CImageBuffer().SavePng(TestPath(u"empty.png"_qs)));
}

TEST(ImageFiles, RenderingsAreSavedWithTheirPixelsWhereBmpReadersLookForThem)
{
    QImage rendering(10, 3, QImage::Format_ARGB32);
    rendering.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(SaveDcAsBmp(TestPath(u"wide.bmp"_qs), rendering, 5, 3));
    QByteArray bytes = FileBytes(TestPath(u"wide.bmp"_qs));
    // Byte 10 of a BMP starts the offset of its pixels: 14 bytes of file header and 40 of picture
    // header make 54. A row of 5 pixels takes 15 bytes and is padded to 16.
    EXPECT_EQ(uint8_t(bytes[10]), 54);
    EXPECT_EQ(bytes.size(), 54 + 16 * 3);
    EXPECT_EQ(bytes.mid(54, 3), QByteArray("\x1e\x14\x0a", 3));
    EXPECT_EQ(QImage(TestPath(u"wide.bmp"_qs)).size(), QSize(5, 3));

    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(200, 100, 50)});
    indexed.fill(1);
    ASSERT_TRUE(SaveDcAsBmp(TestPath(u"indexed.bmp"_qs), indexed, 4, 2));
    bytes = FileBytes(TestPath(u"indexed.bmp"_qs));
    // The palette takes 256 entries of 4 bytes although two colours are set. The sum, 1078, does
    // not fit one byte, so two are read.
    EXPECT_EQ(uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8, 54 + 1024);
    EXPECT_EQ(QImage(TestPath(u"indexed.bmp"_qs)).pixel(3, 1), qRgb(200, 100, 50));

    // A whole rendering, as the player draws it, is saved from its own pixels.
    QImage frame(7, 2, QImage::Format_ARGB32_Premultiplied);
    frame.fill(qRgb(200, 100, 50));
    ASSERT_TRUE(SaveDcAsBmp(TestPath(u"frame.bmp"_qs), frame, 7, 2));
    bytes = FileBytes(TestPath(u"frame.bmp"_qs));
    // A row of 7 pixels takes 21 bytes, padded to 24.
    EXPECT_EQ(bytes.size(), 54 + 24 * 2);
    EXPECT_EQ(bytes.mid(54, 3), QByteArray("\x32\x64\xc8", 3));
    EXPECT_EQ(QImage(TestPath(u"frame.bmp"_qs)).pixel(6, 1), qRgb(200, 100, 50));
    ASSERT_TRUE(SaveDcAsJpeg(TestPath(u"frame.jpg"_qs), frame, 7, 2, 100));
    const QImage jpeg(TestPath(u"frame.jpg"_qs));
    ASSERT_EQ(jpeg.size(), QSize(7, 2));
    EXPECT_NEAR(qRed(jpeg.pixel(3, 1)), 200, 4);
    EXPECT_NEAR(qBlue(jpeg.pixel(3, 1)), 50, 4);

    ASSERT_TRUE(SaveDcAsJpeg(TestPath(u"a.jpg"_qs), rendering, 6, 2, 90));
    EXPECT_EQ(QImage(TestPath(u"a.jpg"_qs)).size(), QSize(6, 2));
    EXPECT_FALSE(SaveDcAsJpeg(TestPath(u"no/folder/a.jpg"_qs), rendering, 6, 2, 90));
    EXPECT_FALSE(SaveDcAsBmp(TestPath(u"b.bmp"_qs), QImage(), 6, 2));
}

} // namespace
} // namespace zanvo
