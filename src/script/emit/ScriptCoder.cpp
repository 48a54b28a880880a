#include "script/emit/ScriptCoder.h"

#include "platform/names/TargetPath.h"
#include "script/tree/Access.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace routine {

Routine Boolean(bool value)
{
    return Step(&CActionWriter::PushBoolean, value);
}

Routine Null()
{
    return Step(&CActionWriter::PushNull);
}

Routine Undefined()
{
    return Step(&CActionWriter::PushUndefined);
}

Routine Literal(const CZSValue& value)
{
    return Routine([value](CActionWriter& writer) { writer.PushValue(value); });
}

Routine Variable(const QString& name)
{
    return Step(&CActionWriter::EmitGetVariable, name);
}

Routine VariableName(const QString& name)
{
    return Step(&CActionWriter::PushVariableName, name);
}

Routine PropertyNumber(int property)
{
    return Step(&CActionWriter::PushNumberAsFloat, property);
}

Routine PropertyOf(const Routine& target, int property)
{
    return {target, PropertyNumber(property), GetProperty};
}

Routine OwnProperty(int property)
{
    return Step(&CActionWriter::EmitGetOwnProperty, property);
}

Routine Unwatched(const Routine& code)
{
    return {Step(&CActionWriter::EmitDeleteGlobalResolve), code, Step(&CActionWriter::EmitInstallDebugResolve)};
}

Routine RegisterLoads::Add(int number, const Routine& value)
{
    m_values = {m_values, Step(&CActionWriter::PrepareStoreRegister, number), value};
    m_stores = {Step(&CActionWriter::SetRegister, number), m_stores};
    return Register(number);
}

Routine Load(std::initializer_list<Routine> values)
{
    RegisterLoads loads;
    for (int number = 0; const Routine& value : values)
        loads.Add(number++, value);
    return loads.Code();
}

} // namespace routine

namespace {

class CScript_Register : public CScript {
public:
    explicit CScript_Register(int number) : m_number(number) {}

    int Emit(CScriptCodeContext& context) const override { return ScriptCoder(context).Write(Register(m_number)); }

private:
    int m_number;
};

} // namespace

ScriptNode MakeRegisterNode(int number)
{
    return std::make_shared<CScript_Register>(number);
}

ScriptNode Qualify(const ScriptNode& object, const ScriptNode& member)
{
    return object ? std::make_shared<CScript_Dot>(object, member) : member;
}

int ScriptCoder::Write(const Routine& code, int values) const
{
    const int start = swf.GetRecordsBegun();
    code.Write(swf);
    context.stackCount = values;
    return swf.GetRecordsBegun() - start;
}

std::optional<CZSValue> ScriptCoder::Constant(const ScriptNode& node) const
{
    return node->IsConstant(&context) ? std::optional(node->EvaluateWithoutScope(context)) : std::nullopt;
}

std::optional<double> ScriptCoder::ConstantNumber(const ScriptNode& node) const
{
    const std::optional<CZSValue> value = Constant(node);
    return value ? std::optional(value->ToNumber()) : std::nullopt;
}

std::optional<QString> ScriptCoder::ConstantText(const ScriptNode& node) const
{
    const std::optional<CZSValue> value = Constant(node);
    return value ? std::optional(value->ToString()) : std::nullopt;
}

Routine ScriptCoder::Fetch(const ScriptNode& place) const
{
    return {GetReference(place), Request(place, &CScript::EmitGetCompletion)};
}

Routine ScriptCoder::Store(const ScriptNode& place, const Routine& value) const
{
    return {Request(place, &CScript::EmitSetReference), value, Request(place, &CScript::EmitSetCompletion)};
}

Routine ScriptCoder::Delete(const ScriptNode& place) const
{
    return {Request(place, &CScript::EmitDeleteReference), Request(place, &CScript::EmitDeleteCompletion)};
}

QString ScriptCoder::KnownPath(const ScriptNode& clip) const
{
    return clip && IsVersion4() ? clip->GetTargetPath(&context) : QString();
}

Routine ScriptCoder::NameInClip(const ScriptNode& clip, const QString& name) const
{
    const QString path = KnownPath(clip);
    if (path.isEmpty())
        return {TargetString(clip), QString(u':' + name), StringAdd};
    return NameInPath(path, name);
}

Routine ScriptCoder::NameInClip(const ScriptNode& clip, const Routine& name) const
{
    return {NameInClip(clip, QString()), name, StringAdd};
}

Routine ScriptCoder::PathUnder(const ScriptNode& clip, const QString& relative) const
{
    if (const QString path = KnownPath(clip); !path.isEmpty())
        return Step(&CActionWriter::PushJoinedPath, NormalizeTargetPath(path), relative, QChar(u'/'));
    return {Assign(0, TargetPathValue(clip)), Step(&CActionWriter::EmitJoinRegisterBase, 0, relative, QChar(u'/'))};
}

Routine ScriptCoder::Switched(const ScriptNode& clip, const Routine& operands, const Routine& code) const
{
    return Switch(clip, operands, code, false);
}

Routine ScriptCoder::SwitchedValue(const ScriptNode& clip, const Routine& operands, const Routine& code) const
{
    return Switch(clip, operands, code, true);
}

Routine ScriptCoder::Switch(const ScriptNode& clip, const Routine& operands, const Routine& code, bool hasValue) const
{
    const QString path = KnownPath(clip);
    if (!clip || (!path.isEmpty() && !clip->TargetDiffers(context, path)))
        return {operands, code};
    const Routine enter([=, run = &context](CActionWriter&) { clip->EmitSetTargetTo(*run, path, clip); });
    const Routine inside = {operands, enter, code};
    // The way back may lie on the stack, so a value waits in a register until it has been taken.
    return {Request(clip, &CScript::SaveTarget), hasValue ? Assign(0, inside) : inside,
            Request(clip, &CScript::RestoreTarget), hasValue ? Register(0) : Routine()};
}

QString EnsureTrailingColon(const QString& path)
{
    qsizetype end = path.size();
    while (end > 0 && path[end - 1] == u':')
        --end;
    return path.first(end) + u':';
}

QString NameInPath(const QString& path, const QString& name)
{
    const QString target = NormalizeTargetPath(path);
    return target.isEmpty() ? name : EnsureTrailingColon(target) + name;
}

} // namespace zanvo
