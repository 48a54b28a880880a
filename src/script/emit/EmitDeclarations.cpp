#include "script/emit/ScriptCoder.h"
#include "script/tree/Statements.h"

#include <QScopedValueRollback>

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// Puts back what was known about names when a block ends.
class DeclarationScope {
public:
    enum class Outer { Visible, Hidden };

    DeclarationScope(CScriptCodeContext& context, Outer outer)
        : m_constants(context.constants), m_types(context.declaredTypes)
    {
        if (outer == Outer::Hidden) {
            context.constants = {};
            context.declaredTypes = {};
        }
    }

private:
    QScopedValueRollback<QHash<QString, ScriptNode>> m_constants;
    QScopedValueRollback<QHash<QString, QString>> m_types;
};

// A local name takes the place of an outer one. Asking first spares the copy of a shared table.
void Shadow(CScriptCodeContext& context, const QString& name)
{
    if (context.constants.contains(name))
        context.constants.remove(name);
    if (context.inFunction && context.declaredTypes.contains(name))
        context.declaredTypes.remove(name);
}

Routine Coerced(const ScriptCoder& code, const ScriptNode& initialValue, const QString& type)
{
    const Routine value = code.Value(initialValue);
    if (type.isEmpty() || type == ScriptType::Object || type == initialValue->GetStaticType(&code.context))
        return value;
    if (IsNumericTypeName(type))
        return code.IsNumeric(initialValue) ? value : Routine{value, 0, Add};
    if (type == ScriptType::Boolean)
        return {value, Not, Not};
    if (type == ScriptType::String)
        return {value, "", StringAdd};
    return code.IsVersion4() ? value : Routine{Variable(type), value, CastOp};
}

Routine DefaultValue(const QString& type)
{
    if (IsNumericTypeName(type))
        return type == ScriptType::Number ? Variable("NaN") : 0;
    return type == ScriptType::Boolean ? Boolean(false) : Null();
}

// A variable that exists already keeps its value.
Routine DeclareWithoutValue(const ScriptCoder& code, const QString& name, const QString& type)
{
    if (code.IsVersion4())
        return {VariableName(name), Variable(name), SetVariable};
    const Routine declare = Unwatched({VariableName(name), DefineLocal2});
    if (type.isEmpty())
        return declare;
    const Routine isDefined = {Unwatched({Variable(name), Undefined(), Equals2}), Not};
    return {declare, Unless(isDefined, {VariableName(name), DefaultValue(type), DefineLocal})};
}

} // namespace

int CScript_Var::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    const QString name = GetDeclaredName();
    if (!CheckInitialValueType(context))
        return count;
    if (m_initialValue)
        code.Write({VariableName(name), Coerced(code, m_initialValue, m_typeName),
                    code.IsVersion4() ? SetVariable : DefineLocal},
                   0);
    else
        code.Write(DeclareWithoutValue(code, name, m_typeName), 0);

    if (!RecordConstant(context, name))
        Shadow(context, name);
    RecordDeclaredType(context, name);
    return count;
}

int CScript_TellTarget::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    const Routine body([&](CActionWriter& writer) {
        const DeclarationScope declarations(context, DeclarationScope::Outer::Hidden);
        const QScopedValueRollback<ScriptHost*> elsewhere(context.host, nullptr);
        writer.BeginFunctionScope();
        m_operand2->EmitStatement(context);
        writer.EndFunctionScope();
    });
    code.Write(code.Switched(m_operand1, {}, body), 0);
    return count;
}

int CScript_With::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    ScriptCoder code(context);
    const Routine body([&](CActionWriter&) {
        const DeclarationScope declarations(context, DeclarationScope::Outer::Hidden);
        m_operand2->EmitStatement(context);
    });
    if (code.IsVersion4())
        return code.Write(code.Switched(m_operand1, {}, body), 0);
    int sizePosition = 0;
    m_operand1->EmitValue(context);
    code.swf.BeginWith(sizePosition);
    code.Write(body, 0);
    code.swf.EndWith(sizePosition);
    return count;
}

int CScript_Function::Emit(CScriptCodeContext& context) const
{
    const ScriptRecordCount count(context);
    if (context.TargetsVersionBelow(5)) {
        Fail(context, IDS_SCRIPT_SWF4_FUNCTIONS);
        return count;
    }
    CSwf& swf = *context.swf;
    const DeclarationScope declarations(context, DeclarationScope::Outer::Visible);
    const QScopedValueRollback<ScriptHost*> anywhere(context.host, nullptr);
    const QScopedValueRollback inFunction(context.inFunction, true);
    const QScopedValueRollback enumerations(context.openEnumerations, 0);

    QStringList names;
    for (const ScriptNode& parameter : m_parameters) {
        const QString name = parameter->IsId() ? parameter->GetTokenText() : QString();
        names.append(swf.QualifyVariableName(name));
        Shadow(context, name);
    }
    int sizePosition = 0;
    swf.BeginDefineFunction({}, names, sizePosition);
    const bool wasNested = swf.IsWritingObjectCode();
    swf.SetWritingObjectCode(false);
    if (wasNested && context.version != 5)
        swf.ActionSetTarget("..");
    m_body->EmitStatement(context);
    swf.SetWritingObjectCode(wasNested);
    swf.EndDefineFunction(sizePosition);
    context.stackCount = 1;
    return count;
}

} // namespace zanvo
