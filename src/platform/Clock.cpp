/*
 * Supplies the calendar time, a tick count and random numbers from one state behind one mutex.
 * Both clocks follow the system until FixClock stops them; a set fixedTime is the sign that they
 * stand. The lock is not recursive, so a function that holds it must not call another one here
 * that takes it.
 */
#include "platform/Clock.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <random>

namespace zanvo {
namespace {

struct ClockState {
    std::mutex mutex;
    std::optional<QDateTime> fixedTime;
    int64_t fixedTicks = 0;
    int64_t tickOffset = 0; // keeps the ticks continuous across a stop
    std::mt19937 random{std::random_device()()};

    int64_t Ticks() const { return fixedTime ? fixedTicks : SystemTicks() + tickOffset; }
    static int64_t SystemTicks()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

ClockState& State()
{
    static ClockState state;
    return state;
}

} // namespace

QDateTime CurrentDateTime()
{
    const std::lock_guard lock(State().mutex);
    return State().fixedTime ? State().fixedTime->toLocalTime() : QDateTime::currentDateTime();
}

int64_t GetTickCount()
{
    const std::lock_guard lock(State().mutex);
    return State().Ticks();
}

void FixClock(const QDateTime& time)
{
    const std::lock_guard lock(State().mutex);
    // Reads the ticks before fixedTime changes, because Ticks() picks its source by that field; in
    // the other order a running clock would copy its stale fixedTicks.
    State().fixedTicks = State().Ticks();
    State().fixedTime = time;
}

void AdvanceClock(int64_t milliseconds)
{
    ClockState& state = State();
    const std::lock_guard lock(state.mutex);
    if (!state.fixedTime)
        return;
    state.fixedTime = state.fixedTime->addMSecs(milliseconds);
    state.fixedTicks += milliseconds;
}

void ReleaseClock()
{
    const std::lock_guard lock(State().mutex);
    // Must come before the reset, while Ticks() still gives the fixed count: stopped at 5000 with
    // the system at 9000, the offset becomes -4000 and counting goes on from 5000.
    State().tickOffset = State().Ticks() - ClockState::SystemTicks();
    State().fixedTime.reset();
}

int NextRandom()
{
    return int(NextRandomSeed() & kRandomMax);
}

uint32_t NextRandomSeed()
{
    const std::lock_guard lock(State().mutex);
    return uint32_t(State().random());
}

void SetRandomSeed(uint32_t seed)
{
    const std::lock_guard lock(State().mutex);
    State().random.seed(seed);
}

} // namespace zanvo
