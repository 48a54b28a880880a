#pragma once

#include "player/display/PlacedObject.h"

namespace zanvo {

// The clips that scripts make and remove. Whatever was at the depth goes; null when nothing could be placed.
PlacedObject* CreateEmptyClip(PlacedObject& parent, const QByteArray& name, int depth);
PlacedObject* AttachClip(PlacedObject& parent, CharacterPtr sprite, const QByteArray& name, int depth);
// The main timeline of a movie cannot be duplicated.
PlacedObject* DuplicateClip(PlacedObject& source, const QByteArray& name, int depth);
// Only what lies at a script's depth is removed.
void RemoveClip(PlacedObject& clip);

// Puts another character in the object's place, under its name. Not for a level.
PlacedObject* ReplaceClip(PlacedObject& clip, CharacterPtr character);
// The same with an empty clip.
PlacedObject* EmptyClip(PlacedObject& clip);

} // namespace zanvo
