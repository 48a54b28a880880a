/*
 * Pans, zooms and resizes the stage through members of the select tool, which the two tools
 * registered here call from their own handlers. The start of a pan drag sets either m_stageResize
 * or m_pan, with a stage handle under the mouse taking precedence; each step follows the one that
 * is set, and the end clears both. A zoom drag shows a marquee, and ZoomToFeedback takes its
 * anchor before ending it.
 */
#include "model/symbol/SceneObj.h"
#include "stage/select/OverridableTool.h"
#include "stage/view/Zoom.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

void CSelectTool::BeginPanOrStageResize(ToolView& view, const MouseInput& mouse)
{
    if (const int handle = HitTestStageHandle(view, mouse.point); handle != kNoHandle)
        m_stageResize = StageResize::BeginStageResize(view, handle);
    else
        m_pan = {mouse.point, view.GetViewMatrix().GetTranslation()};
}

void CSelectTool::PanOrStageResizeDrag(ToolView& view, const MouseInput& mouse)
{
    // A pan is measured from the press, not from the step before, so rounding does not add up. The
    // mouse moves in pixels and the translation is in twips.
    if (m_stageResize)
        m_stageResize->ResizeStageStep(view, mouse);
    else if (m_pan)
        view.ScrollTo(m_pan->translation + CDoublePoint(mouse.point - m_pan->start).Scaled(kTwipsPerPixel));
}

void CSelectTool::EndStageResizeIfAny(ToolView& view)
{
    m_pan.reset();
    // The member is emptied before the resize ends, so a call that comes back here finds nothing
    // to end twice.
    if (const auto resize = std::exchange(m_stageResize, std::nullopt))
        resize->EndStageResize(view);
}

void CSelectTool::ZoomAtPoint(ToolView& view, const MouseInput& mouse)
{
    const double factor = mouse.Alt() ? 1 / kZoomStep : kZoomStep;
    view.SetZoomAt(view.GetZoom() * factor, view.GetViewMatrix().InverseTransformPoint(mouse.Twips()));
}

void CSelectTool::ZoomToFeedback(ToolView& view, const MouseInput& mouse)
{
    const QPoint anchor = m_feedback ? m_feedback->anchor : mouse.point;
    EndFeedback();
    // A drag without width or height spans no area to fit, so it counts as a click, and Alt then
    // zooms out. Without a marquee the anchor is the mouse point, which ends the same way.
    if (anchor.x() == mouse.point.x() || anchor.y() == mouse.point.y()) {
        ZoomAtPoint(view, mouse);
        return;
    }
    const CDoubleRect area(CDoublePoint(anchor).Scaled(kTwipsPerPixel), mouse.Twips());
    view.ZoomToRect(view.GetViewMatrix().InverseTransformRect(area));
}

StageCursor CSelectTool::SetPanCursor(const ToolView& view, const MouseInput& mouse) const
{
    // The tool's cursor stays while the button is down, so passing over a stage handle in mid-pan
    // does not change it.
    if (IsButtonDown())
        return view.GetToolCursor();
    const int handle = HitTestStageHandle(view, mouse.point);
    return handle == kNoHandle ? StageCursor::Hand : StageHandleCursor(handle);
}

StageCursor CSelectTool::SetZoomCursor(const ToolView& view, const MouseInput& mouse) const
{
    // Ctrl and Space held for another window zoom nothing here.
    if (IsCtrlAndSpaceOverride() && !view.HasKeyboard())
        return StageCursor::Arrow;
    // Alt counts only while no button is down; a zoom to a rectangle does not look at it.
    if (mouse.Alt() && !IsButtonDown())
        return view.CanZoomOut() ? StageCursor::ZoomOut : StageCursor::ZoomLimit;
    return view.CanZoomIn() ? StageCursor::ZoomIn : StageCursor::ZoomLimit;
}

namespace {

// Moves the view, or resizes the stage by its handles.
class CPanTool : public OverridableTool {
    void OnOwnBeginDrag(ToolView& view, const MouseInput& mouse) override { BeginPanOrStageResize(view, mouse); }
    void OnOwnDrag(ToolView& view, const MouseInput& mouse) override { PanOrStageResizeDrag(view, mouse); }
    void OnOwnEndDrag(ToolView& view, const MouseInput&) override
    {
        EndStageResizeIfAny(view);
        OnActionDone(view);
    }
    StageCursor OnOwnSetCursor(ToolView& view, const MouseInput& mouse) override { return SetPanCursor(view, mouse); }
    bool OnKeyUp(ToolView& view, const KeyInput& key) override { return OnKeyUpWhileLent(view, key); }
};

// Zooms by a step at a click, or to the rectangle of a drag.
class CZoomTool : public OverridableTool {
    void OnOwnClick(ToolView& view, const MouseInput& mouse) override { ZoomAtPoint(view, mouse); }
    // Clicks are not held back for a double click, so one zooms three times in all.
    void OnDoubleClick(ToolView& view, const MouseInput& mouse) override
    {
        OnClick(view, mouse);
        OnClick(view, mouse);
        // During an override both clicks have gone to the select tool through OnClick; the double
        // click itself still has to.
        if (IsToolOverrideActive())
            CSelectTool::OnDoubleClick(view, mouse);
    }
    void OnOwnBeginDrag(ToolView& view, const MouseInput& mouse) override
    {
        BeginFeedback(Feedback::Marquee, mouse.point);
        view.SetToolCursor(StageCursor::Cross);
    }
    void OnOwnDrag(ToolView& view, const MouseInput& mouse) override { DrawMarqueeFeedback(view, mouse.point); }
    void OnOwnEndDrag(ToolView& view, const MouseInput& mouse) override
    {
        ZoomToFeedback(view, mouse);
        OnActionDone(view);
    }
    StageCursor OnOwnSetCursor(ToolView& view, const MouseInput& mouse) override { return SetZoomCursor(view, mouse); }
    bool OnKeyUp(ToolView& view, const KeyInput& key) override { return OnKeyUpWhileLent(view, key); }
};

// Runs while static objects are set up; if the first registration gives false, the second is not
// tried.
const bool kRegistered = RegisterTool<CPanTool>(ToolId::Hand) && RegisterTool<CZoomTool>(ToolId::Zoom);

} // namespace

} // namespace zanvo
