/*
 * Converts, compares and adds script values, each of which holds one kind of data at a time. Text
 * made from a number, and numbers read from a text, are kept beside the value and marked in
 * m_converted, even by const methods. Objects are reached through ToObject, which turns a
 * destroyed object into null, so the other methods treat both alike. Comparisons and Add choose by
 * kind first and otherwise fall back to text or number.
 */
#include "script/objects/ZSValue.h"

#include "platform/NumberText.h"
#include "script/objects/ZSObjectBase.h"

#include <cmath>
#include <limits>

namespace zanvo {

namespace {

// Keeps the low 32 bits of the whole part: 3000000000 gives -1294967296 and -1.5 gives -1. fmod
// first brings the number within reach of int64; infinities and NaN give 0.
int WrapToInt(double number)
{
    constexpr double kRange = 4294967296.0;
    return std::isfinite(number) ? static_cast<int>(static_cast<std::int64_t>(std::fmod(number, kRange))) : 0;
}

double ReadWholeNumber(const QString& text)
{
    qsizetype length = 0;
    const double number = StringToDouble(text, &length);
    // The entire text has to be used up: if only 2 of the 4 characters of "12px" are read, the
    // result is NaN.
    return length == text.size() ? number : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

const CZSValue CZSValue::Undefined;
const CZSValue CZSValue::Null = ScriptObjectHandle();

CZSValue CZSValue::FromWideInteger(std::int64_t integer)
{
    return std::in_range<int>(integer) ? CZSValue(static_cast<int>(integer)) : CZSValue(static_cast<double>(integer));
}

CZSValue CZSValue::Snapped(double number)
{
    constexpr double kDust = 1e-10;
    // Clears rounding residue: 0.1 + 0.2 - 0.3 leaves about 5.6e-17 and gives 0. A genuine result
    // as small as 1e-11 becomes 0 too.
    return std::abs(number) < kDust ? 0.0 : number;
}

CZSValue::Kind CZSValue::GetKind() const
{
    // Must follow the order of the alternatives in m_value, whose index picks the entry.
    constexpr Kind kKinds[] = {Kind::Undefined, Kind::String, Kind::Number, Kind::Integer, Kind::Boolean, Kind::Object};
    return kKinds[m_value.index()];
}

void CZSValue::EnsureString() const
{
    if (m_converted & kText)
        return;
    if (const auto* number = std::get_if<double>(&m_value))
        m_text = DoubleToString(*number);
    else if (const auto* integer = std::get_if<int>(&m_value))
        m_text = IntToString(*integer);
    else
        return; // a boolean's text follows the version, an object's its current state
    m_converted |= kText;
}

void CZSValue::EnsureNumber() const
{
    // The strict and lenient readings are kept apart because a text that gives NaN here may give a
    // number there.
    KeepReading(kStrictNumber, m_strictNumber, ReadWholeNumber);
}

void CZSValue::EnsureNumberLenient() const
{
    KeepReading(kLenientNumber, m_lenientNumber, [](const QString& text) { return StringToDouble(text); });
}

void CZSValue::EnsureInt() const
{
    KeepReading(kInteger, m_integer, [](const QString& text) { return StringToInt(text); });
}

bool CZSValue::PrepareString() const
{
    if (!IsString())
        EnsureString();
    return true;
}

QString CZSValue::ToString() const
{
    switch (GetKind()) {
    case Kind::Undefined: break;
    case Kind::String: return std::get<QString>(m_value);
    case Kind::Number:
    case Kind::Integer: EnsureString(); return m_text;
    case Kind::Boolean:
        // Without version 5 semantics a boolean reads as 1 or 0.
        if (!ScriptSwf5Semantics)
            return IntToString(ToInt());
        return std::get<bool>(m_value) ? "true" : "false";
    case Kind::Object:
        if (const ScriptObjectHandle object = ToObject())
            return object->ToString();
        return "null";
    }
    return {};
}

double CZSValue::ToNumber(bool strict) const
{
    // Undefined and objects have no numeric form and count as 0.
    if (!IsString())
        return MakeNumeric().value_or(0);
    if (strict) {
        EnsureNumber();
        return m_strictNumber;
    }
    EnsureNumberLenient();
    return m_lenientNumber;
}

int CZSValue::ToInt() const
{
    if (!IsString())
        return WrapToInt(MakeNumeric().value_or(0));
    EnsureInt();
    return m_integer;
}

bool CZSValue::ToBool() const
{
    EnsureBool();
    return IsString() ? m_integer != 0 : IsTrue();
}

bool CZSValue::IsTrue() const
{
    // NaN differs from 0, so it counts as true.
    return IsObject() ? !IsNullObject() : ToNumber() != 0;
}

ScriptObjectHandle CZSValue::ToObject() const
{
    const auto* object = std::get_if<ScriptObjectHandle>(&m_value);
    return object && IsLive(*object) ? *object : nullptr;
}

QString CZSValue::GetTypeOf() const
{
    switch (GetKind()) {
    case Kind::Undefined: break;
    case Kind::String: return "string";
    case Kind::Number:
    case Kind::Integer: return "number";
    case Kind::Boolean: return "boolean";
    case Kind::Object:
        if (const ScriptObjectHandle object = ToObject())
            return object->IsFunction() ? "function" : "object";
        return "null";
    }
    return "undefined";
}

std::optional<double> CZSValue::MakeNumeric() const
{
    switch (GetKind()) {
    case Kind::Number: return std::get<double>(m_value);
    case Kind::Integer: return std::get<int>(m_value);
    case Kind::Boolean: return std::get<bool>(m_value) ? 1 : 0;
    default: return std::nullopt;
    }
}

std::optional<int> CZSValue::TryMakeInt() const
{
    const std::optional<double> number = MakeNumeric();
    // Only a number that survives the wrap unchanged is an int: 3.0 gives 3, while 2.5, 3000000000
    // and NaN give nothing.
    if (number && WrapToInt(*number) == *number)
        return WrapToInt(*number);
    return std::nullopt;
}

std::optional<bool> CZSValue::TryMakeBool() const
{
    if (const auto* boolean = std::get_if<bool>(&m_value))
        return *boolean;
    const std::optional<double> number = MakeNumeric();
    if (number && (*number == 0 || *number == 1))
        return *number == 1;
    return std::nullopt;
}

CZSValue CZSValue::LogicalNot() const
{
    if (const std::optional<bool> boolean = TryMakeBool())
        return !*boolean;
    if (const std::optional<int> integer = TryMakeInt())
        return *integer == 0;
    if (const std::optional<double> number = MakeNumeric())
        return *number == 0;
    // Of the texts only the empty one is false, as undefined and of the objects only null are.
    return IsUndefined() || IsNullObject() || (IsString() && std::get<QString>(m_value).isEmpty());
}

bool CZSValue::operator==(const CZSValue& other) const
{
    if (IsObject() && other.IsObject())
        return ToObject() == other.ToObject();
    // The variants must hold the same kind, so integer 1 and number 1.0 differ here, although
    // LooseEquals joins them. Undefined equals nothing, itself included.
    return !IsUndefined() && m_value == other.m_value;
}

bool CZSValue::IsLess(const CZSValue& other) const
{
    // Two texts compare by characters, so "10" is less than "9"; the text "10" against the integer
    // 9 compares as numbers.
    if (IsString() && other.IsString())
        return ToString() < other.ToString();
    if (IsInteger() && other.IsInteger())
        return ToInt() < other.ToInt();
    return ToNumber() < other.ToNumber();
}

bool CZSValue::LooseEquals(const CZSValue& other) const
{
    const bool isNothing = IsUndefined() || IsNullObject();
    const bool otherIsNothing = other.IsUndefined() || other.IsNullObject();
    // Version 4 has neither null nor undefined; the empty text stands for both.
    if (!ScriptSwf5Semantics && isNothing != otherIsNothing)
        return isNothing ? other.LooseEquals(QString()) : LooseEquals(QString());
    // Undefined and null equal each other, and here nothing else.
    if (isNothing || otherIsNothing)
        return isNothing == otherIsNothing;
    if (GetKind() == other.GetKind())
        return *this == other;
    if (IsObject() || other.IsObject())
        return ToString() == other.ToString();
    return ToNumber() == other.ToNumber();
}

bool CZSValue::StrictEquals(const CZSValue& other) const
{
    // The type names treat integer 1 and number 1.0 as one type, but part undefined from null,
    // which LooseEquals takes as equal.
    return GetTypeOf() == other.GetTypeOf() && LooseEquals(other);
}

CZSValue CZSValue::Add(const CZSValue& right) const
{
    // One text is enough to join both sides as text: 1 + "2" gives "12".
    if (IsString() || right.IsString())
        return QString(ToString() + right.ToString());
    // The sum is taken in 64 bits, so 2147483647 + 1 gives 2147483648 as a double instead of
    // overflowing.
    if (IsInteger() && right.IsInteger())
        return FromWideInteger(std::int64_t{ToInt()} + right.ToInt());
    return Snapped(ToNumber() + right.ToNumber());
}

bool CZSValue::GetProperty(const QString& name, CZSValue& value, bool ownOnly) const
{
    const ScriptObjectHandle object = ToObject();
    // Without a live object the value is left untouched, whereas CZSObjectBase::GetProperty resets
    // it to undefined when the name is missing.
    return object && object->GetProperty(name, value, ownOnly);
}

CZSValue CZSValue::Get(const QString& name) const
{
    const ScriptObjectHandle object = ToObject();
    return object ? object->Get(name) : CZSValue();
}

bool CZSValue::ListPropertyNames(QStringList& names) const
{
    // Cleared here because the object's method only appends; a value without a live object thus
    // gives an empty list.
    names.clear();
    const ScriptObjectHandle object = ToObject();
    if (object)
        object->ListPropertyNames(names);
    return object != nullptr;
}

CZSValue CZSValue::Call(CZSScope* scope, const ScriptArguments& arguments) const
{
    // This handle keeps the object alive while its code runs, even if the script drops every other
    // one.
    const ScriptObjectHandle object = ToObject();
    return object ? object->Call(scope, arguments) : CZSValue();
}

} // namespace zanvo
