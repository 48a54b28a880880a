#include "script/tree/BinaryOperators.h"

#include <cmath>

namespace zanvo {

namespace {

QString TypeOf(const ScriptNode& node, const CScriptCodeContext* context)
{
    return node ? node->GetStaticType(context) : QString();
}

bool IsDust(double number)
{
    return CZSValue::Snapped(number).ToNumber() == 0;
}

CZSValue Multiply(double left, double right)
{
    return IsDust(left) || IsDust(right) ? CZSValue::Snapped(left * right) : CZSValue(left * right);
}

CZSValue Divide(double left, double right)
{
    return IsDust(left) ? CZSValue::Snapped(left / right) : CZSValue(left / right);
}

bool IsLess(const CZSValue& left, const CZSValue& right, Comparing comparing)
{
    return comparing == Comparing::Text ? left.ToString() < right.ToString() : left.IsLess(right);
}

bool AreEqual(const CZSValue& left, const CZSValue& right, Comparing comparing)
{
    if (comparing == Comparing::Text)
        return left.ToString() == right.ToString();
    return comparing == Comparing::Strict ? left.StrictEquals(right) : left.LooseEquals(right);
}

// CZSValue::Add without its snapping.
CZSValue AddExactly(const CZSValue& left, const CZSValue& right)
{
    if (left.IsString() || right.IsString())
        return QString(left.ToString() + right.ToString());
    if (left.IsInteger() && right.IsInteger())
        return CZSValue::FromWideInteger(std::int64_t{left.ToInt()} + right.ToInt());
    return left.ToNumber() + right.ToNumber();
}

} // namespace

CZSValue FoldArithmetic(Arithmetic operation, const CZSValue& left, const CZSValue& right, bool snaps)
{
    constexpr int kShiftMask = 31;
    const bool integers = left.IsInteger() && right.IsInteger();
    if (!snaps && !integers) {
        switch (operation) {
        case Arithmetic::Add: return AddExactly(left, right);
        case Arithmetic::Subtract: return left.ToNumber() - right.ToNumber();
        case Arithmetic::Multiply: return left.ToNumber() * right.ToNumber();
        case Arithmetic::Divide: return left.ToNumber() / right.ToNumber();
        default: break;
        }
    }
    switch (operation) {
    case Arithmetic::Add: return left.Add(right);
    case Arithmetic::NumericAdd: return left.ToNumber() + right.ToNumber();
    case Arithmetic::StringAdd: return QString(left.ToString() + right.ToString());
    case Arithmetic::Subtract:
        return integers ? CZSValue::FromWideInteger(std::int64_t{left.ToInt()} - right.ToInt())
                        : CZSValue::Snapped(left.ToNumber() - right.ToNumber());
    case Arithmetic::Multiply:
        return integers ? CZSValue::FromWideInteger(std::int64_t{left.ToInt()} * right.ToInt())
                        : Multiply(left.ToNumber(), right.ToNumber());
    case Arithmetic::Divide: return Divide(left.ToNumber(), right.ToNumber());
    case Arithmetic::Mod: return std::fmod(left.ToNumber(), right.ToNumber());
    case Arithmetic::BitAnd: return left.ToInt() & right.ToInt();
    case Arithmetic::BitOr: return left.ToInt() | right.ToInt();
    case Arithmetic::BitXor: return left.ToInt() ^ right.ToInt();
    case Arithmetic::BitLShift: return left.ToInt() << (right.ToInt() & kShiftMask);
    case Arithmetic::BitRShift: return left.ToInt() >> (right.ToInt() & kShiftMask);
    case Arithmetic::BitURShift:
        return CZSValue::FromWideInteger(static_cast<std::uint32_t>(left.ToInt()) >> (right.ToInt() & kShiftMask));
    }
    return {};
}

CZSValue FoldAddition(const CScript& a, const CScript& b, const CZSValue& left, const CZSValue& right,
                      const CScriptCodeContext* context)
{
    const QString leftType = a.GetStaticType(context);
    const QString rightType = b.GetStaticType(context);
    if (IsNumericTypeName(leftType) && IsNumericTypeName(rightType))
        return left.ToNumber() + right.ToNumber();
    if (leftType == ScriptType::String || rightType == ScriptType::String)
        return QString(left.ToString() + right.ToString());
    return left.Add(right);
}

CZSValue ScriptArithmeticOperator::Fold(const CZSValue& left, const CZSValue& right,
                                        const CScriptCodeContext* context) const
{
    if (m_operation == Arithmetic::Add && IsComplete())
        return FoldAddition(*m_operand1, *m_operand2, left, right, context);
    return FoldArithmetic(m_operation, left, right);
}

QString ScriptArithmeticOperator::GetStaticType(const CScriptCodeContext* context) const
{
    if (m_operation != Arithmetic::Add)
        return m_operation == Arithmetic::StringAdd ? ScriptType::String : ScriptType::Number;
    const QString right = TypeOf(m_operand2, context);
    if (right == ScriptType::String)
        return right;
    const QString left = TypeOf(m_operand1, context);
    if (left == right || left == ScriptType::String)
        return left;
    return IsNumericTypeName(left) && IsNumericTypeName(right) ? ScriptType::Number : QString();
}

// For a movie, the operation is folded as the player carries it out: without snapping, and in version 4 with the
// numeric addition that is written unless the sum is a text, and with "#ERROR#" for a division by zero.
CZSValue ScriptArithmeticOperator::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    const CZSValue left = m_operand1->Evaluate(context);
    const CZSValue right = m_operand2->Evaluate(context);
    if (context.version <= 0)
        return Afford(context, Fold(left, right, &context));
    const bool isVersion4 = context.TargetsVersionBelow(5);
    Arithmetic operation = m_operation;
    if (operation == Arithmetic::Add && isVersion4 && GetStaticType(&context) != ScriptType::String)
        operation = Arithmetic::NumericAdd;
    const bool asText =
        operation == Arithmetic::StringAdd || (operation == Arithmetic::Add && (left.IsString() || right.IsString()));
    const CZSValue divisor = ReadOperandFor(right, asText, context);
    if (operation == Arithmetic::Divide && isVersion4 && divisor.ToNumber() == 0)
        return QStringLiteral("#ERROR#");
    const CZSValue value = FoldArithmetic(operation, ReadOperandFor(left, asText, context), divisor, false);
    return Afford(context, KeptByMovie(value, context));
}

