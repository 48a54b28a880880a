/*
 * Runs the script actions that call functions and methods, create objects and arrays, define
 * functions and return. The calls share PerformCall: the name comes off the stack first, then a
 * receiver if there is one, then the arguments, and the result goes back on. A plain name is
 * looked for in the scopes and then among the variables, and a method on its receiver; when no
 * function is found, the engine's built-in methods get the call. AddCallActions enters the
 * handlers in a dialect's action table.
 */
#include "player/display/PlacedObject.h"
#include "player/script/ScriptContext.h"
#include "player/script/Variables.h"
#include "player/script/actions/Actions.h"
#include "player/script/library/ArrayData.h"

namespace zanvo {
namespace {

// Pops the arguments, pushes what `perform` makes of them, and traces the call. `opening` is the start of the
// trace line, a format for the receiver and the name or for the name alone.
void PerformCall(ScriptContext& context, ScriptCall call, QStringView opening, auto perform, int valuesEach = 1)
{
    ScriptEngine& engine = context.engine;
    const std::vector<ScriptValue> arguments = context.PopArguments(call.name, valuesEach);
    call.arguments = arguments;
    call.clip = context.GetTarget();

    QString line;
    if (engine.TracesStack()) {
        QStringList texts;
        for (int i = 0; i < call.Count(); ++i)
            texts.append(arguments[i].IsString() ? u'"' + call.WideText(i) + u'"' : call.WideText(i));
        const QString name = engine.ToWide(call.name);
        const QString receiver = engine.ToWide(engine.PlainText(call.receiver.text));
        line = (opening.count(u'%') == 2 ? FormatText(opening, receiver, name) : FormatText(opening, name)) +
               texts.join(u',') + u')';
        // Written before the call, so that lines traced by the called function come after it.
        engine.TraceActionLine(line);
    }
    context.Push(perform(call));
    context.TraceStack(u"%s%s", line);
}

SObjectInstance* FindFunction(ScriptContext& context, const QByteArray& name)
{
    if (name.isEmpty())
        return nullptr;
    std::optional<ScriptValue> value = context.FindInScopes(name);
    // The read is quiet because a name that is missing here may still be a built-in method, and
    // NewObject makes a report of its own.
    if (!value)
        value = GetVariable(context.engine, context.GetTarget(), name, {.quiet = true});
    return value ? context.engine.Resolve(*value) : nullptr;
}

ScriptValue Invoke(ScriptContext& context, SObjectInstance* function, ScriptCall& call)
{
    if (function)
        return context.engine.CallFunction(*function, call);
    // Only a target that disappears during the call ends the list; a script that had none before
    // the call runs on.
    const bool hadTarget = context.GetTarget() != nullptr;
    ScriptValue result = context.engine.CallBuiltInMethod(call);
    // A new clip can take the depth of the one whose script makes it.
    if (hadTarget && !context.GetTarget())
        context.EndList();
    return result;
}

ScriptValue CallOnTarget(ScriptContext& context, ScriptCall& call)
{
    SObjectInstance* function = FindFunction(context, call.name);
    call.clip = context.GetTarget();
    call.self = call.clip ? &context.engine.ObjectForDisplayObject(*call.clip) : nullptr;
    return Invoke(context, function, call);
}

ScriptValue CallOnReceiver(ScriptContext& context, ScriptCall& call)
{
    ScriptEngine& engine = context.engine;
    if (call.receiver.text.isEmpty())
        return CallOnTarget(context, call);
    call.self = engine.Resolve(call.receiver);
    const std::optional<ScriptValue> member = call.self ? call.self->GetObjectProperty(call.name) : std::nullopt;
    call.clip = call.self ? call.self->GetOwningClip() : nullptr;
    SObjectInstance* function = member ? engine.Resolve(*member) : nullptr;
    // A script function whose receiver belongs to no clip runs with the current target. A built-in
    // method is left with a null clip in that case.
    if (function && !call.clip)
        call.clip = context.GetTarget();
    return Invoke(context, function, call);
}

void CallFunction(ScriptContext& context)
{
    PerformCall(context, {.engine = context.engine, .name = context.PopName()}, u"callFunction %s(",
                [&](ScriptCall& call) { return CallOnTarget(context, call); });
}

void CallMethod(ScriptContext& context)
{
    // Braced initializers are evaluated in order, so the name is popped before the receiver below
    // it.
    PerformCall(context, {.engine = context.engine, .name = context.PopName(), .receiver = context.Pop()},
                u"callMethod %s.%s(", [&](ScriptCall& call) { return CallOnReceiver(context, call); });
}

void NewObject(ScriptContext& context)
{
    PerformCall(context, {.engine = context.engine, .name = context.PopName()}, u"new %s(", [&](ScriptCall& call) {
        SObjectInstance* function = FindFunction(context, call.name);
        call.clip = context.GetTarget();
        if (function)
            return context.engine.Construct(*function, call);
        // An unknown class is reported and gives null, so the stack still gets the one value that
        // PerformCall pushes.
        call.Warn(&ScriptEngine::ReportUnknownClass);
        return ScriptValue::Null();
    });
}

void InitArray(ScriptContext& context)
{
    PerformCall(context, {.engine = context.engine, .name = "[..]"}, u"initArray (",
                [](ScriptCall& call) { return NewArrayObject(call.engine, call.clip, call.arguments).Reference(); });
}

ScriptValue MakeObjectOfPairs(ScriptCall& call)
{
    SObjectInstance& object = call.engine.NewObject(call.clip);
    // Each pair comes as value, then name: with 4 arguments, 0 is stored under the text of 1, and
    // 2 under the text of 3. A value left over at the end is ignored.
    for (int i = 0; i + 1 < call.Count(); i += 2)
        object.SetObjectProperty(call.Text(i + 1), call.arguments[i]);
    return object.Reference();
}

void InitObject(ScriptContext& context)
{
    PerformCall(context, {.engine = context.engine, .name = "{..}"}, u"initObject (", MakeObjectOfPairs, 2);
}

void DefineFunction(ScriptContext& context)
{
    ScriptEngine& engine = context.engine;
    SwfReader& operands = context.operands;
    const QByteArray name = context.ReadText();
    QByteArrayList parameters;
    // The loop also stops when the operands run out, so a count larger than the data does not keep
    // it reading.
    for (int count = operands.ReadU16(); count > 0 && !operands.AtEnd(); --count)
        parameters.append(context.ReadText());

    // The function belongs to the clip of the context even while another target is set; the target
    // is used only when there is no clip.
    SObjectInstance& function = engine.NewObject(context.GetClip() ? context.GetClip() : context.GetTarget());
    // The code size follows the parameters in the operands, so it can only be read after that
    // loop. The scope is kept only in a dialect with standard objects; otherwise the function gets
    // none.
    function.SetFunctionBody({context.TakeCode(operands.ReadU16()), parameters, context.constants,
                              engine.Dialect().standardObjects ? context.scope : nullptr});
    // Only a nameless function is left on the stack; a named one becomes a variable of the target.
    if (name.isEmpty())
        context.Push(function.Reference());
    else
        SetVariable(engine, context.GetTarget(), name, function.Reference());
    context.TraceStack(u"defineFunction%s(%s) %s", name.isEmpty() ? name : QByteArray(' ' + name),
                       parameters.join(','));
}

void Return(ScriptContext& context)
{
    context.returnValue = context.Pop();
    context.EndList();
}

} // namespace

void AddCallActions(ScriptDialect& dialect)
{
    dialect.SetActions({
        {ActionCode::CallFunction, CallFunction},
        {ActionCode::CallMethod, CallMethod},
        {ActionCode::NewObject, NewObject},
        {ActionCode::InitArray, InitArray},
        {ActionCode::InitObject, InitObject},
        {ActionCode::DefineFunction, DefineFunction},
        {ActionCode::Return, Return},
    });
}

} // namespace zanvo
