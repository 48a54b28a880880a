#include "platform/Clock.h"
#include "script/builtins/BuiltinCall.h"

#include <cmath>
#include <numbers>

namespace zanvo {

namespace {

using Call = const BuiltinCall&;

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

double RandomUpTo(double limit)
{
    return NextRandom() * limit / kRandomMax;
}

double Tangent(double radians)
{
    constexpr double kVertical = 1e30;
    const double sine = std::sin(radians);
    const double cosine = std::cos(radians);
    return cosine != 0 ? sine / cosine : std::copysign(kVertical, sine);
}

// Whole powers below ten are multiplied out as the exported movie does; any other power is the movie's own.
bool IsMultipliedOut(double exponent)
{
    constexpr double kMultipliedBelow = 10;
    return std::abs(exponent) < kMultipliedBelow && exponent == std::trunc(exponent);
}

double Power(Call c)
{
    const double base = c.Number(0);
    const double exponent = c.Number(1);
    if (!IsMultipliedOut(exponent))
        return std::pow(base, exponent);
    double power = 1;
    for (int factors = static_cast<int>(std::abs(exponent)); factors > 0; --factors)
        power = c.Kept(power * base);
    return exponent < 0 ? 1 / power : power;
}

double DistanceSquared(Call c)
{
    const double dx = c.Kept(c.Number(0) - c.Number(2));
    const double dy = c.Kept(c.Number(1) - c.Number(3));
    return c.Kept(dx * dx) + c.Kept(dy * dy);
}

// Each further argument is compared with the best so far, as the movie compares them: a version-4 movie replaces the
// best when it is below (max) or not below (min) the next; from version 5 Math.max(next, best) keeps the best when the
// next is below it, and Math.min(next, best) takes the next then. A NaN wins only where the movie lets it.
template <bool isMax>
CZSValue Extreme(Call c)
{
    constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
    const bool comparesInPlace = c.context.TargetsVersionBelow(5);
    // Math.max and Math.min give NaN for an argument that is no number at all.
    const auto isAbsent = [&c](int index) { return c.values[index].IsUndefined() || c.values[index].IsNullObject(); };
    // A single value is the result as the movie pushed it, undefined or not.
    if (c.Count() == 1)
        return c.values.front();
    double best = isAbsent(0) ? kNotANumber : c.Number(0);
    for (int index = 1; index < c.Count(); ++index) {
        const double next = isAbsent(index) ? kNotANumber : c.Number(index);
        if (comparesInPlace)
            best = (best < next) == isMax ? next : best;
        else if (isAbsent(index) || (index == 1 && isAbsent(0)))
            best = kNotANumber;
        else
            best = (next < best) == isMax ? best : next;
    }
    return best;
}

CZSValue Clamp(Call c)
{
    const double value = c.Number(0);
    const double low = c.Number(1);
    const double high = c.Number(2);
    if (!(low < value))
        return low;
    return value < high ? value : high;
}

// As the movie tells them apart, NaN is neither below nor equal to 0.
CZSValue Sign(Call c)
{
    const double value = c.Number(0);
    if (value < 0)
        return -1;
    return value == 0 ? 0 : 1;
}

// A version-4 movie rounds with its own routines, which truncate to a 32-bit integer as the movie's int() does.
double ToInteger(double number)
{
    constexpr double kTruncatedBelow = 0x1p63;
    return std::abs(number) < kTruncatedBelow ? static_cast<std::int32_t>(static_cast<std::int64_t>(number)) : 0;
}

CZSValue Ceiling(Call c)
{
    if (!c.context.TargetsVersionBelow(5))
        return std::ceil(c.Number(0));
    const double value = c.Number(0);
    if (value < 0)
        return ToInteger(value);
    const double whole = ToInteger(value + 1);
    return whole == value + 1 ? whole - 1 : whole;
}

CZSValue Floor(Call c)
{
    if (!c.context.TargetsVersionBelow(5))
        return std::floor(c.Number(0));
    const double value = c.Number(0);
    if (!(value < 0))
        return ToInteger(value);
    const double whole = ToInteger(value - 1);
    return whole == value - 1 ? whole + 1 : whole;
}

// Halves go up from version 5 and away from zero in a version-4 movie.
CZSValue Round(Call c)
{
    if (!c.context.TargetsVersionBelow(5))
        return std::floor(c.Number(0) + 0.5);
    const double value = c.Number(0);
    return ToInteger(value < 0 ? value - 0.5 : value + 0.5);
}

CZSValue Random(Call c)
{
    return c.Count() == 0 ? CZSValue(RandomUpTo(1)) : CZSValue::FromWideInteger(std::llround(RandomUpTo(c.Int(0))));
}

CZSValue RandomRange(Call c)
{
    return c.Number(0) + NextRandom() * (c.Number(1) - c.Number(0)) / (kRandomMax - 1);
}

// clang-format off
constexpr BuiltinFunction kFunctions[] = {
    {u"abs",         "n",    [](Call c) -> CZSValue { return std::abs(c.Number(0)); }},
    {u"acos",        "n",    [](Call c) -> CZSValue { return std::acos(c.Number(0)); }},
    {u"acosdeg",     "n",    [](Call c) -> CZSValue { return c.Kept(std::acos(c.Number(0))) * c.Kept(kDegreesPerRadian); }},
    {u"approach",    "nnn",  [](Call c) -> CZSValue { return c.Kept(c.Kept(c.Number(0) - c.Number(1)) * c.Number(2)) + c.Number(1); }},
    {u"asin",        "n",    [](Call c) -> CZSValue { return std::asin(c.Number(0)); }},
    {u"asindeg",     "n",    [](Call c) -> CZSValue { return c.Kept(std::asin(c.Number(0))) * c.Kept(kDegreesPerRadian); }},
    {u"atan",        "n",    [](Call c) -> CZSValue { return std::atan(c.Number(0)); }},
    {u"atandeg",     "n",    [](Call c) -> CZSValue { return c.Kept(std::atan(c.Number(0))) * c.Kept(kDegreesPerRadian); }},
    {u"atan2",       "nn",   [](Call c) -> CZSValue { return std::atan2(c.Number(0), c.Number(1)); }},
    {u"atan2deg",    "nn",   [](Call c) -> CZSValue { return c.Kept(std::atan2(c.Number(0), c.Number(1))) * c.Kept(kDegreesPerRadian); }},
    {u"ceil",        "n",    Ceiling},
    {u"chance",      "n",    [](Call c) -> CZSValue { return RandomUpTo(100) < c.Int(0); }},
    {u"clamp",       "nnn",  Clamp},
    {u"cos",         "n",    [](Call c) -> CZSValue { return std::cos(c.Number(0)); }},
    {u"cosdeg",      "n",    [](Call c) -> CZSValue { return std::cos(c.Kept(c.Number(0) * c.Kept(kRadiansPerDegree))); }},
    {u"degrees",     "n",    [](Call c) -> CZSValue { return c.Number(0) * c.Kept(kDegreesPerRadian); }},
    {u"distance",    "nnnn", [](Call c) -> CZSValue { return std::sqrt(c.Kept(DistanceSquared(c))); }},
    {u"distancesq",  "nnnn", [](Call c) -> CZSValue { return DistanceSquared(c); }},
    {u"exp",         "n",    [](Call c) -> CZSValue { return std::exp(c.Number(0)); }},
    {u"floor",       "n",    Floor},
    {u"log",         "n",    [](Call c) -> CZSValue { return std::log(c.Number(0)); }},
    {u"log10",       "n",    [](Call c) -> CZSValue { return c.Kept(std::log(c.Number(0))) / c.Kept(std::numbers::ln10); }},
    {u"max",         "n*",   Extreme<true>},
    {u"min",         "n*",   Extreme<false>},
    {u"pow",         "nn",   [](Call c) -> CZSValue { return Power(c); }},
    {u"radians",     "n",    [](Call c) -> CZSValue { return c.Number(0) * c.Kept(kRadiansPerDegree); }},
    {u"random",      "N",    Random},
    {u"randomInt",   "n",    [](Call c) -> CZSValue { return static_cast<int>(RandomUpTo(c.Int(0))); }},
    {u"randomRange", "nn",   RandomRange},
    {u"round",       "n",    Round},
    {u"sign",        "n",    Sign},
    {u"sin",         "n",    [](Call c) -> CZSValue { return std::sin(c.Number(0)); }},
    {u"sindeg",      "n",    [](Call c) -> CZSValue { return std::sin(c.Kept(c.Number(0) * c.Kept(kRadiansPerDegree))); }},
    {u"sqrt",        "n",    [](Call c) -> CZSValue { return std::sqrt(c.Number(0)); }},
    {u"tan",         "n",    [](Call c) -> CZSValue { return Tangent(c.Number(0)); }},
    {u"tandeg",      "n",    [](Call c) -> CZSValue { return Tangent(c.Kept(c.Number(0) * c.Kept(kRadiansPerDegree))); }},
};
// clang-format on

// The functions that a movie computes with its own number actions rather than with Math.
constexpr QStringView kComputedByActions[] = {u"approach",   u"clamp",   u"degrees", u"distance",
                                              u"distancesq", u"radians", u"sign"};

} // namespace

bool IsComputedByActions(const BuiltinFunction& function, const ScriptArguments& values)
{
    if (function.name == u"pow")
        return values.size() == 2 && IsMultipliedOut(values[1].ToNumber());
    return std::ranges::find(kComputedByActions, function.name) != std::end(kComputedByActions);
}

std::span<const BuiltinFunction> GetMathFunctions()
{
    return kFunctions;
}

} // namespace zanvo
