#include "script/builtins/BuiltinCall.h"
#include "script/emit/calls/CallSite.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// A version 4 function is a frame, labelled with its name, of the clip "_".
const QString kFunctionFramePrefix = QStringLiteral("_:");

// Whether the argument counts of a table's methods bind whatever the object is. From version 5 on a clip command is
// the object's own method, and the object need not be a clip: a stream's play or a sound's stop takes arguments that
// a clip's does not. The methods of keys, arrays, dates and the other objects keep their counts.
enum class Counts { Bind, OnlyForClips };

bool IsPlainMethodCall(Site call, const CallForm& form, Counts counts)
{
    return counts == Counts::OnlyForClips && call.object && !call.IsVersion4() && form.fromVersion5 == EmitAsMethodCall;
}

bool CheckOperands(Site call, const CallForm& form, Counts counts)
{
    std::string_view patterns = form.operands;
    while (true) {
        const std::size_t bar = patterns.find('|');
        const MisfitRaiser misfit = FindMisfit(patterns.substr(0, bar), call.arguments, call.context);
        if (!misfit)
            return true;
        if (misfit == RaiseWrongArgumentCount && IsPlainMethodCall(call, form, counts))
            return true;
        if (misfit != RaiseWrongArgumentCount || bar == std::string_view::npos) {
            misfit(call.name);
            call.Failed();
            return false;
        }
        patterns.remove_prefix(bar + 1);
    }
}

void WriteForm(Site call, const CallForm& form, Counts counts = Counts::Bind)
{
    if (!CheckOperands(call, form, counts))
        return;
    if (form.fromVersion5 && !call.IsVersion4())
        call.Write(form.fromVersion5(call));
    else if (form.leaves == Leaves::ValueIfWanted)
        call.WriteAsWanted(form.code(call));
    else
        call.Write(form.code(call), form.leaves == Leaves::Value ? 1 : 0);
}

// False when none of the tables has the name.
bool WriteBuiltin(Site call, std::initializer_list<const CallTable*> tables, Counts counts = Counts::Bind)
{
    for (const CallTable* table : tables) {
        if (const CallForm* form = table->Find(call.name, call.context)) {
            WriteForm(call, *form, counts);
            return true;
        }
    }
    return false;
}

// The argument variables are set only after everything has been computed, since computing may call as well.
void WriteFrameCall(Site call, const Routine& frame, bool isFrameComputed)
{
    if (isFrameComputed)
        call.Write(frame);
    for (int index = 0; index < call.Count(); ++index)
        call.Write({QString(kCallResultPath + QString::number(index)), call[index]});
    for (int index = 0; index < call.Count(); ++index)
        call.Write(SetVariable);
    call.WriteAsWanted(
        {isFrameComputed ? Routine() : frame, ActionCode::Call, call.IfWanted({kCallResultPath, GetVariable})});
}

bool IsMemberAccess(const ScriptNode& node)
{
    return node->IsDot() || dynamic_cast<const CScript_Subscript*>(node.get());
}

// The callee is an element, or an expression that yields a function or the name of one.
void WriteExpressionCall(Site call)
{
    const ScriptNode& written = call.node.GetOperand1();
    const ScriptNode callee = Qualify(call.object, written);
    if (call.IsVersion4()) {
        WriteFrameCall(call, {kFunctionFramePrefix, call.Value(callee), StringAdd}, true);
    } else if (IsMemberAccess(written) || written->IsEval()) {
        call.Write({call.Arguments(), call.GetReference(callee), written->IsEval() ? CallFunction : CallMethod});
    } else {
        const Routine isName = {PushDuplicate, TypeOf, "string", StringEquals};
        call.Write({call.Arguments(), call.Value(callee), IfElse(isName, CallFunction, {Undefined(), CallMethod})});
    }
}

void LeaveValueUnlessFailed(CScriptCodeContext& context)
{
    context.stackCount = context.valid ? 1 : 0;
}

bool IsCalledOn(Site call, QStringView objectName)
{
    return call.object->IsId() && call.SameName(call.object->GetTokenText(), objectName);
}

bool IsStaticFunction(Site call)
{
    return (IsCalledOn(call, u"Math") && GetMathCalls().Find(call.name, call.context)) ||
           (IsCalledOn(call, u"String") && call.Is(u"fromCharCode")) ||
           (IsCalledOn(call, u"Timer") && call.Is(u"ticks"));
}

// A method of an object, or one of the commands and built-in methods that a target takes.
void WriteMethod(CallSite& call)
{
    if (call.name.isEmpty())
        return WriteExpressionCall(call);
    if (IsStaticFunction(call)) {
        call.node.EmitExpression(call.context);
        return;
    }
    if (const CallForm* form = GetStringMethods().Find(call.name, call.context)) {
        call.arguments.insert(call.arguments.begin(), call.object);
        return WriteForm(call, *form);
    }
    if ((IsCalledOn(call, u"Key") && WriteBuiltin(call, {&GetKeyMethods()})) ||
        WriteBuiltin(call, {&GetObjectMethods()}) ||
        WriteBuiltin(call, {&GetFrameMethods(), &GetClipMethods(), &GetUrlMethods()}, Counts::OnlyForClips))
        return;
    if (call.IsVersion4())
        WriteFrameCall(call, call.PathUnder(call.object, kFunctionFramePrefix + call.name),
                       call.KnownPath(call.object).isEmpty());
    else
        call.Write(EmitAsMethodCall(call));
}

