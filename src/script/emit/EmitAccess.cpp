/*
 * Writes the actions that read, assign, delete and name the places a.b, a[i] and the operand of an
 * eval. In version 4 a place is a variable whose name is built as text; later versions put an
 * object and a member name on the stack. A dot leaves the work to its right operand and hands it
 * the left side, both as a known path and as a node. Access is split in two: a Reference method
 * writes what designates the place and a Completion method writes the action that consumes it, so
 * both must follow the same version branch.
 */
#include "script/emit/ScriptCoder.h"

#include "platform/names/TargetPath.h"
#include "script/tree/Access.h"
#include "script/tree/Names.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// The routine holds the subscript by reference, so the node must outlive it. The version-4 names
// and the later member accesses both use this routine for the index.
Routine Index(const ScriptCoder& code, const CScript_Subscript& subscript)
{
    return Routine([code, &subscript](CActionWriter&) {
        const ScriptNodes& indexes = subscript.GetArguments();
        if (indexes.empty())
            subscript.Fail(code.context, IDS_SCRIPT_UNEXPECTED_AFTER, "]", "[");
        // Only the last index leaves a value; the ones before it run for their effects. In a[i++,
        // 2] the element is 2, and a value left by i++ would upset the stack.
        for (const ScriptNode& index : indexes) {
            if (&index == &indexes.back())
                index->EmitValue(code.context);
            else
                index->EmitStatement(code.context);
        }
    });
}

// Version 4 has no arrays: an element is a variable or a clip with a name such as "a[3]".
Routine ElementName(const ScriptCoder& code, const CScript_Subscript& subscript)
{
    // A path known now is written as one constant, with no joining when the script runs.
    if (const QString path = subscript.GetTargetPath(&code.context); !path.isEmpty())
        return path;
    const ScriptNode& array = subscript.GetOperand1();
    // For a plain name the bracket is joined here: with i = 3, a[i] goes from "a[" to "a[3" to
    // "a[3]". Any other array has its target string computed first, which costs one more
    // StringAdd.
    const Routine opening =
        array->IsId() ? QString(array->GetTokenText() + u'[') : Routine{code.TargetString(array), "[", StringAdd};
    return {opening, Index(code, subscript), StringAdd, "]", StringAdd};
}

} // namespace

// The right operand chooses the actions, since it may be a name, an element or another dot. An
// empty path tells it to work from the node instead.
int CScript_Dot::Emit(CScriptCodeContext& context) const
{
    return m_operand2->EmitInTarget(context, GetObjectPath(context), m_operand1);
}

int CScript_Dot::EmitTargetValue(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    if (IsComplete())
        CScript::EmitTargetValue(context);
    else
        StatementMark(context);
    return count;
}

// A known path is wrapped as a node, so that the object form does the work for both. The other
// methods that take a path do the same.
int CScript_Dot::EmitInTargetPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitInTargetObject(context, std::make_shared<CScript_TargetString>(path));
}

int CScript_Dot::EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    const ScriptRecordCount count(context);
    Lengthened(object)->EmitExpression(context);
    return count;
}

// Turns x.(a.b) into (x.a).b, so that the object ends up at the far left and the right operand
// gets shorter. The new dots share the operands, and this node stays unchanged.
std::shared_ptr<CScript_Dot> CScript_Dot::Lengthened(const ScriptNode& object) const
{
    return std::make_shared<CScript_Dot>(std::make_shared<CScript_Dot>(object, m_operand1), m_operand2);
}

// The value to be stored is written after this and before EmitSetCompletion, because SetMember and
// SetVariable expect it on top of the stack.
int CScript_Dot::EmitSetReference(CScriptCodeContext& context) const
{
    return m_operand2->EmitSetReferenceIn(context, GetObjectPath(context), m_operand1);
}

// Uses the same path and left operand as EmitSetReference, so that the action fits what that
// method left on the stack.
int CScript_Dot::EmitSetCompletion(CScriptCodeContext& context) const
{
    return m_operand2->EmitSetCompletionIn(context, GetObjectPath(context), m_operand1);
}

int CScript_Dot::EmitGetReference(CScriptCodeContext& context) const
{
    return m_operand2->EmitGetReferenceIn(context, GetObjectPath(context), m_operand1);
}

