/*
 * Writes the access to variables, members, registers and clip properties for version 4 and for
 * later movies. A store pushes a reference, leaves the value to the caller and ends with the store
 * operation; both ends must be given the same name, path or property, because it decides which
 * records fit together. In version 4 members become variables named target:name, registers become
 * variables on _level0, and some properties can go through frames of a support clip.
 */
#include "swf/actions/ActionWriter.h"

#include "platform/names/ClipProperties.h"
#include "platform/names/TargetPath.h"

namespace zanvo {

namespace {

const QString kRegisterTarget = QStringLiteral("_level0");
const QString kPropertyClip = QStringLiteral("/_prp");
const QString kGlobal = QStringLiteral("_global");
constexpr int kFirstResolveVersion = 6;

// The frames of the support clip that read and write a property in place of the player.
struct EmulatedProperty {
    int property;
    int getFrame;
    int setFrame;
};

constexpr EmulatedProperty kEmulatedProperties[] = {
    {kPropertyXScale, 2, 5},
    {kPropertyYScale, 3, 6},
    {kPropertyRotation, 4, 7},
};

const EmulatedProperty* FindEmulatedProperty(int property)
{
    const auto found = std::ranges::find(kEmulatedProperties, property, &EmulatedProperty::property);
    return found == std::end(kEmulatedProperties) ? nullptr : found;
}

struct MemberPath {
    QString object;
    QString member;
};

// The path a.b.c gives the object a.b and the member c; a path without a dot gives no value.
std::optional<MemberPath> SplitAtLastDot(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    return MemberPath{path.first(dot), path.sliced(dot + 1)};
}

} // namespace

// An empty part before the colon, as in :x, leads back here through JoinTargetName with the rest
// of the name. Each round drops a colon, so this comes to an end.
QString CActionWriter::QualifyVariableName(const QString& name) const
{
    const qsizetype colon = name.indexOf(u':');
    if (colon >= 0)
        return JoinTargetName(name.first(colon), name.sliced(colon + 1));
    return IsVersion4() ? NormalizeTargetPath(name) : NormalizeDotPath(name);
}

QString CActionWriter::JoinTargetName(const QString& target, const QString& name) const
{
    if (target.isEmpty())
        return QualifyVariableName(name);
    return NormalizeTargetPath(target) + u':' + name;
}

QString CActionWriter::FormatRegisterName(int number)
{
    return QStringLiteral("_t%1").arg(number);
}

int CActionWriter::PushTargetVariableName(const QString& target, const QString& name)
{
    return PushString(JoinTargetName(target, name));
}

int CActionWriter::EmitGetVariable(const QString& name)
{
    return EmitGetTargetVariable({}, name);
}

int CActionWriter::EmitGetTargetVariable(const QString& target, const QString& name)
{
    const int pushed = PushTargetVariableName(target, name);
    return pushed + ActionGetVariable();
}

// An empty path names the current clip, which the objects of later versions call `this`.
int CActionWriter::PushObjectReference(const QString& path)
{
    if (IsVersion4())
        return PushTargetPathString(path);
    const QString dotted = NormalizeDotPath(path);
    return EmitGetPath(dotted.isEmpty() ? QStringLiteral("this") : dotted);
}

// Version 4 gets one string, such as /a:x, later versions two values, the object and the member
// name. EmitMemberGet, EmitSetMember and EmitMemberDelete rely on that form.
int CActionWriter::PushMemberReference(const QString& objectPath, const QString& member)
{
    if (IsVersion4())
        return PushTargetVariableName(objectPath, member);
    const int pushed = PushObjectReference(objectPath);
    return pushed + PushVariableName(member);
}

int CActionWriter::PushNormalizedMemberReference(const QString& objectPath, const QString& member)
{
    return PushMemberReference(IsVersion4() ? objectPath : NormalizeTargetPath(objectPath), member);
}

int CActionWriter::EmitGetMember(const QString& objectPath, const QString& member)
{
    const int pushed = PushNormalizedMemberReference(objectPath, member);
    return pushed + EmitMemberGet();
}

int CActionWriter::EmitDeleteMember(const QString& objectPath, const QString& member)
{
    const int pushed = PushNormalizedMemberReference(objectPath, member);
    return pushed + EmitMemberDelete();
}

// From version 5 on this works from the end of the path: the object part comes back here through
// EmitGetMember and PushObjectReference, until a name without a dot is read as a variable.
int CActionWriter::EmitGetPath(const QString& path)
{
    const auto split = SplitAtLastDot(path);
    return split ? EmitGetMember(split->object, split->member) : EmitGetVariable(path);
}

int CActionWriter::PushPathReference(const QString& path)
{
    const auto split = SplitAtLastDot(path);
    return split ? PushMemberReference(split->object, split->member) : PushVariableName(path);
}

// Needs the same path as PushPathReference: a dot selects the member form of the store, no dot the
// variable form.
int CActionWriter::EmitStoreToPath(const QString& path)
{
    return path.contains(u'.') ? EmitSetMember() : EmitSetVariable();
}

// The arguments are already on the stack. CallMethod pops the method name, the object and the
// count, in that order, and leaves a result.
int CActionWriter::EmitCallMethodOnPath(int argumentCount, const QString& objectPath, const QString& method)
{
    const RecordCount count(*this);
    PushInteger(argumentCount);
    EmitGetPath(objectPath);
    PushString(method);
    ActionCallMethod();
    return count;
}

int CActionWriter::EmitInstallDebugResolve()
{
    const RecordCount count(*this);
    if (GetVersion() >= kFirstResolveVersion) {
        const QString resolver = QStringLiteral("_global.__resolve");
        PushPathReference(resolver);
        EmitGetMember(kGlobal, QStringLiteral("__debugResolve"));
        EmitStoreToPath(resolver);
    }
    return count;
}

int CActionWriter::EmitDeleteGlobalResolve()
{
    const RecordCount count(*this);
    if (GetVersion() >= kFirstResolveVersion) {
        EmitDeleteMember(kGlobal, QStringLiteral("__resolve"));
        // The delete leaves its success value, which would otherwise remain on the stack.
        ActionPop();
    }
    return count;
}

int CActionWriter::PushRegister(int number)
{
    if (IsVersion4())
        return EmitGetTargetVariable(kRegisterTarget, FormatRegisterName(number));
    return Push(PushType::Register, [&] { WriteUI8(number); });
}

// SetVariable takes the name from below the value, so version 4 needs the name, such as _t0 for
// register 0, before the value is pushed. A StoreRegister record carries the number itself.
int CActionWriter::PrepareStoreRegister(int number)
{
    return IsVersion4() ? PushTargetVariableName(kRegisterTarget, FormatRegisterName(number)) : 0;
}

int CActionWriter::SetRegister(int number)
{
    if (IsVersion4()) {
        EmitSetTargetVariable();
        return 0;
    }
    const int stored = ActionStoreRegister(number);
    // StoreRegister leaves the value on the stack, so it is dropped here; in version 4 SetVariable
    // has already consumed it.
    return stored + ActionPop();
}

int CActionWriter::StoreRegister(int number)
{
    if (!IsVersion4())
        return ActionStoreRegister(number);
    EmitSetTargetVariable();
    // SetVariable consumed the value, so it is read back to keep it on the stack.
    PushRegister(number);
    return 0;
}

bool CActionWriter::IsEmulatedProperty(int property) const
{
    return IsVersion4() && m_options.propertyEmulation && FindEmulatedProperty(property);
}

// An emulated property puts only the absolute path of the target on the stack, because the frame
// that reads it belongs to another clip. The nested call asks for kPropertyTarget, which is not in
// the table and so takes the ordinary way.
int CActionWriter::PushPropertyReference(const QString& target, int property)
{
    if (IsEmulatedProperty(property))
        return EmitGetProperty(target, kPropertyTarget);
    return PushPropertyOperands(target, property);
}

// Expects what PushPropertyReference pushed for the same property. An emulated kPropertyXScale
// calls frame 2 of /_prp.
int CActionWriter::EmitGetPropertyOp(int property)
{
    if (IsEmulatedProperty(property))
        return EmitCallFrameOfTarget(kPropertyClip, FindEmulatedProperty(property)->getFrame);
    return ActionGetProperty();
}

int CActionWriter::EmitGetProperty(const QString& target, int property)
{
    const int pushed = PushPropertyReference(target, property);
    return pushed + EmitGetPropertyOp(property);
}

int CActionWriter::EmitGetOwnProperty(int property)
{
    const int pushed = PushOwnPropertyReference(property);
    return pushed + EmitGetOwnPropertyOp(property);
}

int CActionWriter::PushPropertySetReference(const QString& target, int property)
{
    if (IsEmulatedProperty(property))
        return PushVariableName(GetScriptPropertyName(property));
    return PushPropertyOperands(target, property);
}

// The emulated form adds the absolute path above the property name and the value before it calls
// the frame. The ordinary form already has target, property and value in place.
int CActionWriter::EmitSetPropertyOp(const QString& target, int property)
{
    if (!IsEmulatedProperty(property))
        return ActionSetProperty();
    const int pushed = EmitGetProperty(target, kPropertyTarget);
    return pushed + EmitCallPropertySetter(property);
}

int CActionWriter::EmitCallPropertySetter(int property)
{
    // The property must be in the table, since the lookup gives null for others.
    return EmitCallFrameOfTarget(kPropertyClip, FindEmulatedProperty(property)->setFrame);
}

} // namespace zanvo
