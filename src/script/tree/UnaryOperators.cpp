#include "script/tree/UnaryOperators.h"

#include "platform/NumberText.h"

namespace zanvo {

CZSValue CScript_PositiveNegative::FoldUnary(const CZSValue& value) const
{
    if (const std::optional<int> integer = value.TryMakeInt())
        return CZSValue::FromWideInteger(std::int64_t{m_sign} * *integer);
    return m_sign * value.ToNumber();
}

// Version 4 has only texts: the type is told by how the text reads, as the code written for typeof does it.
CZSValue CScript_TypeOf::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    const CZSValue value = m_operand1->Evaluate(context);
    if (!context.TargetsVersionBelow(5))
        return FoldUnary(value);
    return QString(value.ToString() == DoubleToString(value.ToNumber(false)) ? "number" : "string");
}

CZSValue CScript_PrePostOp::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    const ScriptPlace place = m_operand1->Locate(context);
    const CZSValue before = place.Load(context);
    const CZSValue after = FoldStep(before);
    place.Store(context, after);
    // The prefix forms read the place again, so that a store that was refused shows.
    return IsPrefix() ? place.Load(context) : before;
}

CZSValue CScript_PrePostOp::FoldStep(const CZSValue& value) const
{
    return (value.IsString() ? CZSValue(value.ToNumber()) : value).Add(m_step);
}

} // namespace zanvo
