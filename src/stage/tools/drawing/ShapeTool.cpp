#include "stage/tools/drawing/ShapeTool.h"

#include "model/symbol/SceneObj.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

void CShapeTool::OnActivateTool()
{
    OverridableTool::OnActivateTool();
    if (CDocObj* movie = GetWorkspace().GetActiveDocObj())
        movie->GetEditState().toolTarget = movie->GetCurrentSymbol();
}

void CShapeTool::OnActionDone(ToolView& view)
{
    view.GetDocObj()->GetEditState().toolTarget = nullptr;
    OverridableTool::OnActionDone(view);
}

void CShapeTool::OnOwnClick(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    const CDocUpdateBatch batch(&movie);
    if (const CSymbolObj* clicked = FindObjectAt(movie, mouse); clicked && clicked->IsGraphicObj())
        movie.PickUpStyleFrom(*clicked);
    CSymbolObj* target = movie.GetEditingTimelineWithFrames()->FindDeepestCurrentSymbol(false);
    SelectObject(movie, target);
    target->DeselectAll();
    movie.GetEditState().toolTarget = target;
    movie.UpdateAllViews();
}

CShapeTool::NewShape CShapeTool::MakeShape(CSymbolObj& owner, Contour contour)
{
    const CGraphicObj& model = owner.GetDocObj()->GetScratchGraphicObj();
    NewShape shape{std::make_unique<CGraphicObj>(&owner), {}};
    shape.object->CopyFrom(model, false);
    shape.object->SetMatrix({});
    CShapeCore& core = shape.object->GetShapeCore();
    core.SetFillOverlaps(model.GetShapeCore().GetFillOverlaps());
    CShapeWithStyle& layer = core.AddShape();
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
    if (CFillStyle* fill = shape.GetShapeCore().GetFirstFillStyle(); fill && !fill->IsTiledBitmap())
        shape.GetShapeCore().FitFills(fill);
    shape.InvalidateBounds();
    shape.CenterOrigin();
}

CGraphicObj& CShapeTool::InsertShape(CSymbolObj& owner, std::unique_ptr<CGraphicObj> shape, const QString& undoText)
{
    owner.RecordUndo(undoText + owner.GetDisplayName());
    CGraphicObj& added = *owner.InsertChildFirst(std::move(shape));
    owner.SelectChildObject(&added);
    owner.GetDocObj()->ApplyDefaultTransformPoints();
    owner.UpdateAllViews();
    return added;
}

} // namespace zanvo
