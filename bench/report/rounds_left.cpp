// The time the frame benchmark's rounds have left.
#include "bench/report/rounds_left.h"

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
