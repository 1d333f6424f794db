// The time the frame benchmark's rounds have left.
#include "bench/report/rounds_left.h"

#include <algorithm>
#include <cmath>

// Walks the rounds ahead one by one at the pace RoundSecondsAhead gives them, adding each until
// the next would pass the time budget or mostRounds is reached. ForecastSeconds takes that sum as
// a cap, so its estimate of a sure end can't exceed it. BudgetForRounds turns a number of rounds
// into a budget to suggest.
double RoundsLeftSeconds(const StopLimits& limits, const std::vector<double>& roundSeconds,
                         StopReason reason) {
    if (reason != StopReason::GoOn || roundSeconds.empty()) {
        return 0.0;
    }
    double elapsed = 0.0;
    for (const double seconds : roundSeconds) {
        elapsed += seconds;
    }
    double left = 0.0;
    for (int round = static_cast<int>(roundSeconds.size()); round < limits.mostRounds; ++round) {
        const double next = RoundSecondsAhead(roundSeconds, round);
        if (elapsed + left + next > limits.seconds) {
            break;
        }
        left += next;
    }
    return left;
}

double ForecastSeconds(const StopLimits& limits, const std::vector<double>& roundSeconds,
                       const StopDecision& decision) {
    const double most = RoundsLeftSeconds(limits, roundSeconds, decision.reason);
    if (decision.reason != StopReason::GoOn) {
        return 0.0;
    }
    // Below zero means no forecast, which LeftText words as "at most".
    if (decision.roundsToBeSure <= 0) {
        return -1.0;
    }
    const int done = static_cast<int>(roundSeconds.size());
    return std::min(most, SecondsOfRounds(roundSeconds, done, decision.roundsToBeSure));
}

int BudgetForRounds(const std::vector<double>& roundSeconds, int rounds) {
    // Rounds up to whole tens: 31 s gives 40, while the 1e-9 keeps an exact 30 at 30.
    return static_cast<int>(std::ceil(SecondsOfRounds(roundSeconds, 0, rounds) / 10.0 - 1e-9)) * 10;
}
