#pragma once

#include "script/tree/Literals.h"
#include "script/tree/Shapes.h"

namespace zanvo {

// object.member. The member is a name, or a call, subscript or further access that begins with one.
class CScript_Dot : public CScript_Binary {
public:
    using CScript_Binary::CScript_Binary;

    // Turns a.b into (object.a).b.
    void QualifyLeft(ScriptNode object);
    // The code that Key.name stands for, or -1.
    int GetKeyConstant() const;

    bool IsDot() const override { return true; }
    bool IsTargetIndependent() const override { return false; }
    bool IsSideEffectFree() const override;
    bool IsConstant(const CScriptCodeContext*) const override { return GetKeyConstant() >= 0; }
    QString GetStaticType(const CScriptCodeContext* context) const override;
    QString GetTargetPath(const CScriptCodeContext* context) const override;
    QString GetName(CScriptCodeContext& context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    CZSValue EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    ScriptPlace Locate(CScriptCodeContext& context) const override;
    ScriptPlace LocateInObject(CScriptCodeContext& context, const ScriptNode& object) const override;

    int Emit(CScriptCodeContext& context) const override;
    int EmitTargetString(CScriptCodeContext& context) const override;
    int EmitTargetValue(CScriptCodeContext& context) const override;
    int EmitInTargetPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    // The plain forms are those of the member in the object; inside another object the chain is one longer.
    int EmitSetReference(CScriptCodeContext& context) const override;
    int EmitSetCompletion(CScriptCodeContext& context) const override;
    int EmitGetReference(CScriptCodeContext& context) const override;
    int EmitGetCompletion(CScriptCodeContext& context) const override;
    int EmitDeleteReference(CScriptCodeContext& context) const override;
    int EmitDeleteCompletion(CScriptCodeContext& context) const override;
    int EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitSetCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitGetReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitGetCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitDeleteReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitGetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitDeleteReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    ScriptNode PinPlace(CScriptCodeContext& context, const ScriptNode& object) const override;

private:
    // This access done inside the object: the access of the member in the chain object, left operand.
    std::shared_ptr<CScript_Dot> Lengthened(const ScriptNode& object) const;
    QString GetObjectPath(const CScriptCodeContext& context) const { return m_operand1->GetTargetPath(&context); }
};

// A target path written as a string, standing for the clip that it names.
class CScript_TargetString : public CScript_String {
public:
    explicit CScript_TargetString(const QString& path);

    bool IsConstant(const CScriptCodeContext* context) const override;
    QString GetTargetPath(const CScriptCodeContext*) const override { return GetTokenText(); }
    QString GetName(CScriptCodeContext&) const override { return GetTokenText(); }

    int Emit(CScriptCodeContext& context) const override;
    int EmitTargetString(CScriptCodeContext& context) const override;
};

// object[index]. Of several indexes the last one counts.
class CScript_Subscript : public CScript_ArgPlusNary {
public:
    using CScript_ArgPlusNary::CScript_ArgPlusNary;

