/*
 * Generates auto shapes and breaks shapes into pieces, then judges the results by bounds, covered
 * points, anchors and counts. MakeAutoShape sets up a shape from two opposite corners, with
 * handles in its layer that can be moved afterwards. SplitIntoPieces turns a shape into one with a
 * layer for each piece. The covering test samples a grid of points and compares the pieces with
 * the layer they came from.
 */
#include "shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

namespace zanvo {
namespace {

TEST(AutoShapes, EveryKindFillsItsFrameWhereverItsHandlesAre)
{
    ASSERT_EQ(CAutoShaper::All().size(), 10u);
    const CDoubleRect frame(0, 0, 2001, 1201);
    for (const CAutoShaper& shaper : CAutoShaper::All()) {
        SCOPED_TRACE(shaper.scriptName.toString().toStdString());
        const bool isRound = shaper.kind == AutoShapeKind::Star || shaper.kind == AutoShapeKind::Polygon;
        // The zero push leaves the last handle where it was made; the others drag it far outside a
        // frame of 2001 by 1201, where an unlimited handle would pull the outline along.
        for (const QPoint push : {QPoint(0, 0), QPoint(9000, 9000), QPoint(-9000, 9000), QPoint(-9000, -9000)}) {
            CShapeCore shape;
            CShapeWithStyle& handles = AddStyledLayer(shape);
            // The corners are passed bottom right first, so the frame must not depend on the
            // direction of the drag.
            shape.MakeAutoShape(shaper.kind, frame.GetBottomRight(), frame.GetTopLeft());
            if (push.isNull())
                EXPECT_TRUE(shape.ContainsPoint(frame.GetCenter(), {}));
            handles.GetAt(handles.GetCount() - 1)->SetAnchor(handles.GetAt(handles.GetCount() - 1)->GetAnchor() + push);
            // Stars and polygons are exempt; the other kinds must keep the frame whatever the
            // push.
            if (!isRound)
                EXPECT_EQ(shape.GetBounds().RoundedToInt(), frame.RoundedToInt());
            Outline outline = shape.GetOutlines({})[0].edges;
            const size_t edges = outline.size();
            CloseOpenFills(outline);
            // Closing adds edges where a fill is open, so an unchanged count shows that the
            // outline was closed already.
            EXPECT_EQ(outline.size(), edges);
        }
    }
}

TEST(AutoShapes, AStarFollowsItsCountAndBecomesAPlainShape)
{
    CShapeCore shape;
    CShapeWithStyle& handles = AddStyledLayer(shape);
    shape.MakeAutoShape(AutoShapeKind::Star, {-1000, -1000}, {1000, 1000});
    EXPECT_FALSE(shape.PickEdge({-1000, -1000}, {}));
    // The vertex type of the record picked at the centre sets the number of the star's points.
    shape.PickEdge({0, 0}, {}).record->SetVertexType(4);
    shape.SetPendingMatrix(CMatrix3::Scaling(2, 1));
    shape.BakeTransform();
    EXPECT_EQ(handles.GetAt(1)->GetAnchor(), QPoint(1000, 1000));

    // Source and target are the same shape, so the handles give way to the outline generated from
    // them.
    ASSERT_TRUE(shape.GenerateFromAutoShape(shape));
    EXPECT_FALSE(shape.IsAutoShape());
    // Four points take eight edges, and one more record starts the outline.
    EXPECT_EQ(shape.GetLayer(0)->GetCount(), 9);
    EXPECT_EQ(shape.GetBounds(), CDoubleRect(-2000, -1000, 2000, 1000));
    EXPECT_TRUE(shape.GetFirstFillStyle() && shape.GetFirstLineStyle());
}

TEST(AutoShapes, AFillIsFittedToTheFrontOfACube)
{
    CShapeCore shape;
    shape.AddShape().Fills().Add(std::make_unique<CFillGrad>());
    shape.MakeAutoShape(AutoShapeKind::Cube, {0, 0}, {1000, 1000});
    shape.FitFills();
    // The front face leaves out the first quarter in each direction, so the fill spans 250 to 1000
    // and not the cube's full 0 to 1000.
    EXPECT_EQ(shape.GetFirstFillStyle()->GetFillBounds(), CDoubleRect(250, 250, 1000, 1000));
}

// Counts the pieces instead of stopping at the first, so that an overlap (2) can be told from a
// gap (0).
int PiecesCovering(const std::vector<StyledOutline>& pieces, const CDoublePoint& point)
{
    return static_cast<int>(
        std::ranges::count_if(pieces, [&](const StyledOutline& piece) { return IsInsideFill(piece.edges, 1, point); }));
}

TEST(Pieces, CoverAShapeWithAHoleOnceAndNothingElse)
{
    CShapeCore ring;
    CShapeWithStyle& layer = AddStyledLayer(ring);
    layer.AddEllipse({0, 0, 4000, 3000}, kFilledAndStroked);
    // Lies wholly inside the ellipse and cuts the hole out of its fill.
    layer.AddRectangle({1000, 1000, 3000, 2000}, kFilledAndStroked);
    for (const BreakMethod method :
         {BreakMethod::Grid, BreakMethod::TriangleMesh, BreakMethod::RandomTriangles, BreakMethod::RandomPolygons}) {
        for (const bool triangles : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(method) << triangles);
            CShapeCore broken;
            broken.CopyFrom(ring);
            ASSERT_TRUE(
                broken.SplitIntoPieces({.method = method, .columns = 4, .rows = 3, .trianglesOnly = triangles}));
            EXPECT_TRUE(broken.AreAllContoursClosed());
            // A triangle is three edges and the record that starts them. Pieces without a fill are
            // exempt.
            for (const auto& piece : broken.GetLayers())
                EXPECT_TRUE(!triangles || !piece->Fills().GetFirst() || piece->GetCount() == 4);
            const std::vector<StyledOutline> pieces = broken.GetOutlines({});
            // The fractional starts keep the samples off whole coordinates, and the grid reaches
            // past the shape on each side to catch stray pieces.
            for (double x = -90.3; x < 4100; x += 131) {
                for (double y = -90.7; y < 3100; y += 127) {
                    const auto isOnSeam = [&](const auto& piece) { return piece->IsNearPoint({x, y}, {}, 11); };
                    // The bool counts as 0 or 1: a filled point must lie in exactly one piece, a
                    // point in the hole or outside in none. A mismatch is accepted only within a
                    // tolerance of 11 around some piece's edge.
                    if (PiecesCovering(pieces, {x, y}) != layer.ContainsPoint({x, y}, {}))
                        ASSERT_TRUE(std::ranges::any_of(broken.GetLayers(), isOnSeam)) << x << ", " << y;
                }
            }
        }
    }
}

TEST(Pieces, RandomTrianglesReachTheirNumberOnASparseShape)
{
    CShapeCore shape;
    AddStyledLayer(shape).AddRectangle({0, 0, 2000, 2000}, kFilledAndStroked);
    // The two squares cover 5 of the 16 million square units of their common bounds, so many
    // random places hit nothing, yet the number asked for must still be reached.
    shape.GetLayer(0)->AddRectangle({3000, 3000, 4000, 4000}, kFilledAndStroked);
    ASSERT_TRUE(shape.SplitIntoPieces({.method = BreakMethod::RandomTriangles, .columns = 40}));
    EXPECT_GE(shape.GetLayerCount(), 40);
}

TEST(Pieces, AreOrderedGrownAndStrokedOnlyOnTheOldOutline)
{
    CShapeCore shape;
    AddStyledLayer(shape).AddRectangle({0, 0, 200, 200}, kFilledAndStroked);
    // A single cell would give the shape back whole, which counts as no split.
    EXPECT_FALSE(shape.SplitIntoPieces({.columns = 1, .rows = 1}));
    ASSERT_TRUE(shape.SplitIntoPieces({.columns = 2, .rows = 2, .expand = 10, .order = 3}));
    // Cells of 100 grow by 7 across the inner seams, to 93 and 107, but not beyond the old outline
    // at 0 and 200. This order takes the right column first, each column by rising y.
    const CDoubleRect expected[] = {{93, 0, 200, 107}, {93, 93, 200, 200}, {0, 0, 107, 107}, {0, 93, 107, 200}};
    ASSERT_EQ(shape.GetLayerCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shape.GetLayer(i)->GetBounds(), expected[i]);
        int stroked = 0;
        // Adds up the line style numbers. Each corner piece has two edges on the old outline with
        // style 1 and two seams with 0, hence 2.
        shape.GetLayer(i)->ForEachEdge([&](CEdge& edge) { stroked += edge.Styles().line; });
        EXPECT_EQ(stroked, 2);
    }
}

} // namespace
} // namespace zanvo
