#pragma once

#include <chrono>
#include <cstdint>

namespace zanvo {

// While one lives, the thread that made it keeps a time of its own, so that its timers fire after the same work
// whatever the machine's speed or load: its monotonic and calendar clocks stand still while it works, and move on
// only by what it waits (a poll or a sleep that runs out, by the whole time asked for), by a millisecond for each turn
// of a window's event loop that has long found work waiting without a wait, and by a microsecond each time it reads
// them, which ends a loop that waits on the clock. It keeps its pace: an event loop's poll or a sleep really waits what
// is left of it once the work since the last one is counted, as on the real clock. A wait that something of another
// thread or program cuts short moves its time by nothing, so that the work that came of it is the one thing that may
// differ from run to run. Other threads keep the real clocks. One at a time.
class OwnTime {
public:
    OwnTime();
    ~OwnTime();
    OwnTime(const OwnTime&) = delete;
    OwnTime& operator=(const OwnTime&) = delete;

    // The real monotonic clock, for what reports or watches how long something really takes.
    static std::chrono::steady_clock::time_point RealNow();
    static int64_t RealMilliseconds();
};

} // namespace zanvo
