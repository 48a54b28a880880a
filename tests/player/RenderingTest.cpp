/*
 * Checks what the player paints by building tiny movies tag by tag, rendering them and comparing
 * single pixels or the total ink with values worked out by hand. The helpers turn tags, strokes or
 * live objects into a picture, and InkOf reduces a picture to an area that geometry can predict.
 * Live objects reach the player through a shared LiveObjects store, of which the movie's tags hold
 * only a number. The last tests call the curve splitting and dashing code directly, without a
 * player.
 */
#include "player/PlayerFixtures.h"
#include "player/SampleMovie.h"
#include "player/outline/BezierCurves.h"
#include "player/outline/LiveText.h"
#include "player/render/BitmapCore.h"
#include "shapes/LiveShape.h"
#include "swf/LiveObjects.h"

#include <QBuffer>
#include <QPainter>

namespace zanvo::testswf {

namespace {

// In pixels; positions in matrices and live objects below are in twips, 20 to the pixel.
const QRectF kStage(0, 0, 100, 100);

// How many pixels' worth of black a picture holds.
double InkOf(const QImage& image)
{
    // Only green is read, so pure red and pure blue count as fully as black, and pure green counts
    // as nothing. A pixel of grey 127 adds 128 / 255, about 0.5.
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += (255 - qGreen(image.pixel(x, y))) / 255.0;
    }
    return ink;
}

QImage Stroked(double width, const Path& path, QRgb color = kBlack, PlayerQuality quality = PlayerQuality::High)
{
    return Picture(Shape(1, kStage, {}, {LineStyle(width, color)}, path) + Place(1, 1), quality);
}

// Starts a path with no fill on either side and line style 1, the single style that Stroked
// defines.
Path Pen()
{
    return Path().Styles(0, 0, 1);
}

QByteArray JpegOf(QRgb color)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(color);
    // The image writer opens the buffer itself, so it needs no open call here.
    QBuffer buffer;
    image.save(&buffer, "JPEG", 100);
    return buffer.data();
}

// The tags must define the bitmap as character 1. The result is shared, so it can be used after
// the player is gone.
std::shared_ptr<const SBitmapCore> Decoded(const QByteArray& tags)
{
    SPlayer player;
    player.LoadFromMemory(Movie(tags + ShowFrame()));
    return DecodeBitmap(*player.Root().FindCharacter(1));
}

// The tag carries only the character id, the bounds and the number that Add returned. The object
// itself stays in the store, so the same store has to be handed to the player together with the
// movie.
QImage LivePicture(TagCode code, std::any entry)
{
    const auto objects = std::make_shared<LiveObjects>();
    const QByteArray definition = Tag(code, U16(1) + Rect(kStage) + U32(objects->Add(std::move(entry))));
    SPlayer player;
    player.LoadFromMemory(Movie(definition + Place(1, 1) + ShowFrame()), objects);
    return player.Render();
}

Outline Polygon(const std::vector<CDoublePoint>& corners, EdgeStyles styles)
{
    Outline outline;
    // The last edge leads back to the first corner: with four corners, edge 3 runs from corner 3
    // to corner 0. Only the first edge carries the true flag.
    for (size_t i = 0; i < corners.size(); ++i)
        outline.push_back({{corners[i], corners[(i + 1) % corners.size()]}, styles, i == 0});
    return outline;
}

} // namespace

TEST(Rendering, TranslucentRedOverBlue)
{
    for (const PlayerQuality quality : {PlayerQuality::Low, PlayerQuality::High}) {
        // The red box is placed first but at depth 2, so the result shows that depth and not tag
        // order decides what lies on top. Alpha 0x80 is 128 of 255: over blue that leaves 127 of
        // the blue, over white 127 of green and blue. The red box spans 20 to 70, and pixel 70 is
        // already outside.
        const QImage image = Picture(
            Box(1, {0, 0, 50, 50}, kBlue) + Box(2, {20, 20, 50, 50}, 0x80FF0000) + Place(2, 2) + Place(1, 1), quality);
        EXPECT_EQ(image.pixel(30, 30), qRgb(128, 0, 127));
        EXPECT_EQ(image.pixel(10, 10), kBlue);
        EXPECT_EQ(image.pixel(60, 60), qRgb(255, 127, 127));
        EXPECT_EQ(image.pixel(70, 60), kWhite);
    }
}

