/*
 * Builds the outline of a stroked path as winding edges that all carry the fill of the stroke.
 * Each segment yields a left and a right side, and is joined to the section where the segment
 * before it ended. The first section is kept so that EndStroke can either close the path with a
 * join or cap both ends. Wide lines get sides at right angles to the path and round arcs, while
 * thin ones get shifted copies of the path and straight joins. EndStroke must also be called after
 * the last stroke, or its caps are missing.
 */
#include "player/render/StrokeBuilder.h"

#include <cstdlib>

namespace zanvo {

namespace {

constexpr int kMaxSplitDepth = 5;
constexpr int32_t kMaxWidth = 1 << 22;

TwipPoint StartDirection(const QuadCurve& curve)
{
    // A control point lying on the first anchor gives no direction, so the far anchor is used
    // instead.
    return (curve.isLine || curve.control == curve.anchor1 ? curve.anchor2 : curve.control) - curve.anchor1;
}

TwipPoint EndDirection(const QuadCurve& curve)
{
    return TwipPoint{} - StartDirection(CurveReverse(curve));
}

QuadCurve Moved(const QuadCurve& curve, TwipPoint by)
{
    return {curve.anchor1 + by, curve.control + by, curve.anchor2 + by, curve.isLine};
}

bool IsSteep(TwipPoint direction)
{
    return std::abs(direction.y) > std::abs(direction.x);
}

// Whether a copy moved across the curve's main direction stays on one side of it.
bool KeepsDirection(const QuadCurve& curve)
{
    const TwipPoint start = StartDirection(curve);
    const TwipPoint end = EndDirection(curve);
    // The curve must start and end in the same quadrant and be steep at both ends or at neither.
    // The products are 64 bits wide because two coordinates multiplied can exceed 32.
    return int64_t(start.x) * end.x >= 0 && int64_t(start.y) * end.y >= 0 && IsSteep(start) == IsSteep(end);
}

} // namespace

void StrokeBuilder::BeginStroke(int32_t width, FillRecord* fill)
{
    // Has to run before the width and fill change, since the caps of the stroke before are emitted
    // with them.
    EndStroke();
    m_fill = m_edges.IsMask() ? nullptr : fill;
    m_width = std::clamp(width, m_edges.Quality().UnitsPerPixel(), kMaxWidth);
}

void StrokeBuilder::AddStrokeSegment(QuadCurve curve)
{
    if (!m_fill)
        return;
    // A segment without length has no direction to offset. Its point is only remembered, and
    // becomes a dot if the stroke ends without a real segment.
    if (curve.anchor1 == curve.anchor2 && curve.anchor1 == curve.control) {
        m_lonePoint = curve.anchor1;
        return;
    }
    if (IsThick())
        AddThickSegment(SnapToPixels(curve), 0);
    else
        AddThinSegment(curve, 0);
}

// Upright and level lines of one to three pixels stay crisp when they cover whole pixels.
QuadCurve StrokeBuilder::SnapToPixels(QuadCurve curve) const
{
    constexpr int32_t kMinLength = 12;
    if (!curve.isLine || !m_edges.Quality().antiAlias || (m_width != 4 && m_width != 8 && m_width != 12))
        return curve;
    // Centres a line of 4 or 12 units in the middle of a pixel and one of 8 on a pixel border. At
    // position 5 a width of 4 moves to 6 and covers 4 to 8; at 6 a width of 8 moves to 8 and
    // covers 4 to 12.
    const auto snap = [&](int32_t at) { return m_width == 8 ? (at + 2) & ~3 : (at & ~3) | 2; };
    const TwipPoint direction = curve.anchor2 - curve.anchor1;
    if (direction.x == 0 && std::abs(direction.y) > kMinLength)
        return Moved(curve, {snap(curve.anchor1.x) - curve.anchor1.x, 0});
    if (direction.y == 0 && std::abs(direction.x) > kMinLength)
        return Moved(curve, {0, snap(curve.anchor1.y) - curve.anchor1.y});
    return curve;
}

StrokeBuilder::Section StrokeBuilder::ThickSection(TwipPoint center, TwipPoint direction) const
{
    // With y growing downwards this normal points to the left of the direction of travel; for a
    // line to the right it points up.
    const TwipPoint normal = VectorNormalize({direction.y, -direction.x}, m_width / 2);
    return {center, center + normal, center - normal};
}

StrokeBuilder::Section StrokeBuilder::ThinSection(TwipPoint center, TwipPoint direction) const
{
    // Splitting the width this way keeps odd widths exact: 3 becomes -1 and 2.
    const int32_t before = -(m_width / 2);
    const int32_t after = m_width + before;
    if (IsSteep(direction)) {
        const bool down = direction.y > 0;
        return {center, center + TwipPoint{down ? after : before, 0}, center + TwipPoint{down ? before : after, 0}};
    }
    const bool rightwards = direction.x > 0;
    return {center, center + TwipPoint{0, rightwards ? before : after},
            center + TwipPoint{0, rightwards ? after : before}};
}

void StrokeBuilder::AddThickSegment(const QuadCurve& curve, int depth)
{
    // Halving stops after five levels, so one curve yields at most 32 pieces.
    if (depth < kMaxSplitDepth && CurveBulges(curve)) {
        const auto [first, second] = CurveSplitHalf(curve);
        AddThickSegment(first, depth + 1);
        AddThickSegment(second, depth + 1);
        return;
    }
    const Section start = ThickSection(curve.anchor1, StartDirection(curve));
    const Section end = ThickSection(curve.anchor2, EndDirection(curve));
    const auto side = [&](TwipPoint from, TwipPoint to) {
        return curve.isLine ? CurveFromLine(from, to) : CurveOffsetTo(curve, from, to);
    };
    AddSides(start, end, side(start.left, end.left), side(start.right, end.right));
}

void StrokeBuilder::AddThinSegment(const QuadCurve& curve, int depth)
{
    // Both sides are plain shifted copies, which would cross the curve where it turns from steep
    // to level or doubles back. Such a curve is halved first, unless it is nearly straight.
    if (depth < kMaxSplitDepth && CurveFlatness(curve) > 1 && !KeepsDirection(curve)) {
        const auto [first, second] = CurveSplitHalf(curve);
        AddThinSegment(first, depth + 1);
        AddThinSegment(second, depth + 1);
        return;
    }
    const TwipPoint direction = curve.anchor2 - curve.anchor1;
    const Section start = ThinSection(curve.anchor1, direction);
    AddSides(start, ThinSection(curve.anchor2, direction), Moved(curve, start.left - start.center),
             Moved(curve, start.right - start.center));
}

// The outline runs forwards on the left side and back on the right, so every part of a stroke winds the same way.
void StrokeBuilder::AddSides(const Section& start, const Section& end, const QuadCurve& left, const QuadCurve& right)
{
    Emit(left);
    Emit(CurveReverse(right));
    if (m_first)
        Join(m_last, start);
    else
        m_first = start;
    m_last = end;
}

void StrokeBuilder::Join(const Section& from, const Section& to)
{
    // One of the two arcs lies on the outer side of the bend and is round; the other closes the
    // inner side.
    AddArc(from.left, to.left, to.center);
    AddArc(to.right, from.right, to.center);
}

// Turns clockwise on the screen; the inner side of a join, which would have to turn the other way, is straight.
void StrokeBuilder::AddArc(TwipPoint from, TwipPoint to, TwipPoint center, bool halfCircle)
{
    if (!IsThick() || HalfMaxDistance(from, to) <= 3) {
        Emit(CurveFromLine(from, to));
        return;
    }
    const Fixed16 startAngle = PointAngle(from, center);
    // Adding two full turns before the remainder keeps the span from being negative: from 350 to
    // 10 degrees gives 20. A half circle is set to exactly 180, because rounding could push a
    // measured span past the limit below.
    const Fixed16 span =
        halfCircle ? ToFixed(180) : (PointAngle(to, center) - startAngle + ToFixed(720)) % ToFixed(360);
    if (span <= ToFixed(1)) {
        Emit(CurveFromLine(from, to));
        return;
    }
    if (span > ToFixed(180)) {
        // Through the centre, so that short segments at a sharp corner leave no hole.
        Emit(CurveFromLine(from, center));
        Emit(CurveFromLine(center, to));
        return;
    }
    // Rounds up to steps of about 45 degrees: 90 gives 134 / 45 = 2, and 180 gives 4.
    const int steps = (span + ToFixed(44)) / ToFixed(45);
    const Fixed16 step = span / steps;
    // Control points lie outside the circle, where the tangents of neighbouring anchors meet. For
    // a width of 20 and steps of 45 degrees the radius is 11 instead of 10.
    const int32_t radius = (FixedDivide(m_width, FixedCos(step / 2)) + 1) / 2;
    TwipPoint control = PointFromPolar(radius, startAngle + step / 2, center);
    for (int i = 1; i <= steps; ++i) {
        const TwipPoint nextControl = PointFromPolar(radius, startAngle + step / 2 + i * step, center);
        // The last anchor is the given end point itself, so rounding in the polar sums cannot
        // leave the outline open.
        const TwipPoint anchor = i == steps ? to : PointMidpoint(control, nextControl);
        Emit(CurveFromPoints(from, control, anchor));
        from = anchor;
        control = nextControl;
    }
}

void StrokeBuilder::AddDot(TwipPoint center)
{
    if (HalfMaxDistance({}, {m_width, 0}) > 3) {
        const Section section = ThickSection(center, {1, 0});
        AddArc(section.left, section.right, center, true);
        AddArc(section.right, section.left, center, true);
        return;
    }
    // A small dot is a square. Only its upright sides are emitted, as level ones cross no scan
    // line.
    const TwipPoint corner = center - TwipPoint{m_width / 2, m_width / 2};
    Emit(CurveFromLine(corner + TwipPoint{0, m_width}, corner));
    Emit(CurveFromLine(corner + TwipPoint{m_width, 0}, corner + TwipPoint{m_width, m_width}));
}

void StrokeBuilder::EndStroke()
{
    // A path that returns to its starting centre gets a join there; any other gets a half circle
    // at each end.
    if (m_first && m_first->center == m_last.center) {
        Join(m_last, *m_first);
    } else if (m_first) {
        AddArc(m_last.left, m_last.right, m_last.center, true);
        AddArc(m_first->right, m_first->left, m_first->center, true);
    } else if (m_lonePoint) {
        AddDot(*m_lonePoint);
    }
    m_first.reset();
    m_lonePoint.reset();
    m_fill = nullptr;
}

} // namespace zanvo
