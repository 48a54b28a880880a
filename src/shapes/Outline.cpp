/*
 * Works on outlines as plain lists of edges: closes gaps, forms paths, flattens curves, tests
 * points and hands the result to Qt. Ends count as joined only when both coordinates are exactly
 * equal, so edges that nearly touch are treated as apart. An edge without startsPath continues the
 * one before it, so the order of the list carries meaning.
 */
#include "shapes/Outline.h"

#include <QPainterPath>

#include <algorithm>
#include <map>
#include <set>

namespace zanvo {

namespace {

using PointKey = std::pair<double, double>;

PointKey KeyOf(const CDoublePoint& point)
{
    return {point.x, point.y};
}

// The ends at which an odd number of the fill's edges meet, in the order of the outline.
std::vector<CDoublePoint> LooseEnds(const std::vector<CDoublePoint>& ends)
{
    // Each mention of a point flips its flag, so a point named twice is joined and drops out.
    std::map<PointKey, bool> odd;
    for (const CDoublePoint& end : ends)
        odd[KeyOf(end)] ^= true;
    std::vector<CDoublePoint> loose;
    for (const CDoublePoint& end : ends) {
        // Clearing the flag here lets a point where three edges meet be reported only once.
        if (std::exchange(odd[KeyOf(end)], false))
            loose.push_back(end);
    }
    return loose;
}

// Turning an edge round exchanges its sides, so the fills must change places too. The caller looks
// after startsPath.
void Reverse(OutlineEdge& edge)
{
    std::ranges::reverse(edge.points);
    std::swap(edge.styles.fill0, edge.styles.fill1);
}

} // namespace

bool OutlineEdge::IsNear(const CDoublePoint& point, double distance) const
{
    CDoubleRect hull = CDoubleRect::BoundsOfPoints(points);
    hull.Inflate(distance);
    return hull.PtInRect(point) && points.PointAt(points.NearestParameter(point)).DistanceTo(point) <= distance;
}

std::vector<int> UsedFills(const Outline& outline)
{
    std::set<int> fills;
    for (const OutlineEdge& edge : outline)
        fills.insert({edge.styles.fill0, edge.styles.fill1});
    fills.erase(0);
    return {fills.begin(), fills.end()};
}

void CloseOpenFills(Outline& outline)
{
    std::map<int, std::vector<CDoublePoint>> endsByFill;
    for (const OutlineEdge& edge : outline) {
        for (const int fill : {edge.styles.fill0, edge.styles.fill1}) {
            if (fill == 0 || !edge.styles.Borders(fill))
                continue;
            std::vector<CDoublePoint>& ends = endsByFill[fill];
            // A run of joined edges is kept as just its two ends: A-B, B-C, C-D leaves A and D. A
            // run that returns to A leaves A twice, which LooseEnds cancels.
            if (!ends.empty() && KeyOf(ends.back()) == KeyOf(edge.points.front()))
                ends.pop_back();
            else
                ends.push_back(edge.points.front());
            ends.push_back(edge.points.back());
        }
    }
    for (const auto& [fill, ends] : endsByFill) {
        const std::vector<CDoublePoint> loose = LooseEnds(ends);
        // Every edge contributes two ends, so the number of loose ones is even. With A and D
        // loose, the new edge runs from D back to A.
        for (size_t i = 0; i + 1 < loose.size(); i += 2)
            outline.push_back({{loose[i + 1], loose[i]}, {.fill0 = fill}, true});
    }
}

Outline ChainEdges(Outline outline)
{
    std::multimap<PointKey, size_t> byEnd;
    for (size_t i = 0; i < outline.size(); ++i) {
        byEnd.emplace(KeyOf(outline[i].points.front()), i);
        byEnd.emplace(KeyOf(outline[i].points.back()), i);
    }
    std::vector<bool> used(outline.size());
    // Finds an unused edge that touches the end of the given one with either of its ends, or
    // answers outline.size(). Edges with and without fills are not mixed in a path.
    const auto findNext = [&](const OutlineEdge& edge) {
        const auto [first, last] = byEnd.equal_range(KeyOf(edge.points.back()));
        const auto found = std::find_if(first, last, [&](const auto& entry) {
            return !used[entry.second] && outline[entry.second].styles.HasFill() == edge.styles.HasFill();
        });
        return found == last ? outline.size() : found->second;
    };

    Outline chained;
    for (size_t start = 0; start < outline.size(); ++start) {
        for (size_t i = start; i < outline.size() && !used[i]; i = findNext(chained.back())) {
            used[i] = true;
            outline[i].startsPath = i == start;
            // When A-B is followed by C-B, the second edge is turned into B-C.
            if (i != start && KeyOf(outline[i].points.front()) != KeyOf(chained.back().points.back()))
                Reverse(outline[i]);
            chained.push_back(std::move(outline[i]));
        }
    }
    return chained;
}

Outline Flattened(const Outline& outline, double tolerance)
{
    Outline flat;
    for (const OutlineEdge& edge : outline) {
        CDoublePointArray line{edge.points.front()};
        edge.points.FlattenBezier(line, tolerance);
        // Only the first piece may start a path, or the curve would fall apart into separate ones.
        for (size_t i = 1; i < line.size(); ++i)
            flat.push_back({{line[i - 1], line[i]}, edge.styles, edge.startsPath && i == 1});
    }
    return flat;
}

bool IsInsideFill(const Outline& outline, int fill, const CDoublePoint& point)
{
    constexpr double tolerance = 0.25;
    bool inside = false;
    CDoublePointArray line;
    for (const OutlineEdge& edge : outline) {
        const auto isAbove = [&](const CDoublePoint& p) { return p.y > point.y; };
        // A curve stays within the hull of its control points, so it cannot cross the point's
        // height when they all lie on one side.
        if (!edge.styles.Borders(fill) || std::ranges::all_of(edge.points, isAbove) ||
            std::ranges::none_of(edge.points, isAbove))
            continue;
        line.assign(1, edge.points.front());
        edge.points.FlattenBezier(line, tolerance);
        for (size_t i = 1; i < line.size(); ++i) {
            const CDoublePoint &a = line[i - 1], &b = line[i];
            // Counts crossings to the right. For (5, 5) in a square from 0 to 10 only the side at
            // x = 10 counts, so the point is inside. Differing sides also mean that b.y - a.y is
            // not 0.
            if (isAbove(a) != isAbove(b) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
    }
    return inside;
}

void AddToPainterPath(QPainterPath& path, const Outline& outline)
{
    for (const OutlineEdge& edge : outline) {
        const CDoublePointArray& p = edge.points;
        if (edge.startsPath)
            path.moveTo(p[0].ToPointF());
        if (p.size() == 2)
            path.lineTo(p[1].ToPointF());
        else if (p.size() == 3)
            path.quadTo(p[1].ToPointF(), p[2].ToPointF());
        else
            path.cubicTo(p[1].ToPointF(), p[2].ToPointF(), p[3].ToPointF());
    }
}

} // namespace zanvo
