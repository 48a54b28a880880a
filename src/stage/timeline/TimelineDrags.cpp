/*
 * Carries a drag in the timeline control from its start to its end. BeginDrag decides whether the
 * drag may go ahead, records undo, and notes how far the dragged effects or events lie from the
 * pressed frame. OnDragMove turns the pointer into a frame and passes it to the mover for that
 * kind of drag. While the pointer lies beyond the frames, a timer scrolls them and repeats the
 * move. The steps share m_gesture, so BeginDrag has to run before the moves, and EndDrag empties
 * it before settling the order and the script.
 */
#include "framework/views/Tree.h"
#include "framework/window/Placement.h"
#include "platform/StringTable.h"
#include "stage/timeline/TimelineCtrl.h"
#include "stage/workspace/Workspace.h"

#include <QGuiApplication>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_DRAG_EFFECT, 0, "Drag effect for %1");
ZANVO_TEXT(IDS_UNDO_DRAG_EVENT, 0, "Drag event for %1");
ZANVO_TEXT(IDS_UNDO_DRAG_OVERLAP, 0, "Change overlap for %1");
ZANVO_TEXT(IDS_UNDO_DRAG_ROWS, 0, "Rearrange objects within %1");

// Scrolling gains a frame a step for each this many frames that the pointer lies outside.
constexpr int kFramesPerScrollStep = 8;

// These three return the frame to show. An effect that keeps its length moves with its end instead.
int DragEnd(CEffectObj& effect, int end)
{
    // One frame at least remains: with a start of 10, an end of 7 becomes 11. The end is exclusive
    // here, so end minus start is the length.
    end = std::max(end, effect.GetStartFrame() + 1);
    if (effect.CanChangeDuration())
        effect.SetDuration(end - effect.GetStartFrame());
    else
        effect.SetStartFrame(std::max(end - effect.GetDuration(), 0));
    return effect.GetLastFrame();
}

int DragStart(CEffectObj& effect, int start)
{
    // Read before the start changes, because the new length is measured back from this old last
    // frame. Frames 10 to 19 with a new start of 14 give 19 - 14 + 1 = 6 frames.
    const int last = effect.GetLastFrame();
    effect.SetStartFrame(std::max(std::min(start, last), 0));
    if (effect.CanChangeDuration())
        effect.SetDuration(last - effect.GetStartFrame() + 1);
    return effect.GetStartFrame();
}

// Moves the end of one effect and the start of the next to the same frame, so that neither a gap
// nor an overlap appears. Both must be able to change their length, or they would move instead and
// come apart.
int DragBorder(CEffectObj& effect, CEffectObj& next, int border)
{
    // Leaves a frame on either side. If the first effect starts at 0 and the next one's last frame
    // is 19, the border stays within 1 to 19.
    border = std::clamp(border, effect.GetStartFrame() + 1, next.GetLastFrame());
    DragEnd(effect, border);
    DragStart(next, border);
    return effect.GetSettledFrame();
}

bool SharesBorderWithNext(const CEffectObj& effect)
{
    const CEffectObj* next = effect.GetNextEffect();
    // The end is exclusive, so an equal start means that no frame lies between the two.
    return next && next->GetStartFrame() == effect.GetEndFrame() && effect.CanChangeDuration() &&
           next->CanChangeDuration();
}

} // namespace

