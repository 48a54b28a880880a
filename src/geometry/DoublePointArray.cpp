/*
 * Evaluates, splits, measures and flattens a Bézier curve given by its control points, and
 * hit-tests lists of quadrilaterals. The curve work starts from a Segment, a stack copy of at most
 * four points, so the list itself is not changed. Its CutFront does the central step: it divides
 * the curve at a parameter, and points, tangents, parts and flattening all come from it. Lengths
 * and nearest points have no closed formula here and are found by sampling PointAt.
 */
#include "geometry/DoublePointArray.h"

#include <algorithm>

namespace zanvo {

namespace {

constexpr double kFlatQuadTolerance = 3 * kTwipsPerPixel;
constexpr int kLengthSteps = 128;
constexpr int kMaxFlattenDepth = 12;

// A control polygon on the stack.
struct Segment {
    std::array<CDoublePoint, 4> p;
    size_t count;

    // Points after the fourth are ignored. With an empty list count is 0 and p holds zeros, so
    // PointAt gives (0, 0).
    explicit Segment(const CDoublePointArray& points) : count(std::min<size_t>(points.size(), 4))
    {
        std::copy_n(points.begin(), count, p.begin());
    }

    // Keeps the part from t on and returns the part before it.
    Segment CutFront(double t)
    {
        // De Casteljau's construction: each round interpolates between neighbours, and p[0] after
        // a round is the next control point of the front part. What is left in p controls the
        // rest. With 0, 4, 8 on one axis and t = 0.5, the front becomes 0, 2, 4 and p becomes 4,
        // 6, 8.
        Segment front = *this;
        for (size_t level = 1; level < count; ++level) {
            for (size_t i = 0; i + level < count; ++i)
                p[i] = Lerp(p[i], p[i + 1], t);
            front.p[level] = p[0];
        }
        return front;
    }

    bool IsFlat(double tolerance, double maxLength) const
    {
        // A Bézier curve stays within the hull of its control points, so if the inner ones are
        // close to the chord, the curve is too. The length limit splits even straight parts that
        // are too long. Needs at least one point.
        const CDoublePoint& end = p[count - 1];
        for (size_t i = 1; i + 1 < count; ++i) {
            if (p[i].DistanceSquaredToSegment(p[0], end) > tolerance * tolerance)
                return false;
        }
        return p[0].DistanceTo(end) <= maxLength;
    }
};

struct Flattener {
    CDoublePointArray& polyline;
    std::vector<double>* parameters;
    double tolerance;
    double maxLength;

