#include "model/symbol/SceneObj.h"
#include "stage/select/SelectTool.h"
#include "stage/select/TransformDrag.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

// Compared in this order, so that a direction halfway between two takes the one listed first.
constexpr std::pair<double, HandleDirection> kDirections[] = {
    {180, HandleDirection::West},     {0, HandleDirection::East},         {90, HandleDirection::South},
    {-90, HandleDirection::North},    {135, HandleDirection::SouthWest},  {-45, HandleDirection::NorthEast},
    {45, HandleDirection::SouthEast}, {-135, HandleDirection::NorthWest},
};

// Outward from a corner: halfway between the two sides that end there. A side without length is taken along the
// diagonal instead.
double CornerDirection(std::span<const CDoublePoint> corners, int corner)
{
    const auto sideTo = [&](int neighbour) {
        const CDoublePoint& from =
            corners[neighbour] == corners[corner] ? corners[(corner + 2) % 4] : corners[neighbour];
        return corners[corner].AngleFrom(from);
    };
    double a = sideTo((corner + 3) % 4);
    double b = sideTo((corner + 1) % 4);
    if (std::abs(a - b) > 180) {
        a += a < 0 ? 360 : 0;
        b += b < 0 ? 360 : 0;
    }
    return (a + b) / 2;
}

// Outward from the opposite side; across the side when the two sides coincide.
double SideDirection(std::span<const CDoublePoint> handles, int handle)
{
    const int side = handle - kCornerHandleCount;
    const CDoublePoint& opposite = handles[kCornerHandleCount + (side + 2) % 4];
    if (opposite == handles[handle])
        return handles[(side + 1) % 4].AngleFrom(handles[side]) - 90;
    return handles[handle].AngleFrom(opposite);
}

} // namespace

HandleDirection CSelectTool::GetHandleDirection(const CSymbolObj& object, int handle)
{
    const CDoublePointArray handles = object.GetStageHandles(kHandleCount, false);
    const double degrees = NormalizeAngleDegrees(handle < kCornerHandleCount ? CornerDirection(handles, handle)
                                                                             : SideDirection(handles, handle));
    const auto distance = [&](const auto& entry) { return std::abs(NormalizeAngleDegrees(degrees - entry.first)); };
    return std::ranges::min_element(kDirections, {}, distance)->second;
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
    // With Ctrl only the points of a parametric shape have cursors of their own.
    if (mouse.Ctrl())
        return std::nullopt;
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
