/*
 * Handles key presses for a running movie. Each press gathers the focusable objects afresh from
 * the display tree, then offers the key to button key conditions, to focus navigation and to the
 * focused text, in that order, until one takes it. Focus is remembered as both an object and its
 * bounds, because scripts may replace the object while its place stays the same.
 */
#include "player/Player.h"
#include "player/input/FocusOrder.h"

namespace zanvo {

namespace {

// Walks the tree with parents before children, adding to both vectors together so that an index
// means the same object in each. The children of an object that does not qualify are still
// visited.
void CollectFocusable(PlacedObject& object, FocusList& list)
{
    const bool inputField =
        object.Is(CharacterType::EditText) && !object.character->HasFieldFlag(EditTextData::ReadOnly);
    if ((inputField || object.Is(CharacterType::Button)) && object.Player().BehaviorOf(object).enabled) {
        list.objects.push_back(&object);
        list.bounds.push_back(object.displayList.GetFocusBounds(object));
    }
    for (const auto& child : object.children)
        CollectFocusable(*child, list);
}

FocusList CollectFocusList(PlayerDisplayList& display)
{
    FocusList list;
    CollectFocusable(display.Root(), list);
    return list;
}

FocusList TabStopsOf(const FocusList& list)
{
    FocusList stops;
    for (size_t i = 0; i < list.objects.size(); ++i) {
        if (list.objects[i]->Player().BehaviorOf(*list.objects[i]).tabEnabled) {
            stops.objects.push_back(list.objects[i]);
            stops.bounds.push_back(list.bounds[i]);
        }
    }
    return stops;
}

template <class Items, class Item>
std::optional<size_t> IndexOf(const Items& items, const Item& item)
{
    const auto found = std::ranges::find(items, item);
    return found == items.end() ? std::nullopt : std::optional(size_t(found - items.begin()));
}

} // namespace

bool SPlayer::KeyDown(int code, int modifiers)
{
    if (!m_started)
        return false;
    keyCode = code;
    keyModifiers = modifiers;
    const FocusList list = CollectFocusList(m_display);
    // The short-circuit order is the priority: a key that triggers a button condition neither
    // moves the focus nor reaches the text. Actions and the screen update follow only when the key
    // was used.
    if (!RaiseKeyActions(list, code) && !Navigate(TabStopsOf(list), code, modifiers) &&
        !(focusedText && SendKeyToFocusedText(code, modifiers)))
        return false;
    RunActions();
    UpdateScreen();
    return true;
}

bool SPlayer::RaiseKeyActions(const FocusList& list, int code)
{
    for (PlacedObject* object : list.objects) {
        if (!object->Is(CharacterType::Button))
            continue;
        for (const ButtonCondition& condition : ReadButtonConditions(*object->character)) {
            // Only the first matching condition in display order is queued. Code 0 is kept from
            // matching a condition whose KeyCode is 0 as well.
            if (code != 0 && condition.KeyCode() == code) {
                m_display.Actions().Push({condition.actions, object->timeline, object});
                return true;
            }
        }
    }
    return false;
}

bool SPlayer::Navigate(const FocusList& list, int code, int modifiers)
{
    if (code == kKeyTab) {
        // A button that its timeline has replaced is found again by its place.
        std::optional<size_t> current = IndexOf(list.objects, focusedText ? focusedText.Get() : m_focus.object.Get());
        if (!current && !m_focus.bounds.IsEmpty())
            current = IndexOf(list.bounds, m_focus.bounds);
        // With nothing to focus this returns false, and KeyDown then offers Tab to the focused
        // text.
        return SetFocus(list, NextInTabOrder(list.bounds, current, modifiers & kShiftModifier));
    }
    // Enter, Space and the arrows act only while the focus rectangle shows on a button; otherwise
    // they stay available for text.
    if (!m_focus.object || focusedText || m_display.FocusRect().IsEmpty())
        return false;
    if (code == kKeyEnter || code == kKeySpace) {
        PressFocusedButton();
        return true;
    }
    if (code != kKeyLeft && code != kKeyRight && code != kKeyUp && code != kKeyDown)
        return false;
    // The result is ignored: an arrow with no target leaves the focus alone but still counts as
    // used.
    SetFocus(list, NextInDirection(list.bounds, m_display.GetFocusBounds(*m_focus.object), PlayerKey(code)));
    return true;
}

void SPlayer::PressFocusedButton()
{
    // Actions run after the press and again after the release, so scripts see both states in turn.
    // They may change the display, hence the new list below.
    for (const bool down : {true, false}) {
        m_display.DoButton(m_focus.object, down);
        RunActions();
    }
    FocusList list = CollectFocusList(m_display);
    std::optional<size_t> next = IndexOf(list.bounds, m_focus.bounds);
    if (!next && !list.objects.empty()) {
        // The button has gone: the focus goes to what follows its place.
        list.bounds.push_back(m_focus.bounds);
        // The old bounds are appended as an extra entry whose index is objects.size(). At least
        // one real object exists, so the entry's successor is never the entry itself, and the
        // index stays valid for list.objects.
        next = NextInTabOrder(list.bounds, list.objects.size(), false);
    }
    SetFocus(list, next);
}

bool SPlayer::SetFocus(const FocusList& list, std::optional<size_t> index)
{
    if (!index)
        return false;
    PlacedObject* object = list.objects[*index];
    const bool isText = object->Is(CharacterType::EditText);
    m_focus = {object, list.bounds[*index]};
    m_overText = isText;
    m_lastPointer.reset(); // Or the resting pointer would take the button's state back with the next frame.
    SetFocusedText(isText ? object : nullptr);
    m_display.DoButton(isText ? nullptr : object, false);
    // Text gets an empty rectangle, which also makes Navigate leave the arrow keys to the field.
    m_display.SetFocusRect(isText ? TwipRect{} : m_focus.bounds);
    return true;
}

} // namespace zanvo
