/*
 * Turns mouse input over the timeline into selections, frame changes, toggles and drags. A press
 * stores itself in m_gesture, and OnButtonDown hands it to the handler for the region under the
 * pointer, which acts at once and may also leave a drag kind, a pressed item or a click action
 * there. Moves beyond the drag distance start that drag. The release runs the click action only if
 * no drag began, then ends the gesture and, for the right button, opens the menu. While no gesture
 * is under way, moves only choose the cursor.
 */
#include "framework/look/Icons.h"
#include "model/editing/StageSelection.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/timeline/TimelineCtrl.h"
#include "stage/workspace/Workspace.h"

#include <QApplication>
#include <QMouseEvent>

namespace zanvo {

namespace {

// Bars shorter than this many frames have ends of as many pixels, which leaves a middle to hold.
constexpr int kShortBar = 3;

void CollapseClip(CSymbolObj& object)
{
    if (object.IsSpriteObj())
        object.SetExpandedRecursive(false, false);
}

// As a click on the stage selects: Shift or Ctrl adds the object or takes it away.
void SelectAsClicked(CSymbolObj& object, Qt::KeyboardModifiers keys)
{
    SelectByClick(object, keys & (Qt::ShiftModifier | Qt::ControlModifier) ? SelectHow::Toggle : SelectHow::Replace);
}

// Passing no modifiers makes this object the whole selection; a press among the frames of an
// unselected row relies on that.
void SelectRow(CSymbolObj& object, Qt::KeyboardModifiers keys)
{
    CollapseClip(object);
    SelectAsClicked(object, keys);
}

// Walks from the current effect to the given one, both included, in whichever direction that lies.
// From position 5 to 2 the step is -1 and the loop visits 5, 4, 3, 2 and stops at 1. The pressed
// effect therefore comes last. The list needs a current position, so the caller first checks that
// something is selected.
void SelectEffectsUpTo(CEffectList& effects, const CEffectObj& last)
{
    const int from = effects.GetCurrentPosition();
    const int to = effects.GetChildPosition(&last);
    const int step = to < from ? -1 : 1;
    for (int position = from; position != to + step; position += step)
        effects.MakeCurrentPosition(position);
}

// The frames may come in either order and both ends count: 12 and 4 take the events at frames 4 to
// 12. Events that are not tied to a frame are passed over.
void SelectEventsBetween(CSceneObj& timeline, int oneFrame, int otherFrame)
{
    const CScriptEditBatch batch(&timeline);
    const auto [first, last] = std::minmax(oneFrame, otherFrame);
    for (CEventObj* event : timeline.Events()) {
        if (event->IsAtFrameEvent() && event->GetFrame() >= first && event->GetFrame() <= last)
            timeline.GetEventList().MakeCurrentChild(event);
    }
}

} // namespace

void CTimelineCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    // A second button pressed during a drag ends the first gesture before its own begins.
    EndDrag();
    // Only the press directly before a double click may leave a toggle to take back, so each new
    // press forgets the last one.
    m_lastToggle = {};
    setFocus(Qt::MouseFocusReason);
    CSceneObj* timeline = GetShownTimeline();
    if (!timeline)
        return;
    const CDocUpdateBatch batch(timeline);
    const QPoint point = event->position().toPoint();
    // The whole gesture is replaced, so whatever is not named here, such as the drag kind, the
    // click action and the scrub start, falls back to its default. The press handlers need set
    // only what applies to them.
    m_gesture = {
        .timeline = timeline, .button = event->button(), .keys = event->modifiers(), .press = point, .pointer = point};
    OnButtonDown(*timeline);
}

void CTimelineCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The release may have gone to a menu or a message box.
    if (m_gesture.button != Qt::NoButton && !(event->buttons() & m_gesture.button))
        EndDrag();
    if (!m_gesture.timeline) {
        UpdateHoverCursor(point);
        return;
    }
    m_gesture.pointer = point;
    // The longer axis alone is measured, and it must exceed the distance. With a drag distance of
    // 10, a move by (10, 8) is still a click and one by (3, 11) is a drag.
    const QPoint moved = point - m_gesture.press;
    // Beyond the desktop's drag distance the press becomes a drag.
    if (!m_gesture.started && std::max(std::abs(moved.x()), std::abs(moved.y())) > QApplication::startDragDistance())
        BeginDrag(*m_gesture.timeline);
    // While the frames scroll by themselves, a left drag follows the pointer at the ticks alone.
    if (m_gesture.started && (m_gesture.IsRight() || !m_autoScroll.isActive()))
        OnDragMove();
}

void CTimelineCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button leaves the gesture of the pressed one running.
    if (event->button() != m_gesture.button)
        return;
    const QPoint point = event->position().toPoint();
    // Read before EndDrag, because it is needed after the gesture has ended.
    const bool right = m_gesture.IsRight();
    if (CSceneObj* timeline = m_gesture.timeline ? &*m_gesture.timeline : nullptr) {
        // The action is copied out of the gesture, so it stays callable even if running it changes
        // m_gesture. A press that became a drag skips it.
        if (const auto onClick = m_gesture.onClick; onClick && !m_gesture.started) {
            const CDocUpdateBatch batch(timeline);
            onClick();
        }
        // A press on the current frame that went nowhere else leaves Preview Frame.
        if (!right && m_gesture.scrubStart == timeline->GetCurrentFrame() &&
            timeline->GetDocObj()->IsEditingInsideSymbol() && GetGeometry().GetHeaderBand().contains(point)) {
            // scrubStart still equals the current frame only if the press fell on the frame
            // already being previewed and the scrub stayed there. Once emptied it equals no frame,
            // so a scrub that went away and came back does not end the preview.
            const CDocUpdateBatch batch(timeline);
            timeline->GetDocObj()->SetEditMode(false);
        }
    }
    EndDrag();
    UpdateHoverCursor(point);
    if (right)
        OnContextMenu(point);
}

// Qt sends this event in place of the second press. For another button, or without a timeline, it
// is handled as that press, so a quick second right click still begins a gesture and gets its menu
// on release. A left double click outside the names and the frames does nothing.
void CTimelineCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    CSceneObj* timeline = GetShownTimeline();
    const QPoint point = event->position().toPoint();
    const TimelineGeometry geometry = GetGeometry();
    if (!timeline || event->button() != Qt::LeftButton)
        mousePressEvent(event);
    else if (point.x() < geometry.GetNamesRight())
        DoubleClickName(*timeline, *event);
    else if (geometry.GetFramesArea().contains(point))
        DoubleClickFrames(*timeline);
}

// The corner box lends its toggle columns to the timelines that its halves lead to.
CSymbolObj* CTimelineCtrl::HitTestNameColumn(int left, int right, QPoint point) const
{
    CSceneObj* timeline = GetShownTimeline();
    if (!timeline || point.x() < left || point.x() >= right)
        return nullptr;
    const TimelineGeometry geometry = GetGeometry();
    if (const QRect corner = geometry.GetCornerRect(); corner.contains(point)) {
        // QRect::bottom() is the last row inside the rectangle. For a corner with top 0 and height
        // 20 the test is 2 * y >= 20, so rows 0 to 9 lead to the previous scene and rows 10 to 19
        // to the next.
        if (timeline->IsSceneObj())
            return GetNeighbourScene(*timeline, 2 * point.y() >= corner.top() + corner.bottom() + 1);
        // For a clip both halves lead outwards, to the symbol found from its parent.
        return timeline->GetParent() ? timeline->GetParent()->FindSymbolAncestor() : nullptr;
    }
    return GetRowObject(*timeline, geometry.RowFromY(point.y()));
}

// Only the horizontal extent of the rectangle is used, so row 0 can stand for all rows. The right
// edge is left plus width because HitTestNameColumn excludes it; QRect::right() would lose the
// last pixel.
CSymbolObj* CTimelineCtrl::HitTestShowColumn(QPoint point) const
{
    const QRect column = GetGeometry().GetToggleRect(0, RowFlag::Hide);
    return HitTestNameColumn(column.left(), column.left() + column.width(), point);
}

CSymbolObj* CTimelineCtrl::HitTestLockColumn(QPoint point) const
{
    const QRect column = GetGeometry().GetToggleRect(0, RowFlag::Lock);
    return HitTestNameColumn(column.left(), column.left() + column.width(), point);
}

