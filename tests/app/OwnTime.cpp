// The clocks, polls and sleeps of the C library are stood in for here: the program, Qt and the libraries below it
// read and wait through them, so a thread that keeps its own time sees it everywhere, in the timers of its event
// loops, in elapsed timers and deadlines, and in the calendar.
#undef _FORTIFY_SOURCE

#include "app/OwnTime.h"

#include <QThread>

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zanvo {
namespace {

constexpr int64_t kNanosPerSecond = 1'000'000'000;
constexpr int64_t kNanosPerMilli = 1'000'000;
// What a reading of the clock costs the thread's own time.
constexpr int64_t kReadCost = 1000;
// What a turn of a window's event loop that has not waited for a long while costs, so that a loop that never waits,
// as that of a long operation, still lets its timers come: every so many turns, as they came every so many
// milliseconds of its work. The first turns after a wait cost nothing, and the turns of the thread's own event
// processing outside any loop nothing at all: there a turn more or less, which the work of another thread can bring,
// then changes nothing.
constexpr int kFreeTurns = 50;
constexpr int64_t kBusyTurnCost = 1'000'000;

thread_local bool t_ownTime = false;
bool g_inUse = false;
// In nanoseconds: the real clocks when the own time began, and how far it has gone since.
int64_t g_monotonicStart = 0;
int64_t g_calendarStart = 0;
int64_t g_passed = 0;
// When the thread's last poll or sleep ended, on the real clock; the turns of its event loops since it last waited.
int64_t g_lastWaitEnd = 0;
int g_turnsSinceWait = 0;

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int64_t Nanos(const timespec& time)
{
    return int64_t{time.tv_sec} * kNanosPerSecond + time.tv_nsec;
}

timespec Spec(int64_t nanos)
{
    return {static_cast<time_t>(nanos / kNanosPerSecond), static_cast<long>(nanos % kNanosPerSecond)};
}

int RealClock(clockid_t clock, timespec* time)
{
    using Function = int (*)(clockid_t, timespec*);
    static const Function next = Next<Function>("clock_gettime");
    return next ? next(clock, time) : static_cast<int>(syscall(SYS_clock_gettime, clock, time));
}

int64_t RealNanos(clockid_t clock)
{
    timespec time{};
    RealClock(clock, &time);
    return Nanos(time);
}

bool IsOwn(clockid_t clock)
{
    return t_ownTime && (clock == CLOCK_MONOTONIC || clock == CLOCK_REALTIME);
}

int64_t OwnNanos(clockid_t clock)
{
    return (clock == CLOCK_MONOTONIC ? g_monotonicStart : g_calendarStart) + g_passed;
}

// How long to really wait for a wait of `duration` in the own time: the work done since the last wait counts against
// it, as it would on the real clock, so that the run keeps the pace it would have without a time of its own.
int64_t RealWait(int64_t duration)
{
    return std::max<int64_t>(0, duration - (RealNanos(CLOCK_MONOTONIC) - g_lastWaitEnd));
}

void EndWait()
{
    g_lastWaitEnd = RealNanos(CLOCK_MONOTONIC);
    g_turnsSinceWait = 0;
}

} // namespace

OwnTime::OwnTime()
{
    if (g_inUse) {
        std::fprintf(stderr, "Only one thread at a time keeps a time of its own.\n");
        std::abort();
    }
    g_inUse = true;
    g_monotonicStart = RealNanos(CLOCK_MONOTONIC);
    g_calendarStart = RealNanos(CLOCK_REALTIME);
    g_passed = 0;
    g_lastWaitEnd = g_monotonicStart;
    g_turnsSinceWait = 0;
    t_ownTime = true;
}

OwnTime::~OwnTime()
{
    t_ownTime = false;
    g_inUse = false;
}

std::chrono::steady_clock::time_point OwnTime::RealNow()
{
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(RealNanos(CLOCK_MONOTONIC)));
}

