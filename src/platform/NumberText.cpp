/*
 * Converts between numbers and their text in both directions. Reading goes through a Scanner whose
 * position only moves forward: each step takes the characters it accepts and leaves the rest, so a
 * caller learns from the final position how much was a number. StringToInt and StringToDouble
 * accept a numeric beginning, while the two ReadPlayer functions succeed only when the whole text
 * is used up.
 */
#include "platform/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace zanvo {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMinPlainExponent = -5;
constexpr double kPlainLimit = 1e15;

// digits[0].digits[1]... times ten to the exponent, without trailing zeros.
struct Decimal {
    QString digits;
    int exponent = 0;
};

// Expects a finite value above zero: 1234.5 gives the digits "12345" and the exponent 3. Rounding
// to 15 digits happens here, so 0.1 + 0.2 comes out as the single digit "3" with exponent -1.
Decimal ToDecimal(double value)
{
    const QString scientific = QString::number(value, 'e', kSignificantDigits - 1);
    Decimal decimal{scientific.section(u'e', 0, 0).remove(u'.'), scientific.section(u'e', 1).toInt()};
    while (decimal.digits.endsWith(u'0'))
        decimal.digits.chop(1);
    return decimal;
}

QString WithPointAfter(QString digits, qsizetype count)
{
    // Pads with zeros when rounding has left fewer digits than the whole part needs:
    // 99.99999999999999 becomes "1" with exponent 2, which must print as 100.
    return digits.size() > count ? digits.insert(count, u'.') : digits.leftJustified(count, u'0');
}

bool IsBlank(QChar character)
{
    return character == u' ' || (character >= u'\t' && character <= u'\r');
}

int DigitValue(QChar character)
{
    const char16_t code = character.unicode();
    if (code >= u'0' && code <= u'9')
        return code - u'0';
    const int letter = (code | 0x20) - u'a';
    // The huge value is at or above any base, so TakeDigits stops at such a character without a
    // check of its own.
    return letter >= 0 && letter < 6 ? letter + 10 : std::numeric_limits<int>::max();
}

// Walks over the pieces of a number.
struct Scanner {
    QStringView text;
    qsizetype position = 0;

    bool AtEnd() const { return position == text.size(); }
    bool Take(char16_t character)
    {
        const bool found = !AtEnd() && text[position] == character;
        position += found;
        return found;
    }
    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(text[position]))
            ++position;
    }
    // Takes one sign at most: after a plus, a following minus stays unread and ends the number.
    bool TakeMinus() { return !Take(u'+') && Take(u'-'); }
    QStringView TakeDigits(int base = 10)
    {
        const qsizetype start = position;
        while (!AtEnd() && DigitValue(text[position]) < base)
            ++position;
        return text.sliced(start, position - start);
    }
};

int WrappedValue(QStringView digits, int base, bool negative)
{
    // Unsigned arithmetic makes overflow well defined: 4294967297 gives 1, and 2147483648 gives
    // the lowest int.
    uint32_t value = 0;
    for (const QChar digit : digits)
        value = value * uint32_t(base) + uint32_t(DigitValue(digit));
    return int(negative ? 0 - value : value);
}

// Answers the base that the text was read in, or 0 when it is not wholly an integer.
int ReadInteger(QStringView text, int& value, bool prefixes)
{
    Scanner scanner{text};
    const bool negative = scanner.TakeMinus();
    if (scanner.AtEnd())
        return 0;
    const QStringView body = text.sliced(scanner.position);
    int base = 10;
    if (prefixes && body.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        scanner.position += 2;
    } else if (prefixes && body.startsWith(u'0') && !body.contains(u'.')) {
        base = 8;
    }
    const QStringView digits = scanner.TakeDigits(base);
    value = WrappedValue(digits, base, negative);
    // `value` may have been written even when this answers 0. In base 8, "010" gives 8, but "09"
    // stops at the 9 and is refused.
    return scanner.AtEnd() && !digits.isEmpty() ? base : 0;
}

} // namespace

QString IntToString(int value)
{
    return QString::number(value);
}

QString DoubleToString(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    // Minus zero is not less than zero, so it passes on and prints as "0".
    if (value < 0)
        return u'-' + DoubleToString(-value);
    if (std::isinf(value))
        return QStringLiteral("Infinity");
    // Below the limit a whole number fits qint64 exactly and needs no rounding.
    if (value < kPlainLimit && value == std::trunc(value))
        return QString::number(qint64(value));

    const Decimal decimal = ToDecimal(value);
    if (value >= kPlainLimit || decimal.exponent < kMinPlainExponent)
        return WithPointAfter(decimal.digits, 1) + u'e' + QString::number(decimal.exponent);
    // For 0.00125 the exponent is -3, which puts two zeros between the point and "125".
    if (decimal.exponent < 0)
        return QLatin1String("0.") + QString(-1 - decimal.exponent, u'0') + decimal.digits;
    return WithPointAfter(decimal.digits, decimal.exponent + 1);
}

int StringToInt(QStringView text)
{
    Scanner scanner{text};
    scanner.SkipBlanks();
    const bool negative = scanner.TakeMinus();
    return WrappedValue(scanner.TakeDigits(), 10, negative);
}

double StringToDouble(QStringView text, qsizetype* length)
{
    Scanner scanner{text};
    scanner.SkipBlanks();
    scanner.TakeMinus();
    qsizetype digitCount = scanner.TakeDigits().size();
    if (scanner.Take(u'.'))
        digitCount += scanner.TakeDigits().size();
    // Without a digit before or after the point, as in "-" or ".", nothing counts as read.
    // Otherwise the end includes leading blanks and the sign.
    qsizetype end = digitCount > 0 ? scanner.position : 0;
    // An exponent counts only with digits of its own: "2e+" ends after the 2.
    if (end > 0 && (scanner.Take(u'e') || scanner.Take(u'E'))) {
        scanner.TakeMinus();
        if (!scanner.TakeDigits().isEmpty())
            end = scanner.position;
    }
    if (length)
        *length = end;
    static const locale_t plainLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // Only the scanned part is handed over, so strtod_l never sees forms that it would accept by
    // itself, such as "inf" or "0x10".
    return end == 0 ? 0 : strtod_l(text.first(end).toLatin1().constData(), nullptr, plainLocale);
}

bool ReadPlayerInteger(QStringView text, int& value, bool prefixes)
{
    return ReadInteger(text, value, prefixes) != 0;
}

bool ReadPlayerNumber(QStringView text, double& value, bool prefixes)
{
    if (text.compare(u"NaN", Qt::CaseInsensitive) == 0) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // Decimal digits take the floating-point way, where a long number does not wrap.
    int integer = 0;
    // A refused prefix falls through to the decimal reader, so "09" still gives 9. Hexadecimal
    // wraps to int first: "0xFFFFFFFF" gives -1.
    if (const int base = prefixes ? ReadInteger(text, integer, true) : 0; base != 0 && base != 10) {
        value = integer;
        return true;
    }
    qsizetype length = 0;
    value = StringToDouble(text, &length);
    return length > 0 && length == text.size();
}

} // namespace zanvo
