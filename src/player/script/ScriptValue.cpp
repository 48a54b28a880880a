/*
 * Converts between the texts in which script values are kept and numbers, truth values, object
 * references and character codes. ParseNumber tries ParseInteger first and reads a floating-point
 * number only when that fails; ToBoolean builds on ParseNumber. The text functions turn bytes into
 * one code per character, work on the codes and turn them back, so a double-byte character is not
 * split. ScriptRandom is separate and depends only on its own state.
 */
#include "player/script/ScriptValue.h"

#include "platform/CodePage.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace zanvo {
namespace {

constexpr QByteArrayView kReferenceMark = "\1\1\1\1";
constexpr int kReferenceDigits = 8;
// Not below any radix up to 36, so a test of digit >= radix also rejects characters that are no
// digits.
constexpr int kNoDigit = 36;
constexpr double kLargestPlainInteger = 1e15;

Parsed<int> ReadDigits(QByteArrayView digits, int radix, bool negative)
{
    // A negative number may go one further: "-2147483648" fits, while "2147483648" stops before
    // its last digit and gives 214748364 with ok false. The 64-bit value keeps the test itself
    // from overflowing.
    const int64_t limit = int64_t(std::numeric_limits<int>::max()) + negative;
    int64_t value = 0;
    qsizetype used = 0;
    for (; used < digits.size(); ++used) {
        const int digit = RadixDigitValue(digits[used]);
        if (digit >= radix || value * radix + digit > limit)
            break;
        value = value * radix + digit;
    }
    return {int(negative ? -value : value), used == digits.size()};
}

uint32_t Scramble(uint32_t x)
{
    // The right shift is done on a signed number, so the sign bit is spread: 0x80000000 becomes
    // 0x80000400.
    return (x ^ (x << 13)) - uint32_t(int32_t(x) >> 21);
}

} // namespace

ScriptValue ScriptValue::Number(double number)
{
    return {FormatNumber(number), ValueType::Number};
}

ScriptValue ScriptValue::Reference(uint32_t objectId)
{
    // Id 26 becomes the mark followed by "0000001a". The fixed width and lower case give each
    // object one spelling, so equal texts mean the same object.
    return String(kReferenceMark.toByteArray() +
                  QByteArray::number(objectId, 16).rightJustified(kReferenceDigits, '0'));
}

uint32_t ReferencedObjectId(QByteArrayView text)
{
    if (text.size() != kReferenceMark.size() + kReferenceDigits || !text.startsWith(kReferenceMark))
        return 0;
    uint32_t id = 0;
    for (const char character : text.last(kReferenceDigits)) {
        const int digit = RadixDigitValue(character);
        // RadixDigitValue accepts both cases, but Reference writes lower case only, so capitals
        // are refused here.
        if (digit >= 16 || (character >= 'A' && character <= 'Z'))
            return 0;
        id = id << 4 | uint32_t(digit);
    }
    return id;
}

QByteArray FormatNumber(double number)
{
    // Whole numbers are written without a fraction or exponent. Negative zero comes out as "0" and
    // so does not collide with "-0", the text of an invalid number.
    if (std::abs(number) < kLargestPlainInteger && number == std::trunc(number))
        return QByteArray::number(qint64(number));
    return DoubleToString(number).toLatin1();
}

int RadixDigitValue(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    // Setting bit 0x20 turns capitals into small letters; other characters land outside 0 to 25.
    const int letter = (character | 0x20) - 'a';
    return letter >= 0 && letter < 26 ? letter + 10 : kNoDigit;
}

Parsed<int> ParseInteger(QByteArrayView text, bool prefixes)
{
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        text = text.sliced(1);
    if (text.isEmpty())
        return {};
    if (prefixes && (text.startsWith("0x") || text.startsWith("0X")))
        return ReadDigits(text.sliced(2), 16, negative);
    // With prefixes "010" is 8. "09" stops at the 9 and fails, which leaves it to the
    // floating-point reading in ParseNumber. A point rules out octal, so "017.5" yields 17 and not
    // 15 as the value of its start.
    const bool isOctal = prefixes && text.startsWith('0') && !text.contains('.');
    return ReadDigits(text, isOctal ? 8 : 10, negative);
}

