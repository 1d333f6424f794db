// About how long the frame benchmark's rounds have left, as the progress lines say it.
#pragma once

#include <vector>

#include "bench/report/stop_rule.h"

// The seconds the rounds have left after the timed rounds that took roundSeconds: each round
// ahead takes the pace of the rounds so far of its kind (RoundSecondsAhead), and they go on to
// the most rounds, or while the next would end within the budget, as DecideStop ends them. 0
// once reason ends them. Figures that all get within +-2% may end them sooner, so it is an
// estimate, not a bound.
double RoundsLeftSeconds(const StopLimits& limits, const std::vector<double>& roundSeconds,
                         StopReason reason);
