/*
 * Keeps raised actions sorted by phase and hands them out from the front.
 */
#include "player/display/ActionQueue.h"

namespace zanvo {

void ActionQueue::Push(QueuedActions entry)
{
    // Equal phases keep their order: a Construct entry goes behind other Construct entries but
    // before Frame ones.
    if (m_entries.size() < kCapacity)
        m_entries.insert(std::ranges::upper_bound(m_entries, entry.phase, {}, &QueuedActions::phase), std::move(entry));
}

std::optional<QueuedActions> ActionQueue::Pop()
{
    while (!m_entries.empty()) {
        QueuedActions entry = std::move(m_entries.front());
        m_entries.pop_front();
        if (entry.target && entry.target->rootObject)
            return entry;
    }
    return {};
}

} // namespace zanvo
