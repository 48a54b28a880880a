/*
 * Turns mouse and key events into the press, click, drag and hover calls that the tools override,
 * and paints the selection over the stage. m_state decides what an event means: a press stays
 * undecided until the pointer has moved far enough for a drag, or until a release, a loss of the
 * mouse or Escape settles it. m_press keeps the event that began it and m_last the latest one,
 * which stands in when a drag has to end without a release. The state is changed before the tool
 * is called, so a handler that asks for it, or causes another event, finds the new one.
 */
#include "stage/tools/ZanvoTool.h"

#include "model/editing/StageSelection.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/TransformGroup.h"
#include "stage/commands/WindowCommandIds.h"
#include "stage/tools/StageResize.h"
#include "stage/view/ViewWnd.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/Workspace.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>

namespace zanvo {

namespace {

// Pixels that the pointer may stray before a press becomes a drag, at most: half the desktop's drag distance if that
// is smaller.
constexpr int kMaxDragThreshold = 2;
constexpr int kKeyPollMs = 50;
constexpr double kOpenGroupGap = 2 * kTwipsPerPixel;

bool IsHeldKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Space;
}

// A desktop distance of 10 gives 2, one of 2 gives 1.
int GetDragThreshold()
{
    return std::min(QGuiApplication::styleHints()->startDragDistance() / 2, kMaxDragThreshold);
}

// The larger of the two axes counts and must exceed the threshold: with 2, a move by (2, 2) is
// still a click and one by (3, 0) is a drag.
bool IsBeyondDragThreshold(QPoint from, QPoint to)
{
    const QPoint moved = to - from;
    return std::max(std::abs(moved.x()), std::abs(moved.y())) > GetDragThreshold();
}

} // namespace

ToolView* CZanvoTool::FindView()
{
    return GetWorkspace().GetViewWnd();
}

// Keeps the movie's dragging flag in step with m_state, so the state should be changed only
// through here. A drag with the right button leaves the flag false.
void CZanvoTool::SetState(State state)
{
    m_state = state;
    if (CDocObj* movie = GetWorkspace().GetActiveDocObj())
        movie->GetEditState().dragging = IsToolCapturing();
}

// Starts from the keys held now, so that the poll reports only later changes.
void CZanvoTool::BeginToolCapture(ToolView& view)
{
    const Qt::KeyboardModifiers held = view.GetHeldModifiers();
    m_captureShift = held.testFlag(Qt::ShiftModifier);
    m_captureCtrl = held.testFlag(Qt::ControlModifier);
    m_keyPoll.StartTimer(kKeyPollMs);
}

void CZanvoTool::EndToolCapture()
{
    m_keyPoll.StopTimer();
}

bool CZanvoTool::OnKeyPollTimer()
{
    ToolView* view = FindView();
    if (!view || !HoldsCapture())
        return false;
    // wasDown refers to the members themselves, so setting it in the loop below is what remembers
    // the key for the next poll.
    const struct {
        int key;
        Qt::KeyboardModifier modifier;
        bool& wasDown;
    } keys[] = {{Qt::Key_Shift, Qt::ShiftModifier, m_captureShift},
                {Qt::Key_Control, Qt::ControlModifier, m_captureCtrl}};
    for (const auto& [key, modifier, wasDown] : keys) {
        const bool down = view->GetHeldModifiers().testFlag(modifier);
        if (down == wasDown)
            continue;
        wasDown = down;
        view->SendHeldKey(key, down);
        // The tool's answer to the key may have ended the drag, and then the other key is no
        // longer its concern.
        if (!HoldsCapture())
            return false;
    }
    return true;
}

void CZanvoTool::OnLButtonDown(ToolView& view, const MouseInput& mouse)
{
    // Finishes whatever an earlier press left open, so that a drag whose release was missed still
    // gets its OnEndDrag before the new press.
    OnCaptureLost(view);
    EndToolCapture();
    m_captureShift = m_captureCtrl = false;
    m_press = m_last = mouse;
    SetState(State::Pressed);
    // With Shift the press waits in m_press. It is delivered once, by whichever comes first: the
    // start of a drag, the release, the loss of the mouse or a refused drag.
    if (!mouse.Shift())
        OnPress(view, mouse);
}

