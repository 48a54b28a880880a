#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>

namespace zanvo {

enum class ValueType : int8_t { String = 0, Null = 2, Undefined = 3, Boolean = 5, Number = 6, Integer = 7 };

// Scripts cannot build a longer text.
constexpr qsizetype kMaxScriptTextLength = 1 << 24;
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// A value of a running script. Numbers are kept as their text, objects as a text that names them in the registry.
struct ScriptValue {
    QByteArray text;
    ValueType type = ValueType::Undefined;

    static ScriptValue String(QByteArray text) { return {std::move(text), ValueType::String}; }
    static ScriptValue Null() { return {{}, ValueType::Null}; }
    static ScriptValue Number(double number);
    static ScriptValue Integer(int number) { return {QByteArray::number(number), ValueType::Integer}; }
    // "1" or "0". ScriptEngine::Boolean spells it for the movie's version.
    static ScriptValue Flag(bool truth) { return {truth ? "1" : "0", ValueType::Boolean}; }
    static ScriptValue Reference(uint32_t objectId);

    bool operator==(const ScriptValue&) const = default;
    bool IsString() const { return type == ValueType::String; }
    bool IsNumber() const { return type == ValueType::Number || type == ValueType::Integer; }
    bool IsNullOrUndefined() const { return type == ValueType::Null || type == ValueType::Undefined; }
    // Old movies write an invalid number as "-0".
    bool IsNaNText() const { return IsNumber() && text == "-0"; }
};

// 0 unless the text has the form of a reference.
uint32_t ReferencedObjectId(QByteArrayView text);

// When only the start of a text is a number, `ok` is false and `value` is what that start is worth.
template <class T>
struct Parsed {
    T value = 0;
    bool ok = false;

    T Or(T fallback) const { return ok ? value : fallback; }
};

QByteArray FormatNumber(double number);
// With `prefixes`, "0x" starts a hexadecimal number and "0" an octal one.
Parsed<int> ParseInteger(QByteArrayView text, bool prefixes);
Parsed<double> ParseNumber(QByteArrayView text, bool prefixes);
// 36 or more for a character that is no digit in any radix.
int RadixDigitValue(char character);
bool ToBoolean(QByteArrayView text);
// Truncates, and keeps the low 32 bits.
int32_t TruncateToInt32(double number);

// How a text is divided into characters.
enum class TextUnits { Bytes, Multibyte, Utf16 };

int TextLength(const QByteArray& text, TextUnits units);
// A negative count takes the rest.
QByteArray TextSubstring(const QByteArray& text, int start, int count, TextUnits units);
// One code for each character; that of a double-byte character is lead byte * 256 + trail byte.
QString TextToCodes(const QByteArray& text, TextUnits units);
QByteArray CodesToText(QStringView codes, TextUnits units);

// The generator behind the random() of scripts.
class ScriptRandom {
public:
    bool IsSeeded() const { return m_state != 0; }
    void Seed(uint32_t seed) { m_state = seed != 0 ? seed : 1; }
    // 0 to range - 1; 0 for a range below 1.
    int Next(int range);

private:
    uint32_t m_state = 0;
};

} // namespace zanvo
