/*
 * Links function objects to their class in the global and runs native callbacks; a class gets its
 * prototype before it is initialized as a function.
 */
#include "script/objects/ZSFunction.h"

#include "script/objects/ZSGlobal.h"

namespace zanvo {

void CZSFunction::Initialize()
{
    if (const CZSGlobal* global = GetOwningGlobal())
        SetClass(global->GetFunctionClass());
    InstallPrototypeMembers();
    InstallBuiltins();
}

CZSValue CZSFunctionNative::Call(CZSScope* scope, const ScriptArguments& arguments)
{
    return m_callback ? m_callback(scope, arguments) : CZSValue();
}

void CZSClass::InitClass(const ScriptObjectHandle& superclass)
{
    // Comes first because InstallPrototypeMembers, run by Initialize, may fill the prototype.
    if (!GetPrototype()) {
        const auto prototype = std::make_shared<CZSPrototype>(GetOwningGlobal());
        prototype->Setup(shared_from_this(), superclass);
        SetPrototype(prototype);
    }
    CZSFunction::Initialize();
}

} // namespace zanvo
