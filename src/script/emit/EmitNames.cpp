#include "platform/names/ReservedWords.h"
#include "platform/names/TargetPath.h"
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

// Version 4 reads the scroll position of a text field from the variable `text` inside it.
QString ScrollRenamed(const ScriptCoder& code, const QString& name)
{
    return code.IsVersion4() && IsScrollName(name) ? "text." + name.toLower() : name;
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

Routine Root(const ScriptCoder& code, const QString& path)
{
    if (!IsLevelName(path, &code.context))
        return code.IsVersion4() ? "/" : Variable("_root");
    const QString level = path.section(u'/', 0, 0).section(u'.', 0, 0);
    return code.IsVersion4() ? level : Variable(level);
}

bool CheckAccess(const CScript_Property& node, CScriptCodeContext& context, bool sets)
{
    const int property = node.GetPropertyIndex();
    if (property >= 0 && sets && !IsPropertyWritable(property, context.version))
        RaiseExpectingWritableProperty(node.GetTokenText());
    else if (property < 0 || (context.TargetsVersionBelow(5) && !node.HasPropertyIndex()))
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

int CScript_Variable::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (!context.wantValue)
        return count;
    if (code.SameName(m_name, u"this"))
        code.Write(This(code));
    else
        code.Write(Variable(code.SameName(m_name, kPlayerVersionName) ? kPlayerVersionPath : m_name));
    return count;
}

int CScript_Variable::EmitTargetString(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    if (!code.SameName(m_name, u"this"))
        code.Write(m_name);
    else
        code.Write(code.IsVersion4() ? This(code) : PropertyOf(This(code), kPropertyTarget));
    return count;
}

int CScript_Variable::EmitInTarget(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    const bool isVersion4 = context.TargetsVersionBelow(5);
    if (object && (!isVersion4 || path.isEmpty() || ScriptNamesEqualIn(m_name, u"length", &context)))
        return EmitInTargetObject(context, object);
    if (!path.isEmpty())
        return EmitInTargetPath(context, path);
    const ScriptRecordCount count(context);
    EmitExpression(context);
    return count;
}

int CScript_Variable::EmitInTargetPath(CScriptCodeContext& context, const QString& path) const
{
    const int reference = EmitGetReferenceInPath(context, path);
    return reference + EmitGetCompletionInPath(context, path);
}

// In version 4 the length of a value is that of its text.
int CScript_Variable::EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (code.IsVersion4() && code.SameName(m_name, u"length"))
        return code.Write({code.Value(object), MBStringLength});
    const int reference = EmitGetReferenceInObject(context, object);
    return reference + EmitGetCompletionInObject(context, object);
}

int CScript_Variable::EmitSetReference(CScriptCodeContext& context) const
{
    return ScriptCoder(context).Write(VariableName(m_name));
}

int CScript_Variable::EmitGetReference(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    return IsVersionName(code, m_name) ? code.Write(Routine(), 0) : EmitSetReference(context);
}

int CScript_Variable::EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    ScriptCoder code(context);
    if (code.IsVersion4())
        return code.Write(Step(&CActionWriter::PushTargetVariableName, path, ScrollRenamed(code, m_name)));
    return code.Write({Step(&CActionWriter::PushObjectReference, path), m_name}, 2);
}

int CScript_Variable::EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    const QString member = ScrollRenamed(code, m_name);
    if (!code.IsVersion4() || IsScrollName(m_name))
        return code.Write({code.TargetValue(object), member}, 2);
    return code.Write({code.TargetString(object), QString(u':' + member), StringAdd});
}

int CScript_Variable::EmitSetCompletion(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    if (IsScriptKeyword(m_name) || IsScriptCommandWord(m_name) || IsBuiltinName(m_name) ||
        IsVersionName(code, m_name)) {
        RaiseReservedObjectName(m_name);
    } else if (context.constants.contains(m_name)) {
        RaiseUnexpected("const " + m_name);
    } else {
        return CScript::EmitSetCompletion(context);
    }
    Failed(context);
    return 0;
}

int CScript_Variable::EmitGetCompletion(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    if (IsScriptKeyword(m_name) || IsScriptCommandWord(m_name)) {
        RaiseReservedObjectName(m_name);
        Failed(context);
        return 0;
    }
    if (code.SameName(m_name, kPlayerVersionName))
        return code.Write(Variable(kPlayerVersionPath));
    if (code.SameName(m_name, kExportVersionName))
        return code.Write(Step(&CActionWriter::PushInteger, context.version));
    return CScript::EmitGetCompletion(context);
}

int CScript_Variable::EmitDeleteCompletion(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    if (IsScriptKeyword(m_name) || IsScriptCommandWord(m_name) || IsBuiltinName(m_name) ||
        IsVersionName(code, m_name)) {
        RaiseReservedObjectName(m_name);
        Failed(context);
        return 0;
    }
    return CScript::EmitDeleteCompletion(context);
}

