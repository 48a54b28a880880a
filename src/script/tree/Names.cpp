#include "script/tree/Names.h"

#include "platform/names/ClipProperties.h"
#include "script/objects/ZSScope.h"
#include "swf/Swf.h"

namespace zanvo {

namespace {

constexpr QStringView kBooleanProperties[] = {u"_visible", u"_highquality", u"_focusrect"};
constexpr QStringView kStringProperties[] = {u"_target", u"_name", u"_droptarget", u"_url", u"_quality"};
constexpr QStringView kGlobalMouseNames[] = {u"_xmouseglobal", u"_ymouseglobal"};

bool IsAmong(std::span<const QStringView> names, QStringView name)
{
    return std::ranges::any_of(names, [&](QStringView known) { return known.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

bool IsLevelName(QStringView name, const CScriptCodeContext* context)
{
    constexpr QStringView kLevel = u"_level";
    return name.size() > kLevel.size() && ScriptNamesEqualIn(name.first(kLevel.size()), kLevel, context);
}

bool IsClipWord(const CScript& node, const CScriptCodeContext* context)
{
    if (node.IsProperty())
        return !node.GetTargetPath(context).isEmpty();
    return node.IsVariable() && ScriptNamesEqualIn(node.GetTokenText(), u"this", context);
}

CScript_Property::CScript_Property(const QString& name)
    : CScript_Id(name), m_propertyIndex(GetScriptPropertyIndex(name))
{
}

bool CScript_Property::IsPropertyName(const QString& name)
{
    return name.startsWith(u'_') && (GetScriptPropertyIndex(name) >= 0 || name == u"_parent" || name == u"_root" ||
                                     IsAmong(kGlobalMouseNames, name) || IsLevelName(name, nullptr));
}

bool CScript_Property::HasPropertyIndex() const
{
    constexpr int kLastVersion4Property = 18;
    return m_propertyIndex >= 0 && m_propertyIndex <= kLastVersion4Property;
}

bool CScript_Property::IsGlobalMousePosition() const
{
    return IsAmong(kGlobalMouseNames, m_name);
}

QString CScript_Property::GetStaticType(const CScriptCodeContext* context) const
{
    if (!GetTargetPath(context).isEmpty())
        return ScriptType::MovieClip;
    if (IsAmong(kBooleanProperties, m_name))
        return ScriptType::Boolean;
    if (IsAmong(kStringProperties, m_name))
        return ScriptType::String;
    return m_propertyIndex >= 0 || IsGlobalMousePosition() ? ScriptType::Number : QString();
}

QString CScript_Property::GetTargetPath(const CScriptCodeContext* context) const
{
    if (ScriptNamesEqualIn(m_name, u"_root", context))
        return "/";
    if (ScriptNamesEqualIn(m_name, u"_parent", context))
        return "..";
    return IsLevelName(m_name, context) ? m_name : QString();
}

CZSValue CScript_Property::Evaluate(CScriptCodeContext& context) const
{
    if (CZSValue value; context.scope && context.scope->Lookup(m_name, value))
        return value;
    const QString path = GetTargetPath(&context);
    return path.isEmpty() ? CZSValue() : path;
}

bool CScript_Variable::IsConstant(const CScriptCodeContext* context) const
{
    if (ScriptNamesEqualIn(m_name, kExportVersionName, context))
        return true;
    if (!context)
        return false;
    const ScriptNode initialiser = context->constants.value(m_name);
    return initialiser && initialiser->IsConstant(context);
}

QString CScript_Variable::GetStaticType(const CScriptCodeContext* context) const
{
    if (ScriptNamesEqualIn(m_name, kExportVersionName, context))
        return ScriptType::Uint;
    if (ScriptNamesEqualIn(m_name, kPlayerVersionName, context))
        return ScriptType::String;
    if (!context)
        return {};
    if (const auto declared = context->declaredTypes.find(m_name); declared != context->declaredTypes.end())
        return *declared;
    const ScriptNode constant = context->constants.value(m_name);
    return constant ? constant->GetStaticType(context) : QString();
}

QString CScript_Variable::GetTargetPath(const CScriptCodeContext* context) const
{
    if (!context || !ScriptNamesEqualIn(m_name, u"this", context))
        return m_name;
    if (context->TargetsVersionBelow(5))
        return ".";
    return context->swf && context->swf->IsWritingObjectCode() ? m_name + "/_parent" : m_name;
}

CZSValue CScript_Variable::Evaluate(CScriptCodeContext& context) const
{
    if (const ScriptNode constant = context.constants.value(m_name))
        return constant->IsConstant(&context) ? constant->Evaluate(context) : CZSValue();
    if (!ScriptNamesEqualIn(m_name, kExportVersionName, &context))
        return CScript_Id::Evaluate(context);
    return context.version > 0 ? context.version : CScript::Evaluate(context);
}

CZSValue CScript_Variable::EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return object->Evaluate(context).Get(m_name);
}

} // namespace zanvo
