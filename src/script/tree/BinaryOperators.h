#pragma once

#include "script/tree/Shapes.h"

namespace zanvo {

enum class Arithmetic {
    Add,
    NumericAdd, // plus
    StringAdd,  // add
    Subtract,
    Multiply,
    Divide,
    Mod,
    BitAnd,
    BitOr,
    BitXor,
    BitLShift,
    BitRShift,
    BitURShift,
};

// Numbers within 1e-10 of zero become zero unless `snaps` is false.
CZSValue FoldArithmetic(Arithmetic operation, const CZSValue& left, const CZSValue& right, bool snaps = true);

// The operators whose value is folded from their two operands' values: arithmetic and comparisons.
class CScript_Arithmetic : public CScript_PureBinary {
public:
    using CScript_PureBinary::CScript_PureBinary;

    // The operator's action on its two operands' values, already on the stack.
    virtual int EmitOperatorAction(CScriptCodeContext&) const { return 0; }
};

// a + b and the other arithmetic, bitwise and shift operators.
class ScriptArithmeticOperator : public CScript_Arithmetic {
public:
    ScriptArithmeticOperator(Arithmetic operation, ScriptNode left, ScriptNode right)
        : CScript_Arithmetic(std::move(left), std::move(right)), m_operation(operation)
    {
    }

    QString GetStaticType(const CScriptCodeContext* context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    CZSValue Fold(const CZSValue& left, const CZSValue& right) const override { return Fold(left, right, nullptr); }
    CZSValue Fold(const CZSValue& left, const CZSValue& right, const CScriptCodeContext* context) const;
    int Emit(CScriptCodeContext& context) const override;
    int EmitOperatorAction(CScriptCodeContext& context) const override;

private:
    Arithmetic m_operation;
};

// The sum of a + b and a += b outside a movie: a number when both operands are numbers by type, a text when either
// is a text by type, and otherwise CZSValue::Add.
CZSValue FoldAddition(const CScript& a, const CScript& b, const CZSValue& left, const CZSValue& right,
                      const CScriptCodeContext* context);

// The sum that a + b and a += b compute: the word plus always adds numbers (`numericAdd`), the word add always
// joins texts (`stringAdd`).
constexpr Arithmetic ChooseSum(bool numericAdd, bool stringAdd)
{
    return numericAdd ? Arithmetic::NumericAdd : stringAdd ? Arithmetic::StringAdd : Arithmetic::Add;
}

template <class Family>
class ScriptSum final : public Family {
public:
    ScriptSum(ScriptNode left, ScriptNode right, bool numericAdd = false, bool stringAdd = false)
        : Family(ChooseSum(numericAdd, stringAdd), std::move(left), std::move(right)),
          m_numericAdd(numericAdd),
          m_stringAdd(stringAdd)
    {
    }

    bool IsNumericAdd() const { return m_numericAdd; }
    bool IsStringAdd() const { return m_stringAdd; }

private:
    bool m_numericAdd;
    bool m_stringAdd;
};

using CScript_Add = ScriptSum<ScriptArithmeticOperator>;
using CScript_Subtract = ScriptOperator<ScriptArithmeticOperator, Arithmetic::Subtract>;
using CScript_Multiply = ScriptOperator<ScriptArithmeticOperator, Arithmetic::Multiply>;
using CScript_Divide = ScriptOperator<ScriptArithmeticOperator, Arithmetic::Divide>;
using CScript_Mod = ScriptOperator<ScriptArithmeticOperator, Arithmetic::Mod>;
using CScript_BitAnd = ScriptOperator<ScriptArithmeticOperator, Arithmetic::BitAnd>;
using CScript_BitOr = ScriptOperator<ScriptArithmeticOperator, Arithmetic::BitOr>;
using CScript_BitXor = ScriptOperator<ScriptArithmeticOperator, Arithmetic::BitXor>;
using CScript_BitLShift = ScriptOperator<ScriptArithmeticOperator, Arithmetic::BitLShift>;
using CScript_BitRShift = ScriptOperator<ScriptArithmeticOperator, Arithmetic::BitRShift>;
using CScript_BitURShift = ScriptOperator<ScriptArithmeticOperator, Arithmetic::BitURShift>;

// target = value
class CScript_Assign : public CScript_Binary {
public:
    using CScript_Binary::CScript_Binary;

    QString GetStaticType(const CScriptCodeContext* context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;
};

// target += value and the other compound assignments.
class CScript_OpAssign : public CScript_Assign {
public:
    CScript_OpAssign(Arithmetic operation, ScriptNode target, ScriptNode value)
        : CScript_Assign(std::move(target), std::move(value)), m_operation(operation)
    {
    }

