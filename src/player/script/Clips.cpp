/*
 * Creates, duplicates, removes and replaces clips for scripts by editing the display list of a
 * parent object. The creating functions differ only in the PlaceInfo they start from; CreateClip
 * then sets name, depth and ratio, and PlaceInstead clears the depth before placing. Replacing a
 * clip keeps its placement and may hand its script object on to the new clip.
 */
#include "player/script/Clips.h"

#include "player/Player.h"
#include "player/script/ScriptEngine.h"
#include "player/script/TargetPaths.h"

namespace zanvo {
namespace {

// No timeline places with this ratio, so a jump back never mistakes such a clip for one of its own.
constexpr uint16_t kScriptRatio = 0xFFFF;

CharacterPtr MakeEmptySprite(const PlacedObject& parent)
{
    return parent.timeline->movie->MakeCharacter(kEmptyClipId, CharacterType::Sprite);
}

// Leaves out scriptControlled, so a duplicate starts with the default while ReplaceClip carries it
// over itself.
PlaceInfo PlacementOf(const PlacedObject& object)
{
    return {.character = object.character,
            .depth = object.depth,
            .matrix = object.placement.matrix,
            .cxform = object.placement.cxform,
            .ratio = object.ratio,
            .name = object.name,
            .clipDepth = object.clipDepth,
            .clipActions = object.clipActions};
}

PlacedObject* PlaceInstead(PlacedObject& parent, const PlaceInfo& info)
{
    parent.displayList.RemoveObject(parent, info.depth);
    return parent.displayList.PlaceObject(parent, info);
}

PlacedObject* CreateClip(PlacedObject& parent, PlaceInfo info, const QByteArray& name, int depth)
{
    if (depth < 0)
        return nullptr;
    info.name = name;
    info.depth = depth;
    // Overwrites the ratio that a duplicate has copied from its source.
    info.ratio = kScriptRatio;
    return PlaceInstead(*parent.timeline->rootObject, info);
}

} // namespace

PlacedObject* CreateEmptyClip(PlacedObject& parent, const QByteArray& name, int depth)
{
    return CreateClip(parent, {.character = MakeEmptySprite(parent)}, name, depth);
}

PlacedObject* AttachClip(PlacedObject& parent, CharacterPtr sprite, const QByteArray& name, int depth)
{
    return CreateClip(parent, {.character = std::move(sprite)}, name, depth);
}

PlacedObject* DuplicateClip(PlacedObject& source, const QByteArray& name, int depth)
{
    if (!ParentOf(source) || source.Is(CharacterType::LoadedMovie))
        return nullptr;
    return CreateClip(*source.parent, PlacementOf(source), name, depth);
}

void RemoveClip(PlacedObject& clip)
{
    // Clips that a timeline placed at a lower depth are left alone without a report.
    if (clip.depth < PlayerDisplayList::kFirstScriptDepth)
        return;
    // A clip without a parent is a level, and its depth serves as the level number.
    if (ParentOf(clip))
        clip.displayList.Remove(clip);
    else
        clip.Player().UnloadLevel(clip.depth);
}

PlacedObject* ReplaceClip(PlacedObject& clip, CharacterPtr character)
{
    // All that is needed from the clip is read before Remove, because the clip must not be used
    // after it.
    PlaceInfo info = PlacementOf(clip);
    info.character = std::move(character);
    info.scriptControlled = clip.scriptControlled;
    PlacedObject& parent = *clip.parent;
    SObjectInstance* object = clip.Player().Scripts().Dialect().standardObjects ? clip.scriptObject : nullptr;
    parent.displayList.Remove(clip);
    PlacedObject* replacement = parent.displayList.PlaceObject(parent, info);
    // References to the clip lead to what has been loaded into it.
    if (replacement && object) {
        // Both sides of the link have to move: Bind points the object at the new clip, and
        // SetOwningClip also takes over the version of the newly placed movie.
        replacement->scriptObject = object;
        object->Bind(*replacement);
        object->SetOwningClip(replacement);
    }
    return replacement;
}

PlacedObject* EmptyClip(PlacedObject& clip)
{
    return ReplaceClip(clip, MakeEmptySprite(*clip.parent));
}

} // namespace zanvo
