// The rule that ends the frame benchmark's rounds, on figures of known interval: the headline
// figures within +-2% on two rounds in a row after the floor of rounds, the most rounds, the time
// budget, the closing sentences on the figures that did not get there and what to do, and the
// coverage the rule keeps in a simulation of many runs.
#include "bench/stop/stop_rule.h"
#include "bench/stop/rounds_left.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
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

// Two kinds and two ways over the edges, all within +-2% but the ones changed by a case, and
// figures that are no headline: a frame rate and a way at one edge.
std::vector<Figure> Headlines(double pbo = 1.0, bool sure = true, double others = 1.0) {
    return {Made("fps", "program", 1, others),
            Made("kind_ratio", "plain", 0, 1.5),
            Made("kind_ratio", "preview", 0, 0.5),
            Made("kind_program_fps", "plain", 0, 9.0),
            Made("way_fps_ratio", "pbo", 16, others),
            Made("way_fps_ratio", "blit", 0, 1.9),
            Made("way_fps_ratio", "pbo", 0, pbo, sure),
            Made("again_ratio", "reference-again", 0, others)};
}

const char* ReasonName(StopReason reason) {
    return StopReasonName(reason);
}

StopDecision Within() {
    StopDecision before;
    before.allWithin = true;
    return before;
}

// Rounds of the given seconds each.
std::vector<double> Alike(int rounds, double seconds) {
    return std::vector<double>(static_cast<size_t>(rounds), seconds);
}

// Rounds of long seconds where they draw the variants drawn every other round, short ones
// elsewhere: 12 12 8 12 8 12 ...
std::vector<double> LongAndShort(int rounds, double longSeconds, double shortSeconds) {
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        seconds.push_back(DrawsEveryOtherRound(round) ? longSeconds : shortSeconds);
    }
    return seconds;
}

RunRecord Ended(const char* why, int rounds, double seconds) {
    RunRecord run;
    run.rounds = rounds;
    run.seconds = seconds;
    run.budgetSeconds = seconds;
    run.fewestRounds = 10;
    run.mostRounds = 100;
    run.ended = why;
    return run;
}

} // namespace

TEST(DecideStop, EndsOnTwoRoundsInARowWithinTheFloorTheRoundsOrTheBudget) {
    const StopLimits limits{10, 100, 330.0};
    const StopDecision notBefore;
    const struct {
        const char* name;
        std::vector<Figure> figures;
        std::vector<double> rounds; // each timed round's seconds
        StopLimits limits;
        StopDecision before;
        StopReason reason;
        int wider;
    } table[] = {
        {"all within after the floor, the round before too", Headlines(), Alike(10, 10.0), limits,
         Within(), StopReason::Sure, 0},
        {"all within after the floor, the round before not", Headlines(), Alike(10, 10.0), limits,
         notBefore, StopReason::GoOn, 0},
        {"all within before the floor", Headlines(), Alike(9, 10.0), limits, Within(),
         StopReason::GoOn, 0},
        {"exactly +-2% counts as within", Headlines(2.0), Alike(12, 8.0), limits, Within(),
         StopReason::Sure, 0},
        {"one wider", Headlines(2.1), Alike(12, 8.0), limits, Within(), StopReason::GoOn, 1},
        {"too few rounds for an interval", Headlines(1.0, false), Alike(12, 8.0), limits, Within(),
         StopReason::GoOn, 1},
        {"figures that are no headline wide", Headlines(1.0, true, 30.0), Alike(10, 10.0), limits,
         Within(), StopReason::Sure, 0},
        {"the next round would end past the budget", Headlines(2.1), Alike(20, 16.0), limits,
         Within(), StopReason::Budget, 1},
        {"the next round ends just within the budget", Headlines(2.1), Alike(32, 10.0), limits,
         Within(), StopReason::GoOn, 1},
        // 12 s rounds where they draw the variants drawn every other round, 8 s elsewhere:
        // the rounds' mean pace would start a long round that ends past the budget, or stop
        // before a short one that ends within it.
        {"a long round next: 112 s so far, 124 s at its end",
         Headlines(2.1),
         LongAndShort(11, 12.0, 8.0),
         {10, 100, 123.0},
         Within(),
         StopReason::Budget,
         1},
        {"a short round next: 104 s so far, 112 s at its end",
         Headlines(2.1),
         LongAndShort(10, 12.0, 8.0),
         {10, 100, 113.0},
         Within(),
         StopReason::GoOn,
         1},
        {"the first short round next, paced by the long ones",
         Headlines(2.1),
         LongAndShort(2, 12.0, 8.0),
         {10, 100, 35.0},
         Within(),
         StopReason::Budget,
         1},
        {"the budget ends before the floor", Headlines(), Alike(3, 100.0), limits, Within(),
         StopReason::Budget, 0},
        {"the most rounds", Headlines(2.1), Alike(100, 1.0), limits, Within(), StopReason::Rounds,
         1},
        {"one round at most",
         Headlines(2.1),
         Alike(1, 1.0),
         {10, 1, 330.0},
         notBefore,
         StopReason::Rounds,
         1},
        {"fewer rounds at most than the floor, all within",
         Headlines(),
         Alike(4, 1.0),
         {10, 5, 330.0},
         Within(),
         StopReason::GoOn,
         0},
        {"no headline figure is never sure",
         {Made("fps", "program", 1, 0.1)},
         Alike(20, 1.0),
         limits,
         Within(),
         StopReason::GoOn,
         0},
    };
    for (const auto& row : table) {
        const StopDecision decision = DecideStop(row.figures, row.rounds, row.limits, row.before);
        EXPECT_STREQ(ReasonName(decision.reason), ReasonName(row.reason)) << row.name;
        EXPECT_EQ(decision.wider, row.wider) << row.name;
        EXPECT_EQ(decision.headline, row.name[0] == 'n' ? 0 : 4) << row.name;
        EXPECT_EQ(decision.allWithin, row.wider == 0 && decision.headline > 0) << row.name;
    }
}

