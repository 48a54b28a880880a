#pragma once

#include "script/BucketMap.h"
#include "script/objects/ZSValue.h"

#include <list>
#include <memory>

namespace zanvo {

class CZSGlobal;

enum ScriptPropertyAttribute : std::uint32_t {
    PropertyNotEnumerated = 1,
    PropertyNotDeletable = 2,
    PropertyReadOnly = 4
};

// A script object inside the editor: a table of named values. Always held by handle; see MakeScriptObject.
class CZSObjectBase : public std::enable_shared_from_this<CZSObjectBase> {
public:
    // One property. A getter or setter takes the place of the stored value.
    struct SZSPropertyValue {
        std::uint32_t attributes = 0;
        CZSValue value;
        ScriptObjectHandle getter;
        ScriptObjectHandle setter;
    };

    explicit CZSObjectBase(CZSGlobal* global = nullptr);
    virtual ~CZSObjectBase();
    Q_DISABLE_COPY_MOVE(CZSObjectBase)

    virtual void Initialize() { InstallBuiltins(); }
    virtual void InstallBuiltins() { SetAllAttributes(PropertyNotEnumerated, 0); }
    void CopyPropertiesFrom(const CZSObjectBase& other);

    // Ends the object's life whatever handles remain; values that hold it read as null from then on.
    void Destroy();
    // Empties the object and takes it out of its global's list.
    void Detach();
    bool IsDestroyed() const { return m_destroyed; }
    CZSGlobal* GetOwningGlobal() const { return m_global; }

    virtual bool IsFunction() const { return false; }
    virtual bool IsArray() const { return false; }
    virtual QString GetClassName() const { return "CZSObjectBase"; }
    virtual QString ToString() { return "[object Object]"; }

    ScriptObjectHandle GetPrototype() { return GetLink("prototype"); }
    ScriptObjectHandle GetProto() { return GetLink("__proto__"); }
    ScriptObjectHandle GetConstructor() { return GetLink("constructor"); }
    ScriptObjectHandle GetClassConstructor() { return GetLink("__constructor__"); }
    void SetPrototype(const ScriptObjectHandle& object) { SetProperty("prototype", object); }
    void SetProto(const ScriptObjectHandle& object) { SetProperty("__proto__", object); }
    void SetConstructor(const ScriptObjectHandle& object);
    void SetClassConstructor(const ScriptObjectHandle& object) { SetProperty("__constructor__", object); }

    virtual void ListPropertyNames(QStringList& names);
    // Enumerated or not.
    int GetPropertyCount() const { return m_properties.Count(); }
    virtual bool GetProperty(const QString& name, CZSValue& value, bool ownOnly = false);
    // Only with `onlyIfExists` do the attributes and the setter of an existing property count.
    virtual bool SetProperty(const QString& name, const CZSValue& value, bool onlyIfExists = false);
    void DefineProperty(const QString& name, SZSPropertyValue property);
    CZSValue Get(const QString& name, bool ownOnly = false);
    void DeleteProperty(const QString& name, bool force = false);
    virtual void RemoveAllProperties();
    void SetAllAttributes(std::uint32_t set, std::uint32_t clear);

    virtual CZSValue CallMethod(CZSScope* caller, const QString& name, const ScriptArguments& arguments);
    CZSValue CallMethodNoArgs(CZSScope* caller, const QString& name) { return CallMethod(caller, name, {}); }
    virtual CZSValue Call(CZSScope* scope, const ScriptArguments& arguments);
    CZSValue CallNoArgs(CZSScope* scope) { return Call(scope, {}); }

    virtual bool IsCaseSensitive() const;
    QString NormalizeName(const QString& name) const { return IsCaseSensitive() ? name : name.toLower(); }

protected:
    // Enumerated or not.
    QStringList GetAllPropertyNames() const { return m_properties.Names(); }

private:
    ScriptObjectHandle GetLink(const QString& name) const;
    CZSValue CallAccessor(const ScriptObjectHandle& accessor, const ScriptArguments& arguments);
    void LeaveGlobal();

    CZSGlobal* m_global;
    // Where this object stands in its global's list, while it is there.
    std::list<CZSObjectBase*>::iterator m_globalEntry;
    BucketMap<SZSPropertyValue> m_properties;
    bool m_destroyed = false;
};

inline bool IsLive(const ScriptObjectHandle& object)
{
    return object && !object->IsDestroyed();
}

// Creates an object and links it to the built-in classes of its global.
template <class Object, class... Arguments>
CSmartHandle<Object> MakeScriptObject(Arguments&&... arguments)
{
    auto object = std::make_shared<Object>(std::forward<Arguments>(arguments)...);
    object->Initialize();
    return object;
}

} // namespace zanvo
