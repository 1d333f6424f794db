// The frame benchmark's words for the display wait, and the cap found in the figures: a frame
// time near a whole number of refresh periods at every edge, within 3%.
#include <gtest/gtest.h>

#include <vector>

#include "bench/measure/display_wait.h"

namespace {

// The tolerance grows with the number of periods: 32.50 ms is 0.83 ms short of two periods at 60
// Hz, yet only 2.5% off. 25.0 ms is one and a half periods, and 1.0 ms must not pass as near zero
// periods.
TEST(NearWholePeriods, WithinThreePercentOfOneOrMorePeriods) {
    const struct {
        double ms;
        int hz;
        bool near;
    } cases[] = {
        {16.667, 60, true},   {16.20, 60, true},  {17.10, 60, true}, {15.9, 60, false},
        {17.40, 60, false},   {33.33, 60, true},  {32.50, 60, true}, {25.0, 60, false},
        {50.0, 60, true},     {1.0, 60, false},   {8.0, 60, false},  {6.944, 144, true},
        {16.667, 144, false}, {13.89, 144, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearWholePeriods(c.ms, c.hz), c.near) << c.ms << " ms at " << c.hz << " Hz";
    }
}

TEST(LooksCapped, OnlyWhenEveryEdgeIsNearWholePeriods) {
    // One edge at two periods (33.4 ms) among others at one still looks capped.
    EXPECT_TRUE(LooksCapped({16.6, 16.7, 33.4, 16.5}, 60));
    EXPECT_FALSE(LooksCapped({16.6, 16.7, 20.0, 16.5}, 60)) << "one edge off the periods";
    EXPECT_FALSE(LooksCapped({2.1, 2.5, 3.0}, 60)) << "faster than the display";
    EXPECT_FALSE(LooksCapped({}, 60)) << "nothing measured";
}

TEST(DisplayWaitWords, SaysWhetherBothContextsTurnedTheWaitOff) {
    DisplayWait off;
    off.interval[0] = off.interval[1] = 0;
    EXPECT_EQ(DisplayWaitWords(off), "no (swap interval 0)");
    // One waiting context is enough to lose the "no" answer.
    DisplayWait oneWaits = off;
    oneWaits.interval[1] = 1;
    oneWaits.refreshHz = 75;
    EXPECT_EQ(DisplayWaitWords(oneWaits),
              "could not be turned off: the figures may be capped at 75 Hz");
    // Left at its defaults, this has neither a wait known to be off nor a known refresh rate. The
    // words then give no number, while CapRefreshHz still needs one.
    DisplayWait unknown;
    EXPECT_EQ(DisplayWaitWords(unknown), "could not be turned off: the figures may be capped at "
                                         "the display's refresh rate");
    EXPECT_EQ(CapRefreshHz(unknown), 60) << "the common rate where the system does not say";
    EXPECT_EQ(CapRefreshHz(oneWaits), 75);
}

} // namespace
