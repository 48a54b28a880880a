/*
 * Turns a press, a drag and a release into a new shape. The sequence is shared by the four tools,
 * and the path, the preview and the constraint are left to overrides. The press sets m_drag in the
 * owner's coordinates, each drag step moves it and asks for a repaint, and the release copies and
 * clears it before AddFigure builds the shape. An empty m_drag means that nothing is being drawn,
 * so the handlers test it before use.
 */
#include "stage/tools/drawing/FigureTools.h"

#include "framework/look/Icons.h"
#include "model/symbol/BoundsCache.h"
#include "platform/StringTable.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RECTANGLE_HOVER_HINT, 7374, "Press and drag to draw rectangle");
ZANVO_TEXT(IDS_RECTANGLE_DRAG_HINT, 7371, "Drag to define rectangle; Hold Shift for square");
ZANVO_TEXT(IDS_UNDO_ADD_RECTANGLE, 0, "Add rectangle to ");
ZANVO_TEXT(IDS_ELLIPSE_HOVER_HINT, 7194, "Press and drag to draw ellipse");
ZANVO_TEXT(IDS_ELLIPSE_DRAG_HINT, 7193, "Drag to draw ellipse; Hold Shift for circle");
ZANVO_TEXT(IDS_UNDO_ADD_ELLIPSE, 0, "Add ellipse to ");
ZANVO_TEXT(IDS_LINE_HOVER_HINT, 7293, "Press and drag to draw line");
ZANVO_TEXT(IDS_LINE_DRAG_HINT, 7292, "Drag to draw line, use Shift to keep 15deg multiples");
ZANVO_TEXT(IDS_UNDO_ADD_LINE, 0, "Add line to ");
ZANVO_TEXT(IDS_AUTO_SHAPE_HOVER_HINT, 0, "Press and drag to draw AutoShape");
ZANVO_TEXT(IDS_AUTO_SHAPE_DRAG_HINT, 0, "Drag to draw AutoShape; Hold Shift for equal width and height");
ZANVO_TEXT(IDS_UNDO_ADD_AUTO_SHAPE, 0, "Add AutoShape to ");

// Runs while static objects are set up. The && stops at the first registration that returns false,
// and the tools after it are then not registered.
const bool kRegistered = RegisterTool<CRectTool>(ToolId::Rectangle) && RegisterTool<CEllipseTool>(ToolId::Ellipse) &&
                         RegisterTool<CLineTool>(ToolId::Line) && RegisterTool<CAutoShapeTool>(ToolId::AutoShape);

// 1 along each axis in which the figure has an extent, else 0.
CDoublePoint SpannedAxes(const FigureDrag& drag)
{
    return {drag.start.x != drag.end.x ? 1.0 : 0.0, drag.start.y != drag.end.y ? 1.0 : 0.0};
}

// A flat figure is built two twips thick and scaled to nothing, so that it can be opened up later.
FigureDrag Thickened(FigureDrag drag)
{
    // The margin is 1 on a flat axis and 0 on the other, so a backwards drag is not narrowed. From
    // (100, 40) to (300, 40) it is (0, 1), which gives (100, 39) to (300, 41). A drag without any
    // extent grows to 2 by 2.
    const CDoublePoint margin = CDoublePoint(1, 1) - SpannedAxes(drag);
    drag.start -= margin;
    drag.end += margin;
    return drag;
}

AutoShapeKind ChosenAutoShape()
{
    return static_cast<AutoShapeKind>(GetWorkspace().GetAutoShapeKind());
}

} // namespace

void FigureTool::ResetTool()
{
    CShapeTool::ResetTool();
    m_drag.reset();
}

CDoublePoint FigureTool::Constrain(const CDoublePoint& point, const CDoublePoint& start) const
{
    return ConstrainToSquare(point, start);
}

