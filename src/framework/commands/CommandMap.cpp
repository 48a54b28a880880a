/*
 * Collects the handlers of one target and answers which of them serves a command id. A handler
 * pairs an id range with the function to run and a list of updates that work out its state on
 * demand. A map joins the routing when it is constructed and leaves it when destroyed.
 */
#include "framework/commands/CommandMap.h"

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

CommandHandler::CommandHandler(CommandId first, CommandId last, CommandFunction<void, int> run)
    : m_first(first), m_last(last), m_run(std::move(run))
{
}

CommandHandler& CommandHandler::EnabledIf(CommandFunction<bool> condition)
{
    return Update([condition](CommandState& state) { state.enabled = state.enabled && condition(); });
}

CommandHandler& CommandHandler::CheckedIf(CommandFunction<bool> condition)
{
    return Update([condition](CommandState& state) { state.checked = condition(); });
}

CommandHandler& CommandHandler::Update(CommandFunction<void, CommandState&> update)
{
    m_updates.push_back(std::move(update));
    return *this;
}

// Nothing is cached: the updates run in the order they were added on a fresh state, so a later one
// sees and can overrule the earlier ones.
CommandState CommandHandler::State(CommandId id) const
{
    CommandState state;
    state.id = id;
    for (const auto& update : m_updates)
        update(state);
    return state;
}

void CommandHandler::Run(CommandId id) const
{
    // A command may destroy the window that owns its handler.
    const auto run = m_run;
    run(id - m_first);
}

CommandMap::CommandMap(QWidget* widget) : m_scope(CommandScope::Widget), m_widget(widget)
{
    Commands().Attach(*this);
}

CommandMap::CommandMap(CommandScope scope, void (*fill)(CommandMap&)) : m_scope(scope)
{
    // Filled before it is attached, so that routing never meets a half-filled map.
    if (fill)
        fill(*this);
    Commands().Attach(*this);
}

CommandMap::~CommandMap()
{
    Commands().Detach(*this);
}

CommandHandler& CommandMap::Add(CommandId id, CommandFunction<void> run)
{
    return AddRange(id, id, [run](int) { run(); });
}

CommandHandler& CommandMap::AddRange(CommandId first, CommandId last, CommandFunction<void, int> run)
{
    Q_ASSERT_X(!Find(first) && !Find(last), "CommandMap", "two handlers for one command");
    // A deque does not move its elements when it grows at the end, so references handed out
    // earlier stay valid.
    return m_handlers.emplace_back(first, last, std::move(run));
}

const CommandHandler* CommandMap::Find(CommandId id) const
{
    for (const CommandHandler& handler : m_handlers) {
        if (handler.Handles(id))
            return &handler;
    }
    return nullptr;
}

} // namespace zanvo
