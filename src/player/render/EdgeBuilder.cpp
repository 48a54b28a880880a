/*
 * Breaks curves into pieces that run down the screen without turning back and stores them as edges
 * with their fills. A curve passes from AddCurve through AddPiece, which splits it where it turns,
 * to AddMonotonicPiece, which trims it to the area of interest, and then to Store. Pieces that are
 * split again go back through AddPiece, with one depth count bounding the whole recursion. The pen
 * is passed by value, since a piece may flip its own direction. Fills have to be selected before
 * their curves are added.
 */
#include "player/render/EdgeBuilder.h"

namespace zanvo {

namespace {

constexpr int kMaxDepth = 24;
constexpr int32_t kMaxCurveHeight = 256;
// Beyond this distance an edge only matters for the side of it that the picture lies on.
constexpr int32_t kNearbyDistance = 16000;

TwipPoint Limited(TwipPoint p, const TwipRect& limits)
{
    return {std::clamp(p.x, limits.xmin, limits.xmax), std::clamp(p.y, limits.ymin, limits.ymax)};
}

QuadCurve Limited(const QuadCurve& curve, const TwipRect& limits)
{
    return {Limited(curve.anchor1, limits), Limited(curve.control, limits), Limited(curve.anchor2, limits),
            curve.isLine};
}

} // namespace

EdgeBuilder::EdgeBuilder(EdgeList& list, RenderQuality quality, const TwipRect& screen, bool asMask)
    : m_list(list),
      m_quality(quality),
      m_nearby(RectUnion(screen, {-kNearbyDistance, kNearbyDistance, -kNearbyDistance, kNearbyDistance}))
{
    if (asMask)
        m_maskFill = AddFill(FillRecord::Clip());
}

FillRecord* EdgeBuilder::AddFill(FillRecord fill)
{
    if (m_maskFill)
        return m_maskFill;
    // Each record is allocated on its own, so the pointers given out stay valid when the vector
    // grows.
    return m_list.fills.emplace_back(std::make_unique<FillRecord>(std::move(fill))).get();
}

void EdgeBuilder::SelectFills(FillRecord* fill0, FillRecord* fill1)
{
    // With the same fill on both sides nothing changes across the edge, and the empty pen makes
    // AddCurve skip it. In a mask this removes the edges between two fills, as they share one
    // record.
    if (fill0 == fill1)
        m_pen = {};
    else if (fill0 && fill1)
        m_pen = {fill0, fill1, RasterEdgeKind::BetweenFills};
    else // The side that the fill lies on decides which way the edge winds.
        m_pen = {fill0 ? fill0 : fill1, nullptr, IsMask() ? RasterEdgeKind::Winding : RasterEdgeKind::SingleFill,
                 int8_t(fill0 ? 1 : -1)};
}

void EdgeBuilder::SelectWindingFill(FillRecord* fill)
{
    m_pen = {fill, nullptr, RasterEdgeKind::Winding};
}

void EdgeBuilder::AddCurve(const QuadCurve& curve)
{
    if (m_pen.fill0)
        AddPiece(Limited(curve, {-kCoordinateLimit, kCoordinateLimit, -kCoordinateLimit, kCoordinateLimit}), m_pen, 0);
}

void EdgeBuilder::AddWindingCurve(const QuadCurve& curve, FillRecord* fill)
{
    // The selection is put back afterwards, so a stroke can be added in the middle of an outline.
    const Pen selected = m_pen;
    SelectWindingFill(fill);
    AddCurve(curve);
    m_pen = selected;
}

void EdgeBuilder::AddRectangle(const TwipRect& rect, FillRecord* fill, const FixedMatrix& matrix)
{
    if (rect.IsEmpty())
        return;
    TwipPoint pen = MatrixTransformPoint(matrix, RectPoint(rect, RectAnchor::TopLeft));
    // All four sides are passed on, since a matrix that turns the rectangle can give any of them a
    // height. Sides that stay level are dropped in AddPiece.
    for (RectAnchor corner :
         {RectAnchor::BottomLeft, RectAnchor::BottomRight, RectAnchor::TopRight, RectAnchor::TopLeft}) {
        const TwipPoint next = MatrixTransformPoint(matrix, RectPoint(rect, corner));
        AddWindingCurve(CurveFromLine(pen, next), fill);
        pen = next;
    }
}

void EdgeBuilder::AddPieces(const CurvePair& pieces, Pen pen, int depth)
{
    AddPiece(pieces.first, pen, depth + 1);
    AddPiece(pieces.second, pen, depth + 1);
}

void EdgeBuilder::AddPiece(QuadCurve curve, Pen pen, int depth)
{
    // Edges are stored with y increasing. Flipping the direction along with the points keeps the
    // winding as it was.
    if (curve.anchor2.y < curve.anchor1.y) {
        curve = CurveReverse(curve);
        pen.direction = int8_t(-pen.direction);
    }
    const int32_t top = curve.anchor1.y;
    const int32_t bottom = curve.anchor2.y;
    const int32_t controlY = curve.control.y;
    constexpr int32_t kNegligibleOvershoot = 3;
    const bool turns = controlY <= top - kNegligibleOvershoot || controlY >= bottom + kNegligibleOvershoot;
    if (!curve.isLine && turns && depth < kMaxDepth) {
        // Splits where the curve turns in y. With top 0, bottom 100 and control -50 that is 50 /
        // 200, a quarter of the way. The control lies at least 3 outside the span, so the divisor
        // is at least 6 in size and cannot be zero.
        AddPieces(CurveSplitAt(curve, FixedDivide(top - controlY, top + bottom - 2 * controlY)), pen, depth);
        return;
    }
    // What is left is an overshoot below 3 units, or a curve at the depth limit; clamping the
    // control makes it run one way.
    curve.control.y = std::clamp(controlY, top, bottom);
    if (top != bottom)
        AddMonotonicPiece(curve, pen, depth);
}

void EdgeBuilder::AddMonotonicPiece(QuadCurve curve, Pen pen, int depth)
{
    const bool clipped = !m_clip.IsEmpty();
    const TwipRect& area = clipped ? m_clip : m_nearby;
    TwipRect limits = area;
    // Without a clip, the limits reach kNearbyDistance beyond the area, so curves that leave it by
    // less need no splitting.
    if (!clipped)
        RectInset(limits, -kNearbyDistance);

    const TwipRect bounds = CurveBounds(curve);
    // Wholly above or below the area, the piece crosses none of its rows and can go.
    if (bounds.ymax <= area.ymin || bounds.ymin >= area.ymax)
        return;
    if (bounds.xmax <= area.xmin || bounds.xmin >= area.xmax) {
        // Beside the area its shape does not matter, but it still counts for the rows that it
        // spans, so a vertical edge takes its place.
        AddVertical(bounds.xmax <= area.xmin ? limits.xmin : limits.xmax, bounds, limits, pen);
        return;
    }
    const bool fits = RectIntersect(bounds, limits) == bounds;
    const bool tooTall = !curve.isLine && bounds.Height() > kMaxCurveHeight;
    // Halving goes on until a piece fits or falls outside. A curve 1000 high needs at least two
    // rounds to get down to 256. At the depth limit, or at a height of 1, the piece is stored with
    // its points clamped to the limits.
    if ((!fits || tooTall) && depth < kMaxDepth && bounds.Height() > 1)
        AddPieces(CurveSplitHalf(curve), pen, depth);
    else
        Store(Limited(curve, limits), pen);
}

void EdgeBuilder::AddVertical(int32_t x, const TwipRect& span, const TwipRect& limits, Pen pen)
{
    Store(Limited(CurveFromLine({x, span.ymin}, {x, span.ymax}), limits), pen);
}

void EdgeBuilder::Store(QuadCurve curve, Pen pen)
{
    // Clamping to the limits may have taken away the height that the piece had.
    if (curve.anchor1.y == curve.anchor2.y)
        return;
    // A curve this flat is stored as a line.
    if (CurveFlatness(curve) < 2)
        curve = CurveFromLine(curve.anchor1, curve.anchor2);
    m_list.edges.push_back({curve, pen.fill0, pen.fill1, pen.kind, pen.direction});
}

} // namespace zanvo
