/*
 * Turns operator nodes of the script tree into SWF actions, choosing forms that the target version
 * has. The helpers in the unnamed namespace build Routine values, which write nothing until a
 * ScriptCoder writes them, so operands can be swapped or wrapped first. The Emit methods read
 * wantValue from the context and often write operands for their effects alone when no value is
 * wanted. The type tests share a contract: the subject must be in place, on the stack or in
 * register 0, before EmitTest runs. The comma operator runs its left operand once and hands the
 * rest of each request to its right operand.
 */
#include "platform/names/TargetPath.h"
#include "script/emit/ScriptCoder.h"
#include "script/tree/BinaryOperators.h"
#include "script/tree/UnaryOperators.h"

#include <QScopedValueRollback>

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// Picks the action for the basic relation and leaves the opposite to EmitOperatorAction. For a >=
// b this returns a "less" action and the caller adds Not; for a != b it returns an "equals"
// action, also followed by Not.
ActionCode ComparisonAction(const CScript_Comparison& node, const CScriptCodeContext& context)
{
    const bool asTexts = node.IsStringComparison(context);
    const bool asNumbers = node.IsNumericComparison(context);
    const Relation relation = node.GetRelation();
    if (relation == Relation::Equal || relation == Relation::NotEqual) {
        // Below version 6 a strict comparison falls through to the same actions as a loose one.
        if (node.GetComparing() == Comparing::Strict && !context.TargetsVersionBelow(6))
            return StrictEquals;
        // Equals2 and Less2 serve operands whose type is not settled as text or number.
        return asTexts ? StringEquals : asNumbers ? Equals : Equals2;
    }
    // Reversed operands have been swapped by Comparison, so they need a "less" action: a > b is
    // then written as b < a. Both places must ask IsReversed with the same context, or the
    // operands and the action would disagree.
    if (relation == Relation::Less || relation == Relation::GreaterOrEqual || node.IsReversed(context))
        return asTexts ? StringLess : asNumbers ? Less : Less2;
    return asTexts ? StringGreater : Greater;
}

Routine Comparison(const ScriptCoder& code, const CScript_Comparison& node)
{
    Routine first = code.Value(node.GetOperand1());
    Routine second = code.Value(node.GetOperand2());
    // Swapping the routines also swaps the order of evaluation: the right operand is then written,
    // and so run, first.
    if (node.IsReversed(code.context))
        std::swap(first, second);
    // The action is left to EmitOperatorAction, which reads the node's negation flag. That is how
    // EmitNegated can reuse this routine unchanged.
    return {first, second, code.Own(node, &CScript_Comparison::EmitOperatorAction)};
}

// True when the right operand has to be evaluated.
Routine IsUndecided(const ScriptCoder& code, const CScript_Logical& node)
{
    // If true decides, as in a || b, the right side matters when a is false, so a is negated. If
    // false decides, as in a && b, it matters when a is true.
    return node.GetDecidingValue() ? code.Negated(node.GetOperand1()) : code.Value(node.GetOperand1());
}

// Version 4 has only texts. These tell whether the one in register 0 survives a conversion.
Routine LooksNumeric()
{
    // Compares the text with itself plus 0, as texts. "12" gives 12 and matches; "012" also gives
    // 12 and differs, and so does "abc".
    return {Register(0), Register(0), 0, Add, StringEquals};
}

Routine LooksBoolean()
{
    // Two Nots reduce the value to its truth. "1" comes back as 1 and matches, while "5" comes
    // back changed and does not.
    return {Register(0), Register(0), Not, Not, StringEquals};
}

