/*
 * Checks that timers fire when due, that callbacks may change the set of timers, and that the
 * event loop drives them. User counts its calls and runs a replaceable function whose result says
 * whether the timer goes on. Tick moves the clock by hand and dispatches once, so most tests need
 * no waiting. The last test covers the seeded random numbers.
 */
#include "platform/Timer.h"

#include "platform/Clock.h"

#include <QEventLoop>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zanvo {
namespace {

struct User : XTimerBase {
    int calls = 0;
    std::function<bool()> work = [] { return true; };

    bool OnTimer() override
    {
        ++calls;
        // Calls a copy, because the function may destroy this object and its own member with it.
        return std::function(work)();
    }
};

void Tick(int milliseconds)
{
    AdvanceClock(milliseconds);
    XTimerImpl::Instance().Dispatch();
}

TEST(Timer, FiresAfterItsIntervalCountedFromTheLastStart)
{
    User user;
    user.StartTimer(100);
    Tick(60);
    // Starting again drops the 60 ms already counted, and exactly 100 ms are not yet enough: the
    // call comes at 101.
    user.StartTimer(100);
    Tick(100);
    EXPECT_EQ(user.calls, 0);
    Tick(1);
    EXPECT_EQ(user.calls, 1);
    user.work = [] { return false; };
    Tick(100);
    Tick(100);
    EXPECT_EQ(user.calls, 2);
    EXPECT_FALSE(user.IsTimerRunning());
}

TEST(Timer, CallbacksMayDestroyAndRestartUsers)
{
    auto first = std::make_unique<User>();
    auto second = std::make_unique<User>();
    User third;
    first->work = [&] {
        // Both objects die during the dispatch, which must not touch either of them again.
        second.reset();
        first.reset();
        return false;
    };
    second->work = [] {
        ADD_FAILURE() << "called after its destruction";
        return true;
    };
    third.work = [&] {
        // Restarting inside the callback outweighs the false it returns, and the new start waits
        // for a later dispatch even with an interval of 0.
        third.StartTimer(0);
        return false;
    };
    for (User* user : {first.get(), second.get(), &third})
        user->StartTimer(10);
    Tick(500);
    EXPECT_EQ(third.calls, 1);
    EXPECT_TRUE(third.IsTimerRunning());
}

TEST(Timer, TheEventLoopDrivesItWhileThereAreUsers)
{
    ReleaseClock();
    QEventLoop loop;
    // Ends the test after ten seconds if the timer never fires.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    User user, idle;
    user.work = [&] {
        loop.quit();
        return false;
    };
    // Keeps one user registered after the other has finished, so ticking may stop only with
    // StopTimer below.
    idle.StartTimer(60000);
    user.StartTimer(1);
    loop.exec();
    EXPECT_EQ(user.calls, 1);
    EXPECT_TRUE(XTimerImpl::Instance().IsTicking());
    idle.StopTimer();
    EXPECT_FALSE(XTimerImpl::Instance().IsTicking());
}

TEST(Clock, ASeedRepeatsTheSequence)
{
    const auto draw = [](uint32_t seed) {
        SetRandomSeed(seed);
        return std::vector{NextRandom(), NextRandom(), NextRandom()};
    };
    EXPECT_EQ(draw(5), draw(5));
    EXPECT_NE(draw(5), draw(6));
}

} // namespace
} // namespace zanvo
