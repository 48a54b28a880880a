/*
 * Writes the actions for arithmetic operators, assignments, compound assignments, increments and
 * signs. ArithmeticCoder holds what an operator and its compound assignment share: the version
 * check, the shortcuts for constant operands, the choice of action and the remainder of version 4.
 * Place stands for an assignment target that may be both read and stored. Its constructor may
 * already write code, so it must be created after the version check and before anything else of
 * the assignment is written. The flag wantValue decides whether a result may stay on the stack.
 */
#include "script/emit/Arithmetic.h"
#include "script/tree/Access.h"
#include "script/tree/UnaryOperators.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// Whether the code of a place may run twice.
bool IsRepeatable(const ScriptNode& node)
{
    // Compound places are judged by their parts: a[i].b may run twice, a[i++].b may not, since a
    // second run would step i again.
    if (const auto* subscript = dynamic_cast<const CScript_Subscript*>(node.get()))
        return IsRepeatable(subscript->GetOperand1()) && std::ranges::all_of(subscript->GetArguments(), IsRepeatable);
    if (const auto* dot = dynamic_cast<const CScript_Dot*>(node.get()))
        return IsRepeatable(dot->GetOperand1()) && IsRepeatable(dot->GetOperand2());
    return node->IsSideEffectFree();
}

// The target of an assignment that reads it as well, with its object and index computed once.
class Place {
public:
    // A target that may not run twice has its object and index computed here, by code written at
    // once; Fetch and Store then work on the node that PinPlace returns. The null object means
    // that nothing encloses the target.
    Place(const ScriptCoder& code, const ScriptNode& target)
        : m_code(code),
          m_isPinned(!IsRepeatable(target)),
          m_node(m_isPinned ? target->PinPlace(code.context, nullptr) : target)
    {
    }

    Routine Fetch() const { return m_code.Fetch(m_node); }
    Routine Store(const Routine& value) const { return m_code.Store(m_node, value); }
    // Also leaves the new value when one is wanted. Computing it may have overwritten what pins the place.
    Routine Assign(const Routine& value) const
    {
        // The value is kept in a register while it is stored and read back from there, not fetched
        // through the pinned place.
        if (m_isPinned && m_code.context.wantValue)
            return {Store(AssignAndKeep(kValueRegister, value)), Register(kValueRegister)};
        return {Store(value), m_code.IfWanted(Fetch())};
    }

private:
    // Registers 0 and 1 hold the object and the index of a pinned element, so the value needs
    // another one.
    static constexpr int kValueRegister = 2;

    ScriptCoder m_code;
    // Must stay declared before m_node, whose initializer reads it.
    bool m_isPinned;
    ScriptNode m_node;
};

} // namespace

ArithmeticCoder::ArithmeticCoder(CScriptCodeContext& run, const CScript& node, Arithmetic operation)
    : ScriptCoder(run), m_node(node), m_operation(operation)
{
}

bool ArithmeticCoder::CheckVersion() const
{
    // Relies on the order of the enumerators: the bitwise operations start at BitAnd and the ones
    // before it exist in version 4.
    if (!IsVersion4() || m_operation < Arithmetic::BitAnd)
        return true;
    m_node.Fail(context, IDS_SCRIPT_SWF4_BITWISE);
    return false;
}

bool ArithmeticCoder::IsAddition() const
{
    return m_operation == Arithmetic::Add || m_operation == Arithmetic::NumericAdd;
}

bool ArithmeticCoder::JoinsTexts() const
{
    // Asks for the type of the whole operation, so one text operand can be enough to make it a
    // text.
    return m_node.GetStaticType(&context) == ScriptType::String;
}

Routine ArithmeticCoder::OperatorAction() const
{
    switch (m_operation) {
    // Add2 decides between texts and numbers when the script runs. Version 4 lacks it, so the
    // static type has to decide here.
    case Arithmetic::Add: return !IsVersion4() ? Add2 : JoinsTexts() ? StringAdd : Add;
    case Arithmetic::NumericAdd: return Add;
    case Arithmetic::StringAdd: return StringAdd;
    case Arithmetic::Subtract: return Subtract;
    case Arithmetic::Multiply: return Multiply;
    case Arithmetic::Divide: return Divide;
    case Arithmetic::Mod: return {};
    case Arithmetic::BitAnd: return BitAnd;
    case Arithmetic::BitOr: return BitOr;
    case Arithmetic::BitXor: return BitXor;
    case Arithmetic::BitLShift: return BitLShift;
    case Arithmetic::BitRShift: return BitRShift;
    case Arithmetic::BitURShift: return BitURShift;
    }
    return Add;
}

