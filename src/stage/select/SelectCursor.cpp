#include "model/symbol/SceneObj.h"
#include "stage/select/SelectTool.h"
#include "stage/select/TransformDrag.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

HandleDirection CSelectTool::GetHandleDirection(const CSymbolObj& object, int handle)
{
    const double degrees = GetHandlePushOut(object.GetStageHandles(kHandleCount, false), handle, 1).AngleDegrees();
    const int step = RoundToInt(degrees * kHandleDirectionCount / 360);
    return static_cast<HandleDirection>((step + kHandleDirectionCount) % kHandleDirectionCount);
}

StageCursor CSelectTool::GetHandleCursor(const PressHit& hit, const MouseInput& mouse) const
{
    if (hit.handle == kReshapePointHandle)
        return MovesBothRefPoints(*hit.object, mouse) ? StageCursor::BothRefPoints : StageCursor::ReshapePoint;
    if (!TransformDrag::IsAllowed(TransformDrag::KindFor(hit), *hit.object->GetParentSymbol()))
        return StageCursor::EditedSymbol;
    const HandleDirection direction = GetHandleDirection(*hit.object, hit.handle);
    if (!hit.inRotateZone)
        return ScaleCursor(direction);
    return hit.handle < kCornerHandleCount ? RotateCursor(direction) : SkewCursor(direction);
}

std::optional<StageCursor> CSelectTool::GetPartCursor(const CSymbolObj& container, const MouseInput& mouse) const
{
    const PressHit hit = HitTestParts(container, mouse);
    if (!hit.IsPart())
        return std::nullopt;
    if (!hit.Shape())
        return StageCursor::SpecialHandle;
    if (hit.Shape()->GetShapeCore().IsAutoShape())
        return hit.record->GetVertexType() >= 0 ? StageCursor::PointCount : StageCursor::SpecialHandle;
    if (hit.IsEdge())
        return hit.record->IsStraight() ? StageCursor::StraightEdge : StageCursor::CurvedEdge;
    return hit.part == 0 ? StageCursor::Anchor : StageCursor::ControlPoint;
}

StageCursor CSelectTool::GetObjectCursor(const CDocObj& movie, const CSymbolObj& container,
                                         const MouseInput& mouse) const
{
    const PressHit hit = HitTestHandles(container, mouse.Twips());
    if (hit.handle >= 0)
        return GetHandleCursor(hit, mouse);
    if (HitFrameMark(movie, mouse.point))
        return StageCursor::FrameMark;
    if (hit.object && CanFillTransform(*hit.object))
        return StageCursor::Move;

    const CSymbolObj* object = FindObjectAt(movie, mouse);
    if (!object)
        return IsSubselectMode() ? StageCursor::Subselect : StageCursor::Select;
    if (!object->GetParent()->IsChildSelected(object) && !object->IsInSingleSymbolEditor())
        return IsSubselectMode() ? StageCursor::SubselectOther : StageCursor::SelectOther;
    if (GetHandleMode() == HandleMode::Disabled)
        return StageCursor::Refused;
    if (IsSubselectMode())
        return StageCursor::SubselectCurrent;
    return object->IsInSingleSymbolEditor() ? StageCursor::EditedSymbol : StageCursor::Move;
}

StageCursor CSelectTool::OnSetCursor(ToolView& view, const MouseInput& mouse)
{
    if (IsCtrlAndSpaceOverride())
        return GetZoomCursor(view, mouse);
    if (IsSpacePanOverride())
        return GetPanCursor(view, mouse);

    const CDocObj& movie = *view.GetDocObj();
    const CBoundsCacheLock lock;
    const CSymbolObj& container = *movie.GetEditingTimelineWithFrames()->FindDeepestCurrentSymbol(false);
    if (const auto cursor = GetPartCursor(container, mouse))
        return *cursor;
    const StageCursor cursor = GetObjectCursor(movie, container, mouse);
    if (cursor != StageCursor::Select && cursor != StageCursor::Subselect && cursor != StageCursor::EditedSymbol)
        return cursor;
    if (const auto guide = view.HitTestGuides(mouse.point, false)) {
        const bool horizontal = movie.GetGuide(guide->index, guide->documentLevel)->horizontal;
        return horizontal ? StageCursor::HorizontalGuide : StageCursor::VerticalGuide;
    }
    const int handle = HitTestStageHandle(movie, mouse.point);
    return handle == kNoHandle ? cursor : StageHandleCursor(handle);
}

} // namespace zanvo