bool CScript_Variable::CheckMemberCompletion(CScriptCodeContext& context, bool changes) const
{
    if (ScriptNamesEqualIn(m_name, u"this", &context))
        RaiseUnexpected(m_name);
    else if (changes && IsVersionName(ScriptCoder(context), m_name))
        RaiseReservedObjectName(m_name);
    else
        return true;
    Failed(context);
    return false;
}

int CScript_Variable::EmitSetCompletionInPath(CScriptCodeContext& context, const QString&) const
{
    if (!CheckMemberCompletion(context, true))
        return 0;
    return context.TargetsVersionBelow(5) ? CScript::EmitSetCompletion(context)
                                          : ScriptCoder(context).Write(SetMember, 0);
}

int CScript_Variable::EmitGetCompletionInPath(CScriptCodeContext& context, const QString&) const
{
    if (!CheckMemberCompletion(context, false))
        return 0;
    return context.TargetsVersionBelow(5) ? CScript::EmitGetCompletion(context) : ScriptCoder(context).Write(GetMember);
}

int CScript_Variable::EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString&) const
{
    if (!CheckMemberCompletion(context, true))
        return 0;
    return context.TargetsVersionBelow(5) ? CScript::EmitDeleteCompletion(context) : ScriptCoder(context).Write(Delete);
}

// The scroll position of a version 4 text field is a member of its variable.
int CScript_Variable::EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode&) const
{
    if (!CheckMemberCompletion(context, true))
        return 0;
    const bool isMember = !context.TargetsVersionBelow(5) || IsScrollName(m_name);
    return isMember ? ScriptCoder(context).Write(SetMember, 0) : CScript::EmitSetCompletion(context);
}

int CScript_Variable::EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode&) const
{
    if (!CheckMemberCompletion(context, false))
        return 0;
    const bool isMember = !context.TargetsVersionBelow(5) || IsScrollName(m_name);
    return isMember ? ScriptCoder(context).Write(GetMember) : CScript::EmitGetCompletion(context);
}

int CScript_Variable::EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode&) const
{
    if (!CheckMemberCompletion(context, true))
        return 0;
    const bool isMember = !context.TargetsVersionBelow(5) || IsScrollName(m_name);
    return isMember ? ScriptCoder(context).Write(Delete) : CScript::EmitDeleteCompletion(context);
}

ScriptNode CScript_Variable::PinPlace(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    code.Write(Assign(0, code.IsVersion4() ? code.TargetString(object) : code.Value(object)), 0);
    return Qualify(MakeRegisterNode(0), std::make_shared<CScript_Variable>(m_name));
}

int CScript_Property::Emit(CScriptCodeContext& context) const
{
    return EmitRead(context, {}, nullptr);
}

int CScript_Property::EmitInTargetPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitRead(context, path, nullptr);
}

int CScript_Property::EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitRead(context, {}, object);
}

int CScript_Property::EmitRead(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (IsGlobalMousePosition())
        return code.Write(GlobalMousePosition(code, m_name.startsWith(u"_x", Qt::CaseInsensitive)));
    if (m_name == u"_root")
        return code.Write(Root(code, object ? object->GetTargetPath(&context) : path));
    if (IsLevelName(m_name, &context))
        return code.Write(code.IsVersion4() ? m_name : Variable(m_name));
    if (!code.IsVersion4()) {
        if (object)
            return code.Write({code.TargetValue(object), m_name, GetMember});
        return code.Write(path.isEmpty() ? Variable(m_name) : Step(&CActionWriter::EmitGetMember, path, m_name));
    }
    if (m_name == u"_parent") {
        const Routine parent = object           ? code.PathUnder(object, "..")
                               : path.isEmpty() ? Routine("..")
                                                : Step(&CActionWriter::PushJoinedPath, NormalizeTargetPath(path),
                                                       QString(".."), QChar(u'/'));
        return code.Write(PropertyOf(parent, kPropertyTarget));
    }
    if (!path.isEmpty() || object) {
        const int reference = EmitGetReferenceIn(context, path, object);
        return reference + EmitGetCompletionIn(context, path, object);
    }
    if (!CheckAccess(*this, context, false))
        return code.Write(Undefined());
    return code.Write(OwnProperty(m_propertyIndex));
}

// Later versions name a clip by a text that the player resolves; version 4 needs the path itself.
int CScript_Property::EmitTargetString(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    const QString path = GetTargetPath(&context);
    if (!code.IsVersion4() || (path.isEmpty() && m_propertyIndex < 0))
        code.Write(m_name);
    else if (!path.isEmpty())
        code.Write(path);
    else
        EmitValue(context);
    return count;
}

int CScript_Property::EmitTargetPathValue(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    if (context.TargetsVersionBelow(5) && m_propertyIndex < 0)
        CScript::EmitTargetPathValue(context);
    else
        EmitTargetString(context);
    return count;
}

