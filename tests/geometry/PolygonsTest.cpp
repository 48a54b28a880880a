/*
 * Checks that geometry values survive an archive, that polygon operations carry along what is
 * attached to the vertices, that the triangulation fills its frame and respects given lines, and
 * that fitted curves stay near their stroke. The polygon tests compare small hand-worked
 * coordinates. The triangulation and curve tests check properties of the result instead, such as
 * total area, empty circles or largest distance, because many different meshes or curves would be
 * correct. Random input comes from generators with fixed seeds, so a failing run can be repeated.
 */
#include "geometry/CurveFit.h"
#include "geometry/Matrix3.h"
#include "geometry/Triangulator.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <random>

namespace zanvo {
namespace {

// The area is signed: swapping two corners changes its sign. A check for a positive area therefore
// also checks that the corners run in the expected direction.
double Area(const CPolygon& t)
{
    return CDoublePoint(t.PointAt(2) - t.PointAt(0)).Cross(t.PointAt(1) - t.PointAt(0)) / 2;
}

TEST(GeometryStorage, ValuesComeBackWithWhatTheyRemember)
{
    CMatrix3 matrix = CMatrix3::Rotation(30);
    // With a scale of zero the matrix elements no longer hold a direction, so the 30 degrees
    // expected after loading have to be stored beside them.
    matrix.SetUniformScale(0);
    CColor grey;
    // Zero saturation gives a grey, and red, green and blue values that are equal cannot tell a
    // hue of 200 any more.
    grey.SetHSV(200, 0, 0.5);
    CColorTransform transform(1, 2, 3, 4, 5, 6, 7, -8);
    CArchive out;
    matrix.Serialize(out);
    grey.Serialize(out);
    transform.Serialize(out);

    CArchive in(out.Data());
    CMatrix3 loadedMatrix;
    CColor loadedColor;
    CColorTransform loadedTransform;
    // The same Serialize writes or reads depending on how the archive was made, so the values have
    // to be read in the order in which they were written.
    loadedMatrix.Serialize(in);
    loadedColor.Serialize(in);
    loadedTransform.Serialize(in);
    EXPECT_EQ(loadedMatrix, matrix);
    EXPECT_NEAR(loadedMatrix.GetAxisAngles().x, 30, 1e-9);
    EXPECT_EQ(loadedColor, grey);
    EXPECT_EQ(loadedTransform, transform);
}

TEST(Polygon, CentresInflationAndLocation)
{
    const CPolygon triangle{{0, 0}, {0, 100}, {100, 0}};
    // The circle through the corners of a right triangle has its centre in the middle of the long
    // side, here (50, 50).
    EXPECT_EQ(triangle.GetCentre(true), QPoint(50, 50));
    // The default centre agrees with the edge midpoints weighted by edge length: (100 * 0 + 141.4
    // * 50 + 100 * 50) / 341.4 is 35.4. The mean of the corners would be 33.
    EXPECT_EQ(triangle.GetCentre(), QPoint(35, 35));
    // Both points are the same, so the perimeter is 0 and there is no length to weight by; the
    // point itself is expected.
    EXPECT_EQ((CPolygon{{7, 8}, {7, 8}}).GetCentre(), QPoint(7, 8));
    EXPECT_EQ(triangle.LocatePoint({10, 10}).place, CPolygon::Place::Inside);
    EXPECT_EQ(triangle.LocatePoint({0, 100}).place, CPolygon::Place::OnVertex);
    // The point lies outside, beyond the long edge, which starts at corner 1.
    EXPECT_EQ(triangle.LocatePoint({90, 90}).index, 1);

    CPolygon square{{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}};
    square.Inflate(10);
    // A right-angled corner moves 10 along its diagonal, which is 7.07 on each axis. Vertex 1 lies
    // in the middle of a straight edge and stays where it is.
    EXPECT_EQ(square.PointAt(0), QPoint(-7, -7));
    EXPECT_EQ(square.PointAt(1), QPoint(50, 0));
    square.Rotate(-1);
    EXPECT_EQ(square.PointAt(0), QPoint(50, 0));
}

TEST(Polygon, RotatingKeepsThePartnersPointingBack)
{
    CPolygon triangle{{0, 0}, {100, 0}, {0, 100}};
    CPolygon left{{0, 0}, {0, 100}, {-100, 50}};
    CPolygon below{{0, 0}, {50, -100}, {100, 0}};
    // A link is held on both sides: the vertex names the other polygon and the index there, and
    // the vertex found there names this polygon and this index. Moving vertices to other indices
    // breaks the links unless the partners are updated too.
    triangle.vertices[0].partner = &below;
    triangle.vertices[0].partnerIndex = 2;
    below.vertices[2] = {{100, 0}, {}, &triangle, 0};
    triangle.vertices[2].partner = &left;
    triangle.vertices[2].partnerIndex = 0;
    left.vertices[0] = {{0, 100}, {}, &triangle, 2};

    ASSERT_TRUE(triangle.Rotate(-1));
    EXPECT_EQ(triangle.PointAt(0), QPoint(100, 0));
    // After Rotate(-1) the old vertex 1 comes first, so the old vertex 0 has index 2 and the old
    // vertex 2 has index 1. Both partners must have been told.
    EXPECT_EQ(below.vertices[2].partnerIndex, 2);
    EXPECT_EQ(left.vertices[0].partnerIndex, 1);
    ASSERT_TRUE(triangle.Rotate(1));
    EXPECT_EQ(below.vertices[2].partnerIndex, 0);
    EXPECT_EQ(left.vertices[0].partnerIndex, 2);
    // An empty polygon has nothing to rotate and reports that with false.
    EXPECT_FALSE(CPolygon().Rotate(1));

    const CPolygon sized(3);
    ASSERT_EQ(sized.GetCount(), 3);
    for (const CPolygon::Vertex& vertex : sized.vertices) {
        EXPECT_EQ(vertex.partner, nullptr);
        EXPECT_EQ(vertex.partnerIndex, 0);
        EXPECT_TRUE(vertex.controlPoints.empty());
    }
}

// What the owner keeps in a polygon: the per-vertex lists go round with their vertices, the rest stays put.
TEST(Polygon, TheOwnersDataFollowsTheVerticesAndSurvivesTheOperations)
{
    CPolygon triangle(3);
    EXPECT_FALSE(triangle.listPosition);
    for (const CPolygon::Vertex& vertex : triangle.vertices)
        EXPECT_EQ(vertex.lists, (std::array<std::vector<std::int32_t>, 3>{}));
    triangle.vertices[1].point = {100, 0};
    triangle.vertices[2].point = {0, 100};
    // The numbers in the lists name the vertex they were given to. After Rotate(-1) the first
    // vertex must therefore hold {1, 10} and the last one {0}.
    for (int i = 0; i < 3; ++i)
        triangle.vertices[i].lists = {{{i}, {i, 10 * i}, {}}};
    triangle.userIntegers = {4, -5};
    triangle.values = {7, 8, 9};

    ASSERT_TRUE(triangle.Rotate(-1));
    triangle.Inflate(10);
    EXPECT_EQ(triangle.vertices[0].lists[1], (std::vector<std::int32_t>{1, 10}));
    EXPECT_EQ(triangle.vertices[2].lists[0], (std::vector<std::int32_t>{0}));
    EXPECT_EQ(triangle.values, (std::vector<std::int32_t>{7, 8, 9}));
    EXPECT_EQ(triangle.userIntegers, (std::array<std::int32_t, 2>{4, -5}));

    // A copy takes everything but the place in the owner's list; a polygon given new contents stays in its place.
    std::list<CPolygon> owned(1);
    // The position is an iterator into the list itself. A std::list keeps its iterators valid when
    // elements are added, so the push_back below does not disturb it; a copy taking it over would
    // point at the original's node.
    owned.front().listPosition = owned.begin();
    owned.push_back(owned.front());
    EXPECT_FALSE(owned.back().listPosition);
    owned.front() = triangle;
    EXPECT_EQ(owned.front().listPosition, owned.begin());
    EXPECT_EQ(owned.front().vertices[0].lists, triangle.vertices[0].lists);
    EXPECT_EQ(owned.front().values, triangle.values);
    EXPECT_EQ(owned.front().userIntegers, triangle.userIntegers);
}

// A corner next to a curve turns its back on the curve's control point, not on the far end of the curve.
TEST(Polygon, InflatingLooksAlongTheCurvesAtACorner)
{
    CPolygon square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Control points belong to the edge that starts at their vertex. Seen from the first corner
    // the curves leave towards (50, -100) and (-100, 50); these add up to (-50, -50), so the way
    // out is towards (7, 7). With straight edges it would be (-7, -7).
    square.vertices[0].controlPoints = {{50, -100}};
    square.vertices[3].controlPoints = {{0, 90}, {-100, 50}};
    square.Inflate(10);
    // The curves bulge out on both sides of the first corner, so it moves inwards; straight corners move out.
    EXPECT_EQ(square.PointAt(0), QPoint(7, 7));
    EXPECT_EQ(square.PointAt(2), QPoint(107, 107));
    EXPECT_EQ(square.vertices[3].controlPoints, (std::vector<QPoint>{{0, 90}, {-100, 50}}));
}

TEST(Polygon, VerticesInsideAnotherOrCloseToItsEdges)
{
    const std::vector<CDoublePoint> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // With a tolerance of 2 the corner at x = 102 still counts and the one at 103 does not.
    // Corners exactly on the outline count even at 0, and a polygon without vertices has none that
    // could fail.
    const struct {
        CPolygon polygon;
        double tolerance;
        bool inside;
    } cases[] = {
        {{{10, 10}, {90, 10}, {50, 90}}, 0, true},
        {{{0, 0}, {100, 0}, {50, 100}}, 0, true},
        {{{10, 10}, {103, 50}, {50, 90}}, 2, false},
        {{{10, 10}, {102, 50}, {50, 90}}, 2, true},
        {{}, 0, true},
    };
    for (const auto& [polygon, tolerance, inside] : cases)
        EXPECT_EQ(polygon.AreVerticesInside(square, tolerance), inside) << polygon.GetCount() << " " << tolerance;
    // Fewer than three points hold nothing, but their edges still count.
    const std::vector<CDoublePoint> line{{0, 0}, {100, 0}};
    EXPECT_FALSE((CPolygon{{50, 5}}).AreVerticesInside(line, 1));
    EXPECT_TRUE((CPolygon{{50, 1}}).AreVerticesInside(line, 1));
}

TEST(Polygon, TheCircumcentreOfAFlatTriangleFallsBackToThePerimeter)
{
    // The circle through three points in a line lies at infinity.
    EXPECT_EQ((CPolygon{{0, 0}, {50, 0}, {100, 0}}).GetCentre(true), QPoint(50, 0));
}

TEST(Triangulator, CoversTheFrameWithEmptyCircles)
{
    // A positive result means inside. The circle has its centre at (5, 5) and a squared radius of
    // 50, the point lies at a squared distance of 18, and the difference is scaled by twice the
    // area: 100 * (50 - 18) = 3200.
    EXPECT_EQ(InCircle({2, 2}, {0, 0}, {0, 10}, {10, 0}), 3200);
    // A coarse lattice gives repeated points, points on edges and points on the frame.
    std::mt19937 random(1);
    std::vector<QPoint> points;
    // Coordinates are multiples of 50 from 0 to 1000, so there are 441 possible places for 200
    // points.
    for (int i = 0; i < 200; ++i)
        points.emplace_back(random() % 21 * 50, random() % 21 * 50);
    const CCDT mesh({0, 0, 1000, 1000}, points);
    double area = 0;
    for (const CPolygon& triangle : mesh.GetTriangles()) {
        ASSERT_TRUE(triangle.listPosition);
        // The position a triangle remembers must lead back to that very triangle in the mesh's
        // list, not to a copy of it.
        ASSERT_EQ(&**triangle.listPosition, &triangle);
        ASSERT_GT(Area(triangle), 0);
        area += Area(triangle);
        for (const QPoint& point : points)
            ASSERT_LE(InCircle(point, triangle.PointAt(0), triangle.PointAt(1), triangle.PointAt(2)), 0);
    }
    // A gap would lower the sum and an overlap would raise it. The areas are whole or half
    // numbers, so they add up to 1000 * 1000 without rounding.
    EXPECT_EQ(area, 1e6);
}

TEST(Triangulator, NoTriangleStraddlesASelfCrossingOutline)
{
    std::mt19937 random(2);
    CDoublePointArray outline;
    for (int i = 0; i < 15; ++i)
        outline.emplace_back(random() % 10000, random() % 10000);
    std::vector<LineSegment> constraints;
    // The remainder joins the last point to the first and so closes the outline.
    for (size_t i = 0; i < outline.size(); ++i)
        constraints.push_back({outline[i].ToPoint(), outline[(i + 1) % outline.size()].ToPoint()});

    const CCDT mesh({-10, -10, 10010, 10010}, {}, constraints);
    for (const CPolygon& triangle : mesh.GetTriangles()) {
        const CDoublePoint centre = CDoublePoint(triangle.PointAt(0) + triangle.PointAt(1) + triangle.PointAt(2)) / 3;
        for (int i = 0; i < 3; ++i) {
            // The probe lies nine tenths of the way from the centre to a corner. If no outline
            // edge cuts the triangle, both points are on the same side of it. Points within 2 of
            // the outline are skipped, since mesh corners have whole coordinates and crossings of
            // the outline need not.
            const CDoublePoint probe = Lerp(centre, triangle.PointAt(i), 0.9);
            if (!probe.IsNearPolygonEdge(outline, 2) && !centre.IsNearPolygonEdge(outline, 2))
                ASSERT_EQ(probe.IsInsidePolygon(outline), centre.IsInsidePolygon(outline));
        }
    }
}

TEST(CurveFit, StaysWithinToleranceWithSmoothJoints)
{
    CDoublePointArray stroke;
    for (int i = 0; i < 300; ++i)
        stroke.push_back(CDoublePoint(std::cos(i * 0.05), std::sin(i * 0.08)).Scaled(500 + i * 8).Round());
    // Three more copies of point 40 put steps of length zero into the stroke, which have no
    // direction to offer to the fit.
    stroke.insert(stroke.begin() + 40, 3, stroke[40]);

    // The tolerance is passed as a squared distance, while the check below compares the plain
    // distance with 20.
    const auto curves = FitBezierPath(stroke, 20 * 20);
    // With a single curve the loop over the joints would have nothing to check.
    ASSERT_GT(curves.size(), 1u);
    EXPECT_LT(curves.size(), 30u);
    for (const CDoublePoint& point : stroke) {
        double nearest = 1e9;
        for (const CDoublePointArray& curve : curves)
            nearest = std::min(nearest, curve.PointAt(curve.NearestParameter(point)).DistanceTo(point));
        EXPECT_LE(nearest, 20);
    }
    for (size_t i = 1; i < curves.size(); ++i) {
        EXPECT_EQ(curves[i].front(), curves[i - 1].back());
        // The difference is normalized so that directions on either side of the full turn, such as
        // 179.9999999 and -179.9999999, count as equal.
        EXPECT_NEAR(
            NormalizeAngleDegrees(curves[i].TangentAt(0).AngleDegrees() - curves[i - 1].TangentAt(1).AngleDegrees()), 0,
            1e-6);
    }
    // Three equal points have no extent, so no curve is returned.
    EXPECT_TRUE(FitBezierPath(CDoublePointArray(3, {5, 5}), 1).empty());
}

} // namespace
} // namespace zanvo
