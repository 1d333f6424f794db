// The time the frame benchmark's rounds have left.
#include "bench/stop/rounds_left.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double RoundsLeftSeconds(const StopLimits& limits, const std::vector<double>& roundSeconds,
                         StopReason reason) {
    // Tested first because with no timed round there is no pace to forecast from.
    if (reason != StopReason::GoOn || roundSeconds.empty()) {
        return 0.0;
    }
    const int done = static_cast<int>(roundSeconds.size());
    // Sums the rounds numbered from done up to before the total: with 12 done and 40 allowed,
    // rounds 12 to 39. With no further round allowed, the sum is empty and gives 0.
    return SecondsOfRounds(roundSeconds, done, RoundsWithinLimits(limits, roundSeconds));
}

double ForecastSeconds(const StopLimits& limits, const std::vector<double>& roundSeconds,
                       const StopDecision& decision) {
    const double most = RoundsLeftSeconds(limits, roundSeconds, decision.reason);
    if (decision.reason != StopReason::GoOn) {
        return 0.0;
    }
    // Comes after the test of the reason, so rounds that have ended give 0 even when no forecast
    // exists.
    if (decision.roundsToBeSure <= 0) {
        return -1.0;
    }
    const int done = static_cast<int>(roundSeconds.size());
    return std::min(most, SecondsOfRounds(roundSeconds, done, decision.roundsToBeSure));
}

int BudgetForRounds(const std::vector<double>& roundSeconds, int rounds) {
    // Counts from round 0, so rounds already drawn are in the budget too. The 1e-9 absorbs
    // floating-point error: a hair over 330 stays 330, while 331 becomes 340.
    return static_cast<int>(std::ceil(SecondsOfRounds(roundSeconds, 0, rounds) / 10.0 - 1e-9)) * 10;
}

std::string LimitsFirstText(const StopLimits& limits, const StopDecision& decision) {
    if (decision.reason != StopReason::GoOn || decision.roundsToBeSure <= 0 ||
        decision.widestThen <= 0.0 || decision.roundsToBeSure <= decision.roundsAllowed) {
        return "";
    }
    char limit[64];
    // RoundsWithinLimits stops short of mostRounds only when the budget does not fit another
    // round, so reaching it means the round limit comes first.
    if (decision.roundsAllowed >= limits.mostRounds) {
        snprintf(limit, sizeof limit, "the most rounds asked for (--rounds %d)", limits.mostRounds);
    } else {
        // Rounded before the split, so the seconds part stays below 60: 359.6 reads 6:00.
        const long seconds = std::lround(limits.seconds);
        snprintf(limit, sizeof limit, "the time budget (%ld:%02ld)", seconds / 60, seconds % 60);
    }
    char text[512];
    snprintf(text, sizeof text,
             "At the pace and spread so far, %s would end the rounds first: after about %d "
             "rounds the widest headline figure would be about +-%.1f%%, where +-2%% needs about "
             "%d. Other programs using the processor are what widen the figures: closing them "
             "beats waiting.",
             limit, decision.roundsAllowed, decision.widestThen, decision.roundsToBeSure);
    return text;
}
