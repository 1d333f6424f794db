// When the frame benchmark's rounds stop: once every headline figure's 95% interval is within
// +-2% of its median, after a floor of rounds, or at the most rounds, or when the next round
// would end past the time budget. The headline figures are the program's frame rate over the
// reference's for every kind, and each way's over glCopyTexImage2D's at every edge.
#pragma once

#include <string>
#include <vector>

#include "bench/report/round_figures.h"

// Half the interval, in percent of the median, that a headline figure must reach.
constexpr double surePercent = 2.0;

struct StopLimits {
    int fewestRounds = 10; // before these, no interval is trusted to stop the run
    int mostRounds = 100;
    double seconds = 330.0; // the rounds' time budget
};

enum class StopReason {
    GoOn,
    Sure,   // every headline figure within +-2%
    Rounds, // the most rounds measured
    Budget, // the next round would end past the budget
};

struct StopDecision {
    StopReason reason = StopReason::GoOn;
    int headline = 0; // headline figures
    int wider = 0;    // of them, those still wider than +-2%
};

// Whether the figure is a headline figure.
bool IsHeadline(const Figure& figure);
// Whether the figure's interval is sure and within +-2% of its median.
bool WithinSure(const Figure& figure);

// After roundsDone rounds that took elapsedSeconds: stop or go on, and how many headline
// figures are still wider than +-2%.
StopDecision DecideStop(const std::vector<Figure>& figures, int roundsDone, double elapsedSeconds,
                        const StopLimits& limits);

// The closing line on the headline figures: "All 12 headline figures within +-2%." or the count
// within and the names of those wider, grouped by kind and by way.
std::string HeadlineSentence(const std::vector<Figure>& figures);
