/*
 * Builds action sequences as closures that write nothing until they are given a writer. Each
 * routine captures its parts by value, so it may outlive the expressions it was made from, and a
 * composite one writes its parts in order. EmitRoutine is the writer's way in.
 */
#include "swf/actions/Routine.h"

#include "swf/actions/ActionWriter.h"

namespace zanvo {

Routine::Routine(int value) : m_write([value](CActionWriter& writer) { writer.PushInteger(value); }) {}

Routine::Routine(double value) : m_write([value](CActionWriter& writer) { writer.PushDouble(value); }) {}

Routine::Routine(const QString& text) : m_write([text](CActionWriter& writer) { writer.PushString(text); }) {}

Routine::Routine(ActionCode code) : m_write([code](CActionWriter& writer) { writer.EmitAction(code); }) {}

// The steps are copied into a vector because the array behind an initializer list dies with the
// calling expression, while the closure lives on.
Routine::Routine(std::initializer_list<Routine> steps)
    : m_write([steps = std::vector(steps)](CActionWriter& writer) {
          for (const Routine& step : steps)
              step.Write(writer);
      })
{
}

void Routine::Write(CActionWriter& writer) const
{
    // A default-made routine holds no function, and calling it would throw, so it writes nothing
    // and can serve as an empty branch.
    if (m_write)
        m_write(writer);
}

int CActionWriter::EmitRoutine(const Routine& routine)
{
    const RecordCount count(*this);
    routine.Write(*this);
    return count;
}

namespace routine {

namespace {

Routine Store(int number, const Routine& value, int (CActionWriter::*store)(int))
{
    return Routine([=](CActionWriter& writer) {
        // The writer must hear of the register before the value is written, and the same number
        // goes to the store after it.
        writer.PrepareStoreRegister(number);
        value.Write(writer);
        (writer.*store)(number);
    });
}

int WriteBranch(CActionWriter& writer, const Routine& condition)
{
    int jump = kNoJump;
    condition.Write(writer);
    writer.ActionIf(jump);
    return jump;
}

} // namespace

Routine Register(int number)
{
    return Routine([=](CActionWriter& writer) { writer.PushRegister(number); });
}

Routine Assign(int number, const Routine& value)
{
    return Store(number, value, &CActionWriter::SetRegister);
}

Routine AssignAndKeep(int number, const Routine& value)
{
    return Store(number, value, &CActionWriter::StoreRegister);
}

// The branch is taken when the condition is true, so the false part comes first: condition, branch
// to T, false part, jump to end, T, true part, end. EmitElse turns the pending jump into the one
// over the true part.
Routine IfElse(const Routine& condition, const Routine& whenTrue, const Routine& whenFalse)
{
    return Routine([=](CActionWriter& writer) {
        int jump = WriteBranch(writer, condition);
        whenFalse.Write(writer);
        writer.EmitElse(jump);
        whenTrue.Write(writer);
        writer.PatchJumpHere(jump);
    });
}

Routine Unless(const Routine& condition, const Routine& body)
{
    return Routine([=](CActionWriter& writer) {
        const int jump = WriteBranch(writer, condition);
        body.Write(writer);
        writer.PatchJumpHere(jump);
    });
}

// The condition is written inside the loop and ahead of the body, so a condition that is true at
// once runs the body zero times.
Routine Until(const Routine& condition, const Routine& body)
{
    return Routine([=](CActionWriter& writer) {
        writer.BeginLoop();
        condition.Write(writer);
        writer.EmitIfToLoopEnd();
        body.Write(writer);
        writer.EndLoop();
    });
}

} // namespace routine

} // namespace zanvo