void CTimelineCtrl::BeginDrag(CSceneObj& timeline)
{
    const TimelineGeometry geometry = GetGeometry();
    bool possible = true;
    switch (m_gesture.drag) {
    case Drag::Effects: possible = BeginEffectsDrag(timeline); break;
    case Drag::Events: possible = BeginEventsDrag(timeline); break;
    case Drag::Overlap:
        // The pressed item is the scene whose overlap changes, as MoveOverlapDrag casts it to one.
        possible = static_cast<bool>(m_gesture.pressedItem);
        if (possible)
            timeline.GetDocObj()->RecordDocumentUndo(IDS_UNDO_DRAG_OVERLAP(m_gesture.pressedItem->GetDisplayName()));
        break;
    case Drag::Rearrange:
        // Rows can be rearranged only while the timeline itself is the deepest current symbol.
        // MoveRearrangeDrag checks this again at each step.
        possible = timeline.HasSelection() && timeline.FindDeepestCurrentSymbol(false) == &timeline &&
                   !timeline.AreChildrenReadOnly();
        m_gesture.anchorY = m_gesture.press.y();
        if (possible)
            timeline.RecordUndo(IDS_UNDO_DRAG_ROWS(timeline.GetDisplayName()));
        break;
    case Drag::FrameRange:
        // The range starts out with both ends on the pressed frame, and OnRightDragMove then moves
        // only selectionEnd.
        timeline.GetTimelineView().selectionStart = timeline.GetTimelineView().selectionEnd =
            geometry.FrameFromX(m_gesture.press.x());
        break;
    default: break;
    }
    if (!possible)
        m_gesture.drag = Drag::None;
    // A refused drag counts as started too, but with Drag::None, at which OnDragMove returns at
    // once.
    m_gesture.started = true;
}

bool CTimelineCtrl::BeginEffectsDrag(CSceneObj& timeline)
{
    CSymbolObj* object = timeline.GetCurrentChildSymbol();
    if (!object || !m_gesture.pressedItem || !object->GetCurrentEffect())
        return false;
    object->RecordUndo(IDS_UNDO_DRAG_EFFECT(object->GetDisplayName()));
    // EndDrag sorts the effects and then switches this off.
    object->SetRearrangingEffects(true);

    const Grip grip = m_gesture.grip;
    const int pressed = GetGeometry().FrameFromX(m_gesture.press.x());
    for (CZanvoObj* item : object->GetEffectList().GetSelection()) {
        const auto& effect = static_cast<CEffectObj&>(*item);
        const bool holdsEnd = grip == Grip::End || grip == Grip::SettleMark;
        // The offset keeps the item in place under the pointer. An end at 20 pressed at frame 19
        // gives 1, so the pointer at 24 puts the end at 25.
        m_gesture.items.push_back({item, (holdsEnd ? effect.GetEndFrame() : effect.GetStartFrame()) - pressed});
    }
    return true;
}

bool CTimelineCtrl::BeginEventsDrag(CSceneObj& timeline)
{
    if (!m_gesture.pressedItem || timeline.IsScriptReadOnly())
        return false;
    const int pressed = GetGeometry().FrameFromX(m_gesture.press.x());
    for (CEventObj* event : timeline.Events()) {
        if (event->IsAtFrameEvent() && event->HasEditableRange() && timeline.GetEventList().IsChildSelected(event))
            m_gesture.items.push_back({event, event->GetFrame() - pressed});
    }
    // Leaves before the hold-back count and the undo step are touched, so a refusal has nothing to
    // take back.
    if (m_gesture.items.empty())
        return false;
    // Edits already waiting go through before the hold-back begins and before undo is recorded,
    // which keeps them apart from what the drag writes.
    timeline.FlushScriptEdits();
    ++timeline.GetScriptState().holdBackCount;
    // Tells EndDrag that this gesture owns one count of the hold-back and must give it up.
    m_gesture.holdsScript = true;
    timeline.RecordUndo(IDS_UNDO_DRAG_EVENT(timeline.GetDisplayName()));
    return true;
}

void CTimelineCtrl::OnDragMove()
{
    CSceneObj& timeline = *m_gesture.timeline;
    // Worked out afresh from the scroll position, so a pointer that stands still reaches new
    // frames once the view has scrolled.
    const int frame = GetGeometry().FrameFromX(m_gesture.pointer.x());
    switch (m_gesture.drag) {
    case Drag::None: return;
    case Drag::Splitter: SetNamesWidth(m_gesture.pointer.x()); return;
    // The rows move, and the frames stay where they are.
    case Drag::Rearrange: MoveRearrangeDrag(timeline); return;
    // This kind moves nothing itself; all its work is the AutoScroll after the switch.
    case Drag::Scroll: break;
    case Drag::Effects: MoveEffectsDrag(timeline, frame); break;
    case Drag::Events: MoveEventsDrag(timeline, frame); break;
    // Scrolls only while the pointer moves.
    case Drag::Overlap:
        MoveOverlapDrag();
        ScrollBeyondFrames();
        return;
    case Drag::Scrub: OnRulerScrub(timeline, m_gesture.pointer.x()); break;
    case Drag::FrameRange: OnRightDragMove(timeline); return;
    }
    AutoScroll();
}

