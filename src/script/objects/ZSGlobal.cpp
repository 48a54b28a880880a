/*
 * Builds the global object of the scripts with its Object, Function and Array classes. The classes
 * and prototypes of Object and Function refer to one another, so they are first constructed, then
 * entered as the current ones, and only then initialized. A reset destroys the objects the global
 * tracks except for these four and the trace function, and installs the built-ins again around
 * them. Trace is answered by the global itself, ahead of its stored properties.
 */
#include "script/objects/ZSGlobal.h"

#include "script/objects/ZSFunction.h"
#include "swf/debug/TraceOutput.h"

namespace zanvo {

namespace {

// The attributes are set last so that they cover the methods just added, which get the same global
// as the object.
void AddMethods(CZSObjectBase& object, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        object.SetProperty(name, MakeScriptObject<CZSFunction>(object.GetOwningGlobal()));
    object.SetAllAttributes(PropertyNotEnumerated, 0);
}

// Object.prototype, the end of every inheritance chain.
class CZSPrototype_Object_Prototype : public CZSPrototype {
public:
    using CZSPrototype::CZSPrototype;
    QString GetClassName() const override { return "CZSPrototype_Object_Prototype"; }
    void Initialize() override
    {
        if (const CZSGlobal* global = GetOwningGlobal())
            Setup(global->GetObjectClass(), nullptr);
    }
    void InstallBuiltins() override
    {
        AddMethods(*this, {"toLocaleString", "isPropertyEnumerable", "isPrototypeOf", "hasOwnProperty", "toString",
                           "valueOf", "addProperty", "unwatch", "watch"});
    }
};

// Function.prototype.
class CZSPrototype_Function_Prototype : public CZSPrototype {
public:
    using CZSPrototype::CZSPrototype;
    QString GetClassName() const override { return "CZSPrototype_Function_Prototype"; }
    void Initialize() override
    {
        if (const CZSGlobal* global = GetOwningGlobal())
            Setup(nullptr, global->GetObjectClass());
    }
    void InstallBuiltins() override { AddMethods(*this, {"apply", "call"}); }
};

// The class Object.
class CZSClass_Object : public CZSClass {
public:
    using CZSClass::CZSClass;
    QString GetClassName() const override { return "CZSClass_Object"; }
    void Initialize() override
    {
        // With a prototype already set, InitClass keeps it instead of making a new one.
        if (const CZSGlobal* global = GetOwningGlobal(); global && global->GetObjectPrototype())
            SetPrototype(global->GetObjectPrototype());
        InitClass(nullptr);
    }
    void InstallBuiltins() override { AddMethods(*this, {"registerClass"}); }
};

// The class Function.
class CZSClass_Function : public CZSClass {
public:
    using CZSClass::CZSClass;
    QString GetClassName() const override { return "CZSClass_Function"; }
    // While its global is being reset there is no Function prototype to link to, and the class waits.
    void Initialize() override
    {
        const CZSGlobal* global = GetOwningGlobal();
        if (!global) {
            InitClass(nullptr);
            return;
        }
        if (!global->GetFunctionPrototype())
            return;
        SetPrototype(global->GetFunctionPrototype());
        if (global->GetObjectClass())
            InitClass(global->GetObjectClass());
    }
};

// The class Array, with the flags of its sort methods.
class CZSClass_Array : public CZSClass {
public:
    using CZSClass::CZSClass;
    QString GetClassName() const override { return "CZSClass_Array"; }
    void Initialize() override
    {
        const CZSGlobal* global = GetOwningGlobal();
        InitClass(global ? global->GetObjectClass() : nullptr);
    }
    void InstallBuiltins() override
    {
        // Each flag is a bit of its own, so 18 can only mean NUMERIC together with DESCENDING.
        constexpr std::pair<const char*, int> kSortFlags[] = {
            {"NUMERIC", 16}, {"RETURNINDEXEDARRAY", 8}, {"UNIQUESORT", 4}, {"DESCENDING", 2}, {"CASEINSENSITIVE", 1}};
        for (const auto& [name, flag] : kSortFlags)
            SetProperty(name, flag);
        CZSClass::InstallBuiltins();
    }
    // Runs within InitClass, after the prototype is there and before InstallBuiltins.
    void InstallPrototypeMembers() override
    {
        const ScriptObjectHandle prototype = GetPrototype();
        if (!prototype)
            return;
        AddMethods(*prototype, {"sortOn", "reverse", "sort", "toString", "splice", "join", "slice", "unshift", "shift",
                                "concat", "pop", "push"});
    }
};

// Writes the arguments as one line, joined by commas, and returns that line as the value of the
// call; without arguments the line is empty.
CZSValue Trace(CZSScope*, const ScriptArguments& arguments)
{
    QStringList texts;
    for (const CZSValue& argument : arguments)
        texts.append(argument.ToString());
    const QString line = texts.join(u',');
    WriteTraceOutput(line);
    return line;
}

} // namespace

// Properties and current handles go first, then the handles that RemoveAllProperties spares. The
// last walk destroys what is still tracked, even if something else holds it.
CZSGlobal::~CZSGlobal()
{
    CZSGlobal::RemoveAllProperties();
    for (ScriptObjectHandle* own :
         {&m_objectPrototype, &m_functionPrototype, &m_objectClass, &m_functionClass, &m_trace})
        own->reset();
    DestroyObjectsExcept({});
}

const CSmartHandle<CZSGlobal>& CZSGlobal::GetGlobal()
{
    // Made on the first call and shared from then on; threads that arrive while it is being made
    // wait for it.
    static const CSmartHandle<CZSGlobal> global = MakeScriptObject<CZSGlobal>();
    return global;
}

void CZSGlobal::InstallBuiltins()
{
    SetAllAttributes(PropertyNotEnumerated, 0);
    // These four are constructed once and kept over resets. Their Initialize waits for the loop
    // below, because each of them asks the global for another of the four.
    if (!m_objectPrototype) {
        m_objectPrototype = std::make_shared<CZSPrototype_Object_Prototype>(this);
        m_functionPrototype = std::make_shared<CZSPrototype_Function_Prototype>(this);
        m_functionClass = std::make_shared<CZSClass_Function>(this);
        m_objectClass = std::make_shared<CZSClass_Object>(this);
    }
    m_currentObjectPrototype = m_objectPrototype;
    m_currentFunctionPrototype = m_functionPrototype;
    m_currentFunctionClass = m_functionClass;
    m_currentObjectClass = m_objectClass;
    m_currentObjectClass->SetPrototype(m_currentObjectPrototype);
    m_currentFunctionClass->SetPrototype(m_currentFunctionPrototype);
    for (const ScriptObjectHandle& builtin : {m_objectPrototype, m_functionPrototype, m_functionClass, m_objectClass})
        builtin->Initialize();
    // Made last, when Object, its superclass, and Function, the class of its methods, have been
    // initialized.
    m_arrayClass = MakeScriptObject<CZSClass_Array>(this);

    SetProperty("Object", m_currentObjectClass);
    SetProperty("Function", m_currentFunctionClass);
    SetProperty("Array", m_arrayClass);
    CZSObjectBase::InstallBuiltins();
}

void CZSGlobal::Reset()
{
    RemoveAllProperties();
    InstallBuiltins();
}

bool CZSGlobal::GetProperty(const QString& name, CZSValue& value, bool ownOnly)
{
    // The test comes before the lookup, so a stored property called "trace" is never read through
    // here. The function object is made on the first read and kept over resets, so later reads get
    // the same one.
    if (NormalizeName(name) != u"trace")
        return CZSObjectBase::GetProperty(name, value, ownOnly);
    if (!m_trace)
        m_trace = MakeScriptObject<CZSFunctionNative>(this, Trace);
    value = m_trace;
    return true;
}

CZSValue CZSGlobal::CallMethod(CZSScope* caller, const QString& name, const ScriptArguments& arguments)
{
    // A call goes straight to Trace and does not need the function object, so m_trace is left as
    // it is.
    return NormalizeName(name) == u"trace" ? Trace(caller, arguments)
                                           : CZSObjectBase::CallMethod(caller, name, arguments);
}

void CZSGlobal::RemoveAllProperties()
{
    CZSObjectBase::RemoveAllProperties();
    for (ScriptObjectHandle* current : {&m_currentObjectPrototype, &m_currentFunctionPrototype, &m_currentObjectClass,
                                        &m_currentFunctionClass, &m_arrayClass})
        current->reset();
    // The current handles are dropped above, but the objects named here live on for
    // InstallBuiltins to use again. m_trace may still be null, which does no harm: it matches no
    // object in the list.
    DestroyObjectsExcept({m_objectPrototype.get(), m_functionPrototype.get(), m_objectClass.get(),
                          m_functionClass.get(), m_trace.get()});
}

void CZSGlobal::DestroyObjectsExcept(const std::unordered_set<CZSObjectBase*>& kept)
{
    // Destroying one object may free others and so change the list: the walk starts again after each one.
    for (auto entry = m_objects.begin(); entry != m_objects.end();) {
        if (kept.contains(*entry)) {
            ++entry;
            continue;
        }
        (*entry)->Destroy();
        // The walk can only end if Destroy takes its object off the list; kept objects are simply
        // passed again.
        entry = m_objects.begin();
    }
}

} // namespace zanvo
