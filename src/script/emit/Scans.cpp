#include "script/ScriptHost.h"
#include "script/emit/calls/CallSite.h"
#include "script/tree/Access.h"
#include "script/tree/BinaryOperators.h"
#include "script/tree/FrameCommands.h"
#include "script/tree/Statements.h"
#include "swf/Swf.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

void ScanAll(CScriptCodeContext& context, std::initializer_list<ScriptNode> parts)
{
    for (const ScriptNode& part : parts) {
        if (part)
            part->Scan(context);
    }
}

// A stop or a jump that may not happen, or happens to another clip, tells nothing about the timeline.
void ScanUncertain(CScriptCodeContext& context, std::initializer_list<ScriptNode> parts)
{
    const QScopedValueRollback stops(context.callsStop);
    const QScopedValueRollback navigates(context.callsFrameNavigation);
    ScanAll(context, parts);
}

// Counts and defines the sound. Null when there is nothing more to write for it in this pass.
std::unique_ptr<ScriptSound> UseSound(const CScript& command, const ScriptNode& nameNode, CScriptCodeContext& context)
{
    if (!nameNode || context.pass == ScriptPass::Label || context.pass == ScriptPass::Variable)
        return nullptr;
    const QString name = nameNode->EvaluateWithoutScope(context).ToString();
    std::unique_ptr<ScriptSound> sound = context.owner ? context.owner->FindSound(name) : nullptr;
    if (!sound) {
        if (context.pass == ScriptPass::Export) {
            RaiseSoundNotFound(name);
            command.Failed(context);
        }
        return nullptr;
    }
    ++context.foundCount;
    if (!context.swf)
        return nullptr;
    sound->WriteDefinition(*context.swf);
    return context.pass == ScriptPass::SoundCount ? nullptr : std::move(sound);
}

// A scan answers what it has found: labels, sounds or declarations.
int RunPass(const CScript& root, CScriptCodeContext& context, ScriptPass pass)
{
    context.pass = pass;
    const int found = context.foundCount;
    root.Scan(context);
    return context.foundCount - found;
}

} // namespace

int CScript::RunExportPass(CScriptCodeContext& context) const
{
    return RunPass(*this, context, ScriptPass::Export);
}

int CScript::RunSoundPass(CScriptCodeContext& context) const
{
    return RunPass(*this, context, ScriptPass::Sound);
}

int CScript::RunSoundCountPass(CScriptCodeContext& context) const
{
    return RunPass(*this, context, ScriptPass::SoundCount);
}

int CScript::RunLabelPass(CScriptCodeContext& context) const
{
    return RunPass(*this, context, ScriptPass::Label);
}

int CScript::RunVariablePass(CScriptCodeContext& context) const
{
    return RunPass(*this, context, ScriptPass::Variable);
}

void CScript_PreloadContent::Scan(CScriptCodeContext& context) const
{
    if (context.pass == ScriptPass::Label) {
        context.usesPreload = true;
    } else if (context.pass == ScriptPass::Export) {
        if (context.swf)
            context.swf->SetPreloadFrameToCurrent();
        ++context.foundCount;
    }
}

void CScript_SetLabel::Scan(CScriptCodeContext& context) const
{
    if (!IsComplete() || (context.pass != ScriptPass::Export && context.pass != ScriptPass::Label))
        return;
    const QString label = m_label->EvaluateWithoutScope(context).ToString();
    ++context.foundCount;
    if (context.pass == ScriptPass::Label)
        return context.labels.append(label);
    if (CSwf* swf = context.swf) {
        swf->BeginTag(TagCode::FrameLabel);
        swf->WriteString(label);
        if (m_anchor)
            swf->WriteUI8(1);
        swf->EndTag();
    }
    if (context.owner && !context.owner->RegisterFrameLabel(label, m_anchor)) {
        RaiseDuplicateFrameLabel(label);
        Failed(context);
    }
}

