/*
 * Writes the source of a random script by walking a small grammar. Program puts down the
 * declarations and helper functions, adds random statements and ends by tracing the variables, so
 * a difference that builds up in one of them still shows in the output. Statement, Number, Text
 * and Condition call one another and hand on a depth; from kDeepest on they give only leaves or
 * plain statements, which keeps the program finite. They all draw from m_random, so a second
 * Program() on one object goes on in the sequence instead of starting again.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>

namespace zanvo {

// Random programs in what version 7 scripts share with ECMAScript 3: functions, loops, switch, try, strings, Math,
// arrays, objects and conversions. A seed gives the same program on any machine. Values stay where both languages
// keep them alike: texts have no blanks and no hexadecimal or octal digits, numbers are divided only into exact binary
// fractions, nothing reads null, undefined or an empty text as a number, a text that is no number reads as 0 (a movie
// takes NaN for greater than or equal to anything), and && and || serve only as conditions (a movie gives the
// settling side as a boolean).
class RandomScript {
public:
    explicit RandomScript(std::uint32_t seed) : m_random(seed) {}

    QString Program()
    {
        // The generators below rely on these names: a and b are the defaults for their x and y,
        // and c, s, t, arr and o are written out in them. Renaming one here without the other
        // breaks the script.
        QString text = "var a = " + Integer() + "; var b = " + Integer() + "; var c = " + Integer() +
                       "; var s = " + Literal() + "; var t = " + Literal() +
                       "; var arr = [1, 2, 3]; var o = {p: 4, q: 'z'}; ";
        // Stands around each conversion that may give no number: '1q10' through Number() is NaN
        // and comes out of num as 0.
        text += "var num = function (v) { if (isNaN(v)) return 0; return v; }; ";
        text += "var twice = function (x) { return x * 2; }; ";
        text += "var fact = function (n) { if (!(n > 1)) return 1; return n * fact(n - 1); }; ";
        // The bodies of pick and join are drawn once for each program. Passing "x" and "y" makes
        // the expression use the parameters, while c, s, t, arr and o still reach the globals.
        text += "var pick = function (x, y) { var r = " + Number(1, "x", "y") + "; if (" + Condition(1, "x", "y") +
                ") return r; return " + Number(1, "y", "x") + "; }; ";
        text += "var join = function (u, v) { return u + " + Text(1, "v", "c") + "; }; ";
        const int statements = 4 + Below(6);
        for (int index = 0; index < statements; ++index)
            text += Statement(0);
        return text + "trace(a); trace(b); trace(c); trace(s); trace(t); trace(arr.join('/')); trace(o.p + o.q);";
    }

private:
    static constexpr int kDeepest = 2;

    // Gives 0 to limit - 1, so limit must be above zero. The standard fixes the output of mt19937
    // but not that of its distributions, so a plain remainder gives the same number with any
    // library.
    int Below(int limit) { return static_cast<int>(m_random() % static_cast<std::uint32_t>(limit)); }
    bool Chance(int percent) { return Below(100) < percent; }
    // Taking the array by reference lets the count be deduced from a braced list, so a choice can
    // be added to a call with no number to keep in step.
    template <std::size_t kCount>
    QString OneOf(const char* const (&choices)[kCount])
    {
        return choices[Below(static_cast<int>(kCount))];
    }

    QString Integer() { return QString::number(Below(41) - 20); }
    QString Literal()
    {
        // The quotes belong to the script. Texts that look like numbers show whether a comparison
        // treats them as text: '10' < '3' holds for texts but not for numbers.
        static const char* const kTexts[] = {"'ab'", "'xyz'", "'q1'",  "''",      "'10'",    "'3'",
                                             "'-7'", "'x9'",  "'2.5'", "'Hello'", "'a,b,c'", "'12'"};
        return OneOf(kTexts);
    }
    QString SmallIndex() { return QString::number(Below(5)); }

    // Every result with a binary operator comes in parentheses, so it can be put into any larger
    // expression without a change of precedence. x and y are the names that may be read where the
    // expression will stand.
    QString Number(int depth, const QString& x = "a", const QString& y = "b")
    {
        if (depth >= kDeepest || Chance(30)) {
            switch (Below(6)) {
            case 0: return Integer();
            // The half is added to the text and not to the value: -3 gives -3.5 and 9 gives 9.5,
            // so the range is -10.5 to 9.5.
            case 1: return QString::number(Below(20) - 10) + ".5";
            case 2: return x;
            case 3: return y;
            case 4: return "c";
            default: return OneOf({"arr.length", "s.length", "o.p", "arr[0]"});
            }
        }
        const int next = depth + 1;
        switch (Below(16)) {
        case 0: return "(" + Number(next, x, y) + " + " + Number(next, x, y) + ")";
        case 1: return "(" + Number(next, x, y) + " - " + Number(next, x, y) + ")";
        // Products stay small, since the player keeps 15 digits of a number and node 17.
        case 2: return "(" + Number(next, x, y) + " * " + OneOf({"3", "-1", "0.5", "2"}) + ")";
        case 3: return "(" + Number(next, x, y) + " / " + OneOf({"2", "4", "8", "-2"}) + ")";
        case 4: return "(" + Number(next, x, y) + " % " + OneOf({"3", "7", "-4", "2.5"}) + ")";
        case 5: return "(" + Number(next, x, y) + " " + OneOf({"&", "|", "^"}) + " " + Number(next, x, y) + ")";
        case 6: return "(" + Number(next, x, y) + " " + OneOf({"<<", ">>", ">>>"}) + " " + SmallIndex() + ")";
        case 7: return "Math." + OneOf({"floor", "ceil", "abs", "round"}) + "(" + Number(next, x, y) + ")";
        case 8: return "Math." + OneOf({"max", "min"}) + "(" + Number(next, x, y) + ", " + Number(next, x, y) + ")";
        case 9: return "(" + Condition(next, x, y) + " ? " + Number(next, x, y) + " : " + Number(next, x, y) + ")";
        case 10:
            // The remainder leaves 0 to 5 for fact, so the recursion is at most five calls deep
            // and the result at most 120.
            return Chance(50) ? "twice(" + Number(next, x, y) + ")"
                              : "fact(Math.abs(Math.floor(" + Number(next, x, y) + ")) % 6)";
        case 11:
            // Only the program calls the functions, so that none calls itself.
            return x == "a" ? "pick(" + Number(next, x, y) + ", " + Number(next, x, y) + ")" : x;
        case 12: return "num(" + OneOf({"parseInt(", "Number(", "parseFloat("}) + Digits(next, x, y) + "))";
        case 13: return Text(next, x, y) + ".indexOf(" + OneOf({"'a'", "'1'", "''", "'x'"}) + ")";
        case 14: return "num(" + Digits(next, x, y) + " - " + Number(next, x, y) + ")";
        // The parentheses keep a negative operand from joining the sign into a decrement: -(-5)
        // and not --5.
        default: return "-(" + Number(next, x, y) + ")";
        }
    }

    // A short text that never starts with a zero or ends in digits that make a number inexact.
    QString Digits(int depth, const QString& x, const QString& y)
    {
        // 'Hello' gives '1Hell0', which parseInt reads as 1 and Number as NaN; '2.5' gives
        // '12.50', a plain 12.5.
        return "('1' + " + Text(depth, x, y) + ".substr(0, 4) + '0')";
    }

    QString Text(int depth, const QString& x = "a", const QString& y = "b")
    {
        if (depth >= kDeepest || Chance(30))
            return Chance(50) ? Literal() : OneOf({"s", "t", "o.q"});
        const int next = depth + 1;
        switch (Below(10)) {
        case 0: return "(" + Text(next, x, y) + " + " + Text(next, x, y) + ")";
        case 1: return "(" + Text(next, x, y) + " + " + Number(next, x, y) + ")";
        case 2: return "String(" + Number(next, x, y) + ")";
        case 3: return Text(next, x, y) + "." + OneOf({"toUpperCase()", "toLowerCase()"});
        case 4: return Text(next, x, y) + ".substring(" + SmallIndex() + ", " + SmallIndex() + ")";
        case 5: return Text(next, x, y) + ".charAt(" + SmallIndex() + ")";
        case 6: return Text(next, x, y) + ".substr(" + SmallIndex() + ", " + SmallIndex() + ")";
        case 7: return x == "a" ? "join(" + Text(next, x, y) + ", " + Number(next, x, y) + ")" : Literal();
        case 8: return "String(" + Condition(next, x, y) + ")";
        default: return Text(next, x, y) + ".split(" + OneOf({"','", "'a'", "'1'"}) + ").join('-')";
        }
    }

    QString Condition(int depth, const QString& x = "a", const QString& y = "b")
    {
        // Only nested conditions stop at kDeepest. A comparison is written at any depth, since its
        // sides get depth + 1 and soon turn into leaves.
        const int next = depth + 1;
        if (depth < kDeepest && Chance(25)) {
            switch (Below(3)) {
            case 0: return "!" + Condition(next, x, y);
            case 1: return "(" + Condition(next, x, y) + " && " + Condition(next, x, y) + ")";
            default: return "(" + Condition(next, x, y) + " || " + Condition(next, x, y) + ")";
            }
        }
        // Drawn even when two texts are compared and it goes unused. Moving it into the last
        // branch would change the program that a seed gives.
        const QString relation = OneOf({"<", ">", "<=", ">=", "==", "!="});
        if (Chance(25))
            return "(" + Text(next, x, y) + " " + OneOf({"==", "!=", "<", ">"}) + " " + Text(next, x, y) + ")";
        return "(" + Number(next, x, y) + " " + relation + " " + Number(next, x, y) + ")";
    }

    QString Block(int depth)
    {
        QString text = "{ ";
        for (int count = 1 + Below(3); count > 0; --count)
            text += Statement(depth + 1);
        return text + "} ";
    }

    QString Statement(int depth)
    {
        const bool nests = depth < kDeepest;
        // Variables belong to the whole script and not to a block, so a nested loop needs a
        // counter of its own: with one name for both, the inner loop would reset the outer one.
        // Loops in a row may share i0, as each starts it at 0.
        const QString loop = "i" + QString::number(depth);
        switch (Below(nests ? 14 : 8)) {
        case 0:
        case 1: return OneOf({"a", "b", "c"}) + " = " + Number(0) + "; ";
        case 2: return OneOf({"s", "t"}) + " = " + Text(0) + "; ";
        case 3: return "trace(" + Number(0) + "); ";
        case 4: return "trace(" + Text(0) + "); ";
        case 5: return "trace(" + Condition(0) + "); ";
        case 6:
            return Chance(50) ? "arr.push(" + Number(1) + "); "
                              : "arr[" + QString::number(Below(3)) + "] = " + Number(1) + "; ";
        case 7: return Chance(50) ? "o.p = " + Number(1) + "; " : "o.q = " + Text(1) + "; ";
        case 8: return "if (" + Condition(0) + ") " + Block(depth) + (Chance(50) ? "else " + Block(depth) : QString());
        case 9:
            return "for (var " + loop + " = 0; " + loop + " < " + QString::number(1 + Below(5)) + "; " + loop +
                   "++) { c = c + " + loop + "; " + Block(depth) + "} ";
        case 10:
            // The counter goes up before the continue; after it, a condition that stays true would
            // keep the loop running for ever.
            return "var " + loop + " = 0; while (" + loop + " < " + QString::number(Below(4)) + ") { " + loop +
                   "++; if (" + Condition(1) + ") continue; " + Block(depth) + "} ";
        case 11:
            // Case 1 has no break and runs on into default, so falling through is tried as well.
            return "switch (Math.abs(Math.floor(" + Number(1) + ")) % 3) { case 0: " + Statement(depth + 1) +
                   "break; case 1: " + Statement(depth + 1) + "default: " + Statement(depth + 1) + "} ";
        case 12:
            return "try { " + Statement(depth + 1) + "if (" + Condition(1) + ") throw " + Text(1) +
                   "; trace('done'); } catch (e) { trace('caught:' + e); } ";
        default: return "try { " + Statement(depth + 1) + "} finally { trace('finally:' + " + Number(1) + "); } ";
        }
    }

    std::mt19937 m_random;
};

} // namespace zanvo
