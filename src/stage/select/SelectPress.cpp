/*
 * Decides what a mouse press with the selection tool has hit, and changes the selection to suit.
 * OnPress finds the container whose children can be picked, then tries the parts of selected
 * objects, their handles, frame marks and the objects themselves, and guides last. The outcome is
 * left in m_hit, which the drag code reads if the mouse then moves, so a press only arms a move
 * and does not start it. The selection has to be settled here, because a drag moves whatever is
 * selected by then.
 */
#include "model/editing/SelectionCommands.h"
#include "model/symbol/SceneObj.h"
#include "stage/select/SelectTool.h"
#include "stage/select/SizedBoxes.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

constexpr int kFrameMarkReach = 3;
constexpr int kTopHandle = 4;
constexpr int kRightHandle = 5;
constexpr int kBottomHandle = 6;
constexpr int kLeftHandle = 7;

// An object without width or height is stretched by two of its side handles, and turned by them as if by corners.
int OfferedHandle(int handle, CZanvoTool::HandleSet usable, bool rotating)
{
    if (usable == CZanvoTool::HandleSet::All || usable == CZanvoTool::HandleSet::Point || handle == kReshapePointHandle)
        return handle;
    const bool upright = usable == CZanvoTool::HandleSet::TopAndBottom;
    const bool atStart = handle == (upright ? kTopHandle : kLeftHandle);
    const bool atEnd = handle == (upright ? kBottomHandle : kRightHandle);
    if (!rotating)
        return atStart || atEnd ? handle : kNoHandle;
    // With only top and bottom offered, stretching passes handles 4 and 6 and drops the rest.
    // Turning maps 4 to corner 0 and 6 to corner 2, which lie opposite each other, and keeps any
    // other handle as it is.
    return atStart ? 0 : atEnd ? 2 : handle;
}

bool ExtendsPoints(const MouseInput& mouse)
{
    // Alt cancels Shift here, so Shift with Alt replaces the selected points instead of extending
    // them.
    return mouse.Shift() && !mouse.Alt();
}

} // namespace

CSelectTool::Container CSelectTool::FindContainer(const CDocObj& movie)
{
    CSymbolObj* owner = movie.GetEditingTimelineWithFrames()->FindDeepestCurrentSymbol(false);
    // An open group that is the only selected object becomes the inner container, so that a press
    // can reach its children, and its owner is kept as the outer one. In all other cases there is
    // just the owner.
    CSymbolObj* child = owner->HasSingleSelection() ? owner->GetCurrentChildSymbol() : nullptr;
    if (child && child->IsExpanded() && child->IsSelectableOnStage() && child->HasChildren() && !child->IsTextObj())
        return {child, owner};
    return {owner};
}

CSelectTool::Container CSelectTool::FindSelectingContainer(const CDocObj& movie)
{
    const Container container = FindContainer(movie);
    // Directly on the timeline an open group is treated as one object, so the timeline itself
    // becomes the only container. Both levels remain only when the group sits inside another
    // symbol.
    return container.outer && container.outer->IsTimelineObj() ? Container{container.outer} : container;
}

CSymbolObj* CSelectTool::FindObjectAt(const CDocObj& movie, const MouseInput& mouse)
{
    const CSceneObj& timeline = *movie.GetEditingTimelineWithFrames();
    // The edited symbol is all there is to pick, so it is picked anywhere.
    if (timeline.IsEditedSymbolCollapsed() && !IsSubselectMode())
        return timeline.GetSymbolAtPosition(0);
    return timeline.FindObjectAtPoint(CDoublePoint(mouse.point));
}

SelectHow CSelectTool::SelectHowFor(const MouseInput& mouse)
{
    // Unlike the rule for points, Ctrl toggles as well and Alt makes no difference.
    return mouse.Shift() || mouse.Ctrl() ? SelectHow::Toggle : SelectHow::Replace;
}

CZanvoTool::HandleSet CSelectTool::GetOfferedHandles(const CSymbolObj& object)
{
    const auto only = GetOnlyStretchDirection(object);
    if (!only || !object.GetDocObj()->CanUseCurrentInMode())
        return GetUsableHandles(object);
    // An object that stretches in one direction only offers the two sides that lie in that
    // direction, and only in resize mode.
    return only == Qt::Horizontal ? HandleSet::LeftAndRight : HandleSet::TopAndBottom;
}

