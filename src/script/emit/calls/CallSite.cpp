#include "script/emit/calls/CallSite.h"

namespace zanvo {

using enum ActionCode;

CallSite::CallSite(CScriptCodeContext& run, const CScript_Method& call, ScriptNode holder)
    : ScriptCoder(run),
      node(call),
      name(call.GetCalleeName()),
      object(std::move(holder)),
      arguments(call.GetArguments())
{
}

Routine CallSite::Arguments(int first) const
{
    return Routine([this, first](CActionWriter& writer) {
        for (int index = Count() - 1; index >= first; --index)
            arguments[index]->EmitValue(context);
        writer.PushInteger(Count() - first);
    });
}

Routine CallSite::ForEachFurther(std::function<Routine(const Routine&)> next) const
{
    return Routine([this, next = std::move(next)](CActionWriter& writer) {
        for (int index = 1; index < Count(); ++index)
            next((*this)[index]).Write(writer);
    });
}

Routine CallSite::MethodCall(const Routine& pushArguments, const QString& method) const
{
    return {pushArguments, Value(object), method, CallMethod};
}

Routine CallSite::Fail(const ResString& message, const QString& text) const
{
    RaiseScriptError(message, text);
    return Failed();
}

Routine CallSite::Failed() const
{
    node.Failed(context);
    return {};
}

CallTable::CallTable(std::initializer_list<CallForm> forms)
{
    for (const CallForm& form : forms) {
        for (const QString& name : QString::fromLatin1(form.names).split(u' ')) {
            m_byName.insert(name, form);
            m_byLowerCaseName.insert(name.toLower(), form);
        }
    }
}

const CallForm* CallTable::Find(const QString& name, const CScriptCodeContext& context) const
{
    const bool ignoresCase = context.TargetsVersionBelow(7);
    const QHash<QString, CallForm>& forms = ignoresCase ? m_byLowerCaseName : m_byName;
    const auto found = forms.find(ignoresCase ? name.toLower() : name);
    return found == forms.end() ? nullptr : &*found;
}

Routine EmitCallFunction(Site call)
{
    return {call.Arguments(), call.name, CallFunction};
}

Routine EmitAsMethodCall(Site call)
{
    return call.EmitMethodCall(call.name);
}

Routine EmitCallMethodOnFirstArgument(Site call)
{
    return {call.Arguments(1), call[0], call.name, CallMethod};
}

Routine BareCall(Site call)
{
    return Routine([&call](CActionWriter&) {
        if (call.context.wantValue)
            call.node.EmitValue(call.context);
        else
            call.node.EmitStatement(call.context);
    });
}

} // namespace zanvo
