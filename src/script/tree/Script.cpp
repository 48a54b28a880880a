#include "script/tree/Script.h"

#include "script/lexer/ScriptSource.h"
#include "script/objects/ZSObjectBase.h"
#include "script/objects/ZSScope.h"
#include "swf/Swf.h"

#include <QScopedValueRollback>

#include <cmath>

namespace zanvo {

namespace {

constexpr int kCaseSensitiveNamesVersion = 7;

int CompareNames(QStringView a, QStringView b, bool ignoreCase)
{
    return a.compare(b, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

bool Widens(const QString& actual, const QString& wanted)
{
    return wanted == ScriptType::Object || (wanted == ScriptType::Number && IsNumericTypeName(actual)) ||
           (wanted == ScriptType::Int && actual == ScriptType::Uint);
}

} // namespace

int ScriptNamesCompare(QStringView a, QStringView b, const CSwf* writer)
{
    return CompareNames(a, b, writer && writer->GetVersion() < kCaseSensitiveNamesVersion);
}

bool ScriptNamesEqual(QStringView a, QStringView b, const CSwf* writer)
{
    return ScriptNamesCompare(a, b, writer) == 0;
}

bool ScriptNamesEqualIn(QStringView a, QStringView b, const CScriptCodeContext* context)
{
    // The context keeps its writer's version, also where a scan runs without the writer itself.
    return CompareNames(a, b, context && context->TargetsVersionBelow(kCaseSensitiveNamesVersion)) == 0;
}

bool IsNumericTypeName(const QString& type)
{
    return type == ScriptType::Number || type == ScriptType::Int || type == ScriptType::Uint;
}

CZSValue ScriptPlace::Load(const CScriptCodeContext& context) const
{
    if (object)
        return object->Get(name);
    return context.scope ? context.scope->GetValue(name) : CZSValue();
}

void ScriptPlace::Store(const CScriptCodeContext& context, const CZSValue& value) const
{
    if (!context.scope || !context.valid)
        return;
    if (!object)
        context.scope->Assign(name, value);
    else if (const ScriptObjectHandle holder = object->ToObject())
        holder->SetProperty(name, value);
}

void CScript::SetStatementText(const CScriptPositionInfo& position, const QString& text)
{
    m_text = IDS_SCRIPT_LOCATION(position.fileName, position.fileLine, ShortenForMessage(text));
    m_textMarked = false;
}

ScriptNode CScript::Adopt(ScriptNode operand)
{
    if (operand)
        m_height = std::max(m_height, operand->m_height + 1);
    return operand;
}

ScriptNodes CScript::Adopt(ScriptNodes operands)
{
    for (const ScriptNode& operand : operands)
        Adopt(operand);
    return operands;
}

bool CScript::IsOfType(const CScriptCodeContext* context, const QString& type) const
{
    return CScript::IsOfEitherType(context, type, type);
}

bool CScript::IsOfEitherType(const CScriptCodeContext* context, const QString& a, const QString& b) const
{
    const QString actual = GetStaticType(context);
    if (actual.isEmpty() || actual == a || actual == b)
        return true;
    if (actual == ScriptType::Void || a == ScriptType::Void || b == ScriptType::Void)
        return false;
    return (a.isEmpty() && b.isEmpty()) || Widens(actual, a) || Widens(actual, b);
}

bool CScript::CanBeBooleanOrNumber(const CScriptCodeContext* context) const
{
    return IsOfEitherType(context, ScriptType::Boolean, ScriptType::Number);
}

QString CScript::GetName(CScriptCodeContext& context) const
{
    Fail(context, IDS_SCRIPT_NOT_A_TARGET);
    return {};
}

CZSValue CScript::Evaluate(CScriptCodeContext& context) const
{
    Fail(context, IDS_SCRIPT_CANNOT_EVALUATE);
    return {};
}

CZSValue CScript::EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    const CZSValue holder = object->Evaluate(context);
    if (!holder.IsObject())
        return {};
    CZSScope scope;
    scope.SetThis(holder.ToObject());
    const QScopedValueRollback<CZSScope*> inObject(context.scope, &scope);
    return Evaluate(context);
}

CZSValue CScript::EvaluateDetached() const
{
    CScriptCodeContext context;
    return EvaluateWithoutScope(context);
}

CZSValue CScript::EvaluateWithoutScope(CScriptCodeContext& context) const
{
    const QScopedValueRollback<CZSScope*> noScope(context.scope, nullptr);
    return Evaluate(context);
}

CZSValue CScript::EvaluateOn(CScriptCodeContext& context, const QString&, const ScriptNode& object) const
{
    return object ? EvaluateInObject(context, object) : Evaluate(context);
}

CZSValue CScript::EvaluateNamed(CScriptCodeContext& context, const QString&) const
{
    return Evaluate(context);
}

void CScript::AssignValue(CScriptCodeContext& context, const CZSValue& value) const
{
    // Without a scope there is nowhere to store, so the node is not evaluated either.
    if (!context.scope)
        return;
    Locate(context).Store(context, value);
}

ScriptPlace CScript::Locate(CScriptCodeContext& context) const
{
    return {Evaluate(context).ToString()};
}

ScriptPlace CScript::LocateInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return {GetName(context), object->Evaluate(context)};
}

bool CScript::Spend(CScriptCodeContext& context, qsizetype cost) const
{
    if (cost > context.evaluationBudget)
        Fail(context, IDS_SCRIPT_EVALUATION_TOO_LONG);
    else
        context.evaluationBudget -= static_cast<int>(cost);
    return context.valid;
}

bool IsTrueFor(const CZSValue& value, const CScriptCodeContext& context)
{
    constexpr int kTextTruthVersion = 7;
    if (context.version <= 0 || value.IsObject() || value.IsUndefined())
        return value.IsTrue();
    if (value.IsString() && !context.TargetsVersionBelow(kTextTruthVersion))
        return !value.ToString().isEmpty();
    const double number = value.ToNumber(!context.TargetsVersionBelow(5));
    return number != 0 && !std::isnan(number);
}

CZSValue ReadOperandFor(const CZSValue& value, bool asText, const CScriptCodeContext& context)
{
    constexpr int kUndefinedNaNVersion = 7;
    // Version 4 has no null: it is pushed as an empty text.
    if (context.TargetsVersionBelow(5))
        return value.IsNullObject() ? CZSValue(QString()) : value;
    if (context.version <= 0 || context.TargetsVersionBelow(kUndefinedNaNVersion))
        return value;
    if (value.IsUndefined())
        return asText ? CZSValue(QStringLiteral("undefined")) : CZSValue(std::numeric_limits<double>::quiet_NaN());
    if (value.IsNullObject() && !asText)
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

CZSValue KeptByMovie(const CZSValue& value, const CScriptCodeContext& context)
{
    constexpr int kKeptDigits = 15;
    if (context.version <= 0 || value.GetKind() != CZSValue::Kind::Number || !std::isfinite(value.ToNumber()))
        return value;
    return QByteArray::number(value.ToNumber(), 'g', kKeptDigits).toDouble();
}

CZSValue CScript::Afford(CScriptCodeContext& context, CZSValue value) const
{
    constexpr qsizetype kCharactersPerUnit = 64;
    if (value.IsString() && !Spend(context, value.ToString().size() / kCharactersPerUnit))
        return {};
    return value;
}

} // namespace zanvo