// Version 5 has no instanceof: the subject's "__proto__" chain is climbed until it meets the class's prototype.
Routine PrototypeWalk(const Routine& constructor)
{
    // Captures by copy, because the routine is written after this function has returned and its
    // caller's constructor variable is gone.
    return Routine([=](CActionWriter& writer) {
        // Takes the subject off the stack into register 0, which then serves as the climbing
        // position. Register 1 holds the prototype to look for. Both registers are overwritten.
        Assign(0, {}).Write(writer);
        Assign(1, {constructor, "prototype", GetMember}).Write(writer);
        int top = 0;
        writer.MarkLabel(top);
        // Climbs before comparing, so the subject itself is never matched. For an object of class
        // B extending A, tested against A, the first pass meets B's prototype and the second meets
        // A's, giving true. Equals2 finds undefined equal to null, so a missing "__proto__" ends
        // the loop as well.
        Routine{AssignAndKeep(0, {Register(0), "__proto__", GetMember}), Null(), Equals2}.Write(writer);
        int toFalse = kNoJump;
        writer.ActionIf(toFalse);
        Routine{Register(0), Register(1), Equals2, Not}.Write(writer);
        // Forward jumps are written with kNoJump and patched once their destination is reached.
        // The jump back differs: its label was marked before the loop.
        int toNext = kNoJump;
        writer.ActionIf(toNext);
        Boolean(true).Write(writer);
        int toEnd = kNoJump;
        writer.ActionJump(toEnd);
        writer.PatchJumpHere(toNext);
        int back = kNoJump;
        writer.ActionJump(back);
        writer.PatchJump(top, back);
        writer.PatchJumpHere(toFalse);
        // Both ways out push exactly one boolean and meet at toEnd, so the stack has the same
        // height whichever was taken.
        Boolean(false).Write(writer);
        writer.PatchJumpHere(toEnd);
    });
}

// The tests below take their subject from the stack, or in version 4 from register 0.
Routine Subject(const ScriptCoder& code, const CScript_Binary& node)
{
    // Version 4 leaves nothing on the stack here, which is why CScript_Instanceof::Emit records 0
    // values for it and 1 for later versions.
    const Routine value = Unwatched(code.Value(node.GetOperand1()));
    return code.IsVersion4() ? Assign(0, value) : value;
}

QString ClassName(const ScriptCoder& code, const CScript_Binary& node)
{
    return ResolveTargetPath(node.GetOperand2()->GetTargetPath(&code.context));
}

Routine InstanceTest(const ScriptCoder& code, const CScript_Binary& node)
{
    // Version 4 decides by the name of the class, not by its value. For Object and MovieClip the
    // subject must be a text that is not empty; for other names the answer is a fixed false.
    if (code.IsVersion4()) {
        const QString name = ClassName(code, node);
        const bool isClip = code.SameName(name, ScriptType::Object) || code.SameName(name, ScriptType::MovieClip);
        return isClip ? Routine{Register(0), "", StringEquals, Not} : Boolean(false);
    }
    const Routine constructor = code.Value(node.GetOperand2());
    // InstanceOf takes the subject already on the stack and the constructor pushed above it.
    if (!code.context.TargetsVersionBelow(6))
        return {constructor, InstanceOf};
    return PrototypeWalk(constructor);
}

// Tests for a type by name. Built-in names have tests of their own, and what remains is treated as
// a class. The later form consumes the subject from the stack; the version 4 form reads register 0
// and can do so repeatedly.
Routine TypeTest(const ScriptCoder& code, const CScript_Binary& node)
{
    const QString name = ClassName(code, node);
    const auto is = [&](QStringView type) { return code.SameName(name, type); };
    const auto pick = [&](const Routine& later, const Routine& version4) {
        return Unwatched(code.IsVersion4() ? version4 : later);
    };
    const Routine isEmpty = {Register(0), "", StringEquals};
    // True for everything but null and undefined. With 5 on the stack, the copy is compared with
    // null, the swap brings the original back on top for undefined, and false Or false, negated,
    // gives true. This must precede InstanceTest, which answers differently for Object in version
    // 4.
    if (is(ScriptType::Object))
        return pick({PushDuplicate, Null(), Equals2, StackSwap, Undefined(), Equals2, Or, Not}, Boolean(true));
    if (is(u"Null"))
        return pick({Null(), Equals2}, isEmpty);
    // As the name of an object the keyword gains an underscore.
    if (is(ResolveTargetPath(ScriptType::Void)))
        return pick({Undefined(), Equals2}, isEmpty);
    // The integer types share the test for Number, since typeof gives "number" for them too.
    if (is(ScriptType::Number) || is(ScriptType::Int) || is(ScriptType::Uint))
        return pick({TypeOf, "number", StringEquals}, LooksNumeric());
    if (is(ScriptType::Boolean))
        return pick({TypeOf, "boolean", StringEquals}, LooksBoolean());
    if (is(ScriptType::String))
        return pick({TypeOf, "string", StringEquals}, Boolean(true));
    return Unwatched(InstanceTest(code, node));
}

} // namespace

