/*
 * Builds the script's Math object from C library functions and small lambdas. Unary, Binary and
 * Test adapt plain functions on doubles, and MathFunction wraps them all with the same checks on
 * how they are called.
 */
#include "platform/Clock.h"
#include "player/script/ScriptEngine.h"
#include "player/script/library/Library.h"

#include <cmath>

namespace zanvo {
namespace {

// The argument count must match exactly. A wrong count or a call as constructor warns and returns
// NoResult without running compute.
NativeMethod MathFunction(const char* name, int argumentCount, NativeFunction compute)
{
    return {name, [=](ScriptCall& call) {
                if (call.isConstructor)
                    call.Warn(u"context.mstrMethod '%s' being called as a constructor - ignored");
                else if (call.Count() != argumentCount)
                    call.Warn(&ScriptEngine::ReportUnknownFunction);
                else
                    return compute(call);
                return NoResult();
            }};
}

// An argument that does not parse becomes NaN, which the functions pass on.
NativeMethod Unary(const char* name, double (*function)(double))
{
    return MathFunction(
        name, 1, [=](ScriptCall& call) { return ScriptValue::Number(function(call.Number(0).Or(kNotANumber))); });
}

NativeMethod Binary(const char* name, double (*function)(double, double))
{
    return MathFunction(name, 2, [=](ScriptCall& call) {
        const Parsed<double> x = call.Number(0);
        const Parsed<double> y = call.Number(1);
        // Failed arguments are caught before the call because not every function passes NaN on:
        // pow(NaN, 0) is 1.
        return ScriptValue::Number(x.ok && y.ok ? function(x.value, y.value) : kNotANumber);
    });
}

NativeMethod Test(const char* name, bool (*test)(double))
{
    return MathFunction(name, 1,
                        [=](ScriptCall& call) { return ScriptValue::Flag(test(call.Number(0).Or(kNotANumber))); });
}

ScriptValue Random(ScriptCall&)
{
    // The cast keeps the fraction that an integer division would drop.
    return ScriptValue::Number(double(NextRandom()) / kRandomMax);
}

} // namespace

NativeClass MathClass()
{
    // The lambda for round takes halves upwards, so -2.5 gives -2, where std::round would give -3.
    // The one for tan returns NaN where the cosine is exactly 0, avoiding the division.
    return {
        .name = "Math",
        .staticMethods =
            {
                Unary("abs", ::fabs),
                Unary("acos", ::acos),
                Unary("asin", ::asin),
                Unary("atan", ::atan),
                Binary("atan2", ::atan2),
                Unary("ceil", ::ceil),
                Unary("cos", ::cos),
                Unary("exp", ::exp),
                Unary("floor", ::floor),
                Unary("log", ::log),
                Binary("max", [](double x, double y) { return x < y ? y : x; }),
                Binary("min", [](double x, double y) { return x < y ? x : y; }),
                Binary("pow", ::pow),
                MathFunction("random", 0, Random),
                Unary("round", [](double x) { return std::floor(x + 0.5); }),
                Unary("sin", ::sin),
                Unary("sqrt", ::sqrt),
                Unary("tan", [](double x) { return std::cos(x) == 0 ? kNotANumber : std::sin(x) / std::cos(x); }),
                Test("isNan", [](double x) { return std::isnan(x); }),
                Test("isFinite", [](double x) { return std::isfinite(x); }),
            },
    };
}

} // namespace zanvo
