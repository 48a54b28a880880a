#include "stage/tools/drawing/PolyTool.h"

#include "model/editing/Snapping.h"
#include "model/symbol/SceneObj.h"
#include "stage/select/PathEditing.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_ADD_VERTEX, 0, "Add vertex to ");
ZANVO_TEXT(IDS_UNDO_SELECT_VERTEX, 0, "Select vertex in ");
ZANVO_TEXT(IDS_UNDO_DELETE_VERTEX, 0, "Delete vertex from ");
ZANVO_TEXT(IDS_UNDO_DELETE_PATH, 0, "Delete path from ");

const bool kRegistered = RegisterTool<CPolyTool>(ToolId::Pen);

CShapeWithStyle& LayerOf(const CShapeRecord& record)
{
    return *static_cast<CShapeWithStyle*>(record.GetRecords());
}

bool IsOpenEnd(const CShapeRecord& vertex)
{
    return !LayerOf(vertex).IsClosed() && (!vertex.GetPrevRecord() || !vertex.GetNextRecord());
}

void Record(CGraphicObj& shape, const QString& undoText)
{
    shape.RecordUndo(undoText + shape.GetDisplayName());
    shape.GetShapeCore().BakeTransform();
}

// A path that grows at its start runs backwards: the neighbour of a vertex is the edge arriving at it. The start of a
// closed path has the edge arriving at its seam for that, which ends where the vertex goes, so the one before counts.
CShapeRecord* EdgeBehind(const CShapeRecord& vertex)
{
    CEdge* arriving = vertex.FindLinkedEdge();
    return arriving && !vertex.IsEdge() ? arriving->FindLinkedEdge() : arriving;
}

void Recenter(CGraphicObj& shape)
{
    shape.InvalidateBounds();
    shape.CenterOrigin();
    shape.InvalidateFrameMatrix();
}

} // namespace

void CPolyTool::OnActivateTool()
{
    FinishPath();
    m_pressPoint = m_lastPoint = CDoublePoint::Undefined();
    CShapeTool::OnActivateTool();
}

void CPolyTool::OnDeactivateTool()
{
    CShapeTool::OnDeactivateTool();
    FinishPath();
}

void CPolyTool::ResetTool()
{
    CShapeTool::ResetTool();
    m_path = {};
}

void CPolyTool::FinishPath(bool keepIfCurrent, bool finalise)
{
    if (keepIfCurrent && m_path.vertex && m_path.shape) {
        const CDocObj* movie = m_path.shape->GetDocObj();
        const CSceneObj* timeline = movie ? movie->GetEditingTimelineWithFrames() : nullptr;
        if (timeline && GetOwner(*movie).GetCurrentChild() == m_path.shape.Get())
            return;
    }
    const Path path = std::exchange(m_path, {});
    if (!path.vertex || !path.shape)
        return;
    const CDocUpdateBatch batch(path.shape.Get());
    DeselectPoint(*path.vertex);
    if (!path.vertex->GetSeamTwin())
        path.vertex->StoreVertexType(kVertexCusp);
    // A lone point uses no style yet, and needs its line when it is continued.
    if (finalise && LayerOf(*path.vertex).GetCount() > 1)
        path.shape->GetShapeCore().MergeLayerStyles();
    path.shape->UpdateAllViews();
}

CSymbolObj& CPolyTool::GetOwner(const CDocObj& movie)
{
    CSymbolObj* owner = GetTimelineOwner(movie);
    return owner ? *owner : *movie.GetEditingTimelineWithFrames();
}

bool CPolyTool::IsPathGrowing() const
{
    // A shape that has left its parent meanwhile grows no more, nor an open end whose layer went into another shape
    // (grouping as a shape does that) and so outlived its own.
    const CZanvoObj* parent = m_path.vertex && m_path.shape ? m_path.shape->GetParent() : nullptr;
    return parent && parent->IsChildSelected(m_path.shape) && IsOpenEnd(*m_path.vertex);
}

