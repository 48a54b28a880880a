/*
 * Finds the clip, object or frame that a script names by a path. FollowPath does the work for
 * FindTarget and FindScriptTarget: it picks a starting point, cuts one name at a time off the path
 * and lets Step move from the current target to the next, until the path is used up or a name
 * leads nowhere. FindFrame uses FindTarget for the part before the colon. What a name may mean
 * depends on the engine: dots, _parent, _root and variables holding clips count only when it has
 * objects.
 */
#include "player/script/TargetPaths.h"

#include "platform/names/TargetPath.h"
#include "player/Player.h"
#include "player/movie/ByteText.h"
#include "player/script/ScriptEngine.h"
#include "player/script/Variables.h"

namespace zanvo {
namespace {

constexpr qsizetype kMaxComponentLength = 127;

enum class Through { Clips, Objects };

// Removes the first name from the path.
QByteArray TakeComponent(QByteArrayView& path, bool dotSeparates)
{
    // A path that starts with a dot is split at slashes only, so that ".." stays whole.
    dotSeparates = dotSeparates && !path.startsWith('.');
    const auto isSeparator = [&](qsizetype at) { return path[at] == '/' || (dotSeparates && path[at] == '.'); };
    qsizetype length = 0;
    while (length < std::min(path.size(), kMaxComponentLength) && !isSeparator(length))
        ++length;
    const QByteArray component = path.first(length).toByteArray();
    // Drops the separator along with the name: "a.b/c" gives "a" and leaves "b/c". A name of more
    // than 127 bytes is cut there, and its remainder is taken as the next name.
    path = path.sliced(length < path.size() && isSeparator(length) ? length + 1 : length);
    return component;
}

ScriptTarget TargetOfValue(const ScriptEngine& engine, const std::optional<ScriptValue>& value, Through through)
{
    SObjectInstance* object = value ? engine.Resolve(*value) : nullptr;
    if (object && object->IsClipBacked())
        return {object->GetDisplayObject()};
    // An object that is no clip ends the search unless the caller accepts objects.
    return {.object = through == Through::Objects ? object : nullptr};
}

PlacedObject* FindChild(const ScriptEngine& engine, const PlacedObject& parent, const QByteArray& name, bool anyKind)
{
    // The first child with a matching name and an accepted kind wins; one of another kind is
    // passed over and the search goes on.
    for (const auto& child : parent.children) {
        if (!child->name || !engine.NamesEqual(*child->name, name))
            continue;
        // Objects of these kinds have names that scripts use from version 6 on.
        const bool isNamedObject =
            child->Is(CharacterType::EditText) || child->Is(CharacterType::Button) || child->Is(CharacterType::Video);
        if (anyKind || child->character->IsClip() || (isNamedObject && engine.Version() >= 6))
            return child.get();
    }
    return nullptr;
}

ScriptTarget Step(ScriptEngine& engine, ScriptTarget from, const QByteArray& name, bool isLast, bool lastAsVariable,
                  Through through)
{
    // Inside an object a name is just a property, so "..", _parent and _root have no special
    // meaning there.
    if (from.object)
        return TargetOfValue(engine, from.object->GetObjectProperty(name), through);
    // From a level this gives no target, which ends the path.
    if (name == ".." || (engine.HasObjects() && engine.NamesEqual(name, "_parent")))
        return {ParentOf(*from.displayObject)};
    if (engine.HasObjects() && engine.NamesEqual(name, "_root"))
        return {&LevelRootOf(*from.displayObject)};
    // A getter may remove the clip.
    const WeakPtr<PlacedObject> clip = from.displayObject;
    // A variable holding a clip goes before a child of the same name. If it holds nothing usable,
    // the children are still searched.
    if (engine.HasObjects() && (!isLast || lastAsVariable)) {
        const ScriptTarget held = TargetOfValue(engine, LookUpName(engine, *clip, name), through);
        if (held.displayObject || held.object)
            return held;
    }
    // The weak pointer is tested again because the lookup above may have removed the clip. Names
    // in the middle of a path match children of any kind, the last one only those FindChild
    // accepts by kind.
    return {clip ? FindChild(engine, *clip, name, !isLast) : nullptr};
}

ScriptTarget FollowPath(ScriptEngine& engine, PlacedObject* start, const QByteArray& text, bool lastAsVariable,
                        Through through)
{
    // A reference names its object directly, so neither the start nor the path rules matter.
    if (ReferencedObjectId(text) != 0)
        return TargetOfValue(engine, ScriptValue::String(text), through);
    ScriptTarget at{start ? start : FindLevelRoot(engine, 0)};
    if (!at.displayObject || text.isEmpty())
        return {};
    QByteArrayView path = text;
    // A leading slash moves to the root of the starting clip's level. "/" alone leaves nothing to
    // follow and returns that root.
    if (path.startsWith('/')) {
        at = {&LevelRootOf(*at.displayObject)};
        path = path.sliced(1);
    }
    for (bool isFirst = true; !path.isEmpty() && (at.displayObject || at.object); isFirst = false) {
        const QByteArray name = TakeComponent(path, engine.HasObjects());
        // Level names count only in first place. In "_level0.a.b" the first name picks the root of
        // level 0, then "a" and "b" are steps from there. An empty level ends the loop without a
        // target.
        if (const int level = isFirst ? LevelNumber(name) : -1; level >= 0)
            at = {FindLevelRoot(engine, level)};
        else
            at = Step(engine, at, name, path.isEmpty(), lastAsVariable, through);
    }
    // Once a name leads nowhere, both pointers are null, so the caller does not get the last clip
    // that was reached.
    return at;
}

} // namespace

int LevelNumber(QByteArrayView name)
{
    for (const QByteArrayView prefix : {QByteArrayView("_level"), QByteArrayView("_flash")}) {
        if (const std::optional<QByteArrayView> rest = PrefixMatch(name, prefix))
            return LeadingDecimal(*rest);
    }
    return -1;
}

PlacedObject* FindLevelRoot(ScriptEngine& engine, int level)
{
    const SMovie* movie = engine.GetPlayer().FindLevel(level);
    return movie ? movie->rootObject : nullptr;
}

PlacedObject* ParentOf(const PlacedObject& object)
{
    // A level root has a parent too, but that parent has none. The second test keeps that
    // outermost object from being taken for a clip's parent.
    return object.parent && object.parent->parent ? object.parent : nullptr;
}

PlacedObject& LevelRootOf(PlacedObject& object)
{
    PlacedObject* parent = ParentOf(object);
    // Climbs until ParentOf finds no more, so a level root returns itself.
    return parent ? LevelRootOf(*parent) : object;
}

PlacedObject* FindNamedChild(ScriptEngine& engine, const PlacedObject& parent, const QByteArray& name)
{
    return FindChild(engine, parent, name, false);
}

QByteArray DotPathText(ScriptEngine& engine, const PlacedObject& object)
{
    return engine.ToBytes(ResolveTargetPath(engine.ToWide(object.TargetPathText(true))));
}

PlacedObject* FindTarget(ScriptEngine& engine, PlacedObject* start, const QByteArray& path, bool lastAsVariable)
{
    return FollowPath(engine, start, path, lastAsVariable, Through::Clips).displayObject;
}

ScriptTarget FindScriptTarget(ScriptEngine& engine, PlacedObject* start, const QByteArray& path, bool lastAsVariable)
{
    return FollowPath(engine, start, path, lastAsVariable, Through::Objects);
}

std::optional<TimelineFrame> FindFrame(ScriptEngine& engine, PlacedObject* start, const QByteArray& text)
{
    const qsizetype colon = text.lastIndexOf(':');
    // With ":5" the colon is at 0 and the start itself is the target. Without a colon the position
    // is -1, and sliced(0) below takes the whole text as the frame.
    const PlacedObject* target = colon > 0 ? FindTarget(engine, start, text.first(colon), true) : start;
    if (!target)
        return {};
    const QByteArray frameText = text.sliced(colon + 1);
    // Without prefixes "010" is frame 10, not octal 8.
    const Parsed<double> number = ParseNumber(frameText, false);
    const int frame =
        number.ok ? std::max(TruncateToInt32(number.value), 0) - 1 : target->timeline->FindLabel(frameText);
    return frame < 0 ? std::nullopt : std::optional(TimelineFrame{target->timeline, frame});
}

} // namespace zanvo
