/*
 * Gives native functions converted access to their arguments and wraps a class's methods in the
 * checks that its NativeClass asks for. A refused call warns once and yields the class's refusal
 * value.
 */
#include "player/script/NativeFunction.h"

#include "platform/StringTable.h"
#include "player/script/ScriptEngine.h"

namespace zanvo {

QByteArray ScriptCall::Text(int index) const
{
    // A missing argument gives empty text here and never reaches TextOf.
    return index < Count() ? engine.TextOf(arguments[index]) : QByteArray();
}

QString ScriptCall::WideText(int index) const
{
    return engine.ToWide(Text(index));
}

SObjectInstance* ScriptCall::Object(int index) const
{
    return engine.Resolve(Argument(index));
}

void ScriptCall::Warn(ScriptReport report) const
{
    (engine.*report)(clip, name);
}

void ScriptCall::Warn(QStringView format) const
{
    engine.ReportPlayerWarning(clip, 0, FormatText(format, engine.ToWide(name)), true);
}

bool RequireConstruction(const ScriptCall& call)
{
    if (call.isConstructor && call.self)
        return true;
    call.Warn(u"'%s' is a constructor function - invalid call");
    return false;
}

NativeFunction MakeCheckedMethod(const NativeClass& nativeClass, const NativeMethod& method)
{
    if (!method.function)
        return {};
    // The wrapper keeps references, not copies, so the class and its method table must outlive it.
    // Appending to that table later could move the entry it points to.
    return [&nativeClass, &method](ScriptCall& call) {
        if (call.isConstructor)
            call.Warn(nativeClass.constructorWarning);
        else if (nativeClass.isInstance && !(call.self && nativeClass.isInstance(*call.self)))
            call.Warn(nativeClass.wrongObjectWarning);
        else if (!method.Takes(call.Count()))
            call.Warn(&ScriptEngine::ReportTooManyArguments);
        else
            return method.function(call);
        return nativeClass.refusal;
    };
}

} // namespace zanvo
