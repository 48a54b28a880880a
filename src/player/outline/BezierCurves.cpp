/*
 * Turns outline segments into lines and quadratics and cuts them into dashes. ForEachQuadratic
 * passes segments of two or three points on directly and gives cubics to AddCubic, which tries a
 * line, then one quadratic, and otherwise splits the cubic and calls itself. DashWalker keeps its
 * place in the pattern between calls of Walk, which needs a pattern that is not empty.
 */
#include "player/outline/BezierCurves.h"

#include "geometry/CubicToQuadratic.h"
#include "geometry/Numbers.h"

#include <algorithm>
#include <cmath>

namespace zanvo {

namespace {

constexpr double kTolerance = 1.0;
constexpr int kErrorSamples = 32;
// Splitting in two at most 8 times over gives at most 256 pieces of a cubic.
constexpr int kMaxCubicDepth = 8;
// Flattening serves to measure lengths; the parts are cut from the curve itself.
constexpr double kDashFlatness = 5.0;
// Far more than a screen can show; the rest of such a segment is drawn in one piece.
constexpr int kMaxDashesPerSegment = 50'000;

TwipPoint Rounded(const CDoublePoint& point)
{
    return {LimitCoordinate(RoundToInt(point.x)), LimitCoordinate(RoundToInt(point.y))};
}

bool IsStraight(const CDoublePointArray& cubic)
{
    const double length = cubic[0].DistanceTo(cubic[3]);
    return std::all_of(&cubic[1], &cubic[3], [&](const CDoublePoint& control) {
        // A control point beyond an end could make the curve overshoot: with ends at 0 and 100,
        // one at 120 is 120 from the start and fails.
        const bool between = std::max(control.DistanceTo(cubic[0]), control.DistanceTo(cubic[3])) < length + kTolerance;
        // Ends that nearly coincide give no line to measure from, so being near both is enough.
        return between && (length < kTolerance || control.DistanceToLine(cubic[0], cubic[3]) < kTolerance);
    });
}

// Whether the hull of the control points, which holds the curve and its chord, reaches the rectangle.
bool HullTouches(const CDoublePointArray& cubic, const TwipRect& shown)
{
    const auto [left, right] = std::ranges::minmax(cubic, {}, &CDoublePoint::x);
    const auto [top, bottom] = std::ranges::minmax(cubic, {}, &CDoublePoint::y);
    return right.x + 1 >= shown.xmin && left.x - 1 <= shown.xmax && bottom.y + 1 >= shown.ymin &&
           top.y - 1 <= shown.ymax;
}

void AddCubic(const CDoublePointArray& cubic, const TwipRect& shown, int depth,
              const std::function<void(const QuadCurve&)>& add)
{
    const TwipPoint from = Rounded(cubic[0]);
    const TwipPoint to = Rounded(cubic[3]);
    if (!HullTouches(cubic, shown) || IsStraight(cubic)) {
        add(CurveFromLine(from, to));
        return;
    }
    // A quadratic written as a cubic gives the same control point from both ends.
    const CDoublePoint seenFromStart = (cubic[1].Scaled(3) - cubic[0]) / 2;
    // With ends 0 and 120 and a quadratic control at 30, the cubic's controls are 20 and 60: (60 -
    // 0) / 2 and (180 - 120) / 2 both give 30 back.
    const CDoublePoint seenFromEnd = (cubic[2].Scaled(3) - cubic[3]) / 2;
    if (seenFromStart.DistanceTo(seenFromEnd) < kTolerance || depth == kMaxCubicDepth) {
        add(CurveFromPoints(from, Rounded((seenFromStart + seenFromEnd) / 2), to));
        return;
    }
    CurveDeviation worst;
    if (const std::optional<CDoublePoint> control = QuadraticControl(cubic)) {
        worst = LargestDeviation(cubic, {cubic[0], *control, cubic[3]}, kErrorSamples);
        if (worst.squared < kTolerance * kTolerance) {
            add(CurveFromPoints(from, Rounded(*control), to));
            return;
        }
    }
    CDoublePointArray head;
    CDoublePointArray tail;
    cubic.SplitBezier(head, 0, worst.parameter);
    cubic.SplitBezier(tail, worst.parameter, 1);
    // Rounding must not part the pieces from each other or from their neighbours.
    head.front() = cubic.front();
    tail.front() = head.back();
    tail.back() = cubic.back();
    // Head before tail keeps the pieces in order along the curve, which a stroke depends on.
    AddCubic(head, shown, depth + 1, add);
    AddCubic(tail, shown, depth + 1, add);
}

} // namespace

void ForEachQuadratic(const CDoublePointArray& segment, const std::function<void(const QuadCurve&)>& add,
                      const TwipRect& shown)
{
    if (segment.size() == 4)
        AddCubic(segment, shown, 0, add);
    else if (segment.size() == 3)
        add(CurveFromPoints(Rounded(segment[0]), Rounded(segment[1]), Rounded(segment[2])));
    else if (segment.size() == 2)
        add(CurveFromLine(Rounded(segment[0]), Rounded(segment[1])));
}

void DashWalker::SetPattern(std::vector<int32_t> lengths)
{
    if (std::ranges::none_of(lengths, [](int32_t length) { return length > 0; }))
        lengths.clear();
    // The same pattern keeps its position, so selecting it again does not break the run of dashes.
    if (lengths == m_lengths)
        return;
    m_lengths = std::move(lengths);
    Restart();
}

void DashWalker::Restart()
{
    m_entry = 0;
    m_used = 0;
}

void DashWalker::Walk(const CDoublePointArray& segment, const Sink& add)
{
    CDoublePointArray polyline;
    std::vector<double> parameters;
    segment.FlattenBezier(polyline, kDashFlatness, &parameters);

    double lastCut = 0;
    const auto cutAt = [&](double t) {
        if (CDoublePointArray part; segment.SplitBezier(part, std::exchange(lastCut, t), t))
            add(part, m_entry % 2 == 0);
    };
    int cuts = 0;
    for (size_t i = 0; i < polyline.size(); ++i) {
        const double length = polyline[i].DistanceTo(i == 0 ? segment.front() : polyline[i - 1]);
        const double start = i == 0 ? 0 : parameters[i - 1];
        double walked = 0;
        // With the pattern 100, 50 and a piece of length 120, the cut falls at 100; the gap has
        // then used 20 and has 30 left for the next piece. A length of 0 must not reach the
        // division below.
        while (length > 0 && m_lengths[m_entry] - m_used <= length - walked && ++cuts < kMaxDashesPerSegment) {
            // Where the cut limit ended an earlier walk, m_used can exceed the entry, hence the
            // floor of 0.
            walked += std::max(m_lengths[m_entry] - m_used, 0.0);
            cutAt(std::lerp(start, parameters[i], walked / length));
            m_entry = (m_entry + 1) % m_lengths.size();
            m_used = 0;
        }
        m_used += length - walked;
    }
    // The rest ends with the segment, not with the entry, so a dash can reach the sink in several
    // parts.
    cutAt(1);
}

} // namespace zanvo
