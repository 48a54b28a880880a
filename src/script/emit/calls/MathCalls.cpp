/*
 * Turns math calls into player actions, by the cheapest means that the version and the arguments
 * allow. Version 4 has no Math object, so Apply and ApplyToArguments put operands in registers and
 * run a support routine, while later versions push them and call the Math method. Other routines
 * work with plain arithmetic in both cases. Register 0, and at times 1 and 2, hold values that are
 * needed twice, so the order in which operands are computed and registers written matters. The
 * table at the end joins names and operand patterns to these routines.
 */
#include "geometry/Numbers.h"
#include "script/emit/calls/CallSite.h"
#include "swf/actions/MathLibrary.h"

#include <cmath>
#include <numbers>

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

constexpr double kMultipliedPowersBelow = 10;

// The operands must already be in registers. The lower-case name has to be in kSupportRoutines,
// since the search result is used at once. With the math library the routine is a frame called in
// its clip; otherwise its actions are written in place.
Routine Support(Site c, const QString& name)
{
    const QString routine = name.toLower();
    const SupportRoutine& support = *std::ranges::find(kSupportRoutines, routine, &SupportRoutine::name);
    return c.swf.UsesMathLibrary() ? Step(&CActionWriter::EmitCallFrameOfTarget, kMathClipPath, support.frame)
                                   : Step(support.write);
}

Routine MathMethod(int argumentCount, const QString& name)
{
    return Step(&CActionWriter::EmitCallMethodOnPath, argumentCount, "Math", name);
}

Routine Apply(Site c, const QString& name, const Routine& operand)
{
    return c.IsVersion4() ? Routine{Assign(0, operand), Support(c, name)} : Routine{operand, MathMethod(1, name)};
}

// A method call takes its first argument from the top of the stack, so the second is pushed first.
Routine ApplyToArguments(Site c, const QString& name)
{
    if (c.Count() == 1)
        return Apply(c, name, c[0]);
    return c.IsVersion4() ? Routine{Load({c[0], c[1]}), Support(c, name)} : Routine{c[1], c[0], MathMethod(2, name)};
}

// The player's method of the name as written.
Routine Standard(Site c)
{
    return ApplyToArguments(c, c.name);
}

// "atan2deg" becomes "atan2", the name of the method that works in radians.
QString WithoutDegrees(Site c)
{
    return c.name.toLower().remove("deg");
}

Routine OfDegrees(Site c)
{
    return Apply(c, WithoutDegrees(c), {c[0], kRadiansPerDegree, Multiply});
}

Routine InDegrees(Site c)
{
    return {ApplyToArguments(c, WithoutDegrees(c)), kDegreesPerRadian, Multiply};
}

// The multiplication is skipped when 0 is less than the value: 5 stays 5, -5 becomes 5, and 0 is
// multiplied but remains zero.
Routine Abs(Site c)
{
    return {AssignAndKeep(0, c[0]), Unless({0, Register(0), Less}, {-1, Multiply})};
}

// base + (value - base) * factor, with the factor pushed either before the value or after the difference.
Routine Interpolate(Site c, const Routine& factorAndValue, int baseIndex, const Routine& lateFactor)
{
    // A constant base is simply written twice. Any other is computed once, after the value, and
    // read back from register 0, which lateFactor must therefore leave alone. approach(10, 4, 0.5)
    // gives (10 - 4) * 0.5 + 4 = 7.
    const std::optional<double> base = c.ConstantNumber(c.arguments[baseIndex]);
    return {factorAndValue,
            base ? *base : AssignAndKeep(0, c[baseIndex]),
            Subtract,
            lateFactor,
            Multiply,
            base ? *base : Register(0),
            Add};
}

Routine Approach(Site c)
{
    return Interpolate(c, {c[2], c[0]}, 1, {});
}

Routine RandomRange(Site c)
{
    return Interpolate(c, c[1], 0, Step(&CActionWriter::EmitRandomFractionInclusive));
}

Routine Random(Site c)
{
    return c.Count() == 0 ? Step(&CActionWriter::EmitRandomFraction) : Routine{c[0], RandomNumber};
}

Routine Chance(Site c)
{
    constexpr int kStepsPerPercent = 100;
    // Draws 0 to 9999 and divides by 100, giving 0 to 99.99. chance(25) is true for 2500 of the
    // 10000 draws, chance(0) for none and chance(100) for all.
    return {100 * kStepsPerPercent, RandomNumber, kStepsPerPercent, Divide, c[0], Less};
}

Routine Clamp(Site c)
{
    if (c.swf.UsesMathLibrary())
        return {Load({c[0], c[1], c[2]}), Support(c, "clamp")};
    const std::optional<double> low = c.ConstantNumber(c.arguments[1]);
    const std::optional<double> high = c.ConstantNumber(c.arguments[2]);
    // Constant limits go straight into the clamp code and need no register. The others keep their
    // fixed places, low in 1 and high in 2, even when one is missing.
    RegisterLoads loads;
    loads.Add(0, c[0]);
    if (!low)
        loads.Add(1, c[1]);
    if (!high)
        loads.Add(2, c[2]);
    return {loads.Code(), Step(&CActionWriter::EmitClamp, low, high)};
}