TEST(Rendering, TheTopmostOfManyOverlappingFillsShows)
{
    // Each box starts and ends at a column of its own, so that fills turn on and off below and above others.
    constexpr int kBoxes = 60;
    struct Span {
        int left, right;
        QRgb color;
    };
    std::vector<Span> spans;
    QByteArray tags;
    for (int depth = 1; depth <= kBoxes; ++depth) {
        // 37 and 60 share no factor, so the sixty boxes start at sixty different columns. Depth 1
        // gives left 37 and right 37 + 10 + 13 = 60; depth 2 gives left 14 and right 50. The red
        // part, four times the depth, makes every colour unique, although qRgb cuts the blue part
        // to its low eight bits.
        const int left = depth * 37 % kBoxes;
        const Span span{left, std::min(left + 10 + depth * 13 % 30, 100), qRgb(depth * 4, 255 - depth * 4, depth * 7)};
        spans.push_back(span);
        tags += Box(depth, {double(span.left), 0, double(span.right - span.left), 100}, span.color);
    }
    for (int depth = 1; depth <= kBoxes; ++depth)
        tags += Place(depth, depth);
    for (const PlayerQuality quality : {PlayerQuality::Low, PlayerQuality::High}) {
        const QImage image = Picture(tags, quality);
        for (int x = 0; x < 100; ++x) {
            QRgb expected = kWhite;
            // Spans are stored from the lowest depth up, so the last one that covers the column
            // wins.
            for (const Span& span : spans) {
                if (span.left <= x && x < span.right)
                    expected = span.color;
            }
            EXPECT_EQ(image.pixel(x, 50), expected) << x;
        }
    }
}

TEST(Rendering, EdgeInTheMiddleOfAPixelGivesHalfGrey)
{
    // Column 10 is covered from 10.5 on, so half of it stays white: 127. Row 10 is covered from
    // 10.25 on, so a quarter stays white: 63.
    const QImage image = Picture(Box(1, {10.5, 10.25, 20, 20}, kBlack) + Place(1, 1));
    EXPECT_EQ(image.pixel(9, 20), kWhite);
    EXPECT_EQ(image.pixel(10, 20), qRgb(127, 127, 127));
    EXPECT_EQ(image.pixel(11, 20), kBlack);
    EXPECT_EQ(image.pixel(20, 10), qRgb(63, 63, 63));
}

TEST(Rendering, NeighbouringFillsLeaveNoSeam)
{
    // The ellipse has red on one side and blue on the other, so both fills share one edge. Red and
    // blue each count as full ink, and any white let through between them would bring the sum
    // below 6400.
    const Path path = Path().Styles(0, 1).Box({10, 10, 80, 80}).Styles(1, 2).Ellipse({30, 30, 40, 40});
    const QImage image = Picture(Shape(1, kStage, {SolidFill(kRed), SolidFill(kBlue)}, {}, path) + Place(1, 1));
    EXPECT_EQ(image.pixel(50, 50), kBlue);
    EXPECT_EQ(image.pixel(15, 50), kRed);
    EXPECT_NEAR(InkOf(image), 80 * 80, 0.01);
}

TEST(Rendering, CurvesCoverTheirAreaAtAnyZoom)
{
    // The disc is centred on its own origin with radius 40, so the translation of the matrix sets
    // its centre whatever the scale.
    const QByteArray disc =
        Shape(1, {-40, -40, 80, 80}, {SolidFill(kBlack)}, {}, Path().Styles(1).Ellipse({-40, -40, 80, 80}));
    for (const PlayerQuality quality : {PlayerQuality::Low, PlayerQuality::High})
        EXPECT_NEAR(InkOf(Picture(disc + Place(1, 1, {.matrix = At(50, 50)}), quality)), std::numbers::pi * 1600, 60);
    // The rim of a huge disc is a straight line through the middle.
    EXPECT_NEAR(InkOf(Picture(disc + Place(1, 1, {.matrix = At(50 - 40 * 5000, 50, 5000)}))), 5000, 1300);
    // With the centre on the stage and a radius of 1.2 million pixels, no rim is in sight.
    EXPECT_EQ(InkOf(Picture(disc + Place(1, 1, {.matrix = At(50, 50, 30000)}))), 10000);
}

TEST(Rendering, StrokesHaveRoundCapsAndJoins)
{
    // The strokes are 10 wide, so two round caps together make a circle of radius 5, with area
    // 78.5. The slope is 50 long, from legs of 30 and 40, hence 500. The box is its outer square
    // of 70 less the inner one of 50, with four corners of 5 by 5 replaced by quarter circles. The
    // ring is 2 * pi * 30 long, and the cross counts its middle 10 by 10 once.
    constexpr double kDot = std::numbers::pi * 25;
    const struct {
        const char* name;
        Path path;
        double ink;
    } cases[] = {
        {"line", Pen().MoveTo(20, 50).LineTo(80, 50), 600 + kDot},
        {"slope", Pen().MoveTo(80, 70).LineTo(50, 30), 500 + kDot},
        {"dot", Pen().MoveTo(50, 50).LineTo(50, 50), kDot},
        {"box", Pen().Box({20, 20, 60, 60}), 70 * 70 - 50 * 50 - 100 + kDot},
        {"ring", Pen().Ellipse({20, 20, 60, 60}), std::numbers::pi * 600},
        {"there and back", Pen().MoveTo(20, 50).LineTo(80, 50).LineTo(30, 50), 600 + kDot},
        {"cross", Pen().MoveTo(20, 50).LineTo(80, 50).MoveTo(50, 80).LineTo(50, 20), 2 * (600 + kDot) - 100},
    };
    for (const auto& [name, path, ink] : cases) {
        EXPECT_NEAR(InkOf(Stroked(10, path)), ink, 3 + ink / 100) << name;
        // Where a stroke overlaps itself it is not painted twice.
        EXPECT_NEAR(InkOf(Stroked(10, path, 0x80000000)), ink / 2, 3 + ink / 100) << name;
    }
}

