// The rule that ends the frame benchmark's rounds, on figures of known interval: the headline
// figures within +-2% after the floor of rounds, the most rounds, the time budget, and the
// closing sentence on the figures that did not get there.
#include "bench/report/stop_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A figure of median 100 whose interval reaches halfPercent on either side, exactly.
Figure Made(const char* measure, const char* variant, int edge, double halfPercent,
            bool sure = true) {
    Figure figure;
    figure.measure = measure;
    figure.variant = variant;
    figure.edge = edge;
    // With a median of 100, a distance from the median is also a percentage of it, so 2.0 gives
    // the bounds 98 and 102 exactly.
    figure.interval.median = 100.0;
    figure.interval.low = 100.0 - halfPercent;
    figure.interval.high = 100.0 + halfPercent;
    figure.interval.sure = sure;
    return figure;
}

// Two kinds and a way at two edges, all within +-2% but the ones changed by a case.
std::vector<Figure> Headlines(double pboAt2 = 1.0, bool sure = true, double fpsSpread = 1.0) {
    // Four of these six count as headline figures: the two kind_ratio and the two way_fps_ratio
    // ones. The fps and kind_program_fps figures do not, which is why the 9.0 here never shows up
    // as wider. Tests below change entries by index, so the order matters.
    return {Made("fps", "program", 1, fpsSpread),  Made("kind_ratio", "plain", 0, 1.5),
            Made("kind_ratio", "preview", 0, 0.5), Made("kind_program_fps", "plain", 0, 9.0),
            Made("way_fps_ratio", "pbo", 1, 1.9),  Made("way_fps_ratio", "pbo", 2, pboAt2, sure)};
}

const char* ReasonName(StopReason reason) {
    switch (reason) {
    case StopReason::GoOn:
        return "go on";
    case StopReason::Sure:
        return "sure";
    case StopReason::Rounds:
        return "rounds";
    case StopReason::Budget:
        return "budget";
    }
    return "?";
}

} // namespace

TEST(DecideStop, EndsOnTheHeadlineIntervalsTheFloorTheRoundsOrTheBudget) {
    // In order: the floor of rounds, the most rounds and the time budget, in the unit of elapsed.
    const StopLimits limits{10, 100, 330.0};
    const struct {
        const char* name;
        std::vector<Figure> figures;
        int rounds;
        // The budget rows fit a next round as long as the average so far. 20 rounds in 320 average
        // 16, and 336 passes 330, so the run stops; 32 rounds in 320 average 10, and 330 just
        // fits.
        double elapsed;
        StopLimits limits;
        // The floor holds back Sure but not Budget: 3 rounds in 300 would reach 400 with one more,
        // so the run stops below the floor. A maximum of 5 does not lower a floor of 10 either, so
        // round 4 goes on.
        StopReason reason;
        // Headline figures outside +-2%, counted whatever the reason is. An interval that is not
        // sure counts as wider even when its bounds are close.
        int wider;
    } table[] = {
        {"all within after the floor", Headlines(), 10, 100.0, limits, StopReason::Sure, 0},
        {"all within before the floor", Headlines(), 9, 90.0, limits, StopReason::GoOn, 0},
        {"exactly +-2% counts as within", Headlines(2.0), 12, 100.0, limits, StopReason::Sure, 0},
        {"one wider", Headlines(2.1), 12, 100.0, limits, StopReason::GoOn, 1},
        {"too few rounds for an interval", Headlines(1.0, false), 12, 100.0, limits,
         StopReason::GoOn, 1},
        {"other figures wide", Headlines(1.0, true, 30.0), 10, 100.0, limits, StopReason::Sure, 0},
        {"the next round would end past the budget", Headlines(2.1), 20, 320.0, limits,
         StopReason::Budget, 1},
        {"the next round ends just within the budget", Headlines(2.1), 32, 320.0, limits,
         StopReason::GoOn, 1},
        {"the budget ends before the floor", Headlines(), 3, 300.0, limits, StopReason::Budget, 0},
        {"the most rounds", Headlines(2.1), 100, 100.0, limits, StopReason::Rounds, 1},
        {"one round at most", Headlines(2.1), 1, 1.0, {10, 1, 330.0}, StopReason::Rounds, 1},
        {"fewer rounds at most than the floor, all within",
         Headlines(),
         4,
         4.0,
         {10, 5, 330.0},
         StopReason::GoOn,
         0},
        {"no headline figure is never sure",
         {Made("fps", "program", 1, 0.1)},
         20,
         20.0,
         limits,
         StopReason::GoOn,
         0},
    };
    for (const auto& row : table) {
        const StopDecision decision = DecideStop(row.figures, row.rounds, row.elapsed, row.limits);
        // Comparing names instead of enum values makes a failure readable.
        EXPECT_STREQ(ReasonName(decision.reason), ReasonName(row.reason)) << row.name;
        EXPECT_EQ(decision.wider, row.wider) << row.name;
        // The row without headline figures is recognised by its first letter, so a new row whose
        // name starts with n would also be expected to have none.
        EXPECT_EQ(decision.headline, row.name[0] == 'n' ? 0 : 4) << row.name;
    }
}

TEST(HeadlineSentence, NamesTheFiguresStillWider) {
    EXPECT_EQ(HeadlineSentence(Headlines()), "All 4 headline figures within +-2%.");
    EXPECT_EQ(HeadlineSentence(Headlines(2.5)),
              "3 of 4 headline figures within +-2%; still wider: pbo "
              "over glCopyTexImage2D at edge 2.");
    // Starts with pbo wide at edge 2. The changes below make one kind wide on its upper side
    // alone, the other unsure, and pbo wide at edge 1 too. Of the blit pair only edge 2 is wide,
    // so one figure of six is within.
    std::vector<Figure> wide = Headlines(3.0);
    wide[1].interval.high = 103.0;
    wide[2].interval.sure = false;
    wide[4].interval.low = 90.0;
    wide.push_back(Made("way_fps_ratio", "blit", 1, 1.0));
    wide.push_back(Made("way_fps_ratio", "blit", 2, 4.0));
    EXPECT_EQ(HeadlineSentence(wide),
              "1 of 6 headline figures within +-2%; still wider: the program over the reference "
              "for every kind; pbo over glCopyTexImage2D at every edge; blit over "
              "glCopyTexImage2D at edge 2.");
    // Now plain is the one figure within, at 98.5 to 100. Preview is still unsure, and blit
    // becomes wide at both edges like pbo, so the sentence merges the ways into "every way".
    wide[1].interval.sure = true;
    wide[1].interval.high = 100.0;
    wide.back().interval.high = 110.0;
    wide[wide.size() - 2].interval.low = 90.0;
    EXPECT_EQ(HeadlineSentence(wide), "1 of 6 headline figures within +-2%; still wider: the "
                                      "program over the reference for preview; every way over "
                                      "glCopyTexImage2D at every edge.");
}