Parsed<double> ParseNumber(QByteArrayView text, bool prefixes)
{
    // Whole numbers beyond the int range, such as "3000000000", fail here and are read as floating
    // point below.
    if (const Parsed<int> integer = ParseInteger(text, prefixes); integer.ok)
        return {double(integer.value), true};
    if (text.compare("NaN", Qt::CaseInsensitive) == 0)
        return {kNotANumber, true};
    if (text == QByteArrayView("Infinity") || text == QByteArrayView("-Infinity"))
        return {text.startsWith('-') ? -HUGE_VAL : HUGE_VAL, true};
    qsizetype length = 0;
    const double value = StringToDouble(QString::fromLatin1(text), &length);
    // Latin-1 gives one character per byte, so the length read can be compared with the size of
    // the text.
    return {value, length > 0 && length == text.size()};
}

bool ToBoolean(QByteArrayView text)
{
    if (const Parsed<double> number = ParseNumber(text, true); number.ok)
        return number.value != 0;
    return text.compare("true", Qt::CaseInsensitive) == 0 || text.compare("yes", Qt::CaseInsensitive) == 0;
}

int32_t TruncateToInt32(double number)
{
    // Going through 64 bits makes large numbers wrap: 4294967297 gives 1. NaN, infinities and
    // anything from 2^63 up give 0, because converting them would be undefined.
    return std::abs(number) < 0x1p63 ? int32_t(int64_t(number)) : 0;
}

QString TextToCodes(const QByteArray& text, TextUnits units)
{
    if (units == TextUnits::Utf16)
        return Utf8ToWide(text);
    if (units == TextUnits::Bytes || !IsDoubleByteCodePage())
        return QString::fromLatin1(QByteArrayView(text));
    QString codes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        unsigned code = uint8_t(text[i]);
        // A lead byte at the very end has no partner and becomes a code of its own.
        if (i + 1 < text.size() && IsAnsiLeadByte(uint8_t(code)))
            code = code << 8 | uint8_t(text[++i]);
        codes += QChar(char16_t(code));
    }
    return codes;
}

QByteArray CodesToText(QStringView codes, TextUnits units)
{
    if (units == TextUnits::Utf16)
        return WideToUtf8(codes);
    QByteArray text;
    for (const QChar code : codes) {
        // The high byte is written only for multibyte text, where 0x82A0 gives two bytes. With
        // Bytes it is dropped.
        if (code.row() != 0 && units == TextUnits::Multibyte)
            text += char(code.row());
        text += char(code.cell());
    }
    return text;
}

int TextLength(const QByteArray& text, TextUnits units)
{
    return int(TextToCodes(text, units).size());
}

QByteArray TextSubstring(const QByteArray& text, int start, int count, TextUnits units)
{
    const QString codes = TextToCodes(text, units);
    // Without the clamp, mid() would take a negative start off the count: start -2 with count 5
    // would give 3 characters instead of 5.
    return CodesToText(QStringView(codes).mid(std::clamp<qsizetype>(start, 0, codes.size()), count), units);
}

int ScriptRandom::Next(int range)
{
    // The state advances even when the range is invalid. A nonzero state stays nonzero, since an
    // odd one gets its top bit set (1 becomes 0xA3000000), while 0 would stay 0; Seed therefore
    // replaces 0 by 1.
    m_state = (m_state >> 1) ^ (m_state & 1 ? 0xA3000000 : 0);
    if (range <= 0)
        return 0;
    const uint32_t x = Scramble(m_state * 71);
    // The arithmetic is unsigned and meant to wrap; another width or order of steps would change
    // the sequence for a given seed.
    const uint32_t y = (((x * x * 15731 + 789221) * x - 771171059) & 0x7FFFFFFF) + x;
    return int(Scramble(y) & 0x7FFFFFFF) % range;
}

} // namespace zanvo
