/*
 * Builds a triangulation by splitting a framed rectangle at one point after another and flipping
 * diagonals until the circle test is content. Segments are first cut where they meet, their ends
 * go in as points, and crossing edges are then flipped out of their way. A last round of flips
 * improves the rest but leaves the segments alone. Triangles refer to each other by address and
 * edge index, so changes to edges go through Link, which keeps both sides in step. Points must all
 * be in before the first segment is forced, because the flips after a point know nothing of
 * segments.
 */
#include "geometry/Triangulator.h"

#include <algorithm>
#include <deque>
#include <set>

namespace zanvo {

namespace {

constexpr int kMaxUntanglePasses = 8;
constexpr int kMaxImprovePasses = 32;

// Positive when a, b and c run anticlockwise on screen, as the corners of the triangles do; zero
// when they are in line.
double Turn(const QPoint& a, const QPoint& b, const QPoint& c)
{
    return Orient(a.x(), a.y(), b.x(), b.y(), c.x(), c.y());
}

// Strict on both sides: segments that share an end or merely touch do not cross.
bool Cross(const LineSegment& a, const LineSegment& b)
{
    return Turn(a.from, a.to, b.from) * Turn(a.from, a.to, b.to) < 0 &&
           Turn(b.from, b.to, a.from) * Turn(b.from, b.to, a.to) < 0;
}

bool LiesWithin(const QPoint& point, const LineSegment& segment)
{
    // Seen from a point between the ends, the ends lie in opposite directions, so the product is
    // negative. For (4,0) on (0,0) to (10,0) it is 4 * -6 = -24; at either end it is 0 and the end
    // does not count.
    return Turn(segment.from, segment.to, point) == 0 && CDoublePoint(point - segment.from).Dot(point - segment.to) < 0;
}

// The segment must be an element of the list itself, since the addresses of the two decide which
// one is the base.
std::vector<QPoint> CutsOf(const LineSegment& segment, const std::vector<LineSegment>& all)
{
    std::vector<QPoint> cuts;
    for (const LineSegment& other : all) {
        if (Cross(segment, other)) {
            // Computed from the same one of the two, so that both are cut at the same rounded point.
            const LineSegment& base = *std::min(&segment, &other);
            const LineSegment& cutter = *std::max(&segment, &other);
            // The turns at the base's two ends have opposite signs, so their difference is not
            // zero. With 30 and -10 the cut lies at 30 / 40 = 0.75 of the way.
            const double before = Turn(cutter.from, cutter.to, base.from);
            cuts.push_back(
                Lerp(base.from, base.to, before / (before - Turn(cutter.from, cutter.to, base.to))).ToPoint());
        }
        for (const QPoint& end : {other.from, other.to}) {
            if (LiesWithin(end, segment))
                cuts.push_back(end);
        }
    }
    // Untangle strings the parts together in this order, from the segment's start.
    std::ranges::sort(cuts, {}, [&](const QPoint& cut) { return CDoublePoint(cut - segment.from).LengthSquared(); });
    return cuts;
}

// Rounding a crossing bends both segments a little and may make new crossings, hence the passes.
void Untangle(std::vector<LineSegment>& segments)
{
    bool wasCut = true;
    for (int pass = 0; pass < kMaxUntanglePasses && wasCut; ++pass) {
        wasCut = false;
        // The parts go into a new list because the remaining segments must still be cut against
        // the old one.
        std::vector<LineSegment> parts;
        for (const LineSegment& segment : segments) {
            std::vector<QPoint> cuts = CutsOf(segment, segments);
            wasCut |= !cuts.empty();
            cuts.push_back(segment.to);
            QPoint from = segment.from;
            for (const QPoint& cut : cuts) {
                // Skips empty parts, which arise from repeated cuts, cuts rounded onto an end and
                // segments of no length.
                if (cut != from)
                    parts.push_back({std::exchange(from, cut), cut});
            }
        }
        segments = std::move(parts);
    }
}

void Link(CPolygon& triangle, int index, CPolygon* partner, int partnerIndex)
{
    triangle.vertices[index].partner = partner;
    triangle.vertices[index].partnerIndex = partnerIndex;
    // Without a partner only this side is written, which marks an edge of the frame.
    if (partner) {
        partner->vertices[partnerIndex].partner = &triangle;
        partner->vertices[partnerIndex].partnerIndex = index;
    }
}

// Makes the triangle (side, end, apex); its side 0 keeps the neighbour that `side` had.
void Rebuild(CPolygon& triangle, const CPolygon::Vertex& side, QPoint end, QPoint apex)
{
    triangle = {side.point, end, apex};
    Link(triangle, 0, side.partner, side.partnerIndex);
}

const QPoint& FarCorner(const CPolygon& triangle, int index)
{
    const CPolygon::Vertex& side = triangle.vertices[index];
    // The shared edge takes up the partner's corners partnerIndex and the next, so the third is
    // two further on.
    return side.partner->PointAt(side.partnerIndex + 2);
}

bool CanFlip(const CPolygon& triangle, int index)
{
    if (!triangle.vertices[index].partner)
        return false;
    const QPoint& far = FarCorner(triangle, index);
    const QPoint& apex = triangle.PointAt(index + 2);
    // Both triangles that the new diagonal would make need a positive area; otherwise the four
    // corners are not strictly convex.
    return Turn(triangle.PointAt(index), far, apex) > 0 && Turn(far, triangle.PointAt(index + 1), apex) > 0;
}

bool WantsFlip(const CPolygon& triangle, int index)
{
    if (!CanFlip(triangle, index))
        return false;
    const QPoint &a = triangle.PointAt(0), &b = triangle.PointAt(1), &c = triangle.PointAt(2);
    // A flat triangle, left by a point on an edge, should go whatever the circle says. Four
    // corners on one circle give 0 and stay, or they would flip to and fro for ever.
    return Turn(a, b, c) == 0 || InCircle(FarCorner(triangle, index), a, b, c) > 0;
}

// Swaps the diagonal of two triangles. Both end with the first one's apex as vertex 2; answers the second.
CPolygon& Flip(CPolygon& first, int index)
{
    // The turns make the shared edge number 0 in both. With first (p, q, a) and second (q, p, f),
    // the result is (p, f, a) and (f, q, a).
    first.Rotate(-index);
    CPolygon& second = *first.vertices[0].partner;
    second.Rotate(-first.vertices[0].partnerIndex);
    // Copied after both turns, so that the partner indices are current, and before Rebuild
    // overwrites them.
    const std::vector<CPolygon::Vertex> near = first.vertices;
    const std::vector<CPolygon::Vertex> far = second.vertices;
    Rebuild(first, far[1], far[2].point, near[2].point);
    Rebuild(second, far[2], near[1].point, near[2].point);
    Link(first, 1, &second, 2);
    Link(first, 2, near[2].partner, near[2].partnerIndex);
    Link(second, 1, near[1].partner, near[1].partnerIndex);
    return second;
}

std::array<int, 4> KeyOf(const QPoint& from, const QPoint& to)
{
    // The smaller of the two orders, so that an edge has the same key from either side: (5,1) to
    // (2,3) gives 2, 3, 5, 1.
    return std::min(std::array{from.x(), from.y(), to.x(), to.y()}, std::array{to.x(), to.y(), from.x(), from.y()});
}

} // namespace

double InCircle(const QPoint& point, const QPoint& a, const QPoint& b, const QPoint& c)
{
    // Measured from the point, which keeps the products small.
    const CDoublePoint origin = point;
    const CDoublePoint u = CDoublePoint(a) - origin, v = CDoublePoint(b) - origin, w = CDoublePoint(c) - origin;
    // For the point (0,0) and the corners (1,0), (0,-1), (-1,0) the sum is 1 + 0 + 1 = 2, inside;
    // for the point (0,2) it is -6, outside.
    return u.LengthSquared() * w.Cross(v) + v.LengthSquared() * u.Cross(w) + w.LengthSquared() * v.Cross(u);
}

CCDT::CCDT(const IntRect& frame, std::span<const QPoint> points, std::vector<LineSegment> constraints)
{
    const QPoint topLeft(frame.left, frame.top);
    const QPoint bottomRight(frame.right, frame.bottom);
    CPolygon& upper = AddTriangle({topLeft, bottomRight, {frame.right, frame.top}});
    // The diagonal is edge 0 of both halves, run in opposite directions.
    Link(upper, 0, &AddTriangle({bottomRight, topLeft, {frame.left, frame.bottom}}), 0);

    Untangle(constraints);
    for (const QPoint& point : points)
        InsertPoint(point);
    for (const LineSegment& constraint : constraints) {
        InsertPoint(constraint.from);
        InsertPoint(constraint.to);
    }
    for (const LineSegment& constraint : constraints)
        InsertConstraint(constraint);
    // Without constraints the flips in InsertPoint have already done this work.
    if (!constraints.empty())
        RestoreDelaunay(constraints);
}

CPolygon& CCDT::AddTriangle(CPolygon triangle)
{
    // A list keeps its elements in place as it grows, which the partner pointers rely on.
    m_triangles.push_back(std::move(triangle));
    m_triangles.back().listPosition = std::prev(m_triangles.end());
    return m_triangles.back();
}

// Walks from the newest triangle across whichever edge has the point beyond it. Null when the walk
// leaves the frame, meets an existing vertex or runs out of steps, so InsertPoint ignores outside
// points and duplicates.
CPolygon* CCDT::Locate(const QPoint& point)
{
    CPolygon* triangle = &m_triangles.back();
    for (size_t steps = 0; triangle && steps <= m_triangles.size(); ++steps) {
        const CPolygon::Location location = triangle->LocatePoint(point);
        if (location.place != CPolygon::Place::BeyondEdge)
            return location.place == CPolygon::Place::Inside ? triangle : nullptr;
        triangle = triangle->vertices[location.index].partner;
    }
    return nullptr;
}

void CCDT::InsertPoint(const QPoint& point)
{
    CPolygon* around = Locate(point);
    if (!around)
        return;
    // The found triangle is reused for the first slice, so its corners must be saved.
    const std::vector<CPolygon::Vertex> corners = around->vertices;
    std::array<CPolygon*, 3> fan{};
    for (size_t i = 0; i < 3; ++i) {
        const QPoint& end = corners[(i + 1) % 3].point;
        // A point on the frame leaves no triangle on that side.
        if (!corners[i].partner && Turn(corners[i].point, end, point) == 0)
            continue;
        fan[i] = around ? std::exchange(around, nullptr) : &AddTriangle({});
        Rebuild(*fan[i], corners[i], end, point);
    }
    std::vector<CPolygon*> suspects;
    for (size_t i = 0; i < 3; ++i) {
        if (fan[i]) {
            // Edge 1 of a slice runs from the next corner to the point, and edge 2 of the
            // following slice runs back.
            Link(*fan[i], 1, fan[(i + 1) % 3], 2);
            suspects.push_back(fan[i]);
        }
    }
    while (!suspects.empty()) {
        CPolygon* triangle = suspects.back();
        // The new point is vertex 2 of each suspect, so only the opposite edge 0 needs a test.
        // After a flip the first triangle stays on the stack and the second joins it, as both have
        // a new edge 0.
        if (WantsFlip(*triangle, 0))
            suspects.push_back(&Flip(*triangle, 0));
        else
            suspects.pop_back();
    }
}

std::optional<CCDT::Side> CCDT::FindSide(const LineSegment& segment)
{
    for (CPolygon& triangle : m_triangles) {
        for (int i = 0; i < 3; ++i) {
            if (triangle.vertices[i].point == segment.from && triangle.PointAt(i + 1) == segment.to)
                return Side{&triangle, i};
        }
    }
    return std::nullopt;
}

void CCDT::InsertConstraint(const LineSegment& constraint)
{
    if (FindSide(constraint))
        return;
    std::deque<LineSegment> crossing;
    for (const CPolygon& triangle : m_triangles) {
        for (int i = 0; i < 3; ++i) {
            const LineSegment side{triangle.PointAt(i), triangle.PointAt(i + 1)};
            // An inner edge turns up twice, once in each direction; the sign picks one of them.
            if (Turn(constraint.from, constraint.to, side.from) > 0 && Cross(side, constraint))
                crossing.push_back(side);
        }
    }
    // A free point exactly on the constraint can leave edges that never clear it.
    for (size_t budget = 4 * crossing.size() * (crossing.size() + 1); !crossing.empty() && budget > 0; --budget) {
        LineSegment edge = crossing.front();
        crossing.pop_front();
        // Looked up again by its ends, since earlier flips may have renumbered the corners. An
        // edge that cannot flip yet goes to the back of the queue and waits for its neighbours to
        // change.
        if (const std::optional<Side> side = FindSide(edge); side && CanFlip(*side->triangle, side->index)) {
            Flip(*side->triangle, side->index);
            // Flip leaves the new diagonal between vertices 1 and 2 of the first triangle.
            edge = {side->triangle->PointAt(1), side->triangle->PointAt(2)};
        }
        if (Cross(edge, constraint))
            crossing.push_back(edge);
    }
}

void CCDT::RestoreDelaunay(const std::vector<LineSegment>& constraints)
{
    std::set<std::array<int, 4>> fixed;
    for (const LineSegment& constraint : constraints)
        fixed.insert(KeyOf(constraint.from, constraint.to));
    bool flipped = true;
    for (int pass = 0; pass < kMaxImprovePasses && flipped; ++pass) {
        flipped = false;
        for (CPolygon& triangle : m_triangles) {
            for (int i = 0; i < 3; ++i) {
                // A flip renumbers this triangle's sides, so one may be passed over; the next pass
                // looks at it again.
                if (WantsFlip(triangle, i) && !fixed.contains(KeyOf(triangle.PointAt(i), triangle.PointAt(i + 1)))) {
                    Flip(triangle, i);
                    flipped = true;
                }
            }
        }
    }
}

} // namespace zanvo
