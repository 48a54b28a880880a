/*
 * Implements the actions that read, write, declare, delete and enumerate variables and object
 * members, plus the instance test. Plain names are looked up through the context or the current
 * target, and declarations go to the locals when there are any. Member access first tries to
 * resolve the holder to an object and then falls back to the marker classes of the dialect.
 * Operands come off the stack last one first, and a failed read still pushes a value so that the
 * stack stays balanced.
 */
#include "player/script/ScriptContext.h"
#include "player/script/Variables.h"
#include "player/script/actions/Actions.h"

namespace zanvo {
namespace {

void GetVariableAction(ScriptContext& context)
{
    const QByteArray name = context.PopText();
    context.Push(context.ReadVariable(name).value_or(ScriptValue()));
    context.TraceStack(u"getVariable \"%s\"%s", name);
}

void SetVariableAction(ScriptContext& context)
{
    const ScriptValue value = context.Pop();
    const QByteArray name = context.PopText();
    context.WriteVariable(name, value);
    context.TraceAction(u"setVariable \"%s\",\"%s\"", name, value);
}

void Define(ScriptContext& context, const QByteArray& name, const ScriptValue& value)
{
    // Locals take the value directly. Otherwise it goes to the current target with path parsing
    // off, so the name is used as it stands.
    if (context.locals)
        context.locals->variables.Set(name, value);
    else
        SetVariable(context.engine, context.GetTarget(), name, value, {.parsePaths = false});
}

void DefineLocal(ScriptContext& context)
{
    const ScriptValue value = context.Pop();
    const QByteArray name = context.PopText();
    Define(context, name, value);
    context.TraceAction(u"varEquals \"%s\",\"%s\"", name, value);
}

void DefineLocal2(ScriptContext& context)
{
    const QByteArray name = context.PopText();
    // A declaration without a value must not wipe out an existing one, so the name is defined only
    // when the lookup finds nothing. That lookup is quiet because a missing name is expected here.
    if (!(context.locals ? context.locals->Find(name)
                         : GetVariable(context.engine, context.GetTarget(), name, {.quiet = true})))
        Define(context, name, {});
    context.TraceAction(u"var \"%s\"", name);
}

void Delete2(ScriptContext& context)
{
    const QByteArray name = context.PopText();
    // A name found in the scopes gives false and, by short-circuit, leaves a variable of the same
    // name on the target untouched.
    context.PushBoolean(!context.FindInScopes(name) && DeleteVariable(context.engine, context.GetTarget(), name));
    context.TraceAction(u"delete2 \"%s\"", name);
}

void Delete(ScriptContext& context)
{
    const QByteArray name = context.PopText();
    const ScriptValue holder = context.Pop();
    SObjectInstance* object = context.engine.Resolve(holder);
    if (!object)
        context.engine.ReportWrongTypeMember(context.GetTarget(), holder.type, name);
    // A holder that is no object has been reported above and yields false, so one result is pushed
    // either way.
    context.PushBoolean(object && object->DeleteProperty(name));
    context.TraceAction(u"delete \"%s\",\"%s\"", holder, name);
}

const MarkerClass* MarkerWithMembers(const ScriptEngine& engine, const ScriptValue& value)
{
    const MarkerClass* marker = engine.Dialect().FindMarker(value);
    // Gives null for a marker without a getMember or one whose members start at a later version.
    // SetMember uses this too, so a marker that cannot be read cannot be written.
    return marker && marker->getMember && engine.Version() >= marker->membersFromVersion ? marker : nullptr;
}

ScriptValue ReadMember(ScriptContext& context, const ScriptValue& holder, const QByteArray& name)
{
    ScriptEngine& engine = context.engine;
    std::optional<ScriptValue> value;
    // The order of the branches matters: an object answers for all its names, then "length" is
    // taken as the length of the holder's text, and only then is a marker asked. A marker
    // therefore never sees "length" when the dialect has objects.
    if (SObjectInstance* object = engine.Resolve(holder)) {
        value = object->GetObjectProperty(name);
        // The dialect's hook is a fallback, asked only when the object itself has no such
        // property.
        if (!value && engine.Dialect().resolveMissing)
            value = engine.Dialect().resolveMissing(engine, *object, name);
        // A missing name that starts with an underscore still reads as undefined, but without a
        // warning.
        if (!value && !name.startsWith('_'))
            context.Warn(&ScriptEngine::ReportNotFound, name);
    } else if (engine.HasObjects() && name.compare("length", Qt::CaseInsensitive) == 0) {
        // Counts in multibyte units, as the MBStringLength action does, whatever the type of the
        // holder.
        value = ScriptValue::Integer(TextLength(holder.text, engine.Units(true)));
    } else if (const MarkerClass* marker = MarkerWithMembers(engine, holder)) {
        value = marker->getMember(engine, name);
        if (!value)
            context.Warn(&ScriptEngine::ReportNotFound, name);
    } else {
        engine.ReportWrongTypeMember(context.GetTarget(), holder.type, name);
    }
    return value.value_or(ScriptValue());
}

void GetMember(ScriptContext& context)
{
    const QByteArray name = context.PopText();
    const ScriptValue holder = context.Pop();
    context.Push(ReadMember(context, holder, name));
    context.TraceStack(u"getMember \"%s\",\"%s\"%s", holder, name);
}

void SetMember(ScriptContext& context)
{
    ScriptEngine& engine = context.engine;
    // The script pushed holder, name and value, so they are popped the other way round.
    const ScriptValue value = context.Pop();
    const QByteArray name = context.PopText();
    const ScriptValue holder = context.Pop();
    // Exactly one of three things happens: the object stores the value, the marker's setter runs,
    // or the wrong type is reported. A marker that has a getter but no setter falls into the last
    // case.
    if (SObjectInstance* object = engine.Resolve(holder))
        object->SetObjectProperty(name, value);
    else if (const MarkerClass* marker = MarkerWithMembers(engine, holder); marker && marker->setMember)
        marker->setMember(engine, name, value);
    else
        engine.ReportWrongTypeMember(context.GetTarget(), holder.type, name);
    context.TraceAction(u"setMember \"%s\",\"%s\",\"%s\"", holder, name, value);
}

void PushEnumeration(ScriptContext& context, const ScriptValue& value)
{
    // The null goes in first and so lies beneath the names, marking the end for a loop that pops
    // them one by one. A value that is no object leaves just the null.
    context.Push(ScriptValue::Null());
    if (const SObjectInstance* object = context.engine.Resolve(value)) {
        for (QByteArray& name : object->EnumerateNames())
            context.PushString(std::move(name));
    }
}

void Enumerate(ScriptContext& context)
{
    const QByteArray name = context.PopText();
    // When the variable does not exist, a single undefined value is pushed and PushEnumeration is
    // not called.
    if (const std::optional<ScriptValue> value = context.ReadVariable(name))
        PushEnumeration(context, *value);
    else
        context.Push({});
    context.TraceStack(u"enumerate \"%s\",%s", name);
}

void Enumerate2(ScriptContext& context)
{
    const ScriptValue value = context.Pop();
    PushEnumeration(context, value);
    context.TraceStack(u"enumerateValue \"%s\"%s", value);
}

bool IsInstance(ScriptEngine& engine, const SObjectInstance& object, const ScriptValue& constructor)
{
    const SObjectInstance* function = engine.Resolve(constructor);
    const MarkerClass* marker = engine.Dialect().FindMarker(constructor);
    // A marker is matched by its class name, anything else by identity with the engine's class
    // object. The test of function comes first so that a null never matches.
    const auto isClass = [&](const char* name) {
        return marker ? qstrcmp(marker->name, name) == 0 : function && function == engine.GetClassObject(name);
    };
    // Any object counts as an Object, and clips and functions also match their built-in classes.
    // Beyond that, only the object's own constructor is compared; no chain of base classes is
    // followed here.
    return isClass("Object") || (object.IsClipBacked() && isClass("MovieClip")) ||
           (object.IsFunction() && isClass("Function")) || (function && object.GetConstructor() == function);
}

void InstanceOf(ScriptContext& context)
{
    const ScriptValue constructor = context.Pop();
    const ScriptValue value = context.Pop();
    const SObjectInstance* object = context.engine.Resolve(value);
    // A value that does not resolve to an object is an instance of nothing, so the result is
    // false.
    context.PushBoolean(object && IsInstance(context.engine, *object, constructor));
    context.TraceStack(u"instanceOf \"%s\",%s%s", value, constructor);
}

} // namespace

void AddVariableActions(ScriptDialect& dialect)
{
    dialect.SetActions({
        {ActionCode::GetVariable, GetVariableAction},
        {ActionCode::SetVariable, SetVariableAction},
        {ActionCode::DefineLocal, DefineLocal},
        {ActionCode::DefineLocal2, DefineLocal2},
        {ActionCode::Delete, Delete},
        {ActionCode::Delete2, Delete2},
        {ActionCode::GetMember, GetMember},
        {ActionCode::SetMember, SetMember},
        {ActionCode::Enumerate, Enumerate},
        {ActionCode::Enumerate2, Enumerate2},
        {ActionCode::InstanceOf, InstanceOf},
    });
}

} // namespace zanvo
