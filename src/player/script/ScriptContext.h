#pragma once

#include "platform/StringTable.h"
#include "player/display/PlacedObject.h"
#include "player/script/ScriptEngine.h"

namespace zanvo {

// The state of running code: of the queued lists of one run, of a called frame or of one function call.
// Action handlers work on it.
class ScriptContext {
public:
    static constexpr int kRegisterCount = 5;

    explicit ScriptContext(ScriptEngine& engine);
    ~ScriptContext();

    // Runs a list for a clip, which is also its first target.
    void ExecuteActionList(QByteArray code, PlacedObject* clip);
    void ExecuteActionList(const ActionList& list, PlacedObject* clip);
    // Runs the actions from `position` on for as long as it stays between there and `end` and nothing ends the list.
    void ExecuteUntil(int end);
    void EndList() { m_hasEnded = true; }
    void ResumeList() { m_hasEnded = false; }
    bool HasEnded() const { return m_hasEnded; }
    void Jump(int offset);
    void SkipActions(int count) { m_actionsToSkip = count; }
    // Takes the code that follows the current action as data.
    QByteArray TakeCode(int size);

    // The clip that the code belongs to, and the one that it acts on. Either is null once it has been removed.
    PlacedObject* GetClip() const { return m_clip; }
    PlacedObject* GetTarget() const { return m_hasTarget ? m_target : m_clip; }
    void SetTarget(PlacedObject* target);
    void ResetTarget();
    // An empty path is the current target; one that names nothing is reported.
    PlacedObject* ResolveTarget(const QByteArray& path);

    // Through the scopes, then by path from the current target.
    std::optional<ScriptValue> ReadVariable(const QByteArray& name, bool quiet = false);
    void WriteVariable(const QByteArray& name, const ScriptValue& value);
    std::optional<ScriptValue> FindInScopes(const QByteArray& name) const;

    QByteArray ReadText() { return operands.ReadString().toByteArray(); }
    ScriptValue Pop() { return engine.Pop(); }
    double PopNumber() { return engine.ValueToNumber(Pop()); }
    int PopInteger() { return TruncateToInt32(PopNumber()); }
    // Booleans are spelled out; the second form also spells out objects.
    QByteArray PopName();
    QByteArray PopText();
    // Pops a count and then that many values (or pairs).
    std::vector<ScriptValue> PopArguments(const QByteArray& callee, int valuesEach = 1);
    void Push(ScriptValue value) { engine.Push(std::move(value)); }
    void PushNumber(double number) { Push(ScriptValue::Number(number)); }
    void PushBoolean(bool truth) { Push(engine.Boolean(truth)); }
    void PushString(QByteArray text) { Push(ScriptValue::String(std::move(text))); }

    void Warn(ScriptReport report, const QByteArray& subject);

    // A line for an action with an effect outside the stack.
    template <class... Args>
    void TraceAction(QStringView format, const Args&... args)
    {
        if (engine.TracesActions())
            engine.TraceActionLine(FormatText(format, Insert(args)...) +
                                   (engine.TracesStack() ? engine.ListStack() : QString()));
    }
    // A line for the stack trace only; the last "%s" of the format is the stack.
    template <class... Args>
    void TraceStack(QStringView format, const Args&... args)
    {
        if (engine.TracesStack())
            engine.TraceActionLine(FormatText(format, Insert(args)..., engine.ListStack()));
    }

    ScriptEngine& engine;
    // The operands of the current action.
    SwfReader operands;
    // Where the next action starts.
    int position = 0;
    std::array<std::optional<ScriptValue>, kRegisterCount> registers;
    ConstantPool constants;
    SObjectInstance* thisObject = nullptr;
    // The innermost scope, and that of the running function; both are null in a frame's or a button's code.
    std::shared_ptr<ScriptScope> scope;
    std::shared_ptr<LocalScope> locals;
    ScriptValue returnValue;

private:
    template <class T>
    auto Insert(const T& argument)
    {
        if constexpr (std::is_same_v<T, ScriptValue>)
            return Insert(argument.text);
        else if constexpr (std::is_same_v<T, QByteArray>)
            return engine.ToWide(engine.PlainText(argument));
        else
            return argument;
    }
    void ExecuteAction();
    void TraceTargetChange();

    QByteArray m_code;
    WeakPtr<PlacedObject> m_clip;
    WeakPtr<PlacedObject> m_target;
    WeakPtr<PlacedObject> m_tracedTarget;
    bool m_hasTarget = false;
    bool m_hasEnded = false;
    int m_actionsToSkip = 0;
};

} // namespace zanvo