// n - d * int(n / d), with each operand that is not a constant computed once.
Routine ArithmeticCoder::Remainder(const Routine& left, bool isLeftConstant, const ScriptNode& right) const
{
    const bool isRightConstant = right->IsConstant(&context);
    const Routine storeDivisor = isRightConstant ? Routine() : Routine{VariableName("_d"), Value(right), SetVariable};
    // A constant divisor is simply written twice and needs no variable.
    const Routine d = isRightConstant ? Value(right) : Variable("_d");
    // For 7 % 3 the stack holds 7, 3, 7, 3; the division and ToInteger give 2, the product is 6
    // and the difference 1.
    if (isLeftConstant)
        return {storeDivisor, left, d, left, d, Divide, ToInteger, Multiply, Subtract};
    const Routine n = Variable("_n");
    // The left value waits on the stack while the divisor is computed, and _n is stored last. A
    // remainder inside the divisor uses the same variables and would otherwise overwrite _n.
    return {VariableName("_n"), left, storeDivisor, SetVariable, n, d, n, d, Divide, ToInteger, Multiply, Subtract};
}

Routine ArithmeticCoder::Apply(const Routine& left, const ScriptNode& right, const Routine& action,
                               bool isLeftConstant) const
{
    // The action passed in is not used for a remainder, which has its own sequence or Modulo.
    if (m_operation != Arithmetic::Mod)
        return {left, Value(right), action};
    return IsVersion4() ? Remainder(left, isLeftConstant, right) : Routine{left, Value(right), Modulo};
}

// The left operand of a product or of a bitwise and or or is computed where the script runs, the others alone.
std::optional<CZSValue> ArithmeticCoder::OperandConstant(const ScriptNode& operand, bool isRight) const
{
    const bool inScope = !isRight && (m_operation == Arithmetic::Multiply || m_operation == Arithmetic::BitAnd ||
                                      m_operation == Arithmetic::BitOr);
    if (!inScope)
        return Constant(operand);
    return operand->IsConstant(&context) ? std::optional(operand->Evaluate(context)) : std::nullopt;
}

bool ArithmeticCoder::Zeroes(const ScriptNode& constant, const ScriptNode& other, bool isRight) const
{
    // A product and a bitwise and are zero with a zero on either side; a division only with the
    // zero on its left.
    const bool absorbs = m_operation == Arithmetic::Multiply || m_operation == Arithmetic::BitAnd ||
                         (m_operation == Arithmetic::Divide && !isRight && IsNumeric(other));
    const std::optional<CZSValue> value = OperandConstant(constant, isRight);
    return absorbs && value && value->ToNumber() == 0;
}

// `x | 0` is not among these: it cuts off the fraction.
bool ArithmeticCoder::Keeps(const ScriptNode& constant, const ScriptNode& other, bool isRight) const
{
    const std::optional<CZSValue> value = OperandConstant(constant, isRight);
    if (!value)
        return false;
    // From version 5 on the other operand must already be a text, because 1 + "" has to turn the
    // number into "1".
    if (JoinsTexts())
        return *value == CZSValue(QString()) && (IsVersion4() || IsText(other));
    // The other operand must be numeric, since the operator would convert a text to a number. x -
    // 0 qualifies, 0 - x does not.
    if (IsAddition() || (m_operation == Arithmetic::Subtract && isRight))
        return value->ToNumber() == 0 && IsNumeric(other);
    if (m_operation == Arithmetic::Multiply || (m_operation == Arithmetic::Divide && isRight))
        return value->ToNumber() == 1 && IsNumeric(other);
    return false;
}

bool ArithmeticCoder::Steps(const ScriptNode& constant, const ScriptNode& other, bool isRight) const
{
    // Covers x + 1, 1 + x and x - 1; 1 - x is no step of x.
    return (IsAddition() || (m_operation == Arithmetic::Subtract && isRight)) && ConstantNumber(constant) == 1 &&
           IsNumeric(other) && !JoinsTexts();
}

Routine ArithmeticCoder::StepAction() const
{
    return IsAddition() ? Increment : Decrement;
}

int ScriptArithmeticOperator::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const ArithmeticCoder code(context, *this, m_operation);
    // Without a wanted value the operator itself is dropped, and the operands run only for their
    // effects.
    if (!context.wantValue)
        return code.Write({code.Statement(m_operand1), code.Statement(m_operand2)}, 0);
    if (!code.CheckVersion())
        return count;
    // The left operand is tried as the constant first, then the right one. So f() * 0 becomes the
    // effects of f() and a 0, 1 * n becomes n, and n + 1 becomes n with Increment.
    for (const bool isRight : {false, true}) {
        const ScriptNode& constant = isRight ? m_operand2 : m_operand1;
        const ScriptNode& other = isRight ? m_operand1 : m_operand2;
        if (code.Zeroes(constant, other, isRight))
            return code.Write({code.Effects(other), 0});
        if (code.Keeps(constant, other, isRight))
            return code.Write(code.Value(other));
        if (code.Steps(constant, other, isRight))
            return code.Write({code.Value(other), code.StepAction()});
    }
    code.Write(code.Apply(code.Value(m_operand1), m_operand2,
                          code.Own(*this, &ScriptArithmeticOperator::EmitOperatorAction),
                          m_operand1->IsConstant(&context)));
    return count;
}

