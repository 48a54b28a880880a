#pragma once

#include "player/display/PlacedObject.h"

#include <deque>

namespace zanvo {

// Whatever is queued for an earlier phase runs first.
enum class ActionPhase { Initialize, Construct, Frame };

struct QueuedActions {
    ActionList actions;
    // The clip that the actions run in.
    WeakPtr<STimeline> target;
    // The object that stands for "this": the clip's, or the button that raised the actions.
    WeakPtr<PlacedObject> self;
    ActionPhase phase = ActionPhase::Frame;
    // Takes the place of the actions.
    std::function<void()> call = {};
};

// The action lists that frames and buttons have raised and that have not run yet, first in, first out.
class ActionQueue {
public:
    static constexpr size_t kCapacity = 4096;

    // Dropped when the queue is full.
    void Push(QueuedActions entry);
    // Passes over the entries of clips that have gone since.
    std::optional<QueuedActions> Pop();
    void Clear() { m_entries.clear(); }

private:
    std::deque<QueuedActions> m_entries;
};

} // namespace zanvo