bool CPolyTool::GrowsAtHead() const
{
    return m_path.vertex && !m_path.vertex->GetPrevRecord() && m_path.vertex->GetNextRecord();
}

bool CPolyTool::WouldClose(const CShapeRecord& vertex) const
{
    return m_path.vertex && m_path.vertex != &vertex && m_path.vertex->GetRecords() == vertex.GetRecords() &&
           IsOpenEnd(vertex);
}

CDoublePoint CPolyTool::ConstrainFromPressPoint(const CDoublePoint& point) const
{
    return ConstrainFromAnchor(point, m_pressPoint);
}

PressHit CPolyTool::HitTest(const CDocObj& movie, const MouseInput& mouse, bool controlPoints) const
{
    if (GetHandleMode() == HandleMode::Disabled)
        return {};
    if (controlPoints && IsPathGrowing() && !m_path.tangent.isNull()) {
        const CDoublePoint handle = m_path.vertex->GetPoint(0) + m_path.tangent;
        const CDoublePoint away = m_path.shape->GetStageMatrix().TransformPoint(handle) - mouse.Twips();
        if (std::max(std::abs(away.x), std::abs(away.y)) <= PickOptions().tolerance)
            return PressHit::OnPart(*m_path.shape, {nullptr, 1});
    }
    for (CGraphicObj* shape : GetSelectedShapes(movie)) {
        if (shape->GetShapeCore().IsAutoShape() || shape->ArePropertiesLocked())
            continue;
        ShapeHit found = shape->PickEdge(mouse.Twips(), {.controlPoints = controlPoints});
        if (found.part > 0 && !found.record->IsMarked() && !found.record->GetPrevRecord()->IsMarked())
            found = shape->PickEdge(mouse.Twips(), {.controlPoints = false});
        if (const PressHit hit = PressHit::OnPart(*shape, found); hit.IsPart())
            return hit;
    }
    return {};
}

StageCursor CPolyTool::OnOwnSetCursor(ToolView& view, const MouseInput& mouse)
{
    const PressHit hit = HitTest(*view.GetDocObj(), mouse, true);
    if (hit.part == 0 && hit.record) {
        if (IsOpenEnd(*hit.record)) {
            if (!IsPathGrowing())
                return StageCursor::PenContinue;
            if (hit.record == m_path.vertex)
                return StageCursor::PenCorner;
            // The end of another path: the press leaves this one and takes up that one.
            return WouldClose(*hit.record) ? StageCursor::PenClose : StageCursor::PenJoin;
        }
        if (mouse.Alt())
            return StageCursor::PenCorner;
        if (!mouse.Shift())
            return StageCursor::PenDelete;
    } else if (hit.part > 0 && mouse.Alt()) {
        return StageCursor::PenCorner;
    } else if (hit.IsEdge() && !mouse.Shift()) {
        return StageCursor::PenInsert;
    }
    const CDocObj& movie = *view.GetDocObj();
    if (movie.GetEditingTimelineWithFrames() && GetOwner(movie).IsSingleSymbolEditor())
        return StageCursor::EditedSymbol;
    return IsPathGrowing() ? StageCursor::Pen : StageCursor::PenStart;
}

void CPolyTool::OnPress(ToolView& view, const MouseInput& mouse)
{
    if (IsCtrlSelectOverride())
        FinishPath();
    CShapeTool::OnPress(view, mouse);
}

void CPolyTool::OnDoubleClick(ToolView& view, const MouseInput& mouse)
{
    if (IsCtrlSelectOverride())
        FinishPath();
    CShapeTool::OnDoubleClick(view, mouse);
}

void CPolyTool::OnDrag(ToolView& view, const MouseInput& mouse)
{
    if (IsCtrlSelectOverride())
        FinishPath();
    CShapeTool::OnDrag(view, mouse);
}

