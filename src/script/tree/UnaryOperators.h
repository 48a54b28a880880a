/*
 * Turns operators with one operand into tree nodes that can be folded, evaluated and emitted. A
 * pure operator says in FoldUnary how a plain value becomes the result, and those whose outcome
 * depends on the context as well, such as not, typeof and the signs, also evaluate the operand
 * themselves and ask IsComplete first. The step operators work on a place instead: they locate it,
 * load it, step the value and store it back. Template aliases fix the sign, the step and the
 * position of the operator.
 */
#pragma once

#include "script/tree/Shapes.h"

namespace zanvo {

// ( x )
class CScript_Paren : public ScriptPureUnary<CScript_Unary> {
public:
    using ScriptPureUnary::ScriptPureUnary;

    QString GetStaticType(const CScriptCodeContext* context) const override
    {
        return IsComplete() ? m_operand1->GetStaticType(context) : ScriptType::Void;
    }
    CZSValue FoldUnary(const CZSValue& value) const override { return value; }
    int Emit(CScriptCodeContext& context) const override;
    // The target path string that the expression names under the path or inside the object, joined as it runs.
    int EmitInTargetPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const override;
};

// void x
class CScript_Void : public ScriptPureUnary<CScript_Unary_Void> {
public:
    using ScriptPureUnary::ScriptPureUnary;

    bool IsConstant(const CScriptCodeContext* context) const override
    {
        // The result is empty whatever the operand gives, so void x is constant even where x
        // varies, as long as working it out has no side effect.
        return IsSideEffectFree() || ScriptPureUnary::IsConstant(context);
    }
    CZSValue FoldUnary(const CZSValue&) const override { return {}; }
    int Emit(CScriptCodeContext& context) const override;
};

// !x, not x
class CScript_Not : public ScriptPureUnary<CScript_Unary_Boolean> {
public:
    using ScriptPureUnary::ScriptPureUnary;

    CZSValue Evaluate(CScriptCodeContext& context) const override
    {
        // What counts as true depends on the context, which FoldUnary is not given; hence
        // IsTrueFor here.
        return IsComplete() ? CZSValue(!IsTrueFor(m_operand1->Evaluate(context), context)) : CZSValue();
    }
    CZSValue FoldUnary(const CZSValue& value) const override { return value.LogicalNot(); }
    int Emit(CScriptCodeContext& context) const override;
    int EmitNegated(CScriptCodeContext& context) const override;
};

// typeof x
class CScript_TypeOf : public ScriptPureUnary<CScript_Unary_String> {
public:
    using ScriptPureUnary::ScriptPureUnary;

    // Overrides the pure shape, so a row that holds a typeof does not count as free of side
    // effects.
    bool IsSideEffectFree() const override { return false; }
    // Below version 5 a text counts as a number when it equals its own number written out: 12
    // does, 012 does not.
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    CZSValue FoldUnary(const CZSValue& value) const override { return value.GetTypeOf(); }
    int Emit(CScriptCodeContext& context) const override;
};

// ~x
class CScript_BitNot : public ScriptPureUnary<CScript_Unary_Numeric> {
public:
    using ScriptPureUnary::ScriptPureUnary;

    CZSValue FoldUnary(const CZSValue& value) const override { return ~value.ToInt(); }
    int Emit(CScriptCodeContext& context) const override;
};

// +x, -x
class CScript_PositiveNegative : public ScriptPureUnary<CScript_Unary_Numeric> {
public:
    CScript_PositiveNegative(int sign, ScriptNode operand) : ScriptPureUnary(std::move(operand)), m_sign(sign) {}

    bool IsNegative() const { return m_sign < 0; }
    CZSValue Evaluate(CScriptCodeContext& context) const override
    {
        return IsComplete() ? FoldUnary(ReadOperandFor(m_operand1->Evaluate(context), false, context)) : CZSValue();
    }
    // Integers are multiplied in 64 bits, since -2147483648 negated gives 2147483648, one more
    // than an int holds.
    CZSValue FoldUnary(const CZSValue& value) const override;
    int Emit(CScriptCodeContext& context) const override;
    // The subtraction or addition of the operand's value from 0, both on the stack.
    int EmitOperatorAction(CScriptCodeContext& context) const;

private:
    int m_sign;
};

using CScript_Positive = ScriptOperator<CScript_PositiveNegative, 1>;
using CScript_Negative = ScriptOperator<CScript_PositiveNegative, -1>;

// delete x, which only a playing movie carries out.
class CScript_Delete : public CScript_Unary_Boolean {
public:
    using CScript_Unary_Boolean::CScript_Unary_Boolean;

    CZSValue Evaluate(CScriptCodeContext&) const override { return {}; }
    int Emit(CScriptCodeContext& context) const override;
};

enum class ScriptFix { Prefix, Postfix };

// ++x, --x, x++, x--
class CScript_PrePostOp : public CScript_Unary_Numeric {
public:
    CScript_PrePostOp(ScriptFix fix, int step, ScriptNode operand)
        : CScript_Unary_Numeric(std::move(operand)), m_fix(fix), m_step(step)
    {
    }

    bool IsPrefix() const { return m_fix == ScriptFix::Prefix; }
    bool IsIncrement() const { return m_step > 0; }
    // The operand is located once for both the load and the store, so its own side effects happen
    // once. With x at 5, x++ stores 6 and gives 5, while ++x gives 6.
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    // A text is made a number before the step is added, so the text 5 steps to 6.
    CZSValue FoldStep(const CZSValue& value) const;
    int Emit(CScriptCodeContext& context) const override;
    // The step of one on the value on the stack.
    int EmitStep(CScriptCodeContext& context) const;

private:
    ScriptFix m_fix;
    int m_step;
};

using CScript_PreIncrement = ScriptOperator<CScript_PrePostOp, ScriptFix::Prefix, 1>;
using CScript_PreDecrement = ScriptOperator<CScript_PrePostOp, ScriptFix::Prefix, -1>;
using CScript_PostIncrement = ScriptOperator<CScript_PrePostOp, ScriptFix::Postfix, 1>;
using CScript_PostDecrement = ScriptOperator<CScript_PrePostOp, ScriptFix::Postfix, -1>;

} // namespace zanvo