int ScriptArithmeticOperator::EmitOperatorAction(CScriptCodeContext& context) const
{
    const ArithmeticCoder code(context, *this, m_operation);
    return code.Write(code.OperatorAction());
}

int CScript_Assign::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    // Only a plain name can have a declared type; a name that is not in the table gives an empty
    // type and skips the check.
    const QString type = m_operand1->IsId() ? context.declaredTypes.value(m_operand1->GetTokenText()) : QString();
    if (!type.isEmpty() && !m_operand2->IsOfType(&context, type)) {
        RaiseExpectingButFound(type, m_operand2->GetStaticType(&context));
        Failed(context);
    }
    // A wanted value may need the target a second time, hence the Place. Otherwise it is used once
    // and needs no pinning.
    if (context.wantValue)
        code.Write(Place(code, m_operand1).Assign(code.Value(m_operand2)));
    else
        code.Write(code.Store(m_operand1, code.Value(m_operand2)), 0);
    return count;
}

int CScript_OpAssign::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const ArithmeticCoder code(context, *this, m_operation);
    if (!code.CheckVersion())
        return count;
    const Place place(code, m_operand1);
    // If the target may hold a text, x *= 0 is written in full; x &= 0 gives 0 whatever x holds.
    const bool takesNumbers = code.IsNumeric(m_operand1);
    // An operand that changes nothing leaves at most a read of the place. For x -= 1 Decrement
    // serves even when the type of x is unknown, because a subtraction makes numbers anyway, while
    // x += 1 might join texts.
    if (code.Zeroes(m_operand2, m_operand1, true) && (takesNumbers || m_operation == Arithmetic::BitAnd))
        code.WriteAsWanted(place.Assign(0));
    else if (code.Keeps(m_operand2, m_operand1, true))
        code.WriteAsWanted(code.IfWanted(place.Fetch()));
    else if (code.Steps(m_operand2, m_operand1, true) ||
             (m_operation == Arithmetic::Subtract && code.ConstantNumber(m_operand2) == 1))
        code.WriteAsWanted(place.Assign({place.Fetch(), code.StepAction()}));
    else
        code.WriteAsWanted(place.Assign(
            code.Apply(place.Fetch(), m_operand2, code.Own(*this, &CScript_OpAssign::EmitOperatorAction))));
    return count;
}

int CScript_OpAssign::EmitOperatorAction(CScriptCodeContext& context) const
{
    const ArithmeticCoder code(context, *this, m_operation);
    return code.Write(code.OperatorAction());
}

int CScript_PrePostOp::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    const Place place(code, m_operand1);
    const Routine stepped = {place.Fetch(), code.Own(*this, &CScript_PrePostOp::EmitStep)};
    // The prefix form leaves the new value. The postfix form reads the old one before the store
    // and leaves it below: with i = 5, i++ leaves 5 and stores 6.
    code.WriteAsWanted(IsPrefix() ? place.Assign(stepped)
                                  : Routine{code.IfWanted(place.Fetch()), place.Store(stepped)});
    return count;
}

int CScript_PrePostOp::EmitStep(CScriptCodeContext& context) const
{
    const ArithmeticCoder code(context, *this, IsIncrement() ? Arithmetic::Add : Arithmetic::Subtract);
    return code.Write(code.StepAction());
}

int CScript_PositiveNegative::Emit(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    // The 0 must lie below the operand for the subtraction, and it is written only if a value is
    // wanted, or it would stay on the stack.
    return code.WriteAsWanted({code.IfWanted(0), code.AsWanted(m_operand1),
                               code.IfWanted(code.Own(*this, &CScript_PositiveNegative::EmitOperatorAction))});
}

// 0 - x and 0 + x: the addition of numbers, whatever the movie's version.
int CScript_PositiveNegative::EmitOperatorAction(CScriptCodeContext& context) const
{
    return ScriptCoder(context).Write(IsNegative() ? Subtract : Add);
}

int CScript_BitNot::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    // There is no action for the complement, so x is combined with -1, which flips all 32 bits: 5
    // becomes -6. As a BitXor it also falls under the version check.
    const ArithmeticCoder code(context, *this, Arithmetic::BitXor);
    if (code.CheckVersion())
        code.WriteAsWanted({code.AsWanted(m_operand1), code.IfWanted({-1, BitXor})});
    return count;
}

} // namespace zanvo
