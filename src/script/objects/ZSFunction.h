#pragma once

#include "script/objects/ZSObject.h"

#include <functional>

namespace zanvo {

// A function object. The built-in methods exist by name only: calling one yields undefined.
class CZSFunction : public CZSObject {
public:
    using CZSObject::CZSObject;

    void Initialize() override;
    bool IsFunction() const override { return true; }
    QString GetClassName() const override { return "CZSFunction"; }
    QString ToString() override { return "[type Function]"; }

protected:
    virtual void InstallPrototypeMembers() { SetAllAttributes(PropertyNotEnumerated, 0); }
};

// A function that the program implements. Its `this` is the scope's.
class CZSFunctionNative : public CZSFunction {
public:
    using Callback = std::function<CZSValue(CZSScope* scope, const ScriptArguments& arguments)>;

    explicit CZSFunctionNative(CZSGlobal* global, Callback callback = {})
        : CZSFunction(global), m_callback(std::move(callback))
    {
    }

    QString GetClassName() const override { return "CZSFunctionNative"; }
    CZSValue Call(CZSScope* scope, const ScriptArguments& arguments) override;

private:
    Callback m_callback;
};

// A class object: a function with a prototype.
class CZSClass : public CZSFunctionNative {
public:
    explicit CZSClass(CZSGlobal* global) : CZSFunctionNative(global) {}

    QString GetClassName() const override { return "CZSClass"; }
    void InitClass(const ScriptObjectHandle& superclass);
};

} // namespace zanvo
