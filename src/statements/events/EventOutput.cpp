/*
 * Writes handlers into the movie as action blocks, init blocks, button condition records and
 * function definitions. The public ways of emitting a handler lead to EmitCode, which picks the
 * wrapping and calls EmitActions; that compiles the body through EmitBody and RunPass, with a Host
 * answering the compiler's questions about the document. Outside button records, a further pass
 * then writes the frame tags once the action block is closed. The list of return jumps is shared
 * state: the Host fills it during a pass, and EmitActions clears it before compiling and patches
 * it afterwards.
 */
#include "model/DocObj.h"
#include "model/library/ContentObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/Prompts.h"
#include "script/ScriptErrors.h"
#include "script/ScriptHost.h"
#include "script/lexer/ScriptTokenStream.h"
#include "statements/events/EventKinds.h"
#include "swf/Swf.h"

namespace zanvo {

namespace {

// Opens the frame's action block, unless the caller has it open.
class ActionBlockScope {
public:
    // The state is noted before the block is begun, so with nested scopes just the outermost one
    // ends the block.
    explicit ActionBlockScope(CSwf& swf) : m_swf(swf), m_wasOpen(swf.IsActionBlockOpen()) { swf.BeginActionBlock(); }
    Q_DISABLE_COPY_MOVE(ActionBlockScope)
    ~ActionBlockScope()
    {
        if (!m_wasOpen)
            m_swf.EndActionBlock();
    }

private:
    CSwf& m_swf;
    bool m_wasOpen;
};

QString PassedValueName(qsizetype index)
{
    // Index 0 gives "_0" and index 1 gives "_1".
    return u'_' + QString::number(index);
}

ScriptScene DescribeScene(const CSceneObj& scene, bool isOnScriptTimeline)
{
    // The lambda refers to the scene itself, so the result must not outlive it.
    const auto findLabel = [&scene](const QString& label) -> std::optional<ScriptFrameLabel> {
        const FrameLabelMatch match = scene.FindFrameLabel(label);
        if (match.frame == kNoFrame)
            return std::nullopt;
        return ScriptFrameLabel{match.frame, match.unique};
    };
    // A negative frame is reported as 0, and an excluded scene as one without frames.
    return {std::max(scene.GetSwfFrame(), 0), scene.IsExcluded() ? 0 : scene.GetFrameCount(), isOnScriptTimeline,
            findLabel};
}

} // namespace

// The document as the compiler sees it from one event.
class CEventObj::Host : public ScriptHost {
public:
    // Scans that write no code pass null for the jumps; AddEndJump then answers false and nothing
    // is recorded.
    Host(const CEventObj& event, std::vector<int>* returnJumps) : m_event(event), m_returnJumps(returnJumps) {}

    QString GetOwnerPathName() const override { return m_event.GetQualifiedName(); }

    // The timeline takes its labels in the order that the movie writes its frame scripts: a label is taken when an
    // earlier frame script, or this script already, has set it.
    bool RegisterFrameLabel(const QString& label, bool isAnchor) override
    {
        const CSceneObj* timeline = m_event.FindTimelineAncestor();
        // Without a timeline there is nothing to clash with, so the label is accepted.
        if (!timeline)
            return true;
        // Done ahead of the duplicate test, so an anchor reaches the movie even when its label is
        // refused below.
        if (CDocObj* movie = timeline->GetDocObj(); movie && isAnchor && !timeline->IsSpriteObj())
            movie->AddNamedAnchor(label);
        if (m_labels.contains(label, Qt::CaseInsensitive))
            return false;
        // Noted before the timeline is asked, so a second use in this script is refused whatever
        // the timeline answers.
        m_labels.append(label);
        return !timeline->IsFrameLabelSetBefore(label, m_event);
    }

    std::optional<ScriptScene> FindScene(const QString& name) override
    {
        const CSceneObj* scene = FindSceneByName(m_event, name);
        if (!scene)
            return std::nullopt;
        const CZanvoObj* host = m_event.GetScriptHost();
        return DescribeScene(*scene, host && (host->IsSceneObj() || host->IsDocObj()));
    }

