#pragma once

#include "player/script/NativeFunction.h"
#include "swf/actions/ActionCode.h"

#include <array>

namespace zanvo {

class ScriptContext;

using ActionHandler = void (*)(ScriptContext&);

// A name that reads as a marker instead of an object, with what scripts can do to that marker.
struct MarkerClass {
    const char* name;
    MethodTable methods = {};
    // Empty for a marker without members.
    std::optional<ScriptValue> (*getMember)(ScriptEngine&, const QByteArray& name) = nullptr;
    void (*setMember)(ScriptEngine&, const QByteArray& name, const ScriptValue& value) = nullptr;
    int membersFromVersion = 0;

    ScriptValue Value() const { return {'\1' + QByteArray(name), ValueType::Undefined}; }
};

// Everything that the engine knows of the language. A richer player starts from a copy of the built-in dialect,
// and adds to its tables or replaces entries.
struct ScriptDialect {
    static const ScriptDialect& BuiltIn();

    void SetAction(ActionCode code, ActionHandler handler) { actions[size_t(code)] = handler; }
    void SetActions(std::initializer_list<std::pair<ActionCode, ActionHandler>> handlers);
    // Replaces the class of the same name, if there is one.
    void SetClass(NativeClass nativeClass);
    const MarkerClass* FindMarker(const ScriptValue& value) const;

    // An action without a handler is passed over.
    std::array<ActionHandler, 256> actions = {};
    // "Object" comes first.
    std::vector<NativeClass> classes;
    std::vector<MarkerClass> markers;

    // For calls that find no function object.
    MethodTable valueMethods;
    MethodTable stringMethods;
    MethodTable clipMethods;
    MethodTable globalFunctions;

    // Each class has a prototype of its own that holds its methods, unlisted; enumeration keeps the spelling of
    // names and their order; buttons and text fields can have properties; functions see the scopes around them.
    // Otherwise every instance carries its methods itself.
    bool standardObjects = false;

    // Optional hooks.
    std::function<void(ScriptEngine&)> onGlobalsBuilt;
    std::function<void(ScriptEngine&, SObjectInstance&)> onDisplayObjectBound;
    // The parameters are in place and the body of the function is about to run.
    std::function<void(ScriptContext&, const ScriptCall&, SObjectInstance& function)> onFunctionEntered;
    // The last resort for a member that an object lacks; for a variable the object is the global one.
    std::function<std::optional<ScriptValue>(ScriptEngine&, SObjectInstance&, const QByteArray& name)> resolveMissing;
};

} // namespace zanvo
