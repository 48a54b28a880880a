/*
 * Computes the reference point and the reshape reference point of a symbol and keeps its origin in
 * step with them. A type code first becomes a local point in twips, from the bounds or from a
 * stored custom point, and LocalPointInSpace then turns that into pixels of the scene or the view.
 * Setters work the other way: they store the code or point and move the origin there, shifting the
 * children back so that the picture stays where it was. With propagation on, a change goes through
 * the document to the objects that share the point, and then to the object itself.
 */
#include "model/DocObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/TransformGroup.h"

#include <QScopedValueRollback>

namespace zanvo {

// Grid codes run row by row over a three by three grid, so kRefTopLeft + 5 is column 2 of row 1:
// in a box 100 wide and 40 high at the origin that is (100, 20). Codes outside the grid give (0,
// 0).
CDoublePoint PointOfRect(int code, const CDoubleRect& rect)
{
    if (!IsGridRefPoint(code))
        return {};
    const int column = (code - kRefTopLeft) % 3;
    const int row = (code - kRefTopLeft) / 3;
    return {rect.Left() + rect.Width() * column / 2, rect.Top() + rect.Height() * row / 2};
}

// While the movie is written from inside a symbol, clips are written about their origin.
bool CSymbolObj::IsClipWrittenInsideSymbol() const
{
    const CDocObj* movie = IsSpriteObj() ? GetDocObj() : nullptr;
    return movie && movie->GetActivity().generating && movie->IsEditingInsideSymbol();
}

int CSymbolObj::GetRefPointType() const
{
    // This can differ from m_refPointType, so code that needs the stored choice reads the field.
    return IsSymbolEditor() || (IsClipWrittenInsideSymbol() && !HasNoVisualContent()) ? kRefOrigin : m_refPointType;
}

int CSymbolObj::GetReshapeRefPointType() const
{
    return IsClipWrittenInsideSymbol() ? kRefOrigin : m_reshapeRefPointType;
}

CDoublePoint CSymbolObj::RefPointOfTypeInRect(int code, const CDoubleRect& rect) const
{
    // A custom point is stored relative to the centre of the box and so follows the box when that
    // moves.
    return code == kRefCustom ? m_customRefPoint + rect.GetCenter() : PointOfRect(code, rect);
}

// The same field serves two codes: for kRefOrigin m_customReshapePoint is measured from the
// object's origin, for kRefCustom from the centre of the box.
CDoublePoint CSymbolObj::ReshapeRefPointOfTypeInRect(int code, const CDoubleRect& rect) const
{
    if (code == kRefOrigin)
        return m_customReshapePoint;
    return code == kRefCustom ? m_customReshapePoint + rect.GetCenter() : PointOfRect(code, rect);
}

CDoublePoint CSymbolObj::GetRefPointOfType(int code) const
{
    return code == kRefOrigin ? CDoublePoint() : RefPointOfTypeInRect(code, GetBounds());
}

CDoublePoint CSymbolObj::GetReshapeRefPointOfType(int code) const
{
    return code == kRefOrigin ? m_customReshapePoint : ReshapeRefPointOfTypeInRect(code, GetBounds());
}

// Takes a point in local twips and returns pixels. During a drag the point is first adjusted to
// the dragged size and rounded to half twips, provided the document can use the current state in
// its mode.
CDoublePoint CSymbolObj::LocalPointInSpace(CDoublePoint point, bool followsSize, bool includeView, bool dragged) const
{
    if (const CDocObj* movie = dragged ? GetDocObj() : nullptr; movie && movie->CanUseCurrentInMode())
        point = RoundToHalfTwips(AdjustForDraggedSize(point, followsSize));
    return AccumulateMatrix(includeView, true, dragged).TransformPoint(point) / kTwipsPerPixel;
}

CDoublePoint CSymbolObj::GetRefPointInSpace(int code, bool includeView, bool dragged) const
{
    return LocalPointInSpace(GetRefPointOfType(code), code == kRefCustom, includeView, dragged);
}

CDoublePoint CSymbolObj::GetReshapeRefPointInSpace(int code, bool includeView, bool dragged) const
{
    return LocalPointInSpace(GetReshapeRefPointOfType(code), true, includeView, dragged);
}

CDoublePoint CSymbolObj::GetRefPointOnStage(bool dragged) const
{
    return GetRefPointInSpace(GetRefPointType(), true, dragged);
}

CDoublePoint CSymbolObj::GetReshapeRefPointOnStage(bool dragged) const
{
    return GetReshapeRefPointInSpace(GetReshapeRefPointType(), true, dragged);
}

CDoublePoint CSymbolObj::GetRefPointTransformed(bool dragged) const
{
    return GetRefPointOfTypeInScene(GetRefPointType(), dragged);
}

CDoublePoint CSymbolObj::GetReshapeRefPointTransformed(bool dragged) const
{
    return GetReshapeRefPointOfTypeInScene(GetReshapeRefPointType(), dragged);
}

CDoublePoint CSymbolObj::GetRefPointOfTypeInScene(int code, bool dragged) const
{
    return GetRefPointInSpace(code, false, dragged);
}

CDoublePoint CSymbolObj::GetReshapeRefPointOfTypeInScene(int code, bool dragged) const
{
    return GetReshapeRefPointInSpace(code, false, dragged);
}

// The panels show places inside a clip that is edited in place in the clip's own coordinates.
void CSymbolObj::WithClipAsScene(const std::function<void()>& work) const
{
    CSymbolObj* clip = GetOpenSpriteTimeline();
    if (!clip) {
        work();
        return;
    }
    const CDocObj* movie = GetDocObj();
    const int code = movie && movie->IsEditingInsideSymbol() ? kRefOrigin : clip->m_refPointType;
    // The field is set directly because SetRefPointType would move the origin. The rollback puts
    // the old code back on leaving, after the timeline has been hidden again.
    const QScopedValueRollback rollback(clip->m_refPointType, code);
    clip->SetTimelineShown(true);
    work();
    clip->SetTimelineShown(false);
}

CDoublePoint CSymbolObj::GetRefPointOfTypeInEditedClip(int code, bool dragged) const
{
    CDoublePoint point;
    WithClipAsScene([&] { point = GetRefPointOfTypeInScene(code, dragged); });
    return point;
}

bool CSymbolObj::MoveRefPointToInEditedClip(const CDoublePoint& pixels)
{
    bool moved = false;
    WithClipAsScene([&] { moved = MoveRefPointTo(pixels); });
    return moved;
}

// Moves the origin to where the local point lies now, unless that is the same whole twip.
bool CSymbolObj::MovePositionTo(const CDoublePoint& localPoint)
{
    // The result tells whether the position changed; the matrices are brought up to date in either
    // case.
    const CDoublePoint position = TransformPointByBaseMatrix(localPoint);
    const bool moves = position.ToPoint() != GetPosition().ToPoint();
    if (moves)
        SetPosition(position);
    SyncPlaceInfoMatrices();
    InvalidateFrameMatrix();
    return moves;
}

void CSymbolObj::ShiftContent(const CDoublePoint& offset)
{
    if (IsSpriteObj()) {
        const auto& clip = static_cast<const CSpriteObj&>(*this);
        for (int index = 0; index < clip.GetGuideLineCount(); ++index) {
            // A horizontal guide has a y position and a vertical one an x position, so it takes
            // just that part of the offset.
            CGuideLine& guide = *clip.GetGuideLine(index);
            guide.position += guide.horizontal ? offset.y : offset.x;
        }
    }
    for (CSymbolObj* child : Symbols()) {
        if (!child->IsVisual())
            continue;
        child->SetPosition(child->GetPosition() + offset);
        child->OffsetEffects(offset);
    }
}

// Moves the origin onto the reference point and the children back by the same local distance. With
// the reference point at (200, 100) in an unscaled object at (1000, 1000), the position becomes
// (1200, 1100) and the children shift by (-200, -100), which leaves them in place on the stage.
bool CSymbolObj::MoveOriginToRefPoint()
{
    if (m_movingOrigin || !CanSnapRefPoint())
        return false;
    // Moving effects, position and children may lead back here; the flag makes such a nested call
    // return at once.
    const QScopedValueRollback guard(m_movingOrigin, true);
    if (CTransformGroup::IsGroupObject(this))
        CTransformGroup::Instance().RoundOrigin();
    const CDoublePoint refPoint = GetRefPoint();
    // The effects have to move while the old position still holds, so the test of MovePositionTo
    // is made here beforehand.
    if (TransformPointByBaseMatrix(refPoint).ToPoint() != GetPosition().ToPoint())
        MoveEffectsToOrigin(refPoint);
    if (!MovePositionTo(refPoint))
        return false;
    ShiftContent(refPoint.Negated());
    return true;
}

bool CSymbolObj::MoveOriginToRefPointIfEditable()
{
    const CDocObj* movie = GetDocObj();
    return !IsSceneObj() && !(movie && movie->IsEditingInsideSymbol()) && MoveOriginToRefPoint();
}

// The library symbol whose reference point this object shares with others: its master, or the object itself.
CSymbolObj* CSymbolObj::FindRefPointOwner()
{
    if (CSymbolObj* master = GetMasterSymbol())
        return master;
    return HasName() && !HasLinkName() && IsInContentList() && GetDocObj() ? this : nullptr;
}

void CSymbolObj::ShareRefPointWithInstances(bool instancesFirst)
{
    if (CanBeLinkTarget() && FindRefPointOwner() == this)
        GetDocObj()->PropagateRefPoint(*this, m_refPointType, m_customRefPoint, instancesFirst);
}

void CSymbolObj::SetRefPointType(int code, bool propagate)
{
    if (code == m_refPointType)
        return;
    if (CSymbolObj* owner = propagate ? FindRefPointOwner() : nullptr) {
        // If the propagation reached this object, the call after it finds the code already set and
        // returns at once.
        GetDocObj()->PropagateRefPoint(*owner, code, m_customRefPoint, false);
        // An instance that is not in the tree yet has not been reached.
        SetRefPointType(code, false);
        return;
    }
    InvalidateFrameMatrix();
    const auto isContainer = [](const CSymbolObj& object) { return object.IsGroupObj() || object.IsSpriteObj(); };
    const CSymbolObj* master = GetMasterSymbol();
    // Objects with content of their own take the usual way, which shifts the children. What
    // remains is an empty group or clip, either without a master or with one that is itself a
    // group, clip or button.
    if (!HasNoVisualContent() || !isContainer(*this) || (master && !isContainer(*master) && !master->IsButtonObj())) {
        m_refPointType = code;
        MoveOriginToRefPoint();
        return;
    }
    // There are no children to shift back: the box of an empty object, or the master's content, follows the code.
    const CDoubleRect bounds = GetBounds();
    m_refPointType = code;
    if (!IsGridRefPoint(code) && code != kRefCustom)
        m_originOffset = bounds.GetCenter().Negated();
    InvalidateBounds();
    MovePositionTo(RefPointOfTypeInRect(code, bounds));
}

void CSymbolObj::SetCustomRefPoint(const CDoublePoint& point, bool propagate)
{
    const CDoublePoint rounded = RoundToHalfTwips(point);
    if (rounded == m_customRefPoint)
        return;
    // While another type is in effect the point is just remembered, and nothing moves.
    if (GetRefPointType() != kRefCustom) {
        SetCustomRefPointRaw(rounded);
        return;
    }
    if (CSymbolObj* owner = propagate ? FindRefPointOwner() : nullptr) {
        GetDocObj()->PropagateRefPoint(*owner, kRefCustom, rounded, false);
        SetCustomRefPoint(rounded, false);
        return;
    }
    // The origin lies on the old custom point, so the difference is also the local point to which
    // the origin has to go.
    const CDoublePoint shift = rounded - m_customRefPoint;
    SetCustomRefPointRaw(rounded);
    InvalidateBounds();
    const CSymbolObj* master = GetMasterSymbol();
    if (!(master ? master : this)->CanSnapRefPoint())
        return;
    // An instance shows its master's content and an empty object has none, so there are no
    // children of its own to shift back and the position alone moves.
    if (!master && !HasNoVisualContent())
        MoveOriginToRefPoint();
    else
        MovePositionTo(shift);
}

void CSymbolObj::SetReshapeRefPointType(int code)
{
    if (code == m_reshapeRefPointType)
        return;
    // The stored point is about to be measured from the origin. Storing the present point first,
    // while the old type still applies, keeps it from jumping.
    if (code == kRefOrigin)
        StoreCustomReshapeRefPoint(GetReshapeRefPoint());
    m_reshapeRefPointType = code;
}

void CSymbolObj::SetCustomReshapeRefPoint(const CDoublePoint& point)
{
    if (RoundToHalfTwips(point) != m_customReshapePoint)
        StoreCustomReshapeRefPoint(point);
}

// Moves the object so that the given local point lands on the given pixels. The result comes from
// MoveOriginToRefPoint: it tells whether the origin was shifted within the object, not whether the
// object moved.
bool CSymbolObj::MoveLocalPointTo(const CDoublePoint& localPoint, const CDoublePoint& pixels, bool includeView)
{
    InvalidateFrameMatrix();
    CDoublePoint goal = pixels.Scaled(kTwipsPerPixel);
    // The matrix of the object is relative to its parent, so the goal has to be brought into the
    // parent's space.
    if (const CSymbolObj* parent = GetParentSymbol())
        goal = parent->AccumulateMatrix(includeView, true, false).InverseTransformPoint(goal);
    CMatrix3 matrix = GetMatrixAtCurrentFrame();
    // Scale and rotation stay, and the translation makes up the rest: with a scale of 2, local
    // point (100, 0) and goal (500, 300), the translation becomes (300, 300).
    matrix.SetTranslation(goal - matrix.TransformVector(localPoint));
    SetMatrixAtCurrentFrame(matrix);
    return MoveOriginToRefPoint();
}

bool CSymbolObj::MoveRefPointTo(const CDoublePoint& scenePixels)
{
    return MoveLocalPointTo(GetRefPoint(), scenePixels, false);
}

bool CSymbolObj::MoveRefPointToInView(const CDoublePoint& viewPixels)
{
    return MoveLocalPointTo(GetRefPoint(), viewPixels, true);
}

bool CSymbolObj::MoveReshapeRefPointTo(const CDoublePoint& scenePixels)
{
    return MoveLocalPointTo(GetReshapeRefPoint(), scenePixels, false);
}

} // namespace zanvo