TEST(RoundSecondsAhead, ThePaceOfTheRoundsSoFarOfTheSameKind) {
    const std::vector<double> rounds = LongAndShort(11, 12.0, 9.0);
    const struct {
        std::vector<double> rounds;
        int round;
        double seconds;
    } cases[] = {
        {rounds, 11, 12.0},
        {rounds, 12, 9.0},
        {rounds, 40, 9.0},
        {{14.0, 10.0, 6.0, 12.0}, 4, 6.0},
        {{14.0, 10.0, 6.0, 12.0}, 5, 12.0},
        // No short round yet: the long rounds' pace.
        {{14.0, 10.0}, 2, 12.0},
        {{}, 0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundSecondsAhead(c.rounds, c.round), c.seconds)
            << "round " << c.round << " after " << c.rounds.size() << " rounds";
    }
}

TEST(HeadlineSentence, NamesTheWidestAndTheFiguresStillWider) {
    EXPECT_EQ(HeadlineSentence(Headlines()), "All 4 headline figures within +-2%.");
    EXPECT_EQ(HeadlineSentence(Headlines(2.5)),
              "3 of 4 headline figures within +-2%, the widest +-2.5% (pbo over "
              "glCopyTexImage2D); still wider: pbo over glCopyTexImage2D.");
    std::vector<Figure> wide = Headlines(3.0);
    wide[1].interval.high = 104.0; // plain: +-2.8%
    wide[2].interval.sure = false; // preview: no interval
    wide[5].interval.low = 90.1;   // blit: +-5.9%
    EXPECT_EQ(HeadlineSentence(wide),
              "0 of 4 headline figures within +-2%; still wider: the program over the reference "
              "for every kind; every way over glCopyTexImage2D.");
    wide[2].interval.sure = true;
    EXPECT_EQ(HeadlineSentence(wide),
              "1 of 4 headline figures within +-2%, the widest +-5.9% (blit over "
              "glCopyTexImage2D); still wider: the program over the reference for plain; every "
              "way over glCopyTexImage2D.");
}

