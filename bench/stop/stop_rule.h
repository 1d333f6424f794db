// When the frame benchmark's rounds stop: once every headline figure's 95% interval is within
// +-2% of its estimate on two rounds in a row, after a floor of rounds, or at the most rounds, or
// when the next round would end past the time budget. The headline figures are the program's
// frame rate over the reference's for every kind, and each way's over glCopyTexImage2D's, each
// over the edges. And the closing words on how far they got.
#pragma once

#include <string>
#include <vector>

#include "bench/measure/round_kinds.h"
#include "bench/measure/run_record.h"
#include "bench/figures/round_figures.h"

// Half the interval, in percent of the estimate, that a headline figure must reach.
constexpr double surePercent = 2.0;

struct StopLimits {
    int fewestRounds = 10; // before these, no interval is trusted to stop the run
    int mostRounds = 100;
    double seconds = 330.0; // the rounds' time budget
};

enum class StopReason {
    GoOn,
    Sure,   // every headline figure within +-2% on two rounds in a row
    Rounds, // the most rounds measured
    Budget, // the next round would end past the budget
};

struct StopDecision {
    StopReason reason = StopReason::GoOn;
    int headline = 0;       // headline figures
    int wider = 0;          // of them, those still wider than +-2%
    bool allWithin = false; // every headline figure within +-2% after this round
    int roundsToBeSure = 0; // RoundsToBeSure after this round
    int roundsAllowed = 0;  // RoundsWithinLimits after this round
    // The widest headline figure's +-% forecast after roundsAllowed rounds (WidestPercentAt); 0
    // while there is no forecast.
    double widestThen = 0.0;
};

// "sure", "rounds" or "budget" (and "go on"), as the CSV records why the rounds ended.
const char* StopReasonName(StopReason reason);

// Whether the figure is a headline figure.
bool IsHeadline(const Figure& figure);
// Whether the figure's interval is sure and within +-2% of its estimate.
bool WithinSure(const Figure& figure);

// The seconds that round (from 0, one not yet drawn) should take: the mean of the rounds so far
// of its kind (see DrawsEveryOtherRound), since the rounds that also draw the variants drawn
// every other round are the longer; of all the rounds so far while none is of its kind, which
// overestimates a shorter round rather than letting a longer one run past the budget.
// roundSeconds holds the timed rounds' seconds, in order; the warm-up round is none of them.
double RoundSecondsAhead(const std::vector<double>& roundSeconds, int round);
// The seconds rounds from (from 0) up to before rounds would take, each at RoundSecondsAhead.
double SecondsOfRounds(const std::vector<double>& roundSeconds, int from, int rounds);
// The most rounds in all that the limits allow after the timed rounds that took roundSeconds: a
// round ahead starts only while it would end within the budget, at RoundSecondsAhead, and never
// past the most rounds.
int RoundsWithinLimits(const StopLimits& limits, const std::vector<double>& roundSeconds);

// The rounds after which the rule would end sure, forecast from the widest headline figure after
// roundsNow rounds: its half width falls as one over the root of the rounds, so it reaches +-2%
// after about roundsNow (+-% / 2)^2 of them (a few rounds' intervals are wider still, and the
// forecast allows for it); one more round makes the two in a row, and the floor of fewestRounds
// holds. 0 while a headline figure has no interval to go by (or there is none).
int RoundsToBeSure(const std::vector<Figure>& figures, int roundsNow, int fewestRounds);
// The widest headline figure's +-% forecast after roundsThen rounds, by the same reckoning; 0
// while a headline figure has no interval to go by.
double WidestPercentAt(const std::vector<Figure>& figures, int roundsNow, int roundsThen);

// After the rounds that took roundSeconds, with the decision after the round before: stop or go
// on, and how many headline figures are still wider than +-2%. Stopping at the first round on
// which every interval happens to be narrow would favour rounds that happen to agree; asking for
// two in a row keeps the intervals' coverage.
StopDecision DecideStop(const std::vector<Figure>& figures, const std::vector<double>& roundSeconds,
                        const StopLimits& limits, const StopDecision& before);

// The closing line on the headline figures: "All 11 headline figures within +-2%." or the count
// within, the widest, and the names of those wider.
std::string HeadlineSentence(const std::vector<Figure>& figures);

// The --seconds that, at the spread the headline figures have after the run's rounds, would get
// every one of them within +-2% (RoundsToBeSure), in whole tens: the rounds ahead at the pace of
// the run's rounds of their kind, or at their mean pace where the run's rounds are not known one
// by one. 0 when a figure has no interval to go by.
int SecondsToBeSure(const std::vector<Figure>& figures, const RunRecord& run);

// Past this --seconds a wait for +-2% is more than a user at a busy desk will sit through.
constexpr int longestAdvisedSeconds = 900;

// What the user should do when the time budget or the most rounds ended the rounds before every
// headline figure was within +-2%: the --seconds that would get there while they are under
// longestAdvisedSeconds, else that the computer is too busy for +-2%; and closing the programs
// whose load widens the figures. Empty when the run did not end so, or had too few rounds to tell.
std::string BudgetAdvice(const std::vector<Figure>& figures, const RunRecord& run);

// The one sentence of a run with fewer rounds than an interval needs (a --quick run among them),
// which claims no verdict; empty for a longer run.
std::string TooFewSentence(const RunRecord& run);
