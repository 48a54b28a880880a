/*
 * Builds metafiles byte by byte in memory and checks what becomes of them. Pack turns numbers into
 * bytes, EmfRecord and WmfRecord frame them as records, and Emf and Wmf add the header and the end
 * record. The result goes to the parser, whose picture ConvertMetafile turns into characters, or
 * through a test file to CEMFObj and CSwfFile. Expected shape coordinates are in twips, 20 to a
 * pixel, so the 100 by 50 pixels of Emf become 2000 by 1000.
 */
#include "codecs/Pixels.h"
#include "shapes/ShapeFixtures.h"
#include "shapes/metafile/EMFObj.h"
#include "shapes/metafile/SwfFile.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace zanvo {
namespace {

// The element type sets how many bytes a value takes, 4 for int and 2 for short. Values arrive as
// qint64 so that unsigned patterns such as 0x80000008 can be listed; the cast keeps their low
// bits.
template <class T>
QByteArray Pack(std::initializer_list<qint64> values)
{
    CArchive out;
    for (const qint64 value : values)
        out << static_cast<T>(value);
    return out.Data();
}

QByteArray EmfRecord(int type, std::initializer_list<qint64> fields = {}, const QByteArray& tail = {})
{
    // The size counts bytes: 4 for the type, 4 for the size itself, 4 for each field, then the
    // tail, which is not padded.
    return Pack<int>({type, 8 + 4 * std::ssize(fields) + tail.size()}) + Pack<int>(fields) + tail;
}

// A picture of 100 by 50 pixels.
QByteArray Emf(const QByteArray& records)
{
    return EmfRecord(1, {0, 0, 100, 50, 0, 0, 2500, 1250, 0x464D4520, 0x10000, 0, 0, 0, 0, 0, 0, 400, 400, 100, 100}) +
           records + EmfRecord(14);
}

QByteArray WmfRecord(int function, std::initializer_list<qint64> words = {}, const QByteArray& tail = {})
{
    // Here the size counts 16-bit words: 2 for the size and 1 for the function, then the words and
    // the tail. The division drops an odd byte, so a tail needs an even length.
    return Pack<int>({3 + std::ssize(words) + tail.size() / 2}) + Pack<short>({function}) + Pack<short>(words) + tail;
}

// The header states the size of the header and `records` with the end record, unless `statedWords` is given.
QByteArray Wmf(const QByteArray& records, qint64 statedWords = -1)
{
    const QByteArray body = records + WmfRecord(0);
    // The header takes 9 words, or 18 bytes. With no records but the 6-byte end record, the stated
    // size is (18 + 6) / 2 = 12 words, split below into a low and a high half.
    const qint64 words = statedWords >= 0 ? statedWords : (18 + body.size()) / 2;
    return Pack<short>({1, 9, 0x300, words & 0xFFFF, words >> 16, 0, 0, 0, 0}) + body;
}

// Two by two pixels: red and green above blue and white.
const QByteArray kBitmapHeader = Pack<int>({40, 2, 2, 1 | 32 << 16, 0, 0, 0, 0, 0, 0});
// Rows are stored from the bottom up, so blue and white come first. Red is 0xFF0000 here, while
// the brush below has it in the low byte.
const QByteArray kBitmapPixels = Pack<int>({0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00});

const QByteArray kEmfRedBrush = EmfRecord(39, {1, 0, 0x0000FF, 0}) + EmfRecord(37, {1});
const QByteArray kEmfNoPen = EmfRecord(37, {0x80000008});

// Yellow marks what the picture left untouched, which lets a test see where the drawn area ends.
QImage Preview(const CEMFObj& holder, const QSize& size, MetafileFit fit)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QPainter painter(&image);
    EXPECT_TRUE(holder.Draw(painter, image.rect(), fit));
    return image;
}

const CShapeCore& ShapeOf(const std::unique_ptr<CCharacter>& character)
{
    // The cast to a reference throws if the character is of another type, so a wrong conversion
    // fails the test at once.
    return dynamic_cast<const CShapeCore&>(*character);
}

