#pragma once

#include "player/movie/SwfReader.h"

#include <functional>
#include <map>

namespace zanvo {

class STimeline;

using TagHandler = std::function<void(STimeline&, SwfTag)>;

// What a player does for each tag. Every player has its own copy, which a richer player extends.
class TagTable {
public:
    void Set(TagCode code, TagHandler handler) { m_handlers[code] = std::move(handler); }
    // Null for a tag that is passed over.
    const TagHandler* Find(TagCode code) const;
    void Run(STimeline& timeline, const SwfTag& tag) const;

private:
    std::map<TagCode, TagHandler> m_handlers;
};

} // namespace zanvo
