/*
 * Supplies the default behaviour by which a script node writes itself as SWF actions. EmitValue
 * and EmitStatement set what is wanted and go through EmitExpression, which folds constants or
 * calls the node's own Emit. Places are handled in two halves: a reference puts the name, and
 * perhaps its object, on the stack, and a completion then sets, gets or deletes it. Both halves
 * must be given the same path and object. Code for another clip is wrapped between SaveTarget and
 * RestoreTarget. The context carries the shared state: wantValue, stackCount, valid and the pass.
 */
#include "script/emit/ScriptCoder.h"

#include "script/tree/Access.h"
#include "script/tree/Names.h"

#include <QScopedValueRollback>

namespace zanvo {

using namespace routine;
using enum ActionCode;

// Remembers how many records the SWF had begun, so the later conversion to int gives the number
// added since. Nested calls are included, which is why their own results can be ignored. Reading
// m_swf for m_start requires m_swf to be declared first.
ScriptRecordCount::ScriptRecordCount(const CScriptCodeContext& context)
    : m_swf(context.swf), m_start(m_swf ? m_swf->GetRecordsBegun() : 0)
{
}

ScriptRecordCount::operator int() const
{
    return m_swf ? m_swf->GetRecordsBegun() - m_start : 0;
}

// Without a SWF the version is 0. The owner also starts out as the host.
CScriptCodeContext CScriptCodeContext::For(CSwf* swf, ScriptHost* owner)
{
    return {.swf = swf, .version = swf ? swf->GetVersion() : 0, .owner = owner, .host = owner};
}

bool CScript::TargetDiffers(const CScriptCodeContext& context, const QString& path) const
{
    return context.swf->IsTargetDifferent(path);
}

// Opens a target level that RestoreTarget must close. Each switch in EmitInTargetPath and
// EmitInTargetObject opens one, and EmitSwitchedCode closes it.
void CScript::SaveTarget(CScriptCodeContext& context) const
{
    context.swf->BeginTargetLevel();
}

void CScript::RestoreTarget(CScriptCodeContext& context) const
{
    context.swf->EndTargetLevel();
}

void CScript::StatementMark(CScriptCodeContext& context) const
{
    // The exchange stands last so that other passes and empty texts do not use up the mark. Once
    // set, it keeps a node that is emitted twice from being marked twice.
    if (context.pass != ScriptPass::Compile || m_text.isEmpty() || std::exchange(m_textMarked, true))
        return;
    CSwf& swf = *context.swf;
    swf.TraceScriptStart(m_text);
    // Writes _global.__debugLine = text. EmitSetMember consumes everything pushed for it, so the
    // stack is as before.
    if (swf.IsPlainOutput() && !context.TargetsVersionBelow(6)) {
        swf.PushMemberReference("_global", "__debugLine");
        swf.PushString(m_text);
        swf.EmitSetMember();
    }
}

// Brings the stack to the given number of values. From 3 to 1 it writes two pops; from 0 to 1 it
// pushes one empty text. Outside the compile pass, or after an error, it writes nothing and just
// corrects the count.
int CScript::AdjustStack(CScriptCodeContext& context, int values)
{
    const ScriptRecordCount count(context);
    if (context.pass == ScriptPass::Compile && context.valid) {
        for (; context.stackCount > values; --context.stackCount)
            context.swf->ActionPop();
        for (; context.stackCount < values; ++context.stackCount)
            context.swf->PushString({});
    }
    context.stackCount = values;
    return count;
}

// EnsureValue is needed because EmitExpression may leave nothing, for example when the node is not
// complete.
int CScript::EmitValue(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const QScopedValueRollback wanted(context.wantValue, true);
    EmitExpression(context);
    EnsureValue(context);
    return count;
}

int CScript::EmitStatement(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const QScopedValueRollback wanted(context.wantValue, false);
    EmitExpression(context);
    DiscardValue(context);
    return count;
}

// The common path for values and statements. A literal writes itself, a constant is replaced by
// its result, and an incomplete node writes nothing.
int CScript::EmitExpression(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const bool wasValid = context.valid;
    if (!PlacesItsOwnMark())
        StatementMark(context);
    // The count covers this expression alone, not values that outer code has already pushed.
    // Callers that combine several parts must therefore set the count again afterwards, as
    // EmitReferenceInPath does.
    context.stackCount = 0;
    if (IsLiteral())
        Emit(context);
    else if (IsConstant(&context))
        ScriptCoder(context).Write(Literal(EvaluateWithoutScope(context)));
    else if (IsComplete())
        Emit(context);
    // Operands have no text, so an error in one is placed at the statement around it.
    if (wasValid && !context.valid)
        SetScriptErrorContext(m_text);
    return count;
}

// Gives a node the chance to write its negation more cheaply than a value followed by Not.
int CScript::EmitNegatedValue(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const QScopedValueRollback wanted(context.wantValue, true);
    const bool wasValid = context.valid;
    StatementMark(context);
    if (IsLiteral())
        EmitNegated(context);
    else if (IsConstant(&context) || !IsComplete())
        CScript::EmitNegated(context);
    else
        EmitNegated(context);
    EnsureValue(context);
    if (wasValid && !context.valid)
        SetScriptErrorContext(m_text);
    return count;
}

// Reached by a node without an Emit of its own: it reports an error instead of writing actions.
int CScript::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    Fail(context, IDS_SCRIPT_CANNOT_COMPILE);
    return count;
}