int CScript_Dot::EmitGetCompletion(CScriptCodeContext& context) const
{
    return m_operand2->EmitGetCompletionIn(context, GetObjectPath(context), m_operand1);
}

int CScript_Dot::EmitDeleteReference(CScriptCodeContext& context) const
{
    return m_operand2->EmitDeleteReferenceIn(context, GetObjectPath(context), m_operand1);
}

int CScript_Dot::EmitDeleteCompletion(CScriptCodeContext& context) const
{
    return m_operand2->EmitDeleteCompletionIn(context, GetObjectPath(context), m_operand1);
}

int CScript_Dot::EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitSetReferenceInObject(context, std::make_shared<CScript_TargetString>(path));
}

int CScript_Dot::EmitSetCompletionInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitSetCompletionInObject(context, std::make_shared<CScript_TargetString>(path));
}

int CScript_Dot::EmitGetReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitGetReferenceInObject(context, std::make_shared<CScript_TargetString>(path));
}

int CScript_Dot::EmitGetCompletionInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitGetCompletionInObject(context, std::make_shared<CScript_TargetString>(path));
}

int CScript_Dot::EmitDeleteReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitDeleteReferenceInObject(context, std::make_shared<CScript_TargetString>(path));
}

int CScript_Dot::EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitDeleteCompletionInObject(context, std::make_shared<CScript_TargetString>(path));
}

int CScript_Dot::EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return Lengthened(object)->EmitSetReference(context);
}

// Builds the same lengthened dot again as the Reference method did; a different shape could choose
// an action that does not match.
int CScript_Dot::EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return Lengthened(object)->EmitSetCompletion(context);
}

int CScript_Dot::EmitGetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return Lengthened(object)->EmitGetReference(context);
}

int CScript_Dot::EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return Lengthened(object)->EmitGetCompletion(context);
}

int CScript_Dot::EmitDeleteReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return Lengthened(object)->EmitDeleteReference(context);
}

int CScript_Dot::EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return Lengthened(object)->EmitDeleteCompletion(context);
}

// The left side joins the object handed down, so that the innermost right operand pins the place
// with its whole chain.
ScriptNode CScript_Dot::PinPlace(CScriptCodeContext& context, const ScriptNode& object) const
{
    return m_operand2->PinPlace(context, Qualify(object, m_operand1));
}

// From version 5 on the object may be no clip, so that no path can be built from its _target: the member access
// itself designates the target. Only an element's name is relative text that joins a path; any other member
// without a known path is the value that the access yields.
int CScript_Dot::EmitTargetString(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    const QChar slash = u'/';
    // From here on an empty text means that this part has no path known before the script runs.
    const QString left = GetObjectPath(context);
    const QString right = m_operand2->GetTargetPath(&context);
    const bool isElement = dynamic_cast<const CScript_Subscript*>(m_operand2.get());
    if (const QString path = GetTargetPath(&context); !path.isEmpty()) {
        code.Write(Step(&CActionWriter::PushTargetPathString, path));
    } else if (!code.IsVersion4()) {
        EmitValue(context);
    } else if (!left.isEmpty() && !right.isEmpty()) {
        code.Write(Step(&CActionWriter::PushJoinedPath, NormalizeTargetPath(left), right, slash));
    } else if (!right.isEmpty()) {
        // Only the left part has to be computed; register 0 carries it to the join with the
        // constant right part.
        code.Write(
            {Assign(0, code.TargetPathValue(m_operand1)), Step(&CActionWriter::EmitJoinRegisterBase, 0, right, slash)});
    } else if (m_operand2->IsDot()) {
        // Regroups a.(b.c) as (a.b).c and tries again. The right operand loses one level each
        // time, so the recursion ends. This case must precede the one for members that are no
        // elements, which would also accept a dot and write its value.
        const auto& rest = static_cast<const CScript_Dot&>(*m_operand2);
        CScript_Dot(Qualify(m_operand1, rest.m_operand1), rest.m_operand2).EmitTargetString(context);
    } else if (!isElement) {
        EmitValue(context);
    } else if (!left.isEmpty()) {
        // The left path is a constant here, so the element's name alone takes a register.
        code.Write({Assign(0, code.TargetString(m_operand2)), Step(&CActionWriter::EmitJoinConstBase, left, 0, slash)});
    } else {
        // Neither part is known: the left path goes to register 0 and the element's name to
        // register 1.
        code.Write({Load({code.TargetPathValue(m_operand1), code.TargetString(m_operand2)}),
                    Step(&CActionWriter::EmitJoinRegisterPaths, 0, 1, slash)});
    }
    return count;
}

