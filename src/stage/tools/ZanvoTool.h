#pragma once

#include "platform/Timer.h"
#include "stage/tools/HandleMarks.h"
#include "stage/tools/ToolView.h"
#include "stage/workspace/Tools.h"

namespace zanvo {

class CSymbolObj;

// The root of the stage tools: turns raw input into presses, clicks and drags, and draws plain selection feedback.
class CZanvoTool : public StageTool {
public:
    // Which of the eight handles of a box are shown. Point: all of them, of a box without width and height, whose
    // handles are then filled in the disabled colour.
    enum class HandleSet { None, All, TopAndBottom, LeftAndRight, Point };

    // Raw input from the view. The key functions answer whether they have used the key.
    void OnLButtonDown(ToolView& view, const MouseInput& mouse);
    void OnLButtonUp(ToolView& view, const MouseInput& mouse);
    void OnLButtonDblClk(ToolView& view, const MouseInput& mouse);
    void OnRButtonDown(ToolView& view, const MouseInput& mouse);
    // True when the tool has dealt with the click or the drag, so that the stage's own menu stays away.
    bool OnRButtonUp(ToolView& view, const MouseInput& mouse);
    void OnMouseMove(ToolView& view, const MouseInput& mouse);
    // The release will never arrive: a drag ends where it last was.
    void OnCaptureLost(ToolView& view);
    bool HandleKeyDown(ToolView& view, const KeyInput& key);
    bool HandleKeyUp(ToolView& view, const KeyInput& key);
    virtual bool OnChar(ToolView&, const QString& /*text*/) { return false; }
    // For input methods: the caret in the pixels of the view, while the tool takes text, and what is being composed.
    virtual std::optional<QRect> GetCaretRect() const { return std::nullopt; }
    virtual void SetComposedText(const QString&) {}
    // Brings feedback and cursor up to date with the keys that are down.
    void RefreshCursor(ToolView& view);

    // A drag holds the mouse from the move that began it to the release.
    bool IsToolCapturing() const { return m_state == State::Dragging; }
    bool IsButtonDown() const { return m_state == State::Pressed || IsToolCapturing(); }
    // The button is down and the pointer has not yet gone far enough for a drag.
    bool IsPressUndecided() const { return m_state == State::Pressed; }
    // Escape, or the other button, while the press is undecided: no drag comes of it, and its release is a click.
    void RefuseDrag(ToolView& view);
    virtual bool WantsTabKey() const { return false; }
    // Whether the tool offers the handles of what is selected, and of the movie's border while nothing is.
    virtual bool ShowsSelectionHandles() const { return false; }

    void OnDeactivateTool() override;
    void ResetTool() override;

    // Everything that the tool shows over the stage picture.
    void DrawOverlay(QPainter& painter, CDocObj& movie);

protected:
    // With Shift the press is held back until it is known whether a drag follows; IsToolCapturing then tells.
    virtual void OnPress(ToolView&, const MouseInput&) {}
    virtual void OnClick(ToolView&, const MouseInput&) {}
    // Takes the place of the second press; no click follows it.
    virtual void OnDoubleClick(ToolView&, const MouseInput&) {}
    // Has the place and the keys of the press.
    virtual void OnBeginDrag(ToolView&, const MouseInput&) {}
    virtual void OnDrag(ToolView&, const MouseInput&) {}
    virtual void OnEndDrag(ToolView&, const MouseInput&) {}
    virtual void OnRightPress(ToolView&, const MouseInput&) {}
    virtual bool OnRightClick(ToolView&, const MouseInput&) { return false; }
    // The right button drags only for a tool that asks for it; for any other its press and release are a click.
    virtual bool AllowsRightDrag() const { return false; }
    virtual void OnBeginRightDrag(ToolView&, const MouseInput&) {}
    virtual void OnRightDrag(ToolView&, const MouseInput&) {}
    virtual void OnEndRightDrag(ToolView& view, const MouseInput& mouse);
    virtual void OnHover(ToolView&, const MouseInput&) {}
    // While the button is down, asked only when the keys change.
    virtual StageCursor OnSetCursor(ToolView&, const MouseInput&) { return StageCursor::Arrow; }
    virtual bool OnKeyDown(ToolView&, const KeyInput&) { return false; }
    virtual bool OnKeyUp(ToolView&, const KeyInput&) { return false; }
    // Before each OnDrag that the pointer causes, and after OnEndDrag however the drag ended.
    virtual void BeforeDrag(ToolView&, const MouseInput&) {}
    virtual void AfterDrag(ToolView&) {}

