/*
 * Reads, writes and deletes script variables by a text that can hold a path. The text is split
 * into a target and a plain name, the target is resolved to a display object or a script object,
 * and the name is then looked up in or stored on that holder. Several things on a clip can share a
 * name, so the order of the tests in GetClipMember, LookUpName and SetClipMember decides which one
 * is meant. A write that nothing else on the clip claims ends in the timeline's variable list, and
 * the player's fields are then told.
 */
#include "player/script/Variables.h"

#include "player/Player.h"
#include "player/script/ClipProperties.h"
#include "player/script/ScriptEngine.h"
#include "player/script/TargetPaths.h"
#include "player/text/FieldBindings.h"
#include "swf/actions/TraceChannel.h"

namespace zanvo {
namespace {

constexpr QByteArrayView kScrollSuffix = ".scroll";
constexpr QByteArrayView kMaxScrollSuffix = ".maxscroll";

// The field that shows "v", for the name "v.scroll".
EditTextField* FieldBeforeSuffix(ScriptEngine& engine, PlacedObject& scope, const QByteArray& name,
                                 QByteArrayView suffix)
{
    if (name.size() <= suffix.size() || !engine.NamesEqual(QByteArrayView(name).last(suffix.size()), suffix))
        return nullptr;
    return engine.GetPlayer().Fields().FindBoundField(scope, name.chopped(suffix.size()));
}

std::optional<ScriptValue> ReadScroll(ScriptEngine& engine, PlacedObject& scope, const QByteArray& name)
{
    // Fields count scroll positions from 0 and scripts count them from 1, so a Scroll() of 0 reads
    // as 1.
    if (EditTextField* field = FieldBeforeSuffix(engine, scope, name, kScrollSuffix))
        return ScriptValue::Number(field->Scroll() + 1);
    if (EditTextField* field = FieldBeforeSuffix(engine, scope, name, kMaxScrollSuffix))
        return ScriptValue::Number(field->MaxScroll() + 1);
    return {};
}

bool WriteScroll(ScriptEngine& engine, PlacedObject& scope, const QByteArray& name, const ScriptValue& value)
{
    // Values below 1 are raised to 1 before the shift to the field's count from 0: 3 is passed on
    // as 2, and both 0 and -5 as 0.
    EditTextField* field = FieldBeforeSuffix(engine, scope, name, kScrollSuffix);
    if (field)
        field->SetScroll(std::max(TruncateToInt32(engine.ValueToNumber(value)), 1) - 1);
    // A write to "v.maxscroll" counts as handled although nothing changes, which keeps the caller
    // from storing a variable of that name.
    return field || FieldBeforeSuffix(engine, scope, name, kMaxScrollSuffix);
}

std::optional<ScriptValue> ReferenceTo(ScriptEngine& engine, PlacedObject* object)
{
    return object ? std::optional(engine.ObjectForDisplayObject(*object).Reference()) : std::nullopt;
}

std::optional<ScriptValue> ReadBuiltInName(ScriptEngine& engine, PlacedObject& clip, const QByteArray& name)
{
    if (!ParentOf(clip) && name.compare("$version", Qt::CaseInsensitive) == 0)
        return ScriptValue::String("ZANVO " + QByteArray::number(engine.Version()) + ",0,0,0");
    // A level comes back as path text while the engine has no objects, and as a reference
    // otherwise. A level that does not exist gives no value, and GetClipMember goes on to look for
    // a variable of that name.
    if (const int level = LevelNumber(name); level >= 0) {
        PlacedObject* root = FindLevelRoot(engine, level);
        return root && !engine.HasObjects() ? ScriptValue::String(root->TargetPathText()) : ReferenceTo(engine, root);
    }
    if (!engine.HasObjects())
        return {};
    if (engine.NamesEqual(name, "this"))
        return ReferenceTo(engine, &clip);
    if (engine.NamesEqual(name, "_root"))
        return ReferenceTo(engine, &LevelRootOf(clip));
    if (engine.NamesEqual(name, "_parent") || name == "..") {
        // Buttons only became objects in version 6.
        PlacedObject* parent = ParentOf(clip);
        return ReferenceTo(engine, parent && engine.Version() < 6 ? parent->timeline->rootObject : parent);
    }
    if (engine.Version() >= 6 && engine.NamesEqual(name, "_global"))
        return engine.GetGlobal().Reference();
    return {};
}

ScriptTarget ResolveHolder(ScriptEngine& engine, PlacedObject* scope, const VariablePath& path)
{
    return path.target.isEmpty() ? ScriptTarget{scope} : FindScriptTarget(engine, scope, path.target, true);
}

} // namespace

// A colon wins over the other separators, so "a/b:v" gives "a/b" and "v". Slashes and dots split
// only when the engine has objects, and a slash goes before a dot: "a.b/c.d" gives "a.b" and
// "c.d".
VariablePath SplitTargetVariable(const ScriptEngine& engine, const QByteArray& text)
{
    qsizetype separator = text.lastIndexOf(':');
    if (separator < 0 && engine.HasObjects()) {
        separator = text.lastIndexOf('/');
        // For "/v" the target has to stay "/", because an empty target would mean the current
        // scope instead of the root.
        if (separator == 0)
            return {"/", text.sliced(1)};
        if (separator < 0 && !text.startsWith('.'))
            separator = text.lastIndexOf('.');
    }
    if (separator < 0)
        return {{}, text};
    return {text.first(separator), text.sliced(separator + 1)};
}

std::optional<ScriptValue> GetClipMember(ScriptEngine& engine, PlacedObject& clip, const QByteArray& name)
{
    if (std::optional<ScriptValue> value = ReadScroll(engine, clip, name))
        return value;
    if (std::optional<ScriptValue> value = ReadBuiltInName(engine, clip, name))
        return value;
    // Objects without a timeline of their own are passed over here; SetVariable keeps their values
    // on the script object, where LookUpName can find them.
    if (const ScriptValue* value = clip.HasOwnTimeline() ? clip.timeline->variables.FindVariable(name) : nullptr)
        return *value;
    if (!engine.HasObjects())
        return {};
    if (PlacedObject* child = FindNamedChild(engine, clip, name))
        return ReferenceTo(engine, child);
    if (const int property = FindClipProperty(name); property >= 0)
        return GetPropertyText(engine, clip, property);
    // With standard objects the globals must wait until LookUpName has asked the clip's own
    // object, so they are left to it.
    return engine.Dialect().standardObjects ? std::nullopt : engine.GetGlobal().GetObjectProperty(name);
}

std::optional<ScriptValue> LookUpName(ScriptEngine& engine, PlacedObject& clip, const QByteArray& name)
{
    std::optional<ScriptValue> value = GetClipMember(engine, clip, name);
    if (value || !engine.HasObjects() || !engine.Dialect().standardObjects)
        return value;
    value = engine.ObjectForDisplayObject(clip).GetStoredProperty(name);
    return value ? value : engine.GetGlobal().GetObjectProperty(name);
}

std::optional<ScriptValue> GetVariable(ScriptEngine& engine, PlacedObject* scopeObject, const QByteArray& text,
                                       VariableAccess access)
{
    const WeakPtr<PlacedObject> scope = scopeObject;
    // This has to see the whole text: splitting "v.scroll" first would make "v" a target and
    // "scroll" a name.
    if (std::optional<ScriptValue> scroll = scope ? ReadScroll(engine, *scope, text) : std::nullopt)
        return scroll;
    // A path with slashes and no colon reads as the clip it leads to, and the search ends there
    // even when nothing is found. SetVariable has no such case, so writing "a/b" sets b in a.
    if (access.parsePaths && engine.HasObjects() && text.contains('/') && !text.contains(':'))
        return ReferenceTo(engine, FindTarget(engine, scope, text, true));

    const VariablePath path = access.parsePaths ? SplitTargetVariable(engine, text) : VariablePath{{}, text};
    const ScriptTarget holder = ResolveHolder(engine, scope, path);
    // A target that cannot be found ends the read. A null scope with an empty target does not, and
    // goes on to the globals.
    if (!holder.displayObject && !holder.object && !path.target.isEmpty()) {
        if (!access.quiet)
            engine.ReportMissingTarget(scope, path.target);
        return {};
    }
    std::optional<ScriptValue> value;
    if (holder.displayObject)
        value = LookUpName(engine, *holder.displayObject, path.name);
    else if (holder.object)
        value = holder.object->GetObjectProperty(path.name);
    else if (engine.HasObjects())
        value = engine.GetGlobal().GetObjectProperty(path.name);
    if (value || access.quiet)
        return value;
    // The dialect's fallback gets the script object that was asked, or the global object when the
    // holder is a clip or there is none. Quiet reads have returned by now.
    if (const auto& resolve = engine.Dialect().resolveMissing)
        value = resolve(engine, holder.object ? *holder.object : engine.GetGlobal(), path.name);
    if (!value && !path.name.startsWith('_') && path.name != kTraceVariable.toLatin1())
        engine.ReportNotFound(scope, path.name);
    return value;
}

void SetClipMember(ScriptEngine& engine, PlacedObject& clip, const QByteArray& name, const ScriptValue& value,
                   bool force)
{
    if (WriteScroll(engine, clip, name, value))
        return;
    if (const int property = engine.HasObjects() ? FindClipProperty(name) : -1; property >= 0)
        return SetPropertyText(engine, clip, property, value);
    // An accessor on the clip's object can take the write only while no variable of this name
    // exists. When it does, neither the variable list nor the fields get the value from here.
    if (engine.Dialect().standardObjects && !clip.timeline->variables.FindVariable(name) &&
        engine.ObjectForDisplayObject(clip).SetThroughAccessor(name, value))
        return;
    const bool hidesChild = FindNamedChild(engine, clip, name) != nullptr;
    SetTimelineVariable(*clip.timeline, name, value, force);
    // Compiled version 4 code has both a clip and a variable of this name: its functions, and their result.
    if (hidesChild && name != "_")
        engine.ReportNameClash(&clip, name);
}

void SetVariable(ScriptEngine& engine, PlacedObject* scopeObject, const QByteArray& text, const ScriptValue& value,
                 VariableAccess access)
{
    const WeakPtr<PlacedObject> scope = scopeObject;
    if (scope && WriteScroll(engine, *scope, text, value))
        return;
    const VariablePath path = access.parsePaths ? SplitTargetVariable(engine, text) : VariablePath{{}, text};
    ScriptTarget holder = ResolveHolder(engine, scope, path);
    // Without this, the value would go to a timeline that is not the object's own.
    if (holder.displayObject && !holder.displayObject->HasOwnTimeline())
        holder = {.object = &engine.ObjectForDisplayObject(*holder.displayObject)};
    if (holder.displayObject)
        SetClipMember(engine, *holder.displayObject, path.name, value, access.force);
    else if (holder.object)
        holder.object->SetObjectProperty(path.name, value);
    else if (!path.target.isEmpty() && !access.quiet)
        engine.ReportNotFound(scope, text);
}

bool DeleteVariable(ScriptEngine& engine, PlacedObject* scope, const QByteArray& text)
{
    const VariablePath path = SplitTargetVariable(engine, text);
    const ScriptTarget holder = ResolveHolder(engine, scope, path);
    if (holder.displayObject)
        return holder.displayObject->timeline->DeleteVariable(path.name);
    return holder.object && holder.object->DeleteProperty(path.name);
}

void SetTimelineVariable(STimeline& timeline, const QByteArray& name, const std::optional<ScriptValue>& value,
                         bool force)
{
    if (!value) {
        timeline.DeleteVariable(name);
        return;
    }
    // The list is updated before the fields are told, so a read of the variable during the
    // notification gets the new value.
    timeline.variables.Set(name, *value);
    timeline.player.Fields().OnVariableChanged(timeline, name, *value, force);
}

} // namespace zanvo