CSymbolObj* CTimelineCtrl::HitTestOutlineColumn(QPoint point) const
{
    const QRect column = GetGeometry().GetToggleRect(0, RowFlag::Outline);
    return HitTestNameColumn(column.left(), column.left() + column.width(), point);
}

// Works on the document's current symbol rather than on the row under the pointer, relying on the
// first click to have made the right one current.
void CTimelineCtrl::DoubleClickName(CSceneObj& timeline, QMouseEvent& event)
{
    CSymbolObj* object = timeline.GetDocObj()->GetCurrentSymbol();
    if (!object || object->IsSymbolEditor())
        return;
    const QPoint point = event.position().toPoint();
    if (HitTestShowColumn(point) || HitTestLockColumn(point) || HitTestOutlineColumn(point)) {
        // A toggle's second click takes back the first one and its undo step, and only those: the corner's press is
        // made again, and it recorded none.
        if (GetGeometry().GetCornerRect().contains(point)) {
            mousePressEvent(&event);
        } else {
            // The exchange empties m_lastToggle, so the same toggle cannot be taken back twice.
            const Toggle toggle = std::exchange(m_lastToggle, {});
            TakeBackToggle(toggle.objects, toggle.flag);
        }
        Commands().Post(ID_OBJECT_PROPERTIES, this);
        return;
    }
    const Qt::KeyboardModifiers keys = event.modifiers();
    {
        // The inner block closes the batch before the commands below run on the new selection.
        const CDocUpdateBatch batch(object);
        SelectAsClicked(*object, keys);
    }
    Commands().Run(object->IsExpanded() ? ID_EDIT_CONTRACT : ID_EDIT_EXPAND, this);
    Commands().Run(ID_EDIT_PROPERTIES, this);
}

// The first click has already chosen the row and the effect. On an object's row, frames without a
// current effect get a keyframe, and an effect opens its properties only if it has settings pages.
// On the timeline's own row there is no object, so the properties open directly.
void CTimelineCtrl::DoubleClickFrames(CSceneObj& timeline)
{
    const CSymbolObj* object = timeline.GetCurrentChildSymbol();
    const CEffectObj* effect = object ? object->GetCurrentEffect() : nullptr;
    if (object && !effect)
        Commands().Run(ID_INSERT_KEYFRAME, this);
    else if (!effect || effect->HasSettingsPages()) {
        Commands().Run(ID_EDIT_PROPERTIES, this);
        RefreshOwnerKind();
    }
}

// The first region that contains the press takes it, so the order of the tests matters. Toggles
// are tried just before the rows, and a press that OnTogglePress declines, such as a right press,
// is handled as a press on the row.
void CTimelineCtrl::OnButtonDown(CSceneObj& timeline)
{
    const TimelineGeometry geometry = GetGeometry();
    const QPoint point = m_gesture.press;
    if (geometry.GetCornerRect().contains(point))
        OnCornerClick(timeline);
    else if (geometry.GetSplitterRect().contains(point))
        OnSplitterPress();
    // Only a scene has the overlap row; above a clip's rows the whole band is the ruler.
    else if (geometry.showsScene && geometry.GetOverlapRowRect().contains(point))
        OnOverlapPress(timeline);
    else if (point.y() < geometry.GetRowsTop())
        OnRulerPress(timeline);
    else if (!OnTogglePress(timeline))
        OnRowsPress(timeline);
}

