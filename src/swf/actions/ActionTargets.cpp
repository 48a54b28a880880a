/*
 * Keeps track of the clip that actions apply to while nested levels switch it and switch back.
 * Ending a level writes no restore but leaves one pending; the next record begun writes it, unless
 * EmitSetTarget or the end of another level makes it needless first. The list of levels holds at
 * least one entry, the last being the target of the innermost level. A target known only at run
 * time is marked by a question mark.
 */
#include "swf/actions/ActionWriter.h"

#include "platform/names/ClipProperties.h"
#include "platform/names/TargetPath.h"

namespace zanvo {

void CActionWriter::ResetTargets()
{
    m_openPushEnd.reset();
    m_context.targets = {.current = GetCurrentTarget()};
}

void CActionWriter::PushLevel()
{
    m_context.targets.levels.push_back(QString(GetLevelTarget()));
}

void CActionWriter::PopLevel()
{
    if (m_context.targets.levels.size() > 1)
        m_context.targets.levels.pop_back();
}

void CActionWriter::OpenLevel()
{
    // The path is read while the outer target is still in force, and it stays on the action stack
    // until ActionSetTarget2 or a Pop consumes it.
    if (IsLevelTargetRuntime())
        EmitGetOwnProperty(kPropertyTarget);
    PushLevel();
}

void CActionWriter::LeaveLevelUnrestored()
{
    PopLevel();
    if (IsLevelTargetRuntime())
        ActionPop();
}

void CActionWriter::SetCurrentTarget(const QString& target)
{
    m_context.targets.current = target;
    SetLevelTarget(target);
}

void CActionWriter::RestoreOuterTarget()
{
    TargetState& state = m_context.targets;
    // Cleared first, because the records written below flush pending work again and would
    // otherwise come back here.
    state.pendingRestore = false;
    const bool wasRuntime = IsCurrentTargetRuntime();
    const QString inner = GetCurrentTarget();
    PopLevel();
    if (IsLevelTargetRuntime())
        ActionSetTarget2();
    else if (wasRuntime || inner != GetLevelTarget())
        ActionSetTarget(GetLevelTarget());
    if (std::exchange(state.pendingLevelPush, false))
        OpenLevel();
}

int CActionWriter::ActionSetTarget(const QString& path)
{
    const QString target = NormalizeTargetPath(path);
    const int count = EmitAction(ActionCode::SetTarget, [&] { WriteString(target); });
    // Tracked only after the record, because beginning it may first write a pending restore that
    // changes the levels.
    if (IsOutputEnabled())
        SetCurrentTarget(target);
    SetTargetNotDefault(!target.isEmpty());
    return count;
}

int CActionWriter::ActionSetTarget2()
{
    const int count = EmitAction(ActionCode::SetTarget2);
    if (IsOutputEnabled())
        SetCurrentTargetRuntime();
    SetTargetNotDefault(true);
    return count;
}

int CActionWriter::BeginTargetLevel()
{
    if (!IsOutputEnabled())
        return 0;
    const RecordCount count(*this);
    TargetState& state = m_context.targets;
    if (state.pendingLevelPush)
        FlushPendingAction();
    // The restore is still waiting, so the new level waits behind it until RestoreOuterTarget
    // opens it or EmitSetTarget reuses the old one.
    if (state.pendingRestore)
        state.pendingLevelPush = true;
    else
        OpenLevel();
    return count;
}

// If an inner level has ended and its restore is still waiting, that restore is dropped and a
// single one remains for this level. Its flag has to be false before the Pop record begins, or the
// flush there would write it after all.
int CActionWriter::EndTargetLevel()
{
    if (!IsOutputEnabled())
        return 0;
    const RecordCount count(*this);
    TargetState& state = m_context.targets;
    // A level that never got to open needs no closing.
    if (!std::exchange(state.pendingLevelPush, false) && std::exchange(state.pendingRestore, false))
        LeaveLevelUnrestored();
    state.pendingRestore = true;
    return count;
}

int CActionWriter::EmitSetTarget(const QString& rawPath)
{
    if (!IsOutputEnabled())
        return 0;
    const RecordCount count(*this);
    TargetState& state = m_context.targets;
    const QString path = NormalizeTargetPath(rawPath);

    // The level that just ended is reused for the new switch, starting again from the outer target.
    const bool wasPending = state.pendingRestore;
    if (wasPending) {
        PopLevel();
        PushLevel();
    }
    const auto absorbRestore = [&] { state.pendingRestore = state.pendingLevelPush = false; };

    // A path that stands by itself needs one record: after /a has ended under an empty outer
    // target, a switch to /b writes only /b and not the restore.
    const bool needsNoBase = !state.notDefault || (wasPending && GetLevelTarget().isEmpty()) || path.isEmpty() ||
                             path.startsWith(u"_level", Qt::CaseInsensitive);
    if (needsNoBase) {
        absorbRestore();
        ActionSetTarget(path);
    } else if (IsLevelTargetRuntime()) {
        EmitGetProperty(path, kPropertyTarget);
        ActionSetTarget2();
    } else if (const QString fullPath = SplitLevelTarget(GetLevelTarget(), path, u'/'); fullPath == state.current) {
        // The restore was never written, so a switch from /a to /a again needs no record; only the
        // target of the new level is noted.
        SetLevelTarget(fullPath);
        absorbRestore();
    } else {
        ActionSetTarget(fullPath);
    }
    return count;
}

bool CActionWriter::IsTargetDifferent(const QString& path) const
{
    const TargetState& state = m_context.targets;
    const bool hasOuter = state.pendingRestore && state.levels.size() > 1;
    const QString& expected = hasOuter ? state.levels[state.levels.size() - 2] : GetLevelTarget();
    return SplitLevelTarget(GetLevelTarget(), NormalizeTargetPath(path), u'/') != expected;
}

} // namespace zanvo
