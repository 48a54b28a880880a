/*
 * Follows pictures from a file through settings, fills, drawing and export to SWF, and back from
 * tags and archives. A CBitsJPEG holds the settings and a handle to a CBitsObj with the pixels,
 * the source path and any JPEG bytes, and several bitmaps may share one CBitsObj. The export tests
 * place a shape filled with the picture in the fixture's scene before exporting. Tests of old
 * layouts write a record field by field in that version's order and check that reading ends
 * exactly at its end, because one field too many or too few would shift whatever follows.
 */
#include "codecs/JpegCodec.h"
#include "codecs/PixelProcessing.h"
#include "images/BitsCore.h"
#include "images/ImageObj.h"
#include "images/PictureObj.h"
#include "images/ProcessingCache.h"
#include "model/output/ExportFixture.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/HiddenMessages.h"
#include "shapes/FillStyle.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/CharacterMap.h"
#include "swf/records/JpegTablesTag.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gmock/gmock.h>

namespace zanvo {
namespace {

// Four cells of plain colour, each `cell` pixels square.
QImage Checker(int cell, bool halfTransparent = false)
{
    QImage image(2 * cell, 2 * cell, QImage::Format_ARGB32);
    // The order is row by row: red and blue above, green and yellow below, matching the index of
    // row times 2 plus column used in the loop.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 160, 0),
                            halfTransparent ? qRgba(255, 255, 0, 128) : qRgb(255, 255, 0)};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(y / cell) * 2 + x / cell]);
    }
    return image;
}

// Many colours that change from pixel to pixel, as in a photograph.
QImage Photograph()
{
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * x + y * 5) % 256, (x * y) % 256));
    }
    return image;
}

// A quality of -1 leaves the choice to Qt. The path is returned even when saving fails, so the
// caller goes on and the failed check is reported here.
QString SavePicture(const QString& name, const QImage& image, const char* format, int quality = -1)
{
    const QString path = TestPath(name);
    EXPECT_TRUE(image.save(path, format, quality));
    return path;
}

// The body of the first tag with the code.
QByteArray FirstTag(const QByteArray& movie, TagCode code)
{
    // An empty body doubles as the sign that nothing has been found yet, so a tag with an empty
    // body is passed over. The result is empty if the movie has no such tag.
    QByteArray body;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == code && body.isEmpty())
            body = tag.body.toByteArray();
    });
    return body;
}

// Adds to the export fixture the two steps that most tests here begin with: loading a picture into
// a shared bitmap and placing a shape filled with it.
class BitmapTest : public ExportFixture {
protected:
    CSmartHandle<CBitsJPEG> LoadBitmap(const QString& path)
    {
        // The bitmap is shared because a fill keeps a handle to it beside the test's own. A failed
        // load is reported, but the bitmap is still returned.
        auto bitmap = std::make_shared<CBitsJPEG>(&Movie());
        EXPECT_TRUE(bitmap->LoadFile(path));
        return bitmap;
    }

    // A shape of the picture's size times `scale`, its top left at (x, y) pixels, filled with the picture.
    CGraphicObj* AddPictureShape(const CSmartHandle<CBitsJPEG>& bitmap, BitmapRepeat repeat, int x, int y, double scale,
                                 int cells = 1)
    {
        auto shape = std::make_unique<CGraphicObj>(&Scene());
        CShapeWithStyle& layer = shape->GetShapeCore().AddShape();
        // The size is cut to whole pixels before it is turned into twips, so the edges of the
        // shape fall on pixel borders.
        const int width = int(bitmap->GetWidth() * scale * cells) * kTwipsPerPixel;
        const int height = int(bitmap->GetHeight() * scale * cells) * kTwipsPerPixel;
        auto fill = std::make_unique<CFillBitmap>(bitmap, repeat);
        // The matrix fits the picture into one cell, while the rectangle covers all of them. With
        // cells set to 2, a tiled fill shows the picture twice in both directions.
        fill->FitMatrixToRect(CDoubleRect(0, 0, width / cells, height / cells));
        layer.AddRectangle({0, 0, width, height}, {.fill1 = layer.Fills().Add(std::move(fill))});
        shape->SetPosition(CDoublePoint(x, y).Scaled(kTwipsPerPixel));
        // The scene takes over the shape, so the pointer returned is a borrowed one. The shape is
        // put in as the first child.
        return Scene().InsertChildFirst(std::move(shape));
    }
};

TEST_F(BitmapTest, ABaselineJpegExportedAsImportedKeepsTheFileBytes)
{
    const QString path = SavePicture(QStringLiteral("photo.jpg"), Photograph(), "JPG", 75);
    const CSmartHandle<CBitsJPEG> bitmap = LoadBitmap(path);
    BitmapSettings settings = bitmap->GetSettings();
    // As imported means that the bytes of the source file are passed on instead of being encoded
    // again.
    settings.compression = kCompressionAsImported;
    settings.brightness = 40; // not applied while as imported
    bitmap->SetSettings(settings);
    AddPictureShape(bitmap, BitmapRepeat::Clipped, 10, 10, 1);
    const QByteArray movie = Export();
    ASSERT_FALSE(movie.isEmpty());
    const QByteArray body = FirstTag(movie, TagCode::DefineBitsJPEG2);
    ASSERT_FALSE(body.isEmpty());
    // The tag begins with the two-byte character id. What follows must be the file byte for byte,
    // which also shows that the brightness of 40 was left out.
    EXPECT_EQ(body.mid(2), FileBytes(path));
    EXPECT_EQ(bitmap->GetSwfFormat(), SwfBitmapFormat::SourceJpeg);
}

TEST_F(BitmapTest, RedAtHalfAlphaForcedTo32BitsIsDefineBitsLossless2)
{
    QImage red(1, 1, QImage::Format_ARGB32);
    red.setPixel(0, 0, qRgba(255, 0, 0, 128));
    const CSmartHandle<CBitsJPEG> bitmap = LoadBitmap(SavePicture(QStringLiteral("red.png"), red, "PNG"));
    BitmapSettings settings = bitmap->GetSettings();
    settings.compression = kCompressionLossless32;
    bitmap->SetSettings(settings);
    AddPictureShape(bitmap, BitmapRepeat::Clipped, 10, 10, 10);
    const QByteArray body = FirstTag(Export(), TagCode::DefineBitsLossless2);
    // Seven bytes come before the compressed pixels: two for the id, one for the format, and two
    // each for width and height.
    ASSERT_GE(body.size(), 7);
    // Format 5 is the one with 32 bits a pixel.
    EXPECT_EQ(body[2], 5);
    QByteArray pixels;
    ASSERT_TRUE(InflateBytesExact(body.mid(7), pixels, 4));
    // The bytes are alpha, red, green, blue, with the colour multiplied by alpha: red 255 at alpha
    // 128 is stored as 128, or 0x80.
    EXPECT_EQ(pixels, QByteArray("\x80\x80\x00\x00", 4));
}