TEST(Rendering, HairlinesAreOneCrispPixelWide)
{
    for (const PlayerQuality quality : {PlayerQuality::Low, PlayerQuality::High}) {
        // Width 0 asks for the thinnest line. The box has four sides of 60, so 240 pixels, all
        // fully black although its corners lie at fractions of a pixel.
        const QImage image = Stroked(0, Pen().Box({20.25, 20.25, 60, 60}), kBlack, quality);
        EXPECT_EQ(image.pixel(50, 20), kBlack);
        EXPECT_EQ(image.pixel(80, 50), kBlack);
        EXPECT_NEAR(InkOf(image), 240, 3);
    }
    // Without smoothing, a thin line takes one pixel for each step along its steeper direction. A
    // ring of radius 30 then has about 4 * 1.414 * 30 = 170 pixels, fewer than its length of 188.
    EXPECT_NEAR(InkOf(Stroked(0, Pen().Ellipse({20, 20, 60, 60}), kBlack, PlayerQuality::Low)), 170, 12);
}

TEST(Rendering, GradientsSpanTheirSquare)
{
    const auto picture = [](int type, const std::vector<std::pair<int, QRgb>>& stops) {
        // A gradient is defined on a square that reaches 16384 twips each way from its centre.
        // This scale shrinks that to 800 twips, or 40 pixels, so the colours run from x = 10 to x
        // = 90 and stay constant beyond.
        return Picture(FilledBox(1, kStage, GradientFill(type, At(50, 50, 800.0 / 16384), stops)) + Place(1, 1));
    };
    const QImage linear = picture(0x10, {{0, kRed}, {255, kBlue}});
    EXPECT_EQ(linear.pixel(5, 0), kRed);
    // The middle of pixel 30 is (30.5 - 10) / 80 = 0.256 of the way, which gives blue 65 and red
    // 190.
    EXPECT_THAT(linear.pixel(30, 70), IsNearColor(qRgb(190, 0, 65), 2));
    EXPECT_EQ(linear.pixel(95, 99), kBlue);

    const QImage radial = picture(0x12, {{0, kBlack}, {255, 0x00000000}});
    EXPECT_THAT(radial.pixel(50, 50), IsNearColor(kBlack, 5));
    // The middle of this pixel is 12.5 and 15.5 from the centre, a distance of 19.9 out of 40, so
    // black is about half transparent over white.
    EXPECT_THAT(radial.pixel(37, 34), IsNearColor(qRgb(127, 127, 127), 3));
    EXPECT_EQ(radial.pixel(2, 2), kWhite);

    // Eight stops are as many as count. The ninth, red at 255, is ignored, so the green of the
    // others runs on to the right edge.
    std::vector<std::pair<int, QRgb>> tooMany(8, {10, kGreen});
    tooMany.push_back({255, kRed});
    EXPECT_EQ(picture(0x10, tooMany).pixel(95, 50), kGreen);
}

TEST(Rendering, BitmapFillsTileClipAndSmooth)
{
    const auto picture = [](int type, double scale, const Placing& placing = {}) {
        // The factor 20 makes one bitmap pixel as large as one stage pixel at scale 1. The
        // bitmap's corner lies at (11, 10).
        return Picture(FourColors(9) + FilledBox(1, kStage, BitmapFill(type, 9, At(11, 10, 20 * scale))) +
                       Place(1, 1, placing));
    };
    const QImage tiled = picture(0x40, 1);
    // The tiles repeat every two pixels in both directions, also to the left of the corner. Pixel
    // (0, 0) is 11 columns and 10 rows before it, odd and even, so it shows the second colour of
    // the first row, green.
    EXPECT_EQ(tiled.pixel(11, 10), kRed);
    EXPECT_EQ(tiled.pixel(0, 0), kGreen);
    EXPECT_EQ(tiled.pixel(99, 99), kBlue);

    // At scale 10 red covers columns 11 to 20 and green begins at 21. Outside the bitmap a clipped
    // fill repeats the nearest border pixel: red at the upper left, black at the lower right.
    const QImage clipped = picture(0x43, 10);
    EXPECT_EQ(clipped.pixel(0, 0), kRed);
    EXPECT_EQ(clipped.pixel(20, 12), kRed);
    EXPECT_EQ(clipped.pixel(21, 12), kGreen);
    EXPECT_EQ(clipped.pixel(99, 99), kBlack);
    // Type 0x41 smooths where 0x43 does not, so red and green mix evenly at their border.
    EXPECT_THAT(picture(0x41, 10).pixel(21, 12), IsNearColor(qRgb(127, 127, 0), 1));

    // A multiplier of 256 means one. Blue gets 255 added, which turns red into magenta, and alpha
    // is halved, which lets half of the white below raise green to 128.
    const QImage faded = picture(0x43, 10, {.cxform = PlayerCxform{.alpha = {128}, .blue = {256, 255}}});
    EXPECT_THAT(faded.pixel(0, 0), IsNearColor(qRgb(255, 128, 255), 1));
    // A fill whose bitmap the movie lacks, or cannot decode, paints opaque red over what lies below.
    for (const QByteArray& bitmap : {QByteArray(), LosslessBitmap(77, 200, {1, 1}, "abcd")})
        EXPECT_EQ(Picture(Box(1, kStage, kBlue) + bitmap + FilledBox(2, kStage, BitmapFill(0x40, 77, {})) +
                          Place(1, 1) + Place(2, 2))
                      .pixel(5, 5),
                  qRgb(255, 0, 0));
}