int CScript::EmitNegated(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    EmitValue(context);
    // Not replaces the value on the stack by another, so stackCount stays right.
    context.swf->ActionNot();
    return count;
}

int CScript::EmitTargetString(CScriptCodeContext& context) const
{
    return EmitValue(context);
}

int CScript::EmitTargetPathValue(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    // Asks the player for the target property of the clip that the text names, so the result is
    // the path as the player knows it.
    return code.Write(PropertyOf(code.Own(*this, &CScript::EmitTargetString), kPropertyTarget));
}

int CScript::EmitTargetValue(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    // Before version 5 a clip is passed on as the text of its path; later the value itself will
    // do.
    if (context.TargetsVersionBelow(5))
        EmitTargetPathValue(context);
    else
        EmitValue(context);
    return count;
}

int CScript::EmitAsTarget(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const QString path = GetTargetPath(&context);
    // A bare level name such as _level5 is known now and goes into the action as a constant. With
    // a separator, as in _level5/a, the value is computed at run time and SetTarget2 takes it from
    // the stack.
    if (IsLevelName(path, &context) && !path.contains(u'/') && !path.contains(u'.') && !path.contains(u',')) {
        context.swf->EmitSetTarget(path);
    } else {
        EmitTargetValue(context);
        context.swf->ActionSetTarget2();
    }
    return count;
}

// Before version 5 a path takes precedence over the object. From version 5 on the object alone
// counts, and without one the expression runs in the current target.
int CScript::EmitInTarget(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    if (!path.isEmpty() && context.TargetsVersionBelow(5))
        return EmitInTargetPath(context, path);
    if (object)
        return EmitInTargetObject(context, object);
    const ScriptRecordCount count(context);
    EmitExpression(context);
    return count;
}

// A switch to the clip that is already the target is left out: written, it could only name the timeline that
// owns the script.
int CScript::EmitInTargetPath(CScriptCodeContext& context, const QString& path) const
{
    const ScriptRecordCount count(context);
    if (path.isEmpty() || !TargetDiffers(context, path)) {
        EmitExpression(context);
        return count;
    }
    ScriptCoder code(context);
    // The level has to be opened before the switch, since the outer target is what must be
    // returned to.
    SaveTarget(context);
    EmitSetTargetTo(context, path, nullptr);
    EmitSwitchedCode(code);
    return count;
}

// The object is evaluated at run time, so there is no check whether it is already the target: with
// an object the switch is always written.
int CScript::EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    const ScriptRecordCount count(context);
    if (!object) {
        EmitExpression(context);
        return count;
    }
    ScriptCoder code(context);
    SaveTarget(context);
    object->EmitAsTarget(context);
    EmitSwitchedCode(code);
    return count;
}

