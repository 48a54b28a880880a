/*
 * Works out what dragging a handle of a box does: new scales, a turn of the axes, or a distorted
 * quadrilateral. ScaleForHandle turns the pointer into scales along the matrix's axes, from which
 * FrameForScale gives corners and WithScale a matrix; FitMatrixToFrame goes from corners back to a
 * matrix. A mirrored axis is held as a positive scale with its angle turned by 180 degrees, and
 * MirroredScale reads it back as a negative scale. The functions keep no state between calls.
 */
#include "stage/select/HandleGeometry.h"

#include "model/symbol/Handles.h"

namespace zanvo {

namespace {

constexpr double kAngleStep = 45;
constexpr double kSmallestTurn = 1.0 / 65536;
constexpr int kMaxConvexPasses = 64;

bool IsCorner(int handle)
{
    return handle < kCornerHandleCount;
}

// Opposite handles are two apart: 1 and 3 are corners across from each other, 5 and 7 such sides.
// The other handle arithmetic relies on the same numbering.
int OppositeHandle(int handle)
{
    return handle ^ 2;
}

bool MovesAlongX(int handle)
{
    return IsCorner(handle) || handle % 2 == 1;
}

bool MovesAlongY(int handle)
{
    return IsCorner(handle) || handle % 2 == 0;
}

CDoublePoint Projected(const CDoublePoint& vector, const CDoublePoint& onto)
{
    return onto.IsZero() ? CDoublePoint() : onto.Scaled(vector.Dot(onto) / onto.LengthSquared());
}

// Onto the nearer of the two lines through the opposite corner that run along the diagonals.
CDoublePoint OntoDiagonals(const HandleFrame& frame, int corner, const CDoublePoint& point)
{
    const Quad corners = StageCorners(frame);
    const CDoublePoint& fixed = corners[OppositeHandle(corner)];
    const CDoublePoint along = Projected(point - fixed, corners[corner] - fixed);
    const CDoublePoint across = Projected(point - fixed, corners[(corner + 1) % 4] - corners[(corner + 3) % 4]);
    // The longer projection belongs to the nearer line. For an unturned box of 100 by 50 held at
    // (0, 0), a pointer at (-80, 50) lands at (-84, 42) on the other diagonal, which mirrors one
    // axis and keeps the proportions.
    return fixed + (across.LengthSquared() > along.LengthSquared() ? across : along);
}

CMatrix3 Keeping(CMatrix3 changed, const CMatrix3& matrix, const CDoublePoint& fixed)
{
    changed.Translate(matrix.TransformPoint(fixed) - changed.TransformPoint(fixed));
    return changed;
}

// Puts a corner that does not lie on the given side of the line onto the line and then, a twip at a time, just onto
// that side. False when it lay there. All three are taken to whole twips first.
bool KeepCornerConvex(const CDoublePoint& from, CDoublePoint& corner, const CDoublePoint& to, double side)
{
    const CDoublePoint start = from.Round();
    const CDoublePoint line = to.Round() - start;
    const auto onSide = [&](const CDoublePoint& point) { return line.Cross(point - start) * side > 0; };
    if (line.IsZero() || onSide(corner.Round()))
        return false;
    // The normal points to the wanted side. Callers pass a side of 1 or -1, which makes it one
    // twip long.
    const CDoublePoint normal = CDoublePoint(-line.y, line.x).Scaled(side / line.Length());
    corner = start + Projected(corner.Round() - start, line);
    do
        corner += normal;
    while (!onSide(corner));
    return true;
}

// Needs the same sense of turn at all four corners; a straight corner, or two that coincide, gives
// 0 and fails.
bool IsConvex(const Quad& quad, double turn)
{
    for (int index = 0; index < 4; ++index) {
        if ((quad[index] - quad[(index + 3) % 4]).Cross(quad[(index + 1) % 4] - quad[index]) * turn <= 0)
            return false;
    }
    return true;
}

// Splits the step into a part along each side and keeps the longer one: with sides (100, 0) and
// (0, 100), a step of (30, 10) becomes (30, 0). Parallel sides cannot share it out, so the whole
// step is kept.
CDoublePoint AlongNearerSide(const CDoublePoint& step, const CDoublePoint& first, const CDoublePoint& second)
{
    const double area = first.Cross(second);
    if (IsAlmostZero(area))
        return step;
    const CDoublePoint alongFirst = first.Scaled(step.Cross(second) / area);
    const CDoublePoint alongSecond = step - alongFirst;
    return alongSecond.LengthSquared() > alongFirst.LengthSquared() ? alongSecond : alongFirst;
}

} // namespace

Quad StageCorners(const HandleFrame& frame)
{
    Quad corners = frame.box.GetCorners();
    frame.matrix.MapPoints(corners);
    return corners;
}

// For a side handle it is one end of the opposite side: 5 gives corner 0, and 4 gives corner 3.
int FixedCornerOfScale(int handle)
{
    return IsCorner(handle) ? OppositeHandle(handle) : (handle + 3) % 4;
}

CDoublePoint FixedPointOfScale(const HandleFrame& frame, int handle, bool aboutPivot)
{
    return aboutPivot ? frame.pivot : frame.box.GetCorners()[FixedCornerOfScale(handle)];
}

std::optional<CDoublePoint> ScaleForHandle(const HandleFrame& frame, int handle, const CDoublePoint& point,
                                           bool keepProportions, bool aboutPivot)
{
    const CDoublePoint fixed = FixedPointOfScale(frame, handle, aboutPivot);
    // Signed, so one division serves handles on either side of the fixed point: with an extent of
    // 100, a reach of 150 gives a scale of 1.5 and one of -50 gives -0.5.
    const CDoublePoint extent = frame.box.GetHandlePoints(kHandleCount)[handle] - fixed;
    // Judged where the pointer is: an axis that the matrix has scaled to nothing lies as flat as a box without height.
    const Quad corners = StageCorners(frame);
    const bool isLine =
        IsAlmostZero((corners[1] - corners[0]).Length()) || IsAlmostZero((corners[3] - corners[0]).Length());
    // In a box flattened to a line both diagonals lie on that line, so a dragged corner is kept on
    // it even without Shift-like constraints from the caller.
    const bool onDiagonal = IsCorner(handle) && (keepProportions || isLine);
    const CDoublePoint goal = onDiagonal ? OntoDiagonals(frame, handle, point) : point;

    // Measured along axes of length 1, so that an axis scaled to nothing can grow again.
    CMatrix3 axes;
    axes.SetFromParts(frame.matrix.TransformPoint(fixed), {1, 1}, frame.matrix.GetAxisAngles());
    CDoublePoint scale = frame.matrix.GetScale();
    // Axes brought together leave no area to share the movement out by; even with Alt the object stays where it is
    // rather than sliding along its line away from the pivot.
    if (axes.IsSingular())
        return scale;
    CDoublePoint reach = axes.InverseTransformPoint(goal);
    // A side without length has no direction of its own: it moves square to the sides beside it.
    if (!IsCorner(handle)) {
        // The inverse above measures parallel to the other axis, which is not the square distance
        // when the axes are skewed.
        const bool alongX = MovesAlongX(handle);
        if (IsAlmostZero(alongX ? frame.box.Height() : frame.box.Width())) {
            const double square =
                (goal - axes.GetTranslation()).Dot(axes.TransformVector({alongX ? 1.0 : 0, alongX ? 0 : 1.0}));
            (alongX ? reach.x : reach.y) = square;
        }
    }
    // A corner that would squeeze an axis to nothing leaves that axis alone.
    const bool corner = IsCorner(handle);
    if (corner && IsAlmostZero(reach.x) && IsAlmostZero(reach.y))
        return std::nullopt;
    // A side handle may bring its axis to 0, a corner may not. The extent is 0 where the pivot
    // lies level with the handle; that axis then keeps its scale.
    if (MovesAlongX(handle) && !IsAlmostZero(extent.x) && !(corner && IsAlmostZero(reach.x)))
        scale.x = reach.x / extent.x;
    if (MovesAlongY(handle) && !IsAlmostZero(extent.y) && !(corner && IsAlmostZero(reach.y)))
        scale.y = reach.y / extent.y;
    return scale;
}

Quad FrameForScale(const HandleFrame& frame, const CDoublePoint& scale, const CDoublePoint& fixed)
{
    const CDoublePoint angles = frame.matrix.GetAxisAngles();
    // These axes take the matrix's directions but not its scale, so the given scales replace the
    // old ones instead of multiplying them.
    CMatrix3 axes;
    axes.SetFromParts(frame.matrix.TransformPoint(fixed), {1, 1}, angles);
    Quad corners = frame.box.GetCorners();
    for (CDoublePoint& corner : corners)
        corner = axes.TransformPoint((corner - fixed) * scale);
    return corners;
}

// The new matrix is left alone when the answer is false. The old one is read again after the new
// one is written, so the two must be separate objects.
bool FitMatrixToFrame(int index, const CMatrix3& matrix, CMatrix3& newMatrix, const Quad& newFrame,
                      const Quad& startFrame)
{
    const CDoublePoint& corner = newFrame[index];
    const auto coincides = [&](int other) { return IsAlmostZero((newFrame[(index + other) % 4] - corner).Length()); };
    if (!coincides(1) && !coincides(3)) {
        const std::array<CDoublePoint, 3> from{startFrame[index], startFrame[(index + 1) % 4],
                                               startFrame[(index + 3) % 4]};
        const std::array<CDoublePoint, 3> to{corner, newFrame[(index + 1) % 4], newFrame[(index + 3) % 4]};
        CMatrix3 fit;
        if (fit.SetFromThreePoints(from, to)) {
            newMatrix = matrix.Concatenated(fit);
            // The fitted angles only tell whether an axis is mirrored: from 10 degrees, a fitted
            // 12 goes back to 10 and a fitted 185 becomes 190.
            const CDoublePoint kept = matrix.GetAxisAngles();
            const CDoublePoint fitted = newMatrix.GetAxisAngles();
            const auto axis = [](double keep, double got) {
                return std::abs(NormalizeAngleDegrees(got - keep)) > 90 ? keep + 180 : keep;
            };
            newMatrix.SetAxisAngles(axis(kept.x, fitted.x), axis(kept.y, fitted.y));
            return true;
        }
    }
    if (coincides(2))
        return false;
    // Flattened: only the diagonal tells how far the axis with an extent has gone.
    const CMatrix3 inverse = matrix.GetInverse();
    const CDoublePoint before = inverse.TransformVector(startFrame[(index + 2) % 4] - startFrame[index]);
    const CDoublePoint after = inverse.TransformVector(newFrame[(index + 2) % 4] - corner);
    // A diagonal that went from (100, 50) to (200, 0) gives the factors 2 and 1: an axis with no
    // extent left keeps its scale.
    const auto ratio = [](double from, double to) { return IsAlmostZero(from) || IsAlmostZero(to) ? 1 : to / from; };
    const CDoublePoint scale = matrix.GetScale() * CDoublePoint(ratio(before.x, after.x), ratio(before.y, after.y));
    // A diagonal that has come out the other way mirrors its axis.
    const CDoublePoint angles = matrix.GetAxisAngles() + CDoublePoint(scale.x < 0 ? 180 : 0, scale.y < 0 ? 180 : 0);
    newMatrix.SetFromParts(matrix.GetTranslation(), {std::abs(scale.x), std::abs(scale.y)}, angles);
    newMatrix.Translate(corner - newMatrix.TransformPoint(inverse.TransformPoint(startFrame[index])));
    return true;
}

CDoublePoint MirroredScale(const CMatrix3& start, const CMatrix3& scaled)
{
    const CDoublePoint before = start.GetAxisAngles();
    const CDoublePoint after = scaled.GetAxisAngles();
    const auto sign = [](double from, double to) { return std::abs(NormalizeAngleDegrees(to - from)) > 90 ? -1 : 1; };
    return scaled.GetScale() * CDoublePoint(sign(before.x, after.x), sign(before.y, after.y));
}

CMatrix3 WithScale(const CMatrix3& matrix, const CDoublePoint& scale, const CDoublePoint& fixed)
{
    const CDoublePoint mirror(scale.x < 0 ? 180 : 0, scale.y < 0 ? 180 : 0);
    CMatrix3 scaled = matrix;
    scaled.SetScaleAndAngles({std::abs(scale.x), std::abs(scale.y)}, matrix.GetAxisAngles() + mirror);
    return Keeping(scaled, matrix, fixed);
}

CMatrix3 WithTurn(const CMatrix3& matrix, const CDoublePoint& turn, const CDoublePoint& fixed)
{
    CMatrix3 turned = matrix;
    turned.SetScaleAndAngles(matrix.GetScale(), matrix.GetAxisAngles() + turn);
    return Keeping(turned, matrix, fixed);
}

CDoublePoint FillPivotOfTurn(const CDoublePointArray& box, int handle, bool aboutOpposite)
{
    if (!aboutOpposite)
        return {};
    const CDoublePoint across = box[OppositeHandle(handle)];
    if (IsCorner(handle))
        return across;
    return MovesAlongX(handle) ? CDoublePoint(across.x, 0) : CDoublePoint(0, across.y);
}

CDoublePoint TurnForHandle(const CDoublePoint& startAngles, int handle, const TurnTrack& track, bool inSteps)
{
    const double now = track.point.AngleFrom(track.center);
    const double before = track.last.AngleFrom(track.center);
    const double first = track.start.AngleFrom(track.center);
    const double step = NormalizeAngleDegrees(now - before);
    const double sofar = NormalizeAngleDegrees(before - first);
    double total = NormalizeAngleDegrees(now - first);
    // Angles wrap at half a circle: after 170 degrees, a step of 20 comes out as -170, and adding
    // 360 makes it 190.
    if (step > 0 && total < sofar)
        total += 360;
    else if (step < 0 && sofar < total)
        total -= 360;

    const auto turned = [&](double angle, bool moves) {
        const double change = moves ? total : 0;
        // The resulting angle is rounded, not the change: from 30 degrees, a change of 20 leads to
        // 45 and so answers 15. A change below kSmallestTurn is not rounded, so an axis that has
        // hardly moved does not jump to a step.
        if (inSteps && std::abs(change) >= kSmallestTurn)
            return RoundToInt((angle + change) / kAngleStep) * kAngleStep - angle;
        return change;
    };
    return {turned(startAngles.x, MovesAlongX(handle)), turned(startAngles.y, MovesAlongY(handle))};
}

Quad DistortQuad(const Quad& start, int corner, const CDoublePoint& point, bool alongSide, bool mirrorOpposite)
{
    Quad quad = start;
    const CDoublePoint& previous = quad[(corner + 3) % 4];
    const CDoublePoint& next = quad[(corner + 1) % 4];
    CDoublePoint& opposite = quad[OppositeHandle(corner)];
    CDoublePoint& moved = quad[corner];
    const double turn = (moved - previous).Cross(next - moved) < 0 ? -1 : 1;

    // Worked out before the corner moves, because the names above are references into the
    // quadrilateral being changed.
    const CDoublePoint step =
        alongSide ? AlongNearerSide(point - moved, moved - previous, moved - next) : point - moved;
    moved += step;
    for (int pass = 0; pass < kMaxConvexPasses; ++pass) {
        // Done anew in each pass, since the corner may have been pushed: a corner moved by (10, 5)
        // puts the opposite one (-10, -5) from its start.
        if (mirrorOpposite)
            opposite = start[OppositeHandle(corner)] - (moved - start[corner]);
        // The corner must stay beyond the line between its neighbours and within the lines of the
        // two sides that meet at the opposite corner. A push for one line can break another, so
        // the passes go on until none pushes or the limit is reached.
        if (!KeepCornerConvex(next, moved, previous, turn) && !KeepCornerConvex(opposite, moved, previous, turn) &&
            !KeepCornerConvex(next, moved, opposite, turn))
            break;
    }
    // When the passes have not led to a convex shape, the drag changes nothing.
    return IsConvex(quad, turn) ? quad : start;
}

} // namespace zanvo