TEST_F(BitmapTest, ABitmapIsReadAgainFromTheMovieItWasImportedFrom)
{
    const CSmartHandle<CBitsJPEG> bitmap = LoadBitmap(SavePicture(QStringLiteral("checker.png"), Checker(3), "PNG"));
    AddPictureShape(bitmap, BitmapRepeat::Clipped, 10, 10, 2);
    const QByteArray movie = Export();
    // The checker is opaque, so it goes into the lossless tag without alpha.
    const QByteArray body = FirstTag(movie, TagCode::DefineBitsLossless);
    ASSERT_GE(body.size(), 2);
    // The id is stored with its low byte first. The bytes are made unsigned before they are
    // joined, since a plain char of 0x80 or more could be negative and spoil the upper bits.
    const int id = quint8(body[0]) | quint8(body[1]) << 8;
    const QString path = MakeTestFile(QStringLiteral("movie.swf"), movie);

    CBitsJPEG reread(&Movie());
    ASSERT_TRUE(reread.ReloadFromSwfFile(path, id));
    EXPECT_TRUE(reread.GetBitsObj()->IsSame(*bitmap->GetBitsObj()));
    // An id that the small movie does not use must be refused, not answered with some other
    // bitmap.
    EXPECT_FALSE(reread.ReloadFromSwfFile(path, id + 100));
}

