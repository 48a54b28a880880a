/*
 * Runs the drag that follows a press with the selection tool. OnBeginDrag looks at the hit that
 * the press left in m_hit and starts one kind of drag: a pan, a stage resize, a marquee, a guide,
 * a point or a handle. OnDrag then passes each mouse move to whichever of these is running, and
 * OnEndDrag commits the result and resets the hit. A handle drag lives in m_transform and a point
 * drag in m_draggingPoint; a marquee lives in m_feedback. Undo is recorded at the start of a
 * handle or guide drag, before anything changes.
 */
#include "framework/look/Icons.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "model/symbol/TransformGroup.h"
#include "stage/select/SelectTool.h"
#include "stage/select/TransformDrag.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_HANDLES_RESIZE, 0,
           "Dragging handles changes the size rather than scaling, stroke and text widths stay the same");
ZANVO_TEXT(IDS_HANDLES_SCALE, 0, "Dragging handles changes the scale rather than resizes");

} // namespace

void CSelectTool::BeginFeedback(Feedback kind, QPoint anchor)
{
    // The end stays empty until the first drag step, so a press without movement draws no
    // feedback.
    m_feedback = {kind, anchor, std::nullopt};
}

void CSelectTool::DrawMarqueeFeedback(ToolView& view, QPoint end)
{
    if (!m_feedback || m_feedback->kind != Feedback::Marquee)
        return;
    m_feedback->end = end;
    view.UpdateOverlay();
}

void CSelectTool::DrawRubberLine(ToolView& view, std::optional<QPoint> end)
{
    if (!m_feedback || m_feedback->kind != Feedback::RubberLine)
        return;
    m_feedback->end = end;
    view.UpdateOverlay();
}

void CSelectTool::OnAutoScroll(ToolView&, QPoint step)
{
    // The anchor is kept in view pixels. When the view scrolls under the pointer it has to move by
    // the same step, or the marquee would no longer start at the place on the stage that was
    // pressed.
    if (m_feedback)
        m_feedback->anchor += step;
}

void CSelectTool::OnBeginDrag(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    m_draggingPoint = false;
    // A redraw since the press may have dissolved the group that the press has hit.
    CTransformGroup::Instance().Build(movie);
    // The order of the tests is the priority: the key overrides win over whatever the press hit, a
    // guide wins over an object, and a part of an object wins over its handles. The stage handles
    // and the marquee come last, for a press that hit no object. A press that only deselected
    // points is marked as consumed and must not open a marquee.
    if (IsSpacePanOverride()) {
        BeginPanOrStageResize(view, mouse);
    } else if (IsCtrlAndSpaceOverride()) {
        BeginFeedback(Feedback::Marquee, mouse.point);
        view.SetToolCursor(StageCursor::Cross);
    } else if (m_hit.guide) {
        if (m_hit.guide->documentLevel)
            movie.RecordDocumentUndo("Dragging Global Guideline");
        else
            movie.GetEditingTimelineWithFrames()->RecordUndo("Dragging Local Guideline");
        view.BeginGuideDrag(*m_hit.guide);
    } else if (m_hit.object && m_hit.IsPart()) {
        BeginPointDrag(mouse);
    } else if (m_hit.object) {
        BeginHandleDrag(view, mouse);
    } else if (const int handle = HitTestStageHandle(view, mouse.point); handle != kNoHandle) {
        m_stageResize = StageResize::BeginStageResize(view, handle);
    } else if (!m_hit.consumed) {
        BeginFeedback(Feedback::Marquee, mouse.point);
        view.SetToolCursor(StageCursor::Cross);
    }
}

