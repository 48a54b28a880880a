/*
 * Carries out the actions that read and write members, call functions and methods, construct
 * objects and test what class they are of. Operands are popped from the top of the stack down, so
 * the order of the pops in each handler is part of its meaning. All calls and constructions meet
 * in Perform, which takes the arguments, lets a finder look up the function and pushes one result
 * in every case. AddObjectActions also registers two hooks: one offers `arguments` to a function
 * that is entered, the other answers for members that are not there.
 */
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/script/ScriptContext.h"
#include "player/script/Variables.h"
#include "player/script/library/ArrayData.h"

namespace zanvo {
namespace {

// Objects are never freed, so `arguments` is made only when a function asks for it.
class ArgumentsScope : public ScriptScope {
public:
    // The call merely refers to its arguments, while this scope is shared and may outlive it, so
    // they are copied.
    ArgumentsScope(const ScriptCall& call, SObjectInstance& function)
        : m_engine(call.engine), m_arguments(call.arguments.begin(), call.arguments.end()), m_function(function)
    {
    }

    std::optional<ScriptValue> Find(const QByteArray& name) override
    {
        if (name != "arguments")
            return {};
        // Later mentions in the same call get the same array, so what the script changes in it
        // stays changed.
        if (!m_array) {
            m_array = &NewArrayObject(m_engine, nullptr, m_arguments);
            DefineConstant(*m_array, "callee", m_function.Reference());
        }
        return m_array->Reference();
    }

