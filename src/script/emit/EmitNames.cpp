#include "platform/names/ReservedWords.h"
#include "script/emit/ScriptCoder.h"
#include "script/tree/Names.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// A text field is a clip in version 4, and its scroll position belongs to the variable `text` inside it.
bool IsScrollName(const QString& name)
{
    return name.compare(u"scroll", Qt::CaseInsensitive) == 0 || name.compare(u"maxscroll", Qt::CaseInsensitive) == 0;
}

bool IsScrollMember(const ScriptCoder& code, const QString& name, const ScriptNode& object)
{
    return object && code.IsVersion4() && IsScrollName(name) && code.KnownPath(object).isEmpty();
}

bool IsVersionName(const ScriptCoder& code, const QString& name)
{
    return code.SameName(name, kPlayerVersionName) || code.SameName(name, kExportVersionName);
}

// The code of an object with parameters runs one clip below that object.
Routine This(const ScriptCoder& code)
{
    const bool isNested = code.swf.IsWritingObjectCode();
    if (!code.IsVersion4())
        return {Variable("this"), isNested ? Routine{"_parent", GetMember} : Routine()};
    return {Step(&CActionWriter::BeginTargetLevel), Step(&CActionWriter::ActionSetTarget, isNested ? ".." : ""),
            Assign(0, OwnProperty(kPropertyTarget)), Step(&CActionWriter::EndTargetLevel), Register(0)};
}

Routine GlobalMousePosition(const ScriptCoder& code, bool isX)
{
    if (code.swf.HasMouseHelper())
        return PropertyOf(kMouseClipPath, isX ? kPropertyX : kPropertyY);
    return PropertyOf("/", isX ? kPropertyXMouse : kPropertyYMouse);
}

Routine Root(const ScriptCoder& code, const ScriptNode& object)
{
    const QString path = object ? object->GetTargetPath(&code.context) : QString();
    if (!IsLevelName(path, &code.context))
        return code.IsVersion4() ? "/" : Variable("_root");
    const QString level = path.section(u'/', 0, 0).section(u'.', 0, 0);
    return code.IsVersion4() ? level : Variable(level);
}

bool CheckAccess(const CScript_Property& node, CScriptCodeContext& context, ScriptAccess access)
{
    const int property = node.GetPropertyIndex();
    if (property >= 0 && access == ScriptAccess::Set && !IsPropertyWritable(property, context.version))
        RaiseExpectingWritableProperty(node.GetTokenText());
    else if (property < 0 || access == ScriptAccess::Delete ||
             (context.TargetsVersionBelow(5) && !node.HasPropertyIndex()))
        RaiseExpectingProperty(node.GetTokenText());
    else
        return true;
    node.Failed(context);
    return false;
}

// The clip is known only at run time, and the property is served by the support clip.
bool IsEmulatedInExpression(const ScriptCoder& code, int property, const ScriptNode& object)
{
    return object && code.swf.IsEmulatedProperty(property) && code.KnownPath(object).isEmpty();
}

} // namespace

void CScript_Variable::Emit(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    if (!context.wantValue)
        return;
    if (code.SameName(m_name, u"this"))
        code.Write(This(code));
    else
        code.Write(Variable(code.SameName(m_name, kPlayerVersionName) ? kPlayerVersionPath : m_name));
}

void CScript_Variable::EmitTargetString(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    if (!code.SameName(m_name, u"this"))
        code.Write(m_name);
    else
        code.Write(code.IsVersion4() ? This(code) : PropertyOf(This(code), kPropertyTarget));
}

void CScript_Variable::EmitInTarget(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (code.IsVersion4() && code.SameName(m_name, u"length")) {
        code.Write({code.Value(object), MBStringLength});
    } else {
        EmitReference(context, ScriptAccess::Get, object);
        EmitCompletion(context, ScriptAccess::Get, object);
    }
}

void CScript_Variable::EmitReference(CScriptCodeContext& context, ScriptAccess, const ScriptNode& object) const
{
    ScriptCoder code(context);
    const QString member = code.IsVersion4() && IsScrollName(m_name) ? "text." + m_name.toLower() : m_name;
    if (!object)
        code.Write(VariableName(m_name));
    else if (!code.IsVersion4() || IsScrollMember(code, m_name, object))
        code.Write({code.TargetValue(object), member}, 2);
    else
        code.Write(code.NameInClip(object, member));
}

