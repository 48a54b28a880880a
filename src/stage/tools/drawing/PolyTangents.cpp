#include "stage/tools/drawing/PolyTool.h"

#include "model/symbol/SceneObj.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_CHANGE_TANGENT, 0, "Change Tangent ");

constexpr int kLeavingHandle = 1;
constexpr int kArrivingHandle = 2;

// Both records at the seam of a closed path get the type. No handle moves.
void MarkJoint(CShapeRecord& vertex, VertexType type)
{
    vertex.StoreVertexType(type);
    if (CShapeRecord* twin = vertex.GetSeamTwin())
        twin->StoreVertexType(type);
}

// Of the edge as a cubic one.
QPoint& HandleOf(CEdge& edge, int handle)
{
    edge.MakeCubic();
    return edge.ControlPoints()[handle - 1];
}

// The only handle of an open end turns away from the point and keeps its length.
void TurnEndHandle(CShapeRecord& end, const CDoublePoint& point)
{
    CEdge* edge = end.IsEdge() ? end.AsEdge() : end.GetLeavingEdge();
    if (!edge || edge->IsStraight())
        return;
    MarkJoint(end, kVertexSymmetrical);
    QPoint& handle = HandleOf(*edge, end.IsEdge() ? kArrivingHandle : kLeavingHandle);
    const CDoublePoint anchor = end.GetAnchor();
    if (const CDoublePoint away = anchor - point; !away.IsZero())
        handle = (anchor + away.Scaled(anchor.DistanceTo(handle) / away.Length())).ToPoint();
}

// The first point of a new path has no edge yet: its drag only sets the pending tangent, and it stays a cusp.
void PullHandles(CShapeRecord& vertex, const CDoublePoint& leaving)
{
    CEdge* arriving = vertex.GetArrivingEdge();
    CEdge* departing = vertex.GetLeavingEdge();
    if (!arriving && !departing)
        return;
    MarkJoint(vertex, kVertexSymmetrical);
    if (arriving)
        HandleOf(*arriving, kArrivingHandle) = vertex.GetAnchor() * 2 - leaving.ToPoint();
    if (departing)
        HandleOf(*departing, kLeavingHandle) = leaving.ToPoint();
}

} // namespace

void CPolyTool::ResetTangents(CShapeRecord& vertex)
{
    if (m_path.vertex == &vertex) {
        m_path.tangent = {};
        return;
    }
    MarkJoint(vertex, kVertexCusp);
    if (CEdge* edge = vertex.GetArrivingEdge(); edge && !edge->IsStraight())
        HandleOf(*edge, kArrivingHandle) = vertex.GetAnchor();
    if (CEdge* edge = vertex.GetLeavingEdge(); edge && !edge->IsStraight())
        HandleOf(*edge, kLeavingHandle) = vertex.GetAnchor();
}

void CPolyTool::SetTangent(const CDoublePoint& point)
{
    CShapeRecord& record = m_hit.record ? *m_hit.record : *m_path.vertex;
    const bool isPathEnd = m_path.vertex == &record;
    if (m_hit.part > 0 && m_hit.record) {
        MarkJoint(m_hit.part == kLeavingHandle ? *record.GetPrevRecord() : record, kVertexCusp);
        record.SetPoint(m_hit.part, point);
        return;
    }
    if (m_hit.part > 0 || (isPathEnd && m_editing && m_altAtPress))
        MarkJoint(record, kVertexCusp);
    else if (isPathEnd && m_editing)
        TurnEndHandle(record, point);
    else
        PullHandles(record, isPathEnd && GrowsAtHead() ? record.GetPoint(0).Scaled(2) - point : point);
    if (isPathEnd)
        m_path.tangent = (point - record.GetPoint(0)).ToPoint();
}

void CPolyTool::CarryVertex(const CDoublePoint& step)
{
    CShapeRecord* vertex = m_hit.record ? m_hit.record : m_path.vertex;
    if (m_hit.record && m_hit.part == kLeavingHandle)
        vertex = vertex->GetPrevRecord();
    if (CEdge* leaving = vertex->GetLeavingEdge(); leaving && leaving->IsQuadratic())
        leaving->SetPoint(kLeavingHandle, leaving->GetPoint(kLeavingHandle) + step);
    vertex->SetPoint(0, vertex->GetPoint(0) + step);
}

void CPolyTool::OnOwnDrag(ToolView& view, const MouseInput& mouse)
{
    CGraphicObj* shape = m_hit.Shape();
    if (!shape || m_hit.part < 0 || (m_hit.part == 0 && !m_hit.record) || (!m_hit.record && !m_path.vertex))
        return;
    CDocObj& movie = *view.GetDocObj();
    if (!movie.GetEditingTimelineWithFrames())
        return;
    const CDocUpdateBatch batch(movie.GetEditingTimelineWithFrames());
    const CSymbolObj& owner = GetOwner(movie);
    CDoublePoint point = MapAndSnap(owner, mouse).Round();
    if (mouse.Shift())
        point = ConstrainFromPressPoint(point);
    ShowPosition(point);
    // A press that picked a point up or added one has recorded the step that its shaping belongs to. After a press
    // on a handle the first drag step records it.
    if (!std::exchange(m_recorded, true)) {
        shape->RecordUndo(IDS_UNDO_CHANGE_TANGENT.Text() + shape->GetDisplayName());
        shape->GetShapeCore().BakeTransform();
    }

    const CMatrix3 toShape = owner.GetStageMatrix().Concatenated(shape->GetStageMatrix().GetInverse());
    if (mouse.space)
        CarryVertex(toShape.TransformVector(point - m_lastPoint));
    else
        SetTangent(toShape.TransformPoint(point));
    m_lastPoint = point;
    shape->InvalidateBounds();
    movie.InvalidateStageView();
    movie.RefreshLive();
}

void CPolyTool::DrawDragFeedback(QPainter& painter, CDocObj& movie)
{
    CShapeTool::DrawDragFeedback(painter, movie);
    // It belongs to the end that the path grows from, and shows with that end's selection.
    if (!IsPathGrowing() || m_path.tangent.isNull() || IsToolOverrideActive() || !m_path.vertex->IsMarked())
        return;
    const CMatrix3 toView = m_path.shape->GetStageMatrix();
    const CDoublePoint anchor = m_path.vertex->GetPoint(0);
    const CDoublePoint handle = toView.TransformPoint(anchor + m_path.tangent);
    const QColor color = GetSelectionColor(*m_path.shape);
    SetOverlayPen(painter, color);
    DrawOverlayLine(painter, toView.TransformPoint(anchor), handle);
    DrawHandleMarkSmall(painter, handle, true, {color, color});
}

} // namespace zanvo