void CZanvoTool::OnMouseMove(ToolView& view, const MouseInput& mouse)
{
    // A move without the button means that its release went elsewhere. The state is then Idle, and
    // the move carries on below as a hover.
    if ((IsButtonDown() || m_state == State::Refused) && !mouse.buttons.testFlag(Qt::LeftButton))
        OnCaptureLost(view);
    if (IsRightButtonHeld() && !mouse.buttons.testFlag(Qt::RightButton))
        OnCaptureLost(view);
    if (m_state == State::RightPressed) {
        if (!IsBeyondDragThreshold(m_press.point, mouse.point))
            return;
        SetState(State::RightDragging);
        BeginToolCapture(view);
        // The drag begins at the press, and the move that revealed it follows at once as the first
        // OnRightDrag, so the distance already covered is not lost.
        OnBeginRightDrag(view, m_press);
    }
    if (m_state == State::RightDragging) {
        m_last = mouse;
        OnRightDrag(view, mouse);
        return;
    }
    if (m_state == State::Pressed) {
        if (!IsBeyondDragThreshold(m_press.point, mouse.point))
            return;
        // The order matters: the state must be Dragging before the held-back press is delivered,
        // since OnPress tells a drag from a click by it, and the press must come before
        // OnBeginDrag.
        SetState(State::Dragging);
        BeginToolCapture(view);
        if (m_press.Shift())
            OnPress(view, m_press);
        OnBeginDrag(view, m_press);
    }
    m_last = mouse;
    // Asked again because the calls above may have ended the drag. Moves after a refused drag or a
    // double click also count as hovering.
    if (IsToolCapturing()) {
        BeforeDrag(view, mouse);
        OnDrag(view, mouse);
    } else {
        OnHover(view, mouse);
        view.SetToolCursor(OnSetCursor(view, mouse));
    }
}

void CZanvoTool::EndDrag(ToolView& view, const MouseInput& mouse)
{
    // The state is Idle before OnEndDrag runs. If the tool switches to another one there,
    // OnDeactivateTool finds no drag and does not end it a second time.
    EndToolCapture();
    SetState(State::Idle);
    OnEndDrag(view, mouse);
    AfterDrag(view);
    view.UpdateOverlay();
}

void CZanvoTool::EndRightDrag(ToolView& view, const MouseInput& mouse)
{
    EndToolCapture();
    SetState(State::Idle);
    OnEndRightDrag(view, mouse);
    view.UpdateOverlay();
}

void CZanvoTool::OnEndRightDrag(ToolView& view, const MouseInput& mouse)
{
    if (!AllowsRightDrag())
        OnRightClick(view, mouse);
}

void CZanvoTool::OnLButtonUp(ToolView& view, const MouseInput& mouse)
{
    m_last = mouse;
    if (IsToolCapturing()) {
        EndDrag(view, mouse);
        return;
    }
    // Kept because the state is reset before the handlers run, while what follows depends on how
    // the press stood.
    const State ending = m_state;
    SetState(State::Idle);
    // The release after a double click, or after a press that was already given up as lost, makes
    // no click.
    if (ending != State::Pressed && ending != State::Refused)
        return;
    // A refused press has been delivered by RefuseDrag already, so only an undecided one is caught
    // up on here.
    if (ending == State::Pressed && m_press.Shift())
        OnPress(view, m_press);
    // The press may have given the keys to a field or another control; the click is then not the stage's.
    if (view.IsFocusInWindow())
        OnClick(view, mouse);
    view.UpdateOverlay();
}

// Ends a drag of either button at m_last. An undecided press becomes Idle without OnClick, and so
// does a right press that has not moved far enough.
void CZanvoTool::OnCaptureLost(ToolView& view)
{
    if (m_state == State::RightDragging)
        EndRightDrag(view, m_last);
    if (IsToolCapturing())
        EndDrag(view, m_last);
    // Must be read before the state is reset.
    const bool undecided = m_state == State::Pressed;
    SetState(State::Idle);
    // The loss decides a held-back press as a release would: no drag comes of it.
    if (undecided && m_press.Shift())
        OnPress(view, m_press);
}

void CZanvoTool::OnLButtonDblClk(ToolView& view, const MouseInput& mouse)
{
    OnCaptureLost(view);
    // The release finds neither Pressed nor Refused in this state, which is what keeps a click
    // from following.
    SetState(State::DoubleClicked);
    OnDoubleClick(view, mouse);
    view.UpdateOverlay();
}