TEST(Metafile, EnhancedRecordsFollowTransformsAndSavedState)
{
    // Maps 200 by 100 units onto 100 by 50 pixels, so the triangle's legs of 100 units measure 50
    // pixels. The path after the restored state is drawn at full size again.
    const QByteArray halfScale = EmfRecord(17, {8}) + EmfRecord(9, {200, 100}) + EmfRecord(11, {100, 50});
    const QByteArray triangle = EmfRecord(86, {0, 0, 0, 0, 3}, Pack<short>({0, 0, 100, 0, 0, 100}));
    const QByteArray path = EmfRecord(59) + EmfRecord(27, {60, 10}) +
                            EmfRecord(5, {0, 0, 0, 0, 3, 70, 0, 80, 0, 90, 10}) + EmfRecord(54, {90, 40}) +
                            EmfRecord(61) + EmfRecord(60) + EmfRecord(63, {0, 0, 0, 0});
    const QString file = MakeTestFile("a.emf", Emf(EmfRecord(33) + halfScale + kEmfRedBrush + kEmfNoPen + triangle +
                                                   EmfRecord(34, {-1}) + EmfRecord(999, {1}) + path));
    CEMFObj holder;
    ASSERT_TRUE(holder.LoadEnhancedMetafile(file));
    const QImage fitted = Preview(holder, {200, 100}, MetafileFit::ShrinkToFit);
    EXPECT_EQ(fitted.pixelColor(60, 35), Qt::red);
    // A picture smaller than the target is centred and not enlarged: 100 pixels in 200 start at x
    // 50, so 49 is still background.
    EXPECT_EQ(fitted.pixelColor(49, 35), Qt::yellow);
    EXPECT_EQ(fitted.pixel(104, 72), qRgb(128, 128, 128));
    EXPECT_EQ(Preview(holder, {400, 100}, MetafileFit::Stretch).pixelColor(150, 10), Qt::red);
    EXPECT_EQ(Preview(holder, {50, 50}, MetafileFit::ShrinkToFit).pixelColor(5, 5), Qt::yellow);

    CSwfFile model;
    model.SetFrameRect({0, 0, 4000, 4000});
    EXPECT_FALSE(model.ReadWindowsMetafile(file, {}));
    ASSERT_TRUE(model.ReadEnhancedMetafile(file, {}));
    EXPECT_EQ(model.GetTimeline().GetFrames().at(0)->GetPlacements().size(), 2u);
    // The picture of 2000 by 1000 twips is doubled to fill the frame's width of 4000. The halved
    // triangle's legs thus go from 1000 to 2000 twips, and the path's start at 60, 10 becomes
    // 2400, 400.
    EXPECT_EQ(model.GetCharacterMap().Lookup<CShapeCore>(1)->GetBounds(), CDoubleRect(0, 0, 2000, 2000));
    const CShapeCore& figure = *model.GetCharacterMap().Lookup<CShapeCore>(2);
    EXPECT_EQ(AnchorsOf(*figure.GetLayer(0)),
              (std::vector<QPoint>{{2400, 400}, {3600, 400}, {3600, 1600}, {2400, 400}}));
    EXPECT_TRUE(figure.GetLayer(0)->GetAt(1)->IsCubic());
    EXPECT_TRUE(figure.GetFirstLineStyle());
}

TEST(Metafile, WindowsRecordsReuseObjectSlotsAndFlipAxes)
{
    // Coordinates come as y before x, and the negative height makes y run upwards. The first
    // object takes slot 0 and the pen slot 1; deleting slot 0 lets the brush have it, so selecting
    // 0 and 1 gives brush and pen.
    const QByteArray records = WmfRecord(0x020B, {1440, 0}) + WmfRecord(0x020C, {-1440, 2880}) +
                               WmfRecord(0x00F7, {0x300, 0}) + WmfRecord(0x02FA, {1, 30, 0, 0, 0xFF}) +
                               WmfRecord(0x01F0, {0}) + WmfRecord(0x02FC, {0, 0xFF00, 0, 0}) + WmfRecord(0x012D, {0}) +
                               WmfRecord(0x012D, {1}) + WmfRecord(0x041B, {720, 1440, 0, 0});
    const QByteArray placeable = Pack<int>({0x9AC6CDD7}) + Pack<short>({0, 0, 0, 2880, 1440, 1440, 0, 0, 0});
    const auto picture = ParseWindowsMetafile(placeable + Wmf(records));
    ASSERT_TRUE(picture && picture->placeable);
    const auto characters = ConvertMetafile(*picture, {}, {});
    const CShapeCore& shape = ShapeOf(characters.at(0));
    // At 1440 units to the inch, lengths grow by 4/3: 1440 becomes 1920 and the pen's 30 becomes
    // 40. The rectangle reaches from y 0 up to 720, which is the lower half of the picture.
    EXPECT_EQ(shape.GetBounds(LineWidths::Excluded), CDoubleRect(0, 960, 1920, 1920));
    EXPECT_EQ(static_cast<CFillSolid*>(shape.GetFirstFillStyle())->GetColor(), CColor(0, 255, 0));
    EXPECT_TRUE(shape.GetFirstLineStyle()->IsEqual(CLineStyle({0, 0, 255}, 40, DashPatternOf(DashKind::Dash))));

    const auto plain = ParseWindowsMetafile(Wmf(records));
    ASSERT_TRUE(plain && !plain->placeable);
    // Without the placeable header the size comes from the window extents, with the sign of the
    // height dropped.
    EXPECT_EQ(plain->statedSize, QSize(2880, 1440));
}