PressHit CSelectTool::HitTestParts(const CSymbolObj& container, const MouseInput& mouse) const
{
    if (GetHandleMode() == HandleMode::Disabled || IsTransformMode())
        return {};
    const CDocObj& movie = *container.GetDocObj();
    // Ctrl suspends the picking of points for this press, except on auto shapes and while points
    // are already selected.
    const bool subselecting = IsSubselectMode() && !mouse.Ctrl();
    const std::vector<CSymbolObj*> selection = GetSelectedSymbols(container);
    // Goes from the last selected object to the first, so that the one in front is found before
    // those behind it.
    for (auto entry = selection.rbegin(); entry != selection.rend(); ++entry) {
        CSymbolObj& object = **entry;
        if (object.IsLocked() || object.ArePropertiesLocked())
            continue;
        if (auto* shape = dynamic_cast<CGraphicObj*>(&object)) {
            const bool tested = subselecting || HasSelectedPoints(movie) || shape->GetShapeCore().IsAutoShape();
            const ShapeHit found = tested ? shape->PickEdge(mouse.Twips()) : ShapeHit();
            if (!found)
                continue;
            // Outside Subselection only a vertex is taken, and an edge or a control point under it hides what lies
            // behind.
            if (found.part != 0 && !IsSubselectMode())
                return {};
            // A shape ends its turn here or at one of the exits above, so the text handles below
            // are tested only for other objects.
            return PressHit::OnPart(*shape, found);
        }
        if (const int handle = HitTestTextBoxHandle(object, mouse.Twips()); handle != kNoHandle) {
            PressHit hit;
            hit.object = &object;
            hit.part = handle;
            return hit;
        }
    }
    return {};
}

PressHit CSelectTool::HitTestHandles(const CSymbolObj& container, const CDoublePoint& point) const
{
    if (GetHandleMode() == HandleMode::Disabled)
        return {};
    return OfferHandle(container.HitTest(point, true));
}

PressHit CSelectTool::OfferHandle(const HitResult& found) const
{
    PressHit hit;
    hit.object = found.object;
    // Without a handle the result still names the object, if there is one, and the caller takes
    // that as a hit on its body.
    if (found.handle == kNoHandle)
        return hit;

    const CSymbolObj& object = *found.object;
    const CDocObj& movie = *object.GetDocObj();
    const bool rotating = found.handle != kReshapePointHandle && movie.GetEditState().inRotateZone;
    // In Subselection a box handle counts as nothing at all, not even as the body, so the caller
    // goes on to look for an object under the pointer.
    if (movie.IsSubselecting())
        return {};
    // In transform mode the symbol of a single symbol editor offers no handles, but it can still
    // be hit as a body.
    if (IsTransformMode() && object.IsInSingleSymbolEditor())
        return hit;
    if (CanPerspective(object)) {
        hit.handle = found.handle;
    } else if (GetOnlyStretchDirection(object) && movie.CanUseCurrentInMode()) {
        // A box that follows its lines is stretched only along them; its other handles hit nothing at all.
        hit.handle = rotating ? kNoHandle : OfferedHandle(found.handle, GetOfferedHandles(object), false);
        if (hit.handle == kNoHandle)
            return {};
    } else {
        // A handle that is not offered here leaves the object in the result, so the press falls
        // through to the body.
        hit.handle = OfferedHandle(found.handle, GetOfferedHandles(object), rotating);
    }
    hit.inRotateZone = rotating;
    return hit;
}

const CSelectTool::CFrameMark* CSelectTool::HitFrameMark(const CDocObj& movie, QPoint point) const
{
    const CSymbolObj* current = movie.FindDeepestCurrentSymbol(false);
    if (!current || !current->IsTimelineObj() || !current->HasSelection() || !movie.IsEditingInsideSymbol())
        return nullptr;
    // Where marks overlap, the one recorded last wins.
    for (auto mark = m_frameMarks.rbegin(); mark != m_frameMarks.rend(); ++mark) {
        if (mark->object && !mark->object->IsLocked() && CDoublePoint(point - mark->pixel).Length() < kFrameMarkReach)
            return &*mark;
    }
    return nullptr;
}

