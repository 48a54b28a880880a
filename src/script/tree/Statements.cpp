/*
 * Runs statement nodes straight off the tree for the editor and hands back the value of the last
 * statement that ran. Nodes share one context: through it they reach the scope, the recorded
 * constants and declared types, and whatever Spend goes by when it lets a loop or a trace go on.
 * Parts that may be absent go through EvaluateIfPresent, while nodes that need their operands ask
 * IsComplete before touching them. A declaration writes to the scope and the context, so
 * statements must run in source order for later ones to see it.
 */
#include "script/tree/Statements.h"

#include "script/objects/ZSObjectBase.h"
#include "script/objects/ZSScope.h"
#include "script/tree/Literals.h"

namespace zanvo {

namespace {

constexpr int kRoundCost = 1;
// Keeps an endless loop from flooding the debug panel.
constexpr int kTraceCost = 100;

CZSValue EvaluateIfPresent(const ScriptNode& node, CScriptCodeContext& context)
{
    return node ? node->Evaluate(context) : CZSValue();
}

} // namespace

bool CScript_Semicolon::IsSideEffectFree() const
{
    // Null items are passed over, and a row without items counts as free of side effects, since
    // all_of holds for an empty range.
    return std::ranges::all_of(m_items, [](const ScriptNode& item) { return !item || item->IsSideEffectFree(); });
}

bool CScript_Semicolon::IsConstant(const CScriptCodeContext* context) const
{
    return std::ranges::all_of(m_items, [=](const ScriptNode& item) { return !item || item->IsConstant(context); });
}

CZSValue CScript_Semicolon::Evaluate(CScriptCodeContext& context) const
{
    CZSValue result;
    // A null item counts too: after an item worth 5 it leaves the row with an empty value.
    for (const ScriptNode& item : m_items)
        result = EvaluateIfPresent(item, context);
    return result;
}

CScript_Var::CScript_Var(ScriptNode nameNode, ScriptNode initialValue, QString typeName, bool isConst)
    : m_nameNode(Adopt(std::move(nameNode))),
      m_initialValue(Adopt(std::move(initialValue))),
      m_typeName(std::move(typeName)),
      m_isConst(isConst)
{
}

QString CScript_Var::GetDeclaredName() const
{
    return m_nameNode && m_nameNode->IsId() ? m_nameNode->GetTokenText() : QString();
}

bool CScript_Var::RecordConstant(CScriptCodeContext& context, const QString& name) const
{
    // The null test must come before IsConstant, and only a constant initial value may be
    // evaluated here, since there is no scope to run it in.
    if (!m_isConst || !m_initialValue || !m_initialValue->IsConstant(&context))
        return false;
    // Keeping the value instead of the expression lets a constant be declared again in terms of itself.
    auto constant = std::make_shared<CScript_Constant>(m_initialValue->EvaluateWithoutScope(context),
                                                       m_initialValue->GetStaticType(&context));
    // The entry is made only after the value is worked out: with a at 2, a second declaration of a
    // as a + 1 records 3.
    context.constants.insert(name, std::move(constant));
    return true;
}

void CScript_Var::RecordDeclaredType(CScriptCodeContext& context, const QString& name) const
{
    if (!m_typeName.isEmpty())
        context.declaredTypes.insert(name, m_typeName);
}

bool CScript_Var::CheckInitialValueType(CScriptCodeContext& context) const
{
    if (m_typeName.isEmpty() || !m_initialValue || m_initialValue->IsOfType(&context, m_typeName))
        return true;
    RaiseExpectingButFound(m_typeName, m_initialValue->GetStaticType(&context));
    Failed(context);
    return false;
}

CZSValue CScript_Var::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete() || !CheckInitialValueType(context))
        return {};
    const QString name = GetDeclaredName();
    CZSValue value;
    // Without a scope the value stays empty, but a constant and a type are still recorded below.
    if (const CZSScope* scope = context.scope) {
        value = EvaluateIfPresent(m_initialValue, context);
        // Locals come before the target; with neither, the value is returned but stored nowhere.
        if (const ScriptObjectHandle& holder = scope->GetLocals() ? scope->GetLocals() : scope->GetTarget())
            holder->SetProperty(name, value);
    }
    RecordConstant(context, name);
    RecordDeclaredType(context, name);
    return value;
}

CZSValue CScript_If::Evaluate(CScriptCodeContext& context) const
{
    return IsComplete() && IsTrueFor(m_operand1->Evaluate(context), context) ? m_operand2->Evaluate(context)
                                                                             : CZSValue();
}

