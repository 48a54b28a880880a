/*
 * Handles which objects are selected on the stage and which points of the selected shapes are
 * marked, and moves or transforms those points. The point selection has no list of its own: it
 * lives as marks on the shape records, so the queries walk the layers of the selected shapes to
 * find it. GetSelectedShapes decides which shapes take part, and ForEachPoint keeps auto-shapes
 * out of the marking. ChangePointCount works the other way round and accepts only stars and
 * polygons that are auto-shapes.
 */
#include "model/editing/StageSelection.h"

#include "model/DocObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"

namespace zanvo {

namespace {

template <class Visit>
void ForEachPoint(const CGraphicObj& shape, Visit visit)
{
    if (shape.GetShapeCore().IsAutoShape())
        return;
    for (const auto& layer : shape.GetShapeCore().GetLayers()) {
        for (const auto& record : *layer)
            visit(*record);
    }
}

// Use this to change a single point: marking one seam record without its twin would let the two
// ends of a closed path move apart.
void Mark(CShapeRecord& record, bool marked)
{
    record.SetMarked(marked);
    if (CShapeRecord* twin = record.GetSeamTwin())
        twin->SetMarked(marked);
}

// The inner point of a star keeps its place among the sectors when their number changes.
void MoveInnerPoint(const CShapeRecords& points, int oldCount, int newCount)
{
    enum { kFrom, kTo, kCenter, kOuter, kInner };
    if (points.GetCount() <= kInner)
        return;
    const CDoublePoint frame = points.GetAt(kTo)->GetAnchor() - points.GetAt(kFrom)->GetAnchor();
    const CDoublePoint center = points.GetAt(kCenter)->GetAnchor();
    const auto onCircle = [&](int index) { return (points.GetAt(index)->GetAnchor() - center.ToPoint()); };
    // Dividing by the frame takes out the star's stretch, so that equal sectors span equal angles;
    // the result is multiplied by the frame again at the end.
    const CDoublePoint inner = CDoublePoint(onCircle(kInner)).DivideByPoint(frame);
    const double start = CDoublePoint(onCircle(kOuter)).DivideByPoint(frame).AngleDegrees();
    const double sectors = (inner.AngleDegrees() - start) * oldCount / 360;
    const int whole = RoundToInt(sectors);
    // Only the whole part is scaled to the new count, while the fraction within the sector is
    // kept. Going from 5 to 6 points with a start of 0 and the inner point at 90 degrees, 1.25
    // sectors split into 1 and 0.25; 6 * 1 / 5 rounds to 1, and 1.25 sectors of 60 degrees give
    // 75.
    const double angle = start + (RoundToInt(1.0 * newCount * whole / oldCount) + sectors - whole) * 360 / newCount;
    const CDoublePoint moved = CMatrix3::Rotation(angle).TransformVector({inner.Length(), 0});
    points.GetAt(kInner)->SetAnchor((center + moved * frame).ToPoint());
}

} // namespace

void SelectByClick(CZanvoObj& object, SelectHow how)
{
    CZanvoObj* parent = object.GetParent();
    if (!parent)
        return;
    switch (how) {
    case SelectHow::Replace: parent->SelectChildObject(&object); break;
    case SelectHow::Add: parent->MakeCurrentChild(&object); break;
    case SelectHow::Toggle: parent->ToggleChildSelection(&object); break;
    }
}

// Selected objects that are not symbols are dropped, so the result can be shorter than the
// selection.
std::vector<CSymbolObj*> GetSelectedSymbols(const CZanvoObj& owner)
{
    std::vector<CSymbolObj*> symbols;
    for (const CZanvoObj* selected : owner.GetSelection()) {
        if (CSymbolObj* symbol = selected->AsSymbol())
            symbols.push_back(symbol);
    }
    return symbols;
}

std::vector<CGraphicObj*> GetSelectedShapes(const CDocObj& movie)
{
    std::vector<CGraphicObj*> shapes;
    if (const CSymbolObj* owner = movie.FindDeepestCurrentSymbol(false)) {
        for (CZanvoObj* selected : owner->GetSelection()) {
            if (selected->IsGraphicObj() && !selected->IsLocked())
                shapes.push_back(static_cast<CGraphicObj*>(selected));
        }
    }
    return shapes;
}

// Asks the layers directly, without a test for auto-shapes, and so relies on their records never
// being marked.
bool HasSelectedPoints(const CGraphicObj& shape)
{
    return std::ranges::any_of(shape.GetShapeCore().GetLayers(),
                               [](const auto& layer) { return layer->HasMarkedRecords(); });
}

bool HasSelectedPoints(const CDocObj& movie)
{
    return std::ranges::any_of(GetSelectedShapes(movie), [](CGraphicObj* shape) { return HasSelectedPoints(*shape); });
}

// A selected seam point appears twice, once for each of its records.
std::vector<CShapeRecord*> GetSelectedPoints(const CDocObj& movie)
{
    std::vector<CShapeRecord*> records;
    for (const CGraphicObj* shape : GetSelectedShapes(movie)) {
        ForEachPoint(*shape, [&](CShapeRecord& record) {
            if (record.IsMarked())
                records.push_back(&record);
        });
    }
    return records;
}

// Goes through the whole current scene rather than the selected shapes, so marks on shapes that
// are no longer selected are cleared too.
void ClearPointSelection(CDocObj& movie)
{
    if (CSceneObj* scene = movie.GetCurrentScene()) {
        scene->ForEachObject([](CZanvoObj& object) {
            if (object.IsGraphicObj())
                DeselectPointsOf(static_cast<CGraphicObj&>(object));
        });
    }
}

void SelectPoint(CDocObj& movie, CShapeRecord& record, SelectHow how)
{
    const auto* core = record.FindAncestor<CShapeCore>();
    // Leaves before the clearing below, so that picking a handle of an auto-shape keeps the
    // present point selection.
    if (core && core->IsAutoShape())
        return;
    if (how == SelectHow::Replace)
        ClearPointSelection(movie);
    Mark(record, how != SelectHow::Toggle || !record.IsMarked());
}

void DeselectPoint(CShapeRecord& record)
{
    Mark(record, false);
}

void SelectEdge(CDocObj& movie, CShapeRecord& edge, SelectHow how)
{
    SelectPoint(movie, edge, how);
    // An edge record stands for the end of its edge, and the record before it for the start. The
    // start copies the resulting mark instead of toggling by itself, so both ends agree even if
    // only one was marked before. It must come after SelectPoint, which may clear all marks.
    if (CShapeRecord* start = edge.IsEdge() ? edge.GetPrevRecord() : nullptr)
        Mark(*start, edge.IsMarked());
}

void SelectAllPointsOf(CGraphicObj& shape)
{
    // Every record is visited, so seam twins are marked without the help of Mark.
    ForEachPoint(shape, [](CShapeRecord& record) { record.SetMarked(true); });
}

void DeselectPointsOf(CGraphicObj& shape)
{
    ForEachPoint(shape, [](CShapeRecord& record) { record.SetMarked(false); });
}

void SelectPointsInRect(CDocObj& movie, const CDoubleRect& rect, SelectHow how)
{
    if (how == SelectHow::Replace)
        ClearPointSelection(movie);
    for (const CGraphicObj* shape : GetSelectedShapes(movie)) {
        const CMatrix3 toStage = shape->GetStageMatrix();
        // The records at a seam lie on one spot, so each is met by itself.
        ForEachPoint(*shape, [&](CShapeRecord& record) {
            // Mark would also set the twin here, and a toggle would then be undone when the twin's
            // own turn came.
            if (rect.PtInRect(toStage.TransformPoint(record.GetPoint(0))))
                record.SetMarked(how != SelectHow::Toggle || !record.IsMarked());
        });
    }
}

void TransformSelectedPoints(CGraphicObj& shape, const CMatrix3& change)
{
    shape.GetShapeCore().BakeTransform();
    const CDoublePoint before = shape.GetBounds().GetCenter();
    shape.GetShapeCore().ApplyMatrixToMarked(change);
    // Without this, the centre read next could still be the one from before the change.
    shape.InvalidateBounds();
    // Custom reference points are held relative to the centre of the bounds, so they shift against
    // its movement. If the centre goes from 50 to 60, an offset of 20 becomes 10 and the point
    // stays at 70.
    const CDoublePoint shift = before - shape.GetBounds().GetCenter();
    if (shape.GetReshapeRefPointType() == kRefCustom)
        shape.SetCustomReshapeRefPoint(shape.GetCustomReshapeRefPoint() + shift);
    if (shape.GetRefPointType() == kRefCustom)
        shape.SetCustomRefPointRaw(shape.GetCustomRefPoint() + shift);
}

void MoveSelectedPoints(CDocObj& movie, const CDoublePoint& step)
{
    for (CGraphicObj* shape : GetSelectedShapes(movie)) {
        if (HasSelectedPoints(*shape))
            TransformSelectedPoints(*shape, CMatrix3::Translation(step));
    }
}

void PreviewMoveSelectedPoints(CDocObj& movie, const CDoublePoint& step)
{
    for (CGraphicObj* shape : GetSelectedShapes(movie)) {
        // The step comes before the shape's own matrix because it is given in the shape's space.
        // No record is changed.
        if (HasSelectedPoints(*shape))
            shape->SetDragMatrix(CMatrix3::Translation(step).Concatenated(shape->GetMatrixAtCurrentFrame()));
    }
}

bool ChangePointCount(CGraphicObj& shape, CShapeRecord& center, int change)
{
    const AutoShapeKind kind = shape.GetShapeCore().GetAutoShapeKind();
    const int count = center.GetVertexType();
    const int wanted = count + change;
    // The count must be positive, as MoveInnerPoint divides by it. All refusals come before
    // RecordUndo, so a refused change leaves no undo entry.
    if ((kind != AutoShapeKind::Star && kind != AutoShapeKind::Polygon) || count <= 0 ||
        wanted < CAutoShaper::kMinPointCount || wanted > CAutoShaper::kMaxPointCount)
        return false;
    shape.RecordUndo("Change number of points for " + shape.GetDisplayName());
    if (kind == AutoShapeKind::Star)
        MoveInnerPoint(*center.GetRecords(), count, wanted);
    center.StoreVertexType(wanted);
    shape.InvalidateBounds();
    shape.UpdateAllViews();
    return true;
}

} // namespace zanvo
