/*
 * Interprets action code. ExecuteUntil repeats ExecuteAction, which decodes one action, moves
 * `position` past it and calls the dialect's handler; the handler then works through this context
 * on the engine's operand stack, the target and the variables. Jumps change `position`, and ending
 * the list only sets a flag that the loop checks. Variable names go through the scopes first and
 * then to the timeline of the current target.
 */
#include "player/script/ScriptContext.h"

#include "player/script/TargetPaths.h"
#include "player/script/Variables.h"

#include <QtEndian>

namespace zanvo {
namespace {

// A name in the slash syntax names a variable of a timeline, which no object or function around the code can hold.
bool IsTimelinePath(const QByteArray& name)
{
    // "/a" and "a:x" qualify, while a dotted name such as "a.x" does not and is still looked for
    // in the scopes.
    return name.startsWith('/') || name.contains(':');
}

constexpr int kMaxArguments = 1024;
constexpr int kLengthFieldSize = 2;

} // namespace

ScriptContext::ScriptContext(ScriptEngine& engine) : engine(engine) {}

ScriptContext::~ScriptContext() = default;

void ScriptContext::ExecuteActionList(QByteArray code, PlacedObject* clip)
{
    // What belongs to one list is reset here, while constants and registers stay for the next list
    // that the same context runs.
    m_code = std::move(code);
    m_clip = clip;
    m_hasEnded = false;
    m_actionsToSkip = 0;
    position = 0;
    ResetTarget();
    ExecuteUntil(int(m_code.size()));
}

void ScriptContext::ExecuteActionList(const ActionList& list, PlacedObject* clip)
{
    // The bytes are copied, so the running code does not depend on the storage of the list.
    ExecuteActionList(QByteArrayView(list.code.Rest()).toByteArray(), clip);
}

void ScriptContext::ExecuteUntil(int end)
{
    // Keeps a block whose stated end lies beyond the code from reading past the last byte.
    end = std::min(end, int(m_code.size()));
    const int start = position;
    while (position >= start && position < end && !m_hasEnded && !engine.IsInterrupted())
        ExecuteAction();
}

void ScriptContext::ExecuteAction()
{
    // For an action with a payload at position 10, the length is read from 11 and 12. A length of
    // 4 puts the operands at 13 to 16 and the next action at 17.
    const auto code = ActionCode(m_code.at(position++));
    int length = 0;
    if (HasPayload(code)) {
        if (m_code.size() - position < kLengthFieldSize)
            return EndList();
        length = qFromLittleEndian<uint16_t>(m_code.constData() + position);
        position += kLengthFieldSize;
    }
    if (code == ActionCode::End || length > m_code.size() - position)
        return EndList();
    operands = SwfReader({reinterpret_cast<const uint8_t*>(m_code.constData()) + position, size_t(length)});
    // Moves on before the handler runs, so that jumps count from the next action and TakeCode gets
    // the bytes behind this one.
    position += length;

    // Skipped actions are still decoded, because the count is in actions and their sizes differ.
    if (m_actionsToSkip > 0) {
        --m_actionsToSkip;
    } else {
        if (engine.TracesActions())
            TraceTargetChange();
        if (const ActionHandler handler = engine.Dialect().actions[size_t(code)])
            handler(*this);
    }
    // Skipped actions and those without a handler count too, so a loop made of them also reaches
    // the limit.
    engine.CountAction();
}

void ScriptContext::TraceTargetChange()
{
    PlacedObject* target = GetTarget();
    if (!target || target == m_tracedTarget)
        return;
    m_tracedTarget = target;
    engine.TraceActionLine(FormatText(u"TARGET=\"%s\"", Insert(target->TargetPathText())));
}

void ScriptContext::Jump(int offset)
{
    // From position 5, an offset of -8 would lead to -3 and ends the list. A jump past the end is
    // let through, and the loop in ExecuteUntil stops there.
    if (position + offset < 0)
        EndList();
    else
        position += offset;
}

QByteArray ScriptContext::TakeCode(int size)
{
    QByteArray code = m_code.mid(position, size);
    // Advances by what was actually taken, which is less than `size` when the code ends early.
    position += int(code.size());
    return code;
}

void ScriptContext::SetTarget(PlacedObject* target)
{
    m_target = target;
    // Kept apart from the pointer, so that a target that is null or has been removed does not fall
    // back to the clip.
    m_hasTarget = true;
}

void ScriptContext::ResetTarget()
{
    m_target = nullptr;
    m_hasTarget = false;
}

PlacedObject* ScriptContext::ResolveTarget(const QByteArray& path)
{
    if (path.isEmpty())
        return GetTarget();
    PlacedObject* found = FindTarget(engine, GetTarget(), path, false);
    if (!found)
        engine.ReportMissingTarget(GetTarget(), path);
    return found;
}

std::optional<ScriptValue> ScriptContext::FindInScopes(const QByteArray& name) const
{
    if (IsTimelinePath(name))
        return {};
    for (ScriptScope* link = scope.get(); link; link = link->outer.get()) {
        if (std::optional<ScriptValue> value = link->Find(name))
            return value;
    }
    return {};
}

std::optional<ScriptValue> ScriptContext::ReadVariable(const QByteArray& name, bool quiet)
{
    if (std::optional<ScriptValue> value = FindInScopes(name))
        return value;
    if (engine.HasObjects()) {
        // Checked after the scopes, so a local variable can hide a marker. Marker names must match
        // exactly, whereas "this" follows the case rule of the version.
        for (const MarkerClass& marker : engine.Dialect().markers) {
            if (name == marker.name)
                return marker.Value();
        }
        if (name == "m_pPlayer" || engine.NamesEqual(name, "this")) {
            if (thisObject)
                return thisObject->Reference();
            // Without an object of its own, `this` is the clip that the code belongs to, even if
            // the target has been changed.
            if (m_clip)
                return engine.ObjectForDisplayObject(*m_clip).Reference();
        }
    }
    return GetVariable(engine, GetTarget(), name, {.quiet = quiet});
}

void ScriptContext::WriteVariable(const QByteArray& name, const ScriptValue& value)
{
    // The innermost scope that accepts the assignment ends the search. If none does, the value
    // goes to the target's timeline; no new local is made here.
    for (ScriptScope* link = IsTimelinePath(name) ? nullptr : scope.get(); link; link = link->outer.get()) {
        if (link->Assign(name, value))
            return;
    }
    SetVariable(engine, GetTarget(), name, value);
}

QByteArray ScriptContext::PopName()
{
    ScriptValue value = Pop();
    return value.type == ValueType::Boolean ? engine.ValueToText(value) : std::move(value.text);
}

QByteArray ScriptContext::PopText()
{
    return engine.Dialect().standardObjects ? engine.TextOf(Pop()) : engine.PlainText(PopName());
}

std::vector<ScriptValue> ScriptContext::PopArguments(const QByteArray& callee, int valuesEach)
{
    // Widened before multiplying, since a large count of pairs would overflow an int. A negative
    // count gives no arguments, and the first argument is the one on top of the stack.
    const int64_t count = int64_t(PopInteger()) * valuesEach;
    std::vector<ScriptValue> arguments(std::clamp<int64_t>(count, 0, kMaxArguments));
    for (ScriptValue& argument : arguments)
        argument = Pop();
    if (count > kMaxArguments) {
        // With a count of 1500, 1024 values are kept and up to 476 more are popped, so that the
        // stack is left as the caller expects. Stopping at an empty stack keeps a huge count from
        // looping on.
        for (int64_t dropped = kMaxArguments; dropped < count && !engine.GetStack().empty(); ++dropped)
            Pop();
        Warn(&ScriptEngine::ReportTooManyArguments, callee);
    }
    return arguments;
}

void ScriptContext::Warn(ScriptReport report, const QByteArray& subject)
{
    (engine.*report)(GetTarget(), subject);
}

} // namespace zanvo