void CScript_IfElse::AddClause(ScriptNode condition, ScriptNode body)
{
    m_clauses.push_back({Adopt(std::move(condition)), Adopt(std::move(body))});
}

bool CScript_IfElse::IsComplete() const
{
    // A clause without a condition may only be the last one, told by its address: an else followed
    // by an else if is incomplete.
    return std::ranges::all_of(m_clauses, [this](const Clause& clause) {
        return clause.body && (clause.condition || &clause == &m_clauses.back());
    });
}

CZSValue CScript_IfElse::Evaluate(CScriptCodeContext& context) const
{
    for (const auto& [condition, body] : m_clauses) {
        if (!condition || IsTrueFor(condition->Evaluate(context), context))
            return EvaluateIfPresent(body, context);
    }
    return {};
}

// The editor does not branch on a switch: it runs every statement of it.
CZSValue CScript_Switch::Evaluate(CScriptCodeContext& context) const
{
    EvaluateIfPresent(m_operand1, context);
    CZSValue result;
    for (const auto& [caseValue, statement] : m_entries) {
        if (caseValue)
            caseValue->EvaluateWithoutScope(context);
        if (statement)
            result = statement->Evaluate(context);
    }
    return result;
}

CZSValue CScript_While::Evaluate(CScriptCodeContext& context) const
{
    CZSValue result;
    // IsComplete guards both operands, and Spend comes before the condition, so a refused round
    // evaluates nothing.
    while (IsComplete() && Spend(context, kRoundCost) && IsTrueFor(m_operand1->Evaluate(context), context))
        result = m_operand2->Evaluate(context);
    return result;
}

CZSValue CScript_DoWhile::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    CZSValue result;
    // The first round is not paid for: if Spend agrees three times and the condition holds, the
    // body runs four times.
    do
        result = m_operand1->Evaluate(context);
    while (Spend(context, kRoundCost) && IsTrueFor(m_operand2->Evaluate(context), context));
    return result;
}

CZSValue CScript_For::Evaluate(CScriptCodeContext& context) const
{
    CZSValue result;
    EvaluateIfPresent(m_operand1, context);
    while (Spend(context, kRoundCost) && (!m_operand2 || IsTrueFor(m_operand2->Evaluate(context), context))) {
        result = EvaluateIfPresent(m_operand4, context);
        EvaluateIfPresent(m_operand3, context);
    }
    return result;
}

CZSValue CScript_ForIn::Evaluate(CScriptCodeContext& context) const
{
    QStringList names;
    // The names are gathered before the first round, so properties that the body adds bring no
    // further rounds.
    if (!IsComplete() || !m_operand2->Evaluate(context).ListPropertyNames(names))
        return {};
    CZSValue result;
    for (const QString& name : names) {
        if (!Spend(context, kRoundCost))
            break;
        m_operand1->AssignValue(context, name);
        result = EvaluateIfPresent(m_operand3, context);
    }
    return result;
}

CScript_Catch::CScript_Catch(ScriptNode variable, ScriptNode type, ScriptNode body)
    : m_variable(Adopt(std::move(variable))), m_type(Adopt(std::move(type))), m_body(Adopt(std::move(body)))
{
}

CZSValue CScript_Catch::Evaluate(CScriptCodeContext& context) const
{
    return EvaluateIfPresent(m_body, context);
}

CScript_Try::CScript_Try(ScriptNode tryBody, Catches catches, ScriptNode finallyBody)
    : m_tryBody(Adopt(std::move(tryBody))), m_catches(std::move(catches)), m_finallyBody(Adopt(std::move(finallyBody)))
{
    // The handles have moved into m_catches by now, so the parameter no longer holds them.
    for (const auto& clause : m_catches)
        Adopt(clause);
}

CZSValue CScript_Try::Evaluate(CScriptCodeContext& context) const
{
    // No catch clause runs here. When finally is present its value wins, even an empty one.
    const CZSValue result = EvaluateIfPresent(m_tryBody, context);
    return m_finallyBody ? m_finallyBody->Evaluate(context) : result;
}

CZSValue CScript_TellTarget::Evaluate(CScriptCodeContext& context) const
{
    return EvaluateIfPresent(m_operand2, context);
}

CZSValue CScript_With::Evaluate(CScriptCodeContext& context) const
{
    return EvaluateIfPresent(m_operand2, context);
}

CZSValue CScript_Trace::Evaluate(CScriptCodeContext& context) const
{
    // The argument runs for its effects even when there is no scope to trace to.
    const CZSValue value = EvaluateIfPresent(m_operand1, context);
    if (context.scope && Spend(context, kTraceCost))
        context.scope->CallFunction("trace", {value});
    return {};
}

} // namespace zanvo