TEST_F(BitmapTest, TiledAndClippedFillsLookTheSameOnTheStageAndInTheExport)
{
    const CSmartHandle<CBitsJPEG> bitmap = LoadBitmap(SavePicture(QStringLiteral("checker.png"), Checker(2), "PNG"));
    auto tiled = std::make_shared<CBitsJPEG>(&Movie());
    // The second bitmap is a copy with tiling switched on, so both fills work from the same
    // picture and differ in how they repeat.
    tiled->Assign(*bitmap);
    tiled->SetTiled(true);
    // The picture is 4 pixels wide and drawn 8 times as large. The clipped shape covers 32 by 32
    // pixels at (10, 10), the tiled one 64 by 64 at (100, 10).
    AddPictureShape(bitmap, BitmapRepeat::Clipped, 10, 10, 8);
    AddPictureShape(tiled, BitmapRepeat::Tiled, 100, 10, 8, 2);
    const QImage stage = StagePicture();
    Play();
    const QImage exported = player.Render();
    ASSERT_FALSE(stage.isNull());
    // The middle of every cell: red, blue, green and yellow, for both fills.
    for (const QPoint origin : {QPoint(10, 10), QPoint(100, 10), QPoint(132, 10), QPoint(100, 42), QPoint(132, 42)}) {
        // A cell of 2 pixels becomes 16 on the stage, and half a step leads to its middle, away
        // from smoothed borders. The origins 132 and 42 are those of the repeated tiles, 32
        // further on.
        const int step = 16;
        for (const QPoint cell : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
            const QPoint at = origin + QPoint(cell.x() * step + step / 2, cell.y() * step + step / 2);
            EXPECT_EQ(exported.pixel(at) & 0xFFFFFF, stage.pixel(at) & 0xFFFFFF) << at.x() << "," << at.y();
        }
    }
    // Stage and export could agree and both be wrong, so two places are checked against fixed
    // colours: the first red cell, and the yellow cell of the last tile at 132 + 24 and 42 + 24.
    EXPECT_EQ(exported.pixel(18, 18) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(exported.pixel(156, 66) & 0xFFFFFF, 0xFFFF00u);
}

TEST_F(BitmapTest, AForcedJpegWithTransparencyPlaysAsItWasDrawn)
{
    // The last cell is yellow at alpha 128. Baseline JPEG has no alpha channel, so the
    // transparency has to travel beside the colours.
    QImage picture = Checker(8, true);
    const CSmartHandle<CBitsJPEG> bitmap = LoadBitmap(SavePicture(QStringLiteral("alpha.png"), picture, "PNG"));
    BitmapSettings settings = bitmap->GetSettings();
    settings.compression = kCompressionJpeg;
    bitmap->SetSettings(settings);
    bitmap->SetQuality(90);
    AddPictureShape(bitmap, BitmapRepeat::Clipped, 10, 10, 4);
    const QByteArray movie = Export();
    // DefineBitsJPEG3 is the tag that carries a JPEG together with an alpha plane.
    EXPECT_EQ(CountTags(movie, TagCode::DefineBitsJPEG3), 1);
    Play();
    // Cells are 8 * 4 = 32 pixels wide, so 16 and 48 are the middles of the first and second. JPEG
    // is lossy, which is why ranges are checked and not exact colours.
    const QRgb red = Pixel(10 + 16, 10 + 16);
    EXPECT_GT(qRed(red), 220);
    EXPECT_LT(qGreen(red), 40);
    // Yellow at half alpha over the white movie.
    const QRgb yellow = Pixel(10 + 48, 10 + 48);
    EXPECT_GT(qRed(yellow), 220);
    // Yellow has no blue, so the blue seen here comes from the white behind: about half of 255, or
    // 127.
    EXPECT_GT(qBlue(yellow), 90);
    EXPECT_LT(qBlue(yellow), 170);
}

TEST_F(BitmapTest, PixelDataFromOneFileIsSharedAndFromAnotherPathKeptApart)
{
    const QImage checker = Checker(3);
    const QString first = SavePicture(QStringLiteral("a.png"), checker, "PNG");
    const QString second = SavePicture(QStringLiteral("b.png"), checker, "PNG");
    const auto one = LoadBitmap(first);
    const auto two = LoadBitmap(first);
    const auto three = LoadBitmap(second);
    // Loading the same path twice leads to one pixel object. The second file has equal content,
    // yet gets its own, because the path is part of what identifies the source.
    EXPECT_EQ(one->GetBitsObj(), two->GetBitsObj());
    EXPECT_NE(one->GetBitsObj(), three->GetBitsObj());

    // A GIF frame and a movie character of the same number are not the same source.
    CBitsObj frame;
    CBitsObj character;
    // A marker joins the kind of source with a number, so the equal number 3 must not be enough to
    // make two sources equal.
    frame.SetSourceMarker(SourceMarker::kGifFrame | 3);
    character.SetSourceMarker(SourceMarker::kMovieCharacter | 3);
    EXPECT_FALSE(frame.IsEqual(character));
}

TEST_F(BitmapTest, SettingsAndReductionsShapeTheProcessedPixels)
{
    const auto bitmap =
        LoadBitmap(SavePicture(QStringLiteral("wide.png"), QImage(101, 40, QImage::Format_RGB32), "PNG"));
    BitmapSettings settings = bitmap->GetSettings();
    settings.resolution = 50;
    bitmap->SetSettings(settings);
    PixelArray pixels;
    int width = 0;
    int height = 0;
    bitmap->GetProcessedPixels(pixels, width, height);
    // Half of 101 is 50.5, which is rounded up to 51.
    EXPECT_EQ(width, 51);
    EXPECT_EQ(height, 20);

    bitmap->SetQuality(80);
    Scene().SetImageQualityOffset(20);
    SwfExportSettings swf = Movie().GetSwfSettings();
    swf.imageQualityReduction = 50;
    Movie().SetSwfSettings(swf);
    // The reductions multiply: 80 less 20 percent is 64, and half of that is 32. Subtracting the
    // 20 points first would give 30.
    EXPECT_EQ(bitmap->EffectiveQuality(&Scene()), 32);
    // With reductions ignored, the bitmap's own 80 comes through untouched.
    bitmap->SetIgnoreReductions(true);
    EXPECT_EQ(bitmap->EffectiveQuality(&Scene()), 80);

    // Two characters with equal settings over one pixel data are processed once.
    auto twin = std::make_shared<CBitsJPEG>(&Movie());
    twin->Assign(*bitmap);
    bitmap->GetProcessedPixels(pixels, width, height);
    const int entries = ProcessingCache::EntryCount();
    // The twin has to forget what it holds itself, so that its pixels are asked for again. The
    // count of cached entries staying the same then shows that the first bitmap's result was found
    // and used.
    twin->InvalidateCaches();
    twin->GetProcessedPixels(pixels, width, height);
    EXPECT_EQ(ProcessingCache::EntryCount(), entries);
}

TEST_F(BitmapTest, BakingBurnsCropAndResolutionIntoThePixels)
{
    const auto bitmap = LoadBitmap(SavePicture(QStringLiteral("photo.png"), Checker(20), "PNG"));
    BitmapSettings settings = bitmap->GetSettings();
    // Ten pixels off each side of the 40 leave 20, and the resolution of 50 percent halves that to
    // the 10 checked below.
    settings.cropLeft = settings.cropTop = settings.cropRight = settings.cropBottom = 10;
    settings.resolution = 50;
    settings.invert = true;
    bitmap->SetSettings(settings);
    bitmap->SetQuality(70);
    // This handle keeps the old pixel data alive, so that it can be compared and inspected after
    // baking.
    const CSmartHandle<CBitsObj> before = bitmap->GetBitsObj();
    bitmap->BakeSettings();
    EXPECT_EQ(bitmap->GetWidth(), 10);
    EXPECT_EQ(bitmap->GetHeight(), 10);
    // The settings are now part of the pixels. If they stayed set, crop, resolution and inversion
    // would be applied a second time.
    EXPECT_EQ(bitmap->GetSettings(), BitmapSettings());
    EXPECT_EQ(bitmap->GetQuality(), 70);
    // Baking makes new pixel data instead of changing the old, which other bitmaps may share; the
    // old one is still 40 wide.
    EXPECT_NE(bitmap->GetBitsObj(), before);
    EXPECT_EQ(before->GetWidth(), 40);
}

TEST_F(BitmapTest, AnImageStoresItsBitmapOnceAndLoadsItBack)
{
    auto* image = AddNamed<CImageObj>(Library(), {});
    ASSERT_TRUE(image->LoadFromFile(SavePicture(QStringLiteral("photo.jpg"), Checker(8), "JPG", 90), 0));
    EXPECT_EQ(image->GetName(), u"photo.jpg");
    EXPECT_EQ(image->GetSourcePath(), TestPath(QStringLiteral("photo.jpg")));
    image->SetLinkageExport(true);
    image->SetLinkageIdentifier(QStringLiteral("photo"));
    // The identifier was set on the image and is read from its bitmap, so the image must pass it
    // on.
    EXPECT_EQ(image->GetBitmap()->GetLinkageIdentifier(), u"photo");

    CArchive out;
    out.WriteObject(image);
    // The bitmap goes into the archive a second time, after the image that already contains it.
    // Reading must lead back to the object loaded with the image, so the two pointers are compared
    // and not just their contents.
    out.WriteObject(image->GetBitmap().get());
    CArchive in(out.Data());
    const std::unique_ptr<CImageObj> loaded = in.ReadObject<CImageObj>();
    const std::shared_ptr<CBitsJPEG> again = in.ReadSharedObject<CBitsJPEG>();
    ASSERT_TRUE(loaded && loaded->GetBitmap());
    EXPECT_EQ(loaded->GetBitmap(), again);
    EXPECT_EQ(loaded->GetLinkageIdentifier(), u"photo");
    EXPECT_TRUE(loaded->GetBitmap()->GetBitsObj()->IsSame(*image->GetBitmap()->GetBitsObj()));
    // The pixels alone are not enough: the JPEG bytes must survive too, or a later export as
    // imported would have nothing to pass on.
    EXPECT_FALSE(loaded->GetBitmap()->GetBitsObj()->GetJpegBytes().isEmpty());

    auto* failed = AddNamed<CImageObj>(Library(), {});
    EXPECT_FALSE(failed->LoadFromFile(TestPath(QStringLiteral("missing.png")), 0));
    // After a failed load the image still has a bitmap, so callers need not check for null, and no
    // path is recorded.
    EXPECT_TRUE(failed->GetBitmap());
    EXPECT_TRUE(failed->GetSourcePath().isEmpty());
}

TEST_F(BitmapTest, OldImageRecordsLoadTheirNameAndPixels)
{
    // The record up to its version byte and name, as every old version begins.
    const auto begin = [](int version) {
        auto out = std::make_unique<CArchive>();
        // The base class part is written by the current code. What is old in these records begins
        // with the version byte.
        CImageObj().CContentObj::Serialize(*out);
        out->WriteByte(std::uint8_t(version));
        out->WriteString(u"old");
        return out;
    };
    const auto load = [](const CArchive& out) {
        auto image = std::make_unique<CImageObj>();
        CArchive in(out.Data());
        image->Serialize(in);
        // Reading to the exact end is checked for every record, including those whose pixels are
        // skipped.
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(image->GetName(), u"old");
        return image;
    };
    const auto rawHeader = [](CArchive& out, int bytesPerPixel) {
        // The header announces two pixels, 2 by 1, and how many bytes one of them takes.
        for (std::uint32_t word : {2u, 1u, std::uint32_t(bytesPerPixel), 0u})
            out.WriteDword(word);
    };
    const auto pixelsOf = [](const CImageObj& image) {
        std::vector<std::uint32_t> argb;
        for (const RGB8& pixel : image.GetBitmap()->GetBitsObj()->GetPixels())
            argb.push_back(pixel.Argb());
        return argb;
    };

    // Version 2, one byte a pixel: a palette of three bytes an entry reads as one of four, then a trailing word.
    std::vector<std::vector<std::uint32_t>> indexed;
    for (const QByteArray& palette :
         {QByteArray("\xFF\x00\x00\x00\x00\xFF", 6), QByteArray("\xFF\x00\x00\xFF\x00\x00\xFF\xFF", 8)}) {
        auto out = begin(2);
        rawHeader(*out, 1);
        out->WriteDword(2);
        // Both palettes have two entries, so half the size is the number of bytes in an entry: 3
        // for the first and 4 for the second.
        out->WriteDword(std::uint32_t(palette.size() / 2));
        out->Write(palette);
        // The indices are 1 and 0, the reverse of the palette's order. The first pixel must be
        // blue and the second red, which would fail if the indices were ignored.
        out->Write(QByteArray("\x01\x00", 2));
        out->WriteDword(0);
        indexed.push_back(pixelsOf(*load(*out)));
    }
    EXPECT_THAT(indexed[0], testing::ElementsAre(0xFF0000FFu, 0xFFFF0000u));
    EXPECT_EQ(indexed[1], indexed[0]);

    // Version 1, three bytes a pixel, blue first.
    auto rgb = begin(1);
    rawHeader(*rgb, 3);
    // Blue comes first in a pixel, so 00 00 FF is red.
    rgb->Write(QByteArray("\x00\x00\xFF\x00\xFF\x00", 6));
    EXPECT_THAT(pixelsOf(*load(*rgb)), testing::ElementsAre(0xFFFF0000u, 0xFF00FF00u));

    // Pixels of a size the image does not know are passed over, and the image keeps an empty bitmap.
    for (int bytesPerPixel : {2, 5}) {
        auto odd = begin(1);
        rawHeader(*odd, bytesPerPixel);
        // The data must still be consumed by its stated size, 4 or 10 bytes here, or the check for
        // the end of the archive would fail.
        odd->Write(QByteArray(2 * bytesPerPixel, '\x7F'));
        const auto image = load(*odd);
        ASSERT_TRUE(image->GetBitmap());
        EXPECT_EQ(image->GetBitmap()->GetWidth(), 0) << bytesPerPixel;
    }

    // Version 5 names the image and then holds the bitmap as an object of its own.
    auto withObject = begin(5);
    CBitsJPEG bitmap;
    bitmap.GetBitsObjForChange().MakeHatch(1, 0xFF000000, 0xFFFFFFFF);
    withObject->WriteObject(&bitmap);
    // The width of 8 is that of the hatch pattern made above, so the bitmap inside the record was
    // really read.
    EXPECT_EQ(load(*withObject)->GetBitmap()->GetWidth(), 8);
}

TEST_F(BitmapTest, ReadsBitmapTagsAndRefusesMalformedOnes)
{
    // A 2 × 1 lossless picture with a colour table, written by hand.
    QByteArray payload = QByteArray("\xFF\x00\x00\x00\x00\xFF", 6) + QByteArray("\x00\x01\x00\x00", 4);
    // The data is a table of two colours, red and blue, with three bytes each, and one row of the
    // indices 0 and 1. Rows are filled up to a multiple of four bytes, hence the two zeros.
    const QByteArray compressed = CompressBytes(payload);
    const auto tag = [](TagCode code, const QByteArray& body) {
        QByteArray bytes;
        // The tag code takes the upper ten bits. The value 0x3F in the lower six says that the
        // length follows as a 32-bit number.
        const quint16 header = quint16(int(code) << 6 | 0x3F);
        bytes.append(char(header & 0xFF)).append(char(header >> 8));
        const quint32 length = quint32(body.size());
        bytes.append(reinterpret_cast<const char*>(&length), 4);
        return bytes + body;
    };
    // The bytes before the compressed data are the id 7, format 3 for pixels with a colour table,
    // width 2, height 1, and the table size less one.
    const QByteArray good =
        tag(TagCode::DefineBitsLossless, QByteArray("\x07\x00\x03\x02\x00\x01\x00\x01", 8) + compressed);
    CCharacterMap map;
    CSwfArchive archive(good);
    std::unique_ptr<CTag> read = CTag::ReadTag(archive, &map);
    auto* bitmap = dynamic_cast<CBitsJPEG*>(read.get());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetCharacterId(), 7);
    ASSERT_EQ(bitmap->GetWidth(), 2);
    EXPECT_EQ(bitmap->GetBitsObj()->GetPixels()[1].Argb(), 0xFF0000FFu);

    // Every bitmap code takes the importing movie's reductions, before any shape of it has been placed. A tag
    // that is not the wanted character is returned unread, so an id alone is body enough.
    SwfExportSettings settings = Movie().GetSwfSettings();
    settings.imageQualityReduction = 50;
    Movie().SetSwfSettings(settings);
    for (TagCode code : {TagCode::DefineBits, TagCode::DefineBitsLossless, TagCode::DefineBitsJPEG2,
                         TagCode::DefineBitsJPEG3, TagCode::DefineBitsLossless2}) {
        // The archive is given the movie, and 8 is the id being looked for. The tag carries 7, so
        // it comes back without its pixels, but it must already know its document.
        CSwfArchive imported(tag(code, QByteArray("\x07\x00", 2)), &Movie());
        const std::unique_ptr<CTag> unread = CTag::ReadTag(imported, nullptr, 8);
        const auto* picture = dynamic_cast<const CBitsJPEG*>(unread.get());
        ASSERT_TRUE(picture) << int(code);
        EXPECT_EQ(picture->GetDocumentRoot(), &Movie()) << int(code);
        EXPECT_EQ(picture->EffectiveQuality(), 50) << int(code);
    }

    // Format 4 is not allowed with alpha, and a colour table that the data does not hold is refused.
    CSwfArchive fifteen(tag(TagCode::DefineBitsLossless2, QByteArray("\x07\x00\x04\x02\x00\x01\x00", 7) + compressed));
    EXPECT_FALSE(CTag::ReadTag(fifteen, &map));
    // The last byte asks for 9 + 1 = 10 colours, 30 bytes of table, while the data unpacks to 10
    // bytes.
    CSwfArchive tooMany(
        tag(TagCode::DefineBitsLossless, QByteArray("\x07\x00\x03\x02\x00\x01\x00\x09", 8) + compressed));
    EXPECT_FALSE(CTag::ReadTag(tooMany, &map));
    // The four bytes after the id give the length of the JPEG data as 65535, but the tag ends
    // right there.
    CSwfArchive shortJpeg(tag(TagCode::DefineBitsJPEG3, QByteArray("\x07\x00\xFF\xFF\x00\x00", 6)));
    EXPECT_FALSE(CTag::ReadTag(shortJpeg, &map));

    // DefineBits takes its tables from the movie's JPEGTables tag.
    const QByteArray jpeg = EncodeJpeg(PixelArray(24 * 16, RGB8{0, 0, 255, 255}), 24, 16, 70);
    // The encoder's output is two JPEG streams in a row, first the tables and then the image. An
    // end marker directly followed by a start marker shows the seam, and adding 2 puts the cut
    // between them.
    const qsizetype imageStart = jpeg.indexOf(QByteArray("\xFF\xD9\xFF\xD8", 4)) + 2;
    auto tables = std::make_unique<CJPEGTables>();
    ASSERT_GT(tables->GetTables().ReadTables(jpeg.left(imageStart)), 0);
    // The map takes over the tables and must have them before the DefineBits tag is read, since
    // that tag has none of its own.
    map.SetJpegTables(std::move(tables));
    CSwfArchive bits(tag(TagCode::DefineBits, QByteArray("\x09\x00", 2) + jpeg.mid(imageStart)));
    std::unique_ptr<CTag> jpegTag = CTag::ReadTag(bits, &map);
    auto* shared = dynamic_cast<CBitsJPEG*>(jpegTag.get());
    ASSERT_TRUE(shared);
    ASSERT_EQ(shared->GetWidth(), 24);
    EXPECT_GT(shared->GetBitsObj()->GetPixels()[0].red, 240);
    EXPECT_TRUE(shared->GetBitsObj()->IsJpegSource());
    // The source marker carries the id from the tag, 9, so the character can be found again in the
    // movie.
    EXPECT_EQ(SourceMarker::Number(shared->GetBitsObj()->GetSourceMarker()), 9u);
}

