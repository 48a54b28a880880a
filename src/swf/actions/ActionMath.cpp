#include "swf/actions/ActionWriter.h"

#include "swf/actions/Routine.h"

#include <limits>
#include <numbers>

namespace zanvo {

namespace {

using namespace routine;
using enum ActionCode;
using std::numbers::e;
using std::numbers::pi;

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kRandomSteps = 100000;
constexpr int kLastFactorial = 12; // the next no longer fits a pushed integer
constexpr int kLogarithmTerms = 9;
// e to this power is beyond the largest double.
constexpr int kOverflowingExponent = 710;
constexpr int kCaseDistance = 'a' - 'A';

const Routine R0 = Register(0);
const Routine R1 = Register(1);
const Routine R2 = Register(2);
const Routine R3 = Register(3);
const Routine kNegate = {-1, Multiply};
const Routine kIsPositive = {0, R0, Less};
const Routine kIsNegative = {R0, 0, Less};
const Routine kFlipSign = Assign(0, {0, R0, Subtract});
const Routine kInvert = Assign(0, {1, R0, Divide});
const Routine kSquareIntoR1 = Assign(1, {R0, R0, Multiply});

struct Fraction {
    int numerator;
    int denominator;
};

// The coefficients of x^3 to x^23.
const std::vector<Fraction> kArcsineSeries = {
    {1, 6},       {3, 40},        {5, 112},         {35, 1152},       {63, 2816},        {231, 13312},
    {143, 10240}, {6435, 557056}, {12155, 1245184}, {46189, 5505024}, {88179, 12058624},
};

std::vector<Fraction> InverseFactorials(int first, int step)
{
    std::vector<Fraction> fractions;
    int factorial = 1;
    for (int k = 1; k <= kLastFactorial; ++k) {
        factorial *= k;
        if (k >= first && (k - first) % step == 0)
            fractions.push_back({1, factorial});
    }
    return fractions;
}

// x (c1 op x (c2 op ... x cn))
Routine Horner(const Routine& x, const std::vector<Fraction>& coefficients, ActionCode op)
{
    return Routine([=](CActionWriter& writer) {
        for (const Fraction& coefficient : coefficients) {
            x.Write(writer);
            writer.PushFraction(coefficient.numerator, coefficient.denominator);
        }
        for (std::size_t i = 1; i < coefficients.size(); ++i)
            Routine{Multiply, op}.Write(writer);
        writer.ActionMultiply();
    });
}

// 1 op x (c1 op x (c2 op ...))
Routine Series(const Routine& x, const std::vector<Fraction>& coefficients, ActionCode op)
{
    return {1, Horner(x, coefficients, op), op};
}

Routine Member(int (CActionWriter::*step)())
{
    return Routine([step](CActionWriter& writer) { (writer.*step)(); });
}

Routine Sin()
{
    return {Member(&CActionWriter::EmitAngleReduce), Member(&CActionWriter::EmitSineSeries)};
}

Routine Cos()
{
    return {Member(&CActionWriter::EmitAngleReduce), Member(&CActionWriter::EmitCosineSeries)};
}

Routine Tan()
{
    return {Sin(), Member(&CActionWriter::EmitCosineSeries), Divide};
}

Routine Asin()
{
    return {kSquareIntoR1, R0, Series(R1, kArcsineSeries, Add), Multiply};
}

Routine Acos()
{
    return {pi / 2, Asin(), Subtract};
}

// A rational approximation on [0, 1], scaled and offset for the other octants.
Routine Atan()
{
    const Routine sign = {1, Unless(kIsPositive, {Pop, -1, kFlipSign})};
    const Routine offset = IfElse({R0, 1, Less}, 0, {kNegate, kInvert, -pi / 2});
    const Routine numerator = {R0, 0.43157974, R0, R1, Multiply, Multiply, Add};
    const Routine denominator = {1, 0.76443945, R1, Multiply, Add, 0.05831938, R1, R1, Multiply, Multiply, Add};
    return {sign, offset, kSquareIntoR1, numerator, denominator, Divide, Add, Multiply};
}

Routine Atan2()
{
    return {
        IfElse({0, R1, Less}, 0, IfElse(kIsNegative, -pi, pi)),
        IfElse(R1, {Assign(0, {R0, R1, Divide}), Atan(), Add}, {2, Divide}),
    };
}

Routine FromDegrees(const Routine& function)
{
    return {Assign(0, {R0, kRadiansPerDegree, Multiply}), function};
}

Routine ToDegrees(const Routine& function)
{
    return {function, kDegreesPerRadian, Multiply};
}

// Steps one unit outward, truncates, and steps back when the input was whole.
Routine RoundOutward(ActionCode outward, ActionCode back)
{
    const Routine truncated = AssignAndKeep(1, {AssignAndKeep(0, {R0, outward}), ToInteger});
    return IfElse({truncated, R0, Equals}, {R1, back}, R1);
}

// The loop takes a step for each unit of the value, so a large one would outlast the player's limit on actions. From
// the value at which the product overflows, it is infinity at once (and the result 0 for a negative value).
Routine Exp()
{
    const Routine power = {
        1,
        Until({R0, 1, Less}, {Assign(0, {R0, 1, Subtract}), e, Multiply}),
        Series(R0, InverseFactorials(1, 1), Add),
        Multiply,
    };
    return {
        Unless(AssignAndKeep(1, kIsPositive), {kFlipSign, 1}),
        IfElse({R0, kOverflowingExponent, Less}, power, {R0, std::numeric_limits<double>::infinity(), Multiply}),
        Unless(R1, Divide),
    };
}

Routine Ln()
{
    std::vector<Fraction> harmonic;
    for (int n = 1; n <= kLogarithmTerms; ++n)
        harmonic.push_back({1, n});
    return {
        1,
        Unless({0.36787944117144233, R0, Less}, {kInvert, Pop, -1}),
        0,
        Until({1, R0, Less, Not}, {Assign(0, {R0, e, Divide}), Increment}),
        Assign(0, {1.0, R0, Subtract}),
        Horner(R0, harmonic, Add),
        kNegate,
        Add,
        Multiply,
    };
}

Routine Limit(std::optional<double> constant, const Routine& fallback)
{
    return constant ? Routine(*constant) : fallback;
}

} // namespace

int CActionWriter::PushFraction(int numerator, int denominator)
{
    return denominator == 1 ? PushInteger(numerator) : EmitRoutine({numerator, denominator, Divide});
}

int CActionWriter::EmitRandom(int range)
{
    return EmitRoutine({range, RandomNumber});
}

int CActionWriter::EmitRandomFraction()
{
    const RecordCount count(*this);
    EmitRandom(kRandomSteps);
    EmitRoutine({kRandomSteps, Divide});
    return count;
}

int CActionWriter::EmitRandomFractionInclusive()
{
    const RecordCount count(*this);
    EmitRandom(kRandomSteps + 1);
    EmitRoutine({kRandomSteps, Divide});
    return count;
}

// Leaves the angle in R0 within the first quadrant and its square in R1. R2 is false when the sine must be
// negated, R3 when the cosine must.
int CActionWriter::EmitAngleReduce()
{
    return EmitRoutine({
        Assign(0, {R0, 2 * pi, Divide, 0.5, Add}),
        Assign(0, {R0, R0, ToInteger, Subtract}),
        Assign(0, {R0, Unless(kIsPositive, Increment), 0.5, Subtract, 2 * pi, Multiply}),
        Assign(2, kIsPositive),
        Unless(R2, kFlipSign),
        Assign(3, {R0, pi / 2, Less}),
        Unless(R3, Assign(0, {pi, R0, Subtract})),
        kSquareIntoR1,
    });
}

int CActionWriter::EmitSineSeries()
{
    return EmitRoutine({R0, Series(R1, InverseFactorials(3, 2), Subtract), Multiply, Unless(R2, kNegate)});
}

int CActionWriter::EmitCosineSeries()
{
    return EmitRoutine({Series(R1, InverseFactorials(2, 2), Subtract), Unless(R3, kNegate)});
}

int CActionWriter::EmitSin()
{
    return EmitRoutine(Sin());
}

int CActionWriter::EmitCos()
{
    return EmitRoutine(Cos());
}

int CActionWriter::EmitTan()
{
    return EmitRoutine(Tan());
}

int CActionWriter::EmitSinDegrees()
{
    return EmitRoutine(FromDegrees(Sin()));
}

int CActionWriter::EmitCosDegrees()
{
    return EmitRoutine(FromDegrees(Cos()));
}

int CActionWriter::EmitTanDegrees()
{
    return EmitRoutine(FromDegrees(Tan()));
}

int CActionWriter::EmitAsin()
{
    return EmitRoutine(Asin());
}

int CActionWriter::EmitAcos()
{
    return EmitRoutine(Acos());
}

int CActionWriter::EmitAtan()
{
    return EmitRoutine(Atan());
}

int CActionWriter::EmitAtan2()
{
    return EmitRoutine(Atan2());
}

int CActionWriter::EmitAsinDegrees()
{
    return EmitRoutine(ToDegrees(Asin()));
}

int CActionWriter::EmitAcosDegrees()
{
    return EmitRoutine(ToDegrees(Acos()));
}

int CActionWriter::EmitAtanDegrees()
{
    return EmitRoutine(ToDegrees(Atan()));
}

int CActionWriter::EmitAtan2Degrees()
{
    return EmitRoutine(ToDegrees(Atan2()));
}

int CActionWriter::EmitExp()
{
    return EmitRoutine(Exp());
}

// The series holds for a positive value only; zero and a negative value are answered with the movie's own
// quotients -1 / 0 and 0 / 0.
int CActionWriter::EmitLn()
{
    return EmitRoutine(IfElse(kIsPositive, Ln(), IfElse({R0, 0, Equals}, {-1, 0, Divide}, {0, 0, Divide})));
}

// Newton's method; it also stops when the last digit oscillates. The iteration never settles for zero, whose
// steps run down to 0/0, nor for a negative value, so those are answered before it: zero and not-a-number.
int CActionWriter::EmitSqrt()
{
    const Routine newton = {
        Assign(1, {R0, 1, Add, 2, Divide}),
        Assign(2, R0),
        Assign(3, R0),
        Until({R3, R1, Equals, R2, R1, Equals, Or},
              {Assign(3, R2), Assign(2, R1), Assign(1, {R0, R2, Divide, R2, Add, 2, Divide})}),
        R1,
    };
    return EmitRoutine(IfElse(kIsPositive, newton, IfElse({R0, 0, Equals}, 0, {0, 0, Divide})));
}

int CActionWriter::EmitCeil()
{
    return EmitRoutine(IfElse(kIsNegative, {R0, ToInteger}, RoundOutward(Increment, Decrement)));
}

int CActionWriter::EmitFloor()
{
    return EmitRoutine(IfElse(kIsNegative, RoundOutward(Decrement, Increment), {R0, ToInteger}));
}

int CActionWriter::EmitRound()
{
    return EmitRoutine({R0, 0.5, IfElse(kIsNegative, Subtract, Add), ToInteger});
}

int CActionWriter::EmitClamp(std::optional<double> minimum, std::optional<double> maximum)
{
    const Routine low = Limit(minimum, R1);
    const Routine high = Limit(maximum, R2);
    return EmitRoutine(IfElse({low, R0, Less}, IfElse({R0, high, Less}, R0, high), low));
}

int CActionWriter::EmitPow()
{
    const Routine exponentIsEven = {2, R1, 2, Divide, ToInteger, Multiply, R1, Equals};
    const Routine sign = {1, Unless(kIsPositive, {kFlipSign, Unless(exponentIsEven, {Pop, -1})})};
    const Routine byLogarithm = {sign, Assign(0, {R1, Ln(), Multiply}), Exp(), Multiply};
    // Zero has no logarithm: its powers are 1, 0 or, for a negative exponent, the quotient 1 / 0.
    const Routine powerOfZero = IfElse({R1, 0, Equals}, 1, IfElse({R1, 0, Less}, {1, 0, Divide}, 0));
    return EmitRoutine(IfElse({R0, 0, Equals}, powerOfZero, byLogarithm));
}

int CActionWriter::EmitChangeCase(bool toLower)
{
    const int first = toLower ? 'A' : 'a';
    const int last = toLower ? 'Z' : 'z';
    const Routine isOutsideRange = {R3, first, Less, last, R3, Less, Or};
    const Routine appendCharacter = {
        AssignAndKeep(3, {R0, R2, 1, MBStringExtract}),
        Assign(3, {R3, MBCharToAscii}),
        Unless(isOutsideRange, {Pop, R3, kCaseDistance, toLower ? Add : Subtract, MBAsciiToChar}),
        StringAdd,
    };
    return EmitRoutine({
        Assign(1, {R0, MBStringLength}),
        Assign(2, 1),
        QString(),
        Until({R1, R2, Less}, {appendCharacter, Assign(2, {R2, Increment})}),
    });
}

} // namespace zanvo
