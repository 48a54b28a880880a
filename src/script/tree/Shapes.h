#pragma once

#include "script/tree/Script.h"

namespace zanvo {

// The root of operators and statements. The classes here only hold operands.
class CScript_Op : public CScript {
public:
    bool IsOp() const override { return true; }
    // This node's part of a walk over the tree; writes nothing.
    virtual void DumpNode() const {}
    void DumpTree(int depth) const override
    {
        DumpNode();
        for (const ScriptNode* operand : GetDumpedOperands()) {
            if (*operand)
                (*operand)->DumpTree(depth + 1);
        }
    }

protected:
    // The operands that a walk visits, in order.
    virtual std::vector<const ScriptNode*> GetDumpedOperands() const { return {}; }
};

// An operator or statement without operands.
class CScript_Nonary : public CScript_Op {};

// One operand.
class CScript_Unary : public CScript_Nonary {
public:
    explicit CScript_Unary(ScriptNode operand1) : m_operand1(Adopt(std::move(operand1))) {}

    const ScriptNode& GetOperand1() const { return m_operand1; }
    bool IsComplete() const override { return m_operand1 != nullptr; }

protected:
    std::vector<const ScriptNode*> GetDumpedOperands() const override { return {&m_operand1}; }

    ScriptNode m_operand1;
};

// Two operands.
class CScript_Binary : public CScript_Unary {
public:
    CScript_Binary(ScriptNode operand1, ScriptNode operand2)
        : CScript_Unary(std::move(operand1)), m_operand2(Adopt(std::move(operand2)))
    {
    }

    const ScriptNode& GetOperand2() const { return m_operand2; }
    bool IsComplete() const override { return m_operand1 && m_operand2; }

protected:
    bool AreBothConstant(const CScriptCodeContext* context) const
    {
        return IsComplete() && m_operand1->IsConstant(context) && m_operand2->IsConstant(context);
    }

    std::vector<const ScriptNode*> GetDumpedOperands() const override { return {&m_operand1, &m_operand2}; }

    ScriptNode m_operand2;
};

// Three operands.
class CScript_Ternary : public CScript_Binary {
public:
    CScript_Ternary(ScriptNode operand1, ScriptNode operand2, ScriptNode operand3)
        : CScript_Binary(std::move(operand1), std::move(operand2)), m_operand3(Adopt(std::move(operand3)))
    {
    }

    const ScriptNode& GetOperand3() const { return m_operand3; }
    bool IsComplete() const override { return CScript_Binary::IsComplete() && m_operand3; }

protected:
    std::vector<const ScriptNode*> GetDumpedOperands() const override
    {
        return {&m_operand1, &m_operand2, &m_operand3};
    }

    ScriptNode m_operand3;
};

// Four operands.
class CScript_Quadary : public CScript_Ternary {
public:
    CScript_Quadary(ScriptNode operand1, ScriptNode operand2, ScriptNode operand3, ScriptNode operand4)
        : CScript_Ternary(std::move(operand1), std::move(operand2), std::move(operand3)),
          m_operand4(Adopt(std::move(operand4)))
    {
    }

    const ScriptNode& GetOperand4() const { return m_operand4; }
    bool IsComplete() const override { return CScript_Ternary::IsComplete() && m_operand4; }

protected:
    std::vector<const ScriptNode*> GetDumpedOperands() const override
    {
        return {&m_operand1, &m_operand2, &m_operand3, &m_operand4};
    }

    ScriptNode m_operand4;
};

inline bool AreAllPresent(const ScriptNodes& nodes)
{
    return std::ranges::find(nodes, nullptr) == nodes.end();
}

// A list of operands.
class CScript_Nary : public CScript_Nonary {
public:
    explicit CScript_Nary(ScriptNodes items) : m_items(Adopt(std::move(items))) {}

    const ScriptNodes& GetItems() const { return m_items; }
    bool IsComplete() const override { return AreAllPresent(m_items); }

protected:
    ScriptNodes m_items;
};

// A called or indexed operand with its argument list.
class CScript_ArgPlusNary : public CScript_Unary {
public:
    CScript_ArgPlusNary(ScriptNode operand1, ScriptNodes arguments)
        : CScript_Unary(std::move(operand1)), m_arguments(Adopt(std::move(arguments)))
    {
    }

    const ScriptNodes& GetArguments() const { return m_arguments; }
    int GetArgCount() const { return static_cast<int>(m_arguments.size()); }
    bool IsComplete() const override { return m_operand1 && AreAllPresent(m_arguments); }
    bool IsTargetIndependent() const override { return false; }
    QString GetCalleeName() const override
    {
        return m_operand1 && m_operand1->IsId() ? m_operand1->GetTokenText() : QString();
    }

protected:
    // The walk takes the arguments, not the called expression.
    std::vector<const ScriptNode*> GetDumpedOperands() const override
    {
        std::vector<const ScriptNode*> arguments;
        for (const ScriptNode& argument : m_arguments)
            arguments.push_back(&argument);
        return arguments;
    }

    ScriptNodes m_arguments;
};

// A unary operator whose value always has one static type.
template <const QString& kStaticType>
class ScriptTypedUnary : public CScript_Unary {
public:
    using CScript_Unary::CScript_Unary;

    QString GetStaticType(const CScriptCodeContext*) const override { return kStaticType; }
};

using CScript_Unary_Void = ScriptTypedUnary<ScriptType::Void>;
using CScript_Unary_Boolean = ScriptTypedUnary<ScriptType::Boolean>;
using CScript_Unary_Numeric = ScriptTypedUnary<ScriptType::Number>;
using CScript_Unary_String = ScriptTypedUnary<ScriptType::String>;

// An operator whose value follows from its operand alone; `Shape` is one of the unary shapes.
template <class Shape>
class ScriptPureUnary : public Shape {
public:
    using Shape::Shape;

    bool IsSideEffectFree() const override { return this->IsComplete() && this->m_operand1->IsSideEffectFree(); }
    bool IsConstant(const CScriptCodeContext* context) const override
    {
        return this->IsComplete() && this->m_operand1->IsConstant(context);
    }
    CZSValue Evaluate(CScriptCodeContext& context) const override
    {
        return this->IsComplete() ? FoldUnary(this->m_operand1->Evaluate(context)) : CZSValue();
    }
    virtual CZSValue FoldUnary(const CZSValue& value) const = 0;
    void Scan(CScriptCodeContext& context) const override
    {
        if (this->m_operand1)
            this->m_operand1->Scan(context);
    }
};

// An operator whose value follows from its two operands alone.
class CScript_PureBinary : public CScript_Binary {
public:
    using CScript_Binary::CScript_Binary;

    bool IsSideEffectFree() const override
    {
        return IsComplete() && m_operand2->IsSideEffectFree() && m_operand1->IsSideEffectFree();
    }
    bool IsConstant(const CScriptCodeContext* context) const override { return AreBothConstant(context); }
    CZSValue Evaluate(CScriptCodeContext& context) const override
    {
        if (!IsComplete())
            return {};
        const CZSValue left = m_operand1->Evaluate(context);
        return Afford(context, Fold(left, m_operand2->Evaluate(context)));
    }
    virtual CZSValue Fold(const CZSValue& left, const CZSValue& right) const = 0;
    void Scan(CScriptCodeContext& context) const override;
};

// Names one operator of a family: fixes the leading constructor arguments of `Family`.
template <class Family, auto... kSettings>
class ScriptOperator final : public Family {
public:
    template <class... Operands>
    explicit ScriptOperator(Operands... operands) : Family(kSettings..., std::move(operands)...)
    {
    }
};

} // namespace zanvo
