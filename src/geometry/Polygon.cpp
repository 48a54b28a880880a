/*
 * Works on a closed ring of vertices in which each edge may be tied to an edge of a neighbouring
 * polygon. The tie is stored on both sides, as a pointer and an edge index, so whatever renumbers
 * the vertices here must also correct the neighbours. Wrapped indexing lets the loops treat the
 * last edge like the others.
 */
#include "geometry/Polygon.h"

#include <algorithm>

namespace zanvo {

namespace {

CDoublePoint Unit(const CDoublePoint& vector)
{
    const double length = vector.Length();
    return length < kEpsilon ? CDoublePoint() : vector / length;
}

} // namespace

CPolygon::CPolygon(std::initializer_list<QPoint> points)
{
    for (const QPoint& point : points)
        vertices.push_back({point});
}

const QPoint& CPolygon::PointAt(int index) const
{
    // Accepts indices down to minus the count; the polygon must have a vertex.
    return vertices[(index + GetCount()) % GetCount()].point;
}

bool CPolygon::AreVerticesInside(std::span<const CDoublePoint> polygon, double tolerance) const
{
    return std::ranges::all_of(vertices, [&](const Vertex& vertex) {
        const CDoublePoint point = vertex.point;
        return point.IsInsideConvexPolygon(polygon) || point.IsNearPolygonEdge(polygon, tolerance);
    });
}

QPoint CPolygon::GetCentre(bool circumcentre) const
{
    if (vertices.empty())
        return {};
    if (circumcentre && GetCount() == 3) {
        const CDoublePoint a = PointAt(0), b = PointAt(1), c = PointAt(2);
        // Dot products at the corners weight them into the circumcentre. For (0,0), (4,0), (0,2)
        // they are 0, 16 and 4, the weight is 128 and the centre (2,1). Corners in one line give
        // weight 0 and fall through to the perimeter.
        const double atA = (b - a).Dot(c - a), atB = (a - b).Dot(c - b), atC = (b - c).Dot(a - c);
        const double weight = 2 * (atA * atB + atB * atC + atC * atA);
        if (!IsAlmostZero(weight)) {
            const CDoublePoint centre =
                (a.Scaled(atA * (atB + atC)) + b.Scaled(atB * (atA + atC)) + c.Scaled(atC * (atA + atB))) / weight;
            return CDoublePoint(std::trunc(centre.x), std::trunc(centre.y)).ToPoint();
        }
    }
    CDoublePoint sum;
    double perimeter = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const double length = CDoublePoint(PointAt(i)).DistanceTo(PointAt(i + 1));
        // Each edge counts as a straight line, by its midpoint times its length.
        sum += Lerp(PointAt(i), PointAt(i + 1), 0.5).Scaled(length);
        perimeter += length;
    }
    return IsAlmostZero(perimeter) ? PointAt(0) : (sum / perimeter).ToPoint();
}

bool CPolygon::Rotate(int places)
{
    if (vertices.empty())
        return false;
    if (places == 0)
        return true;
    // With three vertices, 1 place makes vertex 2 the first, and -1 makes vertex 1 the first.
    std::ranges::rotate(vertices, vertices.begin() + (GetCount() - places % GetCount()) % GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        if (CPolygon* partner = vertices[i].partner)
            partner->vertices[vertices[i].partnerIndex].partnerIndex = i;
    }
    return true;
}

CPolygon::Location CPolygon::LocatePoint(const QPoint& point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const QPoint& from = PointAt(i);
        const QPoint& to = PointAt(i + 1);
        // The first edge that has the point on its outer side wins, so a walk can cross it to the
        // partner there.
        if (Orient(point.x(), point.y(), from.x(), from.y(), to.x(), to.y()) < 0)
            return {Place::BeyondEdge, i};
        if (point == from || point == to)
            return {Place::OnVertex, point == from ? i : i + 1};
    }
    return {Place::Inside, GetCount()};
}

void CPolygon::Inflate(int distance)
{
    // Neighbouring corners must be read at their old places, hence the copy.
    const std::vector<Vertex> before = vertices;
    for (size_t i = 0; i < before.size(); ++i) {
        const Vertex& here = before[i];
        const Vertex& previous = before[(i + before.size() - 1) % before.size()];
        const CDoublePoint back = previous.controlPoints.empty() ? previous.point : previous.controlPoints.back();
        const CDoublePoint ahead =
            here.controlPoints.empty() ? before[(i + 1) % before.size()].point : here.controlPoints.front();
        const CDoublePoint corner = here.point;
        // The two unit vectors lead away from the neighbours. On a straight run they cancel, Unit
        // gives zero and the corner stays.
        vertices[i].point = (corner + Unit(Unit(corner - back) + Unit(corner - ahead)).Scaled(distance)).ToPoint();
    }
}

} // namespace zanvo