int CScript_Property::EmitReferenceTo(CScriptCodeContext& context, bool sets, const QString& path,
                                      const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (!CheckAccess(*this, context, sets))
        return 0;
    if (!code.IsVersion4()) {
        if (object)
            return code.Write({code.TargetValue(object), m_name}, 2);
        if (!path.isEmpty())
            return code.Write(Step(&CActionWriter::PushMemberReference, path, m_name), 2);
        return code.Write(VariableName(m_name));
    }
    if (!object) {
        return code.Write(Step(sets ? &CActionWriter::PushPropertySetReference : &CActionWriter::PushPropertyReference,
                               path, m_propertyIndex));
    }
    if (!IsEmulatedInExpression(code, m_propertyIndex, object))
        return code.Write({code.TargetString(object), PropertyNumber(m_propertyIndex)});
    // The support clip takes the path last; the completion turns the two around in registers.
    if (sets)
        return code.Write({Step(&CActionWriter::PrepareStoreRegister, 0), code.TargetPathValue(object),
                           Step(&CActionWriter::PrepareStoreRegister, 1)});
    return code.Write(code.TargetPathValue(object));
}

int CScript_Property::EmitGetCompletionOf(CScriptCodeContext& context, const QString& path, const ScriptNode& object,
                                          bool changes) const
{
    ScriptCoder code(context);
    if (!CheckAccess(*this, context, changes)) {
        // A value that a version 4 clip cannot give keeps its place, so that the code around it stays balanced.
        return code.IsVersion4() && m_propertyIndex >= 0 ? code.Write(Undefined()) : 0;
    }
    if (code.IsVersion4())
        return code.Write(Step(&CActionWriter::EmitGetPropertyOp, m_propertyIndex));
    return code.Write(path.isEmpty() && !object ? GetVariable : GetMember);
}

int CScript_Property::EmitSetCompletionOf(CScriptCodeContext& context, const QString& path,
                                          const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (!CheckAccess(*this, context, true))
        return 0;
    if (!code.IsVersion4())
        return code.Write(path.isEmpty() && !object ? SetVariable : SetMember, 0);
    if (!object || !IsEmulatedInExpression(code, m_propertyIndex, object))
        return code.Write(
            Step(&CActionWriter::EmitSetPropertyOp, object ? code.KnownPath(object) : path, m_propertyIndex), 0);
    return code.Write({Step(&CActionWriter::SetRegister, 1), Step(&CActionWriter::SetRegister, 0),
                       Step(&CActionWriter::PushOwnPropertySetReference, m_propertyIndex), Register(1), Register(0),
                       Step(&CActionWriter::EmitCallPropertySetter, m_propertyIndex)},
                      0);
}

int CScript_Property::RefuseDelete(CScriptCodeContext& context) const
{
    RaiseExpectingProperty(m_name);
    Failed(context);
    return 0;
}

int CScript_Property::EmitSetReference(CScriptCodeContext& context) const
{
    return EmitReferenceTo(context, true, {}, nullptr);
}

int CScript_Property::EmitSetCompletion(CScriptCodeContext& context) const
{
    return EmitSetCompletionOf(context, {}, nullptr);
}

int CScript_Property::EmitGetReference(CScriptCodeContext& context) const
{
    return EmitReferenceTo(context, false, {}, nullptr);
}

// Reads go through the property read; the plain fetch serves a change of the property, which a read-only one refuses.
int CScript_Property::EmitGetCompletion(CScriptCodeContext& context) const
{
    return EmitGetCompletionOf(context, {}, nullptr, true);
}

int CScript_Property::EmitDeleteReference(CScriptCodeContext& context) const
{
    return RefuseDelete(context);
}

int CScript_Property::EmitDeleteCompletion(CScriptCodeContext& context) const
{
    return RefuseDelete(context);
}

int CScript_Property::EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitReferenceTo(context, true, path, nullptr);
}

int CScript_Property::EmitSetCompletionInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitSetCompletionOf(context, path, nullptr);
}

int CScript_Property::EmitGetReferenceInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitReferenceTo(context, false, path, nullptr);
}

int CScript_Property::EmitGetCompletionInPath(CScriptCodeContext& context, const QString& path) const
{
    return EmitGetCompletionOf(context, path, nullptr);
}

int CScript_Property::EmitDeleteReferenceInPath(CScriptCodeContext& context, const QString&) const
{
    return RefuseDelete(context);
}

int CScript_Property::EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString&) const
{
    return RefuseDelete(context);
}

int CScript_Property::EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitReferenceTo(context, true, {}, object);
}

int CScript_Property::EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitSetCompletionOf(context, {}, object);
}

int CScript_Property::EmitGetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitReferenceTo(context, false, {}, object);
}

int CScript_Property::EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return EmitGetCompletionOf(context, {}, object);
}

int CScript_Property::EmitDeleteReferenceInObject(CScriptCodeContext& context, const ScriptNode&) const
{
    return RefuseDelete(context);
}

int CScript_Property::EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode&) const
{
    return RefuseDelete(context);
}

ScriptNode CScript_Property::PinPlace(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    code.Write(Assign(0, code.IsVersion4() ? code.TargetString(object) : code.Value(object)), 0);
    return Qualify(MakeRegisterNode(0), std::make_shared<CScript_Property>(m_name));
}

} // namespace zanvo
