/*
 * Keeps the named properties of a script object and its place in the list of its global. Reads and
 * writes go through GetProperty and SetProperty, which normalize the name and may run a getter or
 * setter in a new scope, while the link getters read the table directly. Whether an object ends by
 * Destroy or with its last handle, its values pass through Release and it leaves the list.
 */
#include "script/objects/ZSObjectBase.h"

#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSScope.h"

namespace zanvo {

namespace {

using PropertyList = std::vector<CZSObjectBase::SZSPropertyValue>;

// Releasing a value may free an object, which releases more values. Only the outermost call does the work,
// so a long linked list is freed without recursion.
void Release(PropertyList properties)
{
    static thread_local PropertyList* pending = nullptr;
    if (pending) {
        std::move(properties.begin(), properties.end(), std::back_inserter(*pending));
        return;
    }
    pending = &properties;
    while (!properties.empty()) {
        // The value leaves the vector before it is destroyed, because its destruction may append
        // to that same vector. With a list of 1000 linked nodes, each step frees one node, whose
        // own link is queued for the next step.
        const CZSObjectBase::SZSPropertyValue last = std::move(properties.back());
        properties.pop_back();
    }
    pending = nullptr;
}

} // namespace

CZSObjectBase::CZSObjectBase(CZSGlobal* global) : m_global(global)
{
    if (m_global)
        m_globalEntry = m_global->m_objects.insert(m_global->m_objects.end(), this);
}

CZSObjectBase::~CZSObjectBase()
{
    LeaveGlobal();
    CZSObjectBase::RemoveAllProperties();
}

void CZSObjectBase::LeaveGlobal()
{
    // Clearing m_global makes a second call do nothing, as when the destructor follows Destroy.
    // The stored iterator stays valid while other objects come and go, since std::list moves no
    // elements.
    if (m_global)
        std::exchange(m_global, nullptr)->m_objects.erase(m_globalEntry);
}

void CZSObjectBase::Destroy()
{
    // Emptying the object may drop the last handle to it, as when it holds itself. This one keeps
    // it until Detach is done.
    const ScriptObjectHandle keepAlive = weak_from_this().lock();
    m_destroyed = true;
    Detach();
}

void CZSObjectBase::Detach()
{
    RemoveAllProperties();
    LeaveGlobal();
}

void CZSObjectBase::CopyPropertiesFrom(const CZSObjectBase& other)
{
    // Emptying this object would empty the source as well.
    if (&other == this)
        return;
    RemoveAllProperties();
    for (const QString& name : other.m_properties.Names())
        m_properties.Set(name, *other.m_properties.Find(name));
}

ScriptObjectHandle CZSObjectBase::GetLink(const QString& name) const
{
    const SZSPropertyValue* property = m_properties.Find(name);
    return property ? property->value.ToObject() : nullptr;
}

void CZSObjectBase::SetConstructor(const ScriptObjectHandle& object)
{
    // Setting it anew would reset its attributes to 0, so an unchanged constructor keeps them.
    if (object != GetConstructor())
        SetProperty("constructor", object);
}

void CZSObjectBase::ListPropertyNames(QStringList& names)
{
    for (const QString& name : m_properties.Names()) {
        if (!(m_properties.Find(name)->attributes & PropertyNotEnumerated))
            names.append(name);
    }
}

CZSValue CZSObjectBase::CallAccessor(const ScriptObjectHandle& accessor, const ScriptArguments& arguments)
{
    CZSScope scope = CZSScope::ForCall(weak_from_this().lock(), nullptr, m_global);
    return CZSValue(accessor).Call(&scope, arguments);
}

bool CZSObjectBase::GetProperty(const QString& name, CZSValue& value, bool)
{
    const SZSPropertyValue* property = m_properties.Find(NormalizeName(name));
    if (!property)
        value = {};
    else
        value = property->getter ? CallAccessor(property->getter, {}) : property->value;
    // Only compared with null at this point, since a getter may have removed the property.
    return property != nullptr;
}

bool CZSObjectBase::SetProperty(const QString& name, const CZSValue& value, bool onlyIfExists)
{
    if (!onlyIfExists) {
        DefineProperty(name, {.value = value});
        return true;
    }
    SZSPropertyValue* property = m_properties.Find(NormalizeName(name));
    if (!property)
        return false;
    // Answers true although nothing is written, so that CZSScope::Assign stops at a read-only
    // local and does not create the name on its target.
    if (property->attributes & PropertyReadOnly)
        return true;
    if (property->setter)
        CallAccessor(property->setter, {value});
    else
        property->value = value;
    return true;
}

void CZSObjectBase::DefineProperty(const QString& name, SZSPropertyValue property)
{
    m_properties.Set(NormalizeName(name), std::move(property));
}

CZSValue CZSObjectBase::Get(const QString& name, bool ownOnly)
{
    CZSValue value;
    GetProperty(name, value, ownOnly);
    return value;
}

void CZSObjectBase::DeleteProperty(const QString& name, bool force)
{
    const QString key = NormalizeName(name);
    const SZSPropertyValue* property = m_properties.Find(key);
    if (property && (force || !(property->attributes & PropertyNotDeletable)))
        m_properties.Remove(key);
}

void CZSObjectBase::RemoveAllProperties()
{
    PropertyList properties;
    m_properties.ForEachValue([&](SZSPropertyValue& property) { properties.push_back(std::move(property)); });
    m_properties.Clear();
    Release(std::move(properties));
}

void CZSObjectBase::SetAllAttributes(std::uint32_t set, std::uint32_t clear)
{
    // Attributes 6 with set 1 and clear 4: 6 & ~4 is 2, and 1 | 2 gives 3. A bit given in both
    // masks ends up set.
    m_properties.ForEachValue(
        [=](SZSPropertyValue& property) { property.attributes = set | (property.attributes & ~clear); });
}

CZSValue CZSObjectBase::CallMethod(CZSScope* caller, const QString& name, const ScriptArguments& arguments)
{
    CZSScope scope = CZSScope::ForCall(weak_from_this().lock(), caller, m_global);
    // Get also finds inherited methods, while "this" in the scope stays the object called. A
    // missing method reads as undefined, and calling that gives undefined.
    return Get(name).Call(&scope, arguments);
}

CZSValue CZSObjectBase::Call(CZSScope*, const ScriptArguments&)
{
    return {};
}

bool CZSObjectBase::IsCaseSensitive() const
{
    return !m_global || m_global->IsCaseSensitive();
}

} // namespace zanvo
