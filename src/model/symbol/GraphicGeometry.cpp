/*
 * Measures, reshapes and hit-tests a graphic whose outline lives in m_shape. Three spaces meet
 * here: the shape's points, the object's own space reached through the shape's matrix, and the
 * stage reached through GetStageMatrix, which can include the matrix of a running drag. Matrices
 * are joined in the order in which they act, the first on the left. Code that changes the shape
 * has to call InvalidateBounds before it asks for GetBounds again, or it may be given remembered
 * bounds.
 */
#include "model/DocObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SymbolOptions.h"

namespace zanvo {
namespace {

// Per axis, how much larger one box is than another; the fallback where the first has no extent.
CDoublePoint GrowthOf(const CDoubleRect& from, const CDoubleRect& to, const CDoublePoint& fallback)
{
    return {IsAlmostZero(from.Width()) ? fallback.x : to.Width() / from.Width(),
            IsAlmostZero(from.Height()) ? fallback.y : to.Height() / from.Height()};
}

// Scales about the origin, then shifts the top left corner into place. From (10, 10)-(30, 20) to
// (0, 0)-(40, 30) the scale is (2, 3) and the shift (-20, -30), so (30, 20) lands on (40, 30).
CMatrix3 MapBoxToBox(const CDoubleRect& from, const CDoubleRect& to, const CDoublePoint& fallbackScale)
{
    const CDoublePoint scale = GrowthOf(from, to, fallbackScale);
    CMatrix3 matrix = CMatrix3::Scaling(scale.x, scale.y);
    matrix.SetTranslation(to.GetTopLeft() - from.GetTopLeft() * scale);
    return matrix;
}

} // namespace

quint64 CGraphicObj::CenterOrigin()
{
    const QPoint center = GetBounds().GetCenter().ToPoint();
    if (!center.isNull()) {
        // Taken while the object still has its old position, which SetPosition replaces. Moving
        // origin and position together keeps the picture in place, apart from rounding.
        const CDoublePoint origin = TransformPointByBaseMatrix(center).Round();
        m_shape.MoveOrigin(center);
        SetPosition(origin);
        MoveEffectsToOrigin(center);
    }
    return InvalidateBounds();
}

CMatrix3 CGraphicObj::ReshapeByMatrix(const CMatrix3& source, const CMatrix3& target, const ReshapeOptions& options,
                                      CMatrix3* applied)
{
    m_shape.BakeTransform();
    InvalidateBounds();
    // The step in the object's own space that, followed by source, equals target.
    CMatrix3 change = target.Concatenated(source.GetInverse());
    CDoublePoint refPoint = GetRefPoint();
    CDoublePoint reshapePoint = GetReshapeRefPoint();
    const CDoubleRect before = GetBounds();
    // This translation keeps the reference point fixed: for a doubling and a point at x = 10 it is
    // 10 - 20 = -10, and 10 maps to 20 - 10 = 10.
    if (options.translate && options.fit)
        change.SetTranslation(refPoint - change.TransformVector(refPoint));

    m_shape.ApplyMatrix(change, options.withFills);
    InvalidateBounds();
    if (options.keepRefPoints && options.withFills) {
        refPoint = change.TransformPoint(refPoint);
        reshapePoint = change.TransformPoint(reshapePoint);
    }
    const CDoubleRect after = GetBounds();
    // Custom points are stored relative to the centre of the box, so they are rewritten even when
    // the point itself stayed, because the centre may have moved.
    if (GetReshapeRefPointType() == kRefCustom)
        SetCustomReshapeRefPoint(reshapePoint - after.GetCenter());
    if (GetRefPointType() == kRefCustom)
        SetCustomRefPointRaw(refPoint - after.GetCenter());

    // With fit the caller gets a plain stretch of the old box onto the new one, without rotation
    // or skew. A flat box, such as that of a horizontal line, has no height to compare and takes
    // that factor from the change itself.
    if (options.fit)
        change = MapBoxToBox(before, after, change.GetScale());
    if (applied)
        *applied = change;
    return change.Concatenated(GetMatrix());
}

void CGraphicObj::ApplyMatrixToShape(const CMatrix3& source, const CMatrix3& target, bool keepRefPoints, bool fit,
                                     bool withFills)
{
    ReshapeByMatrix(source, target, {keepRefPoints, !keepRefPoints, fit, withFills});
}

CDoubleRect CGraphicObj::ComputeBounds(int, bool withOffset, bool) const
{
    CDoubleRect bounds = m_shape.GetBounds();
    // A null box stays null, so an empty shape is still recognisable to the caller.
    if (withOffset && !bounds.IsNull())
        bounds.Offset(GetBoundsOffset());
    return bounds;
}

CDoubleRect CGraphicObj::GetStageBounds(int, bool withLineWidths, bool useDragMatrix) const
{
    const LineWidths lines = withLineWidths ? LineWidths::Included : LineWidths::Excluded;
    const CDocObj* movie = GetDocObj();
    // Point editing shows the box of the untransformed points, which can reach beyond the outline.
    const bool showsBox = movie && movie->IsSubselecting() && (HasDragMatrix() || m_shape.GetMatrix().IsNotIdentity());
    const auto measure = [&](const CMatrix3& toStage) {
        CDoubleRect bounds = m_shape.GetBounds(lines, toStage);
        if (showsBox)
            bounds |= m_shape.GetMatrix().Concatenated(toStage).TransformRect(m_shape.GetBoundsWithoutMatrix(lines));
        return bounds;
    };
    CDoubleRect bounds = measure(GetStageMatrix());
    // During a drag the result covers both the place at rest and the dragged one.
    if (useDragMatrix)
        bounds |= measure(GetStageMatrix(true));
    return bounds.IsNull() ? CDoubleRect(0, 0, 0, 0) : bounds;
}

LineWidths CGraphicObj::GetHandleLineWidths() const
{
    return m_shape.IsAutoShape() ? LineWidths::Excluded : LineWidths::Included;
}

CDoubleRect CGraphicObj::GetSelectionStageBounds(bool applyStageMatrix) const
{
    CMatrix3 change = m_shape.GetPreviewChange();
    // A drag that moves the points rather than the object leaves the box upright in the object's own space.
    const CDocObj* movie = GetDocObj();
    const bool reshapes = HasDragMatrix() && !m_shape.IsAutoShape() && movie && movie->CanUseCurrentInMode();
    // Expresses the drag in the object's own space. The stage matrix below is then taken without
    // the drag, which would otherwise count twice.
    if (reshapes)
        change.Concatenate(GetDragMatrix()).Concatenate(GetMatrixAtCurrentFrame().GetInverse());
    const CDoubleRect bounds = m_shape.GetBounds(GetHandleLineWidths(), change);
    return applyStageMatrix ? GetStageMatrix(!reshapes).TransformRect(bounds) : bounds;
}

CDoublePoint CGraphicObj::AdjustForDraggedSize(const CDoublePoint& point, bool) const
{
    if (m_shape.GetPreviewMatrix().IsWZero())
        return point;
    const CDoubleRect box = m_shape.GetBoundsWithoutMatrix();
    const auto scaled = [&](const CDoublePoint& scale) {
        return CDoubleRect((box.GetTopLeft() * scale).Round(), (box.GetBottomRight() * scale).Round());
    };
    const CDoublePoint now = m_shape.GetMatrix().GetScale();
    const CDoublePoint dragged = m_shape.GetPreviewMatrix().GetScale();
    // Both boxes are rounded first, so the point follows the rounded sizes. For a box (0, 0)-(100,
    // 50) going from scale 1 to 2, (50, 50) becomes (100, 100).
    return MapBoxToBox(scaled(now), scaled(dragged), dragged.DivideByPoint(now)).TransformPoint(point);
}

void CGraphicObj::GetHandlePoints(CDoublePointArray& points, int) const
{
    const std::vector<CDoublePoint> handles = m_shape.GetHandlePoints(GetStageMatrix());
    // With fewer handles than corners nothing is added, as the range would run past the end.
    if (std::ssize(handles) >= kCornerHandleCount)
        points.insert(points.end(), handles.begin(), handles.begin() + kCornerHandleCount);
}

const CFillStyle* CGraphicObj::GetFramedFill() const
{
    const CFillStyle* fill = m_shape.GetFirstFillStyle();
    return fill && fill->GetMatrix() ? fill : nullptr;
}

CDoublePointArray CGraphicObj::GetHandles(int count, bool plain) const
{
    const CFillStyle* fill = plain ? nullptr : GetFramedFill();
    if (fill && IsTransformingFills() && GetParent()->IsChildSelected(this)) {
        // The fills already hold every committed resize; while one is previewed the handles stand where committing
        // it will put the fill. A perspective commit leaves the fills as they are.
        const CMatrix3 resize = m_shape.IsPerspectivePreview() ? CMatrix3() : m_shape.GetPreviewChange();
        CDoublePointArray handles = fill->GetNaturalBox().GetHandlePoints(count);
        fill->GetMatrix()->Concatenated(resize).MapPoints(handles);
        return handles;
    }
    if (m_shape.IsAutoShape())
        return m_shape.GetBounds(LineWidths::Excluded).GetHandlePoints(count);
    return CSymbolObj::GetHandles(count, plain);
}

CDoublePointArray CGraphicObj::GetHitHandles() const
{
    const CDocObj* movie = GetDocObj();
    if (!movie || !movie->IsPerspectiveActive())
        return CSymbolObj::GetHitHandles();
    // The corners are taken before the shape's matrix and carried through it, so they follow a
    // distorted outline instead of an upright box.
    CDoublePointArray corners = m_shape.GetBoundsWithoutMatrix().GetHandlePoints(kCornerHandleCount);
    m_shape.GetMatrix().Concatenated(GetStageMatrix()).MapPoints(corners);
    return corners;
}

bool CGraphicObj::SpreadsCrowdedHandles() const
{
    return !GetFramedFill() || !IsTransformingFills();
}

CDoubleRect CGraphicObj::GetFillStageBounds() const
{
    const CFillStyle* fill = GetFramedFill();
    return fill ? GetStageMatrix().TransformRect(fill->GetFillBounds()) : CDoubleRect();
}

void CGraphicObj::DrawSelectionOutline(QPainter& painter) const
{
    const CMatrix3 atRest = GetStageMatrix();
    const CMatrix3 dragged = GetStageMatrix(true);
    // Without a drag there is one place to draw, and the option about the original position has no
    // effect.
    if (!HasDragMatrix()) {
        m_shape.DrawOutline(painter, dragged);
        return;
    }
    m_shape.DrawOutline(painter, atRest, &dragged);
    // While the mouse moves it, the picture that stays behind shows where the shape was.
    const CDocObj* movie = GetDocObj();
    if (movie && movie->GetEditState().tool == EditState::Tool::Select && !movie->GetEditState().dragging &&
        kOptionShowOriginalPosition.Get())
        m_shape.DrawOutline(painter, atRest);
}

ShapeHit CGraphicObj::PickEdge(const CDoublePoint& stagePoint, const PickOptions& options) const
{
    return m_shape.PickEdge(stagePoint, GetStageMatrix(), options);
}

bool CGraphicObj::HitTestPoint(const CDoublePoint& stagePoint) const
{
    return m_shape.ContainsPoint(stagePoint, GetStageMatrix());
}

} // namespace zanvo