void CScript_Variable::EmitCompletion(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const
{
    ScriptCoder code(context);
    const bool changes = access != ScriptAccess::Get;
    const bool isReserved =
        !object && (IsScriptKeyword(m_name) || IsScriptCommandWord(m_name) || (changes && IsBuiltinName(m_name)));
    if (object && code.SameName(m_name, u"this")) {
        RaiseUnexpected(m_name);
        Failed(context);
    } else if (isReserved || (changes && IsVersionName(code, m_name))) {
        RaiseReservedObjectName(m_name);
        Failed(context);
    } else if (access == ScriptAccess::Set && !object && context.constants.contains(m_name)) {
        RaiseUnexpected("const " + m_name);
        Failed(context);
    } else if (IsScrollMember(code, m_name, object))
        code.Write(access == ScriptAccess::Set ? SetMember : changes ? Delete : GetMember);
    else
        CScript::EmitCompletion(context, access, object);
}

ScriptNode CScript_Variable::PinPlace(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    code.Write(Assign(0, code.IsVersion4() ? code.TargetString(object) : code.Value(object)), 0);
    return Qualify(MakeRegisterNode(0), std::make_shared<CScript_Variable>(m_name));
}

void CScript_Property::Emit(CScriptCodeContext& context) const
{
    EmitInTarget(context, nullptr);
}

void CScript_Property::EmitInTarget(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (IsGlobalMousePosition()) {
        code.Write(GlobalMousePosition(code, m_name.startsWith(u"_x", Qt::CaseInsensitive)));
    } else if (m_name == u"_root") {
        code.Write(Root(code, object));
    } else if (IsLevelName(m_name, &context)) {
        code.Write(code.IsVersion4() ? m_name : Variable(m_name));
    } else if (!code.IsVersion4()) {
        code.Write(object ? Routine{code.Value(object), m_name, GetMember} : Variable(m_name));
    } else if (m_name == u"_parent") {
        code.Write(PropertyOf(object ? code.PathUnder(object, "..") : "..", kPropertyTarget));
    } else {
        EmitReference(context, ScriptAccess::Get, object);
        EmitCompletion(context, ScriptAccess::Get, object);
    }
}

// Later versions name a clip by a text that the player resolves; version 4 needs the path itself.
void CScript_Property::EmitTargetString(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    const QString path = GetTargetPath(&context);
    if (!code.IsVersion4() || (path.isEmpty() && m_propertyIndex < 0))
        code.Write(m_name);
    else if (!path.isEmpty())
        code.Write(path);
    else
        EmitValue(context);
}

void CScript_Property::EmitTargetPathValue(CScriptCodeContext& context) const
{
    if (context.TargetsVersionBelow(5) && m_propertyIndex < 0)
        CScript::EmitTargetPathValue(context);
    else
        EmitTargetString(context);
}

void CScript_Property::EmitReference(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (!CheckAccess(*this, context, access))
        return;
    const bool sets = access == ScriptAccess::Set;
    const QString path = code.KnownPath(object);
    if (!code.IsVersion4()) {
        code.Write({code.Value(object), m_name});
    } else if (!object || !path.isEmpty()) {
        code.Write(Step(sets ? &CActionWriter::PushPropertySetReference : &CActionWriter::PushPropertyReference, path,
                        m_propertyIndex));
    } else if (!IsEmulatedInExpression(code, m_propertyIndex, object)) {
        code.Write({code.TargetString(object), PropertyNumber(m_propertyIndex)});
    } else if (sets) {
        // The support clip takes the path last; the completion turns the two around in registers.
        code.Write({Step(&CActionWriter::PrepareStoreRegister, 0), code.TargetPathValue(object),
                    Step(&CActionWriter::PrepareStoreRegister, 1)});
    } else {
        code.Write(code.TargetPathValue(object));
    }
}

void CScript_Property::EmitCompletion(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (!CheckAccess(*this, context, access)) {
        // A value that a version 4 clip cannot give keeps its place, so that the code around it stays balanced.
        if (access == ScriptAccess::Get && code.IsVersion4() && m_propertyIndex >= 0)
            code.Write(Undefined());
        return;
    }
    if (!code.IsVersion4()) {
        CScript::EmitCompletion(context, access, object);
    } else if (access == ScriptAccess::Get) {
        code.Write(Step(&CActionWriter::EmitGetPropertyOp, m_propertyIndex));
    } else if (!IsEmulatedInExpression(code, m_propertyIndex, object)) {
        code.Write(Step(&CActionWriter::EmitSetPropertyOp, code.KnownPath(object), m_propertyIndex), 0);
    } else {
        code.Write({Step(&CActionWriter::SetRegister, 1), Step(&CActionWriter::SetRegister, 0),
                    Step(&CActionWriter::PushOwnPropertySetReference, m_propertyIndex), Register(1), Register(0),
                    Step(&CActionWriter::EmitCallPropertySetter, m_propertyIndex)},
                   0);
    }
}

ScriptNode CScript_Property::PinPlace(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    code.Write(Assign(0, code.IsVersion4() ? code.TargetString(object) : code.Value(object)), 0);
    return Qualify(MakeRegisterNode(0), std::make_shared<CScript_Property>(m_name));
}

} // namespace zanvo
