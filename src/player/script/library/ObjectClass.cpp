/*
 * Builds the table that gives scripts the Object class: a constructor that can pass an existing
 * value through, a toString with fixed answers, and five methods that share one function which
 * only warns and returns an empty value.
 */
#include "player/script/ScriptEngine.h"
#include "player/script/library/Library.h"

namespace zanvo {
namespace {

ScriptValue Construct(ScriptCall& call)
{
    if (!RequireConstruction(call))
        return {};
    if (call.Count() > 1)
        call.Warn(&ScriptEngine::ReportTooManyArguments);
    // A single object argument takes the place of the new object, while any other single value
    // comes back unchanged after a warning. With two or more arguments this branch is skipped, so
    // they are ignored.
    if (call.Count() == 1) {
        call.self = call.Object(0);
        if (!call.self) {
            call.Warn(&ScriptEngine::ReportBadArgumentValue);
            return call.Argument(0);
        }
        call.self->SetOwningClip(call.clip);
    }
    return call.self->Reference();
}

ScriptValue ToString(ScriptCall& call)
{
    return ScriptValue::String(call.self && call.self->IsFunction() ? "[type Function]" : "[Object object]");
}

ScriptValue Unsupported(ScriptCall& call)
{
    call.Warn(&ScriptEngine::ReportNotSupportedInPlayer);
    return {};
}

} // namespace

NativeClass ObjectClass()
{
    return {
        .name = "Object",
        .constructor = Construct,
        .methods =
            {
                {"addProperty", Unsupported},
                {"registerClass", Unsupported},
                {"unwatch", Unsupported},
                {"valueOf", Unsupported},
                {"watch", Unsupported},
                {"toString", ToString, 0, 0},
            },
    };
}

} // namespace zanvo
