#pragma once

#include "player/movie/CharacterEntry.h"
#include "player/movie/TagTable.h"

namespace zanvo {

// The tags that the built-in player knows.
const TagTable& StandardTags();
void AddDefinitionTags(TagTable& table);

// Reads the id and makes its entry, with the data at what follows; null when the id is taken.
CharacterPtr DefineCharacter(STimeline& timeline, SwfTag& tag, CharacterType type);
// The same for a character whose bounds follow the id.
CharacterPtr DefineVisibleCharacter(STimeline& timeline, SwfTag& tag, CharacterType type, CharacterDrawer draw);
void DefineSound(STimeline& timeline, SwfTag tag);

// Reads a sound's id and how to play it, and starts it.
void StartEventSound(STimeline& timeline, SwfReader body);

} // namespace zanvo