int CScript_Comparison::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    // Without a wanted value the comparison itself has no effect, so just the operands run, as
    // statements. The 0 says that no value is left on the stack.
    if (context.wantValue)
        code.Write(Comparison(code, *this));
    else
        code.Write({code.Statement(m_operand1), code.Statement(m_operand2)}, 0);
    return count;
}

int CScript_Comparison::EmitOperatorAction(CScriptCodeContext& context) const
{
    const bool isOpposite = m_relation == Relation::NotEqual || m_relation == Relation::GreaterOrEqual ||
                            m_relation == Relation::LessOrEqual;
    // Two negations cancel out: a != b that is itself negated becomes a plain Equals without Not.
    return ScriptCoder(context).Write({ComparisonAction(*this, context), isOpposite != m_negated ? Not : Routine()});
}

int CScript_Comparison::EmitNegated(CScriptCodeContext& context) const
{
    // The flag is flipped just while this node is written, then restored, so emitting the node
    // again starts from its own meaning. Nested comparisons carry their own flag and are not
    // affected.
    const QScopedValueRollback negated(m_negated, !m_negated);
    return EmitValue(context);
}

int CScript_Logical::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    // A deciding left operand yields the boolean, not its own value: 5 || b gives true. An
    // undecided one yields the right operand's value as it is.
    if (context.wantValue)
        return code.Write(IfElse(IsUndecided(code, *this), code.Value(m_operand2), Boolean(m_decidingValue)));
    // Without a wanted value the right operand is a statement that is skipped once the left one
    // has decided.
    const Routine isDecided = m_decidingValue ? code.Value(m_operand1) : code.Negated(m_operand1);
    code.Write(Unless(isDecided, code.Statement(m_operand2)), 0);
    return count;
}

int CScript_Logical::EmitNegated(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    // Moves the negation inward: !(a && b) becomes !b when a is true, and otherwise true. The
    // right operand can then use its own shorter negated form.
    return code.Write(IfElse(IsUndecided(code, *this), code.Negated(m_operand2), Boolean(!m_decidingValue)));
}

int CScript_Not::Emit(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    return code.WriteAsWanted({code.AsWanted(m_operand1), code.IfWanted(Not)});
}

int CScript_Not::EmitNegated(CScriptCodeContext& context) const
{
    // Negating !x gives x itself, without conversion to a boolean: 5 stays 5, which has the right
    // truth but is not the value true.
    return m_operand1->EmitValue(context);
}

int CScript_Conditional::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    // With a constant condition just the chosen branch is written, and the other leaves no actions
    // at all. EmitExpression is used because wantValue already holds what the surrounding code
    // asked for.
    if (const std::optional<CZSValue> condition = code.Constant(m_operand1))
        (IsTrueFor(*condition, context) ? m_operand2 : m_operand3)->EmitExpression(context);
    else
        code.WriteAsWanted(IfElse(code.Value(m_operand1), code.AsWanted(m_operand2), code.AsWanted(m_operand3)));
    return count;
}

int CScript_Comma::Emit(CScriptCodeContext& context) const
{
    return EmitThen(context, &CScript::EmitExpression);
}

// Runs the left operand for its effects, then passes the request to the right one. The member
// pointer calls through the virtual table, so the right operand's own override answers.
int CScript_Comma::EmitThen(CScriptCodeContext& context, Request request) const
{
    const ScriptRecordCount count(context);
    m_operand1->EmitStatement(context);
    std::invoke(request, *m_operand2, context);
    return count;
}

