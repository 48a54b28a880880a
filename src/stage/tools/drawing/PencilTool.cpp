/*
 * Collects the pixels that a freehand drag passes through and fits curves to them on release. The
 * press stores the first point, each drag step appends one or, with Space, shifts them all, and
 * the release settles whether the stroke closes. AddStroke then takes the points from pixels to
 * twips of the view and on into the owner's coordinates. An empty m_stroke means that no stroke is
 * under way, and the drag and the release then add nothing.
 */
#include "stage/tools/drawing/PencilTool.h"

#include "framework/look/Icons.h"
#include "geometry/CurveFit.h"
#include "model/symbol/BoundsCache.h"
#include "platform/StringTable.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/Workspace.h"

#include <QPainter>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PENCIL_HOVER_HINT, 7346, "Press and drag to draw a curve");
ZANVO_TEXT(IDS_PENCIL_DRAG_HINT, 7345, "Drag to draw curve; curve is smoothed on release");
ZANVO_TEXT(IDS_PENCIL_SMOOTHING, 7347, "Smoothing");

const bool kRegistered = RegisterTool<CPencilTool>(ToolId::Pencil);

// Squared pixels.
constexpr int kClosingReach = 3 * 3;
// A squared distance in the twips of the view: about 1.6 pixels at any zoom.
constexpr double kFitTolerance = 1000;

QPoint StageOrigin(const CSymbolObj& owner)
{
    return ToPixel(owner.GetStageMatrix().GetTranslation());
}

bool IsWithinReach(const QPoint& a, const QPoint& b)
{
    // Squares are compared, which spares the root. An offset of (2, 2) gives 8 and is within the 9
    // allowed; (3, 1) gives 10 and is not.
    const QPoint offset = a - b;
    return QPoint::dotProduct(offset, offset) <= kClosingReach;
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

bool CPencilTool::WouldClose(const QPoint& point, const MouseInput& mouse) const
{
    // The stroke must hold a point here, since front() of an empty vector is undefined.
    // OnOwnEndDrag tests that first.
    return mouse.Alt() || IsWithinReach(point, m_stroke.front());
}

// Shows whether letting go now would close the stroke.
StageCursor CPencilTool::OnOwnSetCursor(ToolView& view, const MouseInput& mouse)
{
    if (!view.GetDocObj() || !view.GetDocObj()->GetCurrentScene())
        return StageCursor::Arrow;
    // A lone point is within reach of itself, so nearness counts only from the second point on.
    const bool closes =
        (!m_stroke.empty() && mouse.Alt()) || (m_stroke.size() > 1 && IsWithinReach(m_stroke.back(), m_stroke.front()));
    return closes ? StageCursor::PenClose : StageCursor::Pencil;
}

void CPencilTool::OnOwnBeginDrag(ToolView& view, const MouseInput& mouse)
{
    GetWorkspace().ShowStatus(IDS_PENCIL_DRAG_HINT);
    m_stroke.clear();
    if (const CSymbolObj* owner = GetTimelineOwner(*view.GetDocObj()))
        m_stroke.push_back(mouse.point - StageOrigin(*owner));
}

void CPencilTool::OnOwnDrag(ToolView& view, const MouseInput& mouse)
{
    const CSymbolObj* owner = GetTimelineOwner(*view.GetDocObj());
    if (!owner || m_stroke.empty())
        return;
    const QPoint point = mouse.point - StageOrigin(*owner);
    const QPoint step = point - m_stroke.back();
    if (step.isNull())
        return;
    if (mouse.space) {
        // The last point moves too and lands under the pointer, so the next step is measured from
        // there.
        for (QPoint& stroked : m_stroke)
            stroked += step;
    } else {
        m_stroke.push_back(point);
    }
    view.SetToolCursor(OnOwnSetCursor(view, mouse));
    view.UpdateOverlay();
}

void CPencilTool::OnOwnEndDrag(ToolView& view, const MouseInput& mouse)
{
    GetWorkspace().ShowStatus(IDS_PENCIL_SMOOTHING);
    CDocObj& movie = *view.GetDocObj();
    const CDocUpdateBatch batch(&movie);
    const WaitCursor wait;
    CSymbolObj* owner = movie.GetCurrentScene() ? GetTimelineOwner(movie) : nullptr;
    if (owner && !m_stroke.empty()) {
        const QPoint release = mouse.point - StageOrigin(*owner);
        // A closing stroke ends on the very pixel it began on, which is how AddStroke tells it
        // from an open one. An end equal to the last point is left out, so a press released within
        // three pixels, without a drag step, keeps one point and adds nothing.
        if (const QPoint end = WouldClose(release, mouse) ? m_stroke.front() : release; end != m_stroke.back())
            m_stroke.push_back(end);
        if (m_stroke.size() > 1)
            AddStroke(*owner);
    }
    m_stroke.clear();
    OnActionDone(view);
}

void CPencilTool::AddStroke(CSymbolObj& owner) const
{
    const CBoundsCacheLock lock(owner.GetDocObj()->GetCurrentScene());
    // Back to the twips of the view, where the stage origin lies now.
    const QPoint origin = StageOrigin(owner);
    std::vector<CDoublePoint> points;
    for (const QPoint& point : m_stroke)
        points.push_back(CDoublePoint(point + origin).Scaled(kTwipsPerPixel));
    const CMatrix3 toOwner = owner.GetStageMatrix().GetInverse();
    // Applied after the fit, so that the tolerance is measured in the view and not in the owner's
    // own scale.
    const auto inOwner = [&](const CDoublePoint& point) { return toOwner.TransformPoint(point).ToPoint(); };
    NewShape shape = MakeShape(owner, m_stroke.front() == m_stroke.back() ? Contour::Closed : Contour::Open);
    CShapeWithStyle& layer = shape.Layer();
    layer.AddMoveTo(inOwner(points.front()));
    if (points.size() == 2) {
        layer.AddEdge(inOwner(points.back()), shape.styles);
    } else {
        CEdge* previous = nullptr;
        for (const CDoublePointArray& curve : FitBezierPath(points, kFitTolerance)) {
            // A joint is marked only once another curve follows it, so the end of the last curve
            // is left as it is: three curves give two smooth joints.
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
    const CSymbolObj* owner = GetTimelineOwner(movie);
    if (!owner || m_stroke.size() < 2)
        return;
    // Asked for again at each repaint, so that the line stays with the drawing when the view
    // scrolls during the drag.
    const QPoint origin = StageOrigin(*owner);
    QPolygon line;
    for (const QPoint& point : m_stroke)
        line << point + origin;
    SetOverlayPen(painter, OptionColor(GetOptionHighlightColor()));
    painter.drawPolyline(line);
}

} // namespace zanvo
