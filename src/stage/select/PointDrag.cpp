#include "model/editing/Snapping.h"
#include "model/symbol/TransformGroup.h"
#include "platform/StringTable.h"
#include "stage/select/AutoShapeHandles.h"
#include "stage/select/SelectTool.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_DRAG_VERTEX_WITHIN, 0, "Drag vertex within ");
ZANVO_TEXT(IDS_UNDO_DRAG_VERTEX_FOR, 0, "Drag vertex for ");
ZANVO_TEXT(IDS_UNDO_DRAG_EDGE, 0, "Drag edge for ");

bool MovesSelectedPoints(const PressHit& hit)
{
    const CGraphicObj* shape = hit.Shape();
    return shape && hit.part == 0 && !shape->GetShapeCore().IsAutoShape() && HasSelectedPoints(*shape->GetDocObj());
}

// Moves the control points so that the curve's point at t goes by the step.
void BendEdge(CEdge& edge, double t, const CDoublePoint& step)
{
    const int controls = static_cast<int>(edge.ControlPoints().size());
    const double weight = (controls + 1) * t * (1 - t);
    // At its ends a curve does not follow its control points.
    if (IsAlmostZero(weight))
        return;
    for (int index = 1; index <= controls; ++index)
        edge.SetPoint(index, edge.GetPoint(index) + step / weight);
}

void DragPathPart(const PressHit& hit, const CDoublePoint& point)
{
    CDocObj& movie = *hit.object->GetDocObj();
    CShapeRecord& record = *hit.record;
    if (hit.IsEdge() && record.IsStraight())
        PreviewMoveSelectedPoints(movie, point - record.AsEdge()->PointAt(hit.parameter));
    else if (hit.IsEdge())
        BendEdge(*record.AsEdge(), hit.parameter, point - record.AsEdge()->PointAt(hit.parameter));
    else if (MovesSelectedPoints(hit))
        PreviewMoveSelectedPoints(movie, point - record.GetPoint(0));
    else
        record.SetPoint(hit.part, point);
}

// The joint at which a control point of a free path leaves or arrives; null where the path has none.
CShapeRecord* FindJointOfControlPoint(const CGraphicObj& shape, CShapeRecord& record, int part)
{
    if (part <= 0 || shape.GetShapeCore().IsAutoShape())
        return nullptr;
    CShapeRecord* joint = part == 1 ? record.GetPrevRecord() : &record;
    // A path's first point is the same joint as its last one when the path is closed.
    if (joint && !joint->IsEdge())
        joint = joint->GetSeamTwin();
    return joint && joint->CanBeCusp() ? joint : nullptr;
}

} // namespace

void CSelectTool::BeginPointDrag(const MouseInput& mouse)
{
    CGraphicObj* shape = m_hit.Shape();
    const auto* text = dynamic_cast<const CTextObj*>(m_hit.object.Get());
    if (shape ? !m_hit.record : !text)
        return;
    m_draggingPoint = true;
    if (CSymbolObj* group = CTransformGroup::Instance().Build(*m_hit.object->GetDocObj());
        group && group != m_hit.object)
        group->Invalidate();

    CDoublePoint grabbed;
    if (shape) {
        shape->GetShapeCore().BakeTransform();
        CShapeRecord& record = *m_hit.record;
        grabbed = m_hit.IsEdge() ? record.AsEdge()->PointAt(m_hit.parameter) : record.GetPoint(m_hit.part);
        // Many desktops take a press with Alt for themselves, so Alt may also follow the press.
        const bool alt = mouse.Alt() || FindView()->GetPointer().Alt();
        if (CShapeRecord* joint = alt ? FindJointOfControlPoint(*shape, record, m_hit.part) : nullptr)
            joint->SetVertexType(kVertexCusp);
    } else {
        grabbed = text->GetBoxHandlePoint(m_hit.part);
    }
    m_grabPoint = m_hit.object->GetStageMatrix().TransformPoint(grabbed);

    // The baked matrix and a joint made a cusp move no point, so undo leaves them.
    CSymbolObj* owner = m_hit.object->GetParentSymbol();
    if (!MovesSelectedPoints(m_hit))
        m_hit.object->RecordUndo(IDS_UNDO_DRAG_EDGE.Text() + m_hit.object->GetDisplayName());
    else if (owner)
        owner->RecordUndo(IDS_UNDO_DRAG_VERTEX_WITHIN.Text() + owner->GetDisplayName());
    else
        shape->RecordUndo(IDS_UNDO_DRAG_VERTEX_FOR.Text() + shape->GetDisplayName());
}

void CSelectTool::PointDragStep(const MouseInput& mouse)
{
    CSymbolObj& object = *m_hit.object;
    CGraphicObj* shape = m_hit.Shape();
    if (shape && !m_hit.record)
        return;
    const CDoublePoint grabbed = object.StagePointToLocalAt(m_grabPoint);
    CDoublePoint point = MapAndSnap(object, mouse);
    const bool isHandle = shape && shape->GetShapeCore().IsAutoShape();
    const bool hasOwnRule = isHandle && m_hit.record->GetVertexType() == kHandleCornerRadius;
    if (mouse.Shift() && !(shape && mouse.Ctrl()) && !hasOwnRule && !grabbed.IsUndefined())
        point.ConstrainFrom(grabbed);

    if (isHandle)
        point = DragAutoShapeHandle(shape->GetShapeCore(), *m_hit.record, point, mouse.modifiers);
    else if (shape)
        DragPathPart(m_hit, point);
    else
        static_cast<CTextObj&>(object).DragBoxHandle(m_hit.part, point);
    object.InvalidateBounds();
    ShowPosition(point);
    ShowDragDistance(point - grabbed);
}

} // namespace zanvo
