/*
 * Carries out the operators that have to treat objects, texts and special numbers by the rules of
 * this dialect. Each handler pops its operands, the right one first, turns objects into primitive
 * values where the operator asks for it, and pushes a result. Two of them hand some cases on to
 * the built-in action through RunBuiltIn. AddStandardOperators enters them all into the dialect.
 */
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/script/ScriptContext.h"

#include <cmath>

namespace zanvo {
namespace {

// The built-in action pops its operands itself, so they must still be on the stack, or have been
// put back.
void RunBuiltIn(ScriptContext& context, ActionCode code)
{
    ScriptDialect::BuiltIn().actions[size_t(code)](context);
}

bool PopTruth(ScriptContext& context)
{
    return IsTrue(context.engine, context.Pop());
}

// Both values are popped before either is converted, since a conversion may run a script. The left
// one is converted first, as the order inside braces is fixed.
std::pair<ScriptValue, ScriptValue> PopPrimitives(ScriptContext& context, Preference preference = Preference::Number)
{
    const ScriptValue b = context.Pop();
    const ScriptValue a = context.Pop();
    return {ToPrimitive(context.engine, a, preference), ToPrimitive(context.engine, b, preference)};
}

void If(ScriptContext& context)
{
    // The offset is read whether or not the jump is taken, as it is part of the action. It is
    // signed, so a jump may lead backwards.
    const int offset = context.operands.ReadS16();
    if (PopTruth(context))
        context.Jump(offset);
}

template <class Operation>
void Logical(ScriptContext& context)
{
    // Both operands are always popped: the operation is a function object and does not stop after
    // the first, as `&&` would.
    const bool b = PopTruth(context);
    context.PushBoolean(Operation()(PopTruth(context), b));
}

// Version 4 has no infinity, and answers a division by zero with an error text.
template <ActionCode kCode>
void Division(ScriptContext& context)
{
    // Has to be settled before anything is popped.
    if (!context.engine.HasObjects())
        return RunBuiltIn(context, kCode);
    const double b = context.PopNumber();
    const double a = context.PopNumber();
    // Division by zero gives infinity or NaN here. The remainder takes the sign of the left
    // operand: -7 and 3 give -1.
    context.PushNumber(kCode == ActionCode::Divide ? a / b : std::fmod(a, b));
}

void Add2(ScriptContext& context)
{
    ScriptEngine& engine = context.engine;
    const auto [a, b] = PopPrimitives(context);
    // One text is enough to join both: "1" and 2 give "12", while 1 and 2 give 3. The test comes
    // after the conversion, so an object whose valueOf gives a text counts as one.
    if (a.IsString() || b.IsString())
        context.PushString(engine.TextOf(a) + engine.TextOf(b));
    else
        context.PushNumber(engine.ValueToNumber(a) + engine.ValueToNumber(b));
}

void StringAdd(ScriptContext& context)
{
    const auto [a, b] = PopPrimitives(context, Preference::Text);
    context.PushString(context.engine.TextOf(a) + context.engine.TextOf(b));
}

template <class Relation>
void Compare(ScriptContext& context)
{
    const ScriptEngine& engine = context.engine;
    const auto [a, b] = PopPrimitives(context);
    // Two texts are compared as texts, so "10" is less than "9"; if either is something else,
    // numbers are compared and 10 is not less than 9. With NaN on either side the answer is false.
    context.PushBoolean(a.IsString() && b.IsString() ? Relation()(engine.ToWide(a.text), engine.ToWide(b.text))
                                                     : Relation()(engine.ValueToNumber(a), engine.ValueToNumber(b)));
}

void StrictEquals(ScriptContext& context)
{
    ScriptEngine& engine = context.engine;
    const ScriptValue b = context.Pop();
    const ScriptValue a = context.Pop();
    // Numbers may be held in different types, so any two of them count as the same type. Objects
    // are not asked for a primitive value.
    const bool isSameType = a.type == b.type || (a.IsNumber() && b.IsNumber());
    context.PushBoolean(isSameType && (a.IsString() ? a.text == b.text : engine.LooseEquals(a, b)));
}

void ToNumber(ScriptContext& context)
{
    context.PushNumber(context.engine.ValueToNumber(ToPrimitive(context.engine, context.Pop(), Preference::Number)));
}

void TypeOf(ScriptContext& context)
{
    const ScriptValue value = context.Pop();
    const SObjectInstance* object = context.engine.Resolve(value);
    // A shown object without a timeline of its own is an "object"; for all else the value goes
    // back on the stack for the built-in action.
    if (const PlacedObject* shown = object ? object->GetDisplayObject() : nullptr; shown && !shown->HasOwnTimeline())
        return context.PushString("object");
    context.Push(value);
    RunBuiltIn(context, ActionCode::TypeOf);
}

// These commands are for the players of telephones; any other answers that it has none of them.
void FSCommand2(ScriptContext& context)
{
    constexpr int kNotSupported = -1;
    // The arguments must still be taken off, or they would be left lying under the answer.
    context.PopArguments("fscommand2");
    context.PushNumber(kNotSupported);
}

} // namespace

void AddStandardOperators(ScriptDialect& dialect)
{
    using A = ActionCode;
    dialect.SetActions({
        {A::If, If},
        {A::Not, [](ScriptContext& context) { context.PushBoolean(!PopTruth(context)); }},
        {A::And, Logical<std::logical_and<>>},
        {A::Or, Logical<std::logical_or<>>},
        {A::Divide, Division<A::Divide>},
        {A::Modulo, Division<A::Modulo>},
        {A::Add2, Add2},
        {A::StringAdd, StringAdd},
        {A::Less2, Compare<std::less<>>},
        {A::Greater, Compare<std::greater<>>},
        {A::StrictEquals, StrictEquals},
        {A::ToNumber, ToNumber},
        {A::ToString, [](ScriptContext& context) { context.PushString(ToText(context.engine, context.Pop())); }},
        {A::TypeOf, TypeOf},
        {A::FSCommand2, FSCommand2},
    });
}

} // namespace zanvo
