#include "script/emit/ScriptCoder.h"
#include "script/tree/Literals.h"

#include <cmath>

namespace zanvo {

namespace {

void WriteIfWanted(CScriptCodeContext& context, const Routine& push)
{
    ScriptCoder code(context);
    code.Write(code.IfWanted(push), context.wantValue ? 1 : 0);
}

} // namespace

int CScript_Literal::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    WriteIfWanted(context, routine::Literal(m_value));
    return count;
}

int CScript_Literal::EmitInTargetPath(CScriptCodeContext& context, const QString&) const
{
    return EmitExpression(context);
}

int CScript_Literal::EmitInTargetObject(CScriptCodeContext& context, const ScriptNode&) const
{
    return EmitExpression(context);
}

// The opposite truth value of a number is written as one boolean; NaN is false, so its opposite is false too.
int CScript_Number::EmitNegated(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const CZSValue& value = GetValue();
    const bool isZero = value.IsInteger() ? value.ToInt() == 0 : value.ToNumber() == 0.0;
    WriteIfWanted(context, routine::Boolean(isZero));
    return count;
}

int CScript_Boolean::EmitNegated(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    WriteIfWanted(context, routine::Boolean(!GetValue().ToBool()));
    return count;
}

int CScript_Null::EmitNegated(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    WriteIfWanted(context, routine::Boolean(true));
    return count;
}

int CScript_Undefined::EmitNegated(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    WriteIfWanted(context, routine::Boolean(true));
    return count;
}

} // namespace zanvo
