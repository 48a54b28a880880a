/*
 * Runs the script actions that enclose a block of code, With and Try, and the Throw that Try
 * answers. With and Try read the sizes of their parts from the operands and run them through
 * ExecuteBlock. A thrown value waits in engine.thrown until a catch part takes it or the list is
 * left with it still set.
 */
#include "player/control/language/ControlDialect.h"
#include "player/script/ScriptContext.h"
#include "player/script/Variables.h"

#include <QScopedValueRollback>

namespace zanvo {
namespace {

// The members of the object of a `with` block.
class ObjectScope : public ScriptScope {
public:
    explicit ObjectScope(SObjectInstance& object) : m_object(object) {}

    // A clip knows itself as "this", which the block must not change.
    std::optional<ScriptValue> Find(const QByteArray& name) override
    {
        // Finding nothing here sends the search for "this" on to the outer scopes.
        return name == "this" ? std::nullopt : m_object.GetObjectProperty(name);
    }

    bool Assign(const QByteArray& name, const ScriptValue& value) override
    {
        // Only names that the object already answers to are taken. For a new name the result is
        // false, so the block does not add members to the object by accident.
        if (!m_object.FindInheritedProperty(name) && !Find(name))
            return false;
        m_object.SetObjectProperty(name, value);
        return true;
    }

    SObjectInstance* Holder() const override { return &m_object; }

private:
    SObjectInstance& m_object;
};

// It ends early when a jump leaves the block.
void ExecuteBlock(ScriptContext& context, int start, int end)
{
    const ScriptEngine::Nesting nesting(context.engine);
    if (nesting.IsTooDeep())
        return context.EndList();
    context.position = start;
    context.ExecuteUntil(end);
}

void With(ScriptContext& context)
{
    const int size = context.operands.ReadU16();
    SObjectInstance* object = context.engine.Resolve(context.Pop());
    // Without an object the whole block is skipped, not run in the outer scope.
    if (!object)
        return context.Jump(size);
    auto scope = std::make_shared<ObjectScope>(*object);
    scope->outer = context.scope;
    // Puts the former scope back however the block ends, including by a jump or a throw.
    const QScopedValueRollback<std::shared_ptr<ScriptScope>> inside(context.scope, scope);
    ExecuteBlock(context, context.position, context.position + size);
}

// The initializers read the operands in the order in which the fields are declared, so the fields
// must not be reordered. With a start of 200 and sizes of 30, 12 and 8, the catch part begins at
// 230, the finally part at 242, and the end is 250.
struct TryRecord {
    enum Flag { HasCatch = 0x01, HasFinally = 0x02, CatchInRegister = 0x04 };

    explicit TryRecord(ScriptContext& context)
        : flags(context.operands.ReadU8()),
          start(context.position),
          catchStart(start + context.operands.ReadU16()),
          finallyStart(catchStart + context.operands.ReadU16()),
          end(finallyStart + context.operands.ReadU16())
    {
        if (flags & CatchInRegister)
            catchRegister = context.operands.ReadU8();
        else
            catchName = context.ReadText();
    }

    int flags;
    int start;
    int catchStart;
    int finallyStart;
    int end;
    int catchRegister = 0;
    QByteArray catchName;
};

void BindException(ScriptContext& context, const TryRecord& block, const ScriptValue& exception)
{
    if (block.flags & TryRecord::CatchInRegister) {
        // A register number out of range drops the exception value, but the catch block still
        // runs.
        if (block.catchRegister < ScriptContext::kRegisterCount)
            context.registers[block.catchRegister] = exception;
    } else if (context.locals) {
        context.locals->variables.Set(block.catchName, exception);
    } else {
        // With parsePaths off, a name that holds dots or slashes is one plain name and not a path.
        SetVariable(context.engine, context.GetTarget(), block.catchName, exception, {.parsePaths = false});
    }
}

// A throw, return or jump that was under way goes on afterwards, unless the finally block makes one of its own.
void RunFinally(ScriptContext& context, const TryRecord& block)
{
    // A try part that runs through stops at catchStart and a catch part at finallyStart. Both lie
    // within these bounds, so the list goes on at block.end; a position outside them is the target
    // of a jump and is kept.
    const bool hasJumpedOut = context.position < block.start || context.position > block.finallyStart;
    const int next = hasJumpedOut ? context.position : block.end;
    const bool hasEnded = context.HasEnded();
    // The pending exception and the ended state are set aside, or the finally block could not run
    // after a throw or a return.
    std::optional<ScriptValue> exception = std::exchange(context.engine.thrown, {});
    context.ResumeList();
    ExecuteBlock(context, block.finallyStart, block.end);
    if (context.engine.thrown || context.HasEnded() || context.position != block.end)
        return;
    context.engine.thrown = std::move(exception);
    context.position = next;
    if (hasEnded)
        context.EndList();
}

void Try(ScriptContext& context)
{
    ScriptEngine& engine = context.engine;
    const TryRecord block(context);
    const size_t stackSize = engine.GetStack().size();
    ExecuteBlock(context, block.start, block.catchStart);
    if (engine.thrown && (block.flags & TryRecord::HasCatch)) {
        // Values that the interrupted block left on the stack are removed, so the catch block
        // starts with the stack as it was on entry.
        while (engine.GetStack().size() > stackSize)
            engine.Pop();
        // The exception is taken out before the catch block runs, so whatever is in engine.thrown
        // afterwards was thrown by that block.
        BindException(context, block, *std::exchange(engine.thrown, {}));
        ExecuteBlock(context, block.catchStart, block.finallyStart);
    }
    // Needed after a plain run too, since this is what moves the position past the catch part.
    RunFinally(context, block);
}

} // namespace

void AddBlockActions(ScriptDialect& dialect)
{
    dialect.SetActions({
        {ActionCode::With, With},
        {ActionCode::Try, Try},
        {ActionCode::Throw, [](ScriptContext& context) { context.engine.thrown = context.Pop(); }},
    });
}

} // namespace zanvo