void CZanvoTool::OnRButtonDown(ToolView& view, const MouseInput& mouse)
{
    SetState(State::Idle);
    // The tool hears of the press while the state is Idle. Only then is a drag prepared, if the
    // tool allows one; otherwise the release goes straight to OnRightClick.
    OnRightPress(view, mouse);
    if (mouse.buttons.testFlag(Qt::RightButton) && AllowsRightDrag()) {
        m_press = m_last = mouse;
        SetState(State::RightPressed);
    }
}

bool CZanvoTool::OnRButtonUp(ToolView& view, const MouseInput& mouse)
{
    if (m_state == State::RightDragging) {
        m_last = mouse;
        EndRightDrag(view, mouse);
        return true;
    }
    // The pointer never went far enough, so the release counts as a right click.
    if (m_state == State::RightPressed)
        SetState(State::Idle);
    return OnRightClick(view, mouse);
}

void CZanvoTool::RefuseDrag(ToolView& view)
{
    if (m_state != State::Pressed)
        return;
    // Leaving Pressed first keeps the release from delivering a Shift press again. Moves now
    // hover, as IsButtonDown is false, yet OnLButtonUp still makes a click.
    SetState(State::Refused);
    if (m_press.Shift())
        OnPress(view, m_press);
}

void CZanvoTool::OnDeactivateTool()
{
    // A press that the tool has not yet heard of stays unheard: the tool is going.
    if (ToolView* view = FindView(); view && IsToolCapturing())
        EndDrag(*view, m_last);
    else if (view && m_state == State::RightDragging)
        EndRightDrag(*view, m_last);
    SetState(State::Idle);
}

// Drops a drag without calling OnEndDrag or AfterDrag, unlike OnDeactivateTool.
void CZanvoTool::ResetTool()
{
    EndToolCapture();
    SetState(State::Idle);
}

void CZanvoTool::RefreshCursor(ToolView& view)
{
    // Sends a move to the place where the pointer already is, so that a drag or hover is worked
    // out again with the keys now down.
    const MouseInput pointer = view.GetPointer();
    // A press that may yet become a drag hears of no move; its cursor still follows the keys.
    if (m_state != State::Pressed && m_state != State::RightPressed)
        OnMouseMove(view, pointer);
    // OnMouseMove sets the cursor only while hovering, so a press or a drag gets its cursor here.
    if (IsButtonDown())
        view.SetToolCursor(OnSetCursor(view, pointer));
}

bool CZanvoTool::HandleKeyDown(ToolView& view, const KeyInput& key)
{
    // The key then goes on as usual.
    if (key.key == Qt::Key_Escape)
        RefuseDrag(view);
    // Only the first press of a held key refreshes; its repeats go on to OnKeyDown.
    if (IsHeldKey(key.key) && !key.autoRepeat) {
        RefreshCursor(view);
        return true;
    }
    if (key.key == Qt::Key_Tab && !key.Ctrl() && !WantsTabKey()) {
        Commands().Run(ID_HIDE_PANELS);
        return true;
    }
    return OnKeyDown(view, key);
}

bool CZanvoTool::HandleKeyUp(ToolView& view, const KeyInput& key)
{
    if (!IsHeldKey(key.key))
        return OnKeyUp(view, key);
    // Repeats are used up without a refresh, as the key is still down.
    if (!key.autoRepeat)
        RefreshCursor(view);
    return true;
}

void CZanvoTool::DrawOverlay(QPainter& painter, CDocObj& movie)
{
    CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    const CSymbolObj* owner = timeline ? timeline->FindDeepestCurrentSymbol(false) : nullptr;
    if (!owner)
        return;
    const CBoundsCacheLock lock;
    // Allows the outline of an open group once more; without this it would be missing from the
    // second painting on.
    BeginSelectionDrawing();
    if (movie.GetEditState().tool == EditState::Tool::Text) {
        for (CSymbolObj* child : owner->Symbols()) {
            // Named with its class to bypass overrides: unselected texts get the plain look
            // whatever the tool. Being unselected they have no handles, only the frame if bounding
            // boxes are shown.
            if (child->IsTextObj() && !owner->IsChildSelected(child))
                CZanvoTool::DrawObjectSelection(painter, *child);
        }
    }
    for (CSymbolObj* selected : GetSelectedSymbols(*owner)) {
        if (selected->IsVisual())
            DrawSelection(painter, *selected);
    }
    DrawTransformGroupSelection(painter, movie);
    // With nothing selected, a scene stands for itself and shows the border handles.
    if (!owner->HasSelection() && timeline->IsSceneObj())
        DrawSelection(painter, *timeline);
    DrawDragFeedback(painter, movie);
}