int64_t OwnTime::RealMilliseconds()
{
    return RealNanos(CLOCK_MONOTONIC) / kNanosPerMilli;
}

} // namespace zanvo

using zanvo::g_passed;
using zanvo::IsOwn;
using zanvo::kNanosPerMilli;
using zanvo::kReadCost;
using zanvo::Nanos;
using zanvo::Next;
using zanvo::t_ownTime;

// Seen by the libraries, which the program's own hidden symbols are not.
#define ZANVO_STANDS_IN __attribute__((visibility("default")))

extern "C" {

ZANVO_STANDS_IN int clock_gettime(clockid_t clock, timespec* time) noexcept
{
    if (!IsOwn(clock))
        return zanvo::RealClock(clock, time);
    g_passed += kReadCost;
    *time = zanvo::Spec(zanvo::OwnNanos(clock));
    return 0;
}

ZANVO_STANDS_IN int gettimeofday(timeval* __restrict time, void* __restrict zone) noexcept
{
    using Function = int (*)(timeval*, void*);
    static const Function next = Next<Function>("gettimeofday");
    if (!t_ownTime)
        return next(time, zone);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    *time = {now.tv_sec, static_cast<suseconds_t>(now.tv_nsec / 1000)};
    return zone ? next(nullptr, zone) : 0;
}

ZANVO_STANDS_IN time_t time(time_t* seconds) noexcept
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (seconds)
        *seconds = now.tv_sec;
    return now.tv_sec;
}

ZANVO_STANDS_IN int poll(pollfd* fds, nfds_t count, int timeout)
{
    using Function = int (*)(pollfd*, nfds_t, int);
    static const Function next = Next<Function>("poll");
    if (t_ownTime && timeout == 0 && QThread::currentThread()->loopLevel() > 0 &&
        ++zanvo::g_turnsSinceWait > zanvo::kFreeTurns)
        g_passed += zanvo::kBusyTurnCost;
    if (!t_ownTime || timeout <= 0)
        return next(fds, count, timeout);
    // An event loop that waits for its next timer.
    const int ready = next(
        fds, count,
        static_cast<int>((zanvo::RealWait(int64_t{timeout} * kNanosPerMilli) + kNanosPerMilli - 1) / kNanosPerMilli));
    if (ready == 0)
        g_passed += int64_t{timeout} * kNanosPerMilli;
    zanvo::EndWait();
    return ready;
}

ZANVO_STANDS_IN int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask)
{
    using Function = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);
    static const Function next = Next<Function>("ppoll");
    const int ready = next(fds, count, timeout, mask);
    if (t_ownTime && ready == 0 && timeout)
        g_passed += Nanos(*timeout);
    return ready;
}

ZANVO_STANDS_IN int nanosleep(const timespec* duration, timespec* left)
{
    using Function = int (*)(const timespec*, timespec*);
    static const Function next = Next<Function>("nanosleep");
    if (!t_ownTime)
        return next(duration, left);
    const timespec wait = zanvo::Spec(zanvo::RealWait(Nanos(*duration)));
    const int result = next(&wait, left);
    if (result == 0)
        g_passed += Nanos(*duration);
    zanvo::EndWait();
    return result;
}

ZANVO_STANDS_IN int clock_nanosleep(clockid_t clock, int flags, const timespec* until, timespec* left)
{
    using Function = int (*)(clockid_t, int, const timespec*, timespec*);
    static const Function next = Next<Function>("clock_nanosleep");
    if (!IsOwn(clock))
        return next(clock, flags, until, left);
    // A moment of the own clock is as far off as the own clock says.
    const int64_t duration = (flags & TIMER_ABSTIME) ? Nanos(*until) - zanvo::OwnNanos(clock) : Nanos(*until);
    if (duration <= 0)
        return 0;
    const timespec relative = zanvo::Spec(duration);
    const int result = next(CLOCK_MONOTONIC, 0, &relative, (flags & TIMER_ABSTIME) ? nullptr : left);
    if (result == 0)
        g_passed += duration;
    return result;
}

} // extern "C"
