#include "platform/NumberText.h"
#include "platform/names/TargetPath.h"
#include "script/builtins/BuiltinCall.h"
#include "script/objects/ZSArray.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSScope.h"
#include "script/tree/Access.h"

namespace zanvo {

namespace {

// Objects outlive the round that made them, so they count for more than a round.
constexpr int kObjectCost = 10;

CZSGlobal* GlobalOf(const CScriptCodeContext& context)
{
    return context.scope ? context.scope->GetGlobal() : CZSGlobal::GetGlobal().get();
}

} // namespace

bool CScript_Method::IsConstant(const CScriptCodeContext* context) const
{
    return IsComplete() && IsPureBuiltin(GetCalleeName(), GetArgCount(), context) &&
           std::ranges::all_of(m_arguments, [=](const ScriptNode& argument) { return argument->IsConstant(context); });
}

QString CScript_Method::GetStaticType(const CScriptCodeContext* context) const
{
    if (!IsComplete())
        return {};
    const QString name = GetCalleeName();
    if (name == kArrayInitialiserName)
        return ScriptType::Array;
    if (name == kObjectInitialiserName)
        return ScriptType::Object;
    if (name.isEmpty() || m_arguments.empty())
        return GetBuiltinResultType(name, context);
    if (m_operand1->IsNew())
        return ResolveTargetPath(m_arguments.front()->GetTargetPath(context));
    if (ScriptNamesEqualIn(name, u"getProperty", context))
        return m_arguments.back()->GetStaticType(context);
    if (ScriptNamesEqualIn(name, u"concat", context) || ScriptNamesEqualIn(name, u"slice", context)) {
        const QString type = m_arguments.front()->GetStaticType(context);
        return type == ScriptType::Array || type == ScriptType::String ? type : QString();
    }
    return GetBuiltinResultType(name, context);
}

CZSValue CScript_Method::EvaluateOn(CScriptCodeContext& context, const QString&, const ScriptNode& object) const
{
    if (!IsComplete() || m_operand1->IsNew())
        return {};
    const QString name = GetCalleeName();
    if (name == kArrayInitialiserName)
        return EvaluateArrayInitialiser(context);
    if (name == kObjectInitialiserName)
        return EvaluateObjectInitialiser(context);
    if (std::optional<CZSValue> value = EvaluateBuiltinCall(*this, object, m_arguments, context))
        return Afford(context, KeptByMovie(*value, context));
    return CallObjectModel(context, object);
}

// Both initialisers go from last to first, as a playing movie does; it decides the order of enumeration.
CZSValue CScript_Method::EvaluateArrayInitialiser(CScriptCodeContext& context) const
{
    if (!Spend(context, kObjectCost + std::ssize(m_arguments)))
        return {};
    const auto array = MakeScriptObject<CZSArray>(GlobalOf(context));
    for (int index = GetArgCount() - 1; index >= 0; --index)
        array->SetProperty(IntToString(index), m_arguments[index]->Evaluate(context));
    return array;
}

CZSValue CScript_Method::EvaluateObjectInitialiser(CScriptCodeContext& context) const
{
    if (GetArgCount() % 2 != 0 || !Spend(context, kObjectCost + std::ssize(m_arguments)))
        return {};
    const auto object = MakeScriptObject<CZSObject>(GlobalOf(context));
    // A key that is not a name leaves the object empty.
    for (std::size_t key = 0; key < m_arguments.size(); key += 2) {
        if (!m_arguments[key]->IsId())
            return object;
    }
    for (std::size_t end = m_arguments.size(); end > 0; end -= 2)
        object->SetProperty(m_arguments[end - 2]->GetTokenText(), m_arguments[end - 1]->Evaluate(context));
    return object;
}

CZSValue CScript_Method::CallObjectModel(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptArguments values;
    for (const ScriptNode& argument : m_arguments)
        values.push_back(argument->Evaluate(context));
    const QString name = m_operand1->IsId() ? GetCalleeName() : m_operand1->Evaluate(context).ToString();
    if (!object)
        return context.scope ? context.scope->CallFunction(name, values) : CZSValue();
    const ScriptObjectHandle target = object->Evaluate(context).ToObject();
    return target ? target->CallMethod(context.scope, name, values) : CZSValue();
}

} // namespace zanvo
