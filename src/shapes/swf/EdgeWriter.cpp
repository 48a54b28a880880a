/*
 * Turns lines and curves into the bit-packed edge records of SWF, which store whole-number steps
 * from the previous point. WriteCubicCurve reduces a cubic to lines and quadratic curves,
 * WriteCurvedEdge splits or flattens those, and WriteStraightEdge divides lines that are too long
 * for one record. Absolute points are rounded before they are subtracted, so rounding errors do
 * not add up along a path.
 */
#include "geometry/CubicToQuadratic.h"
#include "swf/writer/SwfWriter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace zanvo {

namespace {

// The range of a signed number of 17 bits, the widest delta an edge record can hold.
constexpr int kMinDelta = -65536;
constexpr int kMaxDelta = 65535;
// The width of a move is itself stored in 5 bits, which end at 31.
constexpr int kMaxMoveBits = 31;
// The width of an edge is stored less 2 in 4 bits, so 0 to 15 stand for 2 to 17 bits.
constexpr int kMinEdgeBits = 2;
constexpr int kMaxEdgeBits = 17;
constexpr int kMaxCubicDepth = 3;
constexpr int kErrorSamples = 32;

// Writes the start of an edge record and answers the width of its deltas.
int BeginEdge(CSwfWriter& swf, bool straight, int widest)
{
    const int bits = std::clamp(widest, kMinEdgeBits, kMaxEdgeBits);
    swf.WriteBits(1, 1);
    swf.WriteBits(straight, 1);
    swf.WriteBits(bits - kMinEdgeBits, 4);
    return bits;
}

bool FitsEdge(const CDoublePoint& delta)
{
    return std::min(delta.x, delta.y) >= kMinDelta && std::max(delta.x, delta.y) <= kMaxDelta;
}

double FlatnessTolerance(double length)
{
    // The share of the length takes over from the fixed 4 only above a length of 2 to the power of
    // 20.
    return std::max(std::ldexp(length, -18), 4.0);
}

// Whether a control point keeps its curve on the chord. The weight makes distances count for more.
bool LiesOnChord(const CDoublePoint& control, const CDoublePoint& start, const CDoublePoint& end, double weight)
{
    // Being near the line is not enough, as a control point far past an end pulls the curve beyond
    // the chord. With a weight of 1 and a chord from 0 to 100, a control point at 150 is refused
    // because it is 150 away from the start.
    const double reach = start.DistanceTo(end) * weight;
    return control.DistanceToLine(start, end) * weight < FlatnessTolerance(reach) &&
           control.DistanceTo(start) <= reach && control.DistanceTo(end) <= reach;
}

} // namespace

void CSwfWriter::WriteMoveTo(int dx, int dy)
{
    const int bits = std::min(MaxSignedBitCount(dx, dy), kMaxMoveBits);
    WriteBits(bits, 5);
    WriteBits(dx, bits, true);
    WriteBits(dy, bits, true);
}

void CSwfWriter::WriteStraightEdge(int dx, int dy)
{
    // Writes as many records as the line needs, and none for a line without length.
    while (dx != 0 || dy != 0) {
        const int bits = BeginEdge(*this, true, MaxSignedBitCount(dx, dy));
        QPoint part(dx, dy);
        if (!FitsEdge(part)) {
            const int dominant = std::abs(dx) < std::abs(dy) ? dy : dx;
            // Both parts shrink in the same proportion to keep the direction. A step of (100000,
            // 20000) first writes (65535, 13107) and leaves (34465, 6893).
            part = (CDoublePoint(part).Scaled(std::clamp(dominant, kMinDelta, kMaxDelta)) / dominant).ToPoint();
            // A share of 65536 against a dominant -65536 does not fit the field either.
            part = {std::min(part.x(), kMaxDelta), std::min(part.y(), kMaxDelta)};
        }
        // The flags and the fields below must depend on the same values. They look at the
        // remaining distance, so a part that was rounded to 0 still gets its field.
        const bool isGeneral = dx != 0 && dy != 0;
        WriteBits(isGeneral, 1);
        if (!isGeneral)
            WriteBits(dy != 0, 1);
        if (dx != 0)
            WriteBits(part.x(), bits, true);
        if (dy != 0)
            WriteBits(part.y(), bits, true);
        dx -= part.x();
        dy -= part.y();
    }
}

