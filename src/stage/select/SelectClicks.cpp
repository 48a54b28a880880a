#include "framework/look/Icons.h"
#include "framework/standard/EditGuideDlg.h"
#include "model/symbol/SceneObj.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/select/SelectTool.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_EDITING_GUIDELINE, 0, "Editing Guideline");

void ShowLinkTarget(CDocObj& movie, CZanvoObj& target)
{
    if (target.IsInContentList() && target.AsSymbol())
        movie.OpenInSymbolEditor(*target.AsSymbol());
    else
        SelectObject(movie, &target);
}

} // namespace

void EditGuide(CDocObj& movie, GuideRef ref, QWidget* parent)
{
    const CGuideLine* found = movie.GetGuide(ref.index, ref.documentLevel);
    if (!found)
        return;
    const CGuideLine before = *found;
    CEditGuideDlg dialog({.position = before.position / kTwipsPerPixel,
                          .horizontal = before.horizontal,
                          .editsExisting = true,
                          .offersAcrossScenes = !movie.IsSymbolEditorOpen(),
                          .acrossScenes = ref.documentLevel},
                         parent);
    // The dialog shows hundredths of a pixel; a guide between them stays where it is unless the value is edited.
    const double shown = dialog.Position();
    if (!dialog.DoModal())
        return;
    const double position = dialog.Position() * kTwipsPerPixel;
    const bool changesLevel = dialog.IsAcrossScenes() != ref.documentLevel;
    if (!changesLevel && (dialog.Position() == shown || position == before.position))
        return;

    const CDocUpdateBatch batch(&movie);
    movie.RecordDocumentUndo(IDS_UNDO_EDITING_GUIDELINE);
    if (changesLevel) {
        movie.AddGuide(before.horizontal, position, false, !ref.documentLevel);
        movie.RemoveGuide(ref.index, ref.documentLevel, false);
    } else {
        movie.GetGuide(ref.index, ref.documentLevel)->position = position;
    }
    movie.UpdateAllViews();
}

void CSelectTool::OnClick(ToolView& view, const MouseInput& mouse)
{
    if (IsCtrlAndSpaceOverride()) {
        ZoomAtPoint(view, mouse);
        return;
    }
    if (IsSpacePanOverride() || m_hit.guide || m_hit.IsPart() || m_hit.handle >= 0 || m_hit.selected || m_hit.consumed)
        return;
    CDocObj& movie = *view.GetDocObj();
    // A clip that is opened in place is the timeline here: a click on empty space takes its selection and leaves
    // the clip open and current, however often it comes.
    CSceneObj* timeline = movie.GetEditingTimeline();
    if (!timeline || !timeline->FindDeepestCurrentSymbol(false)->HasSelection())
        return;
    const CDocUpdateBatch batch(&movie);
    if (m_hit.object) {
        CSymbolObj& object = *m_hit.object;
        SelectByClick(object, SelectHowFor(mouse));
        if (CGraphicObj* shape = m_hit.Shape()) {
            const bool takesPoints = IsSubselectMode() && mouse.Shift() && object.GetParent()->IsChildSelected(&object);
            takesPoints ? SelectAllPointsOf(*shape) : DeselectPointsOf(*shape);
        }
        timeline->InvalidateDeep();
    } else if (!mouse.Shift()) {
        timeline->DeselectAll();
        ClearPointSelection(movie);
        timeline->Invalidate();
    }
}

void CSelectTool::OnDoubleClick(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    if (const auto guide = HitTestGuide(view, mouse.point)) {
        EditGuide(movie, *guide, view.GetCanvas());
        return;
    }
    // The clicks of the double click have already zoomed or done nothing.
    if (IsCtrlAndSpaceOverride() || IsSpacePanOverride())
        return;

    const CDocUpdateBatch batch(&movie);
    const WaitCursor wait;
    const CSceneObj& timeline = *movie.GetEditingTimelineWithFrames();
    const bool onNothing =
        m_hit.handle < 0 && !m_hit.IsPart() && !timeline.FindObjectAtPoint(CDoublePoint(mouse.point));
    if (onNothing && (timeline.IsSymbolEditor() || timeline.IsInSingleSymbolEditor()))
        movie.CloseSymbolEditor();
    else if (m_hit.Shape() && m_hit.record && (m_hit.part == 0 || m_hit.IsEdge()))
        InsertVertexAtHit();
    else if (m_hit.object && m_hit.handle == kReshapePointHandle)
        ResetRefPoints();
    else
        OpenCurrentObject(view, mouse);
}

void CSelectTool::InsertVertexAtHit()
{
    CGraphicObj& shape = *m_hit.Shape();
    CEdge* arriving = m_hit.record->AsEdge();
    // The start of a path takes a vertex only where an edge closes the path there; the new one goes where the
    // user clicked, on the edge that leaves it.
    CEdge* edge = arriving ? arriving : m_hit.record->FindLinkedEdge() ? m_hit.record->GetLeavingEdge() : nullptr;
    if (!edge)
        return;
    shape.RecordUndo("Add vertex for " + shape.GetDisplayName());
    shape.GetShapeCore().BakeTransform();
    edge->SplitAt(m_hit.IsEdge() ? m_hit.parameter : arriving ? 1 : 0);
    shape.UpdateAllViews();
    ResetHitResults();
}

void CSelectTool::ResetRefPoints()
{
    CSymbolObj& object = *m_hit.object;
    if (!object.GetDocObj())
        return;
    object.RecordUndo("Reset reference point for " + object.GetDisplayName());
    if (object.GetReshapeRefPointType() == kRefOrigin) {
        // The reshape point is measured from the origin, a custom reference point from the centre.
        object.SetCustomRefPoint(object.GetReshapeRefPoint() - object.GetBounds().GetCenter(), true);
        object.SetRefPointType(kRefCustom, true);
        object.SetCustomReshapeRefPoint(object.GetRefPoint());
    } else {
        object.SetRefPointType(object.GetReshapeRefPointType(), true);
        object.SetCustomRefPoint(object.GetCustomReshapeRefPoint(), true);
    }
    object.UpdateAllViews();
}

void CSelectTool::OpenCurrentObject(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    CSymbolObj* current = movie.GetCurrentSymbol();
    if (!current)
        return;
    CSymbolObj& object = *current;
    SelectObject(movie, &object);
    if (object.HasLinkName()) {
        if (CZanvoObj* target = object.GetLinkTarget())
            ShowLinkTarget(movie, *target);
    } else if (object.IsTextObj()) {
        Commands().Run(ID_TOOL_TEXT);
    } else if (object.IsGraphicObj()) {
        Commands().Run(ID_TOOL_SUBSELECTION);
    } else {
        // With the option on, a clip that opens shows its own timeline; the clip sees to that.
        const bool opens = !object.IsExpanded();
        object.SetExpandedRecursive(opens || object.IsSceneObj(), false);
        movie.UpdateAllViews();
        // Pressed anew inside what has just opened: holding on drags what lies there, letting go is its click.
        if (opens && !GetOptionOpenSpriteOnDoubleClick())
            OnLButtonDown(view, mouse);
        Commands().Run(ID_EDIT_PROPERTIES);
    }
}

} // namespace zanvo