int CScript_Comma::EmitEffectsIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    const ScriptRecordCount count(context);
    {
        const QScopedValueRollback wanted(context.wantValue, false);
        // A path must go straight to EmitInTargetPath. EmitInTarget ignores a path without an
        // object from version 5 on, and the left operand would run in the current target.
        if (path.isEmpty())
            m_operand1->EmitInTarget(context, {}, object);
        else
            m_operand1->EmitInTargetPath(context, path);
    }
    DiscardValue(context);
    return count;
}

// Switches the target for the left operand alone. The right operand receives the path as an
// argument and decides itself how to use it.
int CScript_Comma::EmitInPathThen(CScriptCodeContext& context, const QString& path, PathRequest request) const
{
    const ScriptRecordCount count(context);
    EmitEffectsIn(context, path, nullptr);
    std::invoke(request, *m_operand2, context, path);
    return count;
}

int CScript_Comma::EmitInObjectThen(CScriptCodeContext& context, const ScriptNode& object, ObjectRequest request) const
{
    const ScriptRecordCount count(context);
    EmitEffectsIn(context, {}, object);
    std::invoke(request, *m_operand2, context, object);
    return count;
}

int CScript_Comma::EmitNegated(CScriptCodeContext& context) const
{
    return EmitThen(context, &CScript::EmitNegatedValue);
}

int CScript_Comma::EmitAsTarget(CScriptCodeContext& context) const
{
    return EmitThen(context, &CScript::EmitAsTarget);
}

int CScript_Comma::EmitTargetString(CScriptCodeContext& context) const
{
    return EmitThen(context, &CScript::EmitTargetString);
}

int CScript_Comma::EmitTargetPathValue(CScriptCodeContext& context) const
{
    return EmitThen(context, &CScript::EmitTargetPathValue);
}

int CScript_Comma::EmitInTargetPath(CScriptCodeContext& context, const QString& path) const
{
    // An expression that depends on the target has each operand handled separately, so that the
    // right one can apply the path in its own way. Otherwise the whole expression goes through one
    // switch, or through none outside the compile pass.
    if (!IsTargetIndependent())
        return EmitInPathThen(context, path, &CScript::EmitInTargetPath);
    if (path.isEmpty() || context.pass != ScriptPass::Compile)
        return Emit(context);
    return CScript::EmitInTargetPath(context, path);
}

int CScript_Comma::EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    // With no object, or when the target does not matter, the base class handles both operands
    // together. Otherwise each operand gets a target switch of its own.
    if (!object || IsTargetIndependent())
        return CScript::EmitInTargetObject(context, object);
    const ScriptRecordCount count(context);
    EmitEffectsIn(context, {}, object);
    m_operand2->EmitInTarget(context, {}, object);
    return count;
}

int CScript_Comma::EmitSetReference(CScriptCodeContext& context) const
{
    return EmitThen(context, &CScript::EmitSetReference);
}

int CScript_Comma::EmitGetReference(CScriptCodeContext& context) const
{
    return EmitThen(context, &CScript::EmitGetReference);
}

int CScript_Comma::EmitDeleteReference(CScriptCodeContext& context) const
{
    return EmitThen(context, &CScript::EmitDeleteReference);
}

int CScript_Comma::EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitInPathThen(context, path, &CScript::EmitSetReferenceInPath);
}

int CScript_Comma::EmitGetReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitInPathThen(context, path, &CScript::EmitGetReferenceInPath);
}

int CScript_Comma::EmitDeleteReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitInPathThen(context, path, &CScript::EmitDeleteReferenceInPath);
}

int CScript_Comma::EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitInObjectThen(context, object, &CScript::EmitSetReferenceInObject);
}

int CScript_Comma::EmitGetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitInObjectThen(context, object, &CScript::EmitGetReferenceInObject);
}

int CScript_Comma::EmitDeleteReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitInObjectThen(context, object, &CScript::EmitDeleteReferenceInObject);
}

// Completions go to the right operand alone. The matching reference call has already run the left
// one, and running it here again would repeat its effects.
int CScript_Comma::EmitSetCompletion(CScriptCodeContext& context) const
{
    return m_operand2->EmitSetCompletion(context);
}

