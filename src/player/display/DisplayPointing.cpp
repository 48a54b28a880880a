/*
 * Finds the placed object under a point and takes buttons through their phases. The public hit
 * tests refresh the bounds, then let one recursive search walk the tree, with a mode that decides
 * what counts as a hit. For the mouse, a button's next step comes from its phase, whether it is
 * under the pointer and whether the mouse is down; the step swaps the records shown, queues
 * actions and tells the player. The tracked entry links these calls: it remembers which button is
 * not idle, and lets a newly placed copy of that button carry on in the same phase.
 */
#include "player/display/DisplayList.h"

#include "player/Player.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

// DownOutside shows the same records as Over, so going between those two replaces nothing. None
// gives 0, so the first change away from it removes nothing and places all that the new phase
// shows.
uint8_t ShownRecords(ButtonPhase state)
{
    switch (state) {
    case ButtonPhase::None: return 0;
    case ButtonPhase::Idle: return ButtonRecord::Up;
    case ButtonPhase::Down: return ButtonRecord::Down;
    case ButtonPhase::Over:
    case ButtonPhase::DownOutside: break;
    }
    return ButtonRecord::Over;
}

} // namespace

PlacedObject* PlayerDisplayList::HitTest(PlacedObject& subtree, TwipPoint point)
{
    UpdateBounds();
    return Hit(subtree, point, HitMode::Shapes);
}

PlacedObject* PlayerDisplayList::HitTestButtons(TwipPoint point)
{
    UpdateBounds();
    return Hit(m_root, point, HitMode::Buttons);
}

// Children are visited in ascending depth and a later hit replaces an earlier one, so the result
// is the topmost object. A child's hit also wins over the object's own outline.
PlacedObject* PlayerDisplayList::Hit(PlacedObject& object, TwipPoint point, HitMode mode)
{
    if (!object.visible || (object.IsScriptMask() && mode != HitMode::MaskShapes))
        return nullptr;
    // The mask is itself a script mask, which the check above rejects in the other modes, so it
    // has to be tested as MaskShapes. That mode also ignores script masks further on, so two
    // objects that mask each other cannot recurse without end.
    if (PlacedObject* mask = mode == HitMode::MaskShapes ? nullptr : object.ScriptMask();
        mask && !Hit(*mask, point, HitMode::MaskShapes))
        return nullptr;
    // In Buttons mode the search ends at a button: the answer is the button itself or null, not
    // something inside it. A disabled one gives null, so a button below it can still be found.
    if (const ButtonBehavior behavior = mode == HitMode::Buttons ? m_player.BehaviorOf(object) : ButtonBehavior();
        behavior.isButton) {
        const bool hit =
            behavior.enabled && (object.Is(CharacterType::Button) ? HitsButtonArea(object, point)
                                                                  : Hit(object, point, HitMode::Shapes) != nullptr);
        return hit ? &object : nullptr;
    }
    PlacedObject* topmost = HitsOwnOutline(object, point, mode) ? &object : nullptr;
    // A mask that misses the point hides the siblings up to its clip depth. With a mask at depth 3
    // and clip depth 7, children at 4 to 7 are skipped and 8 is tested again. A mask inside the
    // hidden range is skipped too, so it cannot shorten the range.
    int hiddenUpTo = std::numeric_limits<int>::min();
    for (const auto& child : object.children) {
        if (child->depth <= hiddenUpTo)
            continue;
        if (child->IsMask()) {
            if (!Hit(*child, point, HitMode::MaskShapes))
                hiddenUpTo = child->clipDepth;
        } else if (PlacedObject* hit = Hit(*child, point, mode)) {
            topmost = hit;
        }
    }
    return topmost;
}

bool PlayerDisplayList::HitsOwnOutline(PlacedObject& object, TwipPoint point, HitMode mode)
{
    if (!object.HasOwnOutline() || !RectContainsPoint(object.bounds, point))
        return false;
    const CharacterEntry& character = *object.character;
    // The bounds above grow when a field is turned, so the point is taken back into the field's
    // own twips and tested there. This applies in Buttons mode as well, so a selectable field
    // covers a button beneath it.
    if (character.type == CharacterType::EditText) {
        const bool solid = m_probing || mode == HitMode::MaskShapes || !character.HasFieldFlag(EditTextData::NoSelect);
        return solid &&
               RectContainsPoint(character.bounds, MatrixTransformPoint(MatrixInvert(object.onScreen.matrix), point));
    }
    // Plain shapes do not count in Buttons mode, so artwork lying over a button does not block it.
    return mode != HitMode::Buttons && OutlineOf(object, mode == HitMode::MaskShapes).Contains(point);
}

