/*
 * Turns values into numbers, booleans and texts as a movie of the context's version would.
 * kFunctions ties each name to an operand pattern and a function; before that function runs,
 * EvaluateBuiltinCall has checked the operands against the pattern and filled BuiltinCall::values.
 * parseInt and toString share Radix, and isFinite builds on isNan. A bad radix, or a parseInt
 * operand that is no text, raises a message and marks the run as failed, and the function still
 * returns a value.
 */
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "script/builtins/BuiltinCall.h"

#include <QRegularExpression>

#include <cmath>

namespace zanvo {

namespace {

using Call = const BuiltinCall&;

constexpr int kDecimal = 10;

double NumberForVersion(Call c)
{
    return c.values[0].ToNumber(!c.context.TargetsVersionBelow(5));
}

// Reads up to the first character that is no digit of the radix, and saturates.
int ReadInteger(const QString& text, int radix)
{
    using Limits = std::numeric_limits<int>;
    // Reading in 64 bits first lets the clamp see the overflow: "0xFFFFFFFF" is 4294967295 and
    // becomes 2147483647 instead of wrapping to -1.
    const long long value = std::strtoll(text.toLatin1().constData(), nullptr, radix);
    return static_cast<int>(std::clamp<long long>(value, Limits::min(), Limits::max()));
}

int Radix(Call c)
{
    constexpr int kHighestRadix = 36;
    const int radix = c.IntOr(1, kDecimal);
    if (radix >= 2 && radix <= kHighestRadix)
        return radix;
    // Ten is returned even after the failure, so the callers go on with a radix that
    // QString::number accepts.
    RaiseBadRadix(c.node.GetCalleeName());
    c.Failed();
    return kDecimal;
}

// From version 6 a text may be written in hexadecimal or octal.
std::optional<int> ReadPrefixedInteger(QString text)
{
    int sign = 1;
    for (; text.startsWith(u'-') || text.startsWith(u'+'); text.remove(0, 1))
        sign = text.front() == u'-' ? -sign : sign;
    if (!text.startsWith(u'0') || text.contains(u'.'))
        return std::nullopt;
    // Hexadecimal comes before the test for an exponent, because e is a digit there: "0x1e" is 30.
    if (text.startsWith(u"0x", Qt::CaseInsensitive))
        return sign * ReadInteger(text, 16);
    if (text.contains(u'e', Qt::CaseInsensitive))
        return std::nullopt;
    return sign * ReadInteger(text, 8);
}

CZSValue ToNumber(Call c)
{
    // A boolean can pass as numeric too, and is made a number here instead of being returned as a
    // boolean.
    if (c.values[0].MakeNumeric())
        return c.values[0].IsBoolean() ? c.Int(0) : c.values[0];
    if (c.values[0].IsString() && !c.UsesCodePage()) {
        if (const std::optional<int> integer = ReadPrefixedInteger(c.Text(0)))
            return *integer;
    }
    return NumberForVersion(c);
}

CZSValue IsNan(Call c)
{
    if (c.values[0].MakeNumeric() || std::isnan(c.Number(0)))
        return std::isnan(c.Number(0));
    double number = 0;
    return !ReadPlayerNumber(c.Text(0), number, !c.UsesCodePage()) || std::isnan(number);
}

CZSValue IsFinite(Call c)
{
    return !IsNan(c).ToBool() && std::isfinite(c.Number(0));
}

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Like the player, reads the leading decimal number of the value's text, and NaN when there is none.
CZSValue ParseFloat(Call c)
{
    if (c.context.TargetsVersionBelow(5))
        return c.values[0].MakeNumeric() ? c.values[0] : c.values[0].ToNumber(false);
    // Group 1 leaves out leading blanks and trailing text: " -1.5e3px" gives -1500, and "1e" gives
    // 1 because an exponent needs a digit.
    static const QRegularExpression kLeadingNumber(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const QRegularExpressionMatch match = kLeadingNumber.match(c.Text(0));
    return match.hasMatch() ? match.captured(1).toDouble() : kNotANumber;
}

int DigitValue(QChar character)
{
    // Higher than any radix, so one comparison turns away both non-digits and digits too large for
    // the radix.
    constexpr int kNoDigit = 99;
    const char16_t code = character.toLower().unicode();
    if (code >= u'0' && code <= u'9')
        return code - u'0';
    return code >= u'a' && code <= u'z' ? code - u'a' + kDecimal : kNoDigit;
}

// The player's reading: a sign, "0x" before hexadecimal digits, and as many digits of the radix as follow; a leading
// zero makes octal when the radix is not given and every digit is octal. NaN when no digit follows.
CZSValue ReadDigits(const QString& text, int radix)
{
    constexpr int kHexadecimal = 16;
    constexpr int kOctal = 8;
    // The view below points into this text, so it must stay in a variable.
    const QString trimmed = text.trimmed();
    const bool negative = trimmed.startsWith(u'-');
    QStringView digits = QStringView(trimmed).sliced(negative || trimmed.startsWith(u'+'));
    if ((radix == 0 || radix == kHexadecimal) && digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        digits = digits.sliced(2);
        radix = kHexadecimal;
    } else if (radix == 0) {
        // Every remaining character must be an octal digit: "010" is 8, but "019" is 19 and
        // "010px" is 10.
        const bool octal = digits.startsWith(u'0') &&
                           std::ranges::all_of(digits, [](QChar digit) { return DigitValue(digit) < kOctal; });
        radix = octal ? kOctal : kDecimal;
    }
    if (digits.isEmpty() || DigitValue(digits.front()) >= radix)
        return kNotANumber;
    double value = 0;
    for (qsizetype index = 0; index < digits.size() && DigitValue(digits[index]) < radix; ++index)
        value = value * radix + DigitValue(digits[index]);
    return negative ? -value : value;
}

CZSValue ParseInt(Call c)
{
    // The pattern was checked on the nodes before evaluation; this checks the value that came out.
    // From version 5 undefined and null arrive unchanged, because ReadAbsentValues passes over
    // parseInt.
    if (!c.values[0].IsString()) {
        RaiseExpectingString(c.node.GetCalleeName());
        c.Failed();
        return {};
    }
    const QString text = c.Text(0);
    // Giving ten differs from giving no radix: from version 5 parseInt("010", 10) is 10 and
    // parseInt("010") is 8.
    if (c.Count() > 1)
        return ReadDigits(text, Radix(c));
    if (c.context.TargetsVersionBelow(5))
        return CZSValue(StringToDouble(text)).ToInt();
    return ReadDigits(text, 0);
}

// Only a number is written in another radix, with its sign, as the player does.
CZSValue ToText(Call c)
{
    // Read before the value is looked at, so a bad radix fails even for a text.
    const int radix = Radix(c);
    if (radix == kDecimal || !c.values[0].MakeNumeric() || c.values[0].IsBoolean())
        return c.Text(0);
    return QString::number(static_cast<qint64>(c.Int(0)), radix);
}

// Set while the program's globals are initialised, so the count does not begin at the first call.
const std::int64_t g_programStart = GetTickCount();

CZSValue Milliseconds(Call)
{
    return CZSValue::FromWideInteger(GetTickCount() - g_programStart);
}

// clang-format off
constexpr BuiltinFunction kFunctions[] = {
    {u"Boolean",    "v",  [](Call c) -> CZSValue { return IsTrueFor(c.values[0], c.context); }},
    {u"int",        "v",  [](Call c) -> CZSValue { return CZSValue(NumberForVersion(c)).ToInt(); }},
    {u"isNan",      "v",  IsNan},
    {u"isFinite",   "v",  IsFinite},
    {u"Number",     "v",  ToNumber},
    {u"parseFloat", "s",  ParseFloat},
    {u"parseInt",   "sN", ParseInt},
    {u"toString",   "vN", ToText, BuiltinTarget::FirstOperand},
    {u"String",     "v",  ToText},
    {u"targetPath", "v",  ToText},
    {u"getTimer",   "",   Milliseconds},
    {u"ticks",      "",   Milliseconds},
    {u"getVersion", "",   [](Call) -> CZSValue { return u"ZANVO 4,0,0,0"; }},
};
// clang-format on

} // namespace

// FindFunction hands out pointers to these entries, so the table needs static storage.
std::span<const BuiltinFunction> GetConversionFunctions()
{
    return kFunctions;
}

} // namespace zanvo
