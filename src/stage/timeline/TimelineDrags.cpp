#include "platform/StringTable.h"
#include "stage/timeline/TimelineCtrl.h"
#include "stage/workspace/Workspace.h"

#include <QScreen>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_DRAG_EFFECT, 0, "Drag effect for %1");
ZANVO_TEXT(IDS_UNDO_DRAG_EVENT, 0, "Drag event for %1");
ZANVO_TEXT(IDS_UNDO_DRAG_OVERLAP, 0, "Change overlap for %1");
ZANVO_TEXT(IDS_UNDO_DRAG_ROWS, 0, "Rearrange objects within %1");

// Scrolling gains a frame a step for each this many frames that the pointer lies outside.
constexpr int kFramesPerScrollStep = 8;

// These three return the frame to show.
int DragEnd(CEffectObj& effect, int end)
{
    effect.SetDuration(std::max(end - effect.GetStartFrame(), 1));
    return effect.GetLastFrame();
}

int DragStart(CEffectObj& effect, int start)
{
    const int end = effect.GetEndFrame();
    effect.SetStartFrame(std::max(std::min(start, end - 1), 0));
    effect.SetDuration(end - effect.GetStartFrame());
    return effect.GetStartFrame();
}

int DragBorder(CEffectObj& effect, CEffectObj& next, int border)
{
    border = std::clamp(border, effect.GetStartFrame() + 1, next.GetLastFrame());
    DragEnd(effect, border);
    DragStart(next, border);
    return effect.GetSettledFrame();
}

bool SharesBorderWithNext(const CEffectObj& effect)
{
    const CEffectObj* next = effect.GetNextEffect();
    return next && next->GetStartFrame() == effect.GetEndFrame() && next->CanChangeDuration();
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
        possible = static_cast<bool>(m_gesture.pressedItem);
        if (possible)
            timeline.GetDocObj()->RecordDocumentUndo(IDS_UNDO_DRAG_OVERLAP(m_gesture.pressedItem->GetDisplayName()));
        break;
    case Drag::Rearrange:
        possible = timeline.HasSelection() && timeline.FindDeepestCurrentSymbol(false) == &timeline &&
                   !timeline.AreChildrenReadOnly();
        m_gesture.anchorRow = geometry.RowFromY(m_gesture.press.y());
        if (possible)
            timeline.RecordUndo(IDS_UNDO_DRAG_ROWS(timeline.GetDisplayName()));
        break;
    case Drag::FrameRange: timeline.GetTimelineView().selectionStart = geometry.FrameFromX(m_gesture.press.x()); break;
    default: break;
    }
    if (!possible)
        m_gesture.drag = Drag::None;
    m_gesture.started = true;
}