void CZanvoTool::DrawSelection(QPainter& painter, CSymbolObj& object)
{
    if (object.IsSymbolEditor())
        return;
    if (object.IsSceneObj())
        DrawSceneHandles(painter, *object.GetDocObj());
    else
        DrawObjectSelection(painter, object);
}

void CZanvoTool::DrawSceneHandles(QPainter& painter, const CDocObj& movie)
{
    if (!ShowsSelectionHandles())
        return;
    // The base DrawHandleAt ignores these colours; they matter to a tool that overrides it.
    const MarkColors colors{GetSelectionColor(*movie.GetCurrentScene()), Qt::white};
    for (const CDoublePoint& handle : GetBorderHandles(movie))
        DrawHandleAt(painter, handle, colors);
}

void CZanvoTool::DrawHandleAt(QPainter& painter, const CDoublePoint& point, const MarkColors&) const
{
    DrawHandleMarkFilled(painter, point, OptionColor(GetOptionDisabledColor()));
}

void CZanvoTool::DrawTransformGroupSelection(QPainter& painter, CDocObj& movie)
{
    CTransformGroup& transformGroup = CTransformGroup::Instance();
    // Build is asked only while the group is active for this very movie, and its null means there
    // is nothing to draw.
    if (CSymbolObj* group = transformGroup.IsActive(&movie) ? transformGroup.Build(movie) : nullptr)
        DrawObjectSelection(painter, *group);
}

QColor CZanvoTool::GetSelectionColor(const CSymbolObj&) const
{
    return OptionColor(GetOptionDisabledColor());
}

void CZanvoTool::DrawObjectSelection(QPainter& painter, CSymbolObj& object)
{
    // Comes before the check below, so the open group around an object with an invalid library
    // instance is still outlined.
    DrawOpenGroupOutline(painter, object);
    if (!object.IsLibraryInstanceValid())
        return;
    const QColor disabled = OptionColor(GetOptionDisabledColor());
    const MarkColors colors = DimUnlessCurrent(object, {disabled, disabled});
    const bool selected = object.GetParent() && object.GetParent()->IsChildSelected(&object);
    // An open group keeps all its handles, whatever its size.
    const bool open = object.IsSelectableOnStage() && object.IsExpanded();
    // An unselected object passes None, which hides the handles but not the frame that DrawHandles
    // may paint.
    DrawHandlesTwoColours(painter, object.GetStageHandles(kHandleCount, false), colors.pen, colors.fill,
                          !selected ? HandleSet::None
                          : open    ? HandleSet::All
                                    : GetUsableHandles(object));
    if (selected)
        DrawRefPointMarkers(painter, object.GetRefPointOnStage(), object.GetReshapeRefPointOnStage(), colors);
}

// Corners come first, then the middles of the sides: of these, 4 and 6 are top and bottom, 5 and 7
// left and right. None matches neither case and hides them all.
bool CZanvoTool::IsHandleShown(int handle, HandleSet shown)
{
    if (shown == HandleSet::All || shown == HandleSet::Point)
        return true;
    return handle >= kCornerHandleCount &&
           shown == (handle % 2 == 0 ? HandleSet::TopAndBottom : HandleSet::LeftAndRight);
}

CZanvoTool::HandleSet CZanvoTool::GetUsableHandles(const CSymbolObj& object)
{
    const CDoublePointArray corners = object.GetHandles(kCornerHandleCount, false);
    // Runs along the diagonal, so a zero in it is not enough. A square turned by 45 degrees with
    // corners (0, 0), (10, 10), (0, 20), (-10, 10) has size.x 0, but corners 0 and 1 differ, so it
    // has a width.
    const CDoublePoint size = corners[2] - corners[0];
    // A fill's frame may be turned, so that only its sides tell.
    const bool noWidth = IsAlmostZero(size.x) && corners[0] == corners[1];
    const bool noHeight = IsAlmostZero(size.y) && corners[0] == corners[3];
    if (noWidth && noHeight)
        return HandleSet::Point;
    if (!noWidth && !noHeight)
        return HandleSet::All;
    // Without a width only the height can change, which the top and bottom handles do.
    return noWidth ? HandleSet::TopAndBottom : HandleSet::LeftAndRight;
}

