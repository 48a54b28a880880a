/*
 * Measures symbols and works out which part of the stage to repaint for them. GetBounds answers in
 * the object's own coordinates and uses its cache only while a CBoundsCacheLock scope is open;
 * ComputeBounds does the measuring behind it. GetBoundsWithMatrix hands one combined matrix down
 * through the children, while GetStageBounds maps the finished local box to the stage. The update
 * rectangles turn that into pixels and add reference points, handles and motion paths.
 */
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/TransformGroup.h"

#include <QPainter>
#include <QScopedValueRollback>

namespace zanvo {
namespace {

constexpr double kSubstituteBoxRadius = 260;

CDoubleRect ZeroIfNull(const CDoubleRect& rect)
{
    return rect.IsNull() ? CDoubleRect(0, 0, 0, 0) : rect;
}

template <class Objects, class Measure>
CDoubleRect UnionOfVisual(const Objects& objects, Measure measure)
{
    // Stays null when nothing was measured, which ZeroIfNull turns into a zero rectangle for
    // callers. Objects that are not visual must be left out here, because the zero rectangle they
    // report could stretch the union to the origin.
    CDoubleRect united;
    for (const CZanvoObj* object : objects) {
        if (const CSymbolObj* symbol = object->AsSymbol(); symbol && symbol->IsVisual())
            united |= measure(*symbol);
    }
    return united;
}

QRect ToPixelRect(const CDoubleRect& twips)
{
    return (twips / kTwipsPerPixel).ToRect().ToQRect();
}

QRect Inflated(const QRect& rect, int pixels)
{
    return rect.adjusted(-pixels, -pixels, pixels, pixels);
}

CZanvoObj::SelectionList ListOfChildren(const CZanvoObj& parent)
{
    const auto children = parent.ChildrenOf();
    return {children.begin(), children.end()};
}

} // namespace

CDoubleRect UnionChildrenBounds(std::span<CZanvoObj* const> objects, int frame, bool allFrames, bool useBaseMatrices)
{
    return UnionOfVisual(objects, [&](const CSymbolObj& object) {
        const auto* clip = allFrames && object.IsSpriteObj() ? static_cast<const CSceneObj*>(&object) : nullptr;
        // With allFrames a clip is measured at kNoFrame; otherwise the pointer is null and there
        // is no clip to override. The object has to live until the bounds have been taken.
        const CSceneObj::FrameOverride atStart(clip, kNoFrame);
        return object.GetBoundsInParent(frame, useBaseMatrices);
    });
}

CDoubleRect UnionStageBounds(std::span<CZanvoObj* const> objects, int frame, bool withLineWidths, bool useDragMatrix)
{
    return UnionOfVisual(
        objects, [&](const CSymbolObj& object) { return object.GetStageBounds(frame, withLineWidths, useDragMatrix); });
}

void CollectOutlinePoints(std::span<CZanvoObj* const> objects, CDoublePointArray& points, int frame)
{
    for (const CZanvoObj* object : objects) {
        if (const CSymbolObj* symbol = object->AsSymbol(); symbol && symbol->IsVisual())
            symbol->GetHandlePoints(points, frame);
    }
}

void AddPointHandleRect(const CDoublePoint& point, const CMatrix3& toStage, QRect& rect)
{
    // Both corners of a QRect belong to it, so equal corners make one pixel, and a radius of 3
    // would make a square of 7 pixels.
    const QPoint pixel = (toStage.TransformPoint(point) / kTwipsPerPixel).ToPoint();
    rect |= Inflated(QRect(pixel, pixel), kHandleRadius);
}

CDoubleRect CSymbolObj::GetBounds(int frame, bool withOffset, bool useBaseMatrices) const
{
    // Outside a scope nothing is looked up or stored, so the result is computed afresh. Inside
    // one, a change that affects the bounds must be followed by InvalidateBounds, or the old
    // result is returned.
    if (!BoundsCache::IsScopeOpen())
        return ComputeBounds(frame, withOffset, useBaseMatrices);
    const BoundsCache::Request request{frame, withOffset, useBaseMatrices, HasSeveralLayers()};
    if (const auto known = m_boundsCache.Find(request))
        return *known;
    const CDoubleRect bounds = ComputeBounds(frame, withOffset, useBaseMatrices);
    m_boundsCache.Store(request, bounds);
    return bounds;
}

quint64 CSymbolObj::InvalidateBounds() const
{
    const quint64 stale = m_boundsCache.Invalidate();
    // The bounds of a parent are built from those of its children, so the ancestors' entries must
    // go too. Outside a scope GetBounds reads no cache, and the climb is skipped.
    for (const CSymbolObj* object = GetParentSymbol(); object && BoundsCache::IsScopeOpen();
         object = object->GetParentSymbol())
        object->m_boundsCache.Invalidate();
    return stale;
}

// An empty object still needs something to be picked by; the box lies so that its reference point is the origin.
CDoubleRect CSymbolObj::GetSubstituteBox() const
{
    CDoubleRect box(-kSubstituteBoxRadius, -kSubstituteBoxRadius, kSubstituteBoxRadius, kSubstituteBoxRadius);
    const int code = GetRefPointType();
    box.Offset(IsGridRefPoint(code) || code == kRefCustom ? RefPointOfTypeInRect(code, box) : m_originOffset);
    return box;
}

CDoubleRect CSymbolObj::ComputeBounds(int frame, bool, bool useBaseMatrices) const
{
    if (HasNoVisualContent())
        return GetSubstituteBox();
    return ZeroIfNull(UnionChildrenBounds(ListOfChildren(*this), frame, false, useBaseMatrices));
}

CDoubleRect CSymbolObj::GetBoundsWithMatrix(int frame, const CMatrix3& matrix, bool useBaseMatrices) const
{
    if (!IsVisual())
        return ZeroIfNull({});
    const CMatrix3 whole = (useBaseMatrices ? GetMatrix() : GetMatrixAtCurrentFrame()).Concatenated(matrix);
    if (HasNoVisualContent())
        return ZeroIfNull(whole.TransformRect(GetBounds(frame)));
    // The children get the combined matrix, as transforming finished boxes at each level would
    // make them grow. A square 100 wide, turned by 45 degrees, has a box of about 141; turning
    // that box back in the parent would give 200, while the combined matrix gives 100.
    return ZeroIfNull(UnionOfVisual(
        Symbols(), [&](const CSymbolObj& child) { return child.GetBoundsWithMatrix(frame, whole, useBaseMatrices); }));
}

CDoubleRect CSymbolObj::GetBoundsInParent(int frame, bool useBaseMatrices) const
{
    return GetBoundsWithMatrix(frame, {}, useBaseMatrices);
}

CDoubleRect CSymbolObj::GetBoundsInPixels(int frame) const
{
    return GetBounds(frame, true, false) / kTwipsPerPixel;
}

CDoubleRect CSymbolObj::GetChildrenBounds(int frame) const
{
    return ZeroIfNull(UnionChildrenBounds(GetSelection(), frame, false, false));
}

CDoubleRect CSymbolObj::GetStageBounds(int frame, bool withLineWidths, bool useDragMatrix) const
{
    if (!IsVisual())
        return ZeroIfNull({});
    const CBoundsCacheLock lock;
    const CDoubleRect local = GetBounds(frame);
    CDoubleRect bounds = GetStageMatrix(useDragMatrix).TransformRect(local);
    // Both the new and the old place must be repainted: an object dragged from 0..100 to 300..400
    // yields 0..400.
    if (useDragMatrix && HasDragMatrix()) {
        bounds |= GetStageMatrix().TransformRect(local);
    } else if (const CDocObj* movie = GetDocObj();
               useDragMatrix && !HasNoVisualContent() && movie && movie->GetEditState().dragging) {
        // Children that are being dragged cover both their old and their new places.
        const SelectionList children = ListOfChildren(*this);
        bounds |= UnionStageBounds(children, frame, withLineWidths, false);
        bounds |= UnionStageBounds(children, frame, withLineWidths, true);
    }
    return ZeroIfNull(bounds);
}

CDoubleRect CSymbolObj::GetSelectionStageBounds(bool applyStageMatrix) const
{
    if (!IsVisual())
        return ZeroIfNull({});
    // A group object stands for its parent's selection. The members are asked with true, so this
    // result is in stage coordinates even if applyStageMatrix is false.
    if (const CDocObj* movie = GetDocObj();
        movie && CTransformGroup::IsGroupObject(this) && movie->CanUseCurrentInMode()) {
        return ZeroIfNull(UnionOfVisual(GetParent()->GetSelection(),
                                        [](const CSymbolObj& member) { return member.GetSelectionStageBounds(true); }));
    }
    return applyStageMatrix ? GetStageMatrix(true).TransformRect(GetBounds()) : GetBounds();
}

void CSymbolObj::GetHandlePoints(CDoublePointArray& points, int frame) const
{
    if (IsBeingDeleted())
        return;
    const CBoundsCacheLock lock;
    if (HasNoVisualContent()) {
        // The corners are mapped one by one, so a turned object yields its true corners and not
        // those of an upright box around it. An object with content leaves the points to its
        // children, by way of CollectOutlinePoints.
        auto corners = GetBounds(frame).GetCorners();
        GetStageMatrix().MapPoints(corners);
        points.insert(points.end(), corners.begin(), corners.end());
        return;
    }
    CollectOutlinePoints(ListOfChildren(*this), points, frame);
}

CDoublePointArray CSymbolObj::GetHandles(int count, bool) const
{
    return GetBounds().GetHandlePoints(count);
}

CDoublePointArray CSymbolObj::GetStageHandles(int count, bool plain) const
{
    CDoublePointArray handles = GetHandles(count, plain);
    GetStageMatrix(true).MapPoints(handles);
    return handles;
}

CDoubleRect CSymbolObj::GetPreviewedSelectionBounds(const CDoubleRect& box, bool applyStageMatrix) const
{
    return applyStageMatrix ? GetStageMatrix(true).TransformRect(box) : box;
}

void CSymbolObj::DrawPreviewedSelectionOutline(QPainter& painter, const CDoubleRect& box) const
{
    // A box equal to the present bounds gets the normal outline, through a qualified call that
    // bypasses overrides.
    if (box != GetBounds())
        GetStageMatrix(true).DrawRectangle(painter, box);
    else
        CSymbolObj::DrawSelectionOutline(painter);
}

void CSymbolObj::DrawSelectionOutline(QPainter& painter) const
{
    const CMatrix3 toStage = GetStageMatrix(true);
    QPolygon outline;
    for (const CDoublePoint& corner : GetBounds().GetCorners())
        outline << (toStage.TransformPoint(corner) / kTwipsPerPixel).ToPoint();
    // A polyline does not close itself, so the first of the four corners is added again as a fifth
    // point. The copy avoids passing a reference into the list that is being extended.
    outline << QPoint(outline.first());
    painter.drawPolyline(outline);
}

bool CSymbolObj::IsTransformingFills() const
{
    const CDocObj* movie = GetDocObj();
    return movie && movie->GetEditState().fillTransform && movie->CanEditTimeline();
}

QRect CSymbolObj::GetUpdateRectAt(int frame, bool withHandles) const
{
    if (IsBeingDeleted())
        return {};
    const CBoundsCacheLock lock;
    QRect rect = ToPixelRect(GetStageBounds(frame, true, true));
    for (const QPoint point : {GetRefPointOnStage(true).ToPoint(), GetReshapeRefPointOnStage(true).ToPoint()}) {
        // Qt ignores a null rectangle in a union, so a bare point could not widen the box that way
        // and the edges are moved by hand. The right and bottom edges are inclusive, hence the 1:
        // a box from 10 to 19 with a point at 25 ends at 24 and is 15 wide.
        rect.setCoords(std::min(rect.left(), point.x()), std::min(rect.top(), point.y()),
                       std::max(rect.right(), point.x() - 1), std::max(rect.bottom(), point.y() - 1));
    }
    // Done after the reference points are included, so that they get the margin as well.
    if (withHandles)
        InflateForHandles(rect);
    return rect;
}

void CSymbolObj::InflateForHandles(QRect& rect) const
{
    const bool crowded = IsSmallHandleBox(GetStageHandles(kHandleCount, false));
    rect = Inflated(rect, kHandleRadius + (crowded ? kCrowdedHandleShift : 0));
}

QRect CSymbolObj::GetMotionPathRect(const CMatrix3& toStage) const
{
    const CDoublePoint refPoint = GetRefPoint();
    QRect rect;
    AddPointHandleRect(TransformPointByBaseMatrix(refPoint), toStage, rect);
    // The walk below writes to m_placeInfo. The rollback restores it on return, so measuring the
    // path does not alter the object's placement.
    const QScopedValueRollback rollback(m_placeInfo);
    SyncPlaceInfoMatrices();
    for (const CEffectObj* effect : Effects()) {
        CMatrix3 matrix = m_placeInfo.accumulated.matrix;
        const EffectParts parts = effect->ComputeParts(matrix);
        for (int index = 0; index < effect->GetDuration(); ++index) {
            matrix = effect->GetMatrixAtFrame(index, parts);
            AddPointHandleRect(matrix.TransformPoint(refPoint), toStage, rect);
        }
        // The next effect starts where this one ended: after 10 frames, the matrix of index 9 is
        // handed on. An effect without frames hands on the matrix it started with.
        m_placeInfo.accumulated.matrix = matrix;
    }
    return rect;
}

QRect CSymbolObj::GetUpdateRect() const
{
    const CBoundsCacheLock lock;
    const bool withFills = IsTransformingFills();
    QRect rect;
    for (const CZanvoObj* selected : GetSelection()) {
        const CSymbolObj& child = *selected->AsSymbol();
        rect |= child.GetUpdateRectAt(0, true);
        // The fill rectangle is null unless fills are being transformed, and then nothing is
        // added. Otherwise it gets the handle margin, since a fill may reach beyond the object.
        if (const CDoubleRect fill = withFills ? child.GetFillStageBounds() : CDoubleRect(); !fill.IsNull())
            rect |= Inflated(ToPixelRect(fill), kHandleRadius);
    }
    // The path is followed for one object at a time, so a multiple selection is repainted without
    // it.
    if (HasSingleSelection() && IsStageShowingFrames())
        rect |= GetCurrentChildSymbol()->GetMotionPathRect(GetStageMatrix());
    return rect;
}

} // namespace zanvo
