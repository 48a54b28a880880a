/*
 * Runs the script actions that calculate, compare and convert values. Most rows of the table wrap
 * a small operation in OnNumber, OnNumbers or OnIntegers, which pop the operands, hand the result
 * to PushResult and trace the action. Add2, Less2, Greater and Equals2 depend on the types of the
 * values and so pop them unconverted. The type that an operation returns decides whether a
 * boolean, a number or a ready value is pushed, so changing it changes what scripts see.
 */
#include "player/script/ScriptContext.h"
#include "player/script/actions/Actions.h"

#include <cmath>

namespace zanvo {
namespace {

// In C++ a shift of a 32-bit value by 32 or more, or by a negative count, is undefined. The mask
// keeps the low five bits, so 33 shifts by 1 and -1 by 31.
constexpr int kShiftMask = 31;

void PushResult(ScriptContext& context, auto result)
{
    // bool has to be picked out by its exact type, because it would also convert to a number
    // without complaint.
    if constexpr (std::is_same_v<decltype(result), bool>)
        context.PushBoolean(result);
    else if constexpr (std::is_same_v<decltype(result), ScriptValue>)
        context.Push(std::move(result));
    else
        context.PushNumber(result);
}

void OnNumber(ScriptContext& context, QStringView trace, auto operation)
{
    const double x = context.PopNumber();
    PushResult(context, operation(x));
    context.TraceStack(trace, x);
}

void OnNumbers(ScriptContext& context, QStringView trace, auto operation)
{
    // The right operand is on top: with 7 pushed and then 2, b is 2, a is 7, and Subtract gives 5.
    const double b = context.PopNumber();
    const double a = context.PopNumber();
    PushResult(context, operation(a, b));
    context.TraceStack(trace, a, b);
}

void OnIntegers(ScriptContext& context, QStringView trace, auto operation)
{
    const int b = context.PopInteger();
    const int a = context.PopInteger();
    PushResult(context, operation(a, b));
    context.TraceStack(trace, a, b);
}

ScriptValue DivisionResult(double divisor, double result)
{
    // A zero divisor, also -0.0, gives a text in place of infinity or NaN, so the result of Divide
    // or Modulo can be a string.
    return divisor == 0 ? ScriptValue::String("#ERROR#") : ScriptValue::Number(result);
}

ScriptValue Quotient(double a, double b)
{
    return DivisionResult(b, a / b);
}

ScriptValue Remainder(double a, double b)
{
    // fmod keeps the sign of the dividend, so -7 and 3 give -1.
    return DivisionResult(b, std::fmod(a, b));
}

int ShiftLeft(int a, int b)
{
    return int(uint32_t(a) << (b & kShiftMask));
}

int ShiftRight(int a, int b)
{
    return a >> (b & kShiftMask);
}

uint32_t ShiftRightUnsigned(int a, int b)
{
    // Zeros come in from the left, and the unsigned result is never negative: -1 shifted by 0
    // gives 4294967295.
    return uint32_t(a) >> (b & kShiftMask);
}

double OperandNumber(const ScriptEngine& engine, const ScriptValue& value)
{
    // Empty text counts as 0, but text that does not parse gives NaN, for which both Less2 and
    // Greater push false.
    return value.text.isEmpty() ? 0 : ParseNumber(value.text, engine.IsUnicode()).Or(kNotANumber);
}

void Add2(ScriptContext& context)
{
    ScriptEngine& engine = context.engine;
    const ScriptValue b = context.Pop();
    const ScriptValue a = context.Pop();
    // One string is enough to join the two as text: the string "1" and the number 2 give "12",
    // while the numbers 1 and 2 give 3.
    if (a.IsString() || b.IsString()) {
        context.PushString(engine.PlainText(a.text) + engine.PlainText(b.text));
        return context.TraceStack(u"add \"%s\",\"%s\"%s", a, b);
    }
    const double x = OperandNumber(engine, a);
    const double y = OperandNumber(engine, b);
    context.PushNumber(x + y);
    context.TraceStack(u"add %g,%g%s", x, y);
}

void Compare(ScriptContext& context, QStringView numberTrace, QStringView textTrace, auto comparison)
{
    ScriptEngine& engine = context.engine;
    const ScriptValue b = context.Pop();
    const ScriptValue a = context.Pop();
    // Text is compared only when both values are strings that resolve to no object. As text "10"
    // comes before "9", while the number 10 and the string "9" are compared as numbers.
    if (a.IsString() && b.IsString() && !engine.Resolve(a) && !engine.Resolve(b)) {
        context.PushBoolean(comparison(engine.ToWide(a.text), engine.ToWide(b.text)));
        return context.TraceStack(textTrace, a, b);
    }
    const double x = OperandNumber(engine, a);
    const double y = OperandNumber(engine, b);
    context.PushBoolean(comparison(x, y));
    context.TraceStack(numberTrace, x, y);
}

void Less2(ScriptContext& context)
{
    Compare(context, u"lessThan %g,%g%s", u"lessThan \"%s\",\"%s\"%s", std::less());
}

void Greater(ScriptContext& context)
{
    Compare(context, u"greaterThan %g,%g%s", u"greaterThan \"%s\",\"%s\"%s", std::greater());
}

void Equals2(ScriptContext& context)
{
    const ScriptValue b = context.Pop();
    const ScriptValue a = context.Pop();
    context.PushBoolean(context.engine.LooseEquals(a, b));
    context.TraceStack(u"equals %s,%s%s", a, b);
}

void ToInteger(ScriptContext& context)
{
    const int number = context.PopInteger();
    context.PushNumber(number);
    context.TraceStack(u"int %i%s", number);
}

void ToNumber(ScriptContext& context)
{
    // Taken before it is spelled out, a boolean converts to 0 or 1.
    const ScriptValue value = context.Pop();
    const bool isBoolean = value.type == ValueType::Boolean;
    const QByteArray text = context.engine.PlainText(value.text);
    context.PushNumber(context.engine.ValueToNumber(isBoolean ? value : ScriptValue::String(text)));
    context.TraceStack(u"toNumber \"%s\"%s", text);
}

void RandomNumber(ScriptContext& context)
{
    // The range is cut to an integer first, so 5.9 counts as 5.
    OnNumber(context, u"random %g%s", [&](double range) { return context.engine.Random(TruncateToInt32(range)); });
}

} // namespace

void AddNumberActions(ScriptDialect& dialect)
{
    using A = ActionCode;
    using C = ScriptContext;
    // The logical and comparing operations return bool and push booleans; the bitwise ones return
    // integers and push numbers.
    dialect.SetActions({
        {A::Add, [](C& c) { OnNumbers(c, u"oldAdd %g,%g%s", std::plus()); }},
        {A::Subtract, [](C& c) { OnNumbers(c, u"subtract %g,%g%s", std::minus()); }},
        {A::Multiply, [](C& c) { OnNumbers(c, u"multiply %g,%g%s", std::multiplies()); }},
        {A::Divide, [](C& c) { OnNumbers(c, u"divide %g,%g%s", Quotient); }},
        {A::Modulo, [](C& c) { OnNumbers(c, u"modulo %g,%g%s", Remainder); }},
        {A::Equals, [](C& c) { OnNumbers(c, u"oldEquals %g,%g%s", std::equal_to()); }},
        {A::Less, [](C& c) { OnNumbers(c, u"oldLessThan %g,%g%s", std::less()); }},
        {A::And, [](C& c) { OnIntegers(c, u"and %d,%d%s", std::logical_and()); }},
        {A::Or, [](C& c) { OnIntegers(c, u"or %d,%d%s", std::logical_or()); }},
        {A::BitAnd, [](C& c) { OnIntegers(c, u"bitwiseAnd %d,%d%s", std::bit_and()); }},
        {A::BitOr, [](C& c) { OnIntegers(c, u"bitwiseOr %d,%d%s", std::bit_or()); }},
        {A::BitXor, [](C& c) { OnIntegers(c, u"bitwiseXor %d,%d ->%s", std::bit_xor()); }},
        {A::BitLShift, [](C& c) { OnIntegers(c, u"bitwiseLShift %d,%d%s", ShiftLeft); }},
        {A::BitRShift, [](C& c) { OnIntegers(c, u"bitwiseRShift %d,%d%s", ShiftRight); }},
        {A::BitURShift, [](C& c) { OnIntegers(c, u"bitwiseUShift %d,%d%s", ShiftRightUnsigned); }},
        {A::Not, [](C& c) { OnNumber(c, u"not %g%s", [](double x) { return x == 0; }); }},
        {A::Increment, [](C& c) { OnNumber(c, u"increment %g%s", [](double x) { return x + 1; }); }},
        {A::Decrement, [](C& c) { OnNumber(c, u"decrement %g%s", [](double x) { return x - 1; }); }},
        {A::RandomNumber, RandomNumber},
        {A::ToInteger, ToInteger},
        {A::ToNumber, ToNumber},
        {A::Add2, Add2},
        {A::Less2, Less2},
        {A::Greater, Greater},
        {A::Equals2, Equals2},
    });
}

} // namespace zanvo