// Where the pointer counts as being, so that the earliest dragged item stops at frame 0.
int CTimelineCtrl::LimitToTimelineStart(int frame) const
{
    // An offset of -3 holds the pointer at frame 3 or later, since 3 - 3 = 0. Limiting the pointer
    // rather than the single items keeps their distances.
    for (const DraggedItem& item : m_gesture.items)
        frame = std::max(frame, -item.offset);
    return frame;
}

void CTimelineCtrl::MoveEffectsDrag(CSceneObj& timeline, int frame)
{
    CSymbolObj* object = timeline.GetCurrentChildSymbol();
    // One dragged effect that has gone stops the whole move, because the loop below dereferences
    // the items without a check.
    if (!object || m_gesture.items.empty() ||
        !std::ranges::all_of(m_gesture.items, [](auto& item) { return !!item.object; }))
        return;
    const CDocUpdateBatch batch(&timeline);
    viewport()->update();
    CEffectObj* current = object->GetCurrentEffect();
    if (!current || !object->GetEffectList().HasSelection())
        return;

    // An end or the border between two changes what the object does at its frames; a move takes the current frame
    // along, where the object stays as it was.
    const bool changes = m_gesture.grip != Grip::Whole;
    if (changes) {
        const int edge = frame + m_gesture.items.front().offset;
        // The change of grip lasts for the rest of the drag. For a settle mark, this check also
        // ensures that DragBorder gets a next effect.
        if (m_gesture.grip == Grip::SettleMark && !SharesBorderWithNext(*current))
            m_gesture.grip = Grip::End;
        switch (m_gesture.grip) {
        case Grip::Start: timeline.SetCurrentFrame(DragStart(*current, edge), true); break;
        case Grip::End: timeline.SetCurrentFrame(DragEnd(*current, edge), true); break;
        default: timeline.SetCurrentFrame(DragBorder(*current, *current->GetNextEffect(), edge), true); break;
        }
    } else {
        const int limited = LimitToTimelineStart(frame);
        // The items move by the same amount, so the shift of the last one serves for the current
        // frame. With the limit at 12, an offset of -2 and an old start of 7, the start becomes 10
        // and the current frame goes 3 on.
        int shift = 0;
        for (const auto& [item, offset] : m_gesture.items) {
            auto& effect = static_cast<CEffectObj&>(*item);
            shift = limited + offset - effect.GetStartFrame();
            effect.SetStartFrame(limited + offset);
        }
        if (shift != 0)
            timeline.SetCurrentFrame(timeline.GetCurrentFrame() + shift, true);
    }
    if (m_gesture.pressedItem && m_gesture.pressedItem->IsEffectObj()) {
        const auto& pressed = static_cast<const CEffectObj&>(*m_gesture.pressedItem);
        // Keeps the current frame within the pressed effect. A negative settled frame can't be
        // shown, so the pointer's frame takes its place.
        if (!pressed.CoversFrame(timeline.GetCurrentFrame()))
            timeline.SetCurrentFrame(pressed.GetSettledFrame() >= 0 ? pressed.GetSettledFrame() : frame, true);
    }
    if (changes) {
        object->InvalidateFrameMatrix();
        RefreshTransformPanels(timeline, timeline.GetDocObj()->GetActivity().playing);
    }
}

void CTimelineCtrl::MoveEventsDrag(CSceneObj& timeline, int frame)
{
    if (m_gesture.items.empty() || !timeline.GetEventList().HasSelection())
        return;
    const CDocUpdateBatch batch(&timeline);
    {
        // The inner scope closes the script batch before the current frame is set from the pressed
        // event.
        const CScriptEditBatch script(&timeline);
        for (const auto& [event, offset] : m_gesture.items) {
            // Events that have gone are skipped and the others still move, unlike in
            // MoveEffectsDrag.
            if (event)
                static_cast<CEventObj&>(*event).SetFrame(LimitToTimelineStart(frame) + offset);
        }
    }
    if (m_gesture.pressedItem)
        timeline.SetCurrentFrame(static_cast<CEventObj&>(*m_gesture.pressedItem).GetFrame(), false);
    timeline.UpdateAllViews();
}