TEST(BitmapTags, LosslessFormats)
{
    // Two table colours come first, then the indices, each row filled up to four bytes: 0 1 0 and
    // a filler, then 1 0 9 and a filler.
    const auto indexed = Decoded(LosslessBitmap(1, 3, {3, 2}, Hex("ff0000 0000ff  00010000 01000900"), 2));
    EXPECT_EQ(indexed->GetPixel(1, 0).ToPixel(), kBlue);
    // Positions outside are moved to the nearest pixel, here (0, 1), whose index is 1.
    EXPECT_EQ(indexed->GetPixel(-5, 1000).ToPixel(), kBlue);
    // An index past the colour table's entries reads its zeroed rest.
    EXPECT_EQ(indexed->GetPixel(2, 1).ToPixel(), 0u);
    // 0x7C0C holds five bits each of red 31, green 0 and blue 12. The last two bytes fill up the
    // row.
    EXPECT_EQ(Decoded(LosslessBitmap(1, 4, {1, 1}, Hex("7c0c0000")))->GetPixel(0, 0).ToPixel(), qRgb(255, 0, 103));
    const auto translucent = Decoded(LosslessBitmap(1, 5, {1, 1}, Hex("50c82010"), 0, TagCode::DefineBitsLossless2));
    // Colours are stored already multiplied by alpha, so none may exceed it: red 0xC8 is cut to
    // the alpha of 0x50.
    EXPECT_EQ(translucent->GetPixel(0, 0).ToPixel(), 0x50502010u);
    EXPECT_TRUE(translucent->HasAlpha());

    // Data too short for the claimed size, or an unknown format, gives a bitmap without pixels and
    // not a null pointer. The tests dereference the result without asking.
    EXPECT_FALSE(Decoded(LosslessBitmap(1, 5, {65535, 65535}, "abcd"))->HasPixels());
    EXPECT_FALSE(Decoded(LosslessBitmap(1, 200, {1, 1}, "abcd"))->HasPixels());
}

