#include "stage/tools/drawing/PencilTool.h"

#include "framework/look/Icons.h"
#include "geometry/CurveFit.h"
#include "platform/StringTable.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PENCIL_HOVER_HINT, 7346, "Press and drag to draw a curve");
ZANVO_TEXT(IDS_PENCIL_DRAG_HINT, 7345, "Drag to draw curve; curve is smoothed on release");
ZANVO_TEXT(IDS_PENCIL_SMOOTHING, 7347, "Smoothing");

const bool kRegistered = RegisterTool<CPencilTool>(ToolId::Pencil);

constexpr double kClosingReach = 3 * kTwipsPerPixel;
// A squared distance in the twips of the view: about 1.6 pixels at any zoom.
constexpr double kFitTolerance = 1000;

CDoublePoint StageOrigin(const ToolView& view)
{
    return view.GetViewMatrix().GetTranslation();
}

} // namespace

void CPencilTool::OnActivateTool()
{
    CShapeTool::OnActivateTool();
    GetWorkspace().ShowStatus(IDS_PENCIL_HOVER_HINT);
}

void CPencilTool::ResetTool()
{
    CShapeTool::ResetTool();
    m_stroke.clear();
}

bool CPencilTool::WouldClose(const CDoublePoint& point, const MouseInput& mouse) const
{
    return mouse.Alt() || point.DistanceTo(m_stroke.front()) <= kClosingReach + kEpsilon;
}

// Shows whether letting go now would close the stroke.
StageCursor CPencilTool::OnOwnSetCursor(ToolView& view, const MouseInput& mouse)
{
    if (!view.GetDocObj() || !view.GetDocObj()->GetEditingTimelineWithFrames())
        return StageCursor::Arrow;
    const bool closes =
        (!m_stroke.empty() && mouse.Alt()) ||
        (m_stroke.size() > 1 && m_stroke.back().DistanceTo(m_stroke.front()) <= kClosingReach + kEpsilon);
    return closes ? StageCursor::PenClose : StageCursor::Pencil;
}

void CPencilTool::OnOwnBeginDrag(ToolView& view, const MouseInput& mouse)
{
    GetWorkspace().ShowStatus(IDS_PENCIL_DRAG_HINT);
    m_stroke = {mouse.Twips() - StageOrigin(view)};
}

void CPencilTool::OnOwnDrag(ToolView& view, const MouseInput& mouse)
{
    if (m_stroke.empty())
        return;
    const CDoublePoint point = mouse.Twips() - StageOrigin(view);
    const CDoublePoint step = point - m_stroke.back();
    // Alt pressed or let go where the pointer stands changes only the cursor.
    view.SetToolCursor(OnOwnSetCursor(view, mouse));
    if (step.IsZero())
        return;
    if (mouse.space)
        CMatrix3::Translation(step).MapPoints(m_stroke);
    else
        m_stroke.push_back(point);
    view.SetToolCursor(OnOwnSetCursor(view, mouse));
    view.UpdateOverlay();
}

void CPencilTool::OnOwnEndDrag(ToolView& view, const MouseInput& mouse)
{
    GetWorkspace().ShowStatus(IDS_PENCIL_SMOOTHING);
    const CDocUpdateBatch batch(view.GetDocObj());
    const WaitCursor wait;
    if (CSymbolObj* owner = GetTimelineOwner(*view.GetDocObj()); owner && !m_stroke.empty()) {
        const CDoublePoint release = mouse.Twips() - StageOrigin(view);
        if (const CDoublePoint end = WouldClose(release, mouse) ? m_stroke.front() : release; end != m_stroke.back())
            m_stroke.push_back(end);
        if (m_stroke.size() > 1)
            AddStroke(*owner, StageOrigin(view));
    }
    m_stroke.clear();
    OnActionDone(view);
}

void CPencilTool::AddStroke(CSymbolObj& owner, const CDoublePoint& origin) const
{
    const CMatrix3 toOwner = CMatrix3::Translation(origin).Concatenated(owner.GetStageMatrix().GetInverse());
    const auto inOwner = [&](const CDoublePoint& point) { return toOwner.TransformPoint(point).ToPoint(); };
    NewShape shape = MakeShape(owner, m_stroke.front() == m_stroke.back() ? Contour::Closed : Contour::Open);
    CShapeWithStyle& layer = shape.Layer();
    layer.AddMoveTo(inOwner(m_stroke.front()));
    if (m_stroke.size() == 2) {
        layer.AddEdge(inOwner(m_stroke.back()), shape.styles);
    } else {
        CEdge* previous = nullptr;
        for (const CDoublePointArray& curve : FitBezierPath(m_stroke, kFitTolerance)) {
            if (previous)
                previous->StoreVertexType(kVertexSmooth);
            previous = layer.AddCubicTo(inOwner(curve[3]), inOwner(curve[1]), inOwner(curve[2]), shape.styles);
        }
    }
    // The fill keeps the place that the default style gives it.
    shape.object->InvalidateBounds();
    shape.object->CenterOrigin();
    shape.object->RefreshGraphicShapes(true);
    InsertShape(CurrentSceneOf(owner), owner, std::move(shape.object), IDS_UNDO_ADD_PATH, owner);
}

void CPencilTool::DrawDragFeedback(QPainter& painter, CDocObj& movie)
{
    CShapeTool::DrawDragFeedback(painter, movie);
    const CDoublePoint origin = StageOrigin(*FindView());
    SetOverlayPen(painter, OptionColor(kOptionHighlightColor));
    for (size_t index = 1; index < m_stroke.size(); ++index)
        DrawOverlayLine(painter, m_stroke[index - 1] + origin, m_stroke[index] + origin);
}

} // namespace zanvo
