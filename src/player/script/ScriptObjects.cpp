/*
 * Creates the engine's script objects and numbers them from 1 in m_objects, so that a reference
 * value can name an object and Resolve can find it again. The first request for an object, the
 * global object or a class runs BuildSpecialObjects, which makes and links the built-in functions
 * and classes of the current dialect. With standardObjects, methods are reached through a
 * __proto__ member; otherwise they are installed on each object directly. Pointers to registered
 * objects are kept in members and in display objects, so m_objects must not move its elements as
 * it grows.
 */
#include "player/display/PlacedObject.h"
#include "player/script/ScriptEngine.h"

namespace zanvo {
namespace {

constexpr char kObjectClass[] = "Object";
constexpr char kFunctionClass[] = "Function";

} // namespace

SObjectInstance& ScriptEngine::RegisterObject()
{
    // The id is the index plus 1, because 0 stands for "no reference".
    return m_objects.emplace_back(*this, uint32_t(m_objects.size() + 1));
}

SObjectInstance& ScriptEngine::NewObject(PlacedObject* owningClip)
{
    BuildSpecialObjects();
    SObjectInstance& object = RegisterObject();
    object.SetOwningClip(owningClip);
    InstallMethods(object, kObjectClass);
    return object;
}

SObjectInstance& ScriptEngine::NewNativeFunction(NativeFunction function)
{
    BuildSpecialObjects();
    SObjectInstance& object = RegisterObject();
    if (function)
        object.SetNativeData(std::make_unique<CNativeFunction>(std::move(function)));
    LinkSpecialObject(object);
    return object;
}

SObjectInstance& ScriptEngine::ObjectForDisplayObject(PlacedObject& object)
{
    if (!object.scriptObject) {
        // Stored before Bind and the dialect's hook run, so that a nested request for the same
        // display object gets this one instead of creating a second.
        object.scriptObject = &NewObject(&object);
        object.scriptObject->Bind(object);
        if (m_dialect->onDisplayObjectBound)
            m_dialect->onDisplayObjectBound(*this, *object.scriptObject);
    }
    return *object.scriptObject;
}

SObjectInstance* ScriptEngine::Resolve(const ScriptValue& value) const
{
    const uint32_t id = ReferencedObjectId(value.text);
    // A text can have the form of a reference without naming a registered object, so the id is
    // checked against the list. Id 3 is m_objects[2].
    return id > 0 && id <= m_objects.size() ? const_cast<SObjectInstance*>(&m_objects[id - 1]) : nullptr;
}

SObjectInstance& ScriptEngine::GetGlobal()
{
    BuildSpecialObjects();
    return *m_global;
}

SObjectInstance* ScriptEngine::GetClassObject(const QByteArray& className)
{
    BuildSpecialObjects();
    return m_classes.value(className).constructor;
}

SObjectInstance* ScriptEngine::GetClassPrototype(const QByteArray& className)
{
    BuildSpecialObjects();
    // This is also asked while the classes are still being built. value() gives null for a missing
    // class without adding an entry, and the last loop of BuildSpecialObjects relies on each entry
    // having a constructor.
    return m_classes.value(className).methods;
}

void ScriptEngine::InstallMethods(SObjectInstance& object, const QByteArray& className)
{
    const SObjectInstance* methods = GetClassPrototype(className);
    if (!methods)
        return;
    if (m_dialect->standardObjects)
        object.InstallMember("__proto__", *methods);
    else
        object.InstallMembersOf(*methods);
}

void ScriptEngine::LinkSpecialObject(SObjectInstance& object)
{
    if (!m_dialect->standardObjects) {
        InstallMethods(object, kObjectClass);
        object.InstallMember("prototype", *m_sharedPrototype);
    }
    object.InstallMember("constructor", *m_functionClass);
    // The function prototype must not become its own __proto__, or a walk up the chain would not
    // end.
    if (&object != m_functionPrototype)
        object.InstallMember("__proto__", *m_functionPrototype);
}

void ScriptEngine::InstallFunctions(SObjectInstance& holder, const MethodTable& table, const NativeClass* checkedBy)
{
    for (const NativeMethod& method : table)
        holder.InstallMember(method.name,
                             NewNativeFunction(checkedBy ? MakeCheckedMethod(*checkedBy, method) : method.function));
}

void ScriptEngine::BuildSpecialObjects()
{
    // m_global is set before the first native function is made. NewNativeFunction calls back into
    // this method and has to return here at once.
    if (m_global)
        return;
    m_matchesCase = MatchesCase();
    m_global = &RegisterObject();
    m_functionClass = &RegisterObject();
    m_functionPrototype = &RegisterObject();
    m_sharedPrototype = &RegisterObject();
    // Entered ahead of the loop because native functions link to these two objects. If the dialect
    // lists this class, the loop adds to them instead of making new ones.
    m_classes[kFunctionClass] = {m_functionClass, m_functionPrototype};

    for (const NativeClass& nativeClass : m_dialect->classes) {
        ClassObjects& objects = m_classes[nativeClass.name];
        if (!objects.methods)
            objects.methods = &RegisterObject();
        InstallFunctions(*objects.methods, nativeClass.methods, &nativeClass);
        if (!objects.constructor)
            objects.constructor = &NewNativeFunction(nativeClass.constructor);
        InstallFunctions(*objects.constructor, nativeClass.staticMethods, nullptr);
    }
    // These were registered without links, and are linked only now that the methods of the Object
    // class exist.
    for (SObjectInstance* object : {m_global, m_functionClass, m_functionPrototype})
        LinkSpecialObject(*object);
    InstallMethods(*m_sharedPrototype, kObjectClass);
    // The dialect has to list an Object class, since the result is used without a null check.
    m_sharedPrototype->InstallMember("constructor", *GetClassObject(kObjectClass));

    // One function stands in for the three names. The loop below comes later, so a class of the
    // same name is installed after it.
    const SObjectInstance& placeholder = NewNativeFunction({});
    for (const char* name : {"String", "Number", "Boolean"})
        m_global->InstallMember(name, placeholder);
    for (const auto& [name, objects] : m_classes.asKeyValueRange()) {
        m_global->InstallMember(name, *objects.constructor);
        if (!m_dialect->standardObjects)
            continue;
        objects.constructor->InstallMember("prototype", *objects.methods);
        objects.methods->InstallMember("constructor", *objects.constructor);
        // The Object methods end the chain; linking them to themselves would make it circular.
        if (name != kObjectClass)
            InstallMethods(*objects.methods, kObjectClass);
    }
    if (m_dialect->onGlobalsBuilt)
        m_dialect->onGlobalsBuilt(*this);
}

} // namespace zanvo
