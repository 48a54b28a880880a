/*
 * Runs the routines that the movie generator emits for maths, text case, paths and tracing in the
 * player itself, and compares what they compute. ResultOf loads the arguments into registers from
 * 0 up, emits the routine above a waiting variable name and stores its value; VariableAfter builds
 * the movie in memory, plays it and reads that variable back as text. Each test repeats its cases
 * for two movie versions.
 */
#include "player/Player.h"
#include "support/TestSupport.h"
#include "swf/Swf.h"
#include "swf/TestMovie.h"
#include "swf/actions/TraceChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zanvo {
namespace {

using Writer = std::function<void(CSwf&)>;
using std::numbers::pi;

// Plays the actions as a movie's first frame and returns a variable of its timeline.
QString VariableAfter(int version, const Writer& write, const QString& name)
{
    // Generated into memory, as the preview's movies are, so that traces are written.
    TestMovie movie;
    movie.info.swfVersion = version;
    movie.writeFrames = [&](CSwf& swf) {
        swf.BeginActionBlock();
        write(swf);
        swf.EndActionBlock();
        swf.WriteShowFrame();
    };
    CSwf swf(movie, {});

    SPlayer player;
    player.LoadFromMemory(swf.GetMovieBytes());
    const ScriptValue* value = player.Root().variables.FindVariable(name.toLatin1());
    // This text marks a variable that the script did not set. It differs from an empty value and
    // does not parse as a number, so the tests can tell the cases apart.
    return value ? player.DecodeText(value->text) : QStringLiteral("(not set)");
}

// The name lies under the routine's work, so the result arrives only if the routine leaves exactly one value.
template <class T>
QString ResultOf(int version, const Writer& routine, const std::vector<T>& registers)
{
    const Writer write = [&](CSwf& swf) {
        for (int number = 0; number < std::ssize(registers); ++number) {
            swf.PrepareStoreRegister(number);
            if constexpr (std::is_same_v<T, double>)
                swf.PushDouble(registers[number]);
            else
                swf.PushString(registers[number]);
            swf.SetRegister(number);
        }
        // Were two values left, say 1 and then 2, the store would take 2 as the value and 1 as the
        // name, and "result" would read "(not set)".
        swf.PushString("result");
        routine(swf);
        swf.EmitSetVariable();
    };
    return VariableAfter(version, write, "result");
}

TEST(GeneratedRoutines, Math)
{
    struct Case {
        Writer routine;
        std::vector<double> registers;
        double expected;
        double tolerance = 1e-5;
    };
    // Arguments stand in register order: EmitAtan2 takes y before x, and EmitClampRegisters takes
    // the value, the lower and the upper limit, so 9 within 1 to 5 gives 5. Halves round away from
    // zero, as -2.5 to -3. With EmitClamp(2, {}) the value 0 must rise to 2, not to the 1 in
    // register 1.
    const Case cases[] = {
        {&CSwf::EmitSin, {0}, 0},
        {&CSwf::EmitSin, {pi / 2}, 1},
        {&CSwf::EmitSin, {-8}, std::sin(-8)},
        {&CSwf::EmitCos, {2.5}, std::cos(2.5)},
        {&CSwf::EmitTan, {-2}, std::tan(-2)},
        {&CSwf::EmitSinDegrees, {210}, -0.5},
        {&CSwf::EmitAsin, {1}, 1.4074, 1e-4},
        {&CSwf::EmitAcosDegrees, {0.5}, 60},
        {&CSwf::EmitAtan, {0.5}, std::atan(0.5), 1e-4},
        {&CSwf::EmitAtan, {-3}, std::atan(-3), 1e-4},
        {&CSwf::EmitAtan2, {-1, -2}, std::atan2(-1, -2), 1e-4},
        {&CSwf::EmitAtan2, {0, 0}, pi / 2},
        {&CSwf::EmitSqrt, {2}, std::sqrt(2)},
        {&CSwf::EmitCeil, {3}, 3},
        {&CSwf::EmitCeil, {3.2}, 4},
        {&CSwf::EmitCeil, {-3.2}, -3},
        {&CSwf::EmitFloor, {-3}, -3},
        {&CSwf::EmitFloor, {-3.2}, -4},
        {&CSwf::EmitRound, {-2.5}, -3},
        {&CSwf::EmitRound, {2.5}, 3},
        {&CSwf::EmitClampRegisters, {9, 1, 5}, 5},
        {&CSwf::EmitClampRegisters, {3, 1, 5}, 3},
        {[](CSwf& swf) { swf.EmitClamp(2, {}); }, {0, 1, 5}, 2},
        {&CSwf::EmitExp, {2.5}, std::exp(2.5)},
        {&CSwf::EmitExp, {-1.5}, std::exp(-1.5)},
        {&CSwf::EmitLn, {20}, std::log(20)},
        {&CSwf::EmitLn, {0.15}, std::log(0.15)},
        {&CSwf::EmitPow, {-2, 3}, -8, 1e-4},
        {&CSwf::EmitPow, {-2, 2}, 4, 1e-4},
        {&CSwf::EmitPow, {0, 2}, 0},
        {&CSwf::EmitPow, {0, 0}, 1},
    };
    for (int version : {4, 5}) {
        for (const Case& test : cases) {
            bool isNumber = false;
            const double result = ResultOf(version, test.routine, test.registers).toDouble(&isNumber);
            EXPECT_TRUE(isNumber);
            EXPECT_NEAR(result, test.expected, test.tolerance) << "version " << version << ", case " << &test - cases;
        }
    }
}

// Zero has no logarithm to take; to a negative power it is what the movie's own division by zero gives.
TEST(GeneratedRoutines, ZeroToANegativePowerIsTheQuotientOfOneByZero)
{
    // The expected text is measured by dividing in the same movie version, so the test does not
    // fix how a quotient by zero is written.
    const Writer oneByZero = [](CSwf& swf) {
        swf.PushString("result");
        swf.PushInteger(1);
        swf.PushInteger(0);
        swf.ActionDivide();
        swf.EmitSetVariable();
    };
    for (int version : {4, 5}) {
        const QString quotient = VariableAfter(version, oneByZero, "result");
        // A quotient of "0" would let a routine that merely returned zero pass the comparisons
        // below.
        EXPECT_NE(quotient, "0") << version;
        EXPECT_EQ(ResultOf(version, &CSwf::EmitPow, std::vector<double>{0, -1}), quotient) << version;
        EXPECT_EQ(ResultOf(version, &CSwf::EmitPow, std::vector<double>{0, -2.5}), quotient) << version;
    }
}

// Newton's iteration never settles for these, so the player would stop the script before the result is set.
TEST(GeneratedRoutines, SquareRootOfZeroAndOfANegativeValueEnds)
{
    for (int version : {4, 5}) {
        EXPECT_EQ(ResultOf(version, &CSwf::EmitSqrt, std::vector<double>{0}), "0") << version;
        const QString negative = ResultOf(version, &CSwf::EmitSqrt, std::vector<double>{-4});
        bool isNumber = false;
        EXPECT_FALSE(std::isfinite(negative.toDouble(&isNumber)) && isNumber)
            << version << ' ' << negative.toStdString();
        // "(not set)" is no number either and would pass the check above, so a script that was
        // stopped has to be ruled out separately.
        EXPECT_NE(negative, "(not set)") << version;
    }
}

// The loop took a step for each unit of the value, so that a large one stopped the script before the result was set.
TEST(GeneratedRoutines, ExponentialOfALargeValueIsInfinityOrZero)
{
    for (int version : {4, 5}) {
        const auto exp = [version](double value) {
            return ResultOf(version, &CSwf::EmitExp, std::vector<double>{value});
        };
        // A double overflows just above an exponent of 709.78, so 720 is past the limit and 709,
        // about 8.2184e307, is the last whole number below it. The true value for -720 is about
        // 2e-313, and "0" is expected for it all the same.
        EXPECT_EQ(exp(720), "Infinity") << version;
        EXPECT_EQ(exp(20000), "Infinity") << version;
        EXPECT_EQ(exp(-720), "0") << version;
        EXPECT_EQ(exp(-20000), "0") << version;
        EXPECT_EQ(exp(709).left(6), "8.2184") << version;
    }
}

// Without the answers in front of it the series gave a number for both.
TEST(GeneratedRoutines, LogarithmOfZeroAndOfANegativeValueIsTheMoviesOwnQuotient)
{
    const auto quotient = [](int version, int dividend) {
        return VariableAfter(
            version,
            [dividend](CSwf& swf) {
                swf.PushString("result");
                swf.PushInteger(dividend);
                swf.PushInteger(0);
                swf.ActionDivide();
                swf.EmitSetVariable();
            },
            "result");
    };
    for (int version : {4, 5}) {
        // The logarithm of 0 must read like -1 / 0, and that of -2 like 0 / 0.
        EXPECT_EQ(ResultOf(version, &CSwf::EmitLn, std::vector<double>{0}), quotient(version, -1)) << version;
        EXPECT_EQ(ResultOf(version, &CSwf::EmitLn, std::vector<double>{-2}), quotient(version, 0)) << version;
    }
}

TEST(GeneratedRoutines, CaseAndPaths)
{
    struct Join {
        // A row with three texts expects the same path from all three ways of joining. The last
        // row gives a fourth: a base known while generating keeps just "_level2" before the
        // absolute "/c", while a base known at run time is kept whole.
        QString base, relative, atRunTime, withKnownBase = atRunTime;
    };
    const Join joins[] = {
        {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "/c", "/c"},
        {"/a", "", "/a"},    {"", "b", "b"},       {"_level2/x", "/c", "_level2/x/c", "_level2/c"},
    };
    for (int version : {4, 5}) {
        // The characters next to the letters in ASCII, "`" and "{" here and "@" and "[" below,
        // show that a range check off by one would change too much.
        EXPECT_EQ(ResultOf<QString>(version, &CSwf::EmitToUpperCase, {"`az{A1"}), "`AZ{A1");
        EXPECT_EQ(ResultOf<QString>(version, &CSwf::EmitToLowerCase, {"@AZ[a1"}), "@az[a1");
        for (const Join& join : joins) {
            // Both paths are put into registers 0 and 1 for all three routines, although the last
            // two take one of them as a constant instead.
            const auto run = [&](const Writer& write) {
                return ResultOf<QString>(version, write, {join.base, join.relative});
            };
            EXPECT_EQ(run([](CSwf& swf) { swf.EmitJoinRegisterPaths(0, 1, u'/'); }), join.atRunTime);
            EXPECT_EQ(run([&](CSwf& swf) { swf.EmitJoinRegisterBase(0, join.relative, u'/'); }), join.atRunTime);
            EXPECT_EQ(run([&](CSwf& swf) { swf.EmitJoinConstBase(join.base, 1, u'/'); }), join.withKnownBase);
        }
    }
}

TEST(GeneratedRoutines, TraceAppendsToTheChannel)
{
    // The second message must follow the first in the variable instead of replacing it, and the
    // same ending is expected after both.
    const Writer write = [](CSwf& swf) {
        swf.ClearTraceBuffer();
        for (const char* message : {"a", "b"}) {
            swf.BeginTrace();
            swf.PushString(message);
            swf.EndTrace();
        }
    };
    for (int version : {4, 6})
        EXPECT_EQ(VariableAfter(version, write, kTraceVariable), "a_S-X#4b_S-X#4");
}

} // namespace
} // namespace zanvo
