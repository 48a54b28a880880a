#pragma once

#include "script/tree/Script.h"

#include <bit>
#include <cstdint>

namespace zanvo {

// A value written out in the script.
class CScript_Literal : public CScript {
public:
    const CZSValue& GetValue() const { return m_value; }

    QString GetTokenText() const override { return m_value.ToString(); }
    bool IsLiteral() const override { return true; }
    bool IsSideEffectFree() const override { return true; }
    bool IsConstant(const CScriptCodeContext*) const override { return true; }
    CZSValue Evaluate(CScriptCodeContext&) const override { return m_value; }
    // One push of the value when a value is wanted, else nothing.
    int Emit(CScriptCodeContext& context) const override;
    // A literal reads the same in every clip, so no target is switched for it.
    int EmitInTargetPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const override;

protected:
    explicit CScript_Literal(CZSValue value) : m_value(std::move(value)) {}

private:
    CZSValue m_value;
};

// A numeric literal, or one of the Math constants.
class CScript_Number : public CScript_Literal {
public:
    explicit CScript_Number(int integer) : CScript_Literal(integer) {}
    explicit CScript_Number(double number) : CScript_Literal(number) {}

    bool IsNumber() const override { return true; }
    QString GetStaticType(const CScriptCodeContext*) const override;
    int EmitNegated(CScriptCodeContext& context) const override;
};

// One of the Math constants, held as the exact double whose bits are given.
template <std::uint64_t kBits>
class ScriptMathConstant final : public CScript_Number {
public:
    ScriptMathConstant() : CScript_Number(std::bit_cast<double>(kBits)) {}
};

using CScript_PI = ScriptMathConstant<0x400921FB54442D18>;
using CScript_E = ScriptMathConstant<0x4005BF0A8B145769>;
using CScript_LN2 = ScriptMathConstant<0x3FE62E42FEFA39EF>;
using CScript_LN10 = ScriptMathConstant<0x40026BB1BBB55516>;
using CScript_LOG2E = ScriptMathConstant<0x3FF71547652B82FE>;
using CScript_LOG10E = ScriptMathConstant<0x3FDBCB7B1526E50E>;
using CScript_SQRT2 = ScriptMathConstant<0x3FF6A09E667F3BCD>;
using CScript_SQRT1_2 = ScriptMathConstant<0x3FE6A09E667F3BCD>;

// A quoted text.
class CScript_String : public CScript_Literal {
public:
    explicit CScript_String(const QString& text) : CScript_Literal(text) {}

    bool IsString() const override { return true; }
    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::String; }
};

// The word `newline`: one line feed.
class CScript_Newline final : public CScript_String {
public:
    CScript_Newline() : CScript_String(QStringLiteral("\n")) {}
};

// The word `tab`: one tab character.
class CScript_Tab final : public CScript_String {
public:
    CScript_Tab() : CScript_String(QStringLiteral("\t")) {}
};

// `true` or `false`.
class CScript_Boolean : public CScript_Literal {
public:
    QString GetTokenText() const override { return GetValue().ToBool() ? "true" : "false"; }
    bool IsBoolean() const override { return true; }
    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::Boolean; }
    int EmitNegated(CScriptCodeContext& context) const override;

protected:
    explicit CScript_Boolean(bool value) : CScript_Literal(value) {}
};

class CScript_True final : public CScript_Boolean {
public:
    CScript_True() : CScript_Boolean(true) {}
};

class CScript_False final : public CScript_Boolean {
public:
    CScript_False() : CScript_Boolean(false) {}
};

// `null`, which fits every type but numbers and booleans.
class CScript_Null : public CScript_Literal {
public:
    CScript_Null() : CScript_Literal(CZSValue::Null) {}

    QString GetTokenText() const override { return {}; }
    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::Object; }
    bool IsOfType(const CScriptCodeContext*, const QString& type) const override;
    bool IsOfEitherType(const CScriptCodeContext* context, const QString& a, const QString& b) const override;
    int EmitNegated(CScriptCodeContext& context) const override;
};

// `undefined`.
class CScript_Undefined : public CScript_Literal {
public:
    CScript_Undefined() : CScript_Literal({}) {}

    QString GetTokenText() const override { return {}; }
    bool IsUndefined() const override { return true; }
    int EmitNegated(CScriptCodeContext& context) const override;
};

// What a `const` stands for: its initial value, computed once, under the static type of the initialiser.
class CScript_Constant : public CScript_Literal {
public:
    CScript_Constant(CZSValue value, QString type) : CScript_Literal(std::move(value)), m_type(std::move(type)) {}

    QString GetStaticType(const CScriptCodeContext*) const override { return m_type; }

private:
    QString m_type;
};

// The literal for a word such as PI; null for other words.
ScriptNode MakeMathConstant(QStringView name);

} // namespace zanvo
