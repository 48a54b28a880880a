/*
 * Runs the scripts of one player and limits what they may use up. The outermost Run sets the
 * budgets, runs the queued lists on one shared operand stack, and then carries out the URL
 * requests that they left, which can start further runs. CountAction, CountElements and Push all
 * end in StopRunaway when a limit is passed; it sets the abort flag that running lists check
 * through IsInterrupted.
 */
#include "player/script/ScriptEngine.h"

#include "platform/Options.h"
#include "player/Player.h"
#include "player/loading/UrlDispatch.h"
#include "player/script/ScriptContext.h"

#include <QScopedValueRollback>

namespace zanvo {
namespace {

constexpr size_t kMaxStackSize = 1 << 21;
// A loaded movie can ask for further loads at once, even of itself. Later rounds wait for the next run.
constexpr int kMaxRequestRounds = 8;

} // namespace

// The depth and the abort flag are references to fields of the player, so a change on either side
// shows on the other at once.
ScriptEngine::ScriptEngine(SPlayer& player)
    : m_player(player), m_depth(player.actionDepth), m_scriptsAborted(player.scriptsAborted)
{
}

ScriptEngine::~ScriptEngine() = default;

int ScriptEngine::Version() const
{
    return m_player.Version();
}

void ScriptEngine::Run(const std::function<void()>& first)
{
    if (IsRunning()) {
        if (first)
            first();
        return;
    }
    {
        m_player.Host().SetScriptLocation({});
        // Lives only inside this block. If it still counted during FlushRequests, the Run there
        // would take itself for a nested one and leave the queue alone.
        const Nesting nesting(*this);
        m_actionsLeft = GetPlayerMaxIterations();
        m_elementsLeft = kMaxElementsPerRun;
        m_tracesActions = m_player.Host().IsTraceActionsOn();
        m_tracesStack = m_tracesActions && m_player.Host().IsTraceStackOn();
        // An earlier abort stays in force, since this can only set the flag.
        m_scriptsAborted |= !m_player.playerRunPermit;
        if (first && !m_scriptsAborted)
            first();
        RunQueuedLists();
        m_stack.clear();
    }
    FlushRequests();
}

void ScriptEngine::RunQueuedLists()
{
    ActionQueue& queue = m_player.Display().Actions();
    ScriptContext context(*this);
    // One context serves all the lists, so constants defined by one are there for the next, and
    // they are saved below for the next run.
    context.constants = m_outermostConstants;
    // Clearing `thrown` before each entry confines an uncaught exception to the list that threw
    // it. After an abort the remaining entries are dropped by the Clear below.
    for (thrown.reset(); !m_scriptsAborted; thrown.reset()) {
        const std::optional<QueuedActions> entry = queue.Pop();
        if (!entry)
            break;
        if (entry->call)
            entry->call();
        else
            context.ExecuteActionList(entry->actions, entry->target->rootObject);
    }
    queue.Clear();
    m_outermostConstants = context.constants;
}

void ScriptEngine::FlushRequests()
{
    // The Run below ends in this function again; returning here leaves new requests to the loop
    // that is already going.
    if (m_isFlushing)
        return;
    const QScopedValueRollback flushing(m_isFlushing, true);
    PlayerHost& host = m_player.Host();
    for (int round = 0; round < kMaxRequestRounds && !m_requests.empty(); ++round) {
        // Taking the whole list out first lets a load add requests during the loop without
        // disturbing it; they form the next round.
        for (const UrlRequest& request : std::exchange(m_requests, {})) {
            host.SetScriptLocation(request.location);
            GetURLDispatch(m_player, request);
        }
        Run();
    }
    host.SetScriptLocation({});
}

void ScriptEngine::AddUrlRequest(UrlRequest request)
{
    request.location = m_player.Host().ScriptLocation();
    m_requests.push_back(std::move(request));
}

ScriptEngine::CalledLevel::CalledLevel(ScriptEngine& engine)
    : m_host(engine.m_player.Host()), m_callers(m_host.ScriptLocation())
{
    m_host.SetScriptLocation({});
}

ScriptEngine::CalledLevel::~CalledLevel()
{
    m_host.SetScriptLocation(m_callers);
}

bool ScriptEngine::CountAction()
{
    if (!m_player.playerRunPermit)
        m_scriptsAborted = true;
    // A budget of 3 lets three actions pass, counting 2, 1, 0; the fourth reaches -1 and stops the
    // scripts.
    if (--m_actionsLeft < 0)
        StopRunaway();
    return !m_scriptsAborted;
}

bool ScriptEngine::CountElements(int count)
{
    // Using up exactly what is left is allowed: 10 less 10 gives 0, and one more gives -1. Staying
    // at -1 keeps repeated calls from running towards overflow.
    m_elementsLeft = std::max(m_elementsLeft - count, -1);
    if (m_elementsLeft < 0)
        StopRunaway();
    return m_elementsLeft >= 0;
}

void ScriptEngine::StopRunaway()
{
    m_actionsLeft = 0;
    // The exchange shows the message only when the flag was not yet set, so further limits hit
    // during the same abort stay silent.
    if (!std::exchange(m_scriptsAborted, true))
        m_player.Host().ShowActionLimitMessage();
}

void ScriptEngine::Push(ScriptValue value)
{
    // Only a script that has run away gets this far, and it would use up the memory before its actions.
    if (m_stack.size() >= kMaxStackSize || value.text.size() > kMaxScriptTextLength)
        StopRunaway();
    else
        m_stack.push_back(std::move(value));
}

ScriptValue ScriptEngine::Pop()
{
    if (m_stack.empty())
        return {};
    ScriptValue value = std::move(m_stack.back());
    m_stack.pop_back();
    return value;
}

int ScriptEngine::Random(int range)
{
    // Seeded at the first draw, so the host is not asked by movies that use no random numbers.
    if (!m_random.IsSeeded())
        m_random.Seed(m_player.Host().RandomSeed());
    return m_random.Next(range);
}

} // namespace zanvo
