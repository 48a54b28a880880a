/*
 * Curves and lines go into an EdgeBuilder, which cuts them into edges that run down the screen and
 * stores them in an EdgeList with the fills selected at that moment. A StrokeBuilder feeds the
 * same builder with the outline of a stroke. A Raster is attached to part of an image, takes any
 * number of lists and paints them when it is flushed. Some tests compare painted pixels and the
 * others look at the edges themselves.
 */
#include "player/render/Raster.h"
#include "player/render/StrokeBuilder.h"

#include <QImage>

#include <deque>

#include <gmock/gmock.h>

namespace zanvo {

namespace {

const TwipRect kScreen{0, 1000, 0, 1000};

// The edges of curves added with one fill on their left.
std::vector<RasterEdge> EdgesOf(std::initializer_list<QuadCurve> curves)
{
    EdgeList list;
    EdgeBuilder edges(list, {}, kScreen, false);
    // Fills are selected before any curve is added, because an edge takes those in force when it
    // is built.
    edges.SelectFills(edges.AddFill(FillRecord::Solid({.alpha = 255})), nullptr);
    for (const QuadCurve& curve : curves)
        edges.AddCurve(curve);
    return list.edges;
}

// A square outline from (left, top), drawn clockwise on the screen or against it.
void AddSquare(EdgeBuilder& edges, int left, int top, int size, bool clockwise)
{
    TwipPoint corners[] = {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}};
    // Swapping the second and fourth corners walks the same square the other way round.
    if (!clockwise)
        std::swap(corners[1], corners[3]);
    for (size_t i = 0; i < 4; ++i)
        edges.AddLine(corners[i], corners[(i + 1) % 4]);
}

} // namespace