    QString GetTargetPath(const CScriptCodeContext* context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    CZSValue EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    ScriptPlace Locate(CScriptCodeContext& context) const override { return LocateInObject(context, nullptr); }
    ScriptPlace LocateInObject(CScriptCodeContext& context, const ScriptNode& object) const override;

    int Emit(CScriptCodeContext& context) const override;
    int EmitTargetString(CScriptCodeContext& context) const override;
    int EmitInTargetPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    // Every reference is that of a store; the completions are those of a member from version 5 on.
    int EmitSetReference(CScriptCodeContext& context) const override;
    int EmitSetCompletion(CScriptCodeContext& context) const override;
    int EmitGetReference(CScriptCodeContext& context) const override { return EmitSetReference(context); }
    int EmitGetCompletion(CScriptCodeContext& context) const override;
    int EmitDeleteReference(CScriptCodeContext& context) const override { return EmitSetReference(context); }
    int EmitDeleteCompletion(CScriptCodeContext& context) const override;
    int EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitSetCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitGetReferenceInPath(CScriptCodeContext& context, const QString& path) const override
    {
        return EmitSetReferenceInPath(context, path);
    }
    int EmitGetCompletionInPath(CScriptCodeContext& context, const QString&) const override
    {
        return EmitGetCompletion(context);
    }
    int EmitDeleteReferenceInPath(CScriptCodeContext& context, const QString& path) const override
    {
        return EmitSetReferenceInPath(context, path);
    }
    int EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString&) const override
    {
        return EmitDeleteCompletion(context);
    }
    int EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitGetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override
    {
        return EmitSetReferenceInObject(context, object);
    }
    int EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode&) const override
    {
        return EmitGetCompletion(context);
    }
    int EmitDeleteReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override
    {
        return EmitSetReferenceInObject(context, object);
    }
    int EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode&) const override
    {
        return EmitDeleteCompletion(context);
    }
    ScriptNode PinPlace(CScriptCodeContext& context, const ScriptNode& object) const override;
};

// eval(name): the variable whose name is computed.
class CScript_Eval : public CScript_Unary {
public:
    using CScript_Unary::CScript_Unary;

    bool IsEval() const override { return true; }
    ScriptNode GetEvalOperand() const override { return m_operand1; }
    bool IsSideEffectFree() const override { return IsComplete() && m_operand1->IsSideEffectFree(); }
    QString GetTargetPath(const CScriptCodeContext* context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    ScriptPlace Locate(CScriptCodeContext& context) const override;

    int Emit(CScriptCodeContext& context) const override;
    int EmitTargetString(CScriptCodeContext& context) const override;
    int EmitSetReference(CScriptCodeContext& context) const override;
    int EmitGetReference(CScriptCodeContext& context) const override;
    int EmitDeleteReference(CScriptCodeContext& context) const override;
};

// The callee names that mark [a, b] and {key: value}; the arguments of the latter are key, value, key, value.
inline constexpr QStringView kArrayInitialiserName = u"[";
inline constexpr QStringView kObjectInitialiserName = u"{";

// callee(arguments); also `new`, whose first argument is the class, and the two initialisers.
class CScript_Method : public CScript_ArgPlusNary {
public:
    using CScript_ArgPlusNary::CScript_ArgPlusNary;

    bool IsConstant(const CScriptCodeContext* context) const override;
    QString GetStaticType(const CScriptCodeContext* context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override { return EvaluateOn(context, {}, nullptr); }
    // A method of what `object` yields, or a bare call without one. The object's target path is not needed.
    CZSValue EvaluateOn(CScriptCodeContext& context, const QString& objectPath,
                        const ScriptNode& object) const override;
    CZSValue EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const override
    {
        return EvaluateOn(context, {}, object);
    }

    int Emit(CScriptCodeContext& context) const override;
    int EmitInTarget(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const override;
    void Scan(CScriptCodeContext& context) const override;

    // The forms that Emit chooses by the callee's name.
    int EmitCallFunction(CScriptCodeContext& context) const;
    int EmitCallMethodOnFirstArgument(CScriptCodeContext& context) const;
    int EmitExpressionCall(CScriptCodeContext& context) const;
    int EmitArrayInitialiser(CScriptCodeContext& context) const;
    int EmitObjectInitialiser(CScriptCodeContext& context) const;
    int EmitNew(CScriptCodeContext& context) const;
    // A call of a Math function or of a string function by its bare name. Each answers the number of actions it
    // began, and writes nothing (answering 0) for any other name or outside the compile pass.
    int EmitMathCall(CScriptCodeContext& context) const;
    int EmitStringCall(CScriptCodeContext& context) const;

private:
    CZSValue EvaluateArrayInitialiser(CScriptCodeContext& context) const;
    CZSValue EvaluateObjectInitialiser(CScriptCodeContext& context) const;
    CZSValue CallObjectModel(CScriptCodeContext& context, const ScriptNode& object) const;
};

} // namespace zanvo