    // Takes no assignment, not even to `arguments`.
    bool Assign(const QByteArray&, const ScriptValue&) override { return false; }

private:
    ScriptEngine& m_engine;
    std::vector<ScriptValue> m_arguments;
    SObjectInstance& m_function;
    SObjectInstance* m_array = nullptr;
};

void OfferArguments(ScriptContext& context, const ScriptCall& call, SObjectInstance& function)
{
    auto scope = std::make_shared<ArgumentsScope>(call, function);
    // Puts the new scope between the function's locals and what was outside them, so a lookup goes
    // from the locals to `arguments` and on to the former outer scopes. Without the exchange those
    // outer scopes would be cut off.
    scope->outer = std::exchange(context.locals->outer, scope);
}

// Standard classes that the control lacks and that a script reaches by name, not by `new`, which says so itself.
constexpr const char* kLackedClasses[] = {"Selection", "System",     "Accessibility",
                                          "Camera",    "Microphone", "SharedObject"};

// What is missing is no error here: a preview movie reports it by a resolver of its own. A class that the movie
// expects to be there is named, as a missing constructor is.
std::optional<ScriptValue> ResolveMissing(ScriptEngine& engine, SObjectInstance& object, const QByteArray& name)
{
    // Only a name asked of the global object is reported, and the report does not end the search:
    // the object's `__resolve` is still tried.
    if (&object == &engine.GetGlobal() &&
        std::ranges::any_of(kLackedClasses, [&](const char* lacked) { return engine.NamesEqual(name, lacked); }))
        engine.ReportUnknownClass(nullptr, name);
    SObjectInstance* resolver = engine.Resolve(object.GetObjectProperty("__resolve").value_or(ScriptValue()));
    const ScriptValue argument = ScriptValue::String(name);
    // There is a value in every case, if only an empty one; ReadMember dereferences the answer
    // without a test.
    return resolver ? engine.CallFunction(*resolver, &object, {&argument, 1}) : ScriptValue();
}

// A primitive value has no members of its own: the length of a text is worked out here, and any
// other name is looked up in the prototype of String, Number or Boolean. Null and undefined have
// no such prototype and give an empty value.
ScriptValue ReadMember(ScriptEngine& engine, const ScriptValue& holder, const QByteArray& name)
{
    if (SObjectInstance* object = engine.Resolve(holder)) {
        const std::optional<ScriptValue> value = object->GetObjectProperty(name);
        return value ? *value : *ResolveMissing(engine, *object, name);
    }
    if (holder.IsString() && engine.NamesEqual(name, "length"))
        return ScriptValue::Integer(TextLength(holder.text, engine.Units(true)));
    SObjectInstance* prototype = PrototypeOfPrimitive(engine, holder);
    return prototype ? prototype->GetObjectProperty(name).value_or(ScriptValue()) : ScriptValue();
}

void GetMember(ScriptContext& context)
{
    // The name lies above its holder.
    const QByteArray name = context.PopText();
    context.Push(ReadMember(context.engine, context.Pop(), name));
}

void SetMember(ScriptContext& context)
{
    // The value lies on top, then the name, then the holder. All three are popped even when the
    // holder is no object and nothing is stored.
    const ScriptValue value = context.Pop();
    const QByteArray name = context.PopText();
    if (SObjectInstance* object = context.engine.Resolve(context.Pop()))
        object->SetObjectProperty(name, value);
}

// A function and what it is called on.
struct Callee {
    ScriptValue function;
    ScriptValue receiver;
};

Callee FindByName(ScriptContext& context, const QByteArray& name, bool quiet)
{
    ScriptEngine& engine = context.engine;
    PlacedObject* target = context.GetTarget();
    const ScriptValue clip = target ? engine.ObjectForDisplayObject(*target).Reference() : ScriptValue();
    // Scopes are searched from the innermost outwards. One that belongs to an object, as its
    // Holder tells, makes that object the receiver; any other scope leaves the clip as the
    // receiver.
    for (ScriptScope* scope = context.scope.get(); scope; scope = scope->outer.get()) {
        if (const std::optional<ScriptValue> value = scope->Find(name))
            return {*value, scope->Holder() ? scope->Holder()->Reference() : clip};
    }
    // Outside the scopes the name may carry a target. The function is then called on what the
    // target names, and on the current clip if there is no target or it cannot be read.
    const VariablePath path = SplitTargetVariable(engine, name);
    const ScriptValue function =
        GetVariable(engine, context.GetTarget(), name, {.quiet = quiet}).value_or(ScriptValue());
    return {function, path.target.isEmpty() ? clip : context.ReadVariable(path.target, true).value_or(clip)};
}

// Without a name the receiver itself is the function.
Callee FindMember(ScriptEngine& engine, const ScriptValue& receiver, const ScriptValue& name)
{
    if (name.text.isEmpty())
        return {receiver, {}};
    return {ReadMember(engine, receiver, engine.TextOf(name)), receiver};
}

// Gives the `this` of the call. A function with a script body that is called on a text, number or
// boolean gets a new object around the value, with the matching prototype, so that `this` has
// members. The box is made anew for each call, so members set on it do not last. Other functions
// get null for such a value and have call.receiver to read it from.
SObjectInstance* SelfFor(ScriptEngine& engine, const SObjectInstance& function, const ScriptValue& receiver)
{
    SObjectInstance* prototype = function.GetFunctionBody() ? PrototypeOfPrimitive(engine, receiver) : nullptr;
    if (!prototype)
        return engine.Resolve(receiver);
    SObjectInstance& box = engine.NewObject(nullptr);
    box.InstallMember("__proto__", *prototype);
    box.SetNativeData(std::make_unique<CBoxedValue>(engine, receiver));
    return &box;
}

enum class CallKind { Call, Construct };

void Perform(ScriptContext& context, CallKind kind, const QByteArray& name, const std::function<Callee()>& find)
{
    ScriptEngine& engine = context.engine;
    // The arguments leave the stack before the lookup, which may itself run a getter or a
    // resolver. That is why the lookup comes as a function and not as a finished Callee. The
    // vector has to live until the call is over, since ScriptCall only refers to it.
    const std::vector<ScriptValue> arguments = context.PopArguments(name);
    const Callee callee = find();
    ScriptCall call{.engine = engine, .name = name, .clip = context.GetTarget(), .arguments = arguments};
    SObjectInstance* function = engine.Resolve(callee.function);
    if (!function || !function->IsFunction()) {
        if (kind == CallKind::Construct)
            call.Warn(&ScriptEngine::ReportUnknownClass);
        // The actions that follow expect a result on the stack, so a call that fails pushes an
        // empty one.
        return context.Push({});
    }
    if (kind == CallKind::Construct)
        return context.Push(engine.Construct(*function, call));
    call.receiver = callee.receiver;
    call.self = SelfFor(engine, *function, callee.receiver);
    // A function called on a clip or another shown object runs with that as its clip, not with the
    // target of the caller.
    if (call.self && call.self->GetDisplayObject())
        call.clip = call.self->GetDisplayObject();
    context.Push(engine.CallFunction(*function, call));
}

template <CallKind kKind>
void PerformByName(ScriptContext& context)
{
    const QByteArray name = context.PopText();
    Perform(context, kKind, name, [&] { return FindByName(context, name, kKind == CallKind::Construct); });
}

// A value in place of the name is the function itself.
void CallFunction(ScriptContext& context)
{
    const std::vector<ScriptValue>& stack = context.engine.GetStack();
    // Only looks at the top of the stack, because PerformByName pops the name itself.
    if (stack.empty() || !context.engine.Resolve(stack.back()))
        return PerformByName<CallKind::Call>(context);
    const ScriptValue function = context.Pop();
    Perform(context, CallKind::Call, {}, [&] { return Callee{function, {}}; });
}

template <CallKind kKind>
void PerformMember(ScriptContext& context)
{
    // The name is on top, then the receiver, then the arguments that Perform takes. The name is
    // kept as a value until FindMember has seen whether it is empty.
    const ScriptValue name = context.Pop();
    const ScriptValue receiver = context.Pop();
    Perform(context, kKind, name.text, [&] { return FindMember(context.engine, receiver, name); });
}

// Only the constructor's own `prototype` counts, not one that it inherits. A primitive value, or a
// constructor whose `prototype` is no object, gives false.
bool IsInstance(ScriptEngine& engine, const ScriptValue& value, const ScriptValue& constructor)
{
    const SObjectInstance* object = engine.Resolve(value);
    SObjectInstance* function = engine.Resolve(constructor);
    const SObjectInstance* prototype =
        function ? engine.Resolve(function->GetOwnProperty("prototype").value_or(ScriptValue())) : nullptr;
    return object && prototype && Inherits(*object, *prototype);
}

void InstanceOf(ScriptContext& context)
{
    const ScriptValue constructor = context.Pop();
    context.PushBoolean(IsInstance(context.engine, context.Pop(), constructor));
}

void CastOp(ScriptContext& context)
{
    // The order is the reverse of InstanceOf: here the value is on top and the constructor below
    // it. A value that does not fit becomes null.
    const ScriptValue value = context.Pop();
    context.Push(IsInstance(context.engine, value, context.Pop()) ? value : ScriptValue::Null());
}

} // namespace

void AddObjectActions(ScriptDialect& dialect)
{
    using A = ActionCode;
    dialect.SetActions({
        {A::GetMember, GetMember},
        {A::SetMember, SetMember},
        {A::CallFunction, CallFunction},
        {A::CallMethod, PerformMember<CallKind::Call>},
        {A::NewObject, PerformByName<CallKind::Construct>},
        {A::NewMethod, PerformMember<CallKind::Construct>},
        {A::InstanceOf, InstanceOf},
        {A::CastOp, CastOp},
    });
    dialect.onFunctionEntered = OfferArguments;
    // ReadMember calls the same function directly, so both ways to a missing member give one
    // answer.
    dialect.resolveMissing = ResolveMissing;
}

} // namespace zanvo