Routine DistanceSquared(Site c)
{
    // The x difference waits on the stack while y is computed, so register 0 is written after all
    // four operands. For (1, 2) and (4, 6) this leaves -3 and stores -4, giving 9 + 16 = 25.
    const Routine dxAndDy = AssignAndKeep(0, {c[0], c[2], Subtract, Assign(1, {c[1], c[3], Subtract})});
    return {dxAndDy, Register(0), Multiply, Register(1), Register(1), Multiply, Add};
}

Routine ExtremeByComparing(Site c)
{
    const bool isMax = c.Is(u"max");
    // Each further argument stores the running value in register 0 once, and each of those stores
    // is prepared here, before the first value is pushed. A single argument needs none.
    const Routine prepareRounds([&c](CActionWriter& writer) {
        for (int round = 1; round < c.Count(); ++round)
            writer.PrepareStoreRegister(0);
    });
    return {
        prepareRounds, c[0], c.ForEachFurther([isMax](const Routine& next) {
            const Routine nextIsLarger = {Assign(1, next), Step(&CActionWriter::StoreRegister, 0), Register(1), Less};
            return IfElse(nextIsLarger, Register(isMax ? 1 : 0), Register(isMax ? 0 : 1));
        })};
}

// Folds the arguments in pairs, so max(3, 7, 5) becomes Math.max(Math.max(3, 7), 5).
Routine ExtremeByMethod(Site c)
{
    return {c[0], c.ForEachFurther([&c](const Routine& next) { return Routine{next, MathMethod(2, c.name)}; })};
}

Routine WholePower(Site c, int exponent)
{
    // The result is 1 whatever the base, but the effects of computing the base must still happen.
    if (exponent == 0)
        return {c.Effects(c.arguments[0]), 1};
    Routine product = exponent == 1 ? c[0] : AssignAndKeep(0, c[0]);
    for (int factors = 1; factors < exponent; ++factors)
        product = {product, Register(0), Multiply};
    return product;
}

// Exponents 0.5 and -0.5 use a square root, and whole ones from -9 to 9 repeated multiplication; a
// negative one divides 1 by the result. pow(x, -2) becomes 1 / (x * x), while 2.5 and 10 go to the
// standard routine.
Routine Pow(Site c)
{
    const double exponent = c.ConstantNumber(c.arguments[1]).value_or(kMultipliedPowersBelow);
    const double size = std::abs(exponent);
    const bool isRoot = size == 0.5;
    if (!isRoot && !(size < kMultipliedPowersBelow && size == std::trunc(size)))
        return Standard(c);
    const Routine power = isRoot ? Apply(c, "sqrt", c[0]) : WholePower(c, static_cast<int>(size));
    return exponent < 0 ? Routine{1, power, Divide} : power;
}

Routine Sign(Site c)
{
    return IfElse({AssignAndKeep(0, c[0]), 0, Less}, -1, IfElse({Register(0), 0, Equals}, 0, 1));
}

} // namespace

const CallTable& GetMathCalls()
{
    // In version 4 the degree names reach Standard unchanged, so the support routines must know
    // names such as "sindeg" themselves.
    static const CallTable table = {
        {"asin atan ceil cos exp floor log round sin sqrt tan", "n", Standard},
        {"acos", "v", Standard},
        {"atan2", "nn", Standard},
        {"cosdeg sindeg tandeg", "n", Standard, Leaves::Value, OfDegrees},
        {"acosdeg asindeg atandeg", "n", Standard, Leaves::Value, InDegrees},
        {"atan2deg", "nn", Standard, Leaves::Value, InDegrees},
        {"abs", "n", Abs, Leaves::Value, Standard},
        {"approach", "nnn", Approach},
        {"chance", "n", Chance},
        {"clamp", "nnn", Clamp},
        {"degrees", "n",
         [](Site c) {
             return Routine{c[0], kDegreesPerRadian, Multiply};
         }},
        {"distance", "nnnn", [](Site c) { return Apply(c, "sqrt", DistanceSquared(c)); }},
        {"distancesq", "nnnn", DistanceSquared},
        {"log10", "n",
         [](Site c) {
             return Routine{Apply(c, "log", c[0]), std::numbers::ln10, Divide};
         }},
        {"max min", "v*", ExtremeByComparing, Leaves::Value, ExtremeByMethod},
        {"pow", "nn", Pow},
        {"radians", "n",
         [](Site c) {
             return Routine{c[0], kRadiansPerDegree, Multiply};
         }},
        {"random", "N", Random},
        {"randomInt", "n", Random},
        {"randomRange", "nn", RandomRange},
        {"sign", "n", Sign},
    };
    return table;
}

} // namespace zanvo
