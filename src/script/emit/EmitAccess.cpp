#include "script/emit/ScriptCoder.h"
#include "script/tree/Access.h"
#include "script/tree/Names.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

Routine Index(const ScriptCoder& code, const CScript_Subscript& subscript)
{
    return Routine([code, &subscript](CActionWriter&) {
        const ScriptNodes& indexes = subscript.GetArguments();
        if (indexes.empty())
            subscript.Fail(code.context, IDS_SCRIPT_UNEXPECTED_AFTER, "]", "[");
        for (const ScriptNode& index : indexes) {
            if (&index == &indexes.back())
                index->EmitValue(code.context);
            else
                index->EmitStatement(code.context);
        }
    });
}

// Version 4 has no arrays: an element is a variable or a clip with a name such as "a[3]".
Routine ElementName(const ScriptCoder& code, const CScript_Subscript& subscript)
{
    if (const QString path = subscript.GetTargetPath(&code.context); !path.isEmpty())
        return path;
    const ScriptNode& array = subscript.GetOperand1();
    const Routine opening =
        array->IsId() ? QString(array->GetTokenText() + u'[') : Routine{code.TargetString(array), "[", StringAdd};
    return {opening, Index(code, subscript), StringAdd, "]", StringAdd};
}

} // namespace

void CScript_Dot::Emit(CScriptCodeContext& context) const
{
    m_operand2->EmitInTarget(context, m_operand1);
}

void CScript_Dot::EmitInTarget(CScriptCodeContext& context, const ScriptNode& object) const
{
    m_operand2->EmitInTarget(context, Qualify(object, m_operand1));
}

void CScript_Dot::EmitReference(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const
{
    m_operand2->EmitReference(context, access, Qualify(object, m_operand1));
}

void CScript_Dot::EmitCompletion(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const
{
    m_operand2->EmitCompletion(context, access, Qualify(object, m_operand1));
}

ScriptNode CScript_Dot::PinPlace(CScriptCodeContext& context, const ScriptNode& object) const
{
    return m_operand2->PinPlace(context, Qualify(object, m_operand1));
}

void CScript_Dot::EmitTargetString(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    const QChar slash = u'/';
    if (const QString path = GetTargetPath(&context); !path.isEmpty()) {
        code.Write(Step(&CActionWriter::PushTargetPathString, path));
    } else if (const QString member = m_operand2->GetTargetPath(&context); code.IsVersion4() && !member.isEmpty()) {
        code.Write(code.PathUnder(m_operand1, member));
    } else if (m_operand2->IsDot()) {
        const auto& rest = static_cast<const CScript_Dot&>(*m_operand2);
        CScript_Dot(Qualify(m_operand1, rest.m_operand1), rest.m_operand2).EmitTargetString(context);
    } else if (!code.IsVersion4() || !dynamic_cast<const CScript_Subscript*>(m_operand2.get())) {
        EmitValue(context);
    } else if (const QString base = code.KnownPath(m_operand1); !base.isEmpty()) {
        code.Write({Assign(0, code.TargetString(m_operand2)), Step(&CActionWriter::EmitJoinConstBase, base, 0, slash)});
    } else {
        code.Write({Load({code.TargetPathValue(m_operand1), code.TargetString(m_operand2)}),
                    Step(&CActionWriter::EmitJoinRegisterPaths, 0, 1, slash)});
    }
}

void CScript_Subscript::Emit(CScriptCodeContext& context) const
{
    EmitInTarget(context, nullptr);
}

void CScript_Subscript::EmitInTarget(CScriptCodeContext& context, const ScriptNode& object) const
{
    EmitReference(context, ScriptAccess::Get, object);
    EmitCompletion(context, ScriptAccess::Get, object);
}

void CScript_Subscript::EmitReference(CScriptCodeContext& context, ScriptAccess, const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (!code.IsVersion4())
        code.Write({code.Value(Qualify(object, m_operand1)), Index(code, *this)}, 2);
    else if (IsClipWord(*m_operand1, &context))
        code.Write(code.NameInClip(Qualify(object, m_operand1), Index(code, *this)));
    else
        code.Write(object ? code.NameInClip(object, ElementName(code, *this)) : ElementName(code, *this));
}

void CScript_Subscript::EmitCompletion(CScriptCodeContext& context, ScriptAccess access, const ScriptNode&) const
{
    CScript::EmitCompletion(context, access, m_operand1);
}

ScriptNode CScript_Subscript::PinPlace(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptCoder code(context);
    if (code.IsVersion4())
        return CScript::PinPlace(context, object);
    code.Write(Load({code.Value(Qualify(object, m_operand1)), Index(code, *this)}), 0);
    return std::make_shared<CScript_Subscript>(MakeRegisterNode(0), ScriptNodes{MakeRegisterNode(1)});
}

void CScript_Subscript::EmitTargetString(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    if (!code.IsVersion4())
        EmitValue(context);
    else if (!IsClipWord(*m_operand1, &context) || !GetTargetPath(&context).isEmpty())
        code.Write(ElementName(code, *this));
    else if (m_operand1->IsVariable())
        code.Write(Index(code, *this));
    else
        code.Write({Assign(0, Index(code, *this)),
                    Step(&CActionWriter::EmitJoinConstBase, code.KnownPath(m_operand1), 0, QChar(u'/'))});
}

void CScript_Eval::Emit(CScriptCodeContext& context) const
{
    ScriptCoder code(context);
    code.Write({code.Value(m_operand1), GetVariable});
}

void CScript_Eval::EmitTargetString(CScriptCodeContext& context) const
{
    if (context.TargetsVersionBelow(5))
        m_operand1->EmitValue(context);
    else
        EmitValue(context);
}

void CScript_Eval::EmitReference(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const
{
    m_operand1->CScript::EmitReference(context, access, object);
}

} // namespace zanvo
