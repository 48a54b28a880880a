/*
 * Carries out script calls. CallFunction takes a function object and a ScriptCall and either
 * invokes a native function directly or hands a script body to CallScriptFunction, which runs it
 * in a context and scope of its own. Construct first makes the new object and then goes the same
 * way. A call that names no function object goes to CallBuiltInMethod instead, which searches the
 * tables of the dialect that suit the receiver.
 */
#include "player/display/PlacedObject.h"
#include "player/script/ScriptContext.h"

namespace zanvo {
namespace {

// Searches from the back, so among entries that share a name the last one added wins, provided
// that it takes this number of arguments and the movie's version is high enough. Otherwise the
// search goes on to an earlier entry. Names match regardless of case.
const NativeMethod* FindMethod(const MethodTable& table, const ScriptCall& call)
{
    const auto found = std::find_if(table.rbegin(), table.rend(), [&](const NativeMethod& method) {
        return qstricmp(method.name, call.name.constData()) == 0 && method.Takes(call.Count()) &&
               call.engine.Version() >= method.minVersion;
    });
    return found == table.rend() ? nullptr : &*found;
}

const NativeMethod* FindBuiltInMethod(const ScriptCall& call)
{
    const ScriptDialect& dialect = call.engine.Dialect();
    const MarkerClass* marker = dialect.FindMarker(call.receiver);
    // The order is the precedence, and a null entry is a table that does not apply. String methods
    // are left out when the text refers to an object, and global functions need an empty receiver.
    const MethodTable* const tables[] = {
        &dialect.valueMethods,
        call.receiver.IsString() && !call.engine.Resolve(call.receiver) ? &dialect.stringMethods : nullptr,
        marker ? &marker->methods : nullptr,
        call.clip ? &dialect.clipMethods : nullptr,
        call.clip && call.receiver.text.isEmpty() ? &dialect.globalFunctions : nullptr,
    };
    for (const MethodTable* table : tables) {
        if (const NativeMethod* method = table ? FindMethod(*table, call) : nullptr)
            return method;
    }
    return nullptr;
}

} // namespace

ScriptValue ScriptEngine::CallFunction(SObjectInstance& function, ScriptCall& call)
{
    const Nesting nesting(*this);
    // The guard above has already counted this call. With a limit of 256, the call that raises the
    // depth to 257 is reported and gives null without running.
    if (nesting.IsTooDeep()) {
        ReportRecursionLimit(call.clip, call.name);
        return ScriptValue::Null();
    }
    if (const CNativeFunction* native = function.GetNativeData<CNativeFunction>()) {
        call.prefixes = !call.self || call.self->ObjectVersion() >= 6;
        return native->Invoke(call);
    }
    if (function.GetFunctionBody())
        return CallScriptFunction(function, call);
    // Native data of another kind is reported but does not fail the call: a constructor call still
    // gives its new object, other calls give undefined.
    if (function.GetNativeData())
        call.Warn(&ScriptEngine::ReportNotSupportedInPlayer);
    return call.isConstructor && call.self ? call.self->Reference() : ScriptValue();
}

ScriptValue ScriptEngine::CallFunction(SObjectInstance& function, SObjectInstance* self,
                                       std::span<const ScriptValue> arguments)
{
    ScriptCall call{.engine = *this,
                    .self = self,
                    .clip = (self ? *self : function).GetOwningClip(),
                    .arguments = arguments,
                    .receiver = self ? self->Reference() : ScriptValue()};
    return CallFunction(function, call);
}

ScriptValue ScriptEngine::Construct(SObjectInstance& function, ScriptCall& call)
{
    call.isConstructor = true;
    // Set before the call, because the object serves both as the function's `this` and as the
    // result of the construction.
    call.self = &NewObject(call.clip);
    call.self->SetConstructor(function);
    return CallFunction(function, call);
}

ScriptValue ScriptEngine::CallScriptFunction(SObjectInstance& function, ScriptCall& call)
{
    const ScriptFunction& body = *function.GetFunctionBody();
    const CalledLevel level(*this);
    ScriptContext context(*this);
    context.constants = body.constants;
    context.thisObject = call.self;
    // Both start as the same scope, and linking it to the closure lets a lookup go on into the
    // scopes around the function.
    context.scope = context.locals = std::make_shared<LocalScope>();
    context.locals->outer = body.closure;
    // Has to precede the parameters, since names are stored according to it.
    context.locals->variables.matchesCase = MatchesCase();
    for (int i = 0; i < body.parameters.size(); ++i)
        context.locals->variables.Set(body.parameters[i], call.Argument(i));

    // From version 6 a function acts on the clip that defined it, as long as that exists.
    PlacedObject* home = IsUnicode() && function.GetOwningClip() ? function.GetOwningClip() : call.clip;
    if (m_dialect->onFunctionEntered)
        m_dialect->onFunctionEntered(context, call, function);
    context.ExecuteActionList(body.code, home);
    // A constructor's own return value is dropped in favour of the new object.
    return call.isConstructor && call.self ? call.self->Reference() : context.returnValue;
}

ScriptValue ScriptEngine::CallBuiltInMethod(ScriptCall& call)
{
    call.prefixes = IsUnicode();
    if (const NativeMethod* method = FindBuiltInMethod(call))
        return method->function(call);
    // A plain function name called from a clip ends here without a warning; with a receiver, or
    // without a clip, it is reported.
    if (call.clip && call.receiver.text.isEmpty())
        return NoResult();
    call.Warn(&ScriptEngine::ReportUnknownFunction);
    return {};
}

} // namespace zanvo