QString CScript_Assign::GetStaticType(const CScriptCodeContext* context) const
{
    const QString target = TypeOf(m_operand1, context);
    return target.isEmpty() ? TypeOf(m_operand2, context) : target;
}

CZSValue CScript_Assign::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    const ScriptPlace place = m_operand1->Locate(context);
    CZSValue value = m_operand2->Evaluate(context);
    place.Store(context, value);
    return value;
}

QString CScript_OpAssign::GetStaticType(const CScriptCodeContext* context) const
{
    return m_operation == Arithmetic::Add ? CScript_Assign::GetStaticType(context) : ScriptType::Number;
}

CZSValue CScript_OpAssign::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    const ScriptPlace place = m_operand1->Locate(context);
    const CZSValue before = place.Load(context);
    const CZSValue right = m_operand2->Evaluate(context);
    const bool isSum = m_operation == Arithmetic::Add && context.version <= 0;
    CZSValue value = Afford(context, isSum ? FoldAddition(*m_operand1, *m_operand2, before, right, &context)
                                           : FoldArithmetic(m_operation, before, right));
    place.Store(context, value);
    return value;
}

bool CScript_Comparison::IsStringComparison(const CScriptCodeContext& context) const
{
    if (!IsComplete() || m_comparing == Comparing::Text)
        return IsComplete();
    const QString left = TypeOf(m_operand1, &context);
    const QString right = TypeOf(m_operand2, &context);
    if (!context.TargetsVersionBelow(5))
        return left == ScriptType::String && right == ScriptType::String;
    return (left == ScriptType::String && !IsNumericTypeName(right)) ||
           (right == ScriptType::String && !IsNumericTypeName(left));
}

bool CScript_Comparison::IsNumericComparison(const CScriptCodeContext& context) const
{
    if (!IsComplete() || m_comparing == Comparing::Text)
        return false;
    if (context.TargetsVersionBelow(5))
        return !IsStringComparison(context);
    return IsNumericTypeName(TypeOf(m_operand1, &context)) || IsNumericTypeName(TypeOf(m_operand2, &context));
}

