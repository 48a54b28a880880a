#include "script/ScriptHost.h"
#include "script/emit/ScriptCoder.h"
#include "script/tree/Statements.h"

#include <QScopedValueRollback>

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

constexpr int kExceptionRegister = 0;
constexpr int kCastRegister = 1;

// The names of an enumeration lie on a null. The loop's own way out keeps each name in register 0 as its rounds
// do; a return, whose value waits there, only drops them.
Routine DropRemainingNames(bool keepsEachName)
{
    return Routine([keepsEachName](CActionWriter& writer) {
        int start = 0;
        int again = kNoJump;
        writer.MarkLabel(start);
        Routine{keepsEachName ? AssignAndKeep(0, {}) : Routine(), Null(), Equals2, Not}.Write(writer);
        writer.ActionIf(again);
        writer.PatchJump(start, again);
    });
}

// A loop whose first round begins after `betweenRounds`, which is where `continue` leads.
void WriteLoop(const ScriptCoder& code, const Routine& betweenRounds, const Routine& round)
{
    int entry = kNoJump;
    code.swf.ActionJump(entry);
    code.swf.BeginLoop();
    code.Write(betweenRounds);
    code.swf.PatchJumpHere(entry);
    code.Write({round, Step(&CActionWriter::EndLoop)}, 0);
}

Routine LeaveLoopUnless(const ScriptCoder& code, const ScriptNode& condition)
{
    return condition ? Routine{code.Negated(condition), Step(&CActionWriter::EmitIfToLoopEnd)} : Routine();
}

// Compares the subject in register 0, which waits on the stack while a computed value is worked out.
Routine CaseTest(const ScriptCoder& code, const ScriptNode& value)
{
    const ActionCode equals = !code.IsVersion4() ? Equals2 : code.IsText(value) ? StringEquals : Equals;
    if (value->IsConstant(&code.context))
        return {Register(0), code.Value(value), equals};
    return {AssignAndKeep(0, {Register(0), Assign(1, code.Value(value))}), Register(1), equals};
}

QString CaughtName(const CScript_Catch& clause)
{
    return clause.GetVariable() && clause.GetVariable()->IsId() ? clause.GetVariable()->GetTokenText() : QString();
}

void WriteCatches(const ScriptCoder& code, const CScript_Try::Catches& catches, int exceptionRegister, int& nextClause)
{
    CSwf& swf = code.swf;
    bool catchesAll = false;
    for (const auto& clause : catches) {
        if (!clause->GetType())
            continue;
        swf.BeginCatchClause(kCastRegister, nextClause);
        clause->GetType()->EmitValue(code.context);
        swf.EmitTypedCatch(CaughtName(*clause), exceptionRegister, kCastRegister, nextClause);
        code.Write(code.Statement(clause->GetBody()));
        swf.EmitJumpToTryEnd(true);
    }
    for (const auto& clause : catches) {
        if (clause->GetType() || std::exchange(catchesAll, true))
            continue;
        swf.BindCatchVariable(CaughtName(*clause), exceptionRegister, nextClause);
        code.Write(code.Statement(clause->GetBody()));
    }
    if (!catches.empty() && !catchesAll)
        swf.EmitRethrow(exceptionRegister, nextClause);
}

} // namespace

int CScript_Semicolon::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    for (const ScriptNode& item : m_items)
        item->EmitStatement(context);
    return count;
}

int CScript_If::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    const std::optional<CZSValue> condition = code.Constant(m_operand1);
    if (!condition)
        code.Write(Unless(code.Negated(m_operand1), code.Statement(m_operand2)), 0);
    else if (IsTrueFor(*condition, context))
        m_operand2->EmitStatement(context);
    return count;
}

int CScript_IfElse::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    JumpList exits;
    for (const auto& [condition, body] : m_clauses) {
        const std::optional<CZSValue> known = condition ? code.Constant(condition) : CZSValue(true);
        if (!known) {
            int& jump = exits.emplace_back();
            condition->EmitNegatedValue(context);
            code.swf.ActionIf(jump);
            body->EmitStatement(context);
            code.swf.EmitElse(jump);
        } else if (IsTrueFor(*known, context)) {
            body->EmitStatement(context);
            break;
        }
    }
    code.swf.PatchAllHere(exits);
    return count;
}

int CScript_While::Emit(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    return code.Write(Until(code.Negated(m_operand1), code.Statement(m_operand2)), 0);
}

int CScript_DoWhile::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    const Routine mark([&](CActionWriter&) { StatementMark(context); });
    WriteLoop(code, {mark, LeaveLoopUnless(code, m_operand2)}, code.Statement(m_operand1));
    return count;
}