int CScript_Comma::EmitGetCompletion(CScriptCodeContext& context) const
{
    return m_operand2->EmitGetCompletion(context);
}

int CScript_Comma::EmitDeleteCompletion(CScriptCodeContext& context) const
{
    return m_operand2->EmitDeleteCompletion(context);
}

// The right operand wrote the reference, so it must also write the completion: the two have to
// agree on what lies on the stack.
int CScript_Comma::EmitSetCompletionInPath(CScriptCodeContext& context, const QString& path) const
{
    return m_operand2->EmitSetCompletionInPath(context, path);
}

int CScript_Comma::EmitGetCompletionInPath(CScriptCodeContext& context, const QString& path) const
{
    return m_operand2->EmitGetCompletionInPath(context, path);
}

int CScript_Comma::EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString& path) const
{
    return m_operand2->EmitDeleteCompletionInPath(context, path);
}

int CScript_Comma::EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return m_operand2->EmitSetCompletionInObject(context, object);
}

int CScript_Comma::EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return m_operand2->EmitGetCompletionInObject(context, object);
}

int CScript_Comma::EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return m_operand2->EmitDeleteCompletionInObject(context, object);
}

int CScript_Paren::Emit(CScriptCodeContext& context) const
{
    return m_operand1->EmitExpression(context);
}

// Does not switch the target. The text of the expression goes to register 0 and is joined to the
// path with a slash, giving one longer path.
int CScript_Paren::EmitInTargetPath(CScriptCodeContext& context, const QString& path) const
{
    if (path.isEmpty())
        return CScript::EmitInTargetPath(context, path);
    ScriptCoder code(context);
    return code.Write({Assign(0, code.Own(*this, &CScript::EmitTargetString)),
                       Step(&CActionWriter::EmitJoinConstBase, path, 0, QChar(u'/'))});
}

int CScript_Paren::EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    if (!object)
        return CScript::EmitInTargetObject(context, object);
    ScriptCoder code(context);
    // The join reads registers 0 and 1, so the object's path has to be loaded before the text that
    // is appended to it.
    return code.Write({Load({code.TargetPathValue(object), code.Own(*this, &CScript::EmitTargetString)}),
                       Step(&CActionWriter::EmitJoinRegisterPaths, 0, 1, QChar(u'/'))});
}

int CScript_Void::Emit(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    // The operand runs as a statement, leaving nothing behind, so undefined is the sole value when
    // one is wanted.
    return code.WriteAsWanted({code.Statement(m_operand1), code.IfWanted(Undefined())});
}

int CScript_Delete::Emit(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    return code.Write(code.Delete(m_operand1));
}

int CScript_TypeOf::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    // Version 4 tells only numbers, booleans and texts apart: by whether the value survives x + 0, then !!x.
    if (code.IsVersion4())
        code.Write({AssignAndKeep(0, Unwatched(code.Value(m_operand1))),
                    IfElse({0, Add, Register(0), StringEquals}, "number",
                           IfElse({Register(0), Not, Not, Register(0), StringEquals}, "boolean", "string"))});
    else
        code.Write({code.Value(m_operand1), TypeOf});
    return count;
}

int CScript_Instanceof::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    // The subject has to be written before EmitTest, which expects to find it. CScript_Is and
    // CScript_As have tests that rely on the same placement.
    code.Write(Subject(code, *this), code.IsVersion4() ? 0 : 1);
    EmitTest(context);
    return count;
}

int CScript_Instanceof::EmitTest(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    return code.Write(InstanceTest(code, *this));
}

int CScript_Is::EmitTest(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    return code.Write(TypeTest(code, *this));
}

// Yields the subject if the test passes and null otherwise. In later versions the test consumes a
// copy: for 5 as String the stack goes from 5, 5 to 5, false, and then the 5 is popped for null.
// The original stays on the stack because the version 5 prototype walk overwrites register 0.
int CScript_As::EmitTest(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (code.IsVersion4())
        code.Write(IfElse(TypeTest(code, *this), Register(0), Null()));
    else
        code.Write({PushDuplicate, Unless(TypeTest(code, *this), {Pop, Null()})});
    return count;
}

} // namespace zanvo
