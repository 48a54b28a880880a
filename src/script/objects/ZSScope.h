#pragma once

#include "script/objects/ZSValue.h"

namespace zanvo {

class CZSGlobal;

// Where the names of one evaluation are sought and where its assignments land.
class CZSScope {
public:
    // The scope in which a method of `self` runs; it inherits the target and the global of the caller, if any.
    static CZSScope ForCall(const ScriptObjectHandle& self, const CZSScope* caller, CZSGlobal* global);

    // A scope of one object alone, without locals or global names.
    void SetThis(const ScriptObjectHandle& object);
    // With fresh locals. Global names are found only when `global` is given.
    void Init(const ScriptObjectHandle& object, CZSGlobal* global);

    const ScriptObjectHandle& GetThis() const { return m_this; }
    const ScriptObjectHandle& GetTarget() const { return m_target; }
    const ScriptObjectHandle& GetLocals() const { return m_locals; }
    CZSGlobal* GetGlobal() const { return m_global; }

    // Both answer the object that holds the name, if any.
    ScriptObjectHandle Lookup(const QString& name, CZSValue& value) const;
    ScriptObjectHandle Assign(const QString& name, const CZSValue& value);

    CZSValue GetValue(const QString& name) const;
    CZSValue CallFunction(const QString& name, const ScriptArguments& arguments);
    CZSValue CallFunctionNoArgs(const QString& name) { return CallFunction(name, {}); }

    // Errors go to the warning list.
    CZSValue EvaluateExpression(const QString& text);
    CZSValue ExecuteStatements(const QString& text);

private:
    CZSGlobal* m_global = nullptr;
    // Keeps the program's world alive while a scope made without a global of its own lives.
    ScriptObjectHandle m_globalHolder;
    ScriptObjectHandle m_target;
    ScriptObjectHandle m_locals;
    ScriptObjectHandle m_this;
};

} // namespace zanvo
