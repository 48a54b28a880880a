#include "effects/EffectObj.h"

#include "effects/Interpolation.h"
#include "model/symbol/SymbolObj.h"

namespace zanvo {
namespace {

// How far a control point leans towards the neighbouring keyframes.
constexpr double kTension = 0.25;

CDoublePoint PointOf(const TransformParts& parts, const CDoublePoint& refPoint)
{
    return parts.ToMatrix().TransformPoint(refPoint);
}

TransformParts StartOf(const CEffectObj& effect, const TransformParts& incoming)
{
    return incoming.With(effect.GetSettings().start);
}

TransformParts EndOf(const CEffectObj& effect, const TransformParts& incoming)
{
    return StartOf(effect, incoming).With(effect.GetSettings().end);
}

// The state that the effects before this one leave the target in. An export asks for one effect after the other and
// changes none of them, so it carries on from the last answer.
TransformParts ReplayUpTo(const CEffectObj& effect, const CSymbolObj& target)
{
    CPlaceInfo& known = target.GetPlaceInfo();
    const CEffectObj* resumeAt = target.IsBeingWritten() ? known.replayedUpTo : nullptr;
    const CEffectObj* first = &effect;
    while (first != resumeAt && first->GetPreviousEffect())
        first = first->GetPreviousEffect();
    CMatrix3 matrix = first == resumeAt ? known.replayed : target.GetMatrix();
    for (const CEffectObj* earlier = first; earlier != &effect; earlier = earlier->GetNextEffect())
        matrix = EndOf(*earlier, TransformParts::Of(matrix)).ToMatrix();
    known.replayedUpTo = &effect;
    known.replayed = matrix;
    return TransformParts::Of(matrix);
}

// Where the reference point comes from before it passes `start`.
CDoublePoint PointBefore(const CEffectObj& effect, const CSymbolObj& target, const CDoublePoint& refPoint,
                         const CDoublePoint& start)
{
    const CEffectObj& previous = *effect.GetPreviousEffect();
    const TransformParts before = ReplayUpTo(previous, target);
    const CDoublePoint arrived = PointOf(EndOf(previous, before), refPoint);
    if (!effect.GetSettings().continueFromPrevious && arrived != start)
        return arrived;
    // The first effect of the list sets off from its own start state.
    return PointOf(previous.GetPreviousEffect() ? before : StartOf(previous, before), refPoint);
}

// Where it goes after the end: the next effect's end state taken from this one's, or its start when it jumps there.
CDoublePoint PointAfter(const CEffectObj& next, const TransformParts& end, const CDoublePoint& refPoint)
{
    const CDoublePoint jumpsTo = PointOf(StartOf(next, end), refPoint);
    if (!next.GetSettings().continueFromPrevious && jumpsTo != PointOf(end, refPoint))
        return jumpsTo;
    const TransformParts reached{next.GetSettings().end.ApplyToPosition(end.position), next.GetEndScaleFrom(end.scale),
                                 next.GetEndAnglesFrom(end.angles)};
    return PointOf(reached, refPoint);
}

// Keeps the control points from overshooting along the chord.
void LimitTangents(MotionPath& path)
{
    CDoublePointArray& curve = path.curve;
    const std::size_t last = curve.size() - 1;
    path.startTangent = curve[1] - curve[0];
    path.endTangent = curve[last] - curve[last - 1];
    if (last < 2)
        return;
    const CDoublePoint chord = curve[last] - curve[0];
    const auto limit = [&](CDoublePoint& tangent) {
        const double ratio = tangent.Dot(chord) * static_cast<double>(last - 1) / chord.LengthSquared();
        if (ratio > 1)
            tangent /= ratio;
        return ratio > 1;
    };
    if (limit(path.startTangent))
        curve[1] = curve[0] + path.startTangent;
    if (limit(path.endTangent))
        curve[last - 1] = curve[last] - path.endTangent;
}

// One end's angle on one axis: as it was set, and how far the path turns it.
struct TurnedAngle {
    double set;
    double turn;
    double result = set + turn;
};

// Following the path must not add or lose a whole turn between the two ends.
void KeepTurnCount(TurnedAngle& first, TurnedAngle& second)
{
    if (first.set > second.set)
        return KeepTurnCount(second, first);
    const double extra =
        (std::trunc((second.result - first.result) / 360) - std::trunc((second.set - first.set) / 360));
    if (std::abs(second.turn) >= std::abs(first.turn))
        second.result -= extra * 360;
    else
        first.result += extra * 360;
}

CDoublePoint AnglesAlongPath(const EffectParts& parts, const MotionPath& path, const CDoublePoint& tangent,
                             const SpanPosition& at)
{
    const double startTurn = NormalizeAngleDegrees(tangent.AngleDegrees() - path.startTangent.AngleDegrees());
    const double endTurn = NormalizeAngleDegrees(tangent.AngleDegrees() - path.endTangent.AngleDegrees());
    CDoublePoint first;
    CDoublePoint second;
    for (const auto axis : {&CDoublePoint::x, &CDoublePoint::y}) {
        TurnedAngle start{parts.start.angles.*axis, startTurn};
        TurnedAngle end{parts.end.angles.*axis, endTurn};
        KeepTurnCount(start, end);
        first.*axis = start.result;
        second.*axis = end.result;
    }
    return Interpolate2DPointStartEnd(first, second, at);
}

} // namespace

MotionPath CEffectObj::BuildMotionPath(const EffectParts& parts) const
{
    const CSymbolObj* target = GetTarget();
    MotionPath path;
    path.refPoint = target ? target->GetRefPoint() : CDoublePoint();
    const CDoublePoint start = PointOf(parts.start, path.refPoint);
    const CDoublePoint end = PointOf(parts.end, path.refPoint);
    // Turning about the reference point leaves it in place only within rounding.
    const bool moves = target && start.DistanceTo(end) > 1e-6;
    const CEffectObj* previous = moves ? GetPreviousEffect() : nullptr;
    const CEffectObj* next = GetNextEffect();

    path.curve.push_back(start);
    if (previous && previous->m_settings.smoothMotionPathAtKeyframe) {
        const CDoublePoint lean = (end - PointBefore(*this, *target, path.refPoint, start)).Scaled(kTension);
        if (!lean.IsZero())
            path.curve.push_back(start + lean);
    }
    if (moves && next && m_settings.smoothMotionPathAtKeyframe) {
        const CDoublePoint lean = (start - PointAfter(*next, parts.end, path.refPoint)).Scaled(kTension);
        if (!lean.IsZero())
            path.curve.push_back(end + lean);
    }
    path.curve.push_back(moves || !target ? end : start);

    LimitTangents(path);
    return path;
}

CDoublePointArray CEffectObj::GetPathPoints(const EffectParts& parts) const
{
    const MotionPath path = BuildMotionPath(parts);
    const int duration = GetDuration();
    CDoublePointArray points;
    for (int index = 0; index < duration; ++index)
        points.push_back(
            path.curve.PointAtProgress(index, duration, false, m_settings.easing[kEasePosition], true).point);
    return points;
}

CMatrix3 CEffectObj::GetMatrixAtFrame(int index, const EffectParts& parts, bool arcLength, double* parameter) const
{
    const int duration = GetDuration();
    const bool followsPathAlone = m_settings.orientToPath && m_settings.orientOverride;
    // The last frame shows the end state exactly, which the way along the path would give only within rounding.
    if (index == duration - 1 && !followsPathAlone && !parameter)
        return parts.end.ToMatrix();

    const auto at = [&](EasedQuantity quantity) {
        return SpanPosition{.frame = 1.0 * index, .length = 1.0 * duration, .easing = m_settings.easing[quantity]};
    };
    const MotionPath path = BuildMotionPath(parts);
    const CurvePoint place =
        path.curve.PointAtProgress(index, duration, false, m_settings.easing[kEasePosition], arcLength);
    if (parameter)
        *parameter = place.parameter;
    TransformParts now{{},
                       Interpolate2DPointStartEnd(parts.start.scale, parts.end.scale, at(kEaseScale)),
                       Interpolate2DPointStartEnd(parts.start.angles, parts.end.angles, at(kEaseAngle))};
    if (followsPathAlone) {
        const double turn = place.tangent.AngleDegrees() - path.startTangent.AngleDegrees();
        now.angles = parts.start.angles + CDoublePoint(turn, turn);
    } else if (m_settings.orientToPath && index != duration - 1) {
        now.angles = AnglesAlongPath(parts, path, place.tangent, at(kEaseAngle));
    }
    now.position = place.point - PointOf(now, path.refPoint);
    return now.ToMatrix();
}

CMatrix3 CEffectObj::InterpolateMatrix(int index, const CMatrix3& start, const CMatrix3& end, bool arcLength,
                                       double* parameter) const
{
    EffectParts parts{TransformParts::Of(start), TransformParts::Of(end)};
    for (const auto axis : {&CDoublePoint::x, &CDoublePoint::y}) {
        double& from = parts.start.angles.*axis;
        double& to = parts.end.angles.*axis;
        if (std::abs(from - to) > 180) {
            from = std::fmod(from + 360, 360);
            to = std::fmod(to + 360, 360);
        }
    }
    return GetMatrixAtFrame(index, parts, arcLength, parameter);
}

} // namespace zanvo