    // For use outside an event; null while there is no stage view.
    static ToolView* FindView();

    virtual void BeginSelectionDrawing() { m_openGroupOutlineDrawn = false; }
    // A scene shows the handles of the movie's border; a symbol editor shows nothing of itself.
    void DrawSelection(QPainter& painter, CSymbolObj& object);
    virtual void DrawObjectSelection(QPainter& painter, CSymbolObj& object);
    virtual void DrawSceneHandles(QPainter& painter, const CDocObj& movie);
    // One handle of the movie's border. A tool that offers none shows it filled in the disabled colour.
    virtual void DrawHandleAt(QPainter& painter, const CDoublePoint& point, const MarkColors& colors) const;
    // The handles of the box that stands for the selection while it is transformed as a group.
    void DrawTransformGroupSelection(QPainter& painter, CDocObj& movie);
    // Rubber bands, the caret and the like, on top of the selection. ToolView::UpdateOverlay asks for it.
    virtual void DrawDragFeedback(QPainter&, CDocObj&) {}
    virtual QColor GetSelectionColor(const CSymbolObj& object) const;
    void DrawOpenGroupOutline(QPainter& painter, const CSymbolObj& object);
    static void DrawHandles(QPainter& painter, std::span<const CDoublePoint> handles, MarkColors colors,
                            HandleSet shown, bool spreadCrowded = true);
    static void DrawHandlesOneColour(QPainter& painter, std::span<const CDoublePoint> handles, const QColor& color,
                                     HandleSet shown, bool spreadCrowded = true);
    static void DrawHandlesTwoColours(QPainter& painter, std::span<const CDoublePoint> handles, const QColor& penColor,
                                      const QColor& fillColor, HandleSet shown, bool spreadCrowded = true);
    // The handles that can change an object without width or without height.
    static HandleSet GetUsableHandles(const CSymbolObj& object);
    static bool IsHandleShown(int handle, HandleSet shown);
    static void DrawRefPointMarkers(QPainter& painter, const CDoublePoint& refPixel, const CDoublePoint& reshapePixel,
                                    const MarkColors& colors);
    static MarkColors DimUnlessCurrent(const CSymbolObj& object, const MarkColors& colors);

private:
    // Refused: Escape during the press gave up the drag; the release still makes a click.
    enum class State { Idle, Pressed, Refused, Dragging, DoubleClicked, RightPressed, RightDragging };

    void SetState(State state);
    bool IsRightButtonHeld() const { return m_state == State::RightPressed || m_state == State::RightDragging; }
    // The right button holds the mouse as the left one does.
    bool HoldsCapture() const { return IsToolCapturing() || m_state == State::RightDragging; }
    // The keyboard may be elsewhere while the mouse is held: a poll tells the tool of Shift and Ctrl all the same.
    void BeginToolCapture(ToolView& view);
    void EndToolCapture();
    bool OnKeyPollTimer();
    void EndDrag(ToolView& view, const MouseInput& mouse);
    void EndRightDrag(ToolView& view, const MouseInput& mouse);

    State m_state = State::Idle;
    MouseInput m_press;
    MouseInput m_last;
    bool m_openGroupOutlineDrawn = false;
    // Whether Shift and Ctrl were down when the drag began, then as the key poll last found them.
    bool m_captureShift = false;
    bool m_captureCtrl = false;
    MemberTimer<CZanvoTool, &CZanvoTool::OnKeyPollTimer> m_keyPoll{*this};
};

} // namespace zanvo