TEST(Metafile, PiesRunAnticlockwiseAndWindingOverlapsAreFilled)
{
    // The star's middle is enclosed twice, so it would be a hole if overlaps cancelled out. The
    // pie goes from the right to the top of its box; run anticlockwise that is the upper right
    // quarter, not the other three.
    const QByteArray star = EmfRecord(19, {2}) + EmfRecord(3, {0, 0, 0, 0, 5, 25, 0, 40, 50, 0, 18, 50, 18, 10, 50});
    const auto picture = ParseEnhancedMetafile(Emf(EmfRecord(47, {0, 0, 100, 50, 100, 25, 50, 0}) + star));
    const auto characters = ConvertMetafile(*picture, {}, {});
    EXPECT_EQ(ShapeOf(characters.at(0)).GetBounds().RoundedToInt(), (IntRect{1000, 0, 2000, 500}));
    EXPECT_TRUE(ShapeOf(characters.at(1)).ContainsPoint({500, 550}, {}));
}

TEST(Metafile, ClippingCutsShapesAndClearsHiddenPixels)
{
    // The offsets count from the start of the record: 8 bytes and 18 fields of 4 put the bitmap
    // header at 80, and its 40 bytes put the pixels at 120.
    const QByteArray bitmap = EmfRecord(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, 100, 50},
                                        kBitmapHeader + kBitmapPixels);
    const auto picture =
        ParseEnhancedMetafile(Emf(EmfRecord(30, {0, 0, 40, 50}) + kEmfNoPen + EmfRecord(43, {10, 10, 90, 40}) +
                                  EmfRecord(43, {60, 10, 90, 40}) + bitmap));
    ASSERT_TRUE(picture);
    QImage pixels;
    const auto characters =
        ConvertMetafile(*picture, {}, {.makeImage = [&](const QImage& image, const std::optional<BitmapClip>& clip) {
            CPixels store;
            store.LoadBitmap(image, std::nullopt, false);
            // An ASSERT would return without a value, which a lambda with a result can't do, hence
            // the check and the separate condition.
            EXPECT_TRUE(clip);
            if (clip)
                store.ClearOutsideRegion(clip->region, clip->toRegion);
            pixels = store.ToImage();
            return std::make_shared<TestImage>();
        }});
    // The second rectangle starts at x 60, beyond the clip's edge at 40, and leaves no character.
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(ShapeOf(characters[0]).GetBounds(), CDoubleRect(200, 200, 800, 800));
    // The bitmap keeps its full extent. Its right column spans x 50 to 100, outside the clip, so
    // those pixels are cleared instead.
    EXPECT_EQ(ShapeOf(characters[1]).GetFirstFillStyle()->GetFillBounds(), CDoubleRect(0, 0, 2000, 1000));
    EXPECT_EQ(pixels.pixelColor(0, 0), Qt::red);
    EXPECT_EQ(pixels.pixelColor(0, 1), Qt::blue);
    EXPECT_EQ(pixels.pixel(1, 0), 0u);

    // Takes one row of the source from y 0, which counts from the bottom, so the row starts with
    // blue.
    const auto lowerRow = ParseWindowsMetafile(
        Wmf(WmfRecord(0x0F43, {0x20, 0xCC, 0, 1, 2, 0, 0, 10, 20, 0, 0}, kBitmapHeader + kBitmapPixels)));
    EXPECT_EQ(lowerRow->items.at(0).image.pixelColor(0, 0), Qt::blue);
}

TEST(Metafile, TextBecomesAnObjectOrAShape)
{
    const QByteArray font =
        WmfRecord(0x02FB, {-20, 0, 0, 0, 700, 0, 0, 0, 0}, QByteArray("Sans\0\0", 6)) + WmfRecord(0x012D, {0});
    const auto picture =
        ParseWindowsMetafile(Wmf(WmfRecord(0x020C, {100, 100}) + WmfRecord(0x0102, {1}) + WmfRecord(0x012E, {24}) +
                                 font + WmfRecord(0x0521, {3}, QByteArray("HHH\0", 4) + Pack<short>({50, 10}))));
    ASSERT_TRUE(picture);
    MetafileText text;
    const auto objects = ConvertMetafile(*picture, {}, {.makeText = [&](const MetafileText& found) {
        text = found;
        return std::make_unique<CDefineSymbol>();
    }});
    EXPECT_TRUE(dynamic_cast<CDefineSymbol*>(objects.at(0).get()));
    EXPECT_TRUE(text.text == "HHH" && text.faceName == "Sans" && text.bold);
    // The font height of 20 units gives the scale of 400, and the position, stored as y 50 and x
    // 10, gives the offsets. As a shape, the text stands with its baseline at that same y of 1000.
    EXPECT_EQ(text.matrix, CMatrix3(400, 0, 0, 400, 200, 1000));
    const CDoubleRect bounds = ShapeOf(ConvertMetafile(*picture, {}, {}).at(0)).GetBounds();
    EXPECT_NEAR(bounds.Bottom(), 1000, 5);
    EXPECT_NEAR(bounds.Height(), 280, 40);
}

