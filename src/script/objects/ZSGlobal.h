#pragma once

#include "script/objects/ZSObjectBase.h"

#include <list>
#include <unordered_set>

namespace zanvo {

// The root of one world of script objects: holds the built-in classes and knows every object made for it.
class CZSGlobal : public CZSObjectBase {
public:
    CZSGlobal() = default;
    ~CZSGlobal() override;

    // The program's own world.
    static const CSmartHandle<CZSGlobal>& GetGlobal();

    void InstallBuiltins() override;
    // Destroys every object of this world, circular groups included, and restores the built-ins.
    virtual void Reset();

    QString GetClassName() const override { return "CZSGlobal"; }
    QString ToString() override { return "[type Object]"; }
    bool GetProperty(const QString& name, CZSValue& value, bool ownOnly = false) override;
    CZSValue CallMethod(CZSScope* caller, const QString& name, const ScriptArguments& arguments) override;
    void RemoveAllProperties() override;

    bool IsCaseSensitive() const override { return m_caseSensitive; }
    void SetCaseSensitive(bool caseSensitive) { m_caseSensitive = caseSensitive; }

    // The built-ins that objects link to as they are set up; empty while the world is being reset.
    const ScriptObjectHandle& GetObjectPrototype() const { return m_currentObjectPrototype; }
    const ScriptObjectHandle& GetFunctionPrototype() const { return m_currentFunctionPrototype; }
    const ScriptObjectHandle& GetObjectClass() const { return m_currentObjectClass; }
    const ScriptObjectHandle& GetFunctionClass() const { return m_currentFunctionClass; }
    const ScriptObjectHandle& GetArrayClass() const { return m_arrayClass; }

private:
    friend class CZSObjectBase;

    void DestroyObjectsExcept(const std::unordered_set<CZSObjectBase*>& kept);

    // Every object made for this world, the oldest first.
    std::list<CZSObjectBase*> m_objects;
    bool m_caseSensitive = true;
    ScriptObjectHandle m_currentObjectPrototype;
    ScriptObjectHandle m_currentFunctionPrototype;
    ScriptObjectHandle m_currentObjectClass;
    ScriptObjectHandle m_currentFunctionClass;
    ScriptObjectHandle m_objectPrototype;
    ScriptObjectHandle m_functionPrototype;
    ScriptObjectHandle m_objectClass;
    ScriptObjectHandle m_functionClass;
    ScriptObjectHandle m_arrayClass;
    ScriptObjectHandle m_trace;
};

} // namespace zanvo
