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
    return counts == Counts::OnlyForClips && call.object && !call.IsVersion4() && form.fromVersion5 == PlayerMethod;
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
        call.Write({call.Arguments(), call.Reference(callee, ScriptAccess::Get),
                    written->IsEval() ? CallFunction : CallMethod});
    } else {
        const Routine isName = {PushDuplicate, TypeOf, "string", StringEquals};
        call.Write({call.Arguments(), call.Value(callee), IfElse(isName, CallFunction, {Undefined(), CallMethod})});
    }
}

Routine ArrayInitialiser(Site call)
{
    return {call.Arguments(), InitArray};
}

Routine ObjectInitialiser(Site call)
{
    if (call.Count() % 2 != 0) {
        RaiseWrongArgumentCount(call.name);
        return call.Failed();
    }
    return Routine([&call](CActionWriter& writer) {
        for (int key = call.Count() - 2; key >= 0; key -= 2)
            Routine{call.arguments[key]->GetTokenText(), call[key + 1]}.Write(writer);
        Routine{call.Count() / 2, InitObject}.Write(writer);
    });
}

Routine New(Site call)
{
    const ScriptNode& type = call.arguments.front();
    if (type->IsId())
        return {call.Arguments(1), type->GetTokenText(), NewObject};
    if (IsMemberAccess(type))
        return {call.Arguments(1), call.Reference(type, ScriptAccess::Get), NewMethod};
    return {call.Arguments(1), call.Value(type), Undefined(), NewMethod};
}

const CallTable& GetConstructions()
{
    static const CallTable table = {
        {"[", "V*", Refuse<IDS_SCRIPT_SWF4_ARRAY_INITIALISER>, Leaves::Value, ArrayInitialiser},
        {"{", "V*", Refuse<IDS_SCRIPT_SWF4_OBJECT_INITIALISER>, Leaves::Value, ObjectInitialiser},
        {"new", "v*", Refuse<IDS_SCRIPT_SWF4_CONSTRUCTOR>, Leaves::Value, New},
    };
    return table;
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

} // namespace

void CScript_Method::Emit(CScriptCodeContext& context) const
{
    const CallSite call(context, *this, nullptr);
    if (call.name.isEmpty())
        return WriteExpressionCall(call);
    if (WriteBuiltin(call, {&GetConstructions(), &GetMathCalls(), &GetStringCalls(), &GetGlobalCalls(),
                            &GetFrameCalls(), &GetClipCalls(), &GetUrlCalls()}))
        return;
    if (call.IsVersion4())
        WriteFrameCall(call, QString(kFunctionFramePrefix + call.name), false);
    else
        call.Write(PlayerFunction(call));
}

void CScript_Method::EmitInTarget(CScriptCodeContext& context, const ScriptNode& object) const
{
    CallSite call(context, *this, object);
    if (call.name.isEmpty())
        return WriteExpressionCall(call);
    if (IsStaticFunction(call))
        return EmitExpression(context);
    if (const CallForm* form = GetStringMethods().Find(call.name, context)) {
        call.arguments.insert(call.arguments.begin(), object);
        return WriteForm(call, *form);
    }
    if ((IsCalledOn(call, u"Key") && WriteBuiltin(call, {&GetKeyMethods()})) ||
        WriteBuiltin(call, {&GetObjectMethods()}) ||
        WriteBuiltin(call, {&GetFrameMethods(), &GetClipMethods(), &GetUrlMethods()}, Counts::OnlyForClips))
        return;
    if (call.IsVersion4())
        WriteFrameCall(call, call.PathUnder(object, kFunctionFramePrefix + call.name),
                       call.KnownPath(object).isEmpty());
    else
        call.Write(PlayerMethod(call));
}

} // namespace zanvo