TEST(Raster, WindingFillsCoverWhereverTheLoopsWindAround)
{
    for (const bool innerClockwise : {false, true}) {
        EdgeList list;
        EdgeBuilder edges(list, {}, kScreen, false);
        // The outer square winds once around its inside. At (30, 30) an inner square in the same
        // direction makes that 2, which is filled, and one in the opposite direction makes it 0,
        // which stays white. The point (15, 30) lies between the two squares.
        edges.SelectWindingFill(edges.AddFill(FillRecord::Solid({.alpha = 255})));
        AddSquare(edges, 10, 10, 40, true);
        AddSquare(edges, 20, 20, 20, innerClockwise);
        QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        Raster raster;
        raster.RasterAttach(image, {0, 60, 0, 60}, false);
        raster.RasterAddObject(list);
        raster.RasterFlush();
        EXPECT_EQ(image.pixel(15, 30), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(30, 30), innerClockwise ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << innerClockwise;
        EXPECT_EQ(image.pixel(55, 30), qRgb(255, 255, 255));
    }
}

// A large picture is painted in bands on several threads; it must come out as painting it row by row does.
TEST(Raster, ABandedPassPaintsAsOneRowAtATime)
{
    constexpr QSize kSize(300, 200);
    for (const bool antiAlias : {false, true}) {
        // With anti-aliasing, edges are given in quarters of a pixel, so all coordinates grow by 4
        // while the image keeps its size.
        const int units = antiAlias ? 4 : 1;
        const TwipRect screen{0, kSize.width() * units, 0, kSize.height() * units};
        // A deque does not move its elements when it grows at the end, so references to earlier
        // lists stay valid.
        std::deque<EdgeList> objects;
        for (int index = 0; index < 300; ++index) {
            EdgeBuilder edges(objects.emplace_back(), {.antiAlias = antiAlias}, screen, false);
            const uint32_t alpha = index % 3 == 0 ? 128 : 255;
            // The mask keeps each colour channel at 127 or less, below both alphas. Every third
            // object is translucent, so a band that painted objects in another order would show
            // different colours.
            edges.SelectFills(edges.AddFill(FillRecord::Solid(
                                  ColorQuad16::FromPixel(alpha << 24 | (uint32_t(index * 2654435761U) & 0x7F7F7F)))),
                              nullptr);
            // Centres stay inside the picture, but some shapes cross its border: number 53 has its
            // centre at x = 11 and a radius of 12.
            const int x = (index * 37 % 280 + 10) * units;
            const int y = (index * 53 % 180 + 10) * units;
            const int r = (5 + index % 23) * units;
            const TwipPoint points[] = {{x - r, y}, {x, y - r}, {x + r, y}, {x, y + r}};
            for (size_t corner = 0; corner < 4; ++corner) {
                const TwipPoint from = points[corner];
                const TwipPoint to = points[(corner + 1) % 4];
                // The control point is the corner of the bounding square between the two points,
                // which makes the four curves a rounded blob. From (x - r, y) to (x, y - r) it is
                // (x - r, y - r).
                edges.AddCurve(CurveFromPoints(from, {corner % 2 ? to.x : from.x, corner % 2 ? from.y : to.y}, to));
            }
        }
        const auto paint = [&](int rowsAtATime) {
            QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            Raster raster;
            for (int top = 0; top < kSize.height(); top += rowsAtATime) {
                // Each band is a complete pass: attached, given all the objects again, then
                // flushed. Only the rows of the band are painted.
                raster.RasterAttach(image, {0, kSize.width(), top, top + rowsAtATime}, antiAlias);
                for (EdgeList& object : objects)
                    raster.RasterAddObject(object);
                raster.RasterFlush();
            }
            return image;
        };
        const QImage whole = paint(kSize.height());
        EXPECT_TRUE(whole == paint(1)) << antiAlias;
        // Two blank pictures would be equal as well. The first object is centred on this pixel.
        EXPECT_NE(whole.pixel(10, 10), qRgb(255, 255, 255));
    }
}

TEST(EdgeBuilding, CurvesAreCutWhereTheyTurnOrGrowTall)
{
    const struct {
        QuadCurve curve;
        size_t edges;
    } cases[] = {
        {CurveFromPoints({0, 0}, {50, 102}, {100, 100}), 1}, // Overshoots by less than 3: taken as monotonic.
        {CurveFromPoints({0, 0}, {50, 130}, {100, 100}), 2}, // Split at its lowest point.
        {CurveFromPoints({0, 0}, {500, 128}, {0, 256}), 1},  // As tall as a curve may be.
        {CurveFromPoints({0, 0}, {500, 150}, {0, 300}), 2},  // Halved.
        {CurveFromLine({0, -5000}, {10, 5000}), 1},          // A line may be any height.
        {CurveFromPoints({0, 50}, {50, 0}, {100, 50}), 2},   // A hump upwards.
        {CurveFromLine({0, 40}, {900, 40}), 0},              // Level: crosses no scan line.
    };
    for (const auto& [curve, count] : cases) {
        const std::vector<RasterEdge> edges = EdgesOf({curve});
        ASSERT_EQ(edges.size(), count) << curve.control.x << ", " << curve.control.y;
        for (const RasterEdge& edge : edges) {
            // Each edge runs strictly downwards and its control point stays between its ends,
            // whichever way the curve was drawn. A row therefore meets an edge at most once.
            EXPECT_LT(edge.curve.anchor1.y, edge.curve.anchor2.y);
            EXPECT_LE(edge.curve.anchor1.y, edge.curve.control.y);
            EXPECT_LE(edge.curve.control.y, edge.curve.anchor2.y);
        }
    }
    // Just beyond the tolerance, the curve is cut where it turns, and the level piece beyond that is dropped.
    EXPECT_EQ(EdgesOf({CurveFromPoints({0, 0}, {50, 102}, {100, 100})})[0].curve,
              CurveFromPoints({0, 0}, {50, 100}, {100, 100}));
    // The curve turns at t = 206 / 212, about 0.97, where x is about 97 and y is 100.08, which
    // rounds to 100. The rest runs from 100 to 100 and crosses no row.
    const QuadCurve turned = EdgesOf({CurveFromPoints({0, 0}, {50, 103}, {100, 100})}).at(0).curve;
    EXPECT_LT(turned.anchor2.x, 100);
    EXPECT_EQ(turned.anchor2.y, 100);
}

TEST(EdgeBuilding, FarAwayPiecesBecomeUprightLines)
{
    // Pieces far to the side keep their rows, since an edge left of the screen still decides what
    // fills the row beside it. Their x is held at 32000 either way. The last line lies wholly
    // below the screen and gives no edge.
    const std::vector<RasterEdge> edges =
        EdgesOf({CurveFromLine({40000, 100}, {40000, 900}), CurveFromPoints({-20000, 0}, {-90000, 500}, {-20000, 800}),
                 CurveFromLine({50000, 20000}, {60000, 30000})});
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].curve, CurveFromLine({32000, 100}, {32000, 900}));
    EXPECT_EQ(edges[1].curve.anchor1.x, -32000);
    EXPECT_EQ(edges[1].curve.anchor2.x, -32000);
    EXPECT_TRUE(edges[1].curve.isLine);
}

