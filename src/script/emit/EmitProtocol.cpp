#include "script/emit/ScriptCoder.h"
#include "script/tree/Access.h"
#include "script/tree/Names.h"

#include <QScopedValueRollback>

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

Routine Own(const CScript& node, CScriptCodeContext& context, void (CScript::*operation)(CScriptCodeContext&) const)
{
    return Routine([&node, &context, operation](CActionWriter&) { std::invoke(operation, node, context); });
}

} // namespace

CScriptCodeContext CScriptCodeContext::For(CSwf* swf, ScriptHost* owner)
{
    return {.swf = swf, .version = swf ? swf->GetVersion() : 0, .owner = owner, .host = owner};
}

bool CScript::TargetDiffers(const CScriptCodeContext& context, const QString& path) const
{
    return context.swf->IsTargetDifferent(path);
}

void CScript::SaveTarget(CScriptCodeContext& context) const
{
    context.swf->BeginTargetLevel();
}

void CScript::RestoreTarget(CScriptCodeContext& context) const
{
    context.swf->EndTargetLevel();
}

void CScript::StatementMark(CScriptCodeContext& context) const
{
    if (context.pass != ScriptPass::Compile || m_text.isEmpty() || std::exchange(m_textMarked, true))
        return;
    CSwf& swf = *context.swf;
    swf.TraceScriptStart(m_text);
    if (swf.IsPlainOutput() && !context.TargetsVersionBelow(6)) {
        swf.PushMemberReference("_global", "__debugLine");
        swf.PushString(m_text);
        swf.EmitSetMember();
    }
}

void CScript::AdjustStack(CScriptCodeContext& context, int values)
{
    if (context.pass == ScriptPass::Compile && context.valid) {
        for (; context.stackCount > values; --context.stackCount)
            context.swf->ActionPop();
        for (; context.stackCount < values; ++context.stackCount)
            context.swf->PushString({});
    }
    context.stackCount = values;
}

void CScript::EmitValue(CScriptCodeContext& context) const
{
    const QScopedValueRollback wanted(context.wantValue, true);
    EmitExpression(context);
    EnsureValue(context);
}

void CScript::EmitStatement(CScriptCodeContext& context) const
{
    const QScopedValueRollback wanted(context.wantValue, false);
    EmitExpression(context);
    DiscardValue(context);
}

void CScript::EmitExpression(CScriptCodeContext& context) const
{
    const bool wasValid = context.valid;
    if (!PlacesItsOwnMark())
        StatementMark(context);
    context.stackCount = 0;
    if (IsLiteral())
        Emit(context);
    else if (IsConstant(&context))
        ScriptCoder(context).Write(Literal(EvaluateWithoutScope(context)));
    else if (IsComplete())
        Emit(context);
    // Operands have no text, so an error in one is placed at the statement around it.
    if (wasValid && !context.valid)
        SetScriptErrorContext(m_text);
}

void CScript::EmitNegatedValue(CScriptCodeContext& context) const
{
    const QScopedValueRollback wanted(context.wantValue, true);
    const bool wasValid = context.valid;
    StatementMark(context);
    if (IsLiteral())
        EmitNegated(context);
    else if (IsConstant(&context) || !IsComplete())
        CScript::EmitNegated(context);
    else
        EmitNegated(context);
    EnsureValue(context);
    if (wasValid && !context.valid)
        SetScriptErrorContext(m_text);
}

void CScript::Emit(CScriptCodeContext& context) const
{
    Fail(context, IDS_SCRIPT_CANNOT_COMPILE);
}

void CScript::EmitNegated(CScriptCodeContext& context) const
{
    EmitValue(context);
    context.swf->ActionNot();
}

void CScript::EmitInTarget(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    code.Write(code.SwitchedValue(object, {}, Own(*this, context, &CScript::EmitValue)));
}

void CScript::EmitTargetString(CScriptCodeContext& context) const
{
    EmitValue(context);
}

void CScript::EmitTargetPathValue(CScriptCodeContext& context) const
{
    ScriptCoder(context).Write(PropertyOf(Own(*this, context, &CScript::EmitTargetString), kPropertyTarget));
}

void CScript::EmitTargetValue(CScriptCodeContext& context) const
{
    if (context.TargetsVersionBelow(5))
        EmitTargetPathValue(context);
    else
        EmitValue(context);
}

void CScript::EmitAsTarget(CScriptCodeContext& context) const
{
    const QString path = GetTargetPath(&context);
    if (IsLevelName(path, &context) && !path.contains(u'/') && !path.contains(u'.') && !path.contains(u',')) {
        context.swf->EmitSetTarget(path);
    } else {
        EmitTargetValue(context);
        context.swf->ActionSetTarget2();
    }
}

// An expression that is no place stands for the name that it yields.
void CScript::EmitReference(CScriptCodeContext& context, ScriptAccess, const ScriptNode& object) const
{
    ScriptCoder code(context);
    const Routine name = Own(*this, context, &CScript::EmitValue);
    code.Write(object && code.IsVersion4() ? code.NameInClip(object, name) : Routine{code.Value(object), name});
}

void CScript::EmitCompletion(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const
{
    ScriptCoder code(context);
    const bool isMember = object && !code.IsVersion4();
    if (access == ScriptAccess::Set)
        code.Write(isMember ? SetMember : SetVariable, 0);
    else if (access == ScriptAccess::Get)
        code.Write(isMember ? GetMember : GetVariable);
    else if (code.IsVersion4())
        code.Write({Undefined(), SetVariable, Boolean(true)});
    else
        code.Write(isMember ? Delete : Delete2);
}

ScriptNode CScript::PinPlace(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    const Routine reference([&](CActionWriter&) { EmitReference(context, ScriptAccess::Set, object); });
    if (code.IsVersion4() || !object) {
        code.Write(Assign(0, reference), 0);
        return std::make_shared<CScript_Eval>(MakeRegisterNode(0));
    }
    code.Write(Assign(0, Assign(1, reference)), 0);
    return std::make_shared<CScript_Subscript>(MakeRegisterNode(0), ScriptNodes{MakeRegisterNode(1)});
}

} // namespace zanvo
