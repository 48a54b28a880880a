/*
 * Fits cubic curves to points by least squares and splits a run where the fit stays too poor.
 * FitBezierPath drops adjacent repeats and works through a stack of runs. Each Run gives its
 * points parameters along the curve, solves for the two inner control points, measures the misses
 * and refines the parameters. The two parts of a split share a point and a tangent, which keeps
 * the joint smooth.
 */
#include "geometry/CurveFit.h"

#include <algorithm>

namespace zanvo {

namespace {

using Points = std::span<const CDoublePoint>;

constexpr int kMaxRounds = 50;
constexpr size_t kFewestPointsToReparameterise = 5;

struct FitError {
    double largest = 0;
    double sum = 0;
    size_t worst = 0;
};

// Steps grow with the square root of the distance and are scaled to end at 1: distances 1 and 9
// give 0, 0.25 and 1. At least two points must differ, or total would be 0.
std::vector<double> CentripetalParameters(Points points)
{
    std::vector<double> parameters{0};
    for (size_t i = 1; i < points.size(); ++i)
        parameters.push_back(parameters.back() + std::sqrt(points[i].DistanceTo(points[i - 1])));
    const double total = parameters.back();
    for (double& t : parameters)
        t /= total;
    return parameters;
}

CDoublePointArray InThirds(Points points)
{
    CDoublePointArray dense{points.front()};
    for (size_t i = 1; i < points.size(); ++i) {
        for (const double t : {1.0 / 3, 2.0 / 3, 1.0})
            dense.push_back(Lerp(points[i - 1], points[i], t));
    }
    return dense;
}

// A handle that would point backwards would put a kink into the joint, so it is turned round.
CDoublePoint OntoTangent(const CDoublePoint& control, const CDoublePoint& anchor, const CDoublePoint& tangent)
{
    if (tangent.IsZero())
        return control;
    return anchor + tangent.Scaled(std::abs((control - anchor).Dot(tangent)) / tangent.LengthSquared());
}

// One run of points with the directions that its curve must have at the ends.
struct Run {
    Points points;
    CDoublePoint startTangent;
    CDoublePoint endTangent;

    // The curve's ends are fixed, so their share is taken off each sample. That leaves the two
    // inner control points as unknowns of a 2 by 2 linear system; if it is singular, the points at
    // thirds of the chord stay.
    CDoublePointArray LeastSquares(Points samples, const std::vector<double>& parameters) const
    {
        const CDoublePoint& start = points.front();
        const CDoublePoint& end = points.back();
        double firstSquared = 0, mixed = 0, secondSquared = 0;
        CDoublePoint firstSum, secondSum;
        for (size_t i = 0; i < samples.size(); ++i) {
            const double t = parameters[i];
            const double s = 1 - t;
            const double first = 3 * s * s * t;
            const double second = 3 * s * t * t;
            const CDoublePoint rest = samples[i] - start.Scaled(s * s * s) - end.Scaled(t * t * t);
            firstSquared += first * first;
            mixed += first * second;
            secondSquared += second * second;
            firstSum += rest.Scaled(first);
            secondSum += rest.Scaled(second);
        }
        CDoublePointArray curve{start, Lerp(start, end, 1.0 / 3), Lerp(start, end, 2.0 / 3), end};
        if (const double determinant = firstSquared * secondSquared - mixed * mixed; !IsAlmostZero(determinant)) {
            curve[1] = (firstSum.Scaled(secondSquared) - secondSum.Scaled(mixed)) / determinant;
            curve[2] = (secondSum.Scaled(firstSquared) - firstSum.Scaled(mixed)) / determinant;
        }
        curve[1] = OntoTangent(curve[1], start, startTangent);
        // The end tangent points forward along the path but the handle reaches back from the end,
        // hence the negation.
        curve[2] = OntoTangent(curve[2], end, endTangent.Negated());
        return curve;
    }

    CDoublePointArray Fit(const std::vector<double>& parameters) const
    {
        // Two or three points have at most one between the ends, too few to settle two control
        // points, so they are filled up to 4 or 7 samples.
        if (points.size() > 3)
            return LeastSquares(points, parameters);
        const CDoublePointArray dense = InThirds(points);
        return LeastSquares(dense, CentripetalParameters(dense));
    }

    FitError Measure(const CDoublePointArray& curve, const std::vector<double>& parameters) const
    {
        FitError error;
        // The curve meets both end points exactly, so only inner points count. worst stays 0 when
        // none of them misses, which FitBezierPath takes as nothing to split.
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            const double distance = (curve.PointAt(parameters[i]) - points[i]).LengthSquared();
            error.sum += distance;
            if (distance > error.largest) {
                error.largest = distance;
                error.worst = i;
            }
        }
        return error;
    }

    void Reparameterise(const CDoublePointArray& curve, std::vector<double>& parameters) const
    {
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            const CDoublePoint miss = curve.PointAt(parameters[i]) - points[i];
            const CDoublePoint tangent = curve.TangentAt(parameters[i]);
            if (tangent.IsZero())
                continue;
            // One step towards the curve's nearest place to the point, held between the preceding
            // parameter and 1. It is kept only if it brings the curve closer.
            const double t =
                std::clamp(parameters[i] - miss.Dot(tangent) / tangent.LengthSquared(), parameters[i - 1], 1.0);
            if ((curve.PointAt(t) - points[i]).LengthSquared() < miss.LengthSquared())
                parameters[i] = t;
        }
    }

    std::pair<CDoublePointArray, FitError> BestFit(double tolerance) const
    {
        std::vector<double> parameters = CentripetalParameters(points);
        CDoublePointArray curve = Fit(parameters);
        FitError error = Measure(curve, parameters);
        for (int round = 0; round < kMaxRounds && error.largest >= tolerance; ++round) {
            // With fewer points the parameters do not change, so the next fit is no better and the
            // loop ends.
            if (points.size() >= kFewestPointsToReparameterise)
                Reparameterise(curve, parameters);
            CDoublePointArray next = Fit(parameters);
            const FitError nextError = Measure(next, parameters);
            if (nextError.sum >= error.sum)
                break;
            curve = std::move(next);
            error = nextError;
        }
        return {curve, error};
    }
};

} // namespace

std::vector<CDoublePointArray> FitBezierPath(Points points, double tolerance, const CDoublePoint& startTangent,
                                             const CDoublePoint& endTangent)
{
    // The pending runs are spans into this array, so it must stay unchanged until the loop is
    // done.
    CDoublePointArray distinct;
    std::ranges::unique_copy(points, std::back_inserter(distinct));
    std::vector<CDoublePointArray> curves;
    if (distinct.size() < 2)
        return curves;

    std::vector<Run> pending{{distinct, startTangent, endTangent}};
    while (!pending.empty()) {
        const Run run = pending.back();
        pending.pop_back();
        auto [curve, error] = run.BestFit(tolerance);
        if (error.largest <= tolerance || error.worst == 0) {
            curves.push_back(std::move(curve));
            continue;
        }
        // worst is an inner index here, so both neighbours exist. If they coincide, the tangent is
        // zero and leaves the direction free.
        const CDoublePoint tangent = run.points[error.worst + 1] - run.points[error.worst - 1];
        // The later part is pushed first, so the earlier one is popped next and the curves come
        // out in path order.
        pending.push_back({run.points.subspan(error.worst), tangent, run.endTangent});
        pending.push_back({run.points.first(error.worst + 1), run.startTangent, tangent});
    }
    return curves;
}

} // namespace zanvo