// The way back to the outer target may lie on the stack, so a value waits in register 0 until it has been taken.
void CScript::EmitSwitchedCode(const ScriptCoder& code) const
{
    CScriptCodeContext& context = code.context;
    if (context.wantValue) {
        code.swf.PrepareStoreRegister(0);
        EmitValue(context);
        code.swf.SetRegister(0);
    } else {
        EmitStatement(context);
    }
    RestoreTarget(context);
    code.Write(code.IfWanted(Register(0)), context.wantValue ? 1 : 0);
}

int CScript::EmitSetTargetTo(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    const ScriptRecordCount count(context);
    // More than six characters are required, so "_level" alone does not count but "_level0" does.
    // The prefix is compared by the context's rules for names.
    const bool isLevel = path.size() > 6 && ScriptNamesEqualIn(QStringView(path).first(6), u"_level", &context);
    if (path.isEmpty() && object) {
        object->EmitAsTarget(context);
    } else if (!context.TargetsVersionBelow(5) && !isLevel && !path.isEmpty()) {
        if (object)
            object->EmitAsTarget(context);
        else
            ScriptCoder(context).Write({Variable(path), PropertyNumber(kPropertyTarget), GetProperty, SetTarget2}, 0);
    } else if (!path.isEmpty()) {
        context.swf->EmitSetTarget(path);
    }
    // The switch has consumed what was pushed for it, so the code that follows starts counting
    // from nothing. With neither path nor object no action is written.
    context.stackCount = 0;
    return count;
}

// An expression that is no place stands for the name that it yields.
int CScript::EmitSetReference(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    EmitValue(context);
    return count;
}

int CScript::EmitGetReference(CScriptCodeContext& context) const
{
    // The qualified call means that a class overriding EmitSetReference alone keeps this default
    // for reading, and likewise for deleting.
    return CScript::EmitSetReference(context);
}

int CScript::EmitDeleteReference(CScriptCodeContext& context) const
{
    return CScript::EmitSetReference(context);
}

int CScript::EmitSetCompletion(CScriptCodeContext& context) const
{
    // Expects the name from the reference and then the value above it. Both are consumed, hence 0.
    return ScriptCoder(context).Write(SetVariable, 0);
}

int CScript::EmitGetCompletion(CScriptCodeContext& context) const
{
    return ScriptCoder(context).Write(GetVariable);
}

// Version 4 cannot delete: the variable is made undefined, and the answer is true.
int CScript::EmitDeleteCompletion(CScriptCodeContext& context) const
{
    const ScriptCoder code(context);
    if (!code.IsVersion4())
        return code.Write(Delete2);
    const ScriptRecordCount count(context);
    // The name is already on the stack from the reference, so pushing undefined completes the pair
    // that setting a variable needs.
    code.swf.PushUndefined();
    EmitSetCompletion(context);
    code.Write(Boolean(true));
    return count;
}

int CScript::EmitSetReferenceIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    // A path takes precedence over the object, and with neither the plain form is used.
    // EmitSetCompletionIn chooses in the same order; a different choice would pair, say, a lone
    // name with an action that also expects an object.
    return !path.isEmpty() ? EmitSetReferenceInPath(context, path)
           : object        ? EmitSetReferenceInObject(context, object)
                           : EmitSetReference(context);
}

int CScript::EmitSetCompletionIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    return !path.isEmpty() ? EmitSetCompletionInPath(context, path)
           : object        ? EmitSetCompletionInObject(context, object)
                           : EmitSetCompletion(context);
}

int CScript::EmitGetReferenceIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    return !path.isEmpty() ? EmitGetReferenceInPath(context, path)
           : object        ? EmitGetReferenceInObject(context, object)
                           : EmitGetReference(context);
}

int CScript::EmitGetCompletionIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    return !path.isEmpty() ? EmitGetCompletionInPath(context, path)
           : object        ? EmitGetCompletionInObject(context, object)
                           : EmitGetCompletion(context);
}

int CScript::EmitDeleteReferenceIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    return !path.isEmpty() ? EmitDeleteReferenceInPath(context, path)
           : object        ? EmitDeleteReferenceInObject(context, object)
                           : EmitDeleteReference(context);
}

int CScript::EmitDeleteCompletionIn(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    return !path.isEmpty() ? EmitDeleteCompletionInPath(context, path)
           : object        ? EmitDeleteCompletionInObject(context, object)
                           : EmitDeleteCompletion(context);
}

