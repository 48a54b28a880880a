#pragma once

#include "script/emit/ScriptCoder.h"
#include "script/tree/BinaryOperators.h"

namespace zanvo {

// One arithmetic operation as an operator and its compound assignment share it.
class ArithmeticCoder : public ScriptCoder {
public:
    ArithmeticCoder(CScriptCodeContext& run, const CScript& node, Arithmetic operation);

    // False, with the error recorded, when the version lacks the operation.
    bool CheckVersion() const;
    // The operation on the left value and the right operand; `action` writes the operator's action.
    Routine Apply(const Routine& left, const ScriptNode& right, const Routine& action,
                  bool isLeftConstant = false) const;

    // What a constant operand does to the other one.
    bool Zeroes(const ScriptNode& constant, const ScriptNode& other, bool isRight) const;
    bool Keeps(const ScriptNode& constant, const ScriptNode& other, bool isRight) const;
    bool Steps(const ScriptNode& constant, const ScriptNode& other, bool isRight) const;
    // The action of the operator on the two values placed (none for the remainder, which Apply writes), and the
    // step of one.
    Routine OperatorAction() const;
    Routine StepAction() const;

private:
    std::optional<CZSValue> OperandConstant(const ScriptNode& operand, bool isRight) const;
    bool IsAddition() const;
    bool JoinsTexts() const;
    Routine Remainder(const Routine& left, bool isLeftConstant, const ScriptNode& right) const;

    const CScript& m_node;
    Arithmetic m_operation;
};

} // namespace zanvo