TEST_F(BitmapTest, TheRecompressionWarningNamesTheFileAndCanBeSwitchedOff)
{
    CBitsObj bits;
    bits.SetSourcePath(u"/pictures/progressive.jpg"_qs);
    bits.SetJpegSource(true);
    // The message is registered so that it appears in the list whose hidden state is checked at
    // the end.
    RegisterMessage(IDS_HIDEABLE_JPEG_RECOMPRESSION.id);
    // The prepared answer is OK with the box for not showing the message again ticked. The first
    // call records one message; the second must stay silent.
    Recorded().WillAnswer(Answer::Ok, true);
    for (int shown = 0; shown < 2; ++shown)
        bits.WarnJpegRecompression();
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_THAT(Recorded().LastText().toStdString(), testing::HasSubstr("progressive.jpg will be recompressed"));
    EXPECT_EQ(Recorded().messages[0].caption, "JPEG Recompression Required");
    EXPECT_TRUE(ListMessages().at(0).hidden);
}

TEST_F(BitmapTest, AJpegWithPartialAlphaKeepsItsPremultipliedPixels)
{
    PixelArray pixels(4, RGB8{40, 40, 40, 255});
    const QByteArray jpeg = EncodeJpeg(pixels, 2, 2, 90);
    CBitsObj data;
    // Two pixels have alpha 0x80. Colours multiplied by such an alpha cannot be restored exactly,
    // so a separate set of original pixels is kept and its address differs from the object's own.
    ASSERT_TRUE(data.LoadJpegDataWithAlpha(jpeg, true, QByteArray("\x80\x80\xFF\x00", 4)));
    EXPECT_NE(&data.GetOriginalPixels(), static_cast<const CPixels*>(&data));
    EXPECT_EQ(data.GetOriginalPixels().GetPixels()[0].alpha, 0x80);
    CBitsObj opaque;
    // This plane holds nothing but full and zero alpha, so no second set is needed and the object
    // serves as its own original. The cast makes both addresses refer to the same base class.
    ASSERT_TRUE(opaque.LoadJpegDataWithAlpha(jpeg, true, QByteArray("\xFF\xFF\x00\x00", 4)));
    EXPECT_EQ(&opaque.GetOriginalPixels(), static_cast<const CPixels*>(&opaque));

    // Stored pixel data whose alpha plane does not fit its picture leaves the pixels unloaded, but keeps the JPEG
    // bytes, so that saving again loses nothing more.
    for (const QByteArray& plane : {CompressBytes(QByteArray("\x80\x80\xFF\x00", 4)), QByteArray("damaged"),
                                    CompressBytes(QByteArray("\x80\x80\xFF", 3))}) {
        // The picture has 2 by 2 pixels and needs four alpha bytes. The size test sorts out the
        // seven letters of "damaged" before unpacking is tried; the last plane unpacks, but to
        // three bytes.
        const bool fits = plane.size() > 7 && InflateBytesAtMost(plane, 4).size() == 4;
        CArchive out;
        // The record is version 10: path, source marker, JPEG flag, then JPEG bytes and alpha
        // plane, both preceded by a byte that says they are present.
        out.WriteByte(10);
        out.WriteString(u"photo.jpg");
        out.WriteDword(0);
        out.WriteDword(1);
        out.WriteByte(1);
        out.WriteByteArray(jpeg);
        out.WriteByte(1);
        out.WriteByteArray(plane);
        CArchive in(out.Data());
        CBitsObj stored;
        stored.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(stored.GetJpegBytes(), jpeg);
        EXPECT_EQ(stored.GetSourcePath(), u"photo.jpg");
        // No size is written in the record, so it has to come from the length of the JPEG bytes.
        EXPECT_EQ(stored.GetSourceSize(), jpeg.size());
        EXPECT_TRUE(stored.IsJpegSource());
        if (!fits) {
            EXPECT_TRUE(stored.IsEmpty()) << plane.toHex().toStdString();
            continue;
        }
        ASSERT_EQ(stored.GetPixels().size(), 4);
        EXPECT_EQ(stored.GetPixels()[0].alpha, 0x80);
    }

    // The very pixels the data has already keep its JPEG bytes.
    CBitsObj same;
    same.LoadJpegData(jpeg, true);
    const QByteArray kept = same.GetJpegBytes();
    same.SetPixels(same.GetPixels(), same.GetWidth(), same.GetHeight());
    EXPECT_EQ(same.GetJpegBytes(), kept);
}