TEST(Metafile, WindowsMetafileHoldsTheRecordsOfItsStatedSize)
{
    const QByteArray first = WmfRecord(0x041B, {10, 10, 0, 0});
    const QByteArray second = WmfRecord(0x041B, {40, 40, 20, 20});
    // A refused file counts as -1, apart from a picture without items. Counts are compared with
    // each other below, so the tests don't depend on how many items a rectangle yields.
    const auto itemsOf = [](const QByteArray& file) {
        const auto picture = ParseWindowsMetafile(file);
        return picture ? std::ssize(picture->items) : -1;
    };
    const QByteArray whole = Wmf(first + second);
    const qsizetype both = itemsOf(whole);
    ASSERT_GT(both, itemsOf(Wmf(first)));
    ASSERT_GT(itemsOf(Wmf(first)), 0);
    // Cut inside the second record, or stated to end before it: the first is still converted.
    EXPECT_EQ(itemsOf(whole.left(whole.size() - 10)), itemsOf(Wmf(first)));
    EXPECT_EQ(itemsOf(Wmf(first + second, (18 + first.size()) / 2)), itemsOf(Wmf(first)));
    // A size stated beyond the end of the file reads what is there.
    EXPECT_EQ(itemsOf(Wmf(first + second, 1000)), both);
}

TEST(Metafile, WrongLengthsAndCountsAreRefused)
{
    const QByteArray emf = Emf(EmfRecord(43, {0, 0, 9, 9}));
    const QByteArray wmf = Wmf(WmfRecord(0x041B, {9, 9, 0, 0}));
    for (qsizetype size = 0; size <= emf.size(); ++size) {
        // An enhanced metafile must be complete, while a Windows one is accepted as soon as its
        // 18-byte header is there.
        EXPECT_EQ(ParseEnhancedMetafile(emf.left(size)).has_value(), size == emf.size());
        EXPECT_EQ(ParseWindowsMetafile(wmf.left(size)).has_value(), size >= 18);
    }
    // The pixels would need 30000 * 30000 * 4 = 3.6 billion bytes, more than a signed 32-bit int
    // holds, and 16 are present.
    const QByteArray hugeBitmap = Pack<int>({40, 30000, 30000, 1 | 32 << 16, 0, 0, 0, 0, 0, 0}) + kBitmapPixels;
    // In turn: a record size of 0, which would not advance the reader; too few fields; a huge
    // point count; a polygon of 5 points where the total is 1; a transform that is not a number;
    // pixels placed outside the record; the huge bitmap.
    for (const QByteArray& record :
         {Pack<int>({43, 0}), EmfRecord(43, {0, 0}), EmfRecord(3, {0, 0, 0, 0, 0x7FFFFFFF, 1, 1}),
          EmfRecord(8, {0, 0, 0, 0, 1, 1, 5, 1, 1}), EmfRecord(35, {0x7FC00000, 0, 0, 0, 0, 0}) + EmfRecord(54, {5, 5}),
          EmfRecord(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 9999, 16, 0, 0, 9, 9}, kBitmapHeader),
          EmfRecord(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0, 9, 9}, hugeBitmap)})
        EXPECT_FALSE(ParseEnhancedMetafile(Emf(record))) << record.toHex().toStdString();
    EXPECT_FALSE(ParseWindowsMetafile(Wmf(WmfRecord(0x0324, {3, 1, 1}))));

    const QByteArray placeable = Pack<int>({0x9AC6CDD7}) + Pack<short>({0, 0, 0, 100, 100, 1440, 0, 0, 0});
    // From 4 bytes on the key is recognised, so a placeable header cut short is refused.
    for (qsizetype size = 4; size < placeable.size(); ++size)
        EXPECT_FALSE(ParseWindowsMetafile(placeable.left(size))) << size;
    // Eight words are fewer than the header's own nine.
    EXPECT_FALSE(ParseWindowsMetafile(Wmf({}, 8)));

    CEMFObj holder;
    ASSERT_TRUE(holder.LoadWindowsMetafile(MakeTestFile("good.wmf", wmf)));
    EXPECT_FALSE(holder.LoadWindowsMetafile(TestPath("missing.wmf")));
    // A failed load also drops the picture that was loaded before.
    EXPECT_EQ(holder.GetPicture(), nullptr);
}

} // namespace
} // namespace zanvo