TEST(BudgetAdvice, GivesTheSecondsThatWouldGetThereOnlyWhenTheRunEndedShortOfThem) {
    // After 10 rounds in 100 s the widest is +-4%, whose rounds ten intervals widen by 1.126:
    // +-11.23% at one round, within +-2% after 34 rounds (11.23 x 1.036 / sqrt(34) = 1.995), and
    // one more for two in a row: 35 rounds of 10 s.
    std::vector<Figure> wide = Headlines(4.0);
    EXPECT_EQ(SecondsToBeSure(wide, Ended("budget", 10, 100.0)), 350);
    EXPECT_EQ(BudgetAdvice(wide, Ended("budget", 10, 100.0)),
              "The time budget ended the rounds first. From the spread so far, frame_bench "
              "--seconds 350 would get every headline figure within +-2%. Close other programs "
              "while it runs: their load is what widens the figures.");
    // The rounds known one by one, 12 s long and 8 s short (104 s): the 25 ahead, 12 long and
    // 13 short, take 248 s, where the mean pace would give 364 in all.
    RunRecord paced = Ended("budget", 10, 104.0);
    paced.roundSeconds = LongAndShort(10, 12.0, 8.0);
    EXPECT_EQ(SecondsToBeSure(wide, paced), 360);
    // Nearly there: the floor, and the next round beyond the 12 that reach +-2%.
    EXPECT_EQ(SecondsToBeSure(Headlines(2.1), Ended("budget", 10, 100.0)), 130);
    EXPECT_EQ(BudgetAdvice(Headlines(), Ended("budget", 10, 100.0)), "");
    EXPECT_EQ(BudgetAdvice(wide, Ended("rounds", 10, 100.0)),
              "The most rounds asked for (--rounds 100) ended them first. From the spread so far, "
              "frame_bench --seconds 350 would get every headline figure within +-2%. Close other "
              "programs while it runs: their load is what widens the figures.");
    // At +-4.8%, 49 rounds: 490 s, still advised; at +-6%, 74 rounds, over 15 minutes at 15 s
    // a round, which no busy desk waits for: the load to close instead.
    EXPECT_EQ(SecondsToBeSure(Headlines(4.8), Ended("budget", 10, 100.0)), 490);
    EXPECT_EQ(SecondsToBeSure(Headlines(6.0), Ended("budget", 10, 150.0)), 1110);
    EXPECT_EQ(BudgetAdvice(Headlines(6.0), Ended("budget", 10, 150.0)),
              "The time budget ended the rounds first. From the spread so far, +-2% would take "
              "more than 15 minutes: this computer is too busy for it. What widens the figures "
              "is other programs using the processor (builds, videos, busy browser pages): "
              "closing them beats waiting.");
    EXPECT_EQ(BudgetAdvice(wide, Ended("sure", 10, 100.0)), "");
    EXPECT_EQ(BudgetAdvice(wide, Ended("budget", 3, 30.0)), "");
    EXPECT_EQ(TooFewSentence(Ended("budget", 3, 30.0)),
              "This run had 3 rounds: too few rounds to judge; a default run gives intervals.");
    EXPECT_EQ(TooFewSentence(Ended("rounds", 1, 3.0)),
              "This run had 1 round: too few rounds to judge; a default run gives intervals.");
    EXPECT_EQ(TooFewSentence(Ended("budget", 6, 30.0)), "");
}

// Runs of 11 headline ratios whose true value is 1, each round's log ratio normal with a spread
// of 1.5 to 4.5%, stopped by DecideStop itself: the intervals the runs end with cover the truth.
TEST(DecideStop, KeepsTheCoverageOfElevenHeadlineFiguresOverAThousandSimulatedRuns) {
    std::mt19937 engine(20261230);
    std::normal_distribution<double> normal(0.0, 1.0);
    const StopLimits limits{10, 100, 1e9};
    int covered = 0;
    int figures = 0;
    double rounds = 0.0;
    for (int run = 0; run < 1000; ++run) {
        std::vector<std::vector<double>> perRound(11);
        std::vector<Figure> made(11);
        StopDecision decision;
        for (int round = 1; decision.reason == StopReason::GoOn; ++round) {
            for (size_t f = 0; f < made.size(); ++f) {
                const double spread = 0.015 + 0.003 * static_cast<double>(f);
                perRound[f].push_back(std::exp(spread * normal(engine)));
                made[f] = MakeFigure(f < 6 ? "kind_ratio" : "way_fps_ratio",
                                     "v" + std::to_string(f), 0, perRound[f], 4);
            }
            decision = DecideStop(made, Alike(round, 1.0), limits, decision);
            rounds += decision.reason == StopReason::GoOn ? 0 : round;
        }
        for (const Figure& f : made) {
            covered += f.interval.low <= 1.0 && 1.0 <= f.interval.high ? 1 : 0;
            ++figures;
        }
    }
    EXPECT_GE(covered, figures * 93 / 100) << "of " << figures << " intervals at the stop";
    // The widest figure, at +-4.5% a round, needs about 20 rounds for +-2%.
    EXPECT_GT(rounds / 1000.0, 12.0);
}