    void Add(Segment segment, double from, double to, int depth)
    {
        // The depth limit ends the recursion for curves that never pass the flatness test, at no
        // more than 4096 parts.
        if (depth < kMaxFlattenDepth && !segment.IsFlat(tolerance, maxLength)) {
            // CutFront leaves the second half in segment, so the first half must be added before
            // the next line, which also keeps the points in curve order.
            Add(segment.CutFront(0.5), from, (from + to) / 2, depth + 1);
            Add(segment, (from + to) / 2, to, depth + 1);
            return;
        }
        // Only the end is added, because the start is the end of the part before. The parameter
        // list grows in step with the points added.
        polyline.push_back(segment.p[segment.count - 1]);
        if (parameters)
            parameters->push_back(to);
    }
};

// Entry i is the length of the chords from the start to parameter i / kLengthSteps, so the entries
// never decrease.
std::array<double, kLengthSteps + 1> RunningLengths(const CDoublePointArray& curve)
{
    std::array<double, kLengthSteps + 1> lengths{};
    CDoublePoint previous = curve.PointAt(0);
    for (size_t i = 1; i < lengths.size(); ++i) {
        const CDoublePoint point = curve.PointAt(static_cast<double>(i) / kLengthSteps);
        lengths[i] = lengths[i - 1] + point.DistanceTo(previous);
        previous = point;
    }
    return lengths;
}

// Calls found with each parameter at which one coordinate of a curve turns back.
template <class Found>
void ForEachExtreme(const CDoublePointArray& p, double CDoublePoint::*axis, Found found)
{
    // Apart from a constant factor, the derivative of the coordinate is a * t * t + b * t + first,
    // with a = 0 for three points. For the coordinates 0, 4, 0 first is 4 and b is -8, which gives
    // t = 0.5. Needs at least three points; the results may lie outside 0..1, so the callback must
    // filter them.
    const double first = p[1].*axis - p[0].*axis;
    const double second = p[2].*axis - p[1].*axis;
    const double a = p.size() > 3 ? p[3].*axis - p[2].*axis - 2 * second + first : 0;
    const double b = (p.size() > 3 ? 2 : 1) * (second - first);
    if (IsAlmostZero(a)) {
        if (!IsAlmostZero(b))
            found(-first / b);
    } else if (const double discriminant = b * b - 4 * a * first; discriminant >= 0) {
        found((-b + std::sqrt(discriminant)) / (2 * a));
        found((-b - std::sqrt(discriminant)) / (2 * a));
    }
}

} // namespace

bool CDoublePointArray::QuadsContainPoint(const CDoublePoint& point) const
{
    if (size() % 4 != 0)
        return false;
    for (size_t i = 0; i < size(); i += 4) {
        const std::span quad(data() + i, 4);
        // The cross product of the diagonals is twice the signed area. A quadrilateral without
        // area could hardly be hit by an inside test, so its edges are tested with a tolerance
        // instead.
        const bool flat = IsAlmostZero((quad[2] - quad[0]).Cross(quad[3] - quad[1]), 1e-4);
        if (flat ? point.IsNearPolygonEdge(quad, kFlatQuadTolerance) : point.IsInsideConvexPolygon(quad))
            return true;
    }
    return false;
}

CDoublePoint CDoublePointArray::PointAt(double t) const
{
    // The front part is dropped; the rest of the curve begins at the wanted point.
    Segment segment(*this);
    segment.CutFront(t);
    return segment.p[0];
}

CDoublePoint CDoublePointArray::TangentAt(double t) const
{
    if (size() < 2)
        return {};
    Segment derivative(*this);
    --derivative.count;
    // The derivative is a curve of one degree less, controlled by the differences times the
    // degree, which count now equals. Running upwards reads p[i + 1] before it is overwritten.
    for (size_t i = 0; i < derivative.count; ++i)
        derivative.p[i] = (derivative.p[i + 1] - derivative.p[i]).Scaled(static_cast<double>(derivative.count));
    derivative.CutFront(t);
    if (!derivative.p[0].IsZero())
        return derivative.p[0];
    constexpr double step = 1e-3;
    // The clamps keep both samples on the curve, so at t = 0 the direction is taken from 0 to
    // 0.001.
    return (PointAt(std::min(t + step, 1.0)) - PointAt(std::max(t - step, 0.0))) / step;
}

CDoubleRect CDoublePointArray::GetCurveBounds() const
{
    if (empty())
        return {};
    CDoubleRect bounds(front(), back());
    if (size() < 3)
        return bounds;
    // A coordinate is largest or smallest at an end or where it turns back, so adding the inner
    // turning points to the box of the ends gives tight bounds.
    for (const auto axis : {&CDoublePoint::x, &CDoublePoint::y}) {
        ForEachExtreme(*this, axis, [&](double t) {
            if (t > 0 && t < 1)
                bounds |= PointAt(t);
        });
    }
    return bounds;
}

double CDoublePointArray::ParameterAtLength(double fraction) const
{
    // On a straight line length and parameter agree. The negated test also returns NaN unchanged,
    // along with fractions at or beyond the ends.
    if (size() < 3 || !(fraction > 0 && fraction < 1))
        return fraction;
    const auto lengths = RunningLengths(*this);
    const double wanted = lengths.back() * fraction;
    // Finds the first entry greater than the wanted length. Starting at the second entry makes
    // after[-1] valid, and the strict comparison makes the divisor below positive. If the wanted
    // length is 30 and entries 5 and 6 are 20 and 40, the result is 5.5 / 128. A curve without
    // length finds no entry.
    const auto after = std::upper_bound(lengths.begin() + 1, lengths.end(), wanted);
    if (after == lengths.end())
        return fraction;
    const double within = (wanted - after[-1]) / (*after - after[-1]);
    return (static_cast<double>(after - lengths.begin() - 1) + within) / kLengthSteps;
}

double CDoublePointArray::NearestParameter(const CDoublePoint& point) const
{
    constexpr int samples = 32;
    const auto distance = [&](double t) { return (PointAt(t) - point).LengthSquared(); };
    double best = 0;
    double bestDistance = distance(0);
    const auto offer = [&](double t) {
        if (const double d = distance(t); t >= 0 && t <= 1 && d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    };
    for (int i = 1; i <= samples; ++i)
        offer(static_cast<double>(i) / samples);
    // Halves the step around the best sample so far. This refines one local minimum, so the coarse
    // samples decide which bend of the curve is chosen.
    for (double step = 0.5 / samples; step > 1e-7; step /= 2) {
        const double centre = best;
        offer(centre - step);
        offer(centre + step);
    }
    return best;
}

CurvePoint CDoublePointArray::PointAtProgress(double frame, double count, bool inclusive, const Easing& easing,
                                              bool byArcLength) const
{
    const double progress = EasedProgress(frame, count, inclusive, easing);
    const double t = byArcLength ? ParameterAtLength(progress) : progress;
    return {PointAt(t), TangentAt(t), t};
}

bool CDoublePointArray::SplitBezier(CDoublePointArray& part, double from, double to) const
{
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (size() < 2 || from >= to)
        return false;
    Segment segment = Segment(*this).CutFront(to);
    // The front part covers 0..to, so from must be rescaled to it: 0.25 within 0..0.5 is 0.5. The
    // test above ensures that to is greater than 0.
    segment.CutFront(from / to);
    part.assign(segment.p.begin(), segment.p.begin() + static_cast<std::ptrdiff_t>(segment.count));
    return true;
}

void CDoublePointArray::FlattenBezier(CDoublePointArray& polyline, double tolerance, std::vector<double>* parameters,
                                      double maxLength) const
{
    if (size() >= 2)
        Flattener{polyline, parameters, tolerance, maxLength}.Add(Segment(*this), 0, 1, 0);
}

} // namespace zanvo