void CTimelineCtrl::MoveOverlapDrag()
{
    if (!m_gesture.pressedItem)
        return;
    auto& scene = static_cast<CSceneObj&>(*m_gesture.pressedItem);
    const TimelineGeometry geometry = GetGeometry();
    // A pointer left of the frames counts as being on their left edge; what lies beyond is left to
    // ScrollBeyondFrames.
    const int x = std::max(m_gesture.pointer.x(), geometry.framesLeft);
    const double frames = static_cast<double>(x - m_gesture.overlapAnchor) / geometry.frameWidth;
    // With a direction of -1, an anchor at 100, the pointer at 84 and frames 8 wide, the pointer
    // has gone -2 frames, so an overlap that began at 3 becomes 5.
    const int overlap = m_gesture.overlapDirection * qRound(frames) + m_gesture.overlapStart;
    // Past no overlap the drag starts afresh from the pointer, so that turning back takes effect at once.
    if (overlap < 0) {
        // If 3 frames of overlap are dragged back by 5, the result of -2 makes the drag start
        // again at 0 from here. Otherwise the pointer would have to come back 2 frames before
        // anything changed.
        m_gesture.overlapStart = 0;
        m_gesture.overlapAnchor = x;
    }
    const CDocUpdateBatch batch(&scene);
    scene.SetOverlap(std::max(overlap, 0));
    scene.UpdateAllViews();
}

void CTimelineCtrl::MoveRearrangeDrag(CSceneObj& timeline)
{
    if (timeline.FindDeepestCurrentSymbol(false) != &timeline)
        return;
    const TimelineGeometry geometry = GetGeometry();
    const auto rowTop = [&geometry](int y) { return geometry.YFromRow(geometry.RowFromY(y)); };
    const int top = rowTop(m_gesture.pointer.y());
    // The anchor starts as the raw height of the press, so it is brought to the top of its row
    // first. The difference is then a whole number of rows: 34 pixels at a row height of 17 are 2
    // steps.
    m_gesture.anchorY = rowTop(m_gesture.anchorY);
    const int steps = (top - m_gesture.anchorY) / geometry.rowHeight;
    if (steps == 0)
        return;
    const CDocUpdateBatch batch(&timeline);
    if (steps < 0)
        timeline.MoveSelectionForward(-steps);
    else
        timeline.MoveSelectionBackward(steps);
    // The next move counts from this row, so steps already taken are not taken twice.
    m_gesture.anchorY = top;
    timeline.UpdateAllViews();
}

// Within the frames the range follows the pointer; beyond them the frames scroll and the range waits for it.
void CTimelineCtrl::OnRightDragMove(CSceneObj& timeline)
{
    TimelineView& view = timeline.GetTimelineView();
    // A negative start means that there is no range to extend.
    if (view.selectionStart < 0)
        return;
    const TimelineGeometry geometry = GetGeometry();
    const QPoint point = m_gesture.pointer;
    if (geometry.GetFramesArea().contains(point)) {
        view.selectionEnd = geometry.FrameFromX(point.x());
        viewport()->update(geometry.GetFramesArea());
        m_autoScroll.stop();
        return;
    }
    ScrollBeyondFrames();
    // A pointer above or below the frames, but not beside them, leaves the range alone and starts
    // no timer, as there is nothing to scroll sideways.
    if (!m_autoScroll.isActive() && (point.x() < geometry.framesLeft || point.x() > geometry.GetFramesRight()))
        StartAutoScroll();
}

void CTimelineCtrl::AutoScroll()
{
    // Scrolls once straight away, so the first step does not wait for the timer.
    ScrollBeyondFrames();
    const TimelineGeometry geometry = GetGeometry();
    const int x = m_gesture.pointer.x();
    const bool inside = x >= geometry.framesLeft && x <= geometry.GetFramesRight();
    if (m_autoScroll.isActive()) {
        if (inside)
            m_autoScroll.stop();
    } else if (!inside) {
        StartAutoScroll();
    }
}

