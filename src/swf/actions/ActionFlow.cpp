/*
 * Writes branches, loops, functions and try blocks in one pass. A forward target or a body size is
 * unknown when its field is written, so the field starts as zero and is patched once the end is
 * reached. Open constructs live on stacks of jump lists and continue targets, so the calls that
 * begin and end them must nest. Function and With bodies push blocking entries, which keep a break
 * or continue inside the body.
 */
#include "swf/actions/ActionWriter.h"

#include <utility>

namespace zanvo {

namespace {

constexpr int kFieldSize = 2;
constexpr int kNoContinueTarget = -1;

enum TryFlag { kHasCatch = 0x01, kHasFinally = 0x02, kCatchInRegister = 0x04 };

template <class T>
T TakeLast(std::vector<T>& stack)
{
    if (stack.empty())
        return T();
    T last = std::move(stack.back());
    stack.pop_back();
    return last;
}

JumpList* Innermost(std::vector<JumpList>& scopes)
{
    return scopes.empty() ? nullptr : &scopes.back();
}

} // namespace

int CActionWriter::EmitBranch(ActionCode code, int& operand)
{
    // Stays kNoJump while output is disabled, and PatchJump then leaves the branch alone.
    operand = kNoJump;
    return EmitAction(code, [&] {
        if (IsOutputEnabled())
            operand = GetWritePosition();
        WriteUI16(0);
    });
}

// With nowhere to jump to, a condition is still taken off the stack.
int CActionWriter::EmitBranchToList(ActionCode code, JumpList* list)
{
    if (!list)
        return code == ActionCode::If ? ActionPop() : 0;
    return EmitBranch(code, list->emplace_back());
}

int CActionWriter::EmitJumpToList(JumpList& list)
{
    return EmitBranchToList(ActionCode::Jump, &list);
}

int CActionWriter::EmitIfToList(JumpList& list)
{
    return EmitBranchToList(ActionCode::If, &list);
}

int CActionWriter::MarkLabel(int& position)
{
    // The flush comes first, or the position would miss what it writes.
    const int count = FlushPendingAction();
    position = GetAlignedPosition();
    return count;
}

void CActionWriter::PatchJump(int target, int operand)
{
    if (!IsOutputEnabled() || operand == kNoJump)
        return;
    // The offset counts from the end of the two-byte field: with the operand at 100, target 150
    // gives 48 and target 40 gives -62.
    const int offset = target - operand - kFieldSize;
    if (!std::in_range<std::int16_t>(offset))
        m_outputError = true;
    PatchUI16(operand, offset);
}

int CActionWriter::PatchJumpHere(int operand)
{
    int here = 0;
    const int count = MarkLabel(here);
    PatchJump(here, operand);
    return count;
}

int CActionWriter::PatchAllHere(const JumpList& list)
{
    const RecordCount count(*this);
    for (int operand : list)
        PatchJumpHere(operand);
    return count;
}

int CActionWriter::EmitElse(int& operand)
{
    // The operand comes in as the condition's and goes out as that of the jump over the else part.
    // The condition lands behind that jump.
    const int condition = operand;
    const int count = ActionJump(operand);
    PatchJumpHere(condition);
    return count;
}

int CActionWriter::EmitIfToScopeEnd()
{
    JumpList* scope = Innermost(m_jumpScopes);
    return scope ? EmitIfToList(*scope) : ActionPop();
}

int CActionWriter::EmitIfFalseToScopeEnd()
{
    // A statement of its own, because C++ leaves the order of calls within one sum open and the
    // Not must precede the If.
    const int negated = ActionNot();
    return negated + EmitIfToScopeEnd();
}

int CActionWriter::EmitElseInScope()
{
    // The newest jump of the scope lands here, and a jump to the scope's end takes its slot; older
    // jumps still wait for EndJumpScope.
    if (JumpList* scope = Innermost(m_jumpScopes)) {
        if (scope->empty())
            EmitJumpToList(*scope);
        else
            EmitElse(scope->back());
    }
    return 0;
}

int CActionWriter::EndJumpScope()
{
    return PatchAllHere(TakeLast(m_jumpScopes));
}

int CActionWriter::BeginLoop()
{
    BeginBreakScope();
    return MarkLabel(m_continueTargets.emplace_back());
}

JumpList* CActionWriter::BreakScope()
{
    // An empty entry is the barrier of a function or With body. On null, EmitBreak writes nothing
    // and EmitIfToLoopEnd merely drops its condition.
    return m_breakScopes.empty() || !m_breakScopes.back() ? nullptr : &*m_breakScopes.back();
}

int CActionWriter::EmitBreak()
{
    return EmitBranchToList(ActionCode::Jump, BreakScope());
}

int CActionWriter::EmitIfToLoopEnd()
{
    return EmitBranchToList(ActionCode::If, BreakScope());
}

int CActionWriter::EmitContinue()
{
    if (m_continueTargets.empty() || m_continueTargets.back() == kNoContinueTarget)
        return 0;
    int operand = kNoJump;
    const int count = ActionJump(operand);
    PatchJump(m_continueTargets.back(), operand);
    return count;
}

int CActionWriter::EndLoopBreaks()
{
    return PatchAllHere(TakeLast(m_breakScopes).value_or(JumpList()));
}

int CActionWriter::EndLoop()
{
    const RecordCount count(*this);
    // The jump back is written before the breaks land, or a break would land on it and repeat the
    // loop. The continue target goes last, since EmitContinue reads it.
    EmitContinue();
    EndLoopBreaks();
    TakeLast(m_continueTargets);
    return count;
}

void CActionWriter::BeginFunctionScope()
{
    m_breakScopes.emplace_back();
    m_continueTargets.push_back(kNoContinueTarget);
}

void CActionWriter::EndFunctionScope()
{
    TakeLast(m_breakScopes);
    TakeLast(m_continueTargets);
}

int CActionWriter::BeginDefineFunction(const QString& name, const QStringList& parameters, int& sizePosition)
{
    BeginFunctionScope();
    const int count = EmitAction(ActionCode::DefineFunction, [&] {
        WriteString(name);
        WriteUI16(static_cast<int>(parameters.size()));
        for (const QString& parameter : parameters)
            WriteString(parameter);
        sizePosition = GetWritePosition();
        WriteUI16(0);
    });

    // The body runs with whatever target its caller has.
    m_functionTargetFlags.push_back(IsTargetNotDefault());
    PushLevel();
    SetCurrentTarget({});
    PushLevel();
    SetCurrentTargetRuntime();
    SetTargetNotDefault(true);
    return count;
}

int CActionWriter::EndDefineFunction(int sizePosition)
{
    // EndWith serves here too, as both records end with a 16-bit body size and both opened a
    // function scope.
    const int count = EndWith(sizePosition);
    PopLevel();
    PopLevel();
    SetTargetNotDefault(TakeLast(m_functionTargetFlags));
    return count;
}

int CActionWriter::BeginWith(int& sizePosition)
{
    BeginFunctionScope();
    return EmitAction(ActionCode::With, [&] {
        sizePosition = GetWritePosition();
        WriteUI16(0);
    });
}

int CActionWriter::EndWith(int sizePosition)
{
    int end = 0;
    const int count = MarkLabel(end);
    PatchSize(sizePosition, end - sizePosition - kFieldSize);
    EndFunctionScope();
    return count;
}

int CActionWriter::BeginTry(TryBlock& block, const QString& catchName, int catchRegister, bool hasCatch,
                            bool hasFinally)
{
    // A negative register selects the name instead. Register, catch and finally together give the
    // flags 4 | 1 | 2 = 7.
    const bool inRegister = catchRegister >= 0;
    const int count = EmitAction(ActionCode::Try, [&] {
        WriteUI8((inRegister ? kCatchInRegister : 0) | (hasCatch ? kHasCatch : 0) | (hasFinally ? kHasFinally : 0));
        for (int* position : {&block.trySizePosition, &block.catchSizePosition, &block.finallySizePosition}) {
            *position = GetWritePosition();
            WriteUI16(0);
        }
        if (inRegister)
            WriteUI8(catchRegister);
        else
            WriteString(catchName);
    });
    block.bodyStart = GetWritePosition();
    return count;
}

void CActionWriter::BeginTryBody(TryBlock& block)
{
    block.bodyStart = GetWritePosition();
    m_tryScopes.emplace_back();
}

int CActionWriter::EndTrySection(TryBlock& block, int sizePosition)
{
    // The end of this section becomes the start of the next, so the order must be try, catch,
    // finally. From 50 to 80 the size is 30, and the next section counts from 80.
    const int start = block.bodyStart;
    const int count = MarkLabel(block.bodyStart);
    PatchSize(sizePosition, block.bodyStart - start);
    return count;
}

int CActionWriter::EndTryBlock(TryBlock& block, bool jumpToEnd)
{
    const int jumped = EmitJumpToTryEnd(jumpToEnd);
    return jumped + EndTrySection(block, block.trySizePosition);
}

int CActionWriter::LandClauseJump(int& clauseJump)
{
    // The reset to kNoJump keeps a later call from landing the same jump twice.
    return clauseJump == kNoJump ? 0 : PatchJumpHere(std::exchange(clauseJump, kNoJump));
}

int CActionWriter::BeginCatchClause(int temporaryRegister, int& clauseJump)
{
    const int landed = LandClauseJump(clauseJump);
    return landed + PrepareStoreRegister(temporaryRegister);
}

// Expects the class on the stack. CastOp gives null for an exception of another type, and the If
// then jumps to wherever clauseJump is landed next. The register store leaves the cast value on
// the stack for the comparison.
int CActionWriter::EmitTypedCatch(const QString& variable, int exceptionRegister, int temporaryRegister,
                                  int& clauseJump)
{
    const RecordCount count(*this);
    PrepareStoreRegister(temporaryRegister);
    PushRegister(exceptionRegister);
    ActionCastOp();
    StoreRegister(temporaryRegister);
    PushNull();
    ActionEquals2();
    ActionIf(clauseJump);
    PushVariableName(variable);
    PushRegister(temporaryRegister);
    EmitDefineLocal();
    return count;
}

int CActionWriter::BindCatchVariable(const QString& variable, int exceptionRegister, int& clauseJump)
{
    const RecordCount count(*this);
    LandClauseJump(clauseJump);
    if (exceptionRegister >= 0) {
        PushVariableName(variable);
        PushRegister(exceptionRegister);
        EmitDefineLocal();
    }
    return count;
}

int CActionWriter::EmitRethrow(int exceptionRegister, int& clauseJump)
{
    const RecordCount count(*this);
    LandClauseJump(clauseJump);
    PushRegister(exceptionRegister);
    ActionThrow();
    return count;
}

int CActionWriter::EmitJumpToTryEnd(bool jump)
{
    return jump ? EmitBranchToList(ActionCode::Jump, Innermost(m_tryScopes)) : 0;
}

int CActionWriter::EndCatchBlock(TryBlock& block, int& clauseJump)
{
    const RecordCount count(*this);
    // The unmatched clause and the jumps to the try's end land before the size is taken, at the
    // point where the finally section starts.
    LandClauseJump(clauseJump);
    if (const JumpList* scope = Innermost(m_tryScopes))
        PatchAllHere(*scope);
    EndTrySection(block, block.catchSizePosition);
    return count;
}

int CActionWriter::EndFinallyBlock(TryBlock& block)
{
    // Closes the scope from BeginTryBody, whose list EndCatchBlock reads but does not remove; left
    // open, it would collect the jumps of an outer try.
    TakeLast(m_tryScopes);
    return EndTrySection(block, block.finallySizePosition);
}

} // namespace zanvo
