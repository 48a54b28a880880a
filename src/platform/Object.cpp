/*
 * Keeps the records of all registered classes, found by name or by C++ type, and gives CObject its
 * default behaviour. Register fills both indexes; the type index points into the records that the
 * name index owns.
 */
#include "platform/Object.h"

#include <map>
#include <typeindex>
#include <unordered_map>

namespace zanvo {
namespace {

struct ClassRegistry {
    // Map nodes do not move, so record pointers stay valid as more classes register. The keys only
    // view their names, whose characters must outlive the registry.
    std::map<std::string_view, CRuntimeClass> byName;
    std::unordered_map<std::type_index, const CRuntimeClass*> byType;
};

ClassRegistry& Registry()
{
    // Created on first use, because registrations run during static initialization, in no fixed
    // order across source files.
    static ClassRegistry registry;
    return registry;
}

} // namespace

QString CRuntimeClass::Name() const
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name)
{
    const auto found = Registry().byName.find(name);
    return found == Registry().byName.end() ? nullptr : &found->second;
}

const CRuntimeClass* CRuntimeClass::FromType(const std::type_info& type)
{
    const auto found = Registry().byType.find(type);
    return found == Registry().byType.end() ? nullptr : found->second;
}

std::vector<const CRuntimeClass*> CRuntimeClass::All()
{
    std::vector<const CRuntimeClass*> classes;
    for (const auto& [name, record] : Registry().byName)
        classes.push_back(&record);
    return classes;
}

const CRuntimeClass* CRuntimeClass::Register(const CRuntimeClass& record)
{
    const auto [entry, isNew] = Registry().byName.emplace(record.name, record);
    if (!isNew)
        qFatal("The class %s is registered twice", qPrintable(record.Name()));
    Registry().byType.emplace(*record.type, &entry->second);
    return &entry->second;
}

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) {}

QString CObject::GetLoadFailName() const
{
    const CRuntimeClass* kind = GetRuntimeClass();
    return kind ? kind->Name() : QString();
}

std::weak_ptr<void> CObject::Life() const
{
    // The token is made for the first weak pointer only; its content is unused, and its release
    // makes them all expire.
    if (!m_life)
        m_life = std::make_shared<char>();
    return m_life;
}

} // namespace zanvo