// Steps sideways or outwards, depending on what is shown. A scene gives way to its neighbour, if
// there is one. The symbol editor, or a symbol directly inside it, closes the editor. Another clip
// passes the selection to the timeline around it.
void CTimelineCtrl::OnCornerClick(CSceneObj& timeline)
{
    const WaitCursor wait;
    CDocObj& movie = *timeline.GetDocObj();
    if (timeline.IsSceneObj()) {
        const bool next = GetGeometry().GetCornerHalf(true).contains(m_gesture.press);
        if (CSceneObj* scene = GetNeighbourScene(timeline, next))
            SelectObject(movie, scene);
    } else if (timeline.IsSymbolEditor() || (timeline.GetParent() && timeline.GetParent()->IsSymbolEditor())) {
        movie.CloseSymbolEditor();
        movie.UpdateDocumentViews(ViewHint::SymbolEditorClosed);
    } else if (CZanvoObj* parent = timeline.GetParent()) {
        // A parent that hides its children is still a row of its own timeline; one inside such an object is not.
        SelectObject(movie, parent->FindConcealingAncestor() ? FindOuterTimeline(timeline) : parent);
        // The selection has moved out of the clip by now, so the clip being collapsed is no longer
        // the one selected.
        timeline.Collapse();
        movie.UpdateDocumentViews(ViewHint::ClipClosed);
    }
    movie.UpdateAllViews();
}

// With Ctrl, or on the timeline's own row, a toggle goes for all the rows; with Alt, for the one alone.
bool CTimelineCtrl::OnTogglePress(CSceneObj& timeline)
{
    struct Column {
        CSymbolObj* (CTimelineCtrl::*hitTest)(QPoint) const;
        RowFlag flag;
        ToggledObjects (*toggle)(CZanvoObj&, ToggleScope);
    };
    // In the order in which they are tried.
    static constexpr Column kColumns[] = {
        {&CTimelineCtrl::HitTestOutlineColumn, RowFlag::Outline, ToggleOutlineFlag},
        {&CTimelineCtrl::HitTestLockColumn, RowFlag::Lock, ToggleLockFlag},
        {&CTimelineCtrl::HitTestShowColumn, RowFlag::Hide, ToggleHideFlag},
    };
    // Declining lets a right press on a toggle column select the row and bring up its menu.
    if (m_gesture.IsRight())
        return false;
    const int row = GetGeometry().RowFromY(m_gesture.press.y());
    for (const auto& [hitTest, flag, toggle] : kColumns) {
        CSymbolObj* object = (this->*hitTest)(m_gesture.press);
        if (!object || !HasToggles(*object, row))
            continue;
        // Ctrl is tested before Alt below, so with both held the toggle goes for all the rows.
        const bool all = object == &timeline || m_gesture.keys & Qt::ControlModifier;
        const bool solo = m_gesture.keys & Qt::AltModifier;
        // The objects actually toggled are kept with their flag, so that DoubleClickName can take
        // back exactly these if this press turns out to be the first half of a double click.
        m_lastToggle = {flag, all    ? toggle(timeline, ToggleScope::Children)
                              : solo ? toggle(*object, ToggleScope::Solo)
                                     : toggle(*object, ToggleScope::Object)};
        return true;
    }
    return false;
}

void CTimelineCtrl::OnSplitterPress()
{
    if (!m_gesture.IsRight())
        m_gesture.drag = Drag::Splitter;
}

// Goes to the pressed frame and turns the preview on, so a later press on that same frame can turn
// it off at release. To tell the two apart, the current frame is noted only if the preview was on
// before this press, and it must be read before GoToFrame changes it.
void CTimelineCtrl::OnRulerPress(CSceneObj& timeline)
{
    const TimelineGeometry geometry = GetGeometry();
    CDocObj& movie = *timeline.GetDocObj();
    if (movie.IsEditingInsideSymbol())
        m_gesture.scrubStart = timeline.GetCurrentFrame();
    const int x = m_gesture.press.x();
    GoToFrame(timeline, x < geometry.framesLeft ? kNoFrame : geometry.FrameFromX(x));
    // With frame 8 previewed, a press on 8 keeps scrubStart at 8 and the release ends the preview.
    // A press on 12 empties it, and the preview goes on at 12.
    if (m_gesture.scrubStart != timeline.GetCurrentFrame())
        m_gesture.scrubStart.reset();
    movie.SetEditMode(true);
    if (!m_gesture.IsRight())
        m_gesture.drag = Drag::Scrub;
}

void CTimelineCtrl::OnRulerScrub(CSceneObj& timeline, int x)
{
    const int frame = GetGeometry().FrameFromX(x);
    // Positions further left than the start position count as the start position, so a pointer
    // drifting outwards from there has not left it. Leaving empties scrubStart for the rest of the
    // gesture.
    if (m_gesture.scrubStart != std::max(frame, kNoFrame))
        m_gesture.scrubStart.reset();
    GoToFrame(timeline, frame);
}

