/*
 * Routes mouse, key and cursor events to the select tool while an override is active, and
 * otherwise to handlers that a derived tool fills in. The choice is made anew at each event, and
 * nothing here remembers who got the press. Hovering is the exception, as the select tool gets it
 * either way. Key releases are not routed here; a derived tool has to override OnKeyUp and can
 * pass them to OnKeyUpWhileLent.
 */
#pragma once

#include "stage/select/SelectTool.h"

namespace zanvo {

// A tool with work of its own. It gets each event under a name with "Own", except while an override is active, when
// the select tool takes it.
class OverridableTool : public CSelectTool {
public:
    bool OnChar(ToolView& view, const QString& text) override
    {
        return IsToolOverrideActive() ? CSelectTool::OnChar(view, text) : OnOwnChar(view, text);
    }

protected:
    // These defaults do nothing, so a tool overrides just those it needs.
    virtual void OnOwnPress(ToolView&, const MouseInput&) {}
    virtual void OnOwnClick(ToolView&, const MouseInput&) {}
    virtual void OnOwnDoubleClick(ToolView&, const MouseInput&) {}
    virtual void OnOwnBeginDrag(ToolView&, const MouseInput&) {}
    virtual void OnOwnDrag(ToolView&, const MouseInput&) {}
    virtual void OnOwnEndDrag(ToolView&, const MouseInput&) {}
    virtual bool OnOwnRightClick(ToolView&, const MouseInput&) { return false; }
    virtual void OnOwnHover(ToolView&, const MouseInput&) {}
    // Has no default: a derived tool must supply it before it can be created.
    virtual StageCursor OnOwnSetCursor(ToolView&, const MouseInput&) = 0;
    virtual bool OnOwnKeyDown(ToolView&, const KeyInput&) { return false; }
    virtual bool OnOwnChar(ToolView&, const QString&) { return false; }

    // The key release of a tool that has no keys of its own: the select tool's while it is lent, else not used.
    bool OnKeyUpWhileLent(ToolView& view, const KeyInput& key)
    {
        // The override is tested first, so the select tool's handler does not run while the tool
        // acts on its own.
        return IsToolOverrideActive() && CSelectTool::OnKeyUp(view, key);
    }

    void OnPress(ToolView& view, const MouseInput& mouse) override
    {
        // The base class is named in the call so that it does not come back to this override and
        // recurse without end. The same holds for the handlers below.
        IsToolOverrideActive() ? CSelectTool::OnPress(view, mouse) : OnOwnPress(view, mouse);
    }
    void OnClick(ToolView& view, const MouseInput& mouse) override
    {
        IsToolOverrideActive() ? CSelectTool::OnClick(view, mouse) : OnOwnClick(view, mouse);
    }
    void OnDoubleClick(ToolView& view, const MouseInput& mouse) override
    {
        IsToolOverrideActive() ? CSelectTool::OnDoubleClick(view, mouse) : OnOwnDoubleClick(view, mouse);
    }
    void OnBeginDrag(ToolView& view, const MouseInput& mouse) override
    {
        IsToolOverrideActive() ? CSelectTool::OnBeginDrag(view, mouse) : OnOwnBeginDrag(view, mouse);
    }
    void OnDrag(ToolView& view, const MouseInput& mouse) override
    {
        IsToolOverrideActive() ? CSelectTool::OnDrag(view, mouse) : OnOwnDrag(view, mouse);
    }
    void OnEndDrag(ToolView& view, const MouseInput& mouse) override
    {
        IsToolOverrideActive() ? CSelectTool::OnEndDrag(view, mouse) : OnOwnEndDrag(view, mouse);
    }
    bool OnRightClick(ToolView& view, const MouseInput& mouse) override
    {
        return IsToolOverrideActive() ? CSelectTool::OnRightClick(view, mouse) : OnOwnRightClick(view, mouse);
    }
    void OnHover(ToolView& view, const MouseInput& mouse) override
    {
        // The override is tested after the select tool's hover, so a change made there already
        // counts.
        CSelectTool::OnHover(view, mouse);
        if (!IsToolOverrideActive())
            OnOwnHover(view, mouse);
    }
    StageCursor OnSetCursor(ToolView& view, const MouseInput& mouse) override
    {
        return IsToolOverrideActive() ? CSelectTool::OnSetCursor(view, mouse) : OnOwnSetCursor(view, mouse);
    }
    bool OnKeyDown(ToolView& view, const KeyInput& key) override
    {
        return IsToolOverrideActive() ? CSelectTool::OnKeyDown(view, key) : OnOwnKeyDown(view, key);
    }
};

} // namespace zanvo
