/*
 * Turns mouse events into button states, text selection, panning of a zoomed view and clip
 * dragging. Each event first stores the pointer in output units and in movie coordinates, which
 * the later steps read. A dragged clip follows every move, whereas text selection, panning and
 * button tracking exclude each other, in that order of precedence. The last pointer state is kept
 * so that it can be replayed when content moves beneath it.
 */
#include "player/Player.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

// The move that keeps [min, max] covering [0, size]; none when it is too small for that.
int32_t LimitPan(int32_t move, int32_t min, int32_t max, int32_t size)
{
    // With min -50, max 150 and size 100 the move may run from -50 to 50. With min 20 and max 80
    // both limits are 0, so nothing moves.
    return std::clamp(move, std::min(size - max, 0), std::max(-min, 0));
}

} // namespace

TwipPoint SPlayer::ToOutput(int x, int y) const
{
    const int64_t units = m_display.Quality().UnitsPerPixel();
    return {LimitCoordinate(x * units), LimitCoordinate(y * units)};
}

void SPlayer::SetPointer(TwipPoint point)
{
    m_pointer = point;
    // The inverse camera takes the point back from output units to the movie's own coordinates.
    mouse = MatrixTransformPoint(MatrixInvert(m_display.Camera()), point);
}

void SPlayer::MouseMove(int x, int y, bool buttonDown)
{
    if (!m_started)
        return;
    SetPointer(ToOutput(x, y));
    if (m_dragged) {
        FollowDrag();
        UpdateScreen();
    }
    if (IsTextSelecting()) {
        ClickFocusedText(m_pointer, true);
        UpdateScreen();
    } else if (m_panOrigin) {
        Pan(m_pointer);
    } else {
        TrackButtons(m_pointer, buttonDown, true);
    }
}

void SPlayer::MouseDown(int x, int y)
{
    if (!m_started)
        return;
    SetPointer(ToOutput(x, y));
    // A press without a move before it, as from a touch screen, must still find the button.
    TrackButtons(m_pointer, false, false);
    // This hit test comes after the hover pass above, whose actions may have changed what lies
    // under the pointer.
    if (PlacedObject* hit = m_display.HitTestButtons(m_pointer); hit && hit->Is(CharacterType::EditText)) {
        if (!IsTextSelecting()) {
            SetFocusedText(hit);
            ClickFocusedText(m_pointer, true);
        }
    } else if (!IsTextSelecting()) {
        SetFocusedText(nullptr);
    }
    TrackButtons(m_pointer, true, false);
    // Panning starts only if the press caught neither a button nor text and a view rectangle is
    // set, so it must be decided after tracking.
    if (panAllowed && !m_display.TrackedButton() && !IsTextSelecting() && !m_viewRect.IsEmpty())
        m_panOrigin = m_pointer;
    UpdateScreen();
}

void SPlayer::MouseUp(int x, int y)
{
    if (!m_started)
        return;
    SetPointer(ToOutput(x, y));
    // The press started one of the three, and only that one ends.
    if (IsTextSelecting())
        ClickFocusedText(m_pointer, false);
    else if (m_panOrigin)
        m_panOrigin.reset();
    else
        TrackButtons(m_pointer, false, false);
    UpdateScreen();
}

// Reports a point far outside the movie so that a hovered button is released. While the button is
// held nothing is sent. The limited coordinate differs from kEmpty, which an empty rectangle would
// count as its own point.
void SPlayer::MouseLeave()
{
    if (m_started && m_lastPointer && !m_lastPointer->buttonDown)
        TrackButtons({LimitCoordinate(INT32_MIN), LimitCoordinate(INT32_MIN)}, false, true);
}

void SPlayer::TrackButtons(TwipPoint point, bool buttonDown, bool updateScreen)
{
    PlacedObject* hit = m_display.HitTestButtons(point);
    m_overText = hit && hit->Is(CharacterType::EditText);
    PlacedObject* button = m_overText ? nullptr : hit;
    if (m_display.DoButton(button, buttonDown)) {
        // The rectangle that the keyboard brought up follows the pointer until that leaves the buttons.
        if (!m_display.FocusRect().IsEmpty()) {
            m_focus = button ? Focus{button, m_display.GetFocusBounds(*button)} : Focus{};
            m_display.SetFocusRect(m_focus.bounds);
        }
        RunActions();
        if (updateScreen)
            UpdateScreen();
    }
    // The exchange stores the new cursor and yields the old one, so the cursor is updated only
    // when its kind changes.
    if (std::exchange(m_shownCursor, CursorKind()) != CursorKind())
        UpdateCursor();
    // Outside the movie no state is kept, which stops ReplayPointer until the pointer returns.
    m_lastPointer.reset();
    if (RectContainsPoint(MovieBoundsOnScreen(), point))
        m_lastPointer = PointerState{point, buttonDown};
}