// Finds the scene bar under a left press and prepares the drag of an overlap. The loop condition
// includes the button, so a right press goes through no bars.
void CTimelineCtrl::OnOverlapPress(CSceneObj& timeline)
{
    const TimelineGeometry geometry = GetGeometry();
    const TimelineSummary& summary = GetSummary(timeline);
    for (int index = 0; index < std::ssize(summary.scenes) && !m_gesture.IsRight(); ++index) {
        if (!summary.GetSceneBarHitRect(index, geometry).contains(m_gesture.press))
            continue;
        // An overlap belongs to the earlier of its two scenes.
        const bool later = index > summary.shownScene;
        // With scene 2 shown, a press on bar 3 changes the overlap of scene 2, with direction -1,
        // and a press on bar 1 changes that of scene 1, with direction 1. Positions in the summary
        // serve as child positions in the document.
        auto* scene = static_cast<CSceneObj*>(timeline.GetDocObj()->GetChildAt(later ? index - 1 : index));
        m_gesture.drag = Drag::Overlap;
        m_gesture.pressedItem = scene;
        // The drag starts from the overlap and the pointer position at the press, kept here
        // together.
        m_gesture.overlapStart = scene->GetOptions().overlap;
        m_gesture.overlapAnchor = m_gesture.press.x();
        m_gesture.overlapDirection = later ? -1 : 1;
        return;
    }
}

// Selects what was pressed, then moves to the frame. A press among the names keeps the current
// frame, and one on an effect may replace the pressed frame, which is why GoToFrame waits until
// the end.
void CTimelineCtrl::OnRowsPress(CSceneObj& timeline)
{
    const TimelineGeometry geometry = GetGeometry();
    const QPoint point = m_gesture.press;
    const int row = geometry.RowFromY(point.y());
    const bool inFrames = point.x() >= geometry.framesLeft;
    int frame = inFrames ? geometry.FrameFromX(point.x()) : timeline.GetCurrentFrame();
    if (!m_gesture.IsRight())
        timeline.GetTimelineView().selectionStart = timeline.GetTimelineView().selectionEnd = kNoFrame;

    CSymbolObj* object = GetRowObject(timeline, row);
    if (object == &timeline) {
        if (timeline.IsSymbolEditor())
            SelectObject(*timeline.GetDocObj(), timeline.GetFirstChild());
        else if (timeline.HasSelection())
            timeline.DeselectAll();
        if (inFrames)
            OnEventPress(timeline, frame);
        else
            OnRearrangePress();
    } else if (object && inFrames) {
        // The keys are left out here because among the frames they apply to the effects, not to
        // the rows.
        if (!timeline.IsChildSelected(object))
            SelectRow(*object, {});
        frame = OnEffectPress(*object, row, frame);
    } else if (object) {
        OnNamePress(timeline, *object);
    }
    // Replaces the drag kind that the effect or event handler has just set: with the right button
    // a drag marks a range of frames instead of moving items.
    if (object && inFrames && m_gesture.IsRight())
        m_gesture.drag = Drag::FrameRange;
    GoToFrame(timeline, frame);
    timeline.UpdateAllViews();
}

void CTimelineCtrl::OnNamePress(CSceneObj& timeline, CSymbolObj& object)
{
    const bool right = m_gesture.IsRight();
    // A right press on a selected row, or a plain press on the only selected one, leaves the rows as they are and
    // clears what is selected inside the object.
    const bool keepsRows = right || (!(m_gesture.keys & Qt::ShiftModifier) && timeline.HasSingleSelection());
    // On the only selected row, Ctrl leaves the selection alone while Shift toggles it. With
    // several rows selected, a plain left press on one of them reduces the selection to that row
    // at once.
    if (!timeline.IsChildSelected(&object) || !keepsRows)
        SelectRow(object, m_gesture.keys);
    else if (object.HasSelection() || object.HasListSelection())
        object.DeselectAll();
    OnRearrangePress();
}

