/*
 * Places a dragged auto-shape handle by its kind and the keys held. The outer and inner points are
 * worked out as a radius and an angle about the centre record, and a turn of the outer point takes
 * the inner one along. That work is done on stored anchors, so the point goes in through the
 * inverse of the shape's matrix and comes back through the matrix. The dragged handle is written
 * last, because turning the inner point needs the outer one's old place.
 */
#include "stage/select/AutoShapeHandles.h"

#include "shapes/ShapeCore.h"

#include <numbers>

namespace zanvo {

namespace {

// The records of an auto-shape. The last three are those of a star; a polygon lacks the inner point.
enum { kFrom, kTo, kCenter, kOuter, kInner };

constexpr double kAngleStep = 45;

struct Polar {
    double radius;
    double degrees;
};

// Measures around the centre as if the frame were a square.
class PolarSpace {
public:
    explicit PolarSpace(const CShapeRecords& points) : m_center(points.GetAt(kCenter)->GetAnchor())
    {
        // A frame of 200 by 100 gives an aspect of (1, 0.5), so a point 50 from the centre along y
        // counts as 100 away. A frame without size keeps (1, 1), which avoids a division by zero.
        const CDoublePoint frame = points.GetAt(kTo)->GetAnchor() - points.GetAt(kFrom)->GetAnchor();
        if (const double longer = std::max(std::abs(frame.x), std::abs(frame.y)); !IsAlmostZero(longer))
            m_aspect = frame / longer;
    }

    Polar ToPolar(const CDoublePoint& point) const
    {
        const CDoublePoint offset = (point - m_center).DivideByPoint(m_aspect);
        return {offset.Length(), offset.AngleDegrees()};
    }
    CDoublePoint ToPoint(const Polar& polar) const
    {
        return m_center + CMatrix3::Rotation(polar.degrees).TransformVector({polar.radius, 0}) * m_aspect;
    }

private:
    CDoublePoint m_center;
    CDoublePoint m_aspect{1, 1};
};

CDoublePoint PlaceOuterPoint(const CShapeRecords& points, const CDoublePoint& point, bool snapsAngle)
{
    const PolarSpace space(points);
    Polar outer = space.ToPolar(point);
    if (snapsAngle)
        outer.degrees = std::round(outer.degrees / kAngleStep) * kAngleStep;
    // The inner point keeps its radius and turns by as much as the outer one does.
    if (CShapeRecord* innerPoint = points.GetAt(kInner)) {
        Polar inner = space.ToPolar(innerPoint->GetAnchor());
        inner.degrees += outer.degrees - space.ToPolar(points.GetAt(kOuter)->GetAnchor()).degrees;
        innerPoint->SetAnchor(space.ToPoint(inner).ToPoint());
    }
    return space.ToPoint(outer);
}

// The largest inner radius, up to the given one, at which the sides of the star line up from tip to tip.
double RegularInnerRadius(double inner, double outer, int count)
{
    const double sector = std::numbers::pi / count;
    // With 5 points and an outer radius of 100 this tries 80.9, then 38.2: an inner radius of 60
    // becomes 38.2, and one of 30 stays as it is.
    for (int steps = count - 2; steps > 0; steps -= 2) {
        const double slope = std::tan(steps * sector / 2);
        if (const double radius = outer * slope / (std::sin(sector) + slope * std::cos(sector)); radius <= inner)
            return radius;
    }
    return inner;
}

CDoublePoint PlaceInnerPoint(const CShapeRecords& points, const CDoublePoint& point, bool snapsRadius)
{
    const PolarSpace space(points);
    // The centre record keeps the number of points in its vertex type; the lower limit of 1 keeps
    // the divisions by it valid.
    const int count = std::clamp(points.GetAt(kCenter)->GetVertexType(), 1, CAutoShaper::kMaxPointCount);
    const Polar outer = space.ToPolar(points.GetAt(kOuter)->GetAnchor());
    Polar inner = space.ToPolar(point);
    inner.degrees = outer.degrees + RoundToInt((inner.degrees - outer.degrees) * count / 180) * 180 / count;
    if (snapsRadius && inner.radius < outer.radius)
        inner.radius = RegularInnerRadius(inner.radius, outer.radius, count);
    return space.ToPoint(inner);
}

} // namespace

CDoublePoint DragAutoShapeHandle(const CShapeCore& shape, CShapeRecord& handle, const CDoublePoint& point,
                                 Qt::KeyboardModifiers keys)
{
    const CShapeRecords& points = *handle.GetRecords();
    const int index = points.IndexOf(&handle);
    if (index <= kTo)
        return point;
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    const int code = handle.GetVertexType();
    const CDoublePoint from = points.GetAt(kFrom)->GetPoint(0);
    const CDoublePoint to = points.GetAt(kTo)->GetPoint(0);
    const CMatrix3& pending = shape.GetMatrix();

    // Where no rule below matches, the handle goes to the point itself. For the corner radius Ctrl
    // wins over Shift. A heart dip between (0, 0) and (200, 100) goes to x 100 with Ctrl, and to
    // (100, 25) with Shift as well.
    CDoublePoint placed = point;
    if (code == kHandleCornerRadius && ctrl)
        placed = ConstrainToSquare(point, from);
    else if (code == kHandleCornerRadius && shift)
        placed.ConstrainFrom(from);
    else if (code == kHandleHeartDip && ctrl)
        placed = {Lerp(from, to, 0.5).x, shift ? Lerp(from, to, 0.25).y : point.y};
    else if (code == kHandleOuterPoint && index == kOuter)
        placed = pending.TransformPoint(PlaceOuterPoint(points, pending.InverseTransformPoint(point), shift));
    else if (code == kHandleInnerPoint && index == kInner && ctrl)
        placed = pending.TransformPoint(PlaceInnerPoint(points, pending.InverseTransformPoint(point), shift));
    handle.SetPoint(0, placed);
    return placed;
}

} // namespace zanvo
