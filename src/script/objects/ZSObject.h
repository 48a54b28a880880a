#pragma once

#include "script/objects/ZSObjectBase.h"

namespace zanvo {

// An ordinary script object, which inherits along its "__proto__" links.
class CZSObject : public CZSObjectBase {
public:
    using CZSObjectBase::CZSObjectBase;

    void Initialize() override;
    QString GetClassName() const override { return "CZSObject"; }
    void ListPropertyNames(QStringList& names) override;
    bool GetProperty(const QString& name, CZSValue& value, bool ownOnly = false) override;

    // What `new` makes of this class.
    CSmartHandle<CZSObject> Construct();
    void SetClass(const ScriptObjectHandle& objectClass);
    void Extend(const ScriptObjectHandle& superclass);

    bool IsDirectInstanceOf(const ScriptObjectHandle& objectClass);
    bool IsInstanceOf(const ScriptObjectHandle& objectClass);
    bool IsDirectSubclassOf(const ScriptObjectHandle& objectClass);
    bool IsSubclassOf(const ScriptObjectHandle& objectClass);
    ScriptObjectHandle GetConstructorHandle() { return GetConstructor(); }
};

// The object that the instances of a class inherit from.
class CZSPrototype : public CZSObject {
public:
    using CZSObject::CZSObject;

    QString GetClassName() const override { return "CZSPrototype"; }
    void Setup(const ScriptObjectHandle& constructor, const ScriptObjectHandle& superclass);
};

} // namespace zanvo