// Whether the rows can move is known once the press becomes a drag.
void CTimelineCtrl::OnRearrangePress()
{
    if (!m_gesture.IsRight())
        m_gesture.drag = Drag::Rearrange;
}

// Returns the frame to go to, which is the pressed one unless an effect sends the timeline to its
// settled frame. Where no effect covers the frame, the effects are deselected and a drag scrolls.
int CTimelineCtrl::OnEffectPress(CSymbolObj& object, int row, int frame)
{
    CollapseClip(object);
    CEffectList& effects = object.GetEffectList();
    CEffectObj* effect = FindEffectCovering(object, frame);
    if (!effect) {
        effects.DeselectAll();
        m_gesture.drag = Drag::Scroll;
        return frame;
    }
    // Must come before the selection below, which would make the effect count as selected already.
    // For an effect settled at frame 10, a first press on frame 6 goes to 10; once it is selected,
    // a press on 6 goes to 6. A negative settled frame leaves the pressed frame as it is.
    if (!m_gesture.IsRight() && effect->GetSettledFrame() >= 0 && !effects.IsChildSelected(effect))
        frame = effect->GetSettledFrame();
    // The range comes first; SelectPressedItem then finds the effect selected and, with Shift
    // held, leaves the selection alone.
    if (m_gesture.keys & Qt::ShiftModifier && effects.HasSelection())
        SelectEffectsUpTo(effects, *effect);
    SelectPressedItem(*effect);
    // An end can be dragged only on a single selected effect. A Ctrl press that has just
    // deselected this one has changed pressedItem, so no grip is looked for.
    if (m_gesture.pressedItem == effect && effects.HasSingleSelection())
        m_gesture.grip = FindGrip(*effect, row, m_gesture.press);
    SetEffectCursor(*effect, row, m_gesture.press);
    m_gesture.drag = Drag::Effects;
    return frame;
}

void CTimelineCtrl::OnEventPress(CSceneObj& timeline, int frame)
{
    CEventObj* event = FindFrameEvent(timeline, frame);
    if (!event) {
        timeline.GetEventList().DeselectAll();
        m_gesture.drag = Drag::Scroll;
        return;
    }
    event->DeselectAll();
    const CEventObj* current = timeline.GetCurrentEvent();
    // The range starts at the current event, which must have a frame of its own.
    if (m_gesture.keys & Qt::ShiftModifier && current && current->GetFrame() >= 0)
        SelectEventsBetween(timeline, current->GetFrame(), frame);
    SelectPressedItem(*event);
    // A Ctrl press may have deselected the last event, which leaves nothing to move.
    if (m_gesture.pressedItem)
        viewport()->setCursor(Qt::SizeAllCursor);
    m_gesture.drag = Drag::Events;
}

// For an effect or an event, within its list.
void CTimelineCtrl::SelectPressedItem(CZanvoObj& item)
{
    CZanvoObj& list = *item.GetParent();
    const bool shift = m_gesture.keys.testFlag(Qt::ShiftModifier);
    const bool control = m_gesture.keys.testFlag(Qt::ControlModifier);
    m_gesture.pressedItem = &item;
    // An unselected item is selected at once, so that a drag can take it along. For one already
    // selected, the choice depends on the keys and the button.
    if (!list.IsChildSelected(&item)) {
        if (shift || control)
            list.MakeCurrentChild(&item);
        else
            list.SelectChildObject(&item);
    } else if (shift) {
        return;
    } else if (control && !m_gesture.IsRight()) {
        list.DeselectChild(&item);
        // The drag passes to an item that is still selected, if the list has one.
        m_gesture.pressedItem = list.GetCurrentChild();
    } else if (!m_gesture.IsRight() || item.IsEffectObj()) {
        // Narrowing the selection to this item waits for the release. With three effects selected,
        // dragging one of them keeps all three, while a mere click leaves only the one pressed. A
        // right press on a selected event sets no action, so the selected events stay.
        m_gesture.onClick = [pressed = m_gesture.pressedItem] {
            if (pressed)
                pressed->GetParent()->SelectChildObject(&*pressed);
        };
    }
}