namespace {

// A modelled run whose widest headline figures (alike of them) each have a log ratio in each round
// that is normal with the given spread in percent, as a machine whose noise does not change gives
// (their half widths then fall as one over the root of the rounds), the other headline figures
// narrow; stopped by DecideStop. The
// rounds after which it ended sure, and those RoundsToBeSure and the seconds ForecastSeconds
// forecast after the given round, against the seconds the rounds after it took.
struct Forecast {
    int sureAfter = 0; // -1 where it ended otherwise
    int roundsForecast = 0;
    double secondsForecast = 0.0;
    double secondsTaken = 0.0;
};

Forecast ModelledRun(double spreadPercent, int forecastAfter, const StopLimits& limits,
                     std::mt19937& engine, int alike = 1) {
    std::normal_distribution<double> normal(0.0, spreadPercent / 100.0);
    Forecast forecast;
    std::vector<double> seconds;
    std::vector<std::vector<double>> ratios(static_cast<size_t>(alike));
    StopDecision decision;
    for (int round = 0; round < limits.mostRounds; ++round) {
        seconds.push_back(DrawsEveryOtherRound(round) ? 3.4 : 2.6);
        std::vector<Figure> figures = Headlines();
        for (size_t a = 0; a < ratios.size(); ++a) {
            ratios[a].push_back(std::exp(normal(engine)));
            figures.push_back(Made("way_fps_ratio", "alike", 0, 1.0));
            figures.back().interval = RatioInterval(ratios[a]);
        }
        decision = DecideStop(figures, seconds, limits, decision);
        if (round + 1 == forecastAfter) {
            forecast.roundsForecast = decision.roundsToBeSure;
            forecast.secondsForecast = ForecastSeconds(limits, seconds, decision);
        } else if (round + 1 > forecastAfter) {
            forecast.secondsTaken += seconds.back();
        }
        if (decision.reason != StopReason::GoOn) {
            forecast.sureAfter = decision.reason == StopReason::Sure ? round + 1 : -1;
            break;
        }
    }
    return forecast;
}

} // namespace