    std::unique_ptr<ScriptSound> FindSound(const QString& name) override
    {
        const CDocObj* movie = m_event.GetDocObj();
        CContentObj* item = movie ? movie->FindLibraryMedia(name) : nullptr;
        return item ? item->MakeScriptSound(m_event.FindSymbolAncestor()) : nullptr;
    }

    void RecordFSCommand(const QString& command) override
    {
        if (CDocObj* movie = m_event.GetDocObj())
            movie->RecordFSCommand(command);
    }

    void RecordUrl(const QString& url) override
    {
        if (CDocObj* movie = m_event.GetDocObj())
            movie->RecordUrl(url);
    }

    bool AddEndJump(int position) override
    {
        if (m_returnJumps)
            m_returnJumps->push_back(position);
        return m_returnJumps != nullptr;
    }

private:
    const CEventObj& m_event;
    // What this script has set so far.
    QStringList m_labels;
    std::vector<int>* m_returnJumps;
};

QString CEventObj::GetQualifiedName() const
{
    const CSymbolObj* owner = FindSymbolAncestor();
    // Without an owner the name starts with the two colons.
    return (owner ? owner->GetPathName() : QString()) + "::" + GetName();
}

void CEventObj::SetCurrentScriptName() const
{
    SetScriptErrorSource(GetQualifiedName());
}

// Common entry of the compiling passes. The name is set first so that messages can refer to this
// handler. A handler that its owner does not support, or that has no owner, is reported and not
// compiled; it counts as 0, just as a missing body does.
int CEventObj::RunPass(const std::function<int(CScriptTokenStream&, ScriptHost&)>& pass)
{
    SetCurrentScriptName();
    if (!IsSupportedByOwner()) {
        const CSymbolObj* owner = FindSymbolAncestor();
        // An earlier error is cleared so that it does not mix with this report.
        ClearScriptError();
        RaiseEventNotAllowed(GetName(), owner);
        ReportScriptErrorText({});
        return 0;
    }
    const auto stream = MakeBodyTokenStream();
    Host host(*this, &m_returnJumps);
    return stream ? pass(*stream, host) : 0;
}

int CEventObj::EmitBody(CSwf& swf)
{
    return RunPass([&](CScriptTokenStream& stream, ScriptHost& host) {
        CScriptCodeContext context = CScriptCodeContext::For(&swf, &host);
        const int count = CompileScriptStatements(stream, context);
        // An invalid script counts as 0 although some of its actions may be written already;
        // EmitActions takes that as the sign to cut them off.
        return context.valid ? count : 0;
    });
}

int CEventObj::ScanBodyPass1(CSwf* swf)
{
    return RunPass([&](auto& stream, auto& host) { return RunScriptExportPass(stream, swf, &host); });
}

int CEventObj::ScanBodyPass2(CSwf* swf)
{
    return RunPass([&](auto& stream, auto& host) { return RunScriptSoundPass(stream, swf, &host); });
}

int CEventObj::ScanBodyPass3(CSwf* swf)
{
    return RunPass([&](auto& stream, auto& host) { return RunScriptSoundCountPass(stream, swf, &host); });
}

ScriptLabelScan CEventObj::ScanLabels() const
{
    // Another script may be in the middle of compiling.
    const ScriptErrorScope quiet;
    ScriptLabelScan scan;
    // Built without RunPass, so the owner's support is not checked and no script name is set,
    // which leaves the state of a running compilation alone.
    Host host(*this, nullptr);
    if (const auto stream = MakeBodyTokenStream())
        RunScriptLabelPass(*stream, scan, &host);
    return scan;
}

int CEventObj::CountSounds() const
{
    const ScriptErrorScope quiet;
    Host host(*this, nullptr);
    const auto stream = MakeBodyTokenStream();
    return stream ? RunScriptSoundCountPass(*stream, nullptr, &host) : 0;
}

// Version 4 has no local variables: their names and old values wait on the stack while the function runs.
int CEventObj::SaveLocalVariables(CSwf& swf)
{
    QStringList names;
    RunPass([&](auto& stream, auto& host) { return RunScriptVariablePass(stream, names, &host); });
    for (const QString& name : names) {
        swf.EmitDeleteGlobalResolve();
        // Each round leaves a name and its old value on the stack. Two variables leave four
        // entries, and the result 2 tells how many assignments put them back.
        swf.PushVariableName(name);
        swf.EmitGetVariable(name);
        swf.EmitInstallDebugResolve();
    }
    return static_cast<int>(names.size());
}

void CEventObj::EmitActions(CSwf& swf, int targetLevels)
{
    // Anything pending is written first, so that it lies before `start` and survives if the
    // handler is cut off.
    swf.FlushPendingAction();
    const bool targetWasSwitched = swf.IsTargetNotDefault();
    const int start = swf.GetAlignedPosition();
    swf.TraceEventStart(GetQualifiedName());
    // Two levels give the path "../..".
    if (targetLevels > 0)
        swf.ActionSetTarget(QStringList(targetLevels, "..").join(u'/'));
    const int savedVariables = swf.GetVersion() < 5 && IsFunctionEvent() ? SaveLocalVariables(swf) : 0;

    // Cleared at this point because the pass in SaveLocalVariables uses the same list.
    m_returnJumps.clear();
    const bool compiled = EmitBody(swf) > 0;
    // The jumps land ahead of the assignments below, so a `return` still restores the saved
    // variables.
    swf.PatchAllHere(m_returnJumps);
    for (int left = savedVariables; left > 0; --left)
        swf.ActionSetVariable();
    swf.TraceEventStart("}");

    // Cuts back to the start, which removes the target switch and the saved variables along with
    // the body. A body that compiles to no actions is dropped in the same way.
    if (!compiled) {
        swf.FlushPendingAction();
        swf.TruncateTo(start);
    }
    swf.SetTargetNotDefault(targetWasSwitched);
}

void CEventObj::EmitButtonCondition(CSwf& swf, int targetLevels)
{
    const bool targetWasSwitched = swf.IsTargetNotDefault();
    const int start = swf.GetAlignedPosition();
    // Holds the place of the record's size, which is known and patched in at the end.
    swf.WriteUI16(0);
    swf.WriteUI16(static_cast<int>(m_flags));
    swf.SelectEventConstantBlock();
    const int actionsStart = swf.GetWritePosition();
    EmitActions(swf, targetLevels);
    // Measured before EndActions and the constant pool, whose bytes would make an empty handler
    // look filled.
    const bool hasActions = swf.GetWritePosition() > actionsStart;
    swf.EndActions();
    swf.WriteConstantPool(CSwf::kEventBlockKey);
    swf.SetTargetNotDefault(targetWasSwitched);

    const int size = swf.GetWritePosition() - start;
    // The size field has 16 bits and counts itself and the flags. A record of 65535 bytes still
    // fits; one of 65536 is reported and removed whole.
    const bool fits = size <= std::numeric_limits<quint16>::max();
    if (!fits)
        ReportWarning(IDS_SCRIPT_TOO_LONG(GetQualifiedName()));
    if (hasActions && fits)
        swf.PatchUI16(start, size);
    else
        swf.TruncateTo(start);
}

// Tags never go between actions.
void CEventObj::WriteFrameTags(CSwf& swf)
{
    // The block is opened again if it was open, because the caller expects to go on writing into
    // it.
    const bool blockIsOpen = swf.IsActionBlockOpen();
    swf.EndActionBlock();
    ScanBodyPass1(&swf);
    if (blockIsOpen)
        swf.BeginActionBlock();
}

// True means that the handler has a body, not that code was written: a body that fails to compile
// still gives true.
bool CEventObj::EmitCode(CSwf& swf, EventWrap wrap, int targetLevels, quint32* flagsOut)
{
    if (!HasBody())
        return false;
    switch (wrap) {
    case EventWrap::ButtonCondition:
        if (flagsOut)
            *flagsOut |= m_flags;
        EmitButtonCondition(swf, targetLevels);
        return true;
    case EventWrap::InitBlock: {
        const CSymbolObj* owner = FindSymbolAncestor();
        const CharacterId id = owner ? owner->GetPlaceInfo().spriteId : 0;
        swf.BeginInitActionBlock(id);
        EmitActions(swf, targetLevels);
        swf.EndInitActionBlock(id);
        break;
    }
    case EventWrap::ActionBlock: {
        // The scope ends before WriteFrameTags runs, so a block opened here is already closed when
        // the tags are written.
        const ActionBlockScope block(swf);
        EmitActions(swf, targetLevels);
        break;
    }
    case EventWrap::None: EmitActions(swf, targetLevels);
    }
    WriteFrameTags(swf);
    return true;
}

bool CEventObj::EmitAtFrame(CSwf& swf, int frame, int targetLevels, quint32* flagsOut)
{
    // For a frame of 0 or more a mouse handler has nothing to write and answers true.
    return frame >= 0 || EmitCode(swf, EventWrap::ButtonCondition, targetLevels, flagsOut);
}

bool CEventObj::EmitAsActionBlock(CSwf& swf)
{
    return EmitCode(swf, EventWrap::ActionBlock);
}

// Version 4 passes arguments as root variables. For arguments a and b the stack first takes both
// names with their old values; a is then set from "_0" and b from "_1" at the root, and the body
// runs. Afterwards the root variables become undefined and two assignments restore b and then a.
// From version 5 the list of names is empty and just the body is written.
bool CEventFunction::EmitFunctionVersion4(CSwf& swf)
{
    const ActionBlockScope block(swf);
    const bool isVersion4 = swf.GetVersion() < 5;
    const QStringList names = isVersion4 ? GetArgumentNames() : QStringList();
    if (isVersion4)
        swf.EmitDeleteGlobalResolve();
    for (const QString& name : names) {
        swf.PushVariableName(name);
        swf.EmitGetVariable(name);
    }
    for (qsizetype index = 0; index < names.size(); ++index) {
        swf.PushVariableName(names[index]);
        swf.EmitGetTargetVariable("/", PassedValueName(index));
        swf.EmitSetVariable();
    }
    if (isVersion4)
        swf.EmitInstallDebugResolve();
    const bool hasBody = EmitCode(swf, EventWrap::None);
    for (qsizetype index = 0; index < names.size(); ++index) {
        swf.PushTargetVariableName("/", PassedValueName(index));
        swf.PushUndefined();
        swf.EmitSetTargetVariable();
    }
    // The stack gives the pairs back in reverse order, one assignment for each argument.
    for (qsizetype left = names.size(); left > 0; --left)
        swf.EmitSetVariable();
    return hasBody;
}

bool CEventFunction::EmitFunctionDefinition(CSwf& swf)
{
    const ActionBlockScope block(swf);
    int sizePosition = 0;
    swf.BeginDefineFunction(GetFunctionName(), GetArgumentNames(), sizePosition);
    const bool targetWasSwitched = swf.IsTargetNotDefault();
    // The body starts with its target counted as the default one, whatever the code around the
    // definition has switched to; that state is put back before the definition ends.
    swf.SetTargetNotDefault(false);
    // From version 6 a function runs in the clip that defined it, which is the events sprite inside the object.
    if (targetWasSwitched && swf.GetVersion() != 5)
        swf.EmitSetTarget("..");
    // Without a body the function is still defined, with nothing of its own inside, and the answer
    // is false.
    const bool hasBody = EmitCode(swf, EventWrap::None);
    swf.SetTargetNotDefault(targetWasSwitched);
    swf.EndDefineFunction(sizePosition);
    return hasBody;
}

} // namespace zanvo