TEST_F(BitmapTest, ASmallDrawingOfALargePictureIsCachedUntilThePixelsChange)
{
    CBitsObj data;
    // The picture is 400 by 400, so drawing it into 100 by 100 is well below half its size.
    ASSERT_TRUE(data.LoadBitmap(Checker(200), std::nullopt, false));
    QImage target(100, 100, QImage::Format_ARGB32);
    QPainter painter(&target);
    const QRect rect(0, 0, 100, 100);
    data.Draw(painter, rect, true, true, false);
    EXPECT_EQ(data.GetCachedDrawingCount(), 1u);
    data.Draw(painter, rect, true, true, false);
    EXPECT_EQ(data.GetCachedDrawingCount(), 1u);
    // A cell of 200 pixels shrinks to 50, so (20, 20) lies in the red one and (80, 80) in the
    // yellow one, even though this drawing came from the cache.
    EXPECT_EQ(target.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(80, 80), qRgb(255, 255, 0));
    // Other flags make a drawing of their own; a rectangle of half the picture or more is drawn directly.
    data.Draw(painter, rect, true, false, false);
    EXPECT_EQ(data.GetCachedDrawingCount(), 2u);
    data.Draw(painter, QRect(0, 0, 200, 200), true, true, false);
    // With the last flag set the drawing adds nothing to the cache either, although the rectangle
    // is small.
    data.Draw(painter, rect, true, true, true);
    EXPECT_EQ(data.GetCachedDrawingCount(), 2u);

    PixelArray blue(400 * 400, RGB8::FromArgb(0xFF0000FF));
    // The new pixels have the same size as the old, so a check of the size alone would not notice
    // that the cached drawings are out of date.
    ASSERT_TRUE(data.SetPixels(blue, 400, 400));
    EXPECT_EQ(data.GetCachedDrawingCount(), 0u);
    data.Draw(painter, rect, true, true, false);
    EXPECT_EQ(data.GetCachedDrawingCount(), 1u);
    EXPECT_EQ(target.pixel(20, 20), qRgb(0, 0, 255));
}

