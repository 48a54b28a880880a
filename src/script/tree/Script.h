#pragma once

#include "script/ScriptCodeContext.h"
#include "script/ScriptErrors.h"
#include "script/objects/ZSValue.h"

#include <vector>

namespace zanvo {

class ScriptCoder;
struct CScriptPositionInfo;

using ScriptNodes = std::vector<ScriptNode>;

// Static types are class names; the empty text is an unknown type.
namespace ScriptType {
inline const QString Array = QStringLiteral("Array");
inline const QString Boolean = QStringLiteral("Boolean");
inline const QString Function = QStringLiteral("Function");
inline const QString Int = QStringLiteral("int");
inline const QString MovieClip = QStringLiteral("MovieClip");
inline const QString Number = QStringLiteral("Number");
inline const QString Object = QStringLiteral("Object");
inline const QString String = QStringLiteral("String");
inline const QString Uint = QStringLiteral("uint");
inline const QString Void = QStringLiteral("void");
} // namespace ScriptType

bool IsNumericTypeName(const QString& type);

// What an expression names when the editor assigns to it: a member of an object, or else a name of the scope.
struct ScriptPlace {
    QString name;
    std::optional<CZSValue> object;

    CZSValue Load(const CScriptCodeContext& context) const;
    void Store(const CScriptCodeContext& context, const CZSValue& value) const;
};

// The action records that the writer begins while it lives: what an emit operation answers.
class ScriptRecordCount {
public:
    explicit ScriptRecordCount(const CScriptCodeContext& context);
    operator int() const;

private:
    const CSwf* m_swf;
    int m_start;
};

// A node of the syntax tree. Questions take a context that may be null; evaluation needs one.
class CScript {
public:
    CScript() = default;
    virtual ~CScript() = default;
    Q_DISABLE_COPY_MOVE(CScript)

    // The statement with its place, as messages and script tracing show it; empty for most expressions.
    const QString& GetText() const { return m_text; }
    void SetStatementText(const CScriptPositionInfo& position, const QString& text);
    // The name of an identifier or the text of a literal; empty for other nodes.
    virtual QString GetTokenText() const { return {}; }
    // The longest path down to a leaf. The parser bounds it, and with it every recursion over the tree.
    int GetHeight() const { return m_height; }

    virtual bool IsComplete() const { return true; }
    virtual bool IsLiteral() const { return false; }
    virtual bool IsNumber() const { return false; }
    virtual bool IsBoolean() const { return false; }
    virtual bool IsString() const { return false; }
    virtual bool IsUndefined() const { return false; }
    virtual bool IsId() const { return false; }
    virtual bool IsNew() const { return false; }
    virtual bool IsProperty() const { return false; }
    virtual bool IsVariable() const { return false; }
    virtual bool IsOp() const { return false; }
    virtual bool IsDot() const { return false; }
    virtual bool IsEval() const { return false; }
    virtual ScriptNode GetEvalOperand() const { return nullptr; }
    virtual QString GetCalleeName() const { return {}; }

    // Walks the tree below for a debugging aid; nothing is printed. Leaves have nothing to walk.
    virtual void DumpTree(int /*depth*/) const {}

    virtual bool IsTargetIndependent() const { return true; }
    virtual bool IsSideEffectFree() const { return false; }
    virtual bool IsConstant(const CScriptCodeContext*) const { return false; }
    bool IsConstantAlone() const { return IsConstant(nullptr); }

    virtual QString GetStaticType(const CScriptCodeContext*) const { return {}; }
    QString GetStaticTypeAlone() const { return GetStaticType(nullptr); }
    // A node of unknown type passes every test.
    virtual bool IsOfType(const CScriptCodeContext* context, const QString& type) const;
    virtual bool IsOfEitherType(const CScriptCodeContext* context, const QString& a, const QString& b) const;
    bool CanBeBoolean(const CScriptCodeContext* context) const { return IsOfType(context, ScriptType::Boolean); }
    bool CanBeNumber(const CScriptCodeContext* context) const { return IsOfType(context, ScriptType::Number); }
    bool CanBeString(const CScriptCodeContext* context) const { return IsOfType(context, ScriptType::String); }
    bool CanBeBooleanOrNumber(const CScriptCodeContext* context) const;