// The farther the pointer lies beyond the frames, the faster they scroll. An overlap being dragged keeps up with
// them: it changes by what scrolls past, and it scrolls towards less overlap only while it has that much left.
void CTimelineCtrl::ScrollBeyondFrames()
{
    const TimelineGeometry geometry = GetGeometry();
    const int x = m_gesture.pointer.x();
    const int step = kFramesPerScrollStep * geometry.frameWidth;
    // At least 1, and it grows by 2 with each unit of acceleration. With frames 8 wide a step is
    // 64 pixels, so a pointer 70 pixels past the right edge scrolls 70 / 64 + 1 = 2 frames, and 18
    // at an acceleration of 8.
    const int speedUp = 2 * m_gesture.acceleration + 1;
    int frames = 0;
    if (x < geometry.framesLeft)
        frames = -((geometry.framesLeft - x) / step + speedUp);
    else if (x > geometry.GetFramesRight())
        frames = (x - geometry.GetFramesRight()) / step + speedUp;
    if (frames == 0)
        return;
    if (m_gesture.drag == Drag::Overlap) {
        const int change = m_gesture.overlapDirection * frames;
        // With 2 frames left a change of -2 is refused; with 3 left it goes through and leaves 1.
        // The scrolling is refused along with it, so the two stay in step.
        if (change < 0 && m_gesture.overlapStart <= -change)
            return;
        m_gesture.overlapStart += change;
    }
    ScrollFramesBy(frames);
}

void CTimelineCtrl::StartAutoScroll()
{
    m_gesture.acceleration = 0;
    const QRect desktop = GetDesktopRect(viewport()->mapToGlobal(viewport()->rect().center()));
    m_gesture.screenLeft = desktop.left();
    // One past the last pixel column, hence the - 1 in OnAutoScrollTimer.
    m_gesture.screenRight = desktop.left() + desktop.width();
    m_autoScroll.start();
}

void CTimelineCtrl::OnAutoScrollTimer()
{
    // A release that went to another window, a menu or a message box never reaches the control.
    if (!m_gesture.timeline || !GetShownTimeline() || QGuiApplication::mouseButtons() == Qt::NoButton) {
        EndDrag();
        return;
    }
    // At the edge of the screen the pointer can go no farther, so time takes the place of distance.
    const int x = viewport()->mapToGlobal(m_gesture.pointer).x();
    const bool atEdge = x <= m_gesture.screenLeft || x >= m_gesture.screenRight - 1;
    // The first tick at the edge jumps to the frame width and later ones add 1. A width of 8 gives
    // 8, 9, 10, so speedUp runs 17, 19, 21. Away from the edge it falls back to 0.
    m_gesture.acceleration = atEdge ? std::max(m_gesture.acceleration + 1, m_metrics.frameWidth) : 0;
    if (m_gesture.IsRight())
        OnRightDragMove(*m_gesture.timeline);
    else
        OnDragMove();
}

void CTimelineCtrl::EndDrag()
{
    m_autoScroll.stop();
    // Taken out first, so that whatever the calls below set off finds no drag under way. BeginDrag
    // fills the items for effects and events alone, so other kinds end here.
    const Gesture ended = std::exchange(m_gesture, {});
    if (!ended.timeline || ended.items.empty())
        return;
    CSceneObj& timeline = *ended.timeline;
    const CDocUpdateBatch batch(&timeline);
    if (ended.holdsScript) {
        int& count = timeline.GetScriptState().holdBackCount;
        count = std::max(count - 1, 0);
        // Comes after the count has gone down, so that the script changes held back during the
        // drag can go through.
        timeline.FlushScriptEdits();
    }
    if (ended.drag == Drag::Events) {
        timeline.SortEvents();
    } else if (CSymbolObj* object = ended.pressedItem ? ended.pressedItem->FindSymbolAncestor() : nullptr) {
        // Starts may have passed one another during the drag, so the order is restored while the
        // object still counts as being rearranged.
        object->SortEffects();
        object->SetRearrangingEffects(false);
    }
    timeline.NotifyContentChanged();
    timeline.UpdateAllViews();
    RefreshNonObjectTrees();
}

} // namespace zanvo