bool CTimelineCtrl::BeginEffectsDrag(CSceneObj& timeline)
{
    CSymbolObj* object = timeline.GetCurrentChildSymbol();
    if (!object || !m_gesture.pressedItem || !object->GetCurrentEffect())
        return false;
    object->RecordUndo(IDS_UNDO_DRAG_EFFECT(object->GetDisplayName()));
    object->SetRearrangingEffects(true);

    Grip& grip = m_gesture.grip;
    if (grip == Grip::SettleMark && !SharesBorderWithNext(*object->GetCurrentEffect()))
        grip = Grip::End;
    const int pressed = GetGeometry().FrameFromX(m_gesture.press.x());
    for (CZanvoObj* item : object->GetEffectList().GetSelection()) {
        const auto& effect = static_cast<CEffectObj&>(*item);
        const bool holdsEnd = grip == Grip::End || grip == Grip::SettleMark;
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
    if (!m_gesture.items.empty())
        timeline.RecordUndo(IDS_UNDO_DRAG_EVENT(timeline.GetDisplayName()));
    return !m_gesture.items.empty();
}

void CTimelineCtrl::OnDragMove()
{
    CSceneObj& timeline = *m_gesture.timeline;
    const int frame = GetGeometry().FrameFromX(m_gesture.pointer.x());
    switch (m_gesture.drag) {
    case Drag::None: return;
    case Drag::Splitter: SetNamesWidth(m_gesture.pointer.x()); return;
    case Drag::Rearrange: MoveRearrangeDrag(timeline); return;
    case Drag::Scroll: break;
    case Drag::Effects: MoveEffectsDrag(timeline, frame); break;
    case Drag::Events: MoveEventsDrag(timeline, frame); break;
    case Drag::Overlap: MoveOverlapDrag(); break;
    case Drag::Scrub:
        if (m_gesture.scrubStart != std::max(frame, kNoFrame))
            m_gesture.scrubStart.reset();
        GoToFrame(timeline, frame);
        break;
    case Drag::FrameRange:
        timeline.GetTimelineView().selectionEnd = std::max(frame, 0);
        viewport()->update();
        break;
    }
    AutoScroll();
}

// Where the pointer counts as being, so that the earliest dragged item stops at frame 0.
int CTimelineCtrl::LimitToTimelineStart(int frame) const
{
    for (const DraggedItem& item : m_gesture.items)
        frame = std::max(frame, -item.offset);
    return frame;
}

void CTimelineCtrl::MoveEffectsDrag(CSceneObj& timeline, int frame)
{
    if (!m_gesture.pressedItem || !std::ranges::all_of(m_gesture.items, [](auto& item) { return !!item.object; }))
        return;
    const CDocUpdateBatch batch(&timeline);
    auto& pressed = static_cast<CEffectObj&>(*m_gesture.pressedItem);
    const int edge = frame + m_gesture.items.front().offset;
    int shown = timeline.GetCurrentFrame();
    switch (m_gesture.grip) {
    case Grip::Start: shown = DragStart(pressed, edge); break;
    case Grip::End: shown = DragEnd(pressed, edge); break;
    case Grip::SettleMark:
        if (SharesBorderWithNext(pressed))
            shown = DragBorder(pressed, *pressed.GetNextEffect(), edge);
        break;
    case Grip::Whole:
        shown -= pressed.GetStartFrame();
        for (const auto& [effect, offset] : m_gesture.items)
            static_cast<CEffectObj&>(*effect).SetStartFrame(LimitToTimelineStart(frame) + offset);
        shown += pressed.GetStartFrame();
        break;
    }
    if (!pressed.CoversFrame(shown))
        shown = pressed.GetSettledFrame() >= 0 ? pressed.GetSettledFrame() : frame;
    timeline.SetCurrentFrame(shown, false);
    pressed.GetTarget()->InvalidateFrameMatrix();
    RefreshTransformPanels(timeline, timeline.GetDocObj()->GetActivity().playing);
}

void CTimelineCtrl::MoveEventsDrag(CSceneObj& timeline, int frame)
{
    const CDocUpdateBatch batch(&timeline);
    {
        const CScriptEditBatch script(&timeline);
        for (const auto& [event, offset] : m_gesture.items) {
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
    const double pixels = std::max(m_gesture.pointer.x(), geometry.GetNamesRight()) - m_gesture.press.x();
    const int frames = qRound(pixels / geometry.frameWidth) + geometry.firstFrame - m_gesture.overlapFirstFrame;
    const CDocUpdateBatch batch(&scene);
    scene.SetOverlap(std::max(m_gesture.overlapStart + m_gesture.overlapDirection * frames, 0));
    scene.UpdateAllViews();
}

void CTimelineCtrl::MoveRearrangeDrag(CSceneObj& timeline)
{
    const int row = std::clamp(GetGeometry().RowFromY(m_gesture.pointer.y()), 1, std::max(timeline.GetChildCount(), 1));
    const int steps = row - std::exchange(m_gesture.anchorRow, row);
    if (steps == 0)
        return;
    const CDocUpdateBatch batch(&timeline);
    if (steps < 0)
        timeline.MoveSelectionForward(-steps);
    else
        timeline.MoveSelectionBackward(steps);
    timeline.UpdateAllViews();
}

void CTimelineCtrl::AutoScroll()
{
    const TimelineGeometry geometry = GetGeometry();
    const int x = m_gesture.pointer.x();
    const int outside = x - std::clamp(x, geometry.framesLeft, geometry.GetFramesRight());
    if (outside == 0) {
        m_autoScroll.stop();
        m_gesture.acceleration = 0;
        return;
    }
    const int frames =
        std::abs(outside) / (kFramesPerScrollStep * geometry.frameWidth) + 2 * m_gesture.acceleration + 1;
    ScrollFramesBy(outside < 0 ? -frames : frames);
    if (m_gesture.drag != Drag::Overlap && !m_autoScroll.isActive())
        m_autoScroll.start();
}

void CTimelineCtrl::OnAutoScrollTimer()
{
    if (!m_gesture.timeline) {
        EndDrag();
        return;
    }
    // At the edge of the screen the pointer can go no farther, so time takes the place of distance.
    const QRect desktop = screen()->virtualGeometry();
    const int x = viewport()->mapToGlobal(m_gesture.pointer).x();
    const bool atEdge = x <= desktop.left() || x >= desktop.right();
    m_gesture.acceleration = atEdge ? std::max(m_gesture.acceleration + 1, m_metrics.frameWidth) : 0;
    OnDragMove();
}

void CTimelineCtrl::EndDrag()
{
    m_autoScroll.stop();
    const Gesture ended = std::exchange(m_gesture, {});
    if (!ended.timeline || ended.items.empty())
        return;
    CSceneObj& timeline = *ended.timeline;
    const CDocUpdateBatch batch(&timeline);
    if (ended.drag == Drag::Events) {
        timeline.SortEvents();
    } else if (CSymbolObj* object = ended.pressedItem ? ended.pressedItem->FindSymbolAncestor() : nullptr) {
        object->SortEffects();
        object->SetRearrangingEffects(false);
    }
    timeline.NotifyContentChanged();
    timeline.UpdateAllViews();
}

} // namespace zanvo