void CSwfWriter::WriteLine(const CDoublePoint& from, const CDoublePoint& to)
{
    const QPoint delta = (to.Round() - from.Round()).ToPoint();
    WriteStraightEdge(delta.x(), delta.y());
}

void CSwfWriter::WriteCurvedEdge(const CDoublePoint& start, const CDoublePoint& control, const CDoublePoint& anchor)
{
    const CDoublePoint from = start.Round(), via = control.Round(), to = anchor.Round();
    if (from == via || via == to || LiesOnChord(via, from, to, 1)) {
        WriteLine(from, to);
    } else if (!FitsEdge(via - from) || !FitsEdge(to - via)) {
        // Splits the curve at its middle. Both calls round that point in the same way, so the
        // halves meet exactly.
        const CDoublePoint first = Lerp(from, via, 0.5), second = Lerp(via, to, 0.5), middle = Lerp(first, second, 0.5);
        WriteCurvedEdge(from, first, middle);
        WriteCurvedEdge(middle, second, to);
    } else {
        // The second step is counted from the control point, not from the start.
        const QPoint u = (via - from).ToPoint(), v = (to - via).ToPoint();
        const int bits = BeginEdge(*this, false, MaxSignedBitCount(u.x(), u.y(), v.x(), v.y()));
        for (const int delta : {u.x(), u.y(), v.x(), v.y()})
            WriteBits(delta, bits, true);
    }
}

void CSwfWriter::WriteCubicCurve(const CDoublePoint& start, const CDoublePoint& control1, const CDoublePoint& control2,
                                 const CDoublePoint& end, int scale, int depth)
{
    const CDoublePoint p0 = start.Round(), p1 = control1.Round(), p2 = control2.Round(), p3 = end.Round();
    if ((p0 == p1 && p2 == p3) || (p1 == p2 && (p0 == p1 || p2 == p3)))
        return WriteLine(start, end);
    // A curve that goes out and returns to its start. Its turning point is halfway, where (p0 + 3
    // p1 + 3 p2 + p3) / 8 comes to three quarters of the way to the control points.
    if (p0 == p3 && p1 == p2) {
        const CDoublePoint turn = Lerp(start, control1, 0.75);
        WriteLine(start, turn);
        return WriteLine(turn, end);
    }
    // Ends the recursion with the quadratic curve that shares the cubic's halfway point. In one
    // dimension, 0, 10, 20 and 30 give (90 - 30) / 4 = 15.
    if (depth > kMaxCubicDepth)
        return WriteCurvedEdge(start, ((control1 + control2).Scaled(3) - start - end) / 4, end);
    const double weight = static_cast<double>(scale) * scale;
    if (LiesOnChord(control1, start, end, weight) && LiesOnChord(control2, start, end, weight))
        return WriteLine(start, end);

    const CDoublePointArray cubic{start, control1, control2, end};
    CurveDeviation worst;
    if (const std::optional<CDoublePoint> control = QuadraticControl(cubic)) {
        // Deeper parts are shorter and get fewer samples: 32, 16, then 8. The shift needs a depth
        // of at least 1. The accepted deviation grows with the depth, so later parts pass more
        // easily.
        worst = LargestDeviation(cubic, {start, *control, end}, kErrorSamples >> (depth - 1));
        if (depth * FlatnessTolerance(start.DistanceTo(end) * weight) > worst.squared * weight)
            return WriteCurvedEdge(start, *control, end);
    }
    CDoublePointArray head, tail;
    cubic.SplitBezier(head, 0, worst.parameter);
    cubic.SplitBezier(tail, worst.parameter, 1);
    // Both parts share this rounded point, so no gap opens between them.
    const CDoublePoint joint = head[3].Round();
    WriteCubicCurve(start, head[1], head[2], joint, scale, depth + 1);
    WriteCubicCurve(joint, tail[1], tail[2], end, scale, depth + 1);
}

} // namespace zanvo
