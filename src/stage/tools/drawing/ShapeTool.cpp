/*
 * Common steps behind the drawing tools. A new shape starts in MakeShape, detached from its owner
 * and styled from the document's scratch shape; once it has paths, FitToPaths settles its fill,
 * bounds and origin, and InsertShape records the undo step before the owner takes it over. The
 * click and drag handlers deal with shapes that are there already: a click picks up a style, a
 * drag switches the hit shape to its raw matrix and back. The edit state's toolTarget follows
 * along, set on activation and after a click, and cleared when an action is done.
 */
#include "stage/tools/drawing/ShapeTool.h"

#include "framework/look/Icons.h"
#include "model/symbol/SceneObj.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

void CShapeTool::OnActivateTool()
{
    OverridableTool::OnActivateTool();
    if (CDocObj* movie = GetWorkspace().GetActiveDocObj()) {
        const CDocUpdateBatch batch(movie);
        const WaitCursor wait;
        movie->GetEditState().toolTarget = movie->GetCurrentSymbol();
    }
}

void CShapeTool::OnActionDone(ToolView& view)
{
    const CDocUpdateBatch batch(view.GetDocObj());
    const WaitCursor wait;
    view.GetDocObj()->GetEditState().toolTarget = nullptr;
    OverridableTool::OnActionDone(view);
}

void CShapeTool::OnOwnClick(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    if (!timeline)
        return;
    const CDocUpdateBatch batch(timeline);
    CSymbolObj* target = timeline->FindDeepestCurrentSymbol(false);
    if (target->HasChildren()) {
        // The symbol editor shows one symbol, whose style is taken wherever the click falls.
        const CSymbolObj* clicked =
            target->IsSymbolEditor() ? target->GetSymbolAtPosition(0) : FindObjectAt(movie, mouse);
        if (clicked && clicked->IsGraphicObj())
            movie.PickUpStyleFrom(*clicked);
    }
    SelectObject(movie, target);
    target->DeselectAll();
    movie.InvalidateDeep();
    movie.GetEditState().toolTarget = target;
    movie.UpdateAllViews();
}

void CShapeTool::OnOwnBeginDrag(ToolView&, const MouseInput&)
{
    if (CGraphicObj* shape = m_hit.Shape())
        shape->SetMatrixRaw(true);
}

void CShapeTool::OnOwnEndDrag(ToolView& view, const MouseInput&)
{
    // The raw matrix is switched off on whatever m_hit names now, so m_hit has to stay the same
    // from the start of the drag to its end.
    if (CGraphicObj* shape = m_hit.Shape()) {
        const CDocUpdateBatch batch(shape);
        shape->SetMatrixRaw(false);
        view.GetDocObj()->InvalidateStageView();
    }
}

CShapeTool::NewShape CShapeTool::MakeShape(CSymbolObj& owner, Contour contour)
{
    const CGraphicObj& model = owner.GetDocObj()->GetScratchGraphicObj();
    NewShape shape{std::make_unique<CGraphicObj>(&owner), {}};
    shape.object->CopyFrom(model, false);
    // The placement of the scratch shape must not carry over to the new one.
    shape.object->SetMatrix({});
    CShapeCore& core = shape.object->GetShapeCore();
    core.SetFillOverlaps(model.GetShapeCore().GetFillOverlaps());
    CShapeWithStyle& layer = core.AddShape();
    // A default without line and fill gives an open contour an opaque black line, while a closed
    // one ends up with neither style.
    if (const CLineStyle* line = model.GetShapeCore().GetFirstLineStyle())
        shape.styles.line = layer.Lines().AddCopy(*line);
    else if (contour == Contour::Open)
        shape.styles.line = layer.Lines().AddNew(CColor(0, 0, 0, 255));
    if (const CFillStyle* fill = model.GetShapeCore().GetFirstFillStyle(); fill && contour == Contour::Closed)
        shape.styles.fill0 = layer.Fills().AddCopy(*fill);
    return shape;
}

void CShapeTool::FitToPaths(CGraphicObj& shape)
{
    // A tiled bitmap keeps its own tile size and is not stretched over the paths.
    if (CFillStyle* fill = shape.GetShapeCore().GetFirstFillStyle(); fill && !fill->IsTiledBitmap())
        shape.GetShapeCore().FitFills(fill);
    shape.InvalidateBounds();
    shape.CenterOrigin();
    shape.RefreshGraphicShapes(true);
}

CZanvoObj& CShapeTool::CurrentSceneOf(CSymbolObj& owner)
{
    CSceneObj* scene = owner.GetDocObj() ? owner.GetDocObj()->GetCurrentScene() : nullptr;
    return scene ? static_cast<CZanvoObj&>(*scene) : owner;
}

CGraphicObj& CShapeTool::InsertShape(CZanvoObj& recorder, CSymbolObj& owner, std::unique_ptr<CGraphicObj> shape,
                                     const QString& undoText, const CZanvoObj& named)
{
    // Recorded while the owner is still without the shape, so that undo leads back to that state.
    // The returned reference stays usable after the move because the owner now holds the shape.
    recorder.RecordUndo(undoText + named.GetDisplayName());
    CGraphicObj& added = *owner.InsertChildFirst(std::move(shape));
    owner.SelectChildObject(&added);
    owner.GetDocObj()->ApplyDefaultTransformPoints();
    owner.UpdateAllViews();
    return added;
}

} // namespace zanvo