bool CPolyTool::OnKeyDown(ToolView& view, const KeyInput& key)
{
    const bool used = CShapeTool::OnKeyDown(view, key);
    if (IsCtrlSelectOverride())
        FinishPath(true);
    return used;
}

bool CPolyTool::OnKeyUp(ToolView& view, const KeyInput& key)
{
    if (IsToolOverrideActive()) {
        const bool used = CShapeTool::OnKeyUp(view, key);
        if (IsCtrlSelectOverride())
            FinishPath(true);
        return used;
    }
    const bool ends = key.key == Qt::Key_Escape || key.key == Qt::Key_Return || key.key == Qt::Key_Enter;
    if (!ends || key.Shift() || key.Alt())
        return false;
    FinishPath();
    return true;
}

void CPolyTool::OnOwnPress(ToolView& view, const MouseInput& mouse)
{
    m_editing = m_recorded = false;
    m_altAtPress = mouse.Alt();
    CDocObj& movie = *view.GetDocObj();
    if (!movie.GetEditingTimelineWithFrames())
        return;
    const CDocUpdateBatch batch(&movie);
    EndFeedback();
    // A path that grows no more keeps its end until a point is added, so the handles shown there can still be taken.
    m_hit = HitTest(movie, mouse, m_altAtPress);
    CSymbolObj& owner = GetOwner(movie);
    CGraphicObj* shape = m_hit.Shape();
    CDoublePoint point = MapToObject(owner, mouse).Round();

    // A press that works on what is there keeps the press point: a Shift drag after it still turns about the vertex
    // placed last. Only the last drag point, from which Space carries a vertex, follows every press.
    bool adds = true;
    if (shape && mouse.Shift()) {
        // Neither kind of point is lined up with the last press. A vertex is taken exactly, so it is not snapped
        // either; a point of an edge is snapped like one pressed in the open.
        const CShapeRecord& record = m_hit.record ? *m_hit.record : *m_path.vertex;
        const CDoublePoint onShape = m_hit.IsEdge() ? record.AsEdge()->PointAt(m_hit.parameter) : record.GetPoint(0);
        point = owner.StagePointToLocalAt(shape->GetStageMatrix().TransformPoint(onShape)).Round();
        if (m_hit.IsEdge())
            point = SnapPoint(owner, point).Round();
    } else if (shape) {
        // Snapped as the drag steps will be, so that Space carries the vertex by whole snapping steps.
        point = SnapPoint(owner, point).Round();
        adds = false;
        if (m_hit.IsEdge())
            InsertVertex(*shape, *m_hit.record->AsEdge(), m_hit.parameter);
        else if (m_hit.part == 0)
            PressOnVertex(*shape, *m_hit.record);
        else
            m_editing = true;
    } else {
        point = SnapPoint(owner, point).Round();
    }
    if (adds) {
        if (!IsPathGrowing())
            FinishPath();
        if (m_path.vertex && mouse.Shift() && !shape)
            point = ConstrainFromPressPoint(point);
        AddPoint(owner, point);
        m_pressPoint = point;
    }
    m_lastPoint = point;
    movie.InvalidateStageView();
    movie.UpdateAllViews();
}

void CPolyTool::PressOnVertex(CGraphicObj& shape, CShapeRecord& vertex)
{
    if (WouldClose(vertex)) {
        ClosePath();
        return;
    }
    // The open end of another path: this one ends, and that one goes on from there.
    if (!m_altAtPress && m_path.vertex && m_path.vertex != &vertex && IsOpenEnd(vertex))
        FinishPath();
    if (m_altAtPress || ((!m_path.vertex || m_path.vertex == &vertex) && IsOpenEnd(vertex))) {
        PickUp(shape, vertex);
        return;
    }
    CDocObj& movie = *shape.GetDocObj();
    RecordDeletion(shape, vertex);
    SelectPoint(movie, vertex, SelectHow::Replace);
    DeleteSelectedVertex(movie, false);
}

