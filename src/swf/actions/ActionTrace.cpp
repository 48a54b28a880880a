/*
 * Appends messages to a text variable of the movie by reading it, adding the message and a
 * separator, and storing it back. A caller uses BeginTrace, pushes the message and then uses
 * EndTrace. Both ask IsTraceOutputWanted, and the answer must not change between them, or the
 * action stack loses its balance.
 */
#include "swf/actions/ActionWriter.h"

#include "swf/actions/TraceChannel.h"

namespace zanvo {

namespace {

const QString kTraceTarget = QStringLiteral("_level0");

} // namespace

bool CActionWriter::IsTraceOutputWanted() const
{
    return IsOutputEnabled() && !IsPreviewMode() && !IsMeasuring() && (IsPlainOutput() || m_options.includeTracing);
}

int CActionWriter::BeginTrace()
{
    if (!IsTraceOutputWanted())
        return 0;
    const int pushed = PushTargetVariableName(kTraceTarget, kTraceVariable);
    return pushed + PrepareStoreRegister(0);
}

int CActionWriter::EndTrace()
{
    // BeginTrace wrote nothing in this case, so only the message value is there to be dropped.
    if (!IsTraceOutputWanted())
        return ActionPop();
    const RecordCount count(*this);
    PushString(kTraceSeparator);
    ActionStringAdd();
    // The old text is read only now, because the message expression may itself have traced.
    if (IsVersion4())
        SetRegister(0);
    EmitGetTargetVariable(kTraceTarget, kTraceVariable);
    // The old text must lie under the message for StringAdd. Version 4 has no StackSwap, so there
    // the message waits in register 0, whose name BeginTrace pushed.
    if (IsVersion4())
        PushRegister(0);
    else
        ActionStackSwap();
    ActionStringAdd();
    EmitSetTargetVariable();
    return count;
}

int CActionWriter::TraceStart(const QString& message)
{
    if (!m_options.scriptTracing || !IsTraceOutputWanted())
        return 0;
    const RecordCount count(*this);
    // These records do not depend on the target, so a pending restore can go on waiting.
    const bool pendingRestore = std::exchange(m_context.targets.pendingRestore, false);
    PushTargetVariableName(kTraceTarget, kTraceVariable);
    // The texts added below are constants that cannot trace anything themselves, so the old text
    // can be read first and no swap is needed.
    EmitGetTargetVariable(kTraceTarget, kTraceVariable);
    for (const QString& text : {message, kTraceSeparator}) {
        PushString(text);
        ActionStringAdd();
    }
    EmitSetTargetVariable();
    m_context.targets.pendingRestore = pendingRestore;
    return count;
}

int CActionWriter::TraceScriptStart(const QString& text)
{
    return TraceStart(kTraceScriptPrefix + text);
}

int CActionWriter::TraceEventStart(const QString& text)
{
    return TraceStart(kTraceEventPrefix + text);
}

int CActionWriter::ClearTraceBuffer()
{
    const RecordCount count(*this);
    if (IsPlainOutput()) {
        PushTargetVariableName(QStringLiteral("/"), kTraceVariable);
        PushString({});
        EmitSetTargetVariable();
    }
    return count;
}

} // namespace zanvo