namespace {

// Where on its bar an effect is held: its settle mark (a square at the end of the bar's top, while the effect settles
// on its last frame), or within a frame of either end, or within three pixels of a bar shorter than three frames.
struct BarPlace {
    bool onSettleMark = false;
    bool nearStart = false;
    bool nearEnd = false;
};

BarPlace FindBarPlace(const CEffectObj& effect, const QRect& bar, int frameWidth, QPoint point)
{
    // Counts from just past the last pixel, so that pixel gives 1. That is why the end is compared
    // with <= and the start with <, and both zones are equally wide.
    const int fromEnd = bar.right() + 1 - point.x();
    // With frames 8 pixels wide, a bar of 5 frames from x = 100 has its ends at 100 to 107 and 132
    // to 139. A bar of 2 frames would be all ends, so they shrink to 100 to 102 and 113 to 115,
    // leaving 103 to 112 as the middle.
    const int endWidth = effect.GetDuration() < kShortBar ? kShortBar : frameWidth;
    const bool onSettleMark = effect.GetSettledFrame() == effect.GetLastFrame() && fromEnd <= frameWidth &&
                              point.y() - bar.top() < frameWidth;
    return {onSettleMark, point.x() - bar.left() < endWidth, fromEnd <= endWidth};
}

} // namespace

CTimelineCtrl::Grip CTimelineCtrl::FindGrip(const CEffectObj& effect, int row, QPoint point) const
{
    if (!effect.CanChangeDuration())
        return Grip::Whole;
    const TimelineGeometry geometry = GetGeometry();
    const QRect bar = geometry.GetSpanRect(row, effect.GetStartFrame(), effect.GetDuration());
    const BarPlace place = FindBarPlace(effect, bar, geometry.frameWidth, point);
    // The settle mark lies at the bar's end, so it has to be tested before the end, or it could
    // hardly be held.
    if (place.onSettleMark)
        return Grip::SettleMark;
    // On a very narrow bar the two zones overlap, and the end wins. A one-frame bar 4 pixels wide
    // has its start on pixels 0 to 2 and its end on 1 to 3, so only pixel 0 holds the start.
    if (place.nearEnd)
        return Grip::End;
    return place.nearStart ? Grip::Start : Grip::Whole;
}

// The settle mark shows the overlap cursor also where it cannot be dragged, as the bar of an effect of fixed length.
void CTimelineCtrl::SetEffectCursor(const CEffectObj& effect, int row, QPoint point)
{
    // Uses the same bar and places as FindGrip, so the cursor agrees with the grip a press would
    // find; a change to one needs the other.
    const TimelineGeometry geometry = GetGeometry();
    const QRect bar = geometry.GetSpanRect(row, effect.GetStartFrame(), effect.GetDuration());
    const BarPlace place = FindBarPlace(effect, bar, geometry.frameWidth, point);
    Qt::CursorShape shape = Qt::SizeAllCursor;
    if (place.onSettleMark)
        shape = Qt::SplitHCursor;
    else if (effect.CanChangeDuration() && (place.nearStart || place.nearEnd))
        shape = Qt::SizeHorCursor;
    viewport()->setCursor(shape);
}

void CTimelineCtrl::UpdateHoverCursor(QPoint point)
{
    const TimelineGeometry geometry = GetGeometry();
    CSceneObj* timeline = GetShownTimeline();
    const int row = geometry.RowFromY(point.y());
    const int frame = geometry.FrameFromX(point.x());
    // Stays null outside the frames and without a timeline, which sends the tests below on to the
    // plain arrow.
    const CSymbolObj* object =
        timeline && geometry.GetFramesArea().contains(point) ? GetRowObject(*timeline, row) : nullptr;

    // The splitter comes before the frames here, as it does for a press. Row 0 is the timeline's
    // own and holds events, so it is looked up separately from the rows with effects.
    if (timeline && geometry.GetSplitterRect().contains(point))
        viewport()->setCursor(Qt::SizeHorCursor);
    else if (object && row == 0)
        viewport()->setCursor(FindFrameEvent(*timeline, frame) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    else if (const CEffectObj* effect = object ? FindEffectCovering(*object, frame) : nullptr)
        SetEffectCursor(*effect, row, point);
    else
        viewport()->setCursor(Qt::ArrowCursor);
}

} // namespace zanvo