void CPolyTool::AddPoint(CSymbolObj& owner, const CDoublePoint& point)
{
    m_hit = {};
    if (m_path.vertex) {
        ShowPosition(point);
        Record(*m_path.shape, IDS_UNDO_ADD_VERTEX);
        ExtendPath(m_path.shape->StagePointToLocalAt(owner.GetStageMatrix().TransformPoint(point)).ToPoint());
        Recenter(*m_path.shape);
    } else if (GetTimelineOwner(*owner.GetDocObj())) {
        StartPath(owner, point);
    } else {
        return;
    }
    m_recorded = true;
    SelectPoint(*owner.GetDocObj(), *m_path.vertex, SelectHow::Replace);
    m_hit = PressHit::OnPart(*m_path.shape, {m_path.vertex, 0});
}

void CPolyTool::StartPath(CSymbolObj& owner, const CDoublePoint& point)
{
    NewShape shape = MakeShape(owner, Contour::Closed);
    CShapeRecord* start = shape.Layer().AddMoveTo({});
    shape.object->SetPosition(point);
    CSceneObj& timeline = *owner.GetDocObj()->GetEditingTimelineWithFrames();
    m_path = {&InsertShape(timeline, owner, std::move(shape.object), IDS_UNDO_ADD_PATH, timeline), start, {}};
}

void CPolyTool::ExtendPath(const QPoint& point)
{
    CShapeRecord& end = *m_path.vertex;
    CShapeWithStyle& layer = LayerOf(end);
    EdgeStyles styles;
    styles.line = layer.Lines().GetCount();
    CEdge::Controls controls;
    if (const QPoint tangent = std::exchange(m_path.tangent, {}); !tangent.isNull())
        controls = {end.GetAnchor() + tangent, point};
    if (!GrowsAtHead()) {
        m_path.vertex = layer.AddEdge(point, styles, controls);
        return;
    }
    std::ranges::reverse(controls);
    layer.InsertBefore(1, std::make_unique<CEdge>(end.GetAnchor(), styles, controls))
        ->StoreVertexType(end.GetVertexType());
    end.SetAnchor(point);
    end.StoreVertexType(kVertexCusp);
}

void CPolyTool::ClosePath()
{
    CGraphicObj& shape = *m_path.shape;
    CDocObj& movie = *shape.GetDocObj();
    CShapeWithStyle& layer = LayerOf(*m_path.vertex);
    Record(shape, IDS_UNDO_CLOSE_SHAPE);
    m_recorded = true;
    if (GrowsAtHead())
        m_hit.record = m_path.vertex;
    ExtendPath(layer.GetAt(GrowsAtHead() ? layer.GetCount() - 1 : 0)->GetAnchor());
    shape.GetShapeCore().MergeLayerStyles();
    Recenter(shape);
    if (const CFillStyle* model = movie.GetScratchGraphicObj().GetShapeCore().GetFirstFillStyle()) {
        const int fill = layer.Fills().AddCopy(*model, Duplicates::Allow);
        // A tiled picture too is fitted: the closed path shows one copy of it over its whole box.
        if (fill != 0)
            layer.Fills().Get(fill)->FitMatrixToRect(layer.GetBounds());
        layer.SetEdgeStyles({.fill0 = StyleChange{.to = fill}, .fillUnfilled = true});
    }
    SelectPoint(movie, *m_path.vertex, SelectHow::Replace);
}

void CPolyTool::PickUp(CGraphicObj& shape, CShapeRecord& vertex)
{
    Record(shape, IDS_UNDO_SELECT_VERTEX);
    m_editing = m_recorded = true;
    if (!m_path.vertex && IsOpenEnd(vertex)) {
        m_path = {&shape, &vertex, {}};
        // The path goes on from this end, so Shift lines the next vertex up with it, not with an earlier press.
        const CSymbolObj& owner = GetOwner(*shape.GetDocObj());
        m_pressPoint = owner.StagePointToLocalAt(shape.GetStageMatrix().TransformPoint(vertex.GetPoint(0))).Round();
    }
    SelectPoint(*shape.GetDocObj(), vertex, SelectHow::Replace);
    ResetTangents(vertex);
}