bool CScript_ComparisonReversed::IsReversed(const CScriptCodeContext& context) const
{
    return context.TargetsVersionBelow(6) || IsNumericComparison(context);
}

CZSValue CScript_Comparison::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    CZSValue left = m_operand1->Evaluate(context);
    CZSValue right = m_operand2->Evaluate(context);
    if (context.TargetsVersionBelow(5)) {
        left = ReadOperandFor(left, false, context);
        right = ReadOperandFor(right, false, context);
    }
    if (m_relation == Relation::Equal || m_relation == Relation::NotEqual || m_comparing == Comparing::Text)
        return Fold(left, right);
    // Version 4 compares texts or numbers as the action chosen for the operands' types does.
    if (context.TargetsVersionBelow(5)) {
        if (IsStringComparison(context))
            return Fold(left.ToString(), right.ToString());
        return Fold(left.ToNumber(false), right.ToNumber(false));
    }
    return Fold(ReadOperandFor(left, false, context), ReadOperandFor(right, false, context));
}

// A movie has >= and <= only as negations, so they hold for a value that is no number.
CZSValue CScript_Comparison::Fold(const CZSValue& left, const CZSValue& right) const
{
    const bool holds = [&] {
        switch (m_relation) {
        case Relation::Equal: return AreEqual(left, right, m_comparing);
        case Relation::NotEqual: return !AreEqual(left, right, m_comparing);
        case Relation::Less: return IsLess(left, right, m_comparing);
        case Relation::GreaterOrEqual: return !IsLess(left, right, m_comparing);
        case Relation::Greater: return IsLess(right, left, m_comparing);
        case Relation::LessOrEqual: return !IsLess(right, left, m_comparing);
        }
        return false;
    }();
    return holds != m_negated;
}

bool CScript_Logical::IsConstant(const CScriptCodeContext* context) const
{
    return AreBothConstant(context);
}

CZSValue CScript_Logical::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return false;
    return IsTrueFor(m_operand1->Evaluate(context), context) == m_decidingValue ? m_decidingValue
                                                                                : m_operand2->Evaluate(context);
}

bool CScript_Comma::IsTargetIndependent() const
{
    return IsComplete() && m_operand1->IsTargetIndependent() && m_operand2->IsTargetIndependent();
}

QString CScript_Comma::GetStaticType(const CScriptCodeContext* context) const
{
    return TypeOf(m_operand2, context);
}

// Both sides are asked, so that what either of them reports is reported.
QString CScript_Comma::GetTargetPath(const CScriptCodeContext* context) const
{
    if (!IsComplete())
        return {};
    m_operand1->GetTargetPath(context);
    return m_operand2->GetTargetPath(context);
}

QString CScript_Comma::GetName(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    m_operand1->GetName(context);
    return m_operand2->GetName(context);
}

// Each side is evaluated the same way, the right one last.
CZSValue CScript_Comma::EvaluateWithoutScope(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    m_operand1->EvaluateWithoutScope(context);
    return m_operand2->EvaluateWithoutScope(context);
}

CZSValue CScript_Comma::EvaluateNamed(CScriptCodeContext& context, const QString& name) const
{
    if (!IsComplete())
        return {};
    m_operand1->EvaluateNamed(context, name);
    return m_operand2->EvaluateNamed(context, name);
}

CZSValue CScript_Comma::EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    if (!IsComplete())
        return {};
    m_operand1->EvaluateInObject(context, object);
    return m_operand2->EvaluateInObject(context, object);
}

ScriptPlace CScript_Comma::Locate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {{}, CZSValue()};
    m_operand1->Evaluate(context);
    return m_operand2->Locate(context);
}

bool CScript_Conditional::IsConstant(const CScriptCodeContext* context) const
{
    return IsComplete() && m_operand1->IsConstant(context) && m_operand2->IsConstant(context) &&
           m_operand3->IsConstant(context);
}

QString CScript_Conditional::GetStaticType(const CScriptCodeContext* context) const
{
    const QString whenTrue = TypeOf(m_operand2, context);
    return whenTrue.isEmpty() ? TypeOf(m_operand3, context) : whenTrue;
}

CZSValue CScript_Conditional::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    return (IsTrueFor(m_operand1->Evaluate(context), context) ? m_operand2 : m_operand3)->Evaluate(context);
}

} // namespace zanvo