void CZanvoTool::DrawHandles(QPainter& painter, std::span<const CDoublePoint> handles, MarkColors colors,
                             HandleSet shown, bool spreadCrowded)
{
    // Does not depend on the handles shown, and is painted first so that the marks lie over the
    // lines.
    if (kOptionShowBoundingBox.Get()) {
        SetOverlayPen(painter, colors.pen);
        DrawOutline(painter, handles.first(kCornerHandleCount));
    }
    if (shown == HandleSet::Point)
        colors.fill = OptionColor(GetOptionDisabledColor());
    const bool spread = spreadCrowded && IsSmallHandleBox(handles);
    for (int index = 0; index < std::ssize(handles); ++index) {
        if (!IsHandleShown(index, shown))
            continue;
        // Moves only the mark: the frame above keeps the true corners of a small box.
        const CDoublePoint shift = spread ? GetHandlePushOut(handles, index, kCrowdedHandleShift) : CDoublePoint();
        DrawHandleMarkSquare(painter, handles[index] + shift, colors);
    }
}

void CZanvoTool::DrawHandlesOneColour(QPainter& painter, std::span<const CDoublePoint> handles, const QColor& color,
                                      HandleSet shown, bool spreadCrowded)
{
    DrawHandles(painter, handles, {color, color}, shown, spreadCrowded);
}

void CZanvoTool::DrawHandlesTwoColours(QPainter& painter, std::span<const CDoublePoint> handles, const QColor& penColor,
                                       const QColor& fillColor, HandleSet shown, bool spreadCrowded)
{
    DrawHandles(painter, handles, {penColor, fillColor}, shown, spreadCrowded);
}

void CZanvoTool::DrawRefPointMarkers(QPainter& painter, const CDoublePoint& refPixel, const CDoublePoint& reshapePixel,
                                     const MarkColors& colors)
{
    // The points come in pixels and are drawn in twips. The cross is painted last, so it stays
    // visible when both points coincide.
    DrawHandleMarkRound(painter, reshapePixel.Scaled(kTwipsPerPixel), colors);
    DrawHandleMarkCross(painter, refPixel.Scaled(kTwipsPerPixel), colors.pen);
}

void CZanvoTool::DrawOpenGroupOutline(QPainter& painter, const CSymbolObj& object)
{
    // Climbs from the object, if it is open itself, or else from its parent, and stops short of
    // this ancestor. The first group that qualifies is outlined, and the flag then ends the search
    // for the rest of this painting.
    const CSymbolObj* limit = object.FindOpenTimelineAncestorWithFrames();
    for (const CSymbolObj* group = object.IsExpanded() ? &object : object.GetParentSymbol();
         group && group != limit && !m_openGroupOutlineDrawn; group = group->GetParentSymbol()) {
        if (group->IsSceneObj() || !group->HasChildren() || !group->IsSelectableOnStage())
            continue;
        const CMatrix3 toStage = group->GetStageMatrix();
        // Divided by the scale so that the gap looks the same at any size: at scale 2 it is 1
        // pixel in the group's own space and 2 again once mapped.
        const CDoublePoint gap = CDoublePoint(kOpenGroupGap, kOpenGroupGap).DivideByPoint(toStage.GetScale());
        const CDoubleRect bounds = group->GetBounds();
        // The corners are mapped one by one, so a turned group gets a turned outline.
        auto corners = CDoubleRect(bounds.GetTopLeft() - gap, bounds.GetBottomRight() + gap).GetCorners();
        toStage.MapPoints(corners);
        SetOverlayPen(painter, GetSelectionColor(*group), Qt::DotLine);
        DrawOutline(painter, corners);
        m_openGroupOutlineDrawn = true;
    }
}

// Among several selected objects the parent's current child keeps the full colours and the others
// are lightened. The transform group's own object is exempt, and any other object without a parent
// is lightened.
MarkColors CZanvoTool::DimUnlessCurrent(const CSymbolObj& object, const MarkColors& colors)
{
    if (CTransformGroup::IsGroupObject(&object) ||
        (object.GetParent() && object.GetParent()->GetCurrentChild() == &object))
        return colors;
    return {LightenColor(colors.pen), LightenColor(colors.fill)};
}

} // namespace zanvo