TEST_F(BitmapTest, ClearingOutsideARegionDropsTheDrawingsOfTheOldPixels)
{
    CBitsObj data;
    ASSERT_TRUE(data.LoadBitmap(Checker(200), std::nullopt, false));
    QImage target(100, 100, QImage::Format_ARGB32);
    QPainter painter(&target);
    data.Draw(painter, QRect(0, 0, 100, 100), true, true, false);
    ASSERT_EQ(data.GetCachedDrawingCount(), 1u);
    // The count is noted first because loading may have raised it already; clearing must add
    // exactly one.
    const int changes = data.GetChangeCount();

    // The region is the left half of the picture, which the matrix shows at half its size.
    data.ClearOutsideRegion(QRegion(0, 0, 100, 200), CMatrix3::Scaling(0.5, 0.5));
    EXPECT_EQ(data.GetCachedDrawingCount(), 0u);
    EXPECT_EQ(data.GetChangeCount(), changes + 1);
    const QImage cleared = data.ToImage();
    // Half size puts the picture's column 200 at 100, where the region ends. Column 199 therefore
    // keeps its colour, and from column 200 on the pixels become fully transparent.
    EXPECT_EQ(cleared.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(cleared.pixel(199, 300), qRgb(0, 160, 0));
    EXPECT_EQ(cleared.pixel(200, 10), 0u);
    EXPECT_EQ(cleared.pixel(399, 399), 0u);
}

TEST_F(BitmapTest, AMovieKeepsOneBitmapForItsImageAndItsFillsThroughFilesAndUndo)
{
    auto* image = AddNamed<CImageObj>(Library(), {});
    ASSERT_TRUE(image->LoadFromFile(SavePicture(QStringLiteral("photo.jpg"), Photograph(), "JPG", 80), 0));
    AddPictureShape(image->GetBitmap(), BitmapRepeat::Clipped, 10, 10, 1);
    AddPictureShape(image->GetBitmap(), BitmapRepeat::Tiled, 100, 10, 1);

    CDocObj loaded;
    // The movie is written out and read into a second document, so the two can be compared side by
    // side.
    LoadInto(loaded, Stored(Movie()));
    // Answers null for an object that is not a shape or whose first fill is not a bitmap, so a
    // wrong object fails a check instead of crashing the test.
    const auto bitmapOf = [](CZanvoObj* object) {
        auto* shape = dynamic_cast<CGraphicObj*>(object);
        const auto* fill =
            shape ? dynamic_cast<const CFillBitmap*>(shape->GetShapeCore().GetFirstFillStyle()) : nullptr;
        return fill ? fill->GetBitsHandle() : nullptr;
    };
    CZanvoObj* scene = loaded.GetFirstChild();
    ASSERT_TRUE(scene && scene->GetChildCount() == 2);
    const CSmartHandle<FillImage> first = bitmapOf(scene->GetChildAt(0));
    ASSERT_TRUE(first);
    // Handles are compared, not pixels: two equal copies would look right, but a change made to
    // the library image would then miss the fills.
    EXPECT_EQ(first, bitmapOf(scene->GetChildAt(1)));
    EXPECT_EQ(first, loaded.FindLibraryImage(image->GetName()));
    EXPECT_TRUE(loaded.FindLibraryImage(image->GetName())->GetBitsObj()->IsSame(*image->GetBitmap()->GetBitsObj()));

    // An undo step brings back the settings of the picture; undo replaces the objects.
    const QString name = image->GetName();
    Scene().RecordUndo(QStringLiteral("brighter"));
    BitmapSettings settings = image->GetBitmap()->GetSettings();
    settings.brightness = 30;
    image->GetBitmap()->SetSettings(settings);
    // The bitmap is looked up again by its name from here on, as the pointer taken before the undo
    // may no longer refer to anything.
    document.Undo();
    ASSERT_TRUE(Movie().FindLibraryImage(name));
    EXPECT_EQ(Movie().FindLibraryImage(name)->GetSettings().brightness, 0);
}

// The layout of version 13, which kept contrast first and midtones three times larger.
TEST_F(BitmapTest, AVersion13BitmapLoadsItsOldSettings)
{
    CBitsJPEG current;
    CArchive out;
    current.CCharacter::Serialize(out);
    out.WriteByte(13);
    out.WriteDword(0);
    CBitsObj pixels;
    pixels.MakeHatch(1, 0xFF000000, 0xFFFFFFFF);
    out.WriteObject(&pixels);
    out.WriteDword(1); // transparent
    // The bytes are red, green, blue and alpha: 10, 20, 30 and 251 become 0xFB0A141E.
    for (int byte : {10, 20, 30, 255 - 4})
        out.WriteByte(std::uint8_t(byte));
    // Contrast comes before brightness, so a reader with the newer order would swap 25 and -15.
    // The midtones of 30 load as 30 / 3 = 10.
    for (int value : {25, -15, 30}) // contrast, brightness, midtones
        out.WriteInt(value);
    out.WriteByte(1); // invert
    out.WriteInt(5);  // lightness
    out.WriteInt(-5); // saturation
    out.WriteDword(0);
    out.WriteByte(0);
    out.WriteInt(90);                                // hue
    // The colour count of 16 is followed by the 6 that loads as channelBits. The margins 1 to 4
    // end with the bottom one, and then come 80, 4 and 60 for resolution, filter and mix.
    for (int value : {16, 6, 1, 2, 3, 4, 80, 4, 60}) // colours, bits, margins, resolution, filter, mix
        out.WriteInt(value);
    out.WriteByte(1);  // smoothing
    out.WriteInt(77);  // quality
    out.WriteDword(1); // ignore reductions
    out.WriteByte(1);
    out.WriteByte(0);
    out.WriteInt(kCompressionLossless8);
    out.WriteByte(3);
    out.WriteString(u"note");

    CArchive in(out.Data());
    CBitsJPEG loaded;
    // The call names the base class because the record holds its part alone; the full Serialize
    // would go on to read fields that are not there.
    loaded.CBitsCore::Serialize(in);
    const BitmapSettings& s = loaded.GetSettings();
    EXPECT_TRUE(s.transparentOn);
    EXPECT_EQ(s.transparentColour, 0xFB0A141Eu);
    EXPECT_EQ(s.contrast, 25);
    EXPECT_EQ(s.brightness, -15);
    EXPECT_EQ(s.midtones, 10);
    EXPECT_EQ(s.hue, 90);
    EXPECT_EQ(s.lightness, 5);
    EXPECT_EQ(s.saturation, -5);
    EXPECT_EQ(s.channelBits, 6);
    EXPECT_EQ(s.cropBottom, 4);
    EXPECT_EQ(s.resolution, 80);
    EXPECT_EQ(s.filterMix, 60);
    EXPECT_TRUE(s.allowPalette);
    EXPECT_EQ(s.compression, kCompressionLossless8);
    EXPECT_EQ(loaded.GetQuality(), 77);
    EXPECT_TRUE(loaded.GetIgnoreReductions());
    EXPECT_FALSE(loaded.GetTiled());
    EXPECT_EQ(loaded.GetExtraText(), u"note");
    EXPECT_EQ(loaded.GetWidth(), 8);
    EXPECT_TRUE(in.AtEnd());
}

TEST_F(BitmapTest, OldBitmapsWithAColourTableLoadTheirPalette)
{
    // Two pixels of a two-colour palette, as the tag form holds them: the table, then rows padded to four bytes.
    const QByteArray tagForm = QByteArray("\xFF\x00\x00\xFF\x00\x00\xFF\x80", 8) + QByteArray("\x01\x00\x00\x00", 4);
    // The table has four bytes an entry, opaque red and then blue at alpha 0x80. The indices are 1
    // and 0, so the half-transparent blue is expected first.
    for (int version : {3, 4}) {
        CArchive out;
        CBitsJPEG().CCharacter::Serialize(out);
        out.WriteByte(std::uint8_t(version));
        // Version 3 has a counted table in the record and sizes of 16 bits; version 4 has a plain
        // number in place of the table and sizes of 32 bits. Mixing them up would leave the reader
        // at the wrong byte for the rest.
        if (version == 3) {
            out.WriteCount(2);
            out.Write(QByteArray(8, '\x11')); // the table of the record itself; the data brings its own
        } else {
            out.WriteDword(2);
        }
        out.WriteDword(0);
        out.WriteByteArray(CompressBytes(tagForm));
        out.WriteByte(3);
        if (version == 3) {
            out.WriteWord(2);
            out.WriteWord(1);
        } else {
            out.WriteDword(2);
            out.WriteDword(1);
        }
        out.WriteString(u"old.bmp");

        CArchive in(out.Data());
        CBitsJPEG loaded;
        loaded.CBitsCore::Serialize(in);
        EXPECT_TRUE(in.AtEnd()) << version;
        const CBitsObj& pixels = *loaded.GetBitsObj();
        ASSERT_EQ(pixels.GetPixels().size(), 2) << version;
        EXPECT_EQ(pixels.GetPixels()[0].Argb(), 0x800000FFu) << version;
        EXPECT_EQ(pixels.GetPixels()[1].Argb(), 0xFFFF0000u) << version;
        EXPECT_EQ(pixels.GetSourcePath(), u"old.bmp");
    }
}

TEST_F(BitmapTest, OldPixelDataLoadsItsJpegBytesOrItsTagForm)
{
    const PixelArray opaque(4 * 2, RGB8::FromArgb(0xFF204080));
    const QByteArray jpeg = EncodeJpeg(opaque, 4, 2, 90);
    const QString path = u"/old/picture.jpg"_qs;
    constexpr std::uint32_t kFrame3 = 0x80000003;

    // Versions 8 and 9 kept the JPEG bytes as they are and had no JPEG flag of their own.
    for (int version : {8, 9}) {
        CArchive out;
        out.WriteByte(std::uint8_t(version));
        out.WriteString(path);
        out.WriteDword(kFrame3);
        // This field exists in version 8 and not in 9. A reader that did not skip it would take
        // the 7 for the byte that announces the JPEG data.
        if (version == 8)
            out.WriteDword(7);
        out.WriteByte(1);
        out.WriteByteArray(jpeg);
        out.WriteByte(0);
        CArchive in(out.Data());
        CBitsObj pixels;
        pixels.Serialize(in);
        EXPECT_TRUE(in.AtEnd()) << version;
        EXPECT_EQ(pixels.GetWidth(), 4) << version;
        // With no flag in the record, being a JPEG source has to follow from the presence of JPEG
        // bytes.
        EXPECT_TRUE(pixels.IsJpegSource()) << version;
        EXPECT_EQ(pixels.GetJpegBytes(), jpeg) << version;
        EXPECT_EQ(pixels.GetSourcePath(), path) << version;
        EXPECT_EQ(pixels.GetSourceMarker(), kFrame3) << version;
    }

    // Up to version 7 the pixels lay in the forms of SWF bitmap tags: here 32-bit colour, premultiplied.
    const PixelArray half(4 * 2, RGB8::FromArgb(0x80400000));
    // The three versions cover the changes in layout: the source marker came with version 2, a
    // third block of bytes with version 3, and one number fell away with version 4.
    for (int version : {1, 4, 7}) {
        CArchive out;
        out.WriteByteArray(CompressBytes(PixelsToArgbBytes(half)));
        out.WriteByteArray({});
        if (version >= 3)
            out.WriteByteArray({});
        out.WriteString(path);
        if (version >= 2)
            out.WriteDword(kFrame3);
        out.WriteWord(4);
        out.WriteWord(2);
        // Format 5 again stands for 32 bits a pixel; the two words before it are width and height.
        out.WriteByte(5);
        out.WriteWord(0);
        out.WriteWord(0);
        out.WriteWord(0);
        if (version < 4)
            out.WriteDword(0);
        // From version 5 on each version adds one number, so version 7 writes three of them and
        // version 4 none.
        for (int later = 5; later <= version; ++later)
            out.WriteDword(0);
        // The version byte is put in front at the end, so the fields above can be written without
        // it.
        CArchive in(QByteArray(1, char(version)) + out.Data());
        CBitsObj pixels;
        pixels.Serialize(in);
        EXPECT_TRUE(in.AtEnd()) << version;
        ASSERT_EQ(pixels.GetPixels().size(), 8) << version;
        // The stored red of 0x40 was multiplied by alpha 0x80. Dividing it out gives 64 * 255 /
        // 128 = 127.5, rounded to 0x80.
        EXPECT_EQ(pixels.GetPixels()[0].Argb(), 0x80800000u) << version;
        EXPECT_FALSE(pixels.IsJpegSource()) << version;
        EXPECT_EQ(pixels.GetSourcePath(), path) << version;
        EXPECT_EQ(pixels.GetSourceMarker(), version >= 2 ? kFrame3 : 0) << version;
    }
}

TEST_F(BitmapTest, OldJpegBitmapsLoadTheirQualityAndReductionFlag)
{
    struct Case {
        int version;
        std::vector<std::uint32_t> dwords; // after the alpha plane and JPEG bytes where the version has them
        int quality;
        bool ignoreReductions;
    };
    // The second number of version 9 is the flag for ignoring reductions. In version 8 it says
    // whether the stored quality counts: 0 gives 99 in place of 80. A stored 101 also loads as 99,
    // and in version 6 the numbers 70, 1, 0 load as quality 100 with reductions ignored.
    const Case cases[] = {
        {9, {101, 1}, 99, true}, {9, {80, 0}, 80, false},     {8, {80, 0}, 99, false},    {8, {80, 1}, 80, false},
        {7, {60, 1}, 60, false}, {6, {100, 0, 1}, 99, false}, {6, {70, 1, 0}, 100, true}, {4, {70}, 70, false},
    };
    for (const Case& c : cases) {
        CArchive out;
        // The base class part is in the current layout, so the version byte after it belongs to
        // CBitsJPEG and is independent of the base's own.
        CBitsJPEG().CBitsCore::Serialize(out);
        out.WriteByte(std::uint8_t(c.version));
        if (c.version <= 7)
            out.WriteByteArray({}); // no alpha plane
        out.WriteDword(c.dwords[0]);
        if (c.version <= 6)
            out.WriteByteArray({}); // no JPEG bytes of its own
        for (std::size_t i = 1; i < c.dwords.size(); ++i)
            out.WriteDword(c.dwords[i]);
        CArchive in(out.Data());
        CBitsJPEG loaded;
        loaded.Serialize(in);
        EXPECT_TRUE(in.AtEnd()) << c.version;
        EXPECT_EQ(loaded.GetQuality(), c.quality) << c.version << " " << c.dwords[0];
        EXPECT_EQ(loaded.GetIgnoreReductions(), c.ignoreReductions) << c.version << " " << c.dwords[0];
    }
}

TEST_F(BitmapTest, ALibraryImagePreviewKeepsItsAspectCentred)
{
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    auto* image = AddNamed<CImageObj>(Library(), {});
    ASSERT_TRUE(image->LoadFromFile(SavePicture(QStringLiteral("wide.png"), wide, "PNG"), 0));
    EXPECT_EQ(image->GetTreeIconId(), 585);
    QImage canvas(64, 64, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    // The picture is twice as wide as high, so in a square of 64 it is 64 by 32 and covers the
    // rows 16 to 47. Rows 20 and 46 lie inside, 10 and 52 in the untouched margins.
    ASSERT_TRUE(image->DrawPreview(painter, QRect(0, 0, 64, 64)));
    // Painting is ended before the pixels are read, so that nothing is still pending in the
    // painter.
    painter.end();
    EXPECT_EQ(canvas.pixel(32, 10), qRgb(0, 0, 0));
    EXPECT_NE(canvas.pixel(32, 20), qRgb(0, 0, 0));
    EXPECT_NE(canvas.pixel(32, 46), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(32, 52), qRgb(0, 0, 0));
}

TEST_F(BitmapTest, OldPicturesBecomeShapesFilledWithTheirLibraryImage)
{
    auto* image = AddNamed<CImageObj>(Library(), {});
    ASSERT_TRUE(image->LoadFromFile(SavePicture(QStringLiteral("photo.png"), Checker(5), "PNG"), 0));
    // The old object refers to its picture by name, which is why it gets the name of the library
    // image.
    auto* shown = AddNamed<CPictureObj>(Scene(), image->GetName());
    shown->SetMatrix(CMatrix3(1, 0, 0, 1, 400, 200));
    AddNamed<CPictureObj>(Scene(), QStringLiteral("gone.png"));
    EXPECT_FALSE(shown->IsSelectableOnStage());
    // The conversion replaces the objects in the scene, so the test looks them up again by
    // position and no longer uses the old pointer.
    ConvertPictureObjects(Movie());

    auto* shape = dynamic_cast<CGraphicObj*>(Scene().GetChildAt(0));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetName(), image->GetName());
    EXPECT_EQ(shape->GetMatrix(), CMatrix3(1, 0, 0, 1, 400, 200));
    const auto* fill = dynamic_cast<const CFillBitmap*>(shape->GetShapeCore().GetFirstFillStyle());
    ASSERT_TRUE(fill);
    // The shape must use the library's own bitmap, not a copy, so that later changes to the image
    // reach it.
    EXPECT_EQ(fill->GetBitsHandle(), image->GetBitmap());
    EXPECT_EQ(fill->GetType(), FillType::ClippedBitmap);
    auto* empty = dynamic_cast<CGraphicObj*>(Scene().GetChildAt(1));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetName(), u"gone.png");
    // No library image is called gone.png. The object still becomes a shape with its name and
    // place among the children, but it has nothing to fill it with.
    EXPECT_TRUE(empty->GetShapeCore().GetFillStyles().empty());
}

} // namespace
} // namespace zanvo
