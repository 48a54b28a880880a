#include "script/emit/EmitProtocol.h"

#include "script/tree/Script.h"
#include "swf/Swf.h"

#include <QScopedValueRollback>

namespace zanvo {

CScriptCodeContext CScriptCodeContext::For(CSwf* swf, ScriptHost* owner)
{
    return {.swf = swf, .version = swf ? swf->GetVersion() : 0, .owner = owner, .host = owner};
}

int PushValue(CSwf& swf, const CZSValue& value)
{
    switch (value.GetKind()) {
    case CZSValue::Kind::Undefined: return swf.PushUndefined();
    case CZSValue::Kind::Boolean: return swf.PushBoolean(value.ToBool());
    case CZSValue::Kind::Integer: return swf.PushInteger(value.ToInt());
    case CZSValue::Kind::Number: return swf.PushDouble(value.ToNumber());
    default: return value.IsNullObject() ? swf.PushNull() : swf.PushString(value.ToString());
    }
}

int AdjustStack(CScriptCodeContext& context, int values)
{
    int count = 0;
    if (context.pass == ScriptPass::Compile && context.valid) {
        for (; context.stackCount > values; --context.stackCount)
            count += context.swf->ActionPop();
        for (; context.stackCount < values; ++context.stackCount)
            count += context.swf->PushString({});
    }
    context.stackCount = values;
    return count;
}

int CScript::StatementMark(CScriptCodeContext& context) const
{
    if (m_textMarked || m_text.isEmpty() || context.pass != ScriptPass::Compile)
        return 0;
    CSwf& swf = *context.swf;
    int count = swf.TraceScriptStart(m_text);
    if (swf.IsPlainOutput() && !context.TargetsVersionBelow(6)) {
        count += swf.PushMemberReference("_global", "__debugLine");
        count += swf.PushString(m_text);
        count += swf.EmitSetMember();
    }
    context.stackCount = 0;
    m_textMarked = true;
    return count;
}

int CScript::EmitLeaving(CScriptCodeContext& context, int values) const
{
    const QScopedValueRollback wanted(context.wantValue, values > 0);
    const int count = EmitExpression(context);
    return count + AdjustStack(context, values);
}

int CScript::EmitValue(CScriptCodeContext& context) const
{
    return EmitLeaving(context, 1);
}

int CScript::EmitStatement(CScriptCodeContext& context) const
{
    return EmitLeaving(context, 0);
}

int CScript::EmitExpression(CScriptCodeContext& context) const
{
    const int count = StatementMark(context);
    context.stackCount = 0;
    if (!IsConstant(&context))
        return count + Emit(context);
    if (context.pass != ScriptPass::Compile)
        return count;
    context.stackCount = 1;
    return count + PushValue(*context.swf, EvaluateWithoutScope(context));
}

int CScript::Emit(CScriptCodeContext& context) const
{
    Fail(context, IDS_SCRIPT_CANNOT_COMPILE);
    context.stackCount = 0;
    return StatementMark(context);
}

int CScript::RunLabelPass(CScriptCodeContext& context) const
{
    context.pass = ScriptPass::Label;
    return Emit(context);
}

} // namespace zanvo
