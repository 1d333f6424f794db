/*
 * Checks the conversion of two clock readings into seconds, for a 32-bit millisecond clock that
 * may wrap and for a 64-bit tick counter, and then the order of the timer's fields.
 */
#include "scene/interval_timer.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Unsigned subtraction works modulo 2^32, so from 0xFFFFFFFA to 5 is 11 ms.
TEST(IntervalTimer, MillisecondClockWrapsWithoutLoss) {
    struct Case {
        uint32_t start, now, milliseconds;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1000, 1001, 1},
        {0xFFFFFFFFu - 5, 5, 11}, // 6 ms before the wrap to 5 ms after it
        {0xFFFFFFFFu, 0, 1},
        {0, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {123456, 123456 + 40, 40},
    };
    for (const Case& c : cases) {
        const float seconds = MillisecondSeconds(c.start, c.now, 0.001f);
        // The product is formed in double and rounded to float once; large counts do not fit a
        // float exactly.
        EXPECT_EQ(seconds, static_cast<float>(c.milliseconds * static_cast<double>(0.001f)))
            << c.start << " to " << c.now;
    }
    EXPECT_NEAR(MillisecondSeconds(0xFFFFFFFFu - 5, 5, 0.001f), 0.011, 1e-9);
    EXPECT_EQ(MillisecondSeconds(7, 8, 0.001f), 0.001f);
    EXPECT_EQ(MillisecondSeconds(7, 9, 0.001f), 0.002f);
}

TEST(IntervalTimer, CounterTicksTimesSecondsPerTick) {
    const float microsecond = static_cast<float>(1.0 / 1000000.0);
    EXPECT_FLOAT_EQ(CounterSeconds(1000, 3500, microsecond), 0.0025f);
    EXPECT_EQ(CounterSeconds(5, 5, microsecond), 0.0f);
    // A counter near the top of its range still subtracts exactly.
    const int64_t late = INT64_C(0x7FFFFFFFF0000000);
    // Subtracting must come before converting: a float this large cannot hold a difference of
    // 3,000,000 ticks accurately.
    EXPECT_FLOAT_EQ(CounterSeconds(late, late + 3000000, microsecond), 3.0f);
    const float tick = static_cast<float>(1.0 / 10000000.0);
    EXPECT_FLOAT_EQ(CounterSeconds(0, 10000000, tick), 1.0f);
}

TEST(IntervalTimer, FieldsInTheirOrder) {
    // Only the order is fixed, not the offsets, so padding may vary.
    EXPECT_LT(offsetof(IntervalTimer, frequency), offsetof(IntervalTimer, secondsPerTick));
    EXPECT_LT(offsetof(IntervalTimer, secondsPerTick), offsetof(IntervalTimer, startMillis));
    EXPECT_LT(offsetof(IntervalTimer, startMillis), offsetof(IntervalTimer, usesCounter));
    EXPECT_LT(offsetof(IntervalTimer, usesCounter), offsetof(IntervalTimer, startCount));
}

} // namespace
