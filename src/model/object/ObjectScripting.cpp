/*
 * Connects movie objects with the editor's script engine and runs the scripts of components in the
 * scope of their object. An object holds its script object, which points back only weakly, and
 * FromScriptObject leads from a script value to the movie object again. Named properties are
 * answered by a chain of comparisons, where false sends the lookup on to the parameter values and
 * the children. A script may delete the very object it runs for, so the code that runs scripts
 * checks a weak pointer before it touches members again.
 */
#include "model/ZanvoObj.h"

#include "model/DocObj.h"
#include "model/object/ScriptInterface.h"
#include "model/symbol/SceneObj.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSScope.h"

namespace zanvo {

// What scripts inside the editor see of a movie object: its named properties, then its parameter values, then its
// children by name. It may outlive the object, and is empty from then on.
class CZanvoObj::CZSZanvoObjObject : public CZSObjectBase {
public:
    explicit CZSZanvoObjObject(CZanvoObj* owner) : CZSObjectBase(CZSGlobal::GetGlobal().get()), m_owner(owner) {}

    CZanvoObj* GetOwner() const { return m_owner; }
    QString GetClassName() const override { return "CZSZanvoObjObject"; }
    QString ToString() override { return m_owner ? m_owner->GetPathName() : QString(); }

    void ListPropertyNames(QStringList& names) override
    {
        if (m_owner && m_owner->m_parameterValues)
            m_owner->m_parameterValues->ListPropertyNames(names);
    }

    bool GetProperty(const QString& rawName, CZSValue& value, bool /*ownOnly*/) override
    {
        value = {};
        if (!m_owner)
            return false;
        const QString name = NormalizeName(rawName);
        // The first match wins, so a parameter value or a child called "selected" is hidden by the
        // built-in property.
        if (m_owner->GetNamedProperty(name, value))
            return true;
        if (m_owner->m_parameterValues && m_owner->m_parameterValues->GetProperty(name, value))
            return true;
        CZanvoObj* child = m_owner->FindScriptChild(name);
        if (child)
            value = child->GetScriptObject();
        return child != nullptr;
    }

