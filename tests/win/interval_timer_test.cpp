// The timer on the real performance counter, and on the real millisecond clock without it.
#include "scene/interval_timer.h"

#include <gtest/gtest.h>

#include "common/platform.h"

#include <mmsystem.h>

#include "scene/timer_clocks.h"

namespace {

int64_t Counter() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

TEST(IntervalTimerOnTheCounter, StartsOnTheCounterAndNeverGoesBack) {
    LARGE_INTEGER frequency;
    ASSERT_NE(QueryPerformanceFrequency(&frequency), 0);
    // The constructor reads its start between these two readings, so the bounds hold however long
    // it takes; equal counts are allowed.
    const int64_t before = Counter();
    IntervalTimer timer;
    const int64_t after = Counter();
    EXPECT_TRUE(timer.usesCounter);
    EXPECT_EQ(timer.frequency, frequency.QuadPart);
    // Exact equality works because the division is done in double and rounded to float once, at
    // the end.
    EXPECT_EQ(timer.secondsPerTick, static_cast<float>(1.0 / frequency.QuadPart));
    EXPECT_EQ(timer.startMillis, 0u);
    EXPECT_GE(timer.startCount, before);
    EXPECT_LE(timer.startCount, after);

    float previous = timer.Elapsed();
    EXPECT_GE(previous, 0.0f);
    for (int k = 0; k < 1000; ++k) {
        const float now = timer.Elapsed();
        // Two readings may be equal, when the counter has not moved or the float cannot show the
        // step; a smaller one fails.
        EXPECT_GE(now, previous);
        previous = now;
    }
    // The reading spans no more than the counter saw around it.
    const int64_t start = timer.startCount;
    const float elapsed = timer.Elapsed();
    // Read after Elapsed, so its count cannot be below the timer's, and converted with the timer's
    // own factor so that both round alike.
    const int64_t end = Counter();
    EXPECT_LE(elapsed, CounterSeconds(start, end, timer.secondsPerTick));

    const int64_t beforeRestart = Counter();
    timer.Restart();
    EXPECT_GE(timer.startCount, beforeRestart);
    EXPECT_LE(timer.startCount, Counter());
}

} // namespace

namespace {

BOOL WINAPI NoCounter(LARGE_INTEGER* ticksPerSecond) {
    ticksPerSecond->QuadPart = 0;
    return FALSE;
}

DWORD fakeMillis = 0;
DWORD WINAPI FakeMillisecondClock() {
    return fakeMillis;
}

TEST(IntervalTimerWithoutCounter, RunsOnTheMillisecondClock) {
    // The clocks are global, so the copy goes back at the end of the test. The checks between are
    // all EXPECT, which carry on after a failure; an ASSERT there could return with the
    // replacements still in place.
    const TimerClocksRecord real = timerClocks;
    // Must be replaced before the timer is constructed, since the checks right after construction
    // already find its clock chosen.
    timerClocks.queryFrequency = NoCounter;
    const DWORD before = timeGetTime();
    IntervalTimer timer;
    const DWORD after = timeGetTime();
    EXPECT_FALSE(timer.usesCounter) << "no counter: the millisecond clock";
    EXPECT_EQ(timer.frequency, 1000);
    EXPECT_EQ(timer.secondsPerTick, 0.001f);
    EXPECT_EQ(timer.startCount, 0);
    EXPECT_GE(timer.startMillis, before) << "the start is read from the millisecond clock";
    EXPECT_LE(timer.startMillis, after);

    // Each reading is whole milliseconds of the real clock since the start.
    for (DWORD pause : {0u, 3u, 20u}) {
        Sleep(pause);
        const DWORD lower = timeGetTime();
        const float elapsed = timer.Elapsed();
        const DWORD upper = timeGetTime();
        EXPECT_GE(elapsed, MillisecondSeconds(timer.startMillis, lower, 0.001f))
            << "the reading is of the millisecond clock, after a pause of " << pause;
        EXPECT_LE(elapsed, MillisecondSeconds(timer.startMillis, upper, 0.001f))
            << "the reading is of the millisecond clock, after a pause of " << pause;
        const float milliseconds = elapsed / 0.001f;
        // Adding 0.5 and truncating rounds to the nearest whole number: 22.9999 becomes 23 and
        // matches, while a reading of 3.4 ms would be compared with 3 and fail.
        EXPECT_FLOAT_EQ(milliseconds, static_cast<float>(static_cast<int>(milliseconds + 0.5f)));
    }
    const DWORD beforeRestart = timeGetTime();
    timer.Restart();
    EXPECT_GE(timer.startMillis, beforeRestart) << "a restart reads the millisecond clock";
    EXPECT_LE(timer.startMillis, timeGetTime());

    // 6 ms before the clock wraps to 5 ms after it.
    timerClocks.millisecondClock = FakeMillisecondClock;
    fakeMillis = 0xFFFFFFFFu - 5;
    // Restart takes the fake start, 4294967290, so it has to follow the assignment. In unsigned
    // 32-bit arithmetic 5 minus that start is 11, hence 0.011 s; a signed or wider difference
    // would come out hugely negative.
    timer.Restart();
    fakeMillis = 5;
    EXPECT_FLOAT_EQ(timer.Elapsed(), 0.011f) << "across the millisecond clock's wrap";
    timerClocks = real;
}

} // namespace
