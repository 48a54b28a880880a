/*
 * Gives script objects their inheritance. The links are ordinary named properties: an object seeks
 * what it lacks along its "__proto__" chain, and a class hands its instances the object stored
 * under "prototype". SetClass ties an object to a class, Extend places a fresh prototype below
 * that of the superclass, and the instance and subclass tests compare against the same chain.
 */
#include "script/objects/ZSObject.h"

#include "script/objects/ZSGlobal.h"

namespace zanvo {

namespace {

constexpr std::size_t kMaxInheritanceDepth = 256;

// The objects that `object` inherits from, nearest first. A circle is followed once.
std::vector<ScriptObjectHandle> AncestorsOf(CZSObjectBase& object)
{
    std::vector<ScriptObjectHandle> chain;
    for (ScriptObjectHandle link = object.GetProto(); link && chain.size() < kMaxInheritanceDepth;
         link = link->GetProto()) {
        // The chain leaves out the object itself, so a link back to it needs a test of its own.
        if (link.get() == &object || std::ranges::find(chain, link) != chain.end())
            break;
        chain.push_back(link);
    }
    return chain;
}

ScriptObjectHandle PrototypeOf(const ScriptObjectHandle& objectClass)
{
    return IsLive(objectClass) ? objectClass->GetPrototype() : nullptr;
}

bool InheritsFromClass(CZSObjectBase& object, const ScriptObjectHandle& objectClass)
{
    const std::vector<ScriptObjectHandle> chain = AncestorsOf(object);
    // A dead class yields null, which the chain never holds, so the answer is false.
    return std::ranges::find(chain, PrototypeOf(objectClass)) != chain.end();
}

} // namespace

void CZSObject::Initialize()
{
    // The links come first: InstallBuiltins marks the properties already present as not
    // enumerated, and links added later would appear in listings.
    if (const CZSGlobal* global = GetOwningGlobal())
        SetClass(global->GetObjectClass());
    InstallBuiltins();
}

void CZSObject::ListPropertyNames(QStringList& names)
{
    CZSObjectBase::ListPropertyNames(names);
    // The base method is named outright, since the virtual one would walk each ancestor's own
    // chain and repeat names.
    for (const ScriptObjectHandle& ancestor : AncestorsOf(*this))
        ancestor->CZSObjectBase::ListPropertyNames(names);
}

bool CZSObject::GetProperty(const QString& name, CZSValue& value, bool ownOnly)
{
    if (CZSObjectBase::GetProperty(name, value, ownOnly))
        return true;
    return !ownOnly && std::ranges::any_of(AncestorsOf(*this), [&](const ScriptObjectHandle& ancestor) {
        return ancestor->GetProperty(name, value, true);
    });
}

CSmartHandle<CZSObject> CZSObject::Construct()
{
    auto instance = std::make_shared<CZSObject>(GetOwningGlobal());
    instance->SetClass(shared_from_this());
    return instance;
}

void CZSObject::SetClass(const ScriptObjectHandle& objectClass)
{
    if (!IsLive(objectClass))
        return;
    // A class without a prototype leaves the present "__proto__" as it is.
    if (const ScriptObjectHandle prototype = objectClass->GetPrototype())
        SetProto(prototype);
    SetConstructor(objectClass);
    if (!IsFunction())
        SetClassConstructor(objectClass);
}

void CZSObject::Extend(const ScriptObjectHandle& superclass)
{
    if (!IsLive(superclass))
        return;
    if (const ScriptObjectHandle proto = superclass->GetProto())
        SetProto(proto);
    // The previous prototype is replaced, not changed. Methods put on it are no longer reached
    // through this class, so Extend has to run before methods are added.
    const auto prototype = std::make_shared<CZSPrototype>(GetOwningGlobal());
    if (const ScriptObjectHandle inherited = superclass->GetPrototype())
        prototype->SetProto(inherited);
    // Class and prototype now hold each other, so dropping the outside handles frees neither until
    // the properties of one are removed.
    prototype->SetConstructor(shared_from_this());
    SetPrototype(prototype);
    if (const ScriptObjectHandle constructor = superclass->GetConstructor())
        SetConstructor(constructor);
}

bool CZSObject::IsDirectInstanceOf(const ScriptObjectHandle& objectClass)
{
    return GetProto() == PrototypeOf(objectClass);
}

bool CZSObject::IsInstanceOf(const ScriptObjectHandle& objectClass)
{
    return InheritsFromClass(*this, objectClass);
}

bool CZSObject::IsDirectSubclassOf(const ScriptObjectHandle& objectClass)
{
    const ScriptObjectHandle prototype = GetPrototype();
    return prototype && prototype->GetProto() == PrototypeOf(objectClass);
}

// Starts from the prototype instead of the object: once B extends A, the chain of B's prototype
// holds A's prototype.
bool CZSObject::IsSubclassOf(const ScriptObjectHandle& objectClass)
{
    const ScriptObjectHandle prototype = GetPrototype();
    return prototype && InheritsFromClass(*prototype, objectClass);
}

void CZSPrototype::Setup(const ScriptObjectHandle& constructor, const ScriptObjectHandle& superclass)
{
    if (constructor)
        SetConstructor(constructor);
    const ScriptObjectHandle inherited = PrototypeOf(superclass);
    // A class given as its own superclass would otherwise link its prototype to itself.
    if (inherited && inherited.get() != this)
        SetProto(inherited);
    InstallBuiltins();
}

} // namespace zanvo
