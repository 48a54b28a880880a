/*
 * Scrolls the stage view while a drag is outside it, switches back to the select tool after an
 * action, and writes positions and distances in pixels to the status bar. The first drag move
 * outside the view scrolls once and starts a timer. Each tick then scrolls again and repeats the
 * drag with the latest pointer, so the drag goes on while the mouse stands still. AfterDrag stops
 * the timer.
 */
#include "stage/tools/ViewTool.h"

#include "framework/look/Icons.h"
#include "framework/window/Placement.h"
#include "model/editing/Snapping.h"
#include "model/symbol/SymbolObj.h"
#include "stage/workspace/Workspace.h"

#include <QWidget>

namespace zanvo {

namespace {

constexpr int kScrollIntervalMs = 50;
constexpr int kPixelsPerStepPixel = 5;
constexpr int kMaxScrollStep = 100;

// The step grows with the distance outside, a fifth of it rounded up: 1 pixel gives 1, 12 give 3,
// and from 496 on it stays at 100. It is positive before the first position, which moves the
// picture right or down.
int ScrollStep(int position, int first, int last)
{
    const auto forDistance = [](int distance) {
        return std::min(kMaxScrollStep, (distance + kPixelsPerStepPixel - 1) / kPixelsPerStepPixel);
    };
    if (position < first)
        return forDistance(first - position);
    return position > last ? -forDistance(position - last) : 0;
}

} // namespace

void CViewTool::OnActivateTool()
{
    // A hidden view would take the keys only once it is shown, away from wherever they are then.
    StageView* view = GetWorkspace().GetStageView();
    if (view && IsWindowShown(view->StageWidget()))
        GetWorkspace().FocusStage();
}

void CViewTool::OnActionDone(ToolView& view)
{
    // Lives until the function returns, so the change of tool falls within the batch too.
    const CDocUpdateBatch batch(view.GetDocObj());
    const WaitCursor wait;
    GetWorkspace().ShowStatus({});
    if (!GetWorkspace().KeepsTool())
        ReturnToSelectTool();
}

void CViewTool::ReturnToSelectTool()
{
    GetWorkspace().SelectSelectTool(true);
}

bool CViewTool::AutoScroll(ToolView& view, const MouseInput& mouse)
{
    const QRect client = view.GetClientRect();
    if (client.contains(mouse.point) || view.IsDraggingGuide() || !AllowsAutoScroll(view))
        return false;
    // Space without Ctrl pans, and so does the hand: the pointer itself moves the view or what is drawn.
    if ((mouse.space && !mouse.Ctrl()) || GetWorkspace().GetCurrentToolId() == ToolId::Hand)
        return false;
    // QRect's right and bottom are the last pixels inside, so a pointer outside gives a step on at
    // least one axis.
    const QPoint step(ScrollStep(mouse.point.x(), client.left(), client.right()),
                      ScrollStep(mouse.point.y(), client.top(), client.bottom()));
    // Comes before ScrollTo, so an override still finds the old view matrix.
    OnAutoScroll(view, step);
    view.ScrollTo(view.GetViewMatrix().GetTranslation() + CDoublePoint(step).Scaled(kTwipsPerPixel));
    return true;
}

void CViewTool::BeforeDrag(ToolView& view, const MouseInput& mouse)
{
    // While the timer runs, moves do not scroll, or the speed would depend on how often the mouse
    // reports.
    if (!m_scrollTimer.IsTimerRunning() && AutoScroll(view, mouse))
        m_scrollTimer.StartTimer(kScrollIntervalMs);
}

bool CViewTool::OnScrollTimer()
{
    ToolView* view = FindView();
    if (!view || !IsToolCapturing() || !AutoScroll(*view, view->GetPointer()))
        return false;
    // The picture has moved under the pointer, so the same pixel now means another place on the
    // stage.
    OnDrag(*view, view->GetPointer());
    return true;
}

CDoublePoint CViewTool::MapToObject(const CSymbolObj& space, const MouseInput& mouse)
{
    return space.StagePointToLocalAt(mouse.Twips());
}

CDoublePoint CViewTool::MapAndSnap(const CSymbolObj& space, const MouseInput& mouse)
{
    return SnapPoint(space, MapToObject(space, mouse));
}

void CViewTool::ShowPosition(const CDoublePoint& point)
{
    GetWorkspace().SetStatusCursorPos(point.x / kTwipsPerPixel, point.y / kTwipsPerPixel);
}

void CViewTool::ShowPositionAtOnce(const CDoublePoint& point)
{
    GetWorkspace().ShowStatusCursorPos(point.x / kTwipsPerPixel, point.y / kTwipsPerPixel);
}

void CViewTool::ShowDragSize(const CDoublePoint& size)
{
    const CDoublePoint pixels = size / kTwipsPerPixel;
    GetWorkspace().ShowStatus(QString::asprintf("dx=%.1f dy=%.1f", pixels.x, pixels.y));
}

void CViewTool::ShowDragDistance(const CDoublePoint& distance)
{
    // The parts are rounded to whole twips, but the length is taken from the unrounded distance.
    const CDoublePoint pixels = distance.Round() / kTwipsPerPixel;
    GetWorkspace().ShowStatus(
        QString::asprintf("dx=%.1f dy=%.1f len=%.1f", pixels.x, pixels.y, distance.Length() / kTwipsPerPixel));
}

} // namespace zanvo