void CSelectTool::BeginHandleDrag(ToolView& view, const MouseInput& mouse)
{
    CSymbolObj* container = m_hit.object->GetParentSymbol();
    const bool onGroup = CTransformGroup::IsGroupObject(m_hit.object);
    if (!container || (!onGroup && !container->IsChildSelected(m_hit.object)))
        return;
    const TransformDrag::Kind kind = TransformDrag::KindFor(m_hit);
    // No TransformDrag is made for a refused drag, so the later drag steps find nothing to move.
    if (GetHandleMode() == HandleMode::Disabled || !TransformDrag::IsAllowed(kind, *container)) {
        view.SetToolCursor(StageCursor::Refused);
        return;
    }

    const CDocUpdateBatch batch(container);
    // Many desktops take a press with Alt for themselves, so Alt may also follow the press.
    const bool alt = mouse.Alt() || view.GetPointer().Alt();
    const bool duplicates =
        kind == TransformDrag::Kind::Move && alt && !container->IsButtonObj() && !container->AreChildrenReadOnly();
    // The reference point and the perspective belong to the one object that was hit. Even with
    // several objects selected, undo for these two kinds covers that object alone. Any other kind
    // moves the whole selection, and duplicating adds children, so these record the container.
    const bool alone = kind == TransformDrag::Kind::RefPoint || kind == TransformDrag::Kind::Perspective;
    if (duplicates || onGroup || (!alone && container->HasMultipleSelection()))
        container->RecordUndo("Drag handle within for " + container->GetDisplayName());
    else
        m_hit.object->RecordUndo("Drag handle for " + m_hit.object->GetDisplayName());
    if (duplicates) {
        view.SetToolCursor(StageCursor::Duplicate);
        DuplicateSelection(*container);
    }
    // This has to come after the duplication, which points m_hit.object at the copy; otherwise the
    // drag would be built on the source instead.
    m_transform = std::make_unique<TransformDrag>(kind, *m_hit.object, m_hit.handle, MapToObject(*container, mouse));
    // Whether a handle resizes or scales depends on the mode and on what is edited, so the status bar says which.
    if (kind == TransformDrag::Kind::Scale)
        GetWorkspace().ShowStatus(container->GetDocObj()->CanUseCurrentInMode() ? IDS_HANDLES_RESIZE.Text()
                                                                                : IDS_HANDLES_SCALE.Text());
}

void CSelectTool::DuplicateSelection(CSymbolObj& container)
{
    const CSymbolEditScope scope(&container);
    CZanvoObj::SelectionList copies;
    for (CSymbolObj* source : GetSelectedSymbols(container)) {
        // Cleared before the copy is made, so that the source's inner selection is not there to be
        // duplicated.
        source->DeselectAll();
        CSymbolObj* copy = container.InsertChildBefore(container.GetChildPosition(source), source->Duplicate());
        container.GetDocObj()->MakeInstanceNameUnique(*copy);
        copies.push_back(copy);
        // The drag goes on with the copy, while the source stays where it was.
        if (source == m_hit.object)
            m_hit.object = copy;
    }
    container.SelectObjects(copies);
    container.UpdateAllViews();
}

bool CSelectTool::MovesBothRefPoints(const CSymbolObj& object, const MouseInput& mouse)
{
    // An object linked to a library item keeps its reference point wherever the reshape point goes.
    return (!object.GetDocObj()->CanStartSelectionCommand() || RefPointLinkFlag() || mouse.Alt()) &&
           !object.HasLinkName();
}

// Dragging only the reference point does not count, since the object itself stays put. Its handles
// therefore remain visible, and the outline options treat it as if no drag were running.
bool CSelectTool::IsTransforming() const
{
    return m_transform && m_transform->GetKind() != TransformDrag::Kind::RefPoint;
}

void CSelectTool::OnDrag(ToolView& view, const MouseInput& mouse)
{
    if (m_pan || m_stageResize) {
        PanOrStageResizeDrag(view, mouse);
    } else if (m_feedback) {
        // DrawMarqueeFeedback ignores feedback of any other kind, so a rubber line is left alone
        // here.
        DrawMarqueeFeedback(view, mouse.point);
    } else if (m_transform) {
        HandleDragStep(view, mouse);
    } else if (m_draggingPoint && m_hit.object) {
        PointDragStep(mouse);
        view.GetDocObj()->InvalidateStageView();
        view.GetDocObj()->RefreshLive();
    }
}

void CSelectTool::HandleDragStep(ToolView& view, const MouseInput& mouse)
{
    // Tested first, because the lines below use m_hit.object and its parent without any check of
    // their own.
    if (!m_transform->IsIntact())
        return;
    const CSymbolObj& container = *m_hit.object->GetParentSymbol();
    // A body move has a negative handle and starts from the unsnapped point; BodyMoveStep works
    // out the final position, which is then the one shown.
    CDoublePoint point = m_hit.handle < 0 ? MapToObject(container, mouse) : MapAndSnap(container, mouse);
    if (m_hit.handle == kReshapePointHandle) {
        m_transform->MoveRefPoint(point, MovesBothRefPoints(*m_hit.object, mouse));
    } else if (m_hit.handle >= 0) {
        ShowPosition(point);
        m_transform->DragHandle(point, mouse);
        view.SetToolCursor(GetHandleCursor(m_hit, mouse));
    } else {
        point = m_transform->BodyMoveStep(point, mouse);
        ShowPosition(point);
        ShowDragDistance(point - m_transform->GetStartPoint());
    }
    view.GetDocObj()->RefreshLive();
    view.UpdateOverlay();
}

