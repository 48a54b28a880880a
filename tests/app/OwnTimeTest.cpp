/*
 * Checks how OwnTime moves the clocks of the thread that made it, against the real clock as a
 * measure. Work is simulated by spinning on real time, waiting by Qt event loops and sleeps, and
 * the timers and clocks are then compared with what was waited. The bounds leave room for the
 * microsecond that each clock reading costs.
 */
#include "app/OwnTime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace zanvo {
namespace {

using namespace std::chrono_literals;

void WorkFor(std::chrono::milliseconds duration)
{
    // The real clock is read on purpose: the thread's own moves only a microsecond per reading, so
    // spinning on it would take a different time.
    const auto until = OwnTime::RealNow() + duration;
    while (OwnTime::RealNow() < until) {
    }
}

// How often a timer of 10 ms fires while the thread works for `work` and then waits 100 ms.
int TicksAfter(std::chrono::milliseconds work)
{
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    WorkFor(work);
    QCoreApplication::processEvents();
    // No wait has come yet, so a 10 ms timer must not be due even after 60 ms of real work.
    EXPECT_EQ(ticks, 0) << "after work alone";
    QTest::qWait(100);
    return ticks;
}

TEST(OwnTimeTest, TimersFireAfterWhatTheThreadWaitsNotAfterItsWork)
{
    const OwnTime ownTime;
    const int quick = TicksAfter(0ms);
    // 100 ms hold ten periods of 10 ms; the tenth falls on the very end of the wait and may be
    // missed.
    EXPECT_GE(quick, 9);
    EXPECT_LE(quick, 10);
    EXPECT_EQ(TicksAfter(60ms), quick);
}

TEST(OwnTimeTest, ALoopThatNeverWaitsStillLetsItsTimersCome)
{
    const OwnTime ownTime;
    QEventLoop loop;
    int turns = 0;
    int ticks = 0;
    // The work of a long operation, a little at each turn.
    QTimer work;
    work.setInterval(0);
    QObject::connect(&work, &QTimer::timeout, [&turns] { ++turns; });
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 3)
            loop.quit();
    });
    work.start();
    timer.start();
    loop.exec();
    // Fifty turns cost nothing, then each a millisecond.
    EXPECT_GE(turns, 65);
    // Three ticks need 30 ms: 50 free turns and about 30 of a millisecond each make 80, give or
    // take 15.
    EXPECT_LE(turns, 95);
}

TEST(OwnTimeTest, ClocksStandStillWhileTheThreadWorksAndOthersKeepTheRealOnes)
{
    const OwnTime ownTime;
    QElapsedTimer own;
    own.start();
    const QDateTime calendar = QDateTime::currentDateTime();
    const int64_t realStart = OwnTime::RealMilliseconds();
    std::chrono::steady_clock::duration seenByAnother{};
    std::thread another([&seenByAnother] {
        const auto start = std::chrono::steady_clock::now();
        WorkFor(50ms);
        seenByAnother = std::chrono::steady_clock::now() - start;
    });
    WorkFor(50ms);
    another.join();
    EXPECT_LT(own.elapsed(), 5);
    EXPECT_LT(calendar.msecsTo(QDateTime::currentDateTime()), 5);
    EXPECT_GE(OwnTime::RealMilliseconds() - realStart, 50);
    EXPECT_GE(seenByAnother, 50ms);
    // A sleep moves it by what was asked for.
    std::this_thread::sleep_for(30ms);
    EXPECT_GE(own.elapsed(), 30);
    EXPECT_LT(own.elapsed(), 35);
}

TEST(OwnTimeTest, AWaitAfterWorkIsShortenedByTheWorkAsOnTheRealClock)
{
    const OwnTime ownTime;
    QElapsedTimer own;
    own.start();
    WorkFor(300ms);
    const int64_t realStart = OwnTime::RealMilliseconds();
    std::this_thread::sleep_for(150ms);
    // The 300 ms of work already exceed the 150 ms asked for, so little real sleep is left, yet
    // the own clock moves by the whole 150.
    EXPECT_LT(OwnTime::RealMilliseconds() - realStart, 150);
    EXPECT_GE(own.elapsed(), 150);
}

TEST(OwnTimeTest, EndsWithTheRealClockAgain)
{
    QElapsedTimer elapsed;
    {
        const OwnTime ownTime;
        elapsed.start();
    }
    WorkFor(20ms);
    EXPECT_GE(elapsed.elapsed(), 20);
}

} // namespace
} // namespace zanvo