    QString GetStaticType(const CScriptCodeContext* context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    // The action of the operator that the assignment applies, on the old value and the right operand's.
    virtual int EmitOperatorAction(CScriptCodeContext& context) const;

private:
    Arithmetic m_operation;
};

using CScript_AddTo = ScriptSum<CScript_OpAssign>;
using CScript_SubtractFrom = ScriptOperator<CScript_OpAssign, Arithmetic::Subtract>;
using CScript_MultiplyBy = ScriptOperator<CScript_OpAssign, Arithmetic::Multiply>;
using CScript_DivideBy = ScriptOperator<CScript_OpAssign, Arithmetic::Divide>;
using CScript_ModBy = ScriptOperator<CScript_OpAssign, Arithmetic::Mod>;
using CScript_BitAndBy = ScriptOperator<CScript_OpAssign, Arithmetic::BitAnd>;
using CScript_BitOrBy = ScriptOperator<CScript_OpAssign, Arithmetic::BitOr>;
using CScript_BitXorBy = ScriptOperator<CScript_OpAssign, Arithmetic::BitXor>;
using CScript_BitLShiftBy = ScriptOperator<CScript_OpAssign, Arithmetic::BitLShift>;
using CScript_BitRShiftBy = ScriptOperator<CScript_OpAssign, Arithmetic::BitRShift>;
using CScript_BitURShiftBy = ScriptOperator<CScript_OpAssign, Arithmetic::BitURShift>;

enum class Relation { Equal, NotEqual, Less, GreaterOrEqual, Greater, LessOrEqual };
// How the operands are compared: as == does, as === does, or as texts (eq, lt ...).
enum class Comparing { Loose, Strict, Text };

// a == b and the other comparisons.
class CScript_Comparison : public CScript_Arithmetic {
public:
    CScript_Comparison(Relation relation, Comparing comparing, ScriptNode left, ScriptNode right)
        : CScript_Arithmetic(std::move(left), std::move(right)), m_relation(relation), m_comparing(comparing)
    {
    }

    Relation GetRelation() const { return m_relation; }
    Comparing GetComparing() const { return m_comparing; }
    bool IsStringComparison(const CScriptCodeContext& context) const;
    bool IsNumericComparison(const CScriptCodeContext& context) const;
    // True when > or <= has to be written as < with the operands swapped.
    virtual bool IsReversed(const CScriptCodeContext&) const { return false; }

    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::Boolean; }
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    CZSValue Fold(const CZSValue& left, const CZSValue& right) const override;
    // While set, folding and the written actions give the opposite answer.
    bool IsNegated() const { return m_negated; }
    int Emit(CScriptCodeContext& context) const override;
    // The comparison itself negated, so that the opposite needs no trailing not.
    int EmitNegated(CScriptCodeContext& context) const override;
    // The comparing action, and the not that an opposite relation needs, for two operands on the stack.
    int EmitOperatorAction(CScriptCodeContext& context) const override;

private:
    Relation m_relation;
    Comparing m_comparing;
    mutable bool m_negated = false;
};

// >, <=, gt and le, which a movie of version 5 and below, or one comparing numbers, can only write as < and ge
// with the operands swapped.
class CScript_ComparisonReversed : public CScript_Comparison {
public:
    using CScript_Comparison::CScript_Comparison;

    bool IsReversed(const CScriptCodeContext& context) const override;
};

using CScript_EQ = ScriptOperator<CScript_Comparison, Relation::Equal, Comparing::Loose>;
using CScript_NE = ScriptOperator<CScript_Comparison, Relation::NotEqual, Comparing::Loose>;
using CScript_LT = ScriptOperator<CScript_Comparison, Relation::Less, Comparing::Loose>;
using CScript_GE = ScriptOperator<CScript_Comparison, Relation::GreaterOrEqual, Comparing::Loose>;
using CScript_GT = ScriptOperator<CScript_ComparisonReversed, Relation::Greater, Comparing::Loose>;
using CScript_LE = ScriptOperator<CScript_ComparisonReversed, Relation::LessOrEqual, Comparing::Loose>;
using CScript_EQStrict = ScriptOperator<CScript_Comparison, Relation::Equal, Comparing::Strict>;
using CScript_NEStrict = ScriptOperator<CScript_Comparison, Relation::NotEqual, Comparing::Strict>;
using CScript_EQString = ScriptOperator<CScript_Comparison, Relation::Equal, Comparing::Text>;
using CScript_NEString = ScriptOperator<CScript_Comparison, Relation::NotEqual, Comparing::Text>;
using CScript_LTString = ScriptOperator<CScript_Comparison, Relation::Less, Comparing::Text>;
using CScript_GEString = ScriptOperator<CScript_Comparison, Relation::GreaterOrEqual, Comparing::Text>;
using CScript_GTString = ScriptOperator<CScript_ComparisonReversed, Relation::Greater, Comparing::Text>;
using CScript_LEString = ScriptOperator<CScript_ComparisonReversed, Relation::LessOrEqual, Comparing::Text>;

// value instanceof class. The editor knows no instances, so it finds this and the two below false.
class CScript_Instanceof : public CScript_PureBinary {
public:
    using CScript_PureBinary::CScript_PureBinary;

    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::Boolean; }
    CZSValue Fold(const CZSValue&, const CZSValue&) const override { return false; }
    // Places the left value, then tests it.
    int Emit(CScriptCodeContext& context) const override;
    // The test of a left value already placed: on the stack, or in version 4 in register 0.
    virtual int EmitTest(CScriptCodeContext& context) const;
};

// value is type
class CScript_Is : public CScript_Instanceof {
public:
    using CScript_Instanceof::CScript_Instanceof;
    int EmitTest(CScriptCodeContext& context) const override;
};

// value as type
class CScript_As : public CScript_Is {
public:
    using CScript_Is::CScript_Is;

    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::Object; }
    int EmitTest(CScriptCodeContext& context) const override;
};

// a && b, a || b. The result is a boolean when the left operand settles it, else the right operand.
class CScript_Logical : public CScript_Binary {
public:
    CScript_Logical(bool decidingValue, ScriptNode left, ScriptNode right)
        : CScript_Binary(std::move(left), std::move(right)), m_decidingValue(decidingValue)
    {
    }