TEST(EdgeBuilding, TheFillsOfAnEdgeDecideItsKind)
{
    EdgeList list;
    EdgeBuilder edges(list, {}, kScreen, false);
    FillRecord* red = edges.AddFill(FillRecord::Solid({.red = 255, .alpha = 255}));
    FillRecord* blue = edges.AddFill(FillRecord::Solid({.blue = 255, .alpha = 255}));
    const QuadCurve down = CurveFromLine({10, 0}, {10, 100});
    // The last pair has no fill on either side and adds nothing, so four curves leave three edges.
    for (const auto& [fill0, fill1] : {std::pair{red, blue}, {nullptr, blue}, {red, nullptr}, {nullptr, nullptr}}) {
        edges.SelectFills(fill0, fill1);
        edges.AddCurve(down);
    }
    ASSERT_EQ(list.edges.size(), 3u);
    EXPECT_EQ(list.edges[0].kind, RasterEdgeKind::BetweenFills);
    // A single fill is always found in `fill0`, even if it was selected as the second one; the
    // sign of `direction` keeps the side it was on.
    EXPECT_EQ(list.edges[1].fill0, blue);
    EXPECT_EQ(list.edges[1].kind, RasterEdgeKind::SingleFill);
    EXPECT_EQ(list.edges[1].direction, -list.edges[2].direction);

    // The shape of a mask winds, so that overlapping parts of it do not cancel.
    EdgeList mask;
    EdgeBuilder masking(mask, {}, kScreen, true);
    masking.SelectFills(nullptr, masking.AddFill(FillRecord::Solid({.alpha = 255})));
    masking.AddCurve(down);
    ASSERT_EQ(mask.edges.size(), 1u);
    EXPECT_EQ(mask.edges[0].kind, RasterEdgeKind::Winding);
    EXPECT_TRUE(mask.edges[0].fill0->isClip);
}

TEST(EdgeBuilding, StrokesOfWholePixelsLieOnThePixelGrid)
{
    const auto verticalSpan = [](int width, TwipPoint from, TwipPoint to) {
        EdgeList list;
        EdgeBuilder edges(list, {.antiAlias = true}, kScreen, false);
        StrokeBuilder stroke(edges);
        stroke.BeginStroke(width, edges.AddFill(FillRecord::Solid({.alpha = 255})));
        stroke.AddStrokeSegment(CurveFromLine(from, to));
        stroke.EndStroke();
        // Starts out empty and relies on RectUnion to pass over an empty rectangle; otherwise
        // every span would reach to 0.
        TwipRect bounds;
        for (const RasterEdge& edge : list.edges)
            bounds = RectUnion(bounds, CurveBounds(edge.curve));
        return std::pair{bounds.ymin, bounds.ymax};
    };
    // Four units make a pixel. Centred on 101, a width of 4 would span 99 to 103 and blur over two
    // rows; it is moved to 100 to 104. Widths of 8 and 12 also end on multiples of 4.
    EXPECT_EQ(verticalSpan(4, {0, 101}, {100, 101}), std::pair(100, 104));
    EXPECT_EQ(verticalSpan(8, {0, 101}, {100, 101}), std::pair(96, 104));
    EXPECT_EQ(verticalSpan(12, {0, 101}, {100, 101}), std::pair(96, 108));
    // Too short to snap, and a width of no whole pixels.
    EXPECT_EQ(verticalSpan(4, {0, 101}, {10, 101}), std::pair(99, 103));
    EXPECT_EQ(verticalSpan(6, {0, 101}, {100, 101}), std::pair(98, 104));
}

} // namespace zanvo