// A bare call by one table's form, and the number of actions it began. Only the compile pass writes code.
int WriteCounted(CScriptCodeContext& context, const CScript_Method& node, const CallTable& table)
{
    if (context.pass != ScriptPass::Compile || !context.swf)
        return 0;
    const CallSite call(context, node, nullptr);
    const CallForm* form = table.Find(call.name, context);
    if (!form)
        return 0;
    const int before = context.swf->GetRecordsBegun();
    WriteForm(call, *form);
    LeaveValueUnlessFailed(context);
    return context.swf->GetRecordsBegun() - before;
}

} // namespace

int CScript_Method::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const CallSite call(context, *this, nullptr);
    if (call.name.isEmpty())
        return EmitExpressionCall(context);
    if (call.name == u"[")
        return EmitArrayInitialiser(context);
    if (call.name == u"{")
        return EmitObjectInitialiser(context);
    if (call.Is(u"new"))
        return EmitNew(context);
    if (GetMathCalls().Find(call.name, context)) {
        EmitMathCall(context);
        return count;
    }
    if (GetStringCalls().Find(call.name, context)) {
        EmitStringCall(context);
        return count;
    }
    if (WriteBuiltin(call, {&GetGlobalCalls(), &GetFrameCalls(), &GetClipCalls(), &GetUrlCalls()}))
        return count;
    // Version 4 has no functions: the function is a frame whose actions are run.
    if (call.IsVersion4())
        WriteFrameCall(call, QString(kFunctionFramePrefix + call.name), false);
    else
        EmitCallFunction(context);
    return count;
}

int CScript_Method::EmitCallFunction(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const CallSite call(context, *this, nullptr);
    call.Write(zanvo::EmitCallFunction(call));
    return count;
}

int CScript_Method::EmitCallMethodOnFirstArgument(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const CallSite call(context, *this, nullptr);
    call.Write(zanvo::EmitCallMethodOnFirstArgument(call));
    return count;
}

int CScript_Method::EmitExpressionCall(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    WriteExpressionCall(CallSite(context, *this, nullptr));
    if (!context.valid)
        context.stackCount = 0;
    return count;
}

int CScript_Method::EmitArrayInitialiser(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const CallSite call(context, *this, nullptr);
    if (call.IsVersion4())
        Fail(context, IDS_SCRIPT_SWF4_ARRAY_INITIALISER);
    else
        call.Write({call.Arguments(), InitArray});
    LeaveValueUnlessFailed(context);
    return count;
}

// The parser gives the keys and the values as alternating operands.
int CScript_Method::EmitObjectInitialiser(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const CallSite call(context, *this, nullptr);
    bool refused = false;
    const auto refuse = [&](const ResString& message, const auto&... text) {
        Fail(context, message, text...);
        refused = true;
    };
    if (call.Count() % 2 != 0)
        refuse(IDS_SCRIPT_WRONG_ARGUMENT_COUNT, call.name);
    if (call.IsVersion4())
        refuse(IDS_SCRIPT_SWF4_OBJECT_INITIALISER);
    for (int key = 0; key + 1 < call.Count(); key += 2) {
        if (!call.arguments[key]->IsId()) {
            refuse(IDS_SCRIPT_WRONG_ARGUMENT_COUNT, call.name);
            break;
        }
    }
    if (!refused) {
        for (int key = call.Count() - 2; key >= 0; key -= 2)
            call.Write({call.arguments[key]->GetTokenText(), call[key + 1]});
        call.Write({call.Count() / 2, InitObject});
    }
    LeaveValueUnlessFailed(context);
    return count;
}

// The class is the first operand, the constructor's arguments follow.
int CScript_Method::EmitNew(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    const CallSite call(context, *this, nullptr);
    if (call.arguments.empty()) {
        Fail(context, IDS_SCRIPT_WRONG_ARGUMENT_COUNT, call.name);
    } else if (call.IsVersion4()) {
        Fail(context, IDS_SCRIPT_SWF4_CONSTRUCTOR);
    } else {
        const ScriptNode& type = call.arguments.front();
        if (type->IsId())
            call.Write({call.Arguments(1), type->GetTokenText(), NewObject});
        else if (IsMemberAccess(type))
            call.Write({call.Arguments(1), call.GetReference(type), NewMethod});
        else // a constructor that an expression computes is called as the method without a name
            call.Write({call.Arguments(1), call.Value(type), Undefined(), NewMethod});
    }
    LeaveValueUnlessFailed(context);
    return count;
}

int CScript_Method::EmitMathCall(CScriptCodeContext& context) const
{
    return WriteCounted(context, *this, GetMathCalls());
}

int CScript_Method::EmitStringCall(CScriptCodeContext& context) const
{
    return WriteCounted(context, *this, GetStringCalls());
}

// The call names its clip by the object; the writer's target path of it is the object's own.
int CScript_Method::EmitInTarget(CScriptCodeContext& context, const QString&, const ScriptNode& object) const
{
    const ScriptRecordCount count(context);
    StatementMark(context);
    context.stackCount = 0;
    if (!IsComplete())
        return count;
    CallSite call(context, *this, object);
    WriteMethod(call);
    if (!context.valid)
        context.stackCount = 0;
    return count;
}

} // namespace zanvo