CSymbolObj* CSelectTool::GoToFrameMark(const CDocObj& movie, QPoint point) const
{
    const CFrameMark* found = HitFrameMark(movie, point);
    if (!found)
        return nullptr;
    // Copied, because the pointer leads into m_frameMarks, which a redraw empties, and the calls
    // below can cause one.
    const CFrameMark mark = *found;
    if (mark.effect)
        mark.object->GetEffectList().SelectChildObject(mark.effect);
    CSceneObj* timeline = mark.object->GetParent()->FindTimelineAncestor();
    if (timeline->GetCurrentFrame() != mark.frame) {
        timeline->SetCurrentFrame(mark.frame, true);
        timeline->Invalidate();
    }
    return mark.object;
}

void CSelectTool::OnPress(ToolView& view, const MouseInput& mouse)
{
    // The hit is left untouched: with these keys held, the drag pans or zooms whatever lies under
    // the pointer.
    if (IsSpacePanOverride() || IsCtrlAndSpaceOverride())
        return;
    ResetHitResults();
    EndFeedback();
    m_sliceStart = {};
    CDocObj& movie = *view.GetDocObj();
    if (!movie.GetEditingTimelineWithFrames())
        return;
    const CDocUpdateBatch batch(&movie);
    const Container container = FindSelectingContainer(movie);
    // A selection inside the open group comes first. Without one, the press may pick a child of
    // the group, and only if that fails is the outer container tried, where the group itself is
    // selected.
    if (container.inner->HasSelection())
        PressWithSelection(view, mouse, *container.inner);
    else if (!PressWithoutSelection(view, mouse, container) && container.outer)
        PressWithSelection(view, mouse, *container.outer);

    const bool picksEditedSymbol = m_hit.handle == PressHit::kBody && m_hit.object->IsInSingleSymbolEditor();
    // A guide is taken only if the press hit no object. The symbol of a single symbol editor is
    // the exception: it can be picked anywhere, so a guide over it would otherwise be out of
    // reach.
    if (!m_hit.consumed && (!m_hit.object || picksEditedSymbol))
        m_hit.guide = HitTestGuide(view, mouse.point);
    view.UpdateOverlay();
}

bool CSelectTool::PressWithoutSelection(ToolView& view, const MouseInput& mouse, const Container& container)
{
    if (container.outer) {
        // The handles of the open group come before its children, so that a child lying under a
        // handle does not take the press.
        if (const PressHit hit = HitTestHandles(*container.outer, mouse.Twips()); hit.handle >= 0) {
            m_hit = hit;
            return true;
        }
    }
    CSymbolObj* object = FindObjectAt(*view.GetDocObj(), mouse);
    // A press on the open group itself is left to the caller, which then treats it as a press on a
    // selected object.
    if (!object || object == container.inner)
        return false;
    SelectByClick(*object, SelectHow::Replace);
    m_hit.selected = true;
    ArmMove(view, *object, ExtendsPoints(mouse));
    RefuseMoveIfDisabled(view);
    return true;
}