// Places the HitTest records in a temporary object that is not among the button's children, and
// searches that. The result is kept as a bool because a pointer to a hit child would not outlive
// the temporary object.
bool PlayerDisplayList::HitsButtonArea(PlacedObject& button, TwipPoint point)
{
    const QScopedValueRollback probing(m_probing, true);
    PlacedObject area(*this, &button);
    area.timeline = button.timeline;
    for (const ButtonRecord& record : ReadButtonRecords(*button.character)) {
        if (record.states & ButtonRecord::HitTest)
            PlaceObject(area, record.info);
    }
    UpdateBounds(area, button.onScreen, true);
    const bool hit = Hit(area, point, HitMode::Shapes) != nullptr;
    RemoveChildren(area);
    return hit;
}

TwipRect PlayerDisplayList::GetFocusBounds(const PlacedObject& object) const
{
    TwipRect bounds;
    if (object.Is(CharacterType::EditText)) {
        bounds = object.character->bounds;
    } else if (object.Is(CharacterType::Button)) {
        // All records count, whatever states they belong to, so this part of the bounds stays the
        // same as the button changes phase.
        for (const ButtonRecord& record : ReadButtonRecords(*object.character))
            bounds = RectUnion(bounds, MatrixTransformRect(*record.info.matrix, record.info.character->bounds));
        // A sprite has no bounds of its own.
        for (const auto& child : object.children)
            bounds = RectUnion(bounds, child->GetSubtreeBounds());
    }
    return MatrixTransformRect(MatrixConcat(object.GlobalMatrix(), m_camera), bounds);
}

void PlayerDisplayList::StartButton(PlacedObject& button)
{
    // A timeline can remove a button and place it again while the mouse is over it. The same
    // parent, depth, ratio and character mark it as the same button, which then keeps its phase
    // instead of falling back to Idle.
    const bool wasTracked = m_tracked.parent == button.parent && m_tracked.depth == button.depth &&
                            m_tracked.ratio == button.ratio && m_tracked.character.lock() == button.character;
    if (wasTracked)
        m_tracked.object = &button;
    SetButtonState(button, wasTracked ? m_tracked.state : ButtonPhase::Idle);
}

// What both states show stays in place, so a sprite among it plays on.
void PlayerDisplayList::SetButtonState(PlacedObject& button, ButtonPhase state)
{
    const uint8_t before = ShownRecords(std::exchange(button.buttonState, state));
    const uint8_t after = ShownRecords(state);
    const std::vector<ButtonRecord> records = ReadButtonRecords(*button.character);
    // Removal comes first because records of the two states may share a depth, and removing by
    // depth afterwards would take away the new object.
    for (const ButtonRecord& record : records) {
        if ((record.states & before) && !(record.states & after))
            RemoveObject(button, record.info.depth);
    }
    for (const ButtonRecord& record : records) {
        if (!(record.states & before) && (record.states & after))
            PlaceObject(button, record.info);
    }
}

bool PlayerDisplayList::StepButton(PlacedObject& button, ButtonPhase state, bool over, bool mouseDown)
{
    const ButtonBehavior behavior = m_player.BehaviorOf(button);
    const std::optional<ButtonStep> step = NextButtonStep(state, over, mouseDown, behavior.trackAsMenu);
    if (!step)
        return false;
    if (button.Is(CharacterType::Button))
        SetButtonState(button, step->state);
    // A disabled button still changes its look and its tracked phase, but queues no actions and
    // plays no sound.
    if (button.Is(CharacterType::Button) && behavior.enabled) {
        for (const ButtonCondition& condition : ReadButtonConditions(*button.character)) {
            if (condition.Has(step->transition))
                m_actions.Push({condition.actions, button.timeline, &button});
        }
        PlayButtonSound(button, step->transition);
    }
    if (behavior.enabled)
        m_player.OnButtonTransition(button, step->transition);
    m_tracked = {};
    // An idle button is not tracked, which leaves the place free for another one.
    if (step->state != ButtonPhase::Idle)
        m_tracked = {&button, button.parent, button.character, button.depth, button.ratio, step->state};
    return true;
}

bool PlayerDisplayList::DoButton(PlacedObject* underMouse, bool mouseDown)
{
    bool changed = false;
    // The tracked button steps first. If that returns it to Idle, the object under the mouse can
    // start in the same call, so moving straight from one button to the next handles both. Until
    // then no other button gets a step.
    if (PlacedObject* tracked = m_tracked.object)
        changed = StepButton(*tracked, m_tracked.state, tracked == underMouse, mouseDown);
    else
        m_tracked = {};
    if (!m_tracked.object && underMouse)
        changed |= StepButton(*underMouse, ButtonPhase::Idle, true, mouseDown);
    return changed;
}

} // namespace zanvo