CDoublePoint FigureTool::GetDragPoint(const CSymbolObj& owner, const MouseInput& mouse) const
{
    const CDoublePoint point = MapAndSnap(owner, mouse).Round();
    // The press point is taken while m_drag is empty, so Shift has no effect on it. The constraint
    // comes after snapping and can yield fractions, so its result is rounded again.
    return m_drag && mouse.Shift() ? Constrain(point, m_drag->start).Round() : point;
}

void FigureTool::OnActivateTool()
{
    CShapeTool::OnActivateTool();
    // A drag left unfinished would keep its preview on the overlay and hold back the hover hint.
    m_drag.reset();
}

void FigureTool::OnOwnHover(ToolView& view, const MouseInput& mouse)
{
    if (const CSymbolObj* owner = GetTimelineOwner(*view.GetDocObj()))
        ShowPosition(MapAndSnap(*owner, mouse).Round());
    if (!m_drag)
        GetWorkspace().ShowStatus(m_description.hoverHint);
}

void FigureTool::OnOwnBeginDrag(ToolView& view, const MouseInput& mouse)
{
    // Emptied before GetDragPoint runs, or Shift would line the new start up with the old one.
    // Without an owner it stays empty, and the later steps draw and add nothing.
    m_drag.reset();
    if (const CSymbolObj* owner = GetTimelineOwner(*view.GetDocObj())) {
        m_drag = FigureDrag(GetDragPoint(*owner, mouse));
        ShowPositionAtOnce(m_drag->start);
        GetWorkspace().ShowStatus(m_description.dragHint);
    }
}

void FigureTool::OnOwnDrag(ToolView& view, const MouseInput& mouse)
{
    const CSymbolObj* owner = GetTimelineOwner(*view.GetDocObj());
    if (!owner || !m_drag)
        return;
    const bool first = !m_drag->moved;
    m_drag->MoveTo(GetDragPoint(*owner, mouse), mouse.space);
    ShowPosition(m_drag->end);
    if (!first)
        ShowExtent(m_drag->end - m_drag->start);
    view.UpdateOverlay();
}

void FigureTool::OnOwnEndDrag(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    const CDocUpdateBatch batch(&movie);
    const WaitCursor wait;
    CSymbolObj* owner = GetTimelineOwner(movie);
    if (owner && m_drag) {
        // The release places the far corner only: where Space has carried the start, it stays.
        FigureDrag drag = *m_drag;
        drag.end = GetDragPoint(*owner, mouse);
        ShowPosition(drag.end);
        // GetDragPoint still needed the start for Shift, so the drag is cleared only now. It is
        // gone before AddFigure, so a repaint during the insertion shows no preview.
        m_drag.reset();
        AddFigure(*owner, drag);
    }
    m_drag.reset();
    movie.UpdateAllViews();
    OnActionDone(view);
}

void FigureTool::AddFigure(CSymbolObj& owner, const FigureDrag& drag) const
{
    // Placing the new shape asks for the bounds of everything around it, more than once.
    const CBoundsCacheLock lock(owner.GetDocObj()->GetCurrentScene());
    NewShape shape = MakeShape(owner, m_description.contour);
    // An open contour keeps its exact ends, even when it is flat.
    AddPaths(shape, m_description.contour == Contour::Closed ? Thickened(drag) : drag);
    FitToPaths(*shape.object);
    CMatrix3 flattening;
    // Judged by the drag as drawn, not by the thickened one: a level drag gives (1, 0), which
    // takes the two twips of height away again.
    flattening.SetScaleKeepAngles(SpannedAxes(drag));
    shape.object->GetShapeCore().SetPendingMatrix(flattening);
    // The matrix was set after FitToPaths, so bounds worked out there may no longer hold.
    shape.object->InvalidateBounds();
    InsertShape(CurrentSceneOf(owner), owner, std::move(shape.object), m_description.undoText, owner);
}