void CSelectTool::OnEndDrag(ToolView& view, const MouseInput& mouse)
{
    // Both kinds of drag are taken out of the members before anything is committed. A redraw
    // during the commit then sees no drag running, and neither can be committed twice.
    const std::unique_ptr<TransformDrag> transform = std::move(m_transform);
    const bool draggedPoint = std::exchange(m_draggingPoint, false);
    // The distance of the drag is stale once the button is up.
    GetWorkspace().ShowStatus({});
    if (m_pan || m_stageResize) {
        // Pans and stage resizes end here, without touching the selection or any object.
        EndStageResizeIfAny(view);
    } else if (IsCtrlAndSpaceOverride()) {
        ZoomToFeedback(view, mouse);
    } else if (CDocObj* document = view.GetDocObj()) {
        CDocObj& movie = *document;
        const CDocUpdateBatch batch(&movie);
        const WaitCursor wait;
        if (m_feedback) {
            SelectInMarquee(movie, mouse);
        } else if (transform || draggedPoint) {
            CSymbolObj* container = movie.FindDeepestCurrentSymbol(false);
            {
                const CSymbolEditScope scope(container);
                transform ? transform->Commit() : CommitPointDrag(*container);
            }
            const CSymbolObj* timeline = movie.GetEditingTimelineWithFrames();
            // Walks from the innermost current symbol up to the timeline, which is left out. For a
            // group within a group on the timeline this handles the inner group, then the outer
            // one. It runs after the edit scope has closed, once the new matrices are in place.
            for (; container && container != timeline; container = container->GetParentSymbol())
                container->MoveOriginToRefPointIfEditable();
            movie.InvalidateStageView();
        }
    }
    // The marquee and the zoom read m_feedback, so it may be cleared only now.
    ResetHitResults();
    EndFeedback();
}

void CSelectTool::CommitPointDrag(CSymbolObj& container)
{
    for (CSymbolObj* object : GetSelectedSymbols(container)) {
        if (!object->HasDragMatrix())
            continue;
        const CMatrix3 dragged = object->GetDragMatrix();
        // The drag matrix is only a preview. It is read first and then made invalid, so that the
        // object no longer shows it on top of the committed result.
        object->SetDragMatrix(CMatrix3::Invalid());
        auto* shape = dynamic_cast<CGraphicObj*>(object);
        if (shape && HasSelectedPoints(*shape))
            MoveSelectedPointsOf(*shape, dragged.Concatenated(shape->GetMatrixAtCurrentFrame().GetInverse()));
        else
            object->SetMatrixAtCurrentFrame(dragged);
    }
    CTransformGroup::Instance().Clear(false);
}

// Moving some points changes the bounds, which the reference points keep their places beside: each one that a
// place of the bounds gave is stored where it lay.
void CSelectTool::MoveSelectedPointsOf(CGraphicObj& shape, const CMatrix3& change)
{
    if (shape.GetReshapeRefPointType() != kRefCustom)
        shape.SetReshapeRefPointType(kRefOrigin);
    const bool refPointFollowsBounds = shape.GetRefPointType() != kRefCustom;
    // Read before the points move, because afterwards the same place of the bounds may lie
    // elsewhere.
    const CDoublePoint refPoint = shape.GetRefPoint();
    TransformSelectedPoints(shape, change);
    if (refPointFollowsBounds) {
        // A custom reference point is stored as an offset from the centre of the bounds, here the
        // new bounds. If the point lay at x = 0 and the centre is now at x = 50, the offset is -50
        // and the point stays at 0.
        shape.SetCustomRefPointRaw(refPoint - shape.GetBounds().GetCenter());
        shape.SetRefPointType(kRefCustom, false);
    }
}

void CSelectTool::SelectInMarquee(CDocObj& movie, const MouseInput& mouse)
{
    // The anchor is in pixels and the rectangle in twips, so it is scaled to match the mouse
    // position.
    const CDoubleRect marquee(CDoublePoint(m_feedback->anchor).Scaled(kTwipsPerPixel), mouse.Twips());
    // Subselection takes what the marquee merely touches, whatever the option says.
    const bool whollyInside = !IsSubselectMode() && kOptionSelectCompletelyWithin.Get();
    const Container container = FindSelectingContainer(movie);
    // The outer container gets its turn only if the marquee found nothing among the children of
    // the open group.
    if (container.inner->SelectChildrenInRect(marquee, whollyInside, mouse.Shift()) == 0 && container.outer)
        container.outer->SelectChildrenInRect(marquee, whollyInside, mouse.Shift());
    // Outside Subselection the points stay as they were, so that they can still be dragged there.
    if (IsSubselectMode())
        SelectPointsInRect(movie, marquee, mouse.Shift() && !mouse.Alt() ? SelectHow::Toggle : SelectHow::Replace);
}

} // namespace zanvo
