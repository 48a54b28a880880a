/*
 * Stores the properties of script objects and decides where a read, write, deletion or listing of
 * a name goes. An object backed by a clip with its own timeline works mostly on that clip's
 * members and variables; other objects ask their native data first, then their own map, and where
 * objects are supported the chain of "__proto__" links. Names become map keys through Key, so
 * lookups agree on white space and case. Much of the behaviour, such as accessors on writes,
 * hidden members and listing order, depends on the dialect's standardObjects flag.
 */
#include "player/script/ObjectInstance.h"

#include "player/display/PlacedObject.h"
#include "player/movie/Movie.h"
#include "player/script/ClipProperties.h"
#include "player/script/ScriptEngine.h"
#include "player/script/TargetPaths.h"
#include "player/script/Variables.h"

#include <QSet>

#include <algorithm>

namespace zanvo {
namespace {

constexpr int kVersionWithoutClip = 5;
constexpr uint32_t kBucketCount = 17;

// Movies can depend on the order in which for-in lists names, and it follows this hash.
uint32_t Bucket(const QString& key)
{
    // The result must stay the same for a given key. "a" is 97 and falls in bucket 12, "b" is 98
    // and falls in bucket 13, and "r" is 114 and shares bucket 12 with "a".
    uint32_t hash = 0;
    for (const QChar unit : key)
        hash = hash * 33 + unit.unicode();
    return hash % kBucketCount;
}

} // namespace

SObjectInstance::SObjectInstance(ScriptEngine& engine, uint32_t id)
    : m_engine(engine), m_reference(ScriptValue::Reference(id)), m_version(kVersionWithoutClip)
{
}

SObjectInstance::~SObjectInstance() = default;

void SObjectInstance::Bind(PlacedObject& object)
{
    // Stays set after the display object has gone, so that the object is still treated as a
    // removed clip and not as an ordinary object.
    m_isClipBacked = true;
    m_displayObject = &object;
}

void SObjectInstance::SetOwningClip(PlacedObject* clip)
{
    m_owningClip = clip;
    // The version is copied now and does not follow later changes; calling this again refreshes
    // it.
    m_version = clip && clip->timeline ? clip->timeline->movie->version : kVersionWithoutClip;
}

void SObjectInstance::SetFunctionBody(ScriptFunction function)
{
    m_function = std::make_unique<ScriptFunction>(std::move(function));
    // The prototype is made with the owning clip of this moment, so a clip set afterwards does not
    // reach it.
    SObjectInstance& prototype = m_engine.NewObject(m_owningClip);
    InstallMember("prototype", prototype);
    if (m_engine.Dialect().standardObjects) {
        prototype.InstallMember("constructor", *this);
        m_engine.InstallMethods(*this, "Function");
    }
}

QString SObjectInstance::Key(const QByteArray& name) const
{
    const QString key = m_engine.ToWide(name).trimmed();
    return m_engine.MatchesCase() ? key : key.toLower();
}

const ObjectProperty* SObjectInstance::FindByKey(const QString& key) const
{
    // The pointer leads into the map and must not be kept across a change to it.
    const auto found = m_properties.constFind(key);
    return found == m_properties.cend() ? nullptr : &*found;
}

SObjectInstance* SObjectInstance::LinkedObject(const QString& key) const
{
    // Reads the stored value directly, so a getter is not run, and a value that is not a string
    // counts as no link.
    const ObjectProperty* property = FindByKey(key);
    return property && property->value.IsString() ? m_engine.Resolve(property->value) : nullptr;
}

SObjectInstance* SObjectInstance::GetPrototype() const
{
    return LinkedObject(QStringLiteral("__proto__"));
}

SObjectInstance* SObjectInstance::GetConstructor() const
{
    return LinkedObject(QStringLiteral("constructor"));
}

void SObjectInstance::SetConstructor(SObjectInstance& function)
{
    InstallMember("constructor", function);
    // The link is copied: giving the function another prototype later does not affect objects that
    // already exist.
    if (const std::optional<ScriptValue> prototype = function.GetOwnProperty("prototype"))
        DefineProperty({.name = "__proto__", .value = *prototype, .isHidden = m_engine.Dialect().standardObjects});
}

template <class Visit>
void SObjectInstance::WalkPrototypes(Visit visit) const
{
    // Scripts can link prototypes in a circle. `ahead` takes two links for each one of
    // `prototype`, so it meets it inside a circle, while on a chain that ends it turns null first.
    // With A linked to B and B to A, a walk from A visits B, then A, and stops there with the
    // warning. A visitor can therefore be given the starting object itself.
    const SObjectInstance* ahead = this;
    for (SObjectInstance* prototype = GetPrototype(); prototype; prototype = prototype->GetPrototype()) {
        if (visit(*prototype))
            return;
        for (int step = 0; step < 2 && ahead; ++step)
            ahead = ahead->GetPrototype();
        if (ahead == prototype) {
            m_engine.ReportPlayerWarning(m_owningClip, 0, QStringLiteral("__proto__ cycle detected"), true);
            return;
        }
    }
}

ScriptValue SObjectInstance::ValueOf(const ObjectProperty& property)
{
    return property.getter ? m_engine.CallFunction(*property.getter, this) : property.value;
}

std::optional<ScriptValue> SObjectInstance::ReadOwn(const QByteArray& name, const QString& key,
                                                    SObjectInstance& receiver)
{
    // Native data is asked only when there is no live display object. The map comes last, so a
    // clip's or native member hides a stored property of the same name.
    if (PlacedObject* clip = m_displayObject) {
        if (std::optional<ScriptValue> value = GetClipMember(m_engine, *clip, name.trimmed()))
            return value;
    } else if (m_nativeData) {
        if (std::optional<ScriptValue> value = m_nativeData->GetMember(key))
            return value;
    }
    const ObjectProperty* property = FindByKey(key);
    // The getter runs on the receiver, which is the object that was asked, even when the property
    // was found on one of its prototypes.
    return property ? std::optional(receiver.ValueOf(*property)) : std::nullopt;
}

std::optional<ScriptValue> SObjectInstance::GetOwnProperty(const QByteArray& name)
{
    return ReadOwn(name, Key(name), *this);
}

std::optional<ScriptValue> SObjectInstance::GetObjectProperty(const QByteArray& name)
{
    const QString key = Key(name);
    std::optional<ScriptValue> value = ReadOwn(name, key, *this);
    if (!value && m_engine.HasObjects())
        WalkPrototypes([&](SObjectInstance& prototype) { return bool(value = prototype.ReadOwn(name, key, *this)); });
    return value;
}

const ObjectProperty* SObjectInstance::FindInheritedProperty(const QByteArray& name) const
{
    const QString key = Key(name);
    const ObjectProperty* property = FindByKey(key);
    if (!property)
        WalkPrototypes([&](const SObjectInstance& prototype) { return (property = prototype.FindByKey(key)); });
    return property;
}

std::optional<ScriptValue> SObjectInstance::GetStoredProperty(const QByteArray& name)
{
    const ObjectProperty* property = FindInheritedProperty(name);
    return property ? std::optional(ValueOf(*property)) : std::nullopt;
}

bool SObjectInstance::SetThroughAccessor(const QByteArray& name, const ScriptValue& value)
{
    if (!m_engine.Dialect().standardObjects)
        return false;
    // The nearest property decides: a plain one on the object itself hides an accessor farther up
    // the chain.
    const ObjectProperty* property = FindInheritedProperty(name);
    if (!property || !property->getter)
        return false;
    // Without a setter the value is dropped, but the answer is still true, so that the caller does
    // not store a plain property over the accessor.
    if (property->setter)
        m_engine.CallFunction(*property->setter, this, {&value, 1});
    return true;
}

void SObjectInstance::SetObjectProperty(const QByteArray& name, const ScriptValue& value)
{
    if (m_isClipBacked)
        return SetClipProperty(name.trimmed(), value);
    if ((m_nativeData && m_nativeData->SetMember(Key(name), value)) || SetThroughAccessor(name, value))
        return;
    // Writing to a hidden property keeps it hidden.
    const ObjectProperty* existing = FindProperty(name);
    DefineProperty({.name = name, .value = value, .isHidden = existing && existing->isHidden});
}

void SObjectInstance::SetClipProperty(const QByteArray& name, const ScriptValue& value)
{
    PlacedObject* object = m_displayObject;
    const bool isStandard = m_engine.Dialect().standardObjects;
    // Goes to the map before the clip is looked at, so the prototype link can be set even after
    // the clip has been removed.
    if (isStandard && name == "__proto__")
        return DefineProperty({.name = name, .value = value, .isHidden = true});
    // From here on the object has no timeline of its own, or is gone.
    if (object && object->HasOwnTimeline())
        return SetClipMember(m_engine, *object, name, value);
    if (!isStandard)
        return m_engine.ReportNotFound(m_owningClip, name);
    // Writes to a removed object are dropped silently in this dialect.
    if (!object || SetThroughAccessor(name, value))
        return;
    // Names such as "_x" change the display object; others become ordinary properties.
    if (const int property = FindClipProperty(name); property >= 0)
        SetPropertyText(m_engine, *object, property, value);
    else
        DefineProperty({.name = name, .value = value});
}

void SObjectInstance::DefineProperty(ObjectProperty property)
{
    ObjectProperty& slot = m_properties[Key(property.name)];
    // Serials start at 1, so 0 marks a slot that the lookup above has just created. A redefined
    // property keeps its serial and thereby its place in listings, whereas one that was deleted
    // and added again moves to the newest place.
    property.serial = slot.serial != 0 ? slot.serial : ++m_nextSerial;
    slot = std::move(property);
}

void SObjectInstance::InstallMember(const QByteArray& name, const SObjectInstance& member)
{
    DefineProperty({.name = name, .value = member.Reference(), .isHidden = m_engine.Dialect().standardObjects});
}

void SObjectInstance::InstallMembersOf(const SObjectInstance& source)
{
    // An empty object can take the whole map with its serials, as there is nothing to merge.
    if (m_properties.isEmpty()) {
        m_properties = source.m_properties;
        m_nextSerial = source.m_nextSerial;
        return;
    }
    for (const auto& [key, property] : source.m_properties.asKeyValueRange()) {
        ObjectProperty& slot = m_properties[key];
        // New names are numbered after the existing ones in the order of the source. With
        // m_nextSerial at 3, source serials 1 and 2 become 4 and 5. A name that is already here
        // gets the source's property but keeps its own serial.
        const uint32_t serial = slot.serial != 0 ? slot.serial : m_nextSerial + property.serial;
        slot = property;
        slot.serial = serial;
    }
    // Raised only after the loop, which needs the old value as its offset.
    m_nextSerial += source.m_nextSerial;
}

bool SObjectInstance::DeleteProperty(const QByteArray& name)
{
    if (PlacedObject* clip = m_displayObject; clip && clip->HasOwnTimeline())
        return clip->timeline->DeleteVariable(name.trimmed());
    const QString key = Key(name);
    // When the native data deletes the member, a stored property of the same name stays.
    return (m_nativeData && m_nativeData->DeleteMember(key)) || m_properties.remove(key);
}

std::vector<QByteArray> SObjectInstance::EnumerateNames() const
{
    std::vector<QByteArray> names = m_nativeData ? m_nativeData->MemberNames() : std::vector<QByteArray>();
    // A clip with a timeline lists its variables and its named children, not the property map.
    if (const PlacedObject* clip = m_displayObject; clip && clip->HasOwnTimeline()) {
        for (const VariableList::Variable& variable : clip->timeline->variables.All())
            names.push_back(variable.name);
        for (const auto& child : clip->children) {
            if (child->name)
                names.push_back(*child->name);
        }
    } else if (!m_isClipBacked || m_engine.Dialect().standardObjects) {
        AppendStoredNames(names);
    }
    if (m_engine.Dialect().standardObjects)
        PrependInheritedNames(names);
    return names;
}

// What scripts have added to a prototype is listed too, unless a nearer member of that name hides it. A loop takes
// the names from the end, so the object's own come first and the farthest prototype's last.
void SObjectInstance::PrependInheritedNames(std::vector<QByteArray>& names) const
{
    QSet<QString> seen;
    for (const QByteArray& name : names)
        seen.insert(Key(name));
    std::vector<std::vector<QByteArray>> levels;
    WalkPrototypes([&](const SObjectInstance& prototype) {
        std::vector<QByteArray> stored;
        prototype.AppendStoredNames(stored);
        std::vector<QByteArray>& level = levels.emplace_back();
        for (QByteArray& name : stored) {
            // The own map is checked as well as `seen`, because hidden properties of the object
            // are missing from `names` and still have to hide inherited ones.
            if (const QString key = Key(name); !FindByKey(key) && !seen.contains(key)) {
                seen.insert(key);
                level.push_back(std::move(name));
            }
        }
        return false;
    });
    // Each level goes in front of the previous ones. Own name x, then p from the nearest prototype
    // and q from the next, gives q, p, x.
    for (const std::vector<QByteArray>& level : levels)
        names.insert(names.begin(), level.begin(), level.end());
}

void SObjectInstance::AppendStoredNames(std::vector<QByteArray>& names) const
{
    const bool isStandard = m_engine.Dialect().standardObjects;
    std::vector<std::tuple<uint32_t, int64_t, QByteArray>> ordered;
    for (const auto& [key, property] : m_properties.asKeyValueRange()) {
        if (property.isHidden)
            continue;
        // Standard objects list in order of creation and with the spelling that was stored.
        // Otherwise the bucket comes first, the negated serial puts the newest first within a
        // bucket, and the name is the key, in lower case unless case matters. Adding a, b and r in
        // turn then lists r, a, b.
        if (isStandard)
            ordered.emplace_back(0, property.serial, property.name);
        else
            ordered.emplace_back(Bucket(key), -int64_t(property.serial), m_engine.ToBytes(key));
    }
    std::sort(ordered.begin(), ordered.end());
    for (const auto& entry : ordered)
        names.push_back(std::get<QByteArray>(entry));
}

QByteArray SObjectInstance::StringForm()
{
    if (m_isClipBacked)
        return m_displayObject ? DotPathText(m_engine, *m_displayObject) : QByteArray();
    // Objects with native data that is not a function, such as arrays, pass on to their own text
    // form below.
    if (m_engine.Dialect().standardObjects && (IsFunction() || !m_nativeData))
        return IsFunction() ? "[type Function]" : "[object Object]";
    if (!m_nativeData)
        return "Object";
    // Arrays can hold themselves, and be nested to any depth.
    const ScriptEngine::Nesting nesting(m_engine);
    // An object met again while its own text is being built gives empty text there, which ends the
    // recursion.
    if (m_isBeingPrinted || nesting.IsTooDeep())
        return {};
    m_isBeingPrinted = true;
    QByteArray text = m_nativeData->GetTextForm(m_engine);
    m_isBeingPrinted = false;
    return text;
}

} // namespace zanvo