int CScript_For::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    code.Write(code.Statement(m_operand1));
    const Routine round = {LeaveLoopUnless(code, m_operand2), code.Statement(m_operand4)};
    if (m_operand3)
        WriteLoop(code, code.Statement(m_operand3), round);
    else
        code.Write({Step(&CActionWriter::BeginLoop), round, Step(&CActionWriter::EndLoop)}, 0);
    return count;
}

int CScript_ForIn::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (code.IsVersion4()) {
        Fail(context, IDS_SCRIPT_SWF4_FOR_IN);
        return count;
    }
    if (!context.TargetsVersionBelow(6))
        code.Write({code.Value(m_operand2), Enumerate2});
    else if (m_operand2->IsId())
        code.Write({VariableName(m_operand2->GetTokenText()), Enumerate});
    else {
        // The loop is still written, so the rest is checked too.
        SetScriptErrorVariableExpected();
        Failed(context);
    }

    const QScopedValueRollback open(context.openEnumerations, context.openEnumerations + 1);
    int exhausted = kNoJump;
    code.swf.BeginLoop();
    code.Write({AssignAndKeep(0, {}), Null(), Equals2});
    code.swf.ActionIf(exhausted);
    code.Write({code.Store(m_operand1, Register(0)), code.Statement(m_operand3)});
    code.swf.EndLoop();
    code.Write(DropRemainingNames(true), 0); // reached only by break
    code.swf.PatchJumpHere(exhausted);
    return count;
}

int CScript_Switch::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    CSwf& swf = code.swf;
    swf.BeginBreakScope();
    code.Write(Assign(0, code.Value(m_operand1)));

    JumpList jumps(m_entries.size(), kNoJump);
    int* defaultJump = nullptr;
    for (auto jump = jumps.begin(); const auto& [caseValue, statement] : m_entries) {
        if (caseValue) {
            code.Write(CaseTest(code, caseValue));
            swf.ActionIf(*jump);
        } else if (!statement) {
            defaultJump = &*jump;
        }
        ++jump;
    }
    if (defaultJump)
        swf.ActionJump(*defaultJump);
    else
        swf.EmitBreak();

    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        if (const ScriptNode& statement = m_entries[index].statement)
            statement->EmitStatement(context);
        else
            swf.PatchJumpHere(jumps[index]);
    }
    code.Write(Step(&CActionWriter::EndLoopBreaks), 0);
    return count;
}

int CScript_Break::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    context.swf->EmitBreak();
    return count;
}

int CScript_Continue::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    context.swf->EmitContinue();
    return count;
}

int CScript_Return::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    const Routine value = m_operand1 ? code.Value(m_operand1) : Undefined();
    if (code.IsVersion4()) {
        int jump = kNoJump;
        code.Write({kCallResultPath, value, SetVariable}, 0);
        code.swf.ActionJump(jump);
        if (context.owner)
            context.owner->AddEndJump(jump);
    } else if (context.openEnumerations == 0) {
        code.Write({value, Return}, 0);
    } else {
        code.Write(Assign(0, value));
        for (int open = 0; open < context.openEnumerations; ++open)
            code.Write(DropRemainingNames(false));
        code.Write({Register(0), Return}, 0);
    }
    return count;
}

int CScript_Throw::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (context.TargetsVersionBelow(7)) {
        Fail(context, IDS_SCRIPT_NEEDS_SWF7);
        return count;
    }
    code.Write({code.Value(m_operand1), Throw}, 0);
    return count;
}

int CScript_Catch::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    if (m_body)
        m_body->Emit(context);
    context.stackCount = 0;
    return count;
}

int CScript_Try::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (context.TargetsVersionBelow(7)) {
        Fail(context, IDS_SCRIPT_NEEDS_SWF7);
        return count;
    }
    const bool catchesByName = m_catches.size() == 1 && !m_catches.front()->GetType();
    const int exceptionRegister = catchesByName ? kNoRegister : kExceptionRegister;

    TryBlock block;
    int nextClause = kNoJump;
    code.swf.BeginTry(block, catchesByName ? CaughtName(*m_catches.front()) : QString(), exceptionRegister,
                      !m_catches.empty(), m_finallyBody != nullptr);
    code.swf.BeginTryBody(block);
    code.Write(code.Statement(m_tryBody));
    code.swf.EndTryBlock(block, !m_catches.empty());
    WriteCatches(code, m_catches, exceptionRegister, nextClause);
    code.swf.EndCatchBlock(block, nextClause);
    code.Write(code.Statement(m_finallyBody), 0);
    code.swf.EndFinallyBlock(block);
    return count;
}

int CScript_Trace::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (code.swf.IsTraceOutputWanted())
        code.Write({Step(&CActionWriter::BeginTrace), code.Value(m_operand1), Step(&CActionWriter::EndTrace)}, 0);
    return count;
}

} // namespace zanvo
