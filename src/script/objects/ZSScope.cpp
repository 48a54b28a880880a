/*
 * Resolves names for running script code. Reading tries the word "this", then the locals, the
 * target and the global; assigning changes an existing local or else writes to the target. ForCall
 * gives a called method fresh locals and its own "this" but keeps the caller's target, and
 * CallFunction passes the present scope on as that caller.
 */
#include "script/objects/ZSScope.h"

#include "script/ScriptEvaluation.h"
#include "script/objects/ZSGlobal.h"

namespace zanvo {

CZSScope CZSScope::ForCall(const ScriptObjectHandle& self, const CZSScope* caller, CZSGlobal* global)
{
    CZSScope scope;
    scope.Init(self, caller ? caller->m_global : global);
    // Has to follow Init, which points the target at self.
    if (caller)
        scope.m_target = caller->m_target;
    return scope;
}

void CZSScope::SetThis(const ScriptObjectHandle& object)
{
    m_global = nullptr;
    m_this = m_target = object;
    m_locals.reset();
}

void CZSScope::Init(const ScriptObjectHandle& object, CZSGlobal* global)
{
    if (!global)
        m_globalHolder = CZSGlobal::GetGlobal();
    m_global = global;
    m_this = m_target = object;
    m_locals = std::make_shared<CZSObjectBase>(global);
}

ScriptObjectHandle CZSScope::Lookup(const QString& name, CZSValue& value) const
{
    // In a world that ignores case, "This" becomes "this" here and matches below.
    const QString key = m_global ? m_global->NormalizeName(name) : name;
    if (key == u"this" && IsLive(m_this)) {
        value = m_this;
        return m_this;
    }
    const ScriptObjectHandle global = m_global ? m_global->shared_from_this() : nullptr;
    for (const ScriptObjectHandle* holder : {&m_locals, &m_target, &global}) {
        if (IsLive(*holder) && (*holder)->GetProperty(key, value))
            return *holder;
    }
    // Without a live holder nothing has reset the value yet, and it would keep what the caller
    // passed in.
    value = {};
    return nullptr;
}

ScriptObjectHandle CZSScope::Assign(const QString& name, const CZSValue& value)
{
    if (IsLive(m_locals) && m_locals->SetProperty(name, value, true))
        return m_locals;
    if (IsLive(m_target) && m_target->SetProperty(name, value))
        return m_target;
    return nullptr;
}

CZSValue CZSScope::GetValue(const QString& name) const
{
    CZSValue value;
    Lookup(name, value);
    return value;
}

CZSValue CZSScope::CallFunction(const QString& name, const ScriptArguments& arguments)
{
    CZSValue function;
    // The value found is not used: CallMethod looks the name up again on the holder, which becomes
    // "this" for the call.
    const ScriptObjectHandle holder = Lookup(name, function);
    return holder ? holder->CallMethod(this, name, arguments) : CZSValue();
}

CZSValue CZSScope::EvaluateExpression(const QString& text)
{
    return EvaluateExpressionText(text, this);
}

CZSValue CZSScope::ExecuteStatements(const QString& text)
{
    return EvaluateStatementsText(text, this);
}

} // namespace zanvo
