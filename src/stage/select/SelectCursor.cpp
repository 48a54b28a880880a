#include "model/symbol/SceneObj.h"
#include "stage/select/SelectTool.h"
#include "stage/select/TransformDrag.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

// Compared in this order, so that a direction halfway between two takes the one listed first.
constexpr double kDirectionAngles[] = {180, 0, 90, -90, 135, -45, 45, -135};
constexpr HandleDirection kDirections[] = {
    HandleDirection::West,      HandleDirection::East,      HandleDirection::South,     HandleDirection::North,
    HandleDirection::SouthWest, HandleDirection::NorthEast, HandleDirection::SouthEast, HandleDirection::NorthWest,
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

// Over a selected object where none of its handles is. None where a press would find nothing to pick.
std::optional<StageCursor> GetBodyCursor(const CSymbolObj& object, const CSymbolObj* under, bool disabled,
                                         bool subselecting)
{
    // An open group hands the pointer to what lies inside it.
    if (object.IsExpanded() && object.HasChildren() && !object.IsTextObj() && under && under != &object)
        return StageCursor::SelectOther;
    if (disabled)
        return StageCursor::Refused;
    if (object.IsInSingleSymbolEditor())
        return StageCursor::EditedSymbol;
    if (under != &object)
        return under ? std::optional(StageCursor::SelectOther) : std::nullopt;
    return subselecting ? StageCursor::SubselectCurrent : StageCursor::Move;
}

} // namespace

HandleDirection CSelectTool::GetHandleDirection(const CSymbolObj& object, int handle)
{
    const CDoublePointArray handles = object.GetStageHandles(kHandleCount, false);
    const double degrees = NormalizeAngleDegrees(handle < kCornerHandleCount ? CornerDirection(handles, handle)
                                                                             : SideDirection(handles, handle));
    // The angles are compared by how far they lie round the circle.
    std::array<double, std::size(kDirectionAngles)> away{};
    std::ranges::transform(kDirectionAngles, away.begin(),
                           [&](double angle) { return NormalizeAngleDegrees(degrees - angle); });
    return kDirections[NearestValueIndex(0, away)];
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

std::optional<StageCursor> CSelectTool::GetCursorOver(const CDocObj& movie, const HitResult& found,
                                                      const MouseInput& mouse) const
{
    const bool disabled = GetHandleMode() == HandleMode::Disabled;
    if (const PressHit hit = disabled ? PressHit() : OfferHandle(found); hit.handle >= 0)
        return GetHandleCursor(hit, mouse);
    const CSymbolObj& object = *found.object;
    const CSymbolObj* under = FindObjectAt(movie, mouse);
    if (HitFrameMark(movie, mouse.point))
        return StageCursor::FrameMark;
    return GetBodyCursor(object, under, disabled, IsSubselectMode());
}

std::optional<StageCursor> CSelectTool::GetObjectCursor(const CDocObj& movie, const CSymbolObj& container,
                                                        const MouseInput& mouse) const
{
    // While points are edited no handle is offered and no body taken up.
    if (!movie.IsSubselecting()) {
        if (const HitResult found = container.HitTest(mouse.Twips(), true); found.object)
            return GetCursorOver(movie, found, mouse);
    }
    if (HitFrameMark(movie, mouse.point))
        return StageCursor::FrameMark;
    const CSymbolObj* object = FindObjectAt(movie, mouse);
    if (!object)
        return IsSubselectMode() ? StageCursor::Subselect : StageCursor::Select;
    if (IsSubselectMode()) {
        if (container.IsEditedSymbolCollapsed())
            return StageCursor::Subselect;
        return container.IsChildSelected(object) ? StageCursor::SubselectCurrent : StageCursor::SubselectOther;
    }
    return container.IsEditedSymbolCollapsed() ? StageCursor::EditedSymbol : StageCursor::SelectOther;
}

StageCursor CSelectTool::OnSetCursor(ToolView& view, const MouseInput& mouse)
{
    if (IsCtrlAndSpaceOverride())
        return SetZoomCursor(view, mouse);
    if (IsSpacePanOverride())
        return SetPanCursor(view, mouse);
    // A press or a drag keeps the cursor that it has set.
    if (IsButtonDown())
        return view.GetToolCursor();
    return UpdateCursor(view, mouse);
}

StageCursor CSelectTool::UpdateCursor(ToolView& view, const MouseInput& mouse)
{
    const CDocObj* movie = view.GetDocObj();
    const CSceneObj* timeline = movie ? movie->GetEditingTimelineWithFrames() : nullptr;
    // With nothing being edited there is nothing for the tool to point at.
    if (!timeline)
        return StageCursor::Arrow;
    const CBoundsCacheLock lock;
    const CSymbolObj& container = *timeline->FindDeepestCurrentSymbol(false);
    std::optional<StageCursor> cursor = GetPartCursor(container, mouse);
    if (!cursor)
        cursor = GetObjectCursor(*movie, container, mouse);
    // Where a press would only select or leave things be, a guide or a handle of the stage is dragged instead.
    const bool yields = !cursor || cursor == StageCursor::Select || cursor == StageCursor::Subselect ||
                        cursor == StageCursor::EditedSymbol;
    if (!yields)
        return *cursor;
    if (const auto guide = HitTestGuide(view, mouse.point)) {
        const bool horizontal = movie->GetGuide(guide->index, guide->documentLevel)->horizontal;
        return horizontal ? StageCursor::HorizontalGuide : StageCursor::VerticalGuide;
    }
    if (const int handle = HitTestStageHandle(view, mouse.point); handle != kNoHandle)
        return StageHandleCursor(handle);
    return cursor.value_or(StageCursor::Arrow);
}

} // namespace zanvo