// Buttons react to content that moves under a resting pointer.
void SPlayer::ReplayPointer()
{
    if (m_lastPointer && !m_overText && !m_panOrigin)
        TrackButtons(m_lastPointer->point, m_lastPointer->buttonDown, false);
}

// The tests run by precedence: a hidden cursor beats text, text beats the hand, and the zoomed
// cursor replaces only the plain arrow.
PlayerCursor SPlayer::CursorKind() const
{
    if (!cursorShown)
        return PlayerCursor::Hidden;
    if (m_overText)
        return PlayerCursor::IBeam;
    if (m_display.TrackedButton() && BehaviorOf(*m_display.TrackedButton()).useHandCursor)
        return PlayerCursor::Hand;
    return m_viewRect.IsEmpty() ? PlayerCursor::Arrow : PlayerCursor::Zoomed;
}

// Needs m_panOrigin to be set. It is replaced by the current point each time, so every call
// handles just the movement since the last one.
void SPlayer::Pan(TwipPoint point)
{
    const TwipRect movie = MovieBoundsOnScreen();
    const TwipPoint screen = ToOutput(m_screenSize.width(), m_screenSize.height());
    const TwipPoint wanted = point - *std::exchange(m_panOrigin, point);
    const TwipPoint move{LimitPan(wanted.x, movie.xmin, movie.xmax, screen.x),
                         LimitPan(wanted.y, movie.ymin, movie.ymax, screen.y)};
    const TwipPoint twips = MatrixTransformVector(MatrixInvert(m_display.Camera()), move);
    // The view rectangle moves against the pointer, since showing content further right means
    // looking further left.
    RectOffset(m_viewRect, -twips.x, -twips.y);
    ApplyCamera();
    UpdateScreen();
}

void SPlayer::StartDrag(PlacedObject& clip, bool lockToPointer, const TwipRect& constraint)
{
    // Dragging works in the parent's coordinates, so an object without a parent cannot be dragged.
    if (!clip.parent)
        return;
    m_dragged = &clip;
    clip.scriptControlled = true;
    clip.dragConstraint = constraint;
    const TwipPoint origin{clip.placement.matrix.tx, clip.placement.matrix.ty};
    // A zero offset puts the clip's origin at the pointer; otherwise the distance at the start is
    // kept throughout the drag.
    m_dragOffset = lockToPointer ? TwipPoint{} : origin - clip.parent->GlobalToLocal(mouse);
    FollowDrag();
}

void SPlayer::StopDrag()
{
    // The drop target is refreshed before m_dragged is cleared, because UpdateDropTarget
    // dereferences it.
    if (m_dragged)
        UpdateDropTarget();
    m_dragged = nullptr;
}

void SPlayer::FollowDrag()
{
    PlacedObject& clip = *m_dragged;
    TwipPoint origin = clip.parent->GlobalToLocal(mouse) + m_dragOffset;
    // For reversed limits the minimum wins here, whereas std::clamp requires ordered ones.
    if (const TwipRect& limits = clip.dragConstraint; !limits.IsEmpty())
        origin = {std::max(limits.xmin, std::min(origin.x, limits.xmax)),
                  std::max(limits.ymin, std::min(origin.y, limits.ymax))};
    clip.placement.matrix.tx = origin.x;
    clip.placement.matrix.ty = origin.y;
    clip.Invalidate();
    UpdateDropTarget();
}

void SPlayer::UpdateDropTarget()
{
    // The clip is hidden during the hit test so that what lies beneath it is found; its visibility
    // is restored on return.
    const QScopedValueRollback hidden(m_dragged->visible, false);
    const PlacedObject* hit = m_display.HitTest(m_pointer);
    m_dragged->dropTarget = hit ? hit->timeline->rootObject->TargetPathText() : QByteArray();
}

} // namespace zanvo
