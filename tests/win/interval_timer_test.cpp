// The timer on the real performance counter.
#include "scene/interval_timer.h"

#include <gtest/gtest.h>

#include "app/platform.h"

namespace {

int64_t Counter() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

TEST(IntervalTimerOnTheCounter, StartsOnTheCounterAndNeverGoesBack) {
    LARGE_INTEGER frequency;
    ASSERT_NE(QueryPerformanceFrequency(&frequency), 0);
    const int64_t before = Counter();
    IntervalTimer timer;
    const int64_t after = Counter();
    EXPECT_TRUE(timer.usesCounter);
    EXPECT_EQ(timer.frequency, frequency.QuadPart);
    EXPECT_EQ(timer.secondsPerTick, static_cast<float>(1.0 / frequency.QuadPart));
    EXPECT_EQ(timer.startMillis, 0u);
    EXPECT_GE(timer.startCount, before);
    EXPECT_LE(timer.startCount, after);

    float previous = timer.Elapsed();
    EXPECT_GE(previous, 0.0f);
    for (int k = 0; k < 1000; ++k) {
        const float now = timer.Elapsed();
        EXPECT_GE(now, previous);
        previous = now;
    }
    // The reading spans no more than the counter saw around it.
    const int64_t start = timer.startCount;
    const float elapsed = timer.Elapsed();
    const int64_t end = Counter();
    EXPECT_LE(elapsed, CounterSeconds(start, end, timer.secondsPerTick));

    const int64_t beforeRestart = Counter();
    timer.Restart();
    EXPECT_GE(timer.startCount, beforeRestart);
    EXPECT_LE(timer.startCount, Counter());
}

} // namespace
