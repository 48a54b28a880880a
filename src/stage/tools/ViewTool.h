#pragma once

#include "platform/Timer.h"
#include "stage/tools/StageResize.h"
#include "stage/tools/ZanvoTool.h"

namespace zanvo {

// A tool that scrolls the view when a drag leaves it, and may hand over to the select tool when its work is done.
class CViewTool : public CZanvoTool {
public:
    void OnActivateTool() override;

protected:
    virtual void OnActionDone(ToolView& view);
    virtual void ReturnToSelectTool();
    virtual bool AllowsAutoScroll(ToolView&) const { return true; }
    // The picture is about to move by so many pixels.
    virtual void OnAutoScroll(ToolView&, QPoint /*step*/) {}
    void BeforeDrag(ToolView& view, const MouseInput& mouse) override;
    void AfterDrag(ToolView&) override { m_scrollTimer.StopTimer(); }

    // A locked guide is not hit.
    static std::optional<GuideRef> HitTestGuide(const ToolView& view, QPoint point)
    {
        return view.HitTestGuides(point, false);
    }
    // kNoHandle unless a scene is edited and nothing in it is selected.
    static int HitTestStageHandle(const ToolView& view, QPoint point);
    // The pointer in the object's own space, as it is or snapped.
    static CDoublePoint MapToObject(const CSymbolObj& space, const MouseInput& mouse);
    static CDoublePoint MapAndSnap(const CSymbolObj& space, const MouseInput& mouse);
    // For the status bar; all take twips. The position is painted with the bar, or at once.
    static void ShowPosition(const CDoublePoint& point);
    static void ShowPositionAtOnce(const CDoublePoint& point);
    static void ShowDragDistance(const CDoublePoint& distance);
    static void ShowDragSize(const CDoublePoint& size);

    // The drag of one of the stage's handles, while there is one.
    std::optional<StageResize> m_stageResize;

private:
    bool AutoScroll(ToolView& view, const MouseInput& mouse);
    bool OnScrollTimer();

    MemberTimer<CViewTool, &CViewTool::OnScrollTimer> m_scrollTimer{*this};
};

} // namespace zanvo