TEST(RoundsToBeSure, ForecastsAfterTheFirstIntervalWithinThirtyPercentOfTheRoundsTheRuleNeeds) {
    const StopLimits limits{10, 1000, 1e9};
    std::mt19937 engine(20270104);
    // Spreads a round that reach +-2% after about 10 to 65 rounds, in one wide figure or in 11
    // alike, as a quiet run's are. Each run's first interval rests on six rounds and varies much
    // from run to run: the typical forecast must be right.
    const struct {
        double spread;
        int alike;
        int runs;
    } cases[] = {{3.0, 1, 150}, {5.0, 1, 150}, {8.0, 1, 150}, {3.0, 11, 40}, {5.0, 11, 40}};
    for (const auto& c : cases) {
        std::vector<double> rounds;
        std::vector<double> seconds;
        for (int run = 0; run < c.runs; ++run) {
            const Forecast f = ModelledRun(c.spread, 6, limits, engine, c.alike);
            ASSERT_GT(f.sureAfter, 0) << "+-" << c.spread << "% a round never ended sure";
            rounds.push_back(static_cast<double>(f.roundsForecast) / f.sureAfter);
            seconds.push_back(f.secondsForecast / f.secondsTaken);
        }
        printf("%.0f%% a round, %d alike: median forecast over needed, rounds %.3f, seconds %.3f\n",
               c.spread, c.alike, MedianOf(rounds), MedianOf(seconds));
        EXPECT_NEAR(MedianOf(rounds), 1.0, 0.3)
            << c.spread << "% a round in " << c.alike
            << " figures: the forecast rounds after the first interval over the rounds the rule "
               "needed";
        EXPECT_NEAR(MedianOf(seconds), 1.0, 0.3)
            << c.spread << "% a round in " << c.alike
            << " figures: the forecast seconds after the first interval over those the rounds "
               "took";
    }
    // Before an interval nothing to go by, and the forecast says so.
    EXPECT_EQ(RoundsToBeSure(Headlines(9.0, false), 5, 10), 0);
    EXPECT_DOUBLE_EQ(ModelledRun(8.0, 5, limits, engine).secondsForecast, -1.0)
        << "a forecast after 5 rounds, before any interval";
    // Capped by the budget: after 6 rounds (18.8 s) a budget of 40 s has 21.2 s left, though
    // 8% a round needs about 65 rounds.
    const Forecast busy = ModelledRun(8.0, 6, {10, 1000, 40.0}, engine);
    EXPECT_GT(busy.secondsForecast, 15.0) << "the forecast capped by the budget";
    EXPECT_LE(busy.secondsForecast, 40.0 - 18.8 + 1e-9) << "the forecast within the budget";
}

TEST(LimitsFirstText, SaysWhatTheRoundsWillReachWhereTheLimitsEndThemBeforeTwoPercent) {
    // The forecast at the rounds so far is the widest figure itself; it narrows after.
    EXPECT_NEAR(WidestPercentAt(Headlines(6.0), 10, 10), 6.0, 1e-9);
    EXPECT_LT(WidestPercentAt(Headlines(6.0), 10, 25), 6.0 * std::sqrt(10.0 / 25.0));
    EXPECT_EQ(WidestPercentAt(Headlines(6.0, false), 10, 25), 0.0);
    StopLimits limits; // 330 s, 100 rounds
    // +-6% after 10 rounds of 13 s: 15 more fit the 5:30, far short of the rounds +-2% needs.
    StopDecision busy = DecideStop(Headlines(6.0), Alike(10, 13.0), limits, StopDecision());
    EXPECT_EQ(busy.roundsAllowed, 25);
    EXPECT_GT(busy.roundsToBeSure, 25);
    char expected[512];
    snprintf(expected, sizeof expected,
             "At the pace and spread so far, the time budget (5:30) would end the rounds first: "
             "after about 25 rounds the widest headline figure would be about +-%.1f%%, where "
             "+-2%% needs about %d. Other programs using the processor are what widen the "
             "figures: closing them beats waiting.",
             WidestPercentAt(Headlines(6.0), 10, 25), busy.roundsToBeSure);
    EXPECT_EQ(LimitsFirstText(limits, busy), expected);
    EXPECT_NEAR(busy.widestThen, 3.5, 0.3) << "+-6% at 10 rounds is about +-3.8% at 25, less "
                                              "the few rounds' widening";
    // --rounds 20 ends them before the budget does.
    StopLimits twenty;
    twenty.mostRounds = 20;
    const StopDecision capped = DecideStop(Headlines(6.0), Alike(10, 13.0), twenty, StopDecision());
    EXPECT_EQ(capped.roundsAllowed, 20);
    EXPECT_NE(LimitsFirstText(twenty, capped)
                  .find("the most rounds asked for (--rounds 20) would end the rounds first: "
                        "after about 20 rounds"),
              std::string::npos)
        << LimitsFirstText(twenty, capped);
    // Quiet enough to get there, or no interval yet: nothing said.
    EXPECT_EQ(
        LimitsFirstText(limits, DecideStop(Headlines(2.5), Alike(10, 3.0), limits, StopDecision())),
        "");
    EXPECT_EQ(LimitsFirstText(limits, DecideStop(Headlines(6.0, false), Alike(10, 13.0), limits,
                                                 StopDecision())),
              "");
}