// Version 4 names the variable by one text: the path, a colon and the name.
int CScript::EmitReferenceInPath(CScriptCodeContext& context, const QString& path, Reference reference) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (!code.IsVersion4()) {
        code.swf.PushObjectReference(path);
        std::invoke(reference, *this, context);
        // The stack now holds the object and the name. Writing the name restarted the count, so it
        // is set here by hand.
        context.stackCount = 2;
    } else {
        // An empty name leaves the path with its colon, to which the name is added at run time:
        // "/a:" and "x" give "/a:x".
        code.swf.PushString(NameInPath(path, {}));
        std::invoke(reference, *this, context);
        code.Write(StringAdd);
    }
    return count;
}

int CScript::EmitReferenceInObject(CScriptCodeContext& context, const ScriptNode& object, Reference reference) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (!code.IsVersion4()) {
        object->EmitTargetValue(context);
        std::invoke(reference, *this, context);
        context.stackCount = 2;
    } else {
        // The same text is put together at run time because the object's path is not known here:
        // "/a", then ":", then the name.
        code.Write({code.TargetString(object), ":", StringAdd});
        std::invoke(reference, *this, context);
        code.Write(StringAdd);
    }
    return count;
}

int CScript::EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitReferenceInPath(context, path, &CScript::EmitSetReference);
}

int CScript::EmitGetReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitReferenceInPath(context, path, &CScript::EmitGetReference);
}

int CScript::EmitDeleteReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitReferenceInPath(context, path, &CScript::EmitDeleteReference);
}

int CScript::EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitReferenceInObject(context, object, &CScript::EmitSetReference);
}

int CScript::EmitGetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitReferenceInObject(context, object, &CScript::EmitGetReference);
}

int CScript::EmitDeleteReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitReferenceInObject(context, object, &CScript::EmitDeleteReference);
}

// A member of an object from version 5 on; in version 4 the reference has named the variable.
int CScript::EmitSetCompletionInPath(CScriptCodeContext& context, const QString&) const
{
    // SetMember takes the object, the name and the value, leaving nothing. The version 4 branch
    // calls the virtual EmitSetCompletion, so a node's own override still applies.
    return context.TargetsVersionBelow(5) ? EmitSetCompletion(context) : ScriptCoder(context).Write(SetMember, 0);
}

int CScript::EmitGetCompletionInPath(CScriptCodeContext& context, const QString&) const
{
    return context.TargetsVersionBelow(5) ? EmitGetCompletion(context) : ScriptCoder(context).Write(GetMember);
}

int CScript::EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString&) const
{
    return context.TargetsVersionBelow(5) ? EmitDeleteCompletion(context) : ScriptCoder(context).Write(Delete);
}

int CScript::EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode&) const
{
    // Path and object leave the same things on the stack, so one completion serves both. The call
    // is qualified, so overriding the path form does not change this one.
    return CScript::EmitSetCompletionInPath(context, {});
}

int CScript::EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode&) const
{
    return CScript::EmitGetCompletionInPath(context, {});
}

int CScript::EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode&) const
{
    return CScript::EmitDeleteCompletionInPath(context, {});
}

// Evaluates a place once and returns a node that refers to it through registers, so it can be read
// and then written without repeating effects: in a[f()] += 1, f runs once. The node is good while
// the registers it uses keep their contents.
ScriptNode CScript::PinPlace(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    const QString path = code.KnownPath(object);
    // Captures by reference, which holds because the routine is written before this method
    // returns.
    const Routine reference([&](CActionWriter&) { EmitSetReferenceIn(context, path, object); });
    if (code.IsVersion4() || !object) {
        code.Write(Assign(0, reference), 0);
        return std::make_shared<CScript_Eval>(MakeRegisterNode(0));
    }
    // The name lies on top of the object, so the inner Assign stores it in register 1 first and
    // the outer one then takes the object into register 0. The returned node reads them as
    // register 0 subscripted by register 1.
    code.Write(Assign(0, Assign(1, reference)), 0);
    return std::make_shared<CScript_Subscript>(MakeRegisterNode(0), ScriptNodes{MakeRegisterNode(1)});
}

} // namespace zanvo
