/*
 * Checks how frame times become the displayed frame rate. A frame longer than 0.04 s is shown at
 * once as its own rate and empties the averaging window; shorter ones add their time and count
 * until the sum passes 0.2 s, when count over time is shown and the window restarts. Most checks
 * compare floats exactly, so the expected values repeat the same operations in the same order.
 */
#include "scene/frame_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "scene/interval_timer.h"
#include "scene/number_text.h"

namespace {

// The four statistics of a fresh Scene.
struct Statistics {
    float framesPerSecond = 200.0f;
    float fpsTime = 0.0f;
    float fpsFrames = 0.0f;
    float displayedFps = 0.0f;

    // The fields go in as the running state and are updated in place, so successive calls on one
    // object form a sequence of frames.
    void Measure(float elapsed) {
        MeasureFrame(elapsed, framesPerSecond, fpsTime, fpsFrames, displayedFps);
    }
    std::string FirstRow() const {
        char text[30];
        FormatNumberText(displayedFps, text);
        return text;
    }
};

// A whole number of milliseconds as the millisecond clock reads it.
float Milliseconds(uint32_t count) {
    return MillisecondSeconds(0, count, 0.001f);
}

TEST(FrameStatistics, FortyMillisecondsFromTheClockIsSlow) {
    const float elapsed = Milliseconds(40);
    // 40 times 0.001f rounds to the float just above 0.04f, so 40 ms from the clock is a slow
    // frame, while the literal 0.04f in the next test is not.
    EXPECT_EQ(elapsed, 0.0400000028f);
    Statistics statistics;
    statistics.Measure(Milliseconds(10)); // a partly filled window, dropped by the slow frame
    statistics.Measure(elapsed);
    // The duration is the reciprocal of the rate, not elapsed itself; rounding can make the two
    // differ.
    const float duration = 1.0f / (1.0f / elapsed);
    EXPECT_GT(duration, 0.04f);
    EXPECT_EQ(statistics.framesPerSecond, 1.0f / elapsed);
    EXPECT_EQ(statistics.displayedFps, 1.0f / duration);
    EXPECT_EQ(statistics.fpsTime, 0.0f);
    EXPECT_EQ(statistics.fpsFrames, 0.0f);
    EXPECT_EQ(statistics.FirstRow(), "25.");
}

TEST(FrameStatistics, ExactlyFortyMillisecondsIsAveraged) {
    Statistics statistics;
    statistics.Measure(0.04f);
    EXPECT_EQ(statistics.framesPerSecond, 25.0f);
    EXPECT_EQ(statistics.fpsTime, 0.04f);
    EXPECT_EQ(statistics.fpsFrames, 1.0f);
    EXPECT_EQ(statistics.displayedFps, 0.0f);
    EXPECT_EQ(statistics.FirstRow(), "0.");
}

TEST(FrameStatistics, WindowClosesOnlyAboveTwoTenths) {
    // Ten frames of 0.02 s add up to just under 0.2 in float, so the eleventh closes the window.
    Statistics statistics;
    // Added up frame by frame as the window does, since 10 * duration could round differently.
    const float duration = 1.0f / (1.0f / 0.02f);
    float sum = 0.0f;
    for (int frame = 1; frame <= 10; ++frame) {
        statistics.Measure(0.02f);
        sum = sum + duration;
        EXPECT_EQ(statistics.fpsFrames, static_cast<float>(frame));
        EXPECT_EQ(statistics.fpsTime, sum);
        EXPECT_EQ(statistics.displayedFps, 0.0f);
    }
    EXPECT_EQ(sum, 0.19999997f);
    statistics.Measure(0.02f);
    sum = sum + duration;
    EXPECT_EQ(statistics.displayedFps, 11.0f / sum);
    EXPECT_EQ(statistics.fpsTime, 0.0f);
    EXPECT_EQ(statistics.fpsFrames, 0.0f);
    EXPECT_EQ(statistics.FirstRow(), "50.");

    // Frames of 0.021 s pass 0.2 on the tenth.
    Statistics longer;
    for (int frame = 1; frame <= 9; ++frame) {
        longer.Measure(0.021f);
    }
    // Nine frames make about 0.189 s; the tenth brings it to 0.21 and shows about 47.6.
    EXPECT_EQ(longer.fpsFrames, 9.0f);
    const float before = longer.fpsTime;
    longer.Measure(0.021f);
    EXPECT_EQ(longer.displayedFps, 10.0f / (before + 1.0f / (1.0f / 0.021f)));
    EXPECT_EQ(longer.fpsFrames, 0.0f);
}

TEST(FrameStatistics, WindowOfExactlyTwoTenthsStaysOpen) {
    // Six frames of 1/32 s are exact; a seventh whose duration brings the sum to 0.2 exactly.
    const float sixth = 6 * (1.0f / 32);
    float last = 0.2f - sixth;
    // Steps up one float at a time until the rounded sum is exactly 0.2f. The assertion ends the
    // search if no such value exists below 0.013.
    while (sixth + 1.0f / (1.0f / last) != 0.2f) {
        last = std::nextafter(last, 1.0f);
        ASSERT_LT(last, 0.013f);
    }
    Statistics statistics;
    for (int frame = 0; frame < 6; ++frame) {
        statistics.Measure(1.0f / 32);
    }
    statistics.Measure(last);
    // The limit itself does not close the window; only a larger sum does.
    EXPECT_EQ(statistics.fpsTime, 0.2f);
    EXPECT_EQ(statistics.fpsFrames, 7.0f);
    EXPECT_EQ(statistics.displayedFps, 0.0f);
}

TEST(FrameStatistics, SteadyTwentyPerSecondUpdatesEveryFrame) {
    Statistics statistics;
    for (int frame = 0; frame < 5; ++frame) {
        statistics.Measure(0.05f);
        // Three reciprocals: elapsed to rate, rate to duration, duration to displayed rate.
        EXPECT_EQ(statistics.displayedFps, 1.0f / (1.0f / (1.0f / 0.05f)));
        EXPECT_EQ(statistics.fpsFrames, 0.0f);
    }
    EXPECT_EQ(statistics.FirstRow(), "20.");
}

TEST(FrameStatistics, LongPauseShowsItsReciprocal) {
    Statistics statistics;
    statistics.Measure(10.0f);
    EXPECT_EQ(statistics.FirstRow(), "0.1");
    // The second pause replaces the first value with no averaging, and 0.05 is written with an
    // exponent.
    statistics.Measure(20.0f);
    EXPECT_EQ(statistics.FirstRow(), "5.e-002");
}

TEST(FrameStatistics, ZeroLengthFrameJoinsTheWindowWithNoDuration) {
    Statistics statistics;
    statistics.Measure(0.01f);
    const float time = statistics.fpsTime;
    statistics.Measure(0.0f);
    // 1 / 0 gives infinity, whose reciprocal is 0: the frame is counted but adds no time.
    EXPECT_EQ(statistics.framesPerSecond, std::numeric_limits<float>::infinity());
    EXPECT_EQ(statistics.fpsTime, time);
    EXPECT_EQ(statistics.fpsFrames, 2.0f);
    EXPECT_EQ(statistics.displayedFps, 0.0f);
}

} // namespace
