/*
 * Breaks a shape into pieces and makes each piece a layer of its own. SplitIntoPieces takes the
 * outlines with the shape's matrix applied, closes their fills and lays a frame around them. For
 * each cell of that frame, MakePieces clips the outlines and turns what is left into one piece or
 * into triangles. The shape's layers are replaced only at the end, once there are at least two
 * pieces, so a result of false leaves them as they were.
 */
#include "geometry/Triangulator.h"
#include "shapes/ShapeCore.h"
#include "shapes/pieces/Cells.h"

#include <algorithm>

namespace zanvo {

namespace {

// How far, in twips, the sides of triangles may stray from a curve.
constexpr double kCurveTolerance = 10;
// Rounding moves a point by up to about 0.7 twips, so a test for exact contact would miss sides
// that do follow an edge.
constexpr double kOnEdgeDistance = 1.5;
constexpr int kMaxAttempts = 8;

void RoundPoints(Outline& outline)
{
    for (OutlineEdge& edge : outline)
        std::ranges::transform(edge.points, edge.points.begin(), &CDoublePoint::Round);
    // Edges whose points have all rounded to the same place have no direction and draw nothing.
    std::erase_if(outline,
                  [](const OutlineEdge& edge) { return CDoubleRect::BoundsOfPoints(edge.points).GetSize().IsZero(); });
}

// A fill that only touches a cell leaves a sliver whose edges all lie on one line.
bool IsSliver(const Outline& outline)
{
    // An edge with a line style is visible by itself, so it rules out a sliver at once. An outline
    // without edges counts as one.
    CDoublePointArray points;
    for (const OutlineEdge& edge : outline) {
        if (edge.styles.line != 0)
            return false;
        points.insert(points.end(), edge.points.begin(), edge.points.end());
    }
    if (points.empty())
        return true;
    // The point farthest from the first gives the longest base line, so rounding in its ends tilts
    // it least.
    const CDoublePoint far =
        std::ranges::max(points, {}, [&](const CDoublePoint& point) { return point.DistanceTo(points[0]); });
    return std::ranges::all_of(points,
                               [&](const CDoublePoint& point) { return point.DistanceToLine(points[0], far) < 0.5; });
}

// Gives a triangle side the line style of the filled edge that both its ends lie on. A side that
// the triangulation added inside a fill normally finds none and gets 0, no line.
int LineAlong(const Outline& flat, const CDoublePoint& from, const CDoublePoint& to)
{
    const auto found = std::ranges::find_if(flat, [&](const OutlineEdge& edge) {
        return edge.styles.line != 0 && edge.styles.HasFill() && from.IsNearPolygonEdge(edge.points, kOnEdgeDistance) &&
               to.IsNearPolygonEdge(edge.points, kOnEdgeDistance);
    });
    return found == flat.end() ? 0 : found->styles.line;
}

// Lines that border no fill cannot become triangles; they stay together as a last piece.
std::vector<Outline> Triangles(const Outline& outline, int expand)
{
    Outline flat = Flattened(outline, kCurveTolerance);
    RoundPoints(flat);
    std::vector<LineSegment> borders;
    CDoubleRect frame;
    for (const OutlineEdge& edge : flat) {
        frame |= edge.points.GetCurveBounds();
        if (edge.styles.HasFill())
            borders.push_back({edge.points.front().ToPoint(), edge.points.back().ToPoint()});
    }
    // The margin keeps the borders well inside the mesh and gives even a flat outline a frame with
    // some area. The extra triangles are dropped below, as their centres lie in no fill.
    frame.Inflate(frame.GetSize().Length() + 1);

    std::vector<Outline> pieces;
    const std::vector<int> fills = UsedFills(flat);
    const CCDT mesh(frame.RoundedToInt(), {}, std::move(borders));
    for (const CPolygon& triangle : mesh.GetTriangles()) {
        const CDoublePoint centre = (CDoublePoint(triangle.PointAt(0)) + triangle.PointAt(1) + triangle.PointAt(2)) / 3;
        // The borders are edges of the mesh, so a triangle does not straddle them and its centre
        // can speak for all of it. The search runs backwards, so the last matching fill wins.
        const auto fill =
            std::find_if(fills.rbegin(), fills.rend(), [&](int index) { return IsInsideFill(flat, index, centre); });
        if (fill == fills.rend())
            continue;
        CPolygon grown = triangle;
        grown.Inflate(expand);
        Outline& piece = pieces.emplace_back();
        for (int i = 0; i < 3; ++i) {
            // The line is looked up with the original triangle, since the sides of the grown one
            // have moved off the outline.
            const int line = LineAlong(flat, triangle.PointAt(i), triangle.PointAt(i + 1));
            piece.push_back({{grown.PointAt(i), grown.PointAt(i + 1)}, {.line = line, .fill0 = *fill}, i == 0});
        }
    }
    Outline lines;
    // Copied from the outline as it came in, not the flattened one, so that these lines keep their
    // curves.
    std::ranges::copy_if(outline, std::back_inserter(lines),
                         [](const OutlineEdge& edge) { return !edge.styles.HasFill(); });
    if (!IsSliver(lines))
        pieces.push_back(ChainEdges(std::move(lines)));
    return pieces;
}

std::vector<Outline> PiecesIn(const Cell& cell, const Outline& outline, const BreakSettings& settings)
{
    Outline part = ClipOutline(outline, cell.sides);
    // Rounding comes before the test for slivers because it can flatten or empty a narrow part.
    RoundPoints(part);
    if (IsSliver(part))
        return {};
    if (settings.trianglesOnly)
        return Triangles(part, std::max(settings.expand, 0));
    return {ChainEdges(std::move(part))};
}

CShapeCore::Layers MakePieces(CShapeCore& shape, const std::vector<StyledOutline>& outlines, const IntRect& frame,
                              const BreakSettings& settings)
{
    CShapeCore::Layers layers;
    // When triangles are wanted, PiecesIn grows them one by one, so the cells must not grow as
    // well. Cells form the outer loop, so the pieces of one cell stay next to each other in the
    // stack.
    for (const Cell& cell : MakeCells(frame, settings, settings.trianglesOnly ? 0 : std::max(settings.expand, 0))) {
        for (const StyledOutline& outline : outlines) {
            for (const Outline& piece : PiecesIn(cell, outline.edges, settings)) {
                layers.push_back(std::make_unique<CShapeWithStyle>());
                layers.back()->SetParent(&shape);
                layers.back()->AddOutline(piece);
                layers.back()->CopyUsedStyles(*outline.styles);
            }
        }
    }
    return layers;
}

} // namespace

bool CShapeCore::SplitIntoPieces(const BreakSettings& settings)
{
    std::vector<StyledOutline> outlines = GetOutlines(m_matrix);
    const CDoubleRect bounds = BoundsOf(outlines, 0);
    if (bounds.IsNull())
        return false;
    for (StyledOutline& outline : outlines)
        CloseOpenFills(outline.edges);
    IntRect frame = bounds.RoundedToInt();
    // A purely horizontal or vertical shape has a side of 0, and sorting the cells divides by the
    // frame's size.
    frame.right = std::max(frame.right, frame.left + 1);
    frame.bottom = std::max(frame.bottom, frame.top + 1);

    Layers layers = MakePieces(*this, outlines, frame, settings);
    // Cells that miss the shape give no piece, so the promised number of triangles may need more of them.
    BreakSettings finer = settings;
    for (int attempt = 0; attempt < kMaxAttempts && settings.method == BreakMethod::RandomTriangles &&
                          std::ssize(layers) < settings.columns && finer.columns < BreakSettings::kMaxCells;
         ++attempt) {
        // Grows by about a quarter each time: 20 becomes 27, then 35. The goal remains the number
        // in the original settings.
        finer.columns += finer.columns / 4 + 2;
        layers = MakePieces(*this, outlines, frame, finer);
    }
    if (layers.size() < 2)
        return false;
    m_layers = std::move(layers);
    NoteEdit();
    m_autoShapeKind = AutoShapeKind::None;
    // The pieces were built from outlines with m_matrix applied, so the shape must not apply it to
    // them again.
    SetPendingMatrix({});
    return true;
}

} // namespace zanvo
