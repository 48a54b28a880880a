#pragma once

#include "platform/SmartHandle.h"

#include <QStringList>

#include <concepts>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace zanvo {

class CArchive;
class CZSObjectBase;
class CZSScope;
class CZSValue;

using ScriptObjectHandle = CSmartHandle<CZSObjectBase>;
using ScriptArguments = std::vector<CZSValue>;

// False while a version 4 movie is compiled: texts then read leniently as numbers and booleans print as 1 and 0.
inline thread_local bool ScriptSwf5Semantics = true;

// Sets ScriptSwf5Semantics for one run.
class ScriptSemanticsScope {
public:
    explicit ScriptSemanticsScope(bool swf5) : m_saved(std::exchange(ScriptSwf5Semantics, swf5)) {}
    ~ScriptSemanticsScope() { ScriptSwf5Semantics = m_saved; }
    Q_DISABLE_COPY_MOVE(ScriptSemanticsScope)

private:
    bool m_saved;
};

// A value of the script language inside the editor. Reading it in another form never changes it; the costly
// conversions are kept, so that a value read again in the same form is not converted again.
class CZSValue {
public:
    // The numbers are stored in files.
    enum class Kind : std::uint8_t { Undefined = 0, String = 1, Number = 2, Integer = 4, Boolean = 8, Object = 0x10 };

    static const CZSValue Undefined;
    static const CZSValue Null;

    CZSValue() = default;
    CZSValue(double number) : m_value(number) {}
    CZSValue(int integer) : m_value(integer) {}
    CZSValue(std::same_as<bool> auto boolean) : m_value(boolean) {}
    CZSValue(QString text) : m_value(std::move(text)) {}
    CZSValue(const char16_t* text) : m_value(QString::fromUtf16(text)) {}
    template <class Object>
    CZSValue(CSmartHandle<Object> object) : m_value(ScriptObjectHandle(std::move(object)))
    {
    }

    // An integer when it fits 32 bits, else a number.
    static CZSValue FromWideInteger(std::int64_t integer);
    // A number, with rounding dust around zero swept away.
    static CZSValue Snapped(double number);

    Kind GetKind() const;
    bool IsUndefined() const { return GetKind() == Kind::Undefined; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsInteger() const { return GetKind() == Kind::Integer; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    bool IsBoolean() const { return GetKind() == Kind::Boolean; }
    bool IsObject() const { return GetKind() == Kind::Object; }
    bool IsNullObject() const { return IsObject() && !ToObject(); }

    // Keep the conversion of a number or integer into text, and of a text into a number by each rule and into an
    // integer (which is also its truth as a setting). Each returns at once when its form is kept already.
    void EnsureString() const;
    void EnsureNumber() const;
    void EnsureNumberLenient() const;
    void EnsureInt() const;
    void EnsureBool() const { EnsureInt(); }

    // Keeps the text of a number or an integer ready for the reads to come; always true.
    bool PrepareString() const;
    QString ToString() const;
    double ToNumber() const { return ToNumber(ScriptSwf5Semantics); }
    // A text that is not wholly a number reads as NaN when strict, else as its leading number.
    double ToNumber(bool strict) const;
    int ToInt() const;
    // As a setting: a text counts by its leading integer.
    bool ToBool() const;
    // As a condition, the way a playing movie tests it.
    bool IsTrue() const;
    // Empty for everything but a live object.
    ScriptObjectHandle ToObject() const;
    QString GetTypeOf() const;

    // The exact forms of numbers, integers and booleans; other kinds have none.
    std::optional<double> MakeNumeric() const;
    std::optional<int> TryMakeInt() const;
    // Only for a boolean, and for an integer or a number that is exactly 0 or 1.
    std::optional<bool> TryMakeBool() const;

    // Same kind and same value, so 1 and 1.0 differ.
    bool operator==(const CZSValue& other) const;
    bool LooseEquals(const CZSValue& other) const;
    bool StrictEquals(const CZSValue& other) const;
    // Texts by their UTF-16 units, integers as integers, anything else as numbers; false for a pair that is not
    // ordered.
    bool IsLess(const CZSValue& other) const;
    CZSValue LogicalNot() const;
    CZSValue Add(const CZSValue& right) const;

    bool GetProperty(const QString& name, CZSValue& value, bool ownOnly = false) const;
    CZSValue Get(const QString& name) const;
    bool ListPropertyNames(QStringList& names) const;
    CZSValue Call(CZSScope* scope, const ScriptArguments& arguments) const;

    // Stores one level of an object; objects inside it become null.
    void Serialize(CArchive& archive) const;
    void Deserialize(CArchive& archive);

private:
    enum Converted : std::uint8_t { kText = 1, kStrictNumber = 2, kLenientNumber = 4, kInteger = 8 };

    std::variant<std::monostate, QString, double, int, bool, ScriptObjectHandle> m_value;
    // Forms computed from m_value; only the ones whose bit is set in m_converted hold anything.
    mutable QString m_text;
    mutable double m_strictNumber = 0;
    mutable double m_lenientNumber = 0;
    mutable int m_integer = 0;
    mutable std::uint8_t m_converted = 0;

    // Reads a text into `form` once.
    template <class Form, class Read>
    void KeepReading(Converted bit, Form& form, Read read) const
    {
        const auto* text = std::get_if<QString>(&m_value);
        if (!text || (m_converted & bit))
            return;
        form = read(*text);
        m_converted |= bit;
    }
};

} // namespace zanvo