void CPolyTool::InsertVertex(CGraphicObj& shape, CEdge& edge, double t)
{
    Record(shape, IDS_UNDO_ADD_VERTEX);
    m_recorded = true;
    Recenter(shape);
    CEdge* added = edge.SplitAt(t);
    if (!added) {
        m_hit = {};
        return;
    }
    SelectPoint(*shape.GetDocObj(), *added, SelectHow::Replace);
    m_hit = PressHit::OnPart(shape, {added, 0});
}

void CPolyTool::DeleteSelectedVertex(CDocObj& movie, bool recordUndo)
{
    const std::vector<CShapeRecord*> points = GetSelectedPoints(movie);
    if (points.empty())
        return;
    const CDocUpdateBatch batch(&movie);
    const std::vector<CGraphicObj*> shapes = GetSelectedShapes(movie);
    const auto owning = std::ranges::find_if(shapes, [](CGraphicObj* s) { return HasSelectedPoints(*s); });
    if (owning == shapes.end() || (*owning)->ArePropertiesLocked())
        return;
    if (recordUndo)
        RecordDeletion(**owning, *points.front());
    DeleteVertex(**owning, *points.front());
    movie.InvalidateStageView();
    movie.UpdateAllViews();
}

bool CPolyTool::DeletesWholePath(const CGraphicObj& shape, const CShapeRecord& vertex)
{
    return shape.GetParent() && LayerOf(vertex).GetCount() <= 2 && shape.GetShapeCore().GetLayerCount() == 1;
}

void CPolyTool::RecordDeletion(CGraphicObj& shape, const CShapeRecord& vertex)
{
    if (DeletesWholePath(shape, vertex)) {
        CZanvoObj& parent = *shape.GetParent();
        parent.RecordUndo(IDS_UNDO_DELETE_PATH.Text() + parent.GetDisplayName());
    } else {
        shape.RecordUndo(IDS_UNDO_DELETE_VERTEX.Text() + shape.GetDisplayName());
    }
}

void CPolyTool::DeleteVertex(CGraphicObj& shape, CShapeRecord& vertex)
{
    m_hit = {};
    if (DeletesWholePath(shape, vertex)) {
        // The symbol editor keeps its only shape, emptied.
        CSymbolObj* placed = shape.IsInSingleSymbolEditor() ? nullptr : shape.GetParentSymbol();
        DeleteShape(shape);
        if (placed && !placed->IsSceneObj())
            placed->MoveOriginToRefPoint();
        return;
    }
    shape.GetShapeCore().BakeTransform();
    Recenter(shape);
    CDocObj& movie = *shape.GetDocObj();
    const bool atHead = GrowsAtHead() && m_path.vertex->GetRecords() == vertex.GetRecords();
    WeakPtr<CShapeRecord> neighbour = atHead ? EdgeBehind(vertex) : vertex.GetLeavingEdge();
    if (m_path.vertex == &vertex && atHead) {
        FinishPath();
    } else if (m_path.vertex == &vertex) {
        FinishPath(false, false);
        if (CShapeRecord* before = vertex.GetPrevRecord()) {
            // The path steps back, and keeps the direction in which it had left the vertex before.
            if (vertex.IsQuadratic())
                vertex.AsEdge()->MakeCubic();
            const QPoint tangent =
                vertex.IsCubic() ? vertex.AsEdge()->ControlPoints()[0] - before->GetAnchor() : QPoint();
            m_path = {&shape, before, tangent};
            neighbour = before;
        }
    }
    RemoveVertex(shape, vertex);
    if (neighbour)
        SelectPoint(movie, *neighbour, SelectHow::Replace);
}

} // namespace zanvo