    // The slash path of the clip that the expression names; empty when that is known only at run time.
    virtual QString GetTargetPath(const CScriptCodeContext*) const { return {}; }
    virtual QString GetName(CScriptCodeContext& context) const;

    virtual CZSValue Evaluate(CScriptCodeContext& context) const;
    // In a context of its own: no writer, no scope, no constants.
    virtual CZSValue EvaluateDetached() const;
    virtual CZSValue EvaluateWithoutScope(CScriptCodeContext& context) const;
    // As a member of what `object` yields, or alone without an object; `objectPath` is the object's target path.
    virtual CZSValue EvaluateOn(CScriptCodeContext& context, const QString& objectPath, const ScriptNode& object) const;
    virtual CZSValue EvaluateNamed(CScriptCodeContext& context, const QString& name) const;
    // As a member of what `object` yields.
    virtual CZSValue EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const;
    // Stores into the place the node names; nothing without a scope.
    void AssignValue(CScriptCodeContext& context, const CZSValue& value) const;
    virtual ScriptPlace Locate(CScriptCodeContext& context) const;
    virtual ScriptPlace LocateInObject(CScriptCodeContext& context, const ScriptNode& object) const;

    // Code generation; the context has a writer. These three leave one value, none, and the opposite truth value.
    int EmitValue(CScriptCodeContext& context) const;
    int EmitStatement(CScriptCodeContext& context) const;
    int EmitNegatedValue(CScriptCodeContext& context) const;
    // Pushes a constant as one value and hands anything else to Emit; `stackCount` tells what was left.
    int EmitExpression(CScriptCodeContext& context) const;
    // Pops, or fills up with empty texts, until the last expression has left `values` on the stack. Writes nothing
    // outside the compile or after a failure.
    static int AdjustStack(CScriptCodeContext& context, int values);
    static int EnsureValue(CScriptCodeContext& context) { return AdjustStack(context, 1); }
    static int DiscardValue(CScriptCodeContext& context) { return AdjustStack(context, 0); }
    virtual int Emit(CScriptCodeContext& context) const;
    virtual int EmitNegated(CScriptCodeContext& context) const;
    // Evaluated with another clip as the current target: the one that a version 4 path names, or else the object.
    virtual int EmitInTarget(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const;
    virtual int EmitInTargetPath(CScriptCodeContext& context, const QString& path) const;
    virtual int EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const;
    // Makes the clip of the path, or without a path the object, the current target.
    int EmitSetTargetTo(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const;

    // The clip that the expression names: as any text that finds it, as its absolute path, and in the form
    // that the version's members need.
    virtual int EmitTargetString(CScriptCodeContext& context) const;
    virtual int EmitTargetPathValue(CScriptCodeContext& context) const;
    virtual int EmitTargetValue(CScriptCodeContext& context) const;
    virtual int EmitAsTarget(CScriptCodeContext& context) const;

    // A store, fetch or delete is the reference, for a store the value, and the completion, both of one node and
    // one form: plain, as a member of what a path names, or of what an object yields. The In forms choose one of
    // the other two by what they are given.
    virtual int EmitSetReference(CScriptCodeContext& context) const;
    virtual int EmitSetCompletion(CScriptCodeContext& context) const;
    virtual int EmitGetReference(CScriptCodeContext& context) const;
    virtual int EmitGetCompletion(CScriptCodeContext& context) const;
    virtual int EmitDeleteReference(CScriptCodeContext& context) const;
    virtual int EmitDeleteCompletion(CScriptCodeContext& context) const;
    virtual int EmitSetReferenceIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const;
    virtual int EmitSetCompletionIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const;
    virtual int EmitGetReferenceIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const;
    virtual int EmitGetCompletionIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const;
    virtual int EmitDeleteReferenceIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const;
    virtual int EmitDeleteCompletionIn(CScriptCodeContext& context, const QString& path,
                                       const ScriptNode& object) const;
    virtual int EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const;
    virtual int EmitSetCompletionInPath(CScriptCodeContext& context, const QString& path) const;
    virtual int EmitGetReferenceInPath(CScriptCodeContext& context, const QString& path) const;
    virtual int EmitGetCompletionInPath(CScriptCodeContext& context, const QString& path) const;
    virtual int EmitDeleteReferenceInPath(CScriptCodeContext& context, const QString& path) const;
    virtual int EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString& path) const;
    virtual int EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const;
    virtual int EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const;
    virtual int EmitGetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const;
    virtual int EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const;
    virtual int EmitDeleteReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const;
    virtual int EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const;
    // Computes the varying parts of a place into registers and answers the same place in terms of those.
    virtual ScriptNode PinPlace(CScriptCodeContext& context, const ScriptNode& object) const;

    // Announces the statement to script tracing and to the debugger, once.
    void StatementMark(CScriptCodeContext& context) const;

    // The scans: each sets the context's pass and lets every node do that pass's work.
    int RunExportPass(CScriptCodeContext& context) const;
    int RunSoundPass(CScriptCodeContext& context) const;
    int RunSoundCountPass(CScriptCodeContext& context) const;
    int RunLabelPass(CScriptCodeContext& context) const;
    int RunVariablePass(CScriptCodeContext& context) const;
    // Does the work of every pass but the compile.
    virtual void Scan(CScriptCodeContext&) const {}

    // The writer's current target: whether it is another clip than `path`, and its save and return around a
    // switch to another clip.
    bool TargetDiffers(const CScriptCodeContext& context, const QString& path) const;
    void SaveTarget(CScriptCodeContext& context) const;
    void RestoreTarget(CScriptCodeContext& context) const;

    // Records a compile error at this node and marks the run as failed.
    template <class... Texts>
    void Fail(CScriptCodeContext& context, const ResString& message, const Texts&... arguments) const
    {
        RaiseScriptErrorWith(message, arguments...);
        Failed(context);
    }
    // The same for a message raised beside it.
    void Failed(CScriptCodeContext& context) const
    {
        SetScriptErrorContext(m_text);
        context.valid = false;
    }

protected:
    // Every operand passes through one of these. It may be null.
    ScriptNode Adopt(ScriptNode operand);
    ScriptNodes Adopt(ScriptNodes operands);

    // Draws on the evaluation budget. False once the run has failed.
    bool Spend(CScriptCodeContext& context, qsizetype cost) const;
    // Charges for a long text; undefined when the budget does not cover it.
    CZSValue Afford(CScriptCodeContext& context, CZSValue value) const;

    virtual bool PlacesItsOwnMark() const { return false; }

private:
    using Reference = int (CScript::*)(CScriptCodeContext&) const;
    int EmitReferenceInPath(CScriptCodeContext& context, const QString& path, Reference reference) const;
    int EmitReferenceInObject(CScriptCodeContext& context, const ScriptNode& object, Reference reference) const;
    // The code between a switch of the target and the way back.
    void EmitSwitchedCode(const ScriptCoder& code) const;

    QString m_text;
    mutable bool m_textMarked = false;
    int m_height = 1;
};

// Whether a movie of the context's version takes the value for true: a text by its number before version 7 and by
// having characters from then on, NaN as false. Without a movie, CZSValue::IsTrue.
bool IsTrueFor(const CZSValue& value, const CScriptCodeContext& context);
// An operand of arithmetic as a movie of the context's version reads it: in version 4 null is an empty text; from
// version 7 undefined and null are NaN, and in a text undefined is "undefined".
CZSValue ReadOperandFor(const CZSValue& value, bool asText, const CScriptCodeContext& context);
// A result as a movie keeps it: a number to the 15 significant digits of its text.
CZSValue KeptByMovie(const CZSValue& value, const CScriptCodeContext& context);

} // namespace zanvo