void FigureTool::DrawDragFeedback(QPainter& painter, CDocObj& movie)
{
    CShapeTool::DrawDragFeedback(painter, movie);
    if (const CSymbolObj* owner = m_drag ? GetTimelineOwner(movie) : nullptr) {
        SetOverlayPen(painter, OptionColor(GetOptionHighlightColor()));
        DrawFigure(painter, owner->GetStageMatrix(), *m_drag);
    }
}

CRectTool::CRectTool()
    : FigureTool({IDS_RECTANGLE_HOVER_HINT, IDS_RECTANGLE_DRAG_HINT, IDS_UNDO_ADD_RECTANGLE, StageCursor::Rectangle})
{
}

void CRectTool::AddPaths(const NewShape& shape, const FigureDrag& drag) const
{
    shape.Layer().AddRectangle(CDoubleRect(drag.start, drag.end).RoundedToInt(), shape.styles);
}

void CRectTool::DrawFigure(QPainter& painter, const CMatrix3& toView, const FigureDrag& drag) const
{
    toView.DrawRectangle(painter, {drag.start, drag.end});
}

CEllipseTool::CEllipseTool()
    : FigureTool({IDS_ELLIPSE_HOVER_HINT, IDS_ELLIPSE_DRAG_HINT, IDS_UNDO_ADD_ELLIPSE, StageCursor::Ellipse})
{
}

void CEllipseTool::AddPaths(const NewShape& shape, const FigureDrag& drag) const
{
    shape.Layer().AddEllipse({drag.start.x, drag.start.y, drag.end.x, drag.end.y}, shape.styles);
}

void CEllipseTool::DrawFigure(QPainter& painter, const CMatrix3& toView, const FigureDrag& drag) const
{
    // The frame shows the two corners that the drag holds, which lie off the curve itself.
    toView.DrawRectangle(painter, {drag.start, drag.end});
    toView.DrawEllipse(painter, {drag.start, drag.end});
}

CLineTool::CLineTool()
    : FigureTool({IDS_LINE_HOVER_HINT, IDS_LINE_DRAG_HINT, IDS_UNDO_ADD_LINE, StageCursor::Line, Contour::Open})
{
}

void CLineTool::AddPaths(const NewShape& shape, const FigureDrag& drag) const
{
    // The edge is given only its end, so the move has to come first to set where it starts.
    shape.Layer().AddMoveTo(drag.start.ToPoint());
    shape.Layer().AddEdge(drag.end.ToPoint(), shape.styles);
}

void CLineTool::DrawFigure(QPainter& painter, const CMatrix3& toView, const FigureDrag& drag) const
{
    DrawOverlayLine(painter, toView.TransformPoint(drag.start), toView.TransformPoint(drag.end));
}

CDoublePoint CLineTool::Constrain(const CDoublePoint& point, const CDoublePoint& start) const
{
    // Replaces the square constraint, which would hold a line to equal width and height. The drag
    // hint promises multiples of 15 degrees.
    return ConstrainFromAnchor(point, start);
}

CAutoShapeTool::CAutoShapeTool()
    : FigureTool({IDS_AUTO_SHAPE_HOVER_HINT, IDS_AUTO_SHAPE_DRAG_HINT, IDS_UNDO_ADD_AUTO_SHAPE, StageCursor::AutoShape})
{
}

void CAutoShapeTool::AddPaths(const NewShape& shape, const FigureDrag& drag) const
{
    // Start and end go in as they are, not as a sorted box, because their order carries the
    // direction of the drag.
    shape.object->GetShapeCore().MakeAutoShape(ChosenAutoShape(), drag.start, drag.end);
}

void CAutoShapeTool::DrawFigure(QPainter& painter, const CMatrix3& toView, const FigureDrag& drag) const
{
    // A temporary shape is built for each repaint by the same call as in AddPaths, so the outline
    // follows the kind chosen at that moment.
    CShapeCore figure;
    figure.MakeAutoShape(ChosenAutoShape(), drag.start, drag.end);
    figure.DrawOutline(painter, toView);
}

} // namespace zanvo
