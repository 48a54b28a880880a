/*
 * Converts script values to text, numbers and booleans and compares them. A value carries a text
 * and a type, and the conversions mostly interpret the text, after replacing an object reference
 * by the object's string form where text is wanted. The version of the root movie and the
 * dialect's standardObjects decide how undefined, null and failed parses come out, so the same
 * value can convert differently in two movies.
 */
#include "player/Player.h"
#include "player/movie/ByteText.h"
#include "player/script/ScriptEngine.h"

namespace zanvo {
namespace {

constexpr int kFirstCaseSensitiveVersion = 7;
// From here on undefined is no longer an empty text and 0.
constexpr int kFirstStrictVersion = 7;

// Text that does not parse as an integer counts as 0 and is therefore false.
bool IsTrueText(const QByteArray& text, bool prefixes)
{
    return ParseInteger(text, prefixes).Or(0) != 0;
}

} // namespace

TextUnits ScriptEngine::Units(bool multibyte) const
{
    return IsUnicode() ? TextUnits::Utf16 : multibyte ? TextUnits::Multibyte : TextUnits::Bytes;
}

QString ScriptEngine::ToWide(QByteArrayView text) const
{
    return m_player.DecodeText(text);
}

QByteArray ScriptEngine::ToBytes(QStringView text) const
{
    return WideToText(text, IsUnicode());
}

bool ScriptEngine::MatchesCase() const
{
    // Fixed once the global object exists, because names stored under one rule might not be found
    // under the other. Until then it is worked out afresh.
    return m_global ? m_matchesCase : m_dialect->standardObjects && Version() >= kFirstCaseSensitiveVersion;
}

bool ScriptEngine::NamesEqual(QByteArrayView a, QByteArrayView b) const
{
    // Goes by the version alone, without asking the dialect as MatchesCase does.
    return a.size() == b.size() &&
           a.compare(b, Version() < kFirstCaseSensitiveVersion ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

ScriptValue ScriptEngine::Boolean(bool truth) const
{
    return truth || !HasObjects() ? ScriptValue::Flag(truth) : ScriptValue{{}, ValueType::Boolean};
}

QByteArray ScriptEngine::PlainText(const QByteArray& text)
{
    SObjectInstance* object = Resolve({text});
    return object ? object->StringForm() : text;
}

QByteArray ScriptEngine::ValueToText(const ScriptValue& value)
{
    if (HasObjects() && value.type == ValueType::Boolean)
        return IsTrueText(value.text, IsUnicode()) ? "true" : "false";
    if (HasObjects() && value.type == ValueType::Null)
        return "null";
    return PlainText(value.text);
}

QByteArray ScriptEngine::TextOf(const ScriptValue& value)
{
    if (!m_dialect->standardObjects)
        return PlainText(value.text);
    return value.type == ValueType::Undefined && Version() >= kFirstStrictVersion ? "undefined" : ValueToText(value);
}

double ScriptEngine::ValueToNumber(const ScriptValue& value) const
{
    if (m_dialect->standardObjects && value.IsNullOrUndefined())
        return Version() >= kFirstStrictVersion ? kNotANumber : 0;
    // Comes before parsing, because such an object supplies its own number; an object without
    // native data is parsed by its text.
    if (const SObjectInstance* object = Resolve(value); object && object->GetNativeData())
        return object->GetNativeData()->GetNumber(*this);
    const Parsed<double> number = ParseNumber(value.text, IsUnicode());
    // A string that fails to parse is not a number from version 5 on. In older movies, and for
    // other types, whatever the parser left is used.
    return !number.ok && value.IsString() && HasObjects() ? kNotANumber : number.value;
}

// Null and undefined equal each other and nothing else. Two objects are equal only if they are the
// same reference. Otherwise booleans become 1 or 0 and objects their string form; two strings then
// compare as text and other pairs as numbers. So true equals the string "1", as both sides give 1.
bool ScriptEngine::LooseEquals(const ScriptValue& a, const ScriptValue& b)
{
    if (a.IsNullOrUndefined() || b.IsNullOrUndefined())
        return a.IsNullOrUndefined() && b.IsNullOrUndefined();
    if (Resolve(a) && Resolve(b))
        return a.text == b.text;

    const auto comparable = [this](const ScriptValue& value) {
        return value.type == ValueType::Boolean ? ScriptValue::Integer(IsTrueText(value.text, IsUnicode()))
                                                : ScriptValue{PlainText(value.text), value.type};
    };
    const ScriptValue left = comparable(a);
    const ScriptValue right = comparable(b);
    if (left.IsString() && right.IsString())
        return left.text == right.text;
    const auto number = [this](const ScriptValue& value) {
        // What is not a number never equals anything, so neither unparsable text nor "-0" matches
        // here, even against itself.
        return value.text == "-0" ? kNotANumber : ParseNumber(value.text, IsUnicode()).Or(kNotANumber);
    };
    return number(left) == number(right);
}

} // namespace zanvo