// The path is normalized once here, so the methods below can write the token text as it stands.
CScript_TargetString::CScript_TargetString(const QString& path) : CScript_String(NormalizeTargetPath(path)) {}

// In version 4 a clip is its path; later versions have the clip itself.
bool CScript_TargetString::IsConstant(const CScriptCodeContext* context) const
{
    // Without a context there is no version to ask, and the answer is yes.
    return !context || context->TargetsVersionBelow(5);
}

int CScript_TargetString::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (code.IsVersion4())
        CScript_String::Emit(context);
    else
        code.Write(Step(&CActionWriter::PushObjectReference, GetTokenText()));
    return count;
}

int CScript_TargetString::EmitTargetString(CScriptCodeContext& context) const
{
    // Writes the path as text in every version, even where Emit writes an object reference.
    return ScriptCoder(context).Write(GetTokenText());
}

// Version 4 reads an element as the variable that its target string names, and subscripts of clip words other than
// `this` as the variable of that clip that the index names.
int CScript_Subscript::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    // In version 4 the reference is a single name, which GetVariable reads; later GetMember takes
    // the index from the top of the stack and the object from below it.
    if (code.IsVersion4())
        code.Write({code.Own(*this, &CScript_Subscript::EmitSetReference), GetVariable});
    else
        code.Write({code.Value(m_operand1), Index(code, *this), GetMember});
    return count;
}

// Leaves one name in version 4, and the object with the index above it in later versions.
int CScript_Subscript::EmitSetReference(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    if (!code.IsVersion4())
        return code.Write({code.Value(m_operand1), Index(code, *this)}, 2);
    // A clip word that is itself a variable goes on to EmitTargetString. If the element's path is
    // unknown, that writes the index alone, so this[i] names the variable that i holds.
    if (IsClipWord(*m_operand1, &context) && !m_operand1->IsVariable())
        return code.Write(code.NameInClip(m_operand1, Index(code, *this)));
    const ScriptRecordCount count(context);
    EmitTargetString(context);
    return count;
}

int CScript_Subscript::EmitSetCompletion(CScriptCodeContext& context) const
{
    // SetMember takes the value, the index and the object, in that order from the top.
    return context.TargetsVersionBelow(5) ? CScript::EmitSetCompletion(context)
                                          : ScriptCoder(context).Write(SetMember, 0);
}

int CScript_Subscript::EmitGetCompletion(CScriptCodeContext& context) const
{
    return context.TargetsVersionBelow(5) ? CScript::EmitGetCompletion(context) : ScriptCoder(context).Write(GetMember);
}

int CScript_Subscript::EmitDeleteCompletion(CScriptCodeContext& context) const
{
    return context.TargetsVersionBelow(5) ? CScript::EmitDeleteCompletion(context) : ScriptCoder(context).Write(Delete);
}

int CScript_Subscript::EmitInTargetPath(CScriptCodeContext& context, const QString& path) const
{
    ScriptCoder code(context);
    if (!code.IsVersion4()) {
        // Only the array is looked up in the path. The index is written without it, so in p.a[i]
        // the name i belongs to the running script.
        const Routine object([&](CActionWriter&) { m_operand1->EmitInTargetPath(context, path); });
        return code.Write({object, Index(code, *this), GetMember});
    }
    if (const QString own = GetTargetPath(&context); !own.isEmpty())
        return code.Write(Step(&CActionWriter::EmitGetTargetVariable, path, own));
    // The colon separates the clip from the variable, and the element's name is added before
    // GetVariable reads the whole.
    return code.Write({EnsureTrailingColon(NormalizeTargetPath(path)),
                       code.Own(*this, &CScript_Subscript::EmitTargetString), StringAdd, GetVariable});
}

int CScript_Subscript::EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    // The reference for storing serves for reading too; only the action after it depends on the
    // version.
    return code.Write({code.Own(*this, &CScript_Subscript::EmitSetReferenceInObject, object),
                       code.IsVersion4() ? GetVariable : GetMember});
}

