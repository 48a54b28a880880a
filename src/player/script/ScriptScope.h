#pragma once

#include "player/script/VariableList.h"

#include <memory>

namespace zanvo {

class SObjectInstance;

// A place where names are looked up before the timeline's variables; `outer` is asked next.
class ScriptScope {
public:
    virtual ~ScriptScope() = default;

    virtual std::optional<ScriptValue> Find(const QByteArray& name) = 0;
    // False when the name is not this scope's.
    virtual bool Assign(const QByteArray& name, const ScriptValue& value) = 0;
    // What "this" is for a function that is found here; null for the current clip.
    virtual SObjectInstance* Holder() const { return nullptr; }

    std::shared_ptr<ScriptScope> outer;
};

// The parameters and local variables of one function call.
class LocalScope : public ScriptScope {
public:
    std::optional<ScriptValue> Find(const QByteArray& name) override
    {
        const ScriptValue* value = variables.FindVariable(name);
        return value ? std::optional(*value) : std::nullopt;
    }

    bool Assign(const QByteArray& name, const ScriptValue& value) override
    {
        if (!variables.FindVariable(name))
            return false;
        variables.Set(name, value);
        return true;
    }

    VariableList variables;
};

} // namespace zanvo