    // The left value that settles the result: false for &&, true for ||.
    bool GetDecidingValue() const { return m_decidingValue; }
    bool IsConstant(const CScriptCodeContext* context) const override;
    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::Boolean; }
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    int EmitNegated(CScriptCodeContext& context) const override;

private:
    bool m_decidingValue;
};

using CScript_And = ScriptOperator<CScript_Logical, false>;
using CScript_Or = ScriptOperator<CScript_Logical, true>;

// a, b. Also joins the names of one declaration.
class CScript_Comma : public CScript_PureBinary {
public:
    using CScript_PureBinary::CScript_PureBinary;

    bool IsTargetIndependent() const override;
    QString GetStaticType(const CScriptCodeContext* context) const override;
    QString GetTargetPath(const CScriptCodeContext* context) const override;
    QString GetName(CScriptCodeContext& context) const override;
    ScriptPlace Locate(CScriptCodeContext& context) const override;
    CZSValue Fold(const CZSValue&, const CZSValue& right) const override { return right; }
    CZSValue EvaluateWithoutScope(CScriptCodeContext& context) const override;
    CZSValue EvaluateNamed(CScriptCodeContext& context, const QString& name) const override;
    CZSValue EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const override;

    // Every request is the right operand's, after the left one has been written for its effects.
    int Emit(CScriptCodeContext& context) const override;
    int EmitNegated(CScriptCodeContext& context) const override;
    int EmitAsTarget(CScriptCodeContext& context) const override;
    int EmitTargetString(CScriptCodeContext& context) const override;
    int EmitTargetPathValue(CScriptCodeContext& context) const override;
    // Operands that depend on the target are each evaluated in the other clip; the rest switch to it once.
    int EmitInTargetPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitSetReference(CScriptCodeContext& context) const override;
    int EmitGetReference(CScriptCodeContext& context) const override;
    int EmitDeleteReference(CScriptCodeContext& context) const override;
    int EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitGetReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitDeleteReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitGetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitDeleteReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    // The completions are the right operand's alone.
    int EmitSetCompletion(CScriptCodeContext& context) const override;
    int EmitGetCompletion(CScriptCodeContext& context) const override;
    int EmitDeleteCompletion(CScriptCodeContext& context) const override;
    int EmitSetCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitGetCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;

private:
    using Request = int (CScript::*)(CScriptCodeContext&) const;
    // The left operand for its effects, then the request on the right one.
    int EmitThen(CScriptCodeContext& context, Request request) const;
    // The left operand for its effects inside the clip that the path names, or without a path the object.
    int EmitEffectsIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const;
    // That, then the request on the right operand in the same clip.
    using PathRequest = int (CScript::*)(CScriptCodeContext&, const QString&) const;
    using ObjectRequest = int (CScript::*)(CScriptCodeContext&, const ScriptNode&) const;
    int EmitInPathThen(CScriptCodeContext& context, const QString& path, PathRequest request) const;
    int EmitInObjectThen(CScriptCodeContext& context, const ScriptNode& object, ObjectRequest request) const;
};

// condition ? a : b
class CScript_Conditional : public CScript_Ternary {
public:
    using CScript_Ternary::CScript_Ternary;

    bool IsConstant(const CScriptCodeContext* context) const override;
    QString GetStaticType(const CScriptCodeContext* context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
};

} // namespace zanvo