// Follows the branches of EmitInTargetPath but stops before the read, so that a value can follow.
int CScript_Subscript::EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    ScriptCoder code(context);
    if (!code.IsVersion4()) {
        const Routine object([&](CActionWriter&) { m_operand1->EmitInTargetPath(context, path); });
        return code.Write({object, Index(code, *this)}, 2);
    }
    if (const QString own = GetTargetPath(&context); !own.isEmpty())
        return code.Write(Step(&CActionWriter::PushTargetVariableName, path, own));
    return code.Write({EnsureTrailingColon(NormalizeTargetPath(path)),
                       code.Own(*this, &CScript_Subscript::EmitTargetString), StringAdd});
}

int CScript_Subscript::EmitSetCompletionInPath(CScriptCodeContext& context, const QString&) const
{
    // The path is already part of the name or of the object on the stack, so it is not needed
    // again.
    return ScriptCoder(context).Write(context.TargetsVersionBelow(5) ? SetVariable : SetMember, 0);
}

int CScript_Subscript::EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (!code.IsVersion4()) {
        // The empty path makes the array use the object node.
        const Routine inObject([&](CActionWriter&) { m_operand1->EmitInTarget(context, {}, object); });
        return code.Write({inObject, Index(code, *this)}, 2);
    }
    // The colon joins the constant, which saves a StringAdd: "/clip" and ":a[3]" give
    // "/clip:a[3]".
    if (const QString own = GetTargetPath(&context); !own.isEmpty())
        return code.Write({code.TargetString(object), QString(u':' + own), StringAdd});
    return code.Write(
        {code.TargetString(object), ":", StringAdd, code.Own(*this, &CScript_Subscript::EmitTargetString), StringAdd});
}

int CScript_Subscript::EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode&) const
{
    return ScriptCoder(context).Write(context.TargetsVersionBelow(5) ? SetVariable : SetMember, 0);
}

ScriptNode CScript_Subscript::PinPlace(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (code.IsVersion4())
        return CScript::PinPlace(context, object);
    // This code is written at once, before the rest of the assignment. The object goes to register
    // 0 and the index to register 1, so in a[i++] += 2 the increment runs once although the place
    // is read and stored.
    code.Write(Load({code.Value(Qualify(object, m_operand1)), Index(code, *this)}), 0);
    return std::make_shared<CScript_Subscript>(MakeRegisterNode(0), ScriptNodes{MakeRegisterNode(1)});
}

// In version 4 an ordinary array, or an element with a known path, gives a name such as "a[3]". A
// clip word that is a variable gives the index alone; any other clip word gives its known path
// joined to the index by a slash.
int CScript_Subscript::EmitTargetString(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (!code.IsVersion4())
        EmitValue(context);
    else if (!IsClipWord(*m_operand1, &context) || !GetTargetPath(&context).isEmpty())
        code.Write(ElementName(code, *this));
    else if (m_operand1->IsVariable())
        code.Write(Index(code, *this));
    else
        code.Write({Assign(0, Index(code, *this)),
                    Step(&CActionWriter::EmitJoinConstBase, code.KnownPath(m_operand1), 0, QChar(u'/'))});
    return count;
}

int CScript_Eval::Emit(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    return code.Write({code.Value(m_operand1), GetVariable});
}

// In version 4 the operand's text is itself the target; later the target is what that text
// evaluates to.
int CScript_Eval::EmitTargetString(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    if (context.TargetsVersionBelow(5))
        m_operand1->EmitValue(context);
    else
        EmitValue(context);
    return count;
}

// The operand yields the name.
int CScript_Eval::EmitSetReference(CScriptCodeContext& context) const
{
    // The qualified call bypasses the operand's own override. For eval(a) an override would
    // designate the variable a, not the one whose name a holds.
    return m_operand1->CScript::EmitSetReference(context);
}

int CScript_Eval::EmitGetReference(CScriptCodeContext& context) const
{
    return m_operand1->CScript::EmitGetReference(context);
}

int CScript_Eval::EmitDeleteReference(CScriptCodeContext& context) const
{
    return m_operand1->CScript::EmitDeleteReference(context);
}

} // namespace zanvo
