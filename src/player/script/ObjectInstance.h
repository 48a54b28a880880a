#pragma once

#include "platform/Object.h"
#include "player/script/NativeFunction.h"
#include "player/script/ScriptScope.h"

#include <QByteArrayList>
#include <QMap>

namespace zanvo {

using ConstantPool = QList<QByteArray>;

// The body of a function that a script defined.
struct ScriptFunction {
    QByteArray code;
    QByteArrayList parameters;
    ConstantPool constants;
    // The scopes around the definition, when the dialect keeps them.
    std::shared_ptr<ScriptScope> closure;
};

struct ObjectProperty {
    QByteArray name;
    ScriptValue value = {};
    // With a getter the value is not used; without a setter the property is then read-only.
    SObjectInstance* getter = nullptr;
    SObjectInstance* setter = nullptr;
    bool isHidden = false;
    uint32_t serial = 0;
};

// Anything that a script can hold a reference to. It lives as long as its engine. Names ignore the white space
// around them and, unless the engine matches it, case.
class SObjectInstance {
public:
    SObjectInstance(ScriptEngine& engine, uint32_t id);
    ~SObjectInstance();

    ScriptValue Reference() const { return m_reference; }

    // The object stands for a clip, a button or a text field, which may since have been removed.
    bool IsClipBacked() const { return m_isClipBacked; }
    PlacedObject* GetDisplayObject() const { return m_displayObject; }
    void Bind(PlacedObject& object);

    PlacedObject* GetOwningClip() const { return m_owningClip; }
    void SetOwningClip(PlacedObject* clip);
    // The version of the owning clip's movie.
    int ObjectVersion() const { return m_version; }

    bool IsFunction() const { return m_function || GetNativeData<CNativeFunction>(); }
    const ScriptFunction* GetFunctionBody() const { return m_function.get(); }
    void SetFunctionBody(ScriptFunction function);

    template <class T = CNativeData>
    T* GetNativeData() const
    {
        return dynamic_cast<T*>(m_nativeData.get());
    }
    template <class T>
    T& SetNativeData(std::unique_ptr<T> data)
    {
        m_nativeData = std::move(data);
        return static_cast<T&>(*m_nativeData);
    }

    // What scripts do: these reach a clip's variables, native members and accessors.
    std::optional<ScriptValue> GetOwnProperty(const QByteArray& name);
    std::optional<ScriptValue> GetObjectProperty(const QByteArray& name);
    void SetObjectProperty(const QByteArray& name, const ScriptValue& value);
    bool DeleteProperty(const QByteArray& name);
    std::vector<QByteArray> EnumerateNames() const;
    QByteArray StringForm();

    // The property map alone, and then that of the prototypes.
    std::optional<ScriptValue> GetStoredProperty(const QByteArray& name);
    // True when an accessor of the object or of a prototype took the value.
    bool SetThroughAccessor(const QByteArray& name, const ScriptValue& value);
    const ObjectProperty* FindProperty(const QByteArray& name) const { return FindByKey(Key(name)); }
    const ObjectProperty* FindInheritedProperty(const QByteArray& name) const;
    void DefineProperty(ObjectProperty property);
    // A member that the player provides; standard objects do not list it.
    void InstallMember(const QByteArray& name, const SObjectInstance& member);
    void InstallMembersOf(const SObjectInstance& source);

    SObjectInstance* GetPrototype() const;
    SObjectInstance* GetConstructor() const;
    // Links the object to the function that made it and to that function's prototype.
    void SetConstructor(SObjectInstance& function);

private:
    void PrependInheritedNames(std::vector<QByteArray>& names) const;
    QString Key(const QByteArray& name) const;
    const ObjectProperty* FindByKey(const QString& key) const;
    SObjectInstance* LinkedObject(const QString& key) const;
    std::optional<ScriptValue> ReadOwn(const QByteArray& name, const QString& key, SObjectInstance& receiver);
    ScriptValue ValueOf(const ObjectProperty& property);
    // Calls `visit` for each prototype until it answers true.
    template <class Visit>
    void WalkPrototypes(Visit visit) const;
    void SetClipProperty(const QByteArray& name, const ScriptValue& value);
    void AppendStoredNames(std::vector<QByteArray>& names) const;

    ScriptEngine& m_engine;
    ScriptValue m_reference;
    QMap<QString, ObjectProperty> m_properties;
    uint32_t m_nextSerial = 0;
    bool m_isClipBacked = false;
    bool m_isBeingPrinted = false;
    int m_version;
    WeakPtr<PlacedObject> m_displayObject;
    WeakPtr<PlacedObject> m_owningClip;
    std::unique_ptr<ScriptFunction> m_function;
    std::unique_ptr<CNativeData> m_nativeData;
};

} // namespace zanvo
