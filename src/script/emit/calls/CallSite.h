#pragma once

#include "script/emit/ScriptCoder.h"
#include "script/tree/Access.h"

namespace zanvo {

// A call being compiled.
class CallSite : public ScriptCoder {
public:
    CallSite(CScriptCodeContext& run, const CScript_Method& call, ScriptNode holder);

    const CScript_Method& node;
    QString name;      // as written
    ScriptNode object; // null for a bare call
    ScriptNodes arguments;

    int Count() const { return static_cast<int>(arguments.size()); }
    Routine operator[](int index) const { return Value(arguments[index]); }
    Routine ValueOr(int index, const Routine& absent) const { return index < Count() ? (*this)[index] : absent; }
    bool Is(QStringView word) const { return SameName(name, word); }
    bool Mentions(QStringView part) const { return name.contains(part, Qt::CaseInsensitive); }

    // The arguments from `first` on, last to first, and their count.
    Routine Arguments(int first = 0) const;
    // Folds the arguments after the first, left to right, with the code that `next` gives for each.
    Routine ForEachFurther(std::function<Routine(const Routine& argument)> next) const;
    // The object's method called with the given pushes in place of the arguments.
    Routine MethodCall(const Routine& pushArguments, const QString& method) const;
    // The object's method called with the call's own arguments.
    Routine EmitMethodCall(const QString& method) const { return MethodCall(Arguments(), method); }

    // These record the error and answer no code. The call's name fills the message unless a text is given.
    Routine Fail(const ResString& message) const { return Fail(message, name); }
    Routine Fail(const ResString& message, const QString& text) const;
    // The same for a message raised beside it.
    Routine Failed() const;
};

using Site = const CallSite&;
using CallCode = Routine (*)(Site call);

enum class Leaves { Value, Nothing, ValueIfWanted };

// How the calls of some built-in names are compiled.
struct CallForm {
    const char* names; // separated by blanks
    // Patterns as in BuiltinFunction::operands; "|" separates those for different counts.
    std::string_view operands;
    CallCode code;
    Leaves leaves = Leaves::Value;
    // Takes the place of `code` from version 5 on, and always leaves a value.
    CallCode fromVersion5 = nullptr;
};

// Finds a form by name.
class CallTable {
public:
    CallTable(std::initializer_list<CallForm> forms);

    const CallForm* Find(const QString& name, const CScriptCodeContext& context) const;

private:
    QHash<QString, CallForm> m_byName;
    QHash<QString, CallForm> m_byLowerCaseName;
};

// Functions are called bare, methods on an object. The string methods get their object as the first argument.
const CallTable& GetMathCalls();
const CallTable& GetStringCalls();
const CallTable& GetStringMethods();
const CallTable& GetGlobalCalls();
const CallTable& GetObjectMethods();
const CallTable& GetKeyMethods();
const CallTable& GetFrameCalls();
// The bare calls among those that move the timeline to another frame.
const CallTable& FrameNavigationCommands();
const CallTable& GetFrameMethods();
const CallTable& GetClipCalls();
const CallTable& GetClipMethods();
const CallTable& GetUrlCalls();
const CallTable& GetUrlMethods();

// How a URL command sends the variables, from its optional method argument: 0 for none (no argument or ""), 1 for
// "GET", 2 for "POST" (either ignoring case), and -1 for a method not known as the script is compiled or another one.
int UrlMethodCode(const ScriptNode& argument, CScriptCodeContext& context);

// Calls that the player resolves by itself: name(a, b), object.name(a, b), and a.name(b) for name(a, b).
Routine EmitCallFunction(Site call);
Routine EmitAsMethodCall(Site call);
Routine EmitCallMethodOnFirstArgument(Site call);
// The function of the same name, whatever the object.
Routine BareCall(Site call);

template <const ResString& kMessage>
Routine Refuse(Site call)
{
    call.node.Fail(call.context, kMessage);
    return {};
}

template <CallCode kCode>
Routine FromVersion6(Site call)
{
    return call.context.TargetsVersionBelow(6) ? Refuse<IDS_SCRIPT_NEEDS_SWF6>(call) : kCode(call);
}

// The arguments in their order, then the actions.
template <ActionCode... kActions>
Routine Actions(Site call)
{
    return {call.ValueOr(0, {}), call.ForEachFurther(std::identity()), Routine(kActions)...};
}

} // namespace zanvo
