#include "platform/Clock.h"
#include "script/builtins/BuiltinCall.h"

#include <cmath>
#include <numbers>

namespace zanvo {

namespace {

using Call = const BuiltinCall&;

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kInverseLn10 = 0.43429448190325176;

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

// Small whole powers are multiplied out, as the exported movie does it.
double Power(double base, double exponent)
{
    constexpr double kMultipliedBelow = 99;
    if (exponent != std::trunc(exponent) || std::abs(exponent) >= kMultipliedBelow)
        return std::pow(base, exponent);
    double product = 1;
    for (int factors = static_cast<int>(std::abs(exponent)); factors > 0; --factors)
        product *= base;
    return exponent < 0 ? 1 / product : product;
}

double DistanceSquared(Call c)
{
    const double dx = c.Number(0) - c.Number(2);
    const double dy = c.Number(1) - c.Number(3);
    return dx * dx + dy * dy;
}

template <class Beats>
CZSValue Extreme(Call c)
{
    double best = c.Number(0);
    for (int index = 1; index < c.Count(); ++index)
        best = Beats()(c.Number(index), best) ? c.Number(index) : best;
    return best;
}

CZSValue Clamp(Call c)
{
    return c.Number(0) < c.Number(1) ? c.Number(1) : std::min(c.Number(0), c.Number(2));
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
    {u"acosdeg",     "n",    [](Call c) -> CZSValue { return std::acos(c.Number(0)) * kDegreesPerRadian; }},
    {u"approach",    "nnn",  [](Call c) -> CZSValue { return c.Number(1) + (c.Number(0) - c.Number(1)) * c.Number(2); }},
    {u"asin",        "n",    [](Call c) -> CZSValue { return std::asin(c.Number(0)); }},
    {u"asindeg",     "n",    [](Call c) -> CZSValue { return std::asin(c.Number(0)) * kDegreesPerRadian; }},
    {u"atan",        "n",    [](Call c) -> CZSValue { return std::atan(c.Number(0)); }},
    {u"atandeg",     "n",    [](Call c) -> CZSValue { return std::atan(c.Number(0)) * kDegreesPerRadian; }},
    {u"atan2",       "nn",   [](Call c) -> CZSValue { return std::atan2(c.Number(0), c.Number(1)); }},
    {u"atan2deg",    "nn",   [](Call c) -> CZSValue { return std::atan2(c.Number(0), c.Number(1)) * kDegreesPerRadian; }},
    {u"ceil",        "n",    [](Call c) -> CZSValue { return std::ceil(c.Number(0)); }},
    {u"chance",      "n",    [](Call c) -> CZSValue { return RandomUpTo(100) < c.Int(0); }},
    {u"clamp",       "nnn",  Clamp},
    {u"cos",         "n",    [](Call c) -> CZSValue { return std::cos(c.Number(0)); }},
    {u"cosdeg",      "n",    [](Call c) -> CZSValue { return std::cos(c.Number(0) * kRadiansPerDegree); }},
    {u"degrees",     "n",    [](Call c) -> CZSValue { return c.Number(0) * kDegreesPerRadian; }},
    {u"distance",    "nnnn", [](Call c) -> CZSValue { return std::sqrt(DistanceSquared(c)); }},
    {u"distancesq",  "nnnn", [](Call c) -> CZSValue { return DistanceSquared(c); }},
    {u"exp",         "n",    [](Call c) -> CZSValue { return std::exp(c.Number(0)); }},
    {u"floor",       "n",    [](Call c) -> CZSValue { return std::floor(c.Number(0)); }},
    {u"log",         "n",    [](Call c) -> CZSValue { return std::log(c.Number(0)); }},
    {u"log10",       "n",    [](Call c) -> CZSValue { return std::log(c.Number(0)) * kInverseLn10; }},
    {u"max",         "n*",   Extreme<std::greater<>>},
    {u"min",         "n*",   Extreme<std::less<>>},
    {u"pow",         "nn",   [](Call c) -> CZSValue { return Power(c.Number(0), c.Number(1)); }},
    {u"radians",     "n",    [](Call c) -> CZSValue { return c.Number(0) * kRadiansPerDegree; }},
    {u"random",      "N",    Random},
    {u"randomInt",   "n",    [](Call c) -> CZSValue { return static_cast<int>(RandomUpTo(c.Int(0))); }},
    {u"randomRange", "nn",   RandomRange},
    {u"round",       "n",    [](Call c) -> CZSValue { return std::floor(c.Number(0) + 0.5); }},
    {u"sign",        "n",    [](Call c) -> CZSValue { return (c.Number(0) > 0) - (c.Number(0) < 0); }},
    {u"sin",         "n",    [](Call c) -> CZSValue { return std::sin(c.Number(0)); }},
    {u"sindeg",      "n",    [](Call c) -> CZSValue { return std::sin(c.Number(0) * kRadiansPerDegree); }},
    {u"sqrt",        "n",    [](Call c) -> CZSValue { return std::sqrt(c.Number(0)); }},
    {u"tan",         "n",    [](Call c) -> CZSValue { return Tangent(c.Number(0)); }},
    {u"tandeg",      "n",    [](Call c) -> CZSValue { return Tangent(c.Number(0) * kRadiansPerDegree); }},
};
// clang-format on

} // namespace

std::span<const BuiltinFunction> GetMathFunctions()
{
    return kFunctions;
}

} // namespace zanvo