TEST(BitmapTags, JpegForms)
{
    const QRgb color = qRgb(200, 100, 50);
    const QByteArray jpeg = JpegOf(color);
    // FF C0 starts the frame header. What precedes it, closed with an end marker, serves as a
    // stream of tables; what follows, opened with a start marker, is an image that needs those
    // tables.
    const qsizetype frameStart = jpeg.indexOf("\xFF\xC0");
    const QByteArray tables = jpeg.first(frameStart) + "\xFF\xD9";
    const QByteArray image = "\xFF\xD8" + jpeg.sliced(frameStart);
    // The same colour must come out of a plain file, one with a stray end and start marker in
    // front, tables and image as two streams in a row, a file cut short by three bytes, and tables
    // kept in a tag of their own.
    for (const QByteArray& tags :
         {Tag(TagCode::DefineBitsJPEG2, U16(1) + jpeg), Tag(TagCode::DefineBitsJPEG2, U16(1) + Hex("ffd9ffd8") + jpeg),
          Tag(TagCode::DefineBitsJPEG2, U16(1) + tables + image),
          Tag(TagCode::DefineBitsJPEG2, U16(1) + jpeg.chopped(3)),
          Tag(TagCode::JPEGTables, tables) + Tag(TagCode::DefineBits, U16(1) + image)})
        EXPECT_THAT(Decoded(tags)->GetPixel(0, 0).ToPixel(), IsNearColor(color, 2));

    // The 64 by 64 image needs 4096 alpha bytes, and the surplus does no harm. The length before
    // the JPEG data tells where the alpha begins. Red 200 and green 100 are cut to the alpha of
    // 80, while blue 50 is below it and stays.
    const QByteArray alpha = ZlibCompress(QByteArray(10'000, 80));
    EXPECT_THAT(Decoded(Tag(TagCode::DefineBitsJPEG3, U16(1) + U32(uint32_t(jpeg.size())) + jpeg + alpha))
                    ->GetPixel(15, 15)
                    .ToPixel(),
                IsNearColor(qRgba(80, 80, 50, 80), 2));
    EXPECT_FALSE(Decoded(Tag(TagCode::DefineBitsJPEG2, U16(1) + "no picture"))->HasPixels());
    // A DefineBits image is read with the movie's tables, and without a JPEGTables tag it is not read at all.
    EXPECT_FALSE(Decoded(Tag(TagCode::DefineBits, U16(1) + jpeg))->HasPixels());
}

TEST(Rendering, MasksLimitTheirDepthsAndNest)
{
    const QByteArray shapes = Box(1, {0, 0, 50, 100}, kBlack) + Box(2, {0, 0, 100, 50}, kBlack) + Box(3, kStage, kRed) +
                              Box(4, kStage, kBlue) + Box(5, {90, 90, 10, 10}, kGreen);
    // The left half masks depths 2 to 4 and the upper half masks depth 4 as well. Blue at depth 4
    // thus needs both masks, red at depth 2 only the first, and green at depth 5 lies beyond their
    // reach.
    const QImage nested = Picture(shapes + Place(1, 1, {.clipDepth = 4}) + Place(2, 3) + Place(3, 2, {.clipDepth = 4}) +
                                  Place(4, 4) + Place(5, 5));
    EXPECT_EQ(nested.pixel(25, 25), kBlue);
    EXPECT_EQ(nested.pixel(25, 75), kRed);
    EXPECT_EQ(nested.pixel(75, 25), kWhite);
    EXPECT_EQ(nested.pixel(95, 95), kGreen);

    // The shapes of a sprite add up, whichever way they wind.
    const QByteArray sprite =
        Sprite(6, 1, Place(1, 1) + Place(2, 2, {.matrix = FixedMatrix{.a = -kFixedOne, .tx = 2000}}) + ShowFrame());
    const QImage united = Picture(shapes + sprite + Place(1, 6, {.clipDepth = 2}) + Place(2, 3));
    // Were opposite windings to cancel, there would be a hole where the boxes overlap. Their union
    // is 5000 + 5000 - 2500 = 7500.
    EXPECT_EQ(united.pixel(25, 25), kRed);
    EXPECT_NEAR(InkOf(united), 7500, 1);
}

TEST(Rendering, MorphFollowsItsRatio)
{
    const QRectF start(0, 0, 20, 20), end(60, 60, 40, 40);
    // A ratio of 0x8000 is half of the way to 0xFFFF. The box then lies at 30 with sides of 30, so
    // it has 900 pixels, and black has become half red.
    const QImage image = Picture(Morph(1, start, end, kBlack, kRed, Path().Styles(1).Box(start), Path().Box(end)) +
                                 Place(1, 1, {.ratio = 0x8000}));
    EXPECT_EQ(image.pixel(30, 30), qRgb(128, 0, 0));
    EXPECT_NEAR(InkOf(image), 900, 1);
}

TEST(Rendering, StaticTextScalesAndAdvancesGlyphs)
{
    // The font has glyphs 0 and 1, so index 9 draws nothing but still advances by 25. The third
    // letter starts at 10 + 2 * 25 = 60 and ends at 80. Each letter is 20 wide and stands 30 high
    // on the baseline at 50.
    const QImage image =
        Picture(Font(1, "Boxes", "AB") + StaticText(2, 1, 40, kBlue, {10, 50}, Hex("00 09 01"), 25) + Place(1, 2));
    EXPECT_EQ(image.pixel(10, 20), kBlue);
    EXPECT_EQ(image.pixel(79, 49), kBlue);
    EXPECT_NEAR(InkOf(image), 2 * 20 * 30, 1);
}

TEST(Rendering, PaintingOnlyTheChangesGivesTheSamePicture)
{
    // Character 0 moves what already stands at a depth. The frames move shapes by fractions of a
    // pixel, turn one into a mask and remove things again, so that old places must be repainted as
    // well as new ones.
    const QByteArray movie = Movie(
        Box(1, {0, 0, 30, 30}, 0x80FF0000) +
            Shape(2, {0, 0, 20, 20}, {}, {LineStyle(0, kBlack)}, Pen().Ellipse({0, 0, 20, 20})) + Place(2, 1) +
            Place(3, 2, {.matrix = At(60, 10)}) + Place(4, 1, {.matrix = At(60, 60)}) + ShowFrame() +
            Place(2, 0, {.matrix = At(10.3, 20.6)}) + Place(3, 0, {.matrix = At(25, 40)}) + ShowFrame() +
            Place(1, 1, {.matrix = At(20, 30), .clipDepth = 4}) + ShowFrame() + Remove(1) + Remove(3) + ShowFrame(),
        {.frames = 4});
    SPlayer player;
    player.LoadFromMemory(movie);
    // One player keeps its picture from frame to frame while a fresh one paints each frame from
    // nothing. Six steps through four frames also cover the jump back to the start.
    for (int frame = 0; frame < 6; ++frame, player.StepFrame()) {
        SPlayer fresh;
        fresh.LoadFromMemory(movie);
        fresh.Root().GotoFrame(frame % 4);
        EXPECT_TRUE(player.Render() == fresh.Render()) << frame;
    }
}

TEST(Rendering, ExtremeMatricesLeaveTheNextPictureClean)
{
    constexpr int kMost = (1 << 30) - 1;
    // The first two matrices have a determinant of zero and so no inverse. The others reach the
    // largest scales and offsets, or stretch one axis far more than the other.
    for (const FixedMatrix& matrix : std::vector<FixedMatrix>{{0, 0, 0, 0},
                                                              {1, 1, 1, 1},
                                                              {kMost, 0, 0, 300},
                                                              {kMost, kMost, -kMost, kMost, -kMost, kMost},
                                                              {kMost, 0, 0, kMost, -16'000'000, -16'000'000},
                                                              {ToFixed(900), 40, -ToFixed(900), 40, 0, 1000}}) {
        SPlayer player;
        player.OnSize({80, 60});
        player.LoadFromMemory(SampleMovie(matrix));
        player.MouseDown(1, 1);
        // The shapes have to be painted before they are removed, or there would be nothing left
        // behind to clear away.
        player.Render();
        player.Display().RemoveChildren(*player.Root().rootObject);
        QImage background = player.Render();
        background.fill(player.Display().BackgroundColor());
        EXPECT_TRUE(player.Render() == background) << matrix.a << ' ' << matrix.b;
    }
}

TEST(Rendering, CameraFitsTheWindow)
{
    const struct {
        ScaleMode mode;
        QRect expected;
    } cases[] = {
        {{}, {100, 0, 200, 200}},
        {{ScaleMode::NoBorder}, {0, -100, 400, 400}},
        {{ScaleMode::ExactFit}, {0, 0, 400, 200}},
        {{ScaleMode::NoScale, ScaleMode::Right | ScaleMode::Top}, {300, 0, 100, 100}},
    };
    for (const auto& [mode, expected] : cases) {
        SPlayer player;
        player.scaleMode = mode;
        player.OnSize({400, 200});
        player.SetQuality(PlayerQuality::Low);
        player.LoadFromMemory(Movie(ShowFrame()));
        const TwipRect frame = MatrixTransformRect(player.Display().Camera(), player.Root().frameRect);
        EXPECT_EQ(QRect(frame.xmin, frame.ymin, frame.Width(), frame.Height()), expected) << mode.fit;
    }
}

TEST(Rendering, HostPaintsTheBackgroundWhenThereIsNone)
{
    SPlayer player;
    // Of the two background tags the first one counts.
    player.LoadFromMemory(Movie(Tag(TagCode::SetBackgroundColor, Rgb(kRed)) +
                                Tag(TagCode::SetBackgroundColor, Rgb(kBlue)) + Box(1, {0, 0, 10, 10}, 0x80000000) +
                                Place(1, 1) + ShowFrame()));
    EXPECT_EQ(PixelOf(player, 50, 50), kRed);

    player.Display().ReplaceBackgroundColor(PlayerDisplayList::kNoBackground);
    player.paintBackground = [](QImage& image, const QRect& area) { QPainter(&image).fillRect(area, kGreen); };
    player.OnSize({100, 100});
    QImage window(100, 100, QImage::Format_RGB32);
    QPainter painter(&window);
    player.Repaint(painter, window.rect());
    // The second repaint must start from the host's background again. Painting onto the first
    // result would darken green 127 at (5, 5) to about 63.
    player.Repaint(painter, window.rect());
    EXPECT_EQ(window.pixel(50, 50), kGreen);
    EXPECT_EQ(window.pixel(5, 5), qRgb(0, 127, 0));
}

TEST(LiveObjectTags, ShapesAreFilledStrokedAndDashed)
{
    // The corners lie at 20 and 80 pixels. The line of 40 twips is two pixels wide and covers one
    // pixel on each side of the edge, so row 19 is the outer half of the upper side and row 20 the
    // inner half.
    const Outline square = Polygon({{400, 400}, {1600, 400}, {1600, 1600}, {400, 1600}}, {.line = 1, .fill0 = 1});
    const auto picture = [&](std::vector<int> dashes) {
        const LiveLayer layer{{{.color = CColor::FromArgb(kGreen)}},
                              {{40, CColor::FromArgb(kBlack), dashes}},
                              std::make_shared<const Outline>(square)};
        return LivePicture(TagCode::LiveShape, LiveShape{{layer}});
    };
    const QImage dashed = picture({10, 20});
    EXPECT_EQ(dashed.pixel(50, 50), kGreen);
    EXPECT_EQ(dashed.pixel(25, 19), kBlack);
    // In a gap the outer half shows the white stage, and the inner half the fill.
    EXPECT_EQ(dashed.pixel(40, 19), kWhite);
    EXPECT_EQ(dashed.pixel(40, 20), kGreen);
    // A pattern whose lengths are all zero has nothing to step by and gives a solid line.
    EXPECT_TRUE(picture({0, 0}) == picture({}));
    EXPECT_EQ(picture({}).pixel(40, 19), kBlack);
}

TEST(LiveObjectTags, TextsAndWrongEntries)
{
    // Glyph height 20480 corresponds to the text size, so size 40 gives 20 by 40 pixels and size
    // 20 gives 10 by 20. Negative y points up from the baseline.
    const auto glyph = std::make_shared<Outline>(Polygon({{0, 0}, {10240, 0}, {10240, -20480}, {0, -20480}}, {}));
    const QImage image =
        LivePicture(TagCode::LiveText, LiveText{{{glyph, true, {200, 1000}, 40, CColor::FromArgb(kRed)},
                                                 {glyph, true, {1000, 1000}, 20, CColor::FromArgb(kBlue)}}});
    EXPECT_EQ(image.pixel(10, 10), kRed);
    EXPECT_EQ(image.pixel(55, 35), kBlue);
    EXPECT_NEAR(InkOf(image), 20 * 40 + 10 * 20, 1);
    // An entry of a type that does not fit its tag draws nothing.
    EXPECT_EQ(InkOf(LivePicture(TagCode::LiveShape, LiveText{})), 0);
}

// A row of a thousand letters, each 20 by 40 pixels at 40 points, 80 pixels apart.
LiveText LongText()
{
    const auto glyph = std::make_shared<Outline>(Polygon({{0, 0}, {10240, 0}, {10240, -20480}, {0, -20480}}, {}));
    LiveText text;
    for (int index = 0; index < 1000; ++index)
        text.letters.push_back({glyph, true, {index * 1600, 800}, 40, CColor::FromArgb(kRed)});
    return text;
}

size_t CurvesKept(const LiveText::Drawn& drawn)
{
    size_t count = 0;
    for (const LiveText::Drawn::Place& place : drawn.places) {
        for (const LiveText::Drawn::Run& run : place.runs)
            count += run.curves.size();
    }
    return count;
}

TEST(LiveObjectTags, ATextFarBeyondTheStageTurnsOnlyWhatReachesItIntoCurves)
{
    LiveText text = LongText();
    // Taken before the text is moved into the store. This pointer shares what drawing keeps, so
    // the test can look at it after each picture.
    const std::shared_ptr<LiveText::Drawn> drawn = text.drawn;
    const auto objects = std::make_shared<LiveObjects>();
    const QRectF bounds(0, 0, 999 * 80 + 20, 40);
    const QByteArray definition = Tag(TagCode::LiveText, U16(1) + Rect(bounds) + U32(objects->Add(std::move(text))));
    const auto picture = [&](const FixedMatrix& matrix) {
        SPlayer player;
        player.LoadFromMemory(Movie(definition + Place(1, 1, {.matrix = matrix}) + ShowFrame()), objects);
        return player.Render();
    };
    // Scaled 1,024 times, the first letter covers the stage and the others lie up to 80 million pixels beyond it.
    constexpr Fixed16 kScale = 1024 * kFixedOne;
    EXPECT_EQ(InkOf(picture({kScale, 0, 0, kScale, -1000, -1000})), 100 * 100);
    EXPECT_EQ(CurvesKept(*drawn), 4u);
    // Moved so that the stage falls between two letters, far from each, it shows none and keeps none.
    EXPECT_EQ(InkOf(picture({kScale, 0, 0, kScale, -1'000'000, 0})), 0);
    // The empty picture has a place of its own too, with no curves in it, so the sum remains the
    // four edges of one letter.
    EXPECT_EQ(drawn->places.size(), 2u);
    EXPECT_EQ(CurvesKept(*drawn), 4u);
}

TEST(LiveObjectTags, CopiesOfATextPlacedApartKeepTheirCurvesFromOnePictureToTheNext)
{
    const auto glyph = std::make_shared<Outline>(Polygon({{0, 0}, {10240, 0}, {10240, -20480}, {0, -20480}}, {}));
    LiveText text{{{glyph, true, {0, 800}, 40, CColor::FromArgb(kRed)}}};
    const std::shared_ptr<LiveText::Drawn> drawn = text.drawn;
    const auto objects = std::make_shared<LiveObjects>();
    QByteArray tags = Tag(TagCode::LiveText, U16(1) + Rect(kStage) + U32(objects->Add(std::move(text))));
    const QPoint corners[] = {{0, 0}, {1000, 0}, {0, 1000}, {1000, 1000}};
    for (int depth = 1; depth <= 4; ++depth) {
        const QPoint at = corners[depth - 1];
        tags += Place(depth, 1, {.matrix = FixedMatrix{kFixedOne, 0, 0, kFixedOne, at.x(), at.y()}});
    }
    const auto picture = [&] {
        SPlayer player;
        player.LoadFromMemory(Movie(tags + ShowFrame()), objects);
        return player.Render();
    };
    EXPECT_EQ(picture().pixel(60, 60), kRed);
    // The loop below would prove nothing if places were missing, so the test stops here.
    ASSERT_EQ(drawn->places.size(), 4u);
    // What the next picture draws comes from what the first one kept, for every copy.
    for (LiveText::Drawn::Place& place : drawn->places) {
        // Blue exists only in the kept runs, while the letters themselves remain red. Blue in the
        // next picture thus proves that the runs were used again.
        for (LiveText::Drawn::Run& run : place.runs)
            run.color = CColor::FromArgb(kBlue);
    }
    const QImage again = picture();
    for (const QPoint at : corners)
        EXPECT_EQ(again.pixel(at.x() / 20 + 10, at.y() / 20 + 20), kBlue) << at.x() << ", " << at.y();

    // A text moving through many places keeps only the last few.
    for (int step = 1; step <= 40; ++step)
        tags += Place(1, 0, {.matrix = FixedMatrix{kFixedOne, 0, 0, kFixedOne, step * 20, 0}}) + ShowFrame();
    SPlayer player;
    player.LoadFromMemory(Movie(tags), objects);
    for (int step = 1; step <= 40; ++step) {
        player.Render();
        player.StepFrame();
    }
    EXPECT_EQ(drawn->places.size(), LiveText::Drawn::kKeptPlaces);
}

TEST(BezierCurves, ACubicFarBeyondTheShownAreaIsNotSplitFinerThanItCanShow)
{
    const CDoublePointArray cubic{{0, 0}, {0, 5.52e7}, {4.48e7, 1e8}, {1e8, 1e8}};
    const TwipRect shown{-4000, 4000, -4000, 4000};
    const auto split = [&](const TwipRect& area) {
        std::vector<QuadCurve> curves;
        TwipPoint pen{0, 0};
        ForEachQuadratic(
            cubic,
            [&](const QuadCurve& curve) {
                // The pen holds the end of the previous piece, and each piece must start exactly
                // there, or a filled outline would have a gap.
                EXPECT_EQ(std::exchange(pen, curve.anchor2), curve.anchor1);
                curves.push_back(curve);
            },
            area);
        // However coarse the pieces outside the area are, the last one must end exactly at the end
        // of the cubic.
        EXPECT_EQ(pen, (TwipPoint{100'000'000, 100'000'000}));
        return curves;
    };
    const std::vector<QuadCurve> everywhere = split(kWholePlane);
    const std::vector<QuadCurve> near = split(shown);
    EXPECT_GT(everywhere.size(), 100u);
    EXPECT_LT(near.size(), 20u);
    // Inside the area the curves are the same.
    for (const QuadCurve& curve : near) {
        // Only pieces that touch the area have to match the full split; the ones outside may be
        // longer.
        if (RectsTouch(CurveBounds(curve), shown))
            EXPECT_NE(std::ranges::find(everywhere, curve), everywhere.end());
    }
}

TEST(BezierCurves, DashesRunOnAcrossSegments)
{
    DashWalker walker;
    walker.SetPattern({60, 40});
    std::vector<std::pair<int, int>> dashes;
    const auto record = [&](const CDoublePointArray& part, bool isDash) {
        if (isDash)
            dashes.emplace_back(qRound(part.front().x), qRound(part.back().x));
    };
    // Dashes begin at 0, 100 and 200. The third is cut at the segment's end after 50 of its 60,
    // and the next segment draws the missing 10, from 250 to 260. Restart drops such a remainder,
    // so the dash at 500 has its full length.
    walker.Walk({{0, 0}, {250, 0}}, record);
    walker.Walk({{250, 0}, {290, 0}}, record);
    walker.Restart();
    walker.Walk({{500, 0}, {570, 0}}, record);
    EXPECT_EQ(dashes, (std::vector<std::pair<int, int>>{{0, 60}, {100, 160}, {200, 250}, {250, 260}, {500, 560}}));
}

TEST(BezierCurves, CubicsBecomeConnectedQuadraticsCloseBy)
{
    // A quarter circle, a curve that crosses itself, one that ends where it starts, and one whose
    // first control point coincides with its start, so that it has no direction there.
    for (const CDoublePointArray& cubic : {CDoublePointArray{{0, 0}, {0, 552}, {448, 1000}, {1000, 1000}},
                                           CDoublePointArray{{0, 0}, {900, 800}, {-300, 800}, {600, 0}},
                                           CDoublePointArray{{0, 0}, {500, 500}, {-500, 500}, {0, 0}},
                                           CDoublePointArray{{0, 0}, {0, 0}, {300, 900}, {700, 0}}}) {
        TwipPoint pen;
        ForEachQuadratic(cubic, [&](const QuadCurve& curve) {
            EXPECT_EQ(std::exchange(pen, curve.anchor2), curve.anchor1);
            // The end of the first half is the point in the middle of the quadratic, away from the
            // anchors. It may lie less than 3 twips from the nearest point of the cubic.
            const TwipPoint middle = CurveSplitHalf(curve).first.anchor2;
            const CDoublePoint point(middle.x, middle.y);
            EXPECT_LT(cubic.PointAt(cubic.NearestParameter(point)).DistanceTo(point), 3);
        });
        EXPECT_EQ(CDoublePoint(pen.x, pen.y), cubic.back());
    }
}

} // namespace zanvo::testswf
