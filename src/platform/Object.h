#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace zanvo {

class CArchive;
class CObject;

// Describes a class that archives store by name and can create again.
struct CRuntimeClass {
    std::string_view name;
    uint16_t schema = 0;
    const std::type_info* type = nullptr;
    std::unique_ptr<CObject> (*create)() = nullptr;
    bool (*isBaseOf)(const CObject&) = nullptr;

    std::unique_ptr<CObject> CreateObject() const { return create(); }
    QString Name() const;

    // Each answers null for a class that is not registered.
    static const CRuntimeClass* FromName(std::string_view name);
    static const CRuntimeClass* FromType(const std::type_info& type);
    template <class T>
    static const CRuntimeClass* Of()
    {
        return FromType(typeid(T));
    }

    static std::vector<const CRuntimeClass*> All();
    static const CRuntimeClass* Register(const CRuntimeClass& record);
};

// Base of everything that is stored in an archive with its class.
class CObject {
public:
    CObject() = default;
    // A copy is another object: weak pointers stay with their own.
    CObject(const CObject&) noexcept {}
    CObject& operator=(const CObject&) noexcept { return *this; }
    virtual ~CObject();

    virtual void Serialize(CArchive& ar);
    // What a failed load calls the object it was reading, half read as it is: its class unless a class knows better.
    // Empty leaves it out.
    virtual QString GetLoadFailName() const;

    // Null when the object's most derived class is not registered.
    const CRuntimeClass* GetRuntimeClass() const { return CRuntimeClass::FromType(typeid(*this)); }

protected:
    // For destructors that call out while the object is only partly alive.
    void ExpireWeakPointers() { m_life.reset(); }

private:
    template <class T>
    friend class WeakPtr;
    std::weak_ptr<void> Life() const;

    mutable std::shared_ptr<void> m_life;
};

// A pointer to a CObject that turns null when the object is destroyed, whoever owns it.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* object) : m_object(object)
    {
        if (object)
            m_life = static_cast<const CObject*>(object)->Life();
    }

    T* Get() const { return m_life.expired() ? nullptr : m_object; }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    T* m_object = nullptr;
    std::weak_ptr<void> m_life;
};

template <class T>
const CRuntimeClass* RegisterSerialClass(std::string_view name, uint16_t schema)
{
    return CRuntimeClass::Register({name, schema, &typeid(T),
                                    []() -> std::unique_ptr<CObject> { return std::make_unique<T>(); },
                                    [](const CObject& object) { return dynamic_cast<const T*>(&object) != nullptr; }});
}

} // namespace zanvo

// Makes a default-constructible class loadable by name. Goes at file scope in the class's source file.
#define ZANVO_SERIAL_CLASS(Class, schema)                                                                              \
    [[maybe_unused]] static const ::zanvo::CRuntimeClass* const kRuntimeClassOf##Class =                               \
        ::zanvo::RegisterSerialClass<Class>(#Class, schema)