    bool SetProperty(const QString& rawName, const CZSValue& value, bool onlyIfExists) override
    {
        if (!m_owner)
            return false;
        const QString name = NormalizeName(rawName);
        // Setting a link may replace the owner.
        return m_owner->SetNamedProperty(name, value) ||
               (m_owner && m_owner->GetParameterValues()->SetProperty(name, value, onlyIfExists));
    }

private:
    WeakPtr<CZanvoObj> m_owner;
};

namespace {

CZSValue ScriptValueOf(CZanvoObj* object)
{
    // A missing object becomes the script's null, not undefined, so a script can tell it from a
    // property that does not exist.
    return object ? CZSValue(object->GetScriptObject()) : CZSValue::Null;
}

CZSValue ScriptArrayOf(const CZanvoObj::SelectionList& objects)
{
    std::vector<CZSValue> elements;
    for (CZanvoObj* object : objects)
        elements.emplace_back(object->GetScriptObject());
    return MakeScriptArray(elements);
}

// Scripts may add and remove objects while the walk runs.
void ForEachLivingChild(const CZanvoObj& parent, void (CZanvoObj::*step)())
{
    const auto children = parent.ChildrenOf();
    // The weak pointers are all taken before the first step. A child that a script deletes is
    // skipped, one that it adds is not visited, and the parent is not touched again once the steps
    // begin, so it may go as well.
    for (const auto& child : std::vector<WeakPtr<CZanvoObj>>(children.begin(), children.end())) {
        if (child)
            (child.Get()->*step)();
    }
}

} // namespace

bool CZanvoObj::HasScriptScope(const CSwf*) const
{
    return IsTargetable() || HasScriptScopeDefault() || HasScriptScopeOwn();
}

// Climbs to the nearest ancestor that is a sprite, a group or has a script scope of its own. If
// none qualifies, the climb ends at the object without a parent and the answer is null.
CZanvoObj* CZanvoObj::GetScriptHost() const
{
    if (!m_parent || m_parent->IsSpriteObj() || m_parent->IsGroupObj() || m_parent->HasScriptScope())
        return m_parent;
    return m_parent->GetScriptHost();
}

ScriptObjectHandle CZanvoObj::GetScriptObject()
{
    // The script object belongs to the global, whose reset destroys it, so a handle kept here may
    // be dead and is then replaced by a new one.
    if (!IsLive(m_scriptObject))
        m_scriptObject = MakeScriptObject<CZSZanvoObjObject>(this);
    return m_scriptObject;
}

// Null comes back for a null pointer, for a script object of another class and for one whose movie
// object is gone.
CZanvoObj* CZanvoObj::FromScriptObject(const CZSObjectBase* object)
{
    const auto* bridge = dynamic_cast<const CZSZanvoObjObject*>(object);
    return bridge ? bridge->GetOwner() : nullptr;
}

ScriptObjectHandle CZanvoObj::GetParameterValues()
{
    // It belongs to no global, whose reset would destroy it.
    if (!m_parameterValues)
        m_parameterValues = MakeScriptObject<CZSObjectBase>();
    return m_parameterValues;
}

CZanvoObj* CZanvoObj::FindScriptChild(const QString& name) const
{
    bool isIndex = false;
    // A name that reads as a whole number is taken as a position, so "2" means the third child
    // even if another child is called "2".
    if (const int index = name.toInt(&isIndex); isIndex)
        return GetChildAt(index);
    const auto found = std::ranges::find(m_children, name, &CZanvoObj::GetIdentifierName);
    // An empty name is refused here because the search could match a child whose identifier is
    // empty. Of several children with the same identifier the first is taken.
    return found == m_children.end() || name.isEmpty() ? nullptr : found->get();
}

bool CZanvoObj::GetNamedProperty(const QString& name, CZSValue& value)
{
    if (name == u"name" || name == u"_name")
        value = GetName();
    else if (name == u"parameters")
        value = GetParameterValues();
    else if (name == u"_parent")
        value = ScriptValueOf(m_parent);
    else if (name == u"_root")
        value = ScriptValueOf(FindSceneAncestor());
    else if (name == u"document")
        value = ScriptValueOf(GetDocObj());
    else if (name == u"children")
        value = ScriptArrayOf(ChildrenOf().ToVector());
    else if (name == u"selection")
        value = ScriptArrayOf(m_selection);
    else if (name == u"length" && !IsSymbolObj())
        value = GetChildCount();
    else if (name == u"selected")
        value = m_selected;
    else if (name == u"expanded")
        value = IsExpanded();
    else if (name == u"targetable")
        value = IsTargetable();
    else if (name == u"linkName")
        value = m_linkName;
    else
        return false;
    return true;
}

bool CZanvoObj::SetNamedProperty(const QString& name, const CZSValue& value)
{
    if (name == u"name" || name == u"_name") {
        SetName(value.ToString());
    } else if (name == u"expanded") {
        SetExpanded(value.ToBool());
    } else if (name == u"selected") {
        // The parent offers only a toggle, so the values are compared first; setting true on a
        // selected object would otherwise deselect it. Without a parent nothing changes, but the
        // name still counts as handled.
        if (m_parent && value.ToBool() != m_selected)
            m_parent->ToggleChildSelection(this);
    } else {
        return false;
    }
    return true;
}

// The flag stops a script that sets off another script of the same object from running it inside
// itself; the inner call returns without doing anything. An empty script does not even make a
// scope.
void CZanvoObj::RunComponentScript(const QString& script)
{
    if (script.isEmpty() || m_runningScript)
        return;
    const WeakPtr<CZanvoObj> self(this);
    m_runningScript = true;
    CZSScope scope;
    scope.Init(GetScriptObject(), CZSGlobal::GetGlobal().get());
    scope.ExecuteStatements(script);
    // The script may have deleted this object, and then there is no flag left to clear.
    if (self)
        m_runningScript = false;
}

void CZanvoObj::RunUpdateScript()
{
    RunComponentScript(m_component.BuildUpdateScript());
}

void CZanvoObj::RunApplyBeforeScript()
{
    RunComponentScript(m_component.BuildApplyBeforeScript());
}

void CZanvoObj::RunApplyAfterScript()
{
    RunComponentScript(m_component.applyAfterScript);
}

// Children run their update scripts before their parent, so the parent's script finds them already
// updated.
void CZanvoObj::BuildScriptScope()
{
    const WeakPtr<CZanvoObj> self(this);
    ForEachLivingChild(*this, &CZanvoObj::BuildScriptScope);
    if (self)
        RunUpdateScript();
}

// The scripts nest like brackets: for a parent with one child the order is parent before, child
// before, child after, parent after. Each step may delete this object, hence the check ahead of
// each later one.
void CZanvoObj::ResetScriptState()
{
    const WeakPtr<CZanvoObj> self(this);
    RunApplyBeforeScript();
    if (self)
        ForEachLivingChild(*this, &CZanvoObj::ResetScriptState);
    if (self)
        RunApplyAfterScript();
}

} // namespace zanvo
