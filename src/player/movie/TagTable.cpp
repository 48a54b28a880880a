/*
 * Looks up a tag's handler by its code and runs it; codes without one are ignored.
 */
#include "player/movie/TagTable.h"

#include "player/movie/Movie.h"

namespace zanvo {

const TagHandler* TagTable::Find(TagCode code) const
{
    const auto found = m_handlers.find(code);
    return found == m_handlers.end() ? nullptr : &found->second;
}

void TagTable::Run(STimeline& timeline, const SwfTag& tag) const
{
    // Private tags are dropped before the lookup, so their handlers can rely on liveObjects.
    if (tag.code >= TagCode::PrivateFirst && !timeline.movie->liveObjects)
        return;
    if (const TagHandler* handler = Find(tag.code))
        (*handler)(timeline, tag);
}

} // namespace zanvo