void CScript_StopSound::Scan(CScriptCodeContext& context) const
{
    if (const auto sound = UseSound(*this, m_sound, context))
        sound->WriteStop(*context.swf, context.pass == ScriptPass::Export);
}

void CScript_PlaySound::Scan(CScriptCodeContext& context) const
{
    const auto option = [&](std::size_t index, const CZSValue& absent) {
        const ScriptNode argument = GetArgument(index);
        return argument ? argument->EvaluateWithoutScope(context) : absent;
    };
    if (const auto sound = UseSound(*this, GetArgument(0), context)) {
        sound->WriteStart(*context.swf, {.withTag = context.pass == ScriptPass::Export,
                                         .noRestart = option(1, false).ToBool(),
                                         .volume = option(2, 100).ToNumber(),
                                         .loops = option(3, 1).ToInt(),
                                         .fadeIn = option(4, false).ToBool(),
                                         .fadeOut = option(5, false).ToBool(),
                                         .effect = FindSoundEffect(option(6, u"").ToString())});
    }
}

void CScript_Var::Scan(CScriptCodeContext& context) const
{
    if (context.pass != ScriptPass::Variable || !IsComplete())
        return;
    const QString name = GetDeclaredName();
    ++context.foundCount;
    if (std::ranges::none_of(context.variables,
                             [&](const QString& known) { return ScriptNamesEqualIn(known, name, &context); }))
        context.variables.append(name);
}

// The scans see the name of a call, never its arguments.
void CScript_Method::Scan(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return;
    const QString name = GetCalleeName();
    context.callsStop |= ScriptNamesEqualIn(name, u"stop", &context);
    context.callsFrameNavigation |= FrameNavigationCommands().Find(name, context) != nullptr;
    context.stackCount = 1;
}

void CScript_PureBinary::Scan(CScriptCodeContext& context) const
{
    ScanAll(context, {m_operand1, m_operand2});
}

void CScript_Assign::Scan(CScriptCodeContext& context) const
{
    ScanAll(context, {m_operand1, m_operand2});
}

// Only one of the two values is computed, so what either calls tells nothing for certain.
void CScript_Conditional::Scan(CScriptCodeContext& context) const
{
    ScanUncertain(context, {m_operand1, m_operand2, m_operand3});
}

void CScript_Semicolon::Scan(CScriptCodeContext& context) const
{
    for (const ScriptNode& item : m_items)
        ScanAll(context, {item});
}

void CScript_If::Scan(CScriptCodeContext& context) const
{
    ScanUncertain(context, {m_operand2});
}

void CScript_IfElse::Scan(CScriptCodeContext& context) const
{
    for (const Clause& clause : m_clauses)
        ScanUncertain(context, {clause.condition, clause.body});
}

void CScript_Switch::Scan(CScriptCodeContext& context) const
{
    for (const Entry& entry : m_entries)
        ScanUncertain(context, {entry.caseValue, entry.statement});
}

void CScript_While::Scan(CScriptCodeContext& context) const
{
    ScanUncertain(context, {m_operand2});
}

void CScript_DoWhile::Scan(CScriptCodeContext& context) const
{
    ScanUncertain(context, {m_operand1});
}

void CScript_For::Scan(CScriptCodeContext& context) const
{
    ScanUncertain(context, {m_operand1, m_operand2, m_operand3, m_operand4});
}

void CScript_ForIn::Scan(CScriptCodeContext& context) const
{
    ScanUncertain(context, {m_operand2, m_operand3});
}

void CScript_Try::Scan(CScriptCodeContext& context) const
{
    ScanAll(context, {m_tryBody});
    for (const auto& clause : m_catches)
        ScanAll(context, {clause->GetBody()});
    ScanAll(context, {m_finallyBody});
}

void CScript_TellTarget::Scan(CScriptCodeContext& context) const
{
    ScanUncertain(context, {m_operand2});
}

void CScript_With::Scan(CScriptCodeContext& context) const
{
    ScanUncertain(context, {m_operand2});
}

} // namespace zanvo
