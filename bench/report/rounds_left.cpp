// The time the frame benchmark's rounds have left.
#include "bench/report/rounds_left.h"

#include <algorithm>
#include <cmath>

double RoundsLeftSeconds(const StopLimits& limits, int done, double elapsed, StopReason reason) {
    if (reason != StopReason::GoOn || done <= 0) {
        return 0.0;
    }
    const double pace = elapsed / done;
    // The last round is the first whose successor would end past the budget.
    const double inBudget = pace > 0.0 ? std::floor(limits.seconds / pace) : limits.mostRounds;
    const double last = std::min(static_cast<double>(limits.mostRounds), inBudget);
    return std::max(0.0, last - done) * pace;
}