void CSelectTool::PressWithSelection(ToolView& view, const MouseInput& mouse, CSymbolObj& container)
{
    CDocObj& movie = *view.GetDocObj();
    m_hit = HitTestParts(container, mouse);
    if (m_hit.IsPart()) {
        PressOnPart(movie, mouse);
        return;
    }
    m_hit = HitTestHandles(container, mouse.Twips());
    // A handle is ready for the drag and leaves the selection alone. A negative value means the
    // body or nothing, which is sorted out below.
    if (m_hit.handle >= 0)
        return;
    // The hit is emptied at once, so that each early return below reports no object unless it has
    // set one.
    CSymbolObj* body = std::exchange(m_hit, {}).object;
    if (!body) {
        // Frame marks come before objects, so a mark can be clicked even where another object lies
        // under it.
        if (CSymbolObj* marked = GoToFrameMark(movie, mouse.point)) {
            m_hit.object = marked;
            m_hit.selected = true;
        } else if (CSymbolObj* object = FindObjectAt(movie, mouse)) {
            SelectByClick(*object, SelectHowFor(mouse));
            m_hit.selected = true;
            ArmMove(view, *object, ExtendsPoints(mouse));
            RefuseMoveIfDisabled(view);
        }
        return;
    }
    CSymbolObj* object = FindObjectAt(movie, mouse);
    if (!object)
        return;
    // A click on a selected object whose script is current makes the object itself current.
    const bool reselects = !IsToolCapturing() && GetSelectionKind(movie) == SelectionKind::Script;
    // A plain press on an object that is already selected changes nothing, so that a drag can move
    // the whole selection. With Shift the object is toggled out, but not while the tool is
    // capturing.
    if (!object->GetParent()->IsChildSelected(object) || (mouse.Shift() && !IsToolCapturing()) || reselects) {
        if (reselects)
            object->DeselectAll();
        // Alt with Shift picks the body alone.
        SelectByClick(*object, ExtendsPoints(mouse) || mouse.Ctrl() ? SelectHow::Toggle : SelectHow::Replace);
        m_hit.selected = true;
    }
    ClearPointSelection(movie);
    // Shift takes all the points, with Alt too.
    ArmMove(view, *object, mouse.Shift());
    // The click may just have toggled the object off, and then there is no move to refuse.
    if (object->GetParent()->IsChildSelected(object))
        RefuseMoveIfDisabled(view);
}

void CSelectTool::ArmMove(ToolView& view, CSymbolObj& object, bool takesPoints)
{
    m_hit.object = &object;
    m_hit.handle = PressHit::kBody;
    if (!IsSubselectMode())
        return;
    // A press without Shift drops the selected points, so that the object moves as a whole.
    if (!takesPoints)
        ClearPointSelection(*view.GetDocObj());
    // A shape that the click has let go keeps none of its points.
    else if (CGraphicObj* shape = m_hit.Shape())
        object.GetParent()->IsChildSelected(&object) ? SelectAllPointsOf(*shape) : DeselectPointsOf(*shape);
}

void CSelectTool::RefuseMoveIfDisabled(ToolView& view) const
{
    if (GetHandleMode() == HandleMode::Disabled)
        view.SetToolCursor(StageCursor::Refused);
}

void CSelectTool::PressOnPart(CDocObj& movie, const MouseInput& mouse)
{
    CGraphicObj* shape = m_hit.Shape();
    // Text handles and the control points of a curve need no change of selection; the hit alone is
    // enough for the drag.
    if (!shape || m_hit.part > 0)
        return;
    CShapeRecord& record = *m_hit.record;
    if (m_hit.IsEdge()) {
        PressOnEdge(movie, mouse);
    } else if (shape->GetShapeCore().IsAutoShape()) {
        ChangePointCount(*shape, record, mouse.Alt() ? -1 : 1);
    } else if (!record.IsMarked() || mouse.Shift()) {
        const SelectHow extending = IsToolCapturing() ? SelectHow::Add : SelectHow::Toggle;
        SelectPoint(movie, record, ExtendsPoints(mouse) ? extending : SelectHow::Replace);
        // The toggle has just let go of the point, so there is nothing to drag. Consumed keeps the
        // same press from picking a guide or opening a marquee.
        if (!record.IsMarked()) {
            ResetHitResults();
            m_hit.consumed = true;
        }
    }
}

void CSelectTool::PressOnEdge(CDocObj& movie, const MouseInput& mouse)
{
    CShapeRecord& end = *m_hit.record;
    // An edge is held by the record at its end, and it starts where the record before it ends.
    CShapeRecord& start = *end.GetPrevRecord();
    const bool anySelected = start.IsMarked() || end.IsMarked();
    // One selected end is enough for Shift to let go of both, so an edge with a single marked end
    // is deselected and not completed.
    if (anySelected && ExtendsPoints(mouse) && !IsToolCapturing()) {
        DeselectPoint(start);
        DeselectPoint(end);
        ResetHitResults();
        m_hit.consumed = true;
    } else {
        // A plain press on an edge with a selected end adds the other end and keeps the rest of
        // the selection, ready to be dragged. If neither end is selected, the edge replaces the
        // selection, unless Shift adds it.
        SelectEdge(movie, end, anySelected || ExtendsPoints(mouse) ? SelectHow::Add : SelectHow::Replace);
    }
}

} // namespace zanvo
